#pragma once
// The program's version as the generated files name it ("QOB Editor v.1.6.94")
// and the product address of the generator comment and meta line.
#include "services/ProductAddress.h"

#include <QString>

namespace qob {

inline constexpr int kProgramMajor = 1;
inline constexpr int kProgramMinor = 6;
inline constexpr int kProgramRevision = 94;

// "1.6.94"
inline QString ProgramVersionText()
{
    return QString::number(kProgramMajor) + QLatin1Char('.') + QString::number(kProgramMinor) +
           QLatin1Char('.') + QString::number(kProgramRevision);
}

} // namespace qob
