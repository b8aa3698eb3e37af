#pragma once
// Laid-out label lines as short texts, for comparing layouts in tables.
#include "generate/clsTextEditInfo.h"

#include <QList>
#include <QStringList>

namespace qobtest {

// "start-stop/height/crlf/width/descent" for each line; a line whose iLen
// does not match its start and stop is reported before it.
inline QStringList Describe(const QList<qob::clsTextEditInfo> &lines)
{
    QStringList out;
    for (const qob::clsTextEditInfo &l : lines) {
        if (l.iLen != l.iStop - l.iStart + 1)
            out << QStringLiteral("bad iLen %1").arg(l.iLen);
        out << QStringLiteral("%1-%2/%3/%4/%5/%6")
                   .arg(l.iStart).arg(l.iStop).arg(l.iHeight)
                   .arg(l.bCrLf ? QStringLiteral("crlf") : QStringLiteral("-"))
                   .arg(l.wRealDim).arg(l.iDescent);
    }
    return out;
}

} // namespace qobtest
