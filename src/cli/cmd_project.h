#pragma once
// qob dump FILE.qob and qob save IN.qob OUT.qob.
#include <QStringList>

namespace qob {

// Reads the file as the editor opens it and prints it as one JSON object on
// stdout. Returns 0, or 1 with the error text on stderr when the read fails.
// Error boxes raised by a read that goes on print "error: TEXT" on stderr.
int RunDumpCommand(const QString &path);

// Reads IN and writes it to OUT in the current version, keeping no backup.
// Returns 0, or 1 with the error text on stderr.
int RunSaveCommand(const QString &in, const QString &out);

} // namespace qob
