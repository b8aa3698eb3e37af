#pragma once
// qob dump FILE.qob, qob save IN.qob OUT.qob and qob check FILE.qob.
#include <QStringList>

namespace qob {

// Reads the file as the editor opens it and prints it as one JSON object on
// stdout. Returns 0, or 1 with the error text on stderr when the read fails.
// Error boxes raised by a read that goes on print "error: TEXT" on stderr.
int RunDumpCommand(const QString &path);

// Reads IN and writes it to OUT in the current version, keeping no backup.
// Returns 0, or 1 with the error text on stderr.
int RunSaveCommand(const QString &in, const QString &out);

// Checks the page before publishing and prints one finding a line on stdout.
// Returns 0 without findings, 1 with findings, or 1 with the error text on
// stderr when the file cannot be read.
int RunCheckCommand(const QString &path);

} // namespace qob
