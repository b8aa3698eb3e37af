/*
 * Describes a page as XML, declared as Windows-1252. It writes metadata elements holding CDATA,
 * then a page start tag with colours, background and prefix, then one element per known object in
 * collection order. XmlWriter only accumulates text: each start tag is opened without a line end,
 * XmlAttribute appends attributes to it, and the element's closing text ends the line. Picture and
 * background files are exported to the files directory during the walk. The text is written to the
 * output path only once, at the end. Every value passes through XmlChar filtering, either as an
 * attribute value or as CDATA.
 */
#include "generate/modGenXML.h"

#include "generate/PictureFiles.h"
#include "generate/ProgramVersion.h"
#include "generate/modExport.h"
#include "generate/modGenHTM.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/FileUtils.h"

namespace qob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Control characters below 0x20 are rejected except tab, LF and CR, as are the listed code points.
// All other characters pass.
bool XmlChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
    switch (u) {
    case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: // undefined in Windows-1252
    case 0xFFFE: case 0xFFFF:
        return false;
    default:
        return true;
    }
}

// Rejected characters are dropped, not replaced, so "a", U+0001, "b" becomes "ab".
QString KeepXmlChars(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (XmlChar(c))
            out += c;
    return out;
}

// Lower-case, as most flags here are written; the picture's proportion is the one attribute using
// capitalised words.
QString Bool(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

class XmlWriter {
public:
    // Indents by `indent` tabs and ends with CR LF only when newLine is set. A start tag must be
    // written without it so that attributes can follow on the same line.
    void XmlAppend(const QString &text, bool newLine, int indent)
    {
        m_out += QString(indent, QLatin1Char('\t'));
        m_out += text;
        if (newLine)
            m_out += kCrLf;
    }
    void XmlAttribute(const QString &name, const QString &value)
    {
        // Each attribute starts with a space and is double-quoted, so it must follow an open start
        // tag.
        m_out += QLatin1Char(' ') + name + QStringLiteral("=\"") + XmlAttributeValue(value) + QLatin1Char('"');
    }
    void XmlAttribute(const QString &name, qint64 value) { XmlAttribute(name, QString::number(value)); }
    const QString &Text() const { return m_out; }

private:
    QString m_out;
};

// The colours, border and font of a text input or a button.
void FontAttributes(XmlWriter &x, const clsSpecFormControl &s)
{
    x.XmlAttribute(QStringLiteral("backcolor"), ColorToHTML(s.lBackColor));
    x.XmlAttribute(QStringLiteral("forecolor"), ColorToHTML(s.lForeColor));
    x.XmlAttribute(QStringLiteral("bordercolor"), ColorToHTML(s.lBorderColor));
    x.XmlAttribute(QStringLiteral("borderwidth"), s.iBorderWidth);
    x.XmlAttribute(QStringLiteral("fontname"), s.sFontName);
    x.XmlAttribute(QStringLiteral("fontsize"), s.iFontSize);
    x.XmlAttribute(QStringLiteral("fontbold"), Bool(s.bFontBold));
    x.XmlAttribute(QStringLiteral("fontitalic"), Bool(s.bFontItalic));
    x.XmlAttribute(QStringLiteral("fontunderline"), Bool(s.bFontUnderline));
    x.XmlAttribute(QStringLiteral("fontstrikeout"), Bool(s.bFontStrikeout));
}

} // namespace

// A double quote becomes a single quote, not an entity, so a value never closes its double-quoted
// attribute. For example, a"b becomes a'b. Single quotes are kept, and rejected characters are
// dropped.
QString XmlAttributeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QLatin1Char('\''); break;
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        default:
            if (XmlChar(c))
                out += c;
            break;
        }
    }
    return out;
}

QString XmlCData(const QString &text)
{
    QString body = KeepXmlChars(text);
    // A "]]>" inside the text is split across two sections. For example, "a]]>b" becomes
    // "<![CDATA[a]]]]><![CDATA[>b]]>".
    body.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + body + QStringLiteral("]]>");
}

void GenerateXMLFile(clsPage &page, const ExportPaths &paths, ExportEnvironment &env)
{
    // The directories are created first, because the background and pictures are exported into
    // them during the walk.
    CreateExportDirs(paths);
    const QString &picturePrefix = paths.pictureNamePrefix;

    XmlWriter x;
    x.XmlAppend(QStringLiteral("<?xml version='1.0' encoding='WINDOWS-1252' ?>"), true, 0);
    x.XmlAppend(QStringLiteral("<xml>"), true, 0);
    x.XmlAppend(QStringLiteral("<generator>QOB Editor v.") + ProgramVersionText() + QStringLiteral("</generator>"), true, 0);
    x.XmlAppend(QStringLiteral("<description>") + XmlCData(page.sPageDescription) + QStringLiteral("</description>"), true, 0);
    x.XmlAppend(QStringLiteral("<keywords>") + XmlCData(page.sPageKeywords) + QStringLiteral("</keywords>"), true, 0);
    x.XmlAppend(QStringLiteral("<author>") + XmlCData(page.sPageAuthor) + QStringLiteral("</author>"), true, 0);
    x.XmlAppend(QStringLiteral("<copyright>") + XmlCData(page.sPageCopyright) + QStringLiteral("</copyright>"), true, 0);

    x.XmlAppend(QStringLiteral("<page"), false, 0);
    x.XmlAttribute(QStringLiteral("title"), page.sPageTitle);
    x.XmlAttribute(QStringLiteral("forecolor"), ColorToHTML(page.lPageForeColor));
    x.XmlAttribute(QStringLiteral("backcolor"), ColorToHTML(page.lPageBackColor));
    x.XmlAttribute(QStringLiteral("link"), ColorToHTML(page.lPageLinkColor));
    x.XmlAttribute(QStringLiteral("vlink"), ColorToHTML(page.lPageVLinkColor));
    x.XmlAttribute(QStringLiteral("alink"), ColorToHTML(page.lPageALinkColor));
    // The background attribute is written only when a file name was returned.
    const QString background = ExportBackgroundFile(paths.filesDir, page, picturePrefix, env);
    if (!background.isEmpty())
        x.XmlAttribute(QStringLiteral("background"), paths.filesUrl + background);
    x.XmlAttribute(QStringLiteral("prefix"), page.sPrefix);
    x.XmlAppend(QStringLiteral(">"), true, 0);
    x.XmlAppend(QStringLiteral("<objects>"), true, 1);

    const std::size_t n = page.CollObjects.size();
    for (std::size_t i = 0; i < n; ++i) {
        env.PollStop();
        clsObjInfo &o = *page.CollObjects[i];
        const qint32 type = o.iObjectType();
        // An unknown type writes no element at all; a known type indexes the start tag table by
        // its value.
        if (!IsKnownObjectType(type))
            continue;
        static const char *const starts[] = {nullptr, nullptr, "<label", "<rectangle", "<picture", nullptr,
                                             "<text", "<html", "<button", "<import "};
        x.XmlAppend(QLatin1String(starts[type]), false, 2);
        x.XmlAttribute(QStringLiteral("id"), o.sId);
        // Zero offsets give page coordinates with the corners normalised, as in the HTML layers.
        const LayerBox box = ObjectBox(o, 0, 0);
        x.XmlAttribute(QStringLiteral("left"), box.left);
        x.XmlAttribute(QStringLiteral("top"), box.top);
        x.XmlAttribute(QStringLiteral("width"), box.width);
        x.XmlAttribute(QStringLiteral("height"), box.height);
        x.XmlAttribute(QStringLiteral("selected"), Bool(o.bSelected));
        x.XmlAttribute(QStringLiteral("visible"), Bool(o.bVisibleForHTML));
        x.XmlAttribute(QStringLiteral("shadowed"), Bool(o.oShadow.iShadowWidth > 0));
        // An element stays self-closed unless its type has text content. An object whose spec is
        // missing still gets the common attributes.
        QString end = QStringLiteral("/>");
        switch (type) {
        case kTypeLabel:
            if (const clsSpecLabel *s = o.Label()) {
                x.XmlAttribute(QStringLiteral("export"), s->iExportType == 0 ? QStringLiteral("complex") : QStringLiteral("simple"));
                // iTextAlign 0 is left, 1 center, and any other value right.
                x.XmlAttribute(QStringLiteral("align"), s->iTextAlign == 0   ? QStringLiteral("left")
                                                        : s->iTextAlign == 1 ? QStringLiteral("center")
                                                                             : QStringLiteral("right"));
                // The plain text is stored, not the formatted text.
                end = QLatin1Char('>') + XmlCData(s->sText) + QStringLiteral("</label>");
            }
            break;
        case kTypeRect:
            if (const clsSpecRect *s = o.Rect()) {
                x.XmlAttribute(QStringLiteral("backcolor"), ColorToHTML(s->lBackColor));
                x.XmlAttribute(QStringLiteral("bordercolor"), ColorToHTML(s->lBorderColor));
                x.XmlAttribute(QStringLiteral("borderwidth"), s->iBorderWidth);
                x.XmlAttribute(QStringLiteral("transparent"), Bool(s->bTransparent));
            }
            break;
        case kTypePicture:
            if (const clsSpecPicture *s = o.Picture()) {
                // The picture is exported with an empty page prefix.
                const QString file = ExportPictureFile(o, paths.filesDir, QString(), picturePrefix, env);
                x.XmlAttribute(QStringLiteral("src"), paths.filesUrl + file);
                x.XmlAttribute(QStringLiteral("proportion"), o.bProportion ? QStringLiteral("True") : QStringLiteral("False"));
                // dProp is written with up to 7 significant digits.
                x.XmlAttribute(QStringLiteral("dprop"), QString::number(double(o.dProp), 'g', 7));
                x.XmlAttribute(QStringLiteral("originalfile"), s->sOrigFileName);
                x.XmlAttribute(QStringLiteral("linkname"), s->sAName);
                x.XmlAttribute(QStringLiteral("linktarget"), s->sATarget);
                x.XmlAttribute(QStringLiteral("linkto"), s->sALinkTo);
                x.XmlAttribute(QStringLiteral("alt"), s->sAltText);
                x.XmlAttribute(QStringLiteral("tile"), Bool(s->bTile));
                // Export types other than 0, 1 and 7 write no export attribute.
                if (s->iExportType == 0)
                    x.XmlAttribute(QStringLiteral("export"), QStringLiteral("auto"));
                else if (s->iExportType == 1)
                    x.XmlAttribute(QStringLiteral("export"), QStringLiteral("jpg"));
                else if (s->iExportType == 7)
                    x.XmlAttribute(QStringLiteral("export"), QStringLiteral("png"));
                x.XmlAttribute(QStringLiteral("effects"), s->sEffects);
                x.XmlAttribute(QStringLiteral("bordercolor"), ColorToHTML(s->lBorderColor));
                x.XmlAttribute(QStringLiteral("borderwidth"), s->iBorderWidth);
            }
            break;
        case kTypeText:
            if (const clsSpecText *s = o.Text()) {
                static const char *const types[] = {"text", "hidden", "password"};
                if (s->iType >= 0 && s->iType <= 2)
                    x.XmlAttribute(QStringLiteral("type"), QLatin1String(types[s->iType]));
                FontAttributes(x, *s);
                x.XmlAttribute(QStringLiteral("maxlength"), s->iMaxLen);
                x.XmlAttribute(QStringLiteral("disabled"), Bool(s->bDisabled));
                end = QLatin1Char('>') + XmlCData(s->sText) + QStringLiteral("</text>");
            }
            break;
        case kTypeHTML:
            if (const clsSpecHTML *s = o.HTML()) {
                static const char *const overflows[] = {"visible", "hidden", "scroll", "auto"};
                // Names follow the same 0..3 indices as OverflowStyle; other values write no
                // attribute.
                if (s->iOverflow >= 0 && s->iOverflow <= 3)
                    x.XmlAttribute(QStringLiteral("overflow"), QLatin1String(overflows[s->iOverflow]));
                // The HTML is put on its own lines inside the CDATA section.
                end = QLatin1Char('>') + XmlCData(kCrLf + s->sText + kCrLf) + QStringLiteral("</html>");
            }
            break;
        case kTypeButton:
            if (const clsSpecButton *s = o.Button()) {
                static const char *const types[] = {"button", "submit", "reset"};
                if (s->iType >= 0 && s->iType <= 2)
                    x.XmlAttribute(QStringLiteral("type"), QLatin1String(types[s->iType]));
                FontAttributes(x, *s);
                x.XmlAttribute(QStringLiteral("disabled"), Bool(s->bDisabled));
                end = QLatin1Char('>') + XmlCData(s->sText) + QStringLiteral("</button>");
            }
            break;
        case kTypeQOBFile:
            if (const clsSpecQOBFile *s = o.QOBFile()) {
                x.XmlAttribute(QStringLiteral("file"), s->sAbsolutePath);
                // "locked" is the inverse of the object's bMove flag.
                x.XmlAttribute(QStringLiteral("locked"), Bool(!o.bMove));
            }
            break;
        default: break;
        }
        // Closes the element, either "/>" or its content and closing tag, and ends the line.
        x.XmlAppend(end, true, 0);
    }

    x.XmlAppend(QStringLiteral("</objects>"), true, 1);
    x.XmlAppend(QStringLiteral("</page>"), true, 0);
    x.XmlAppend(QStringLiteral("</xml>"), true, 0);
    // Nothing reaches the output path until every object has been described.
    env.WriteTextFile(paths.outputPath, x.Text());
}

} // namespace qob
