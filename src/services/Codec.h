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

} // namespace qob
