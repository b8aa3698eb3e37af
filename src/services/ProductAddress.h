#pragma once
// The address of the product's web site: the about box links to it, the
// generated pages name it, the support buttons point to it.
#include <QString>

namespace qob {

inline QString ProductAddress()
{
    return QStringLiteral("https://qobeditor.example.org/");
}

} // namespace qob
