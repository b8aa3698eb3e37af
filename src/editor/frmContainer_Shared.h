#pragma once
// What the source files of the frame window share: the width of the tool
// box, the size of a new editor window and the mark of an editor window
// that is closing.

namespace qob {

inline constexpr int kLeftWidth = 25;
inline constexpr int kEditorWidth = 533;
inline constexpr int kEditorHeight = 333;
// Set on an editor window once it closes: it no longer counts as open.
inline constexpr const char *kClosedProperty = "qobClosed";

} // namespace qob
