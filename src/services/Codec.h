#pragma once
// Windows-1252: the single-byte code page of every text file the program
// reads or writes (project files, language files, generated pages).
#include <QByteArray>
#include <QString>

namespace qob {

QString FromAnsi(const QByteArray &bytes);
QString FromAnsi(const char *data, qsizetype size);
// Characters without a Windows-1252 code become '?'.
QByteArray ToAnsi(const QString &text);

// Whether the character has a Windows-1252 code.
bool IsAnsiChar(QChar c);
// The text as it will be stored: every character without a Windows-1252
// code (a surrogate pair counting as one) becomes '?'. Text that has none
// comes back as it is, without a copy.
QString AnsiText(const QString &text);

} // namespace qob
