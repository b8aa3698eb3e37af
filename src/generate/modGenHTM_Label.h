#pragma once
// Label text as HTML and the page style sheet of font classes.
//
// Every run of a label becomes a font element whose class names its format
// (FontClassName); the page style sheet holds one rule per class used.
// Reading a malformed format code throws QobError (see modText.h), which
// ends the export.
#include "generate/modText.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qob {

class clsObjInfo;
class TextSurface;

// The event attributes of a link's events string for the label that holds
// the link: the events generator's attribute text (empty, or starting with a
// space). The label renderer inserts it as given.
using LinkEventAttributesFn = std::function<QString(const QString &events, const clsObjInfo &label)>;

// A modern page attaches the events of a link from its script: the link's
// id, its events string and the label.
using AttachLinkEventsFn = std::function<void(const QString &linkId, const QString &events, const clsObjInfo &label)>;

struct LabelHtmlContext {
    // Event attributes of link events; when empty, links get none.
    LinkEventAttributesFn linkEventAttributes;
    // The modern format: runs are span elements, anchors named by id, and
    // links with events get an id (linkIdPrefix + a number, unless the link
    // names an anchor) handed to attachLinkEvents.
    bool modern = false;
    QString linkIdPrefix;
    AttachLinkEventsFn attachLinkEvents;
    // Modern: links keep their run's class but are not written as links
    // (the copy of a label that draws its shadow).
    bool withoutLinks = false;
    // Surface on which complex labels are laid out: the active editor's work
    // area, so that the page breaks lines where the editor does. When null an
    // off-screen QtTextSurface is used, which measures the same way.
    TextSurface *measureSurface = nullptr;
};

// "<" -> "&lt;", ">" -> "&gt;", CR LF and a lone CR -> "<br>", a lone LF
// dropped; with nonBreaking every space -> "&nbsp;". Ampersands and quotes
// are kept, so a label may hold entities such as &copy;.
QString EscapeText(const QString &text, bool nonBreaking);

// A user's text made safe inside a quoted HTML attribute value: & " ' < >
// become entities. Other characters are kept.
QString EscapeAttribute(const QString &text);

// The class name of a format: face ("@" -> "at", "_" -> "us", lower case),
// size, text and background colour in upper-case hexadecimal without
// leading zeros, then "t" transparent, "i", "b", "u", "s"; spaces removed.
// The default format gives "verdana100FFFFFFt".
// A modern page separates the face, size and colours with "_" (which no face
// part holds), so that two formats never share a name ("verdana_10_40_FFFFFF"
// and "verdana_104_0_FFFFFF", one name without the separators).
QString FontClassName(const TextFormat &format, bool modern = false);

// The style rule of a format's class:
// "." class "{" CR LF declarations CR LF "}" CR LF.
// A face as a modern page names it: the face (a CSS string where it is not
// made of plain identifiers) and its generic family, "Verdana, sans-serif";
// the generic family alone for a blank face.
QString ModernFontList(const QString &face);

// A name (a class or an element id) as a CSS selector identifier: escaped
// where it is not a plain identifier, so that the selector still names it
// and no "<" can close a style element.
QString CssIdentifier(const QString &name);

// The CSS text alignment of a label's iTextAlign ("text-align:left;" ...).
QString TextAlignStyle(qint32 align);

// A modern page's rule names the face's generic family after it.
QString FontClassRule(const TextFormat &format, bool modern = false);

// Simple rendering (iExportType other than 0): runs and links as the browser
// wraps them, ending with "<br>". An empty text renders nothing.
QString LabelHTMLSimple(const clsObjInfo &label, const QString &formattedText,
                        const LabelHtmlContext &context = {});

// Complex rendering (iExportType 0): the lines laid out in `width` on the
// context's surface, each ended with "<br>", spaces non-breaking. `height` is
// not used. An empty text renders nothing.
QString LabelHTMLComplex(const clsObjInfo &label, const QString &formattedText, int width,
                         int height, const LabelHtmlContext &context = {});

// The rules of the page style sheet: the default class first, then each
// class used by the labels (sFormattedText, and sShadowedText when the
// shadow width is above 0), in object order, each once; with
// includeImportedPages the objects of imported pages too, recursively.
QString BuildPageStyleSheet(const std::vector<std::unique_ptr<clsObjInfo>> &objects,
                            bool includeImportedPages, bool modern = false);

} // namespace qob
