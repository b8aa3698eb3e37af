#pragma once
// Captions of windows and lists show file names that anyone could have
// chosen. A control character, a line break or a direction mark (which
// turns "txt.qob" around to read as something else) is shown as its code,
// "\u202E", so the caption reads as the name it is.
#include <QString>

namespace qob {

QString VisibleCaption(const QString &text);

} // namespace qob
