/*
 * Turns a label's formatted text into HTML and gathers the style rules it needs. Codes that begin
 * with kCodeStart change a running TextFormat. At each code, LabelHtmlWriter closes the open font
 * or span element, and any link inside it, then opens new ones whose class is FontClassName of
 * that format. StyleSheetBuilder walks the same codes in a page's labels, and optionally in its
 * imported pages, and writes one FontClassRule per distinct class, so every class used in the HTML
 * has a rule. LabelHTMLSimple writes a text in one pass, while LabelHTMLComplex breaks it into
 * measured lines; the escaping helpers keep text, attribute values, faces and selectors from
 * ending their context.
 */
#include "generate/modGenHTM_Label.h"

#include "generate/FontFaces.h"
#include "generate/TextSurface.h"
#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecQOBFile.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <unordered_set>

namespace qob {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Hex(qint32 value)
{
    // The cast to unsigned makes a negative colour give eight hex digits: -1 gives "FFFFFFFF",
    // while 255 gives "FF".
    return QString::number(static_cast<quint32>(value), 16).toUpper();
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString CssHexEscape(QChar c)
{
    // The trailing space ends the escape, so a hex digit that follows is not read into it: '<'
    // gives "\3C ".
    return QLatin1Char('\\') + QString::number(c.unicode(), 16).toUpper() + QLatin1Char(' ');
}

// A face as a CSS string, with the characters that could end it or the
// element around it escaped.
QString CssString(const QString &face)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : face) {
        const char16_t u = c.unicode();
        // A quote or backslash is escaped with a backslash. Control characters, DEL, '<' and '>'
        // are written in hex, so the string cannot end the rule or a style element. Example: a"b
        // gives "a\"b".
        if (u == u'"' || u == u'\\')
            out += QLatin1Char('\\') + QString(c);
        else if (u < 0x20 || u == 0x7F || u == u'<' || u == u'>')
            out += CssHexEscape(c);
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// The face as a font-family value. A face holding a character that could end
// the declaration, the rule or the style element is written as a CSS string;
// any other face is written as it is.
QString CssFontFamily(const QString &face)
{
    // Spaces are not risky: "Times New Roman" stays bare, while "Font;X" is written as a quoted
    // CSS string.
    bool risky = false;
    for (const QChar c : face) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u';' || u == u'{' || u == u'}' || u == u'<' ||
            u == u'>' || u == u'\\' || u == u'"' || u == u'\'' || u == u'/') {
            risky = true;
            break;
        }
    }
    if (!risky)
        return face;
    return CssString(face);
}

// The face in a modern page's font list: as it is when it is made of plain
// CSS identifiers, else as a CSS string (a face such as "3D Text" or one
// named like a generic family).
QString ModernFontFamily(const QString &face)
{
    // Matches one or more identifiers separated by single spaces, each possibly led by '-'. "Times
    // New Roman" matches; "3D Text" does not, because an identifier cannot begin with a digit.
    static const QRegularExpression plain(QStringLiteral("^-?[A-Za-z_][A-Za-z0-9_-]*( -?[A-Za-z_][A-Za-z0-9_-]*)*$"));
    static const QStringList keywords = {QStringLiteral("serif"), QStringLiteral("sans-serif"),
                                         QStringLiteral("monospace"), QStringLiteral("cursive"),
                                         QStringLiteral("fantasy"), QStringLiteral("system-ui"),
                                         QStringLiteral("inherit"), QStringLiteral("initial"),
                                         QStringLiteral("unset"), QStringLiteral("default")};
    // A face equal, ignoring case, to a generic family or a CSS-wide keyword is quoted, because
    // unquoted it would mean the keyword; "Serif" therefore comes out in quotes.
    if (plain.match(face).hasMatch() && !keywords.contains(face.toLower()))
        return face;
    return CssString(face);
}

// Builds the HTML of one label: font elements per run, link elements inside
// them, both kept open until the next code.
class LabelHtmlWriter {
public:
    LabelHtmlWriter(const clsObjInfo &label, const LabelHtmlContext &context)
        : m_label(label), m_context(context)
    {
    }

    void Begin(const QString &text)
    {
        // When the text starts with a code, the first ReadCode opens the first element. Otherwise
        // a run in the default format is opened here, so the leading characters get a class.
        if (!text.startsWith(kCodeStart)) {
            ResetFormat(m_format);
            OpenRun(EscapeAttribute(FontClassName(m_format, m_context.modern)));
            m_fontOpen = true;
        }
    }

    // Takes the characters start..stop (from 1); codes open new elements.
    void Process(const QString &text, int start, int stop, bool nonBreaking)
    {
        // Positions are 1-based and inclusive. Each pass copies the characters up to the next code
        // inside the range, then ReadCode reads the code and moves pos past it. Example: for range
        // 1..5 with a code at index 3 (position 4), positions 1 to 3 are copied and parsing starts
        // at 4. A code after position 5 is left for a later call.
        const int last = std::min(stop, static_cast<int>(text.size()));
        int pos = std::max(start, 1);
        while (pos <= last) {
            const qsizetype code = text.indexOf(kCodeStart, pos - 1);
            const int runEnd = (code < 0 || code >= last) ? last + 1 : static_cast<int>(code) + 1;
            m_run += QStringView(text).mid(pos - 1, runEnd - pos);
            pos = runEnd;
            if (pos <= last)
                ReadCode(text, pos, nonBreaking);
        }
    }

    void EndLine()
    {
        // A measured line always uses non-breaking spaces, so the browser cannot wrap inside it;
        // the <br> ends the line where the measurement did.
        m_out += EscapeText(m_run, true);
        m_out += QStringLiteral("<br>");
        m_run.clear();
    }

    QString Finish(bool nonBreaking)
    {
        m_out += EscapeText(m_run, nonBreaking);
        m_run.clear();
        CloseElements();
        return m_out;
    }

private:
    void CloseElements()
    {
        if (!m_fontOpen)
            return;
        // The link is nested inside the run element, so it is closed first.
        if (m_linkOpen)
            m_out += QStringLiteral("</a>");
        m_out += m_context.modern ? QStringLiteral("</span>") : QStringLiteral("</font>");
    }

    void OpenRun(const QString &cls)
    {
        if (m_context.modern)
            m_out += QStringLiteral("<span class=\"") + cls + QStringLiteral("\">");
        else
            m_out += QStringLiteral("<font class='") + cls + QStringLiteral("'>");
    }

    // A modern link: an anchor is named by id, and a link with events gets
    // an id of its own to attach them to.
    void OpenModernLink(const QString &cls)
    {
        m_out += QStringLiteral("<a");
        // A link without href but with a target or events still gets href="#".
        if (!m_format.sHref.isEmpty())
            m_out += QStringLiteral(" href=\"") + EscapeAttribute(m_format.sHref) + QLatin1Char('"');
        else if (!m_format.sTarget.isEmpty() || !m_format.sEvents.isEmpty())
            m_out += QStringLiteral(" href=\"#\"");
        QString id = m_format.sName;
        // The anchor's name doubles as its id. Otherwise a link with events gets the prefix plus a
        // running number when there is a callback to attach the events; a prefix "lnk" gives
        // "lnk1", then "lnk2". The callback runs after the tag is written.
        if (id.isEmpty() && !m_format.sEvents.isEmpty() && m_context.attachLinkEvents)
            id = m_context.linkIdPrefix + QString::number(++m_links);
        if (!id.isEmpty())
            m_out += QStringLiteral(" id=\"") + EscapeAttribute(id) + QLatin1Char('"');
        if (!m_format.sTarget.isEmpty())
            m_out += QStringLiteral(" target=\"") + EscapeAttribute(m_format.sTarget) + QLatin1Char('"');
        m_out += QStringLiteral(" class=\"") + cls + QStringLiteral("\">");
        if (!id.isEmpty() && !m_format.sEvents.isEmpty() && m_context.attachLinkEvents)
            m_context.attachLinkEvents(id, m_format.sEvents, m_label);
    }

    void ReadCode(const QString &text, int &pos, bool nonBreaking)
    {
        // The run so far belongs to the previous format. It is escaped, and its elements are
        // closed, before the new code is read.
        if (m_fontOpen) {
            m_out += EscapeText(m_run, nonBreaking);
            CloseElements();
        }
        m_run.clear();
        ParseFormatCode(text, pos, m_format);
        const QString cls = EscapeAttribute(FontClassName(m_format, m_context.modern));
        OpenRun(cls);
        // A modern label written without links still gets the run element with its class, only no
        // anchor; the anchor takes the same class as the run.
        m_linkOpen = m_format.HasLink() && !(m_context.modern && m_context.withoutLinks);
        if (m_linkOpen && m_context.modern) {
            OpenModernLink(cls);
        } else if (m_linkOpen) {
            m_out += QStringLiteral("<a");
            if (!m_format.sHref.isEmpty())
                m_out += QStringLiteral(" href=\"") + EscapeAttribute(m_format.sHref) + QLatin1Char('"');
            else if (!m_format.sTarget.isEmpty() || !m_format.sEvents.isEmpty())
                m_out += QStringLiteral(" href=\"#\"");
            // The classic format names an anchor with the name attribute and writes the link's
            // events inline through the context's callback.
            if (!m_format.sName.isEmpty())
                m_out += QStringLiteral(" name=\"") + EscapeAttribute(m_format.sName) + QLatin1Char('"');
            if (!m_format.sTarget.isEmpty())
                m_out += QStringLiteral(" target=\"") + EscapeAttribute(m_format.sTarget) +
                         QLatin1Char('"');
            m_out += QStringLiteral(" class='") + cls + QLatin1Char('\'');
            if (m_context.linkEventAttributes)
                m_out += m_context.linkEventAttributes(m_format.sEvents, m_label);
            m_out += QLatin1Char('>');
        }
        m_fontOpen = true;
    }

    const clsObjInfo &m_label;
    const LabelHtmlContext &m_context;
    TextFormat m_format;
    QString m_out;
    QString m_run;
    bool m_fontOpen = false;
    bool m_linkOpen = false;
    int m_links = 0;
};

// Collects the classes of a page's labels, each once, in order of use.
class StyleSheetBuilder {
public:
    explicit StyleSheetBuilder(bool modern) : m_modern(modern)
    {
        // The default format's class always comes first, because Begin opens a default run for any
        // text that does not start with a code.
        const TextFormat defaults;
        m_seen.insert(FontClassName(defaults, m_modern));
        m_sheet = FontClassRule(defaults, m_modern);
    }

    void AddObjects(const std::vector<std::unique_ptr<clsObjInfo>> &objects, bool imported)
    {
        for (const auto &obj : objects) {
            if (obj->iObjectType() == kTypeLabel) {
                if (const clsSpecLabel *label = obj->Label()) {
                    // The shadowed text counts only when the shadow width is above 0.
                    AddText(label->sFormattedText);
                    if (obj->oShadow.iShadowWidth > 0)
                        AddText(label->sShadowedText);
                }
            } else if (obj->iObjectType() == kTypeQOBFile && imported) {
                const clsSpecQOBFile *file = obj->QOBFile();
                // A page met before has nothing new to add; skipping it also
                // ends a chain of imports that leads back to itself.
                if (file && file->oPage && m_pages.insert(file->oPage.get()).second)
                    AddObjects(file->oPage->CollObjects, imported);
            }
        }
    }

    const QString &Sheet() const noexcept { return m_sheet; }

private:
    void AddText(const QString &text)
    {
        qsizetype code = text.indexOf(kCodeStart);
        // One format carries through all the codes of a text, as in LabelHtmlWriter, so both
        // derive the same class names.
        TextFormat format;
        while (code >= 0) {
            int pos = static_cast<int>(code) + 1;
            ParseFormatCode(text, pos, format);
            QString name = FontClassName(format, m_modern);
            if (!m_seen.contains(name)) {
                m_sheet += FontClassRule(format, m_modern);
                m_seen.insert(std::move(name));
            }
            // ParseFormatCode has moved pos past the code; past the end there is nothing left to
            // scan.
            if (pos > text.size())
                break;
            code = text.indexOf(kCodeStart, pos - 1);
        }
    }

    bool m_modern;
    QSet<QString> m_seen;
    std::unordered_set<const clsPage *> m_pages;
    QString m_sheet;
};

} // namespace

// A class name as a CSS selector identifier. Names made of letters, digits,
// "-" and "_" that do not start with a digit come out unchanged; anything
// else is escaped so that the selector still names the class (a face such as
// "Font.Name", or an empty face giving a name that starts with a digit), and
// no "<" can close an inline style element.
QString CssIdentifier(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A digit counts as leading at position 0, or at position 1 after a '-': "12ff" gives "\31
        // 2ff".
        const bool leadingDigit =
            IsAsciiDigit(c) && (i == 0 || (i == 1 && name.at(0) == QLatin1Char('-')));
        if (leadingDigit || c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            out += CssHexEscape(c);
        else if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == QLatin1Char('_') ||
                 c.unicode() >= 0x80 || (c == QLatin1Char('-') && !(i == 0 && name.size() == 1)))
            out += c;
        else
            out += QLatin1Char('\\') + QString(c);
    }
    return out;
}

QString EscapeText(const QString &text, bool nonBreaking)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u' ':
            // Non-breaking spaces keep a measured line from wrapping; elsewhere spaces stay plain,
            // so the browser may wrap there.
            if (nonBreaking)
                out += QStringLiteral("&nbsp;");
            else
                out += c;
            break;
        // A CR, or a CR LF pair, becomes one <br>; a lone LF is dropped.
        case u'\r':
            out += QStringLiteral("<br>");
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            break;
        case u'\n':
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString EscapeAttribute(const QString &text)
{
    // Most values (ids, file names) need nothing: they are shared, not copied.
    const auto special = [](QChar c) { return c == u'&' || c == u'"' || c == u'\'' || c == u'<' || c == u'>'; };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString FontClassName(const TextFormat &format, bool modern)
{
    // '@' and '_' are replaced first, so afterwards the only '_' characters in a modern name are
    // its separators.
    QString face = format.sFace;
    face.replace(QLatin1Char('@'), QLatin1String("at"));
    face.replace(QLatin1Char('_'), QLatin1String("us"));
    // Example: face "Times New Roman", size 10, colour 0, back colour 0xFFFFFF and bold give
    // "timesnewroman100FFFFFFb" in the classic format and "timesnewroman_10_0_FFFFFFb" in the
    // modern one. The flags follow without a separator, and spaces are removed last.
    QString name = face.toLower();
    const QString separator = modern ? QStringLiteral("_") : QString();
    name += separator + QString::number(format.iSize);
    name += separator + Hex(format.lColor);
    name += separator + Hex(format.lBackColor);
    if (format.bTransparent)
        name += QLatin1Char('t');
    if (format.bItalic)
        name += QLatin1Char('i');
    if (format.bBold)
        name += QLatin1Char('b');
    if (format.bUnderline)
        name += QLatin1Char('u');
    if (format.bStrike)
        name += QLatin1Char('s');
    name.remove(QLatin1Char(' '));
    return name;
}

QString TextAlignStyle(qint32 align)
{
    // Any value other than 1 or 2, including 0 and negatives, aligns left.
    switch (align) {
    case 1: return QStringLiteral("text-align:center;");
    case 2: return QStringLiteral("text-align:right;");
    default: return QStringLiteral("text-align:left;");
    }
}

QString ModernFontList(const QString &face)
{
    // A blank face gives the generic family alone; any other face is followed by the generic
    // family as its fallback.
    if (face.trimmed().isEmpty())
        return GenericFontFamily(face);
    return ModernFontFamily(face) + QStringLiteral(", ") + GenericFontFamily(face);
}

QString FontClassRule(const TextFormat &format, bool modern)
{
    // The selector escapes the same name that LabelHtmlWriter puts into the class attribute, so
    // rule and element match.
    QString rule = QLatin1Char('.') + CssIdentifier(FontClassName(format, modern)) + QLatin1Char('{') + kCrLf;
    rule += QStringLiteral("font-family:") + (modern ? ModernFontList(format.sFace) : CssFontFamily(format.sFace)) +
            QLatin1Char(';');
    rule += QStringLiteral("font-size:") + QString::number(format.iSize) + QStringLiteral("pt;");
    rule += QStringLiteral("color:") + ColorToHTML(format.lColor) + QLatin1Char(';');
    // A transparent format writes no background, so whatever lies behind the text shows through.
    if (!format.bTransparent)
        rule += QStringLiteral("background:") + ColorToHTML(format.lBackColor) + QLatin1Char(';');
    if (format.bBold)
        rule += QStringLiteral("font-weight:bold;");
    if (format.bItalic)
        rule += QStringLiteral("font-style:italic;");
    // Only one text-decoration is written, and underline wins over strike-through. Writing "none"
    // otherwise also removes a link's default underline, since the anchor carries the same class.
    if (format.bUnderline)
        rule += QStringLiteral("text-decoration:underline;");
    else if (format.bStrike)
        rule += QStringLiteral("text-decoration:line-through;");
    else
        rule += QStringLiteral("text-decoration:none;");
    rule += kCrLf + QLatin1Char('}') + kCrLf;
    return rule;
}

QString LabelHTMLSimple(const clsObjInfo &label, const QString &formattedText,
                        const LabelHtmlContext &context)
{
    if (formattedText.isEmpty())
        return QString();
    LabelHtmlWriter writer(label, context);
    writer.Begin(formattedText);
    writer.Process(formattedText, 1, static_cast<int>(formattedText.size()), false);
    QString html = writer.Finish(false);
    // The result always ends with <br>, also when the text's last line break was already turned
    // into one.
    if (!html.endsWith(QLatin1String("<br>")))
        html += QStringLiteral("<br>");
    return html;
}

QString LabelHTMLComplex(const clsObjInfo &label, const QString &formattedText, int width,
                         int height, const LabelHtmlContext &context)
{
    Q_UNUSED(height);
    if (formattedText.isEmpty())
        return QString();
    // Without a surface in the context, one is created for this call only.
    std::unique_ptr<QtTextSurface> offscreen;
    TextSurface *surface = context.measureSurface;
    if (!surface) {
        offscreen = std::make_unique<QtTextSurface>();
        surface = offscreen.get();
    }
    const QList<clsTextEditInfo> lines = MeasureLabelLines(*surface, formattedText, width);

    LabelHtmlWriter writer(label, context);
    writer.Begin(formattedText);
    // Each measured line, from iStart to iStop, is written with non-breaking spaces and ended by
    // <br>, so the page breaks lines where the measurement did.
    for (const clsTextEditInfo &line : lines) {
        writer.Process(formattedText, line.iStart, line.iStop, true);
        writer.EndLine();
    }
    return writer.Finish(true);
}

QString BuildPageStyleSheet(const std::vector<std::unique_ptr<clsObjInfo>> &objects,
                            bool includeImportedPages, bool modern)
{
    // Labels of imported pages are included only when includeImportedPages is set; each imported
    // page is read once.
    StyleSheetBuilder builder(modern);
    builder.AddObjects(objects, includeImportedPages);
    return builder.Sheet();
}

} // namespace qob
