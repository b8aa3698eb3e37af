#pragma once
// How a face named in a page is resolved: the face itself where it is
// installed, else the generic family it belongs to. Pages name both
// ("Verdana, sans-serif"), and the editor draws with the same choice, so a
// label looks the same on the canvas and in the browser.
#include <QString>

class QFont;

namespace qob {

// The CSS generic family of a face: "serif", "monospace" or "sans-serif"
// (the default), from the face's name.
QString GenericFontFamily(const QString &face);

// The installed family that a browser draws "face, generic" with on this
// machine (Chromium with fontconfig):
// - the face itself when a font of that family is installed;
// - else a font that fontconfig offers for it and that has the face's metrics
//   ("Arial": "Liberation Sans" or "Arimo"; "Times New Roman": "Liberation
//   Serif" or "Tinos"; "Courier New": "Liberation Mono" or "Cousine"), also
//   for the older names "Helvetica", "Times" and "Courier";
// - else the browser's font for the generic family: the font of "Arial" for
//   sans-serif, of "Times New Roman" for serif, fontconfig's "monospace" for
//   monospace, or fontconfig's choice for the generic name where those have
//   none.
// Fonts that fontconfig merely suggests in place of a missing face (DejaVu
// Sans for Verdana) are not taken: the browser refuses them too. Empty only
// when no font is installed at all.
QString ResolvedFontFamily(const QString &face);

// Sets `font` to draw with ResolvedFontFamily(face) (and the face's generic
// family as the style hint), so that Qt measures and draws with the family
// the browser shows.
void ApplyFace(QFont &font, const QString &face);

} // namespace qob
