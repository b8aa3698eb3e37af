#pragma once
// qob effects IN OUT EFFECTS [--size WxH] [--tile] [--border N] [--border-color HEX]
#include <QStringList>

namespace qob {

// Runs the "effects" command with the arguments that follow the word
// "effects". Returns the exit code: 0 written, 1 a file could not be read or
// written (the reason on stderr), 2 bad arguments (usage on stderr).
int RunEffectsCommand(const QStringList &arguments);

// The command's usage ("qob effects --help").
QString EffectsUsageText();

} // namespace qob
