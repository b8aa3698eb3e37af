#pragma once
// How a face named in a page is resolved: the face itself where it is
// installed, else the generic family it belongs to. Pages name both
// ("Verdana, sans-serif"), and the editor draws with the same choice, so a
// label looks the same on the canvas and in the browser.
#include <QString>

namespace qob {

// The CSS generic family of a face: "serif", "monospace" or "sans-serif"
// (the default), from the face's name.
QString GenericFontFamily(const QString &face);

} // namespace qob
