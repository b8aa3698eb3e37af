// The objects of a modern page: one absolutely positioned element per
// object, drawn with CSS (borders, backgrounds, shadows) instead of layers
// of tables and spacer images.
#include "generate/PictureFiles.h"
#include "generate/modExport.h"
#include "generate/modGenHTM.h"
#include "generate/modGenHTM_Label.h"
#include "model/LabelTextFormat.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace qob {

namespace {

QString Num(qint64 v)
{
    return QString::number(v);
}

// The position of an object's element; its size counts its border.
QString Place(const clsObjInfo &o, qint64 left, qint64 top, qint64 width, qint64 height)
{
    QString s = QStringLiteral("position:absolute;left:") + Num(left) + QStringLiteral("px;top:") + Num(top) +
                QStringLiteral("px;width:") + Num(width) + QStringLiteral("px;height:") + Num(height) +
                QStringLiteral("px;");
    if (!o.bVisibleForHTML)
        s += QStringLiteral("visibility:hidden;");
    return s;
}

QString Place(const clsObjInfo &o, const LayerBox &box)
{
    return Place(o, box.left, box.top, box.width, box.height);
}

// The object's shadow as a box shadow without blur; "" without one.
QString BoxShadow(const clsObjInfo &o)
{
    if (o.oShadow.iShadowWidth <= 0)
        return QString();
    const QPoint d = ShadowOffset(o.oShadow.iShadowWidth, o.oShadow.iShadowGrade);
    return QStringLiteral("box-shadow:") + Num(d.x()) + QStringLiteral("px ") + Num(d.y()) + QStringLiteral("px ") +
           ColorToHTML(o.oShadow.lShadowColor) + QLatin1Char(';');
}

QString Attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + EscapeAttribute(value) +
           QLatin1Char('"');
}

// A label text of one run without a background of its own (which would
// fill the whole label's element instead of the text's line).
bool OneTransparentRun(const QString &text)
{
    TextFormat format;
    int pos = 1;
    try {
        if (text.startsWith(kCodeStart))
            ParseFormatCode(text, pos, format);
    } catch (const std::exception &) {
        return false;
    }
    return format.bTransparent && text.indexOf(kCodeStart, pos - 1) < 0;
}

} // namespace

QString HtmlGenerator::PlaceStyle(const QString &elementId, const QString &style)
{
    auto attribute = [&] { return QStringLiteral(" style=\"") + EscapeAttribute(style) + QLatin1Char('"'); };
    if (m_rulePlace < 0 || m_files.isEmpty() || m_files.last() != m_ruleFile)
        return attribute();
    const qsizetype known = m_ruleIds.size();
    m_ruleIds.insert(elementId);
    if (m_ruleIds.size() == known) // a repeated id
        return attribute();
    m_objectRules += QLatin1Char('#') + CssIdentifier(elementId) + QLatin1Char('{') + style + QStringLiteral("}\r\n");
    return QString();
}

void HtmlGenerator::ModernLabel(const clsObjInfo &o, const LayerBox &box)
{
    const clsSpecLabel *spec = o.Label();
    if (!spec || spec->sFormattedText.isEmpty())
        return;
    QString align = TextAlignStyle(spec->iTextAlign);
    // The label's own font has no size: only its runs give its lines their
    // height, as the editor lays them out.
    align += QStringLiteral("font-size:0;");

    const QString id = LayerId(o, 1);
    LabelHtmlContext context;
    context.modern = true;
    context.linkIdPrefix = id + QStringLiteral("-link");
    context.attachLinkEvents = [this](const QString &linkId, const QString &events, const clsObjInfo &label) {
        AttachEvents(linkId, events, &label);
    };
    context.measureSurface = &MeasureSurface();
    const int w = int(std::min<qint64>(box.width, std::numeric_limits<int>::max()));
    const int h = int(std::min<qint64>(box.height, std::numeric_limits<int>::max()));
    auto render = [&](const QString &text, const LabelHtmlContext &c) {
        return spec->iExportType == 0 ? LabelHTMLComplex(o, text, w, h, c) : LabelHTMLSimple(o, text, c);
    };
    // The label's element: its runs inside; a label of one run of plain
    // text is that one element, styled by the run's class (a third of the
    // elements of the usual label, drawn alike).
    auto element = [&](const QString &elementId, const QString &extra, const QString &style, const QString &text,
                       const QString &html) {
        static const QRegularExpression oneRun(QStringLiteral("^<span class=\"([^\"]*)\">([^<]*)</span><br>$"));
        const QRegularExpressionMatch run = oneRun.match(html);
        if (run.hasMatch() && OneTransparentRun(text)) {
            QString plain = style;
            plain.remove(QStringLiteral("font-size:0;"));
            return QStringLiteral("<div") + Attribute("id", elementId) + extra + QStringLiteral(" class=\"") +
                   run.captured(1) + QLatin1Char('"') + PlaceStyle(elementId, plain) + QLatin1Char('>') +
                   run.captured(2) + QStringLiteral("</div>");
        }
        return QStringLiteral("<div") + Attribute("id", elementId) + extra + PlaceStyle(elementId, style) +
               QLatin1Char('>') + html + QStringLiteral("</div>");
    };

    if (o.oShadow.iShadowWidth > 0) {
        // The shadow repeats the text in the shadow's colour; its links are
        // not links a user can reach.
        const QPoint d = ShadowOffset(o.oShadow.iShadowWidth, o.oShadow.iShadowGrade);
        LabelHtmlContext shadow = context;
        shadow.withoutLinks = true;
        AppendLine(element(LayerId(o, 3), QStringLiteral(" aria-hidden=\"true\""),
                           Place(o, box.left + d.x(), box.top + d.y(), box.width, box.height) + align,
                           spec->sShadowedText, render(spec->sShadowedText, shadow)));
    }
    AppendLine(element(id, QString(), Place(o, box) + align, spec->sFormattedText,
                       render(spec->sFormattedText, context)));
}

void HtmlGenerator::ModernRectangle(const clsObjInfo &o, const LayerBox &box)
{
    const clsSpecRect *spec = o.Rect();
    if (!spec)
        return;
    const qint64 b = spec->iBorderWidth;
    // A transparent rectangle without a frame draws nothing.
    if (spec->bTransparent && b <= 0)
        return;
    // A frame as wide as half the rectangle or more covers all of it.
    const bool solidFrame = b > 0 && (2 * b >= box.width || 2 * b >= box.height);
    // The element's size leaves out its frame (the page needs no box-sizing
    // rule per element).
    const qint64 frame = b > 0 && !solidFrame ? 2 * b : 0;
    QString style = Place(o, box.left, box.top, box.width - frame, box.height - frame);
    if (spec->bTransparent) {
        // The editor draws the frame of a transparent rectangle in black and
        // its shadow as a frame too.
        if (solidFrame)
            style += QStringLiteral("background-color:#000000;") + BoxShadow(o);
        else {
            style += QStringLiteral("border:") + Num(b) + QStringLiteral("px solid #000000;");
            if (o.oShadow.iShadowWidth > 0) {
                const QPoint d = ShadowOffset(o.oShadow.iShadowWidth, o.oShadow.iShadowGrade);
                style += QStringLiteral("filter:drop-shadow(") + Num(d.x()) + QStringLiteral("px ") + Num(d.y()) +
                         QStringLiteral("px 0 ") + ColorToHTML(o.oShadow.lShadowColor) + QStringLiteral(");");
            }
        }
    } else {
        if (solidFrame)
            style += QStringLiteral("background-color:") + ColorToHTML(spec->lBorderColor) + QLatin1Char(';');
        else {
            if (b > 0)
                style += QStringLiteral("border:") + Num(b) + QStringLiteral("px solid ") +
                         ColorToHTML(spec->lBorderColor) + QLatin1Char(';');
            style += QStringLiteral("background-color:") + ColorToHTML(spec->lBackColor) + QLatin1Char(';');
        }
        style += BoxShadow(o);
    }
    const QString id = LayerId(o, 1);
    AppendLine(QStringLiteral("<div") + Attribute("id", id) + PlaceStyle(id, style) + QStringLiteral("></div>"));
}

void HtmlGenerator::ModernPicture(const clsObjInfo &o, const LayerBox &box, const QString &pictureUrl)
{
    const clsSpecPicture *spec = o.Picture();
    if (!spec || !spec->getHDC())
        return;
    const bool link = !spec->sALinkTo.trimmed().isEmpty() || !spec->sATarget.trimmed().isEmpty() ||
                      !spec->sAName.trimmed().isEmpty() || !spec->sEvents.isEmpty() ||
                      !spec->sRollOverImage.isEmpty() || !spec->sRollClickImage.isEmpty();
    // A picture without a text of its own is decoration, unless it is a
    // link, which is then named by the object's name.
    QString alt = spec->sAltText;
    if (alt.isEmpty() && link)
        alt = o.sId;
    QString img = QStringLiteral("<img") + Attribute("id", LayerId(o, 0)) + Attribute("src", pictureUrl) +
                  Attribute("alt", alt);
    if (!spec->sAltText.isEmpty())
        img += Attribute("title", spec->sAltText);
    img += QStringLiteral(" width=\"") + Num(box.width) + QStringLiteral("\" height=\"") + Num(box.height) +
           QLatin1Char('"');
    if (!link) {
        AppendLine(img + PlaceStyle(LayerId(o, 0), Place(o, box) + BoxShadow(o)) + QLatin1Char('>'));
    } else {
        if (!spec->sAName.isEmpty())
            AppendLine(QStringLiteral("<span") + Attribute("id", spec->sAName) +
                       QStringLiteral(" style=\"position:absolute;left:") + Num(box.left) +
                       QStringLiteral("px;top:") + Num(box.top) + QStringLiteral("px;\"></span>"));
        const QString id = LayerId(o, 1);
        QString a = QStringLiteral("<a") + Attribute("id", id) + Attribute("href", spec->sALinkTo.isEmpty()
                                                                                 ? QStringLiteral("#")
                                                                                 : spec->sALinkTo);
        if (!spec->sATarget.isEmpty())
            a += Attribute("target", spec->sATarget);
        a += PlaceStyle(id, Place(o, box) + BoxShadow(o)) + QLatin1Char('>');
        AppendLine(a + img + QStringLiteral(" style=\"display:block;\"></a>"));
        AttachEvents(id, spec->sEvents, &o);
    }
    const QString key = QualifiedId(TopOfStack().sPrefix, o.sId).toLower();
    if (!m_exported.contains(key))
        m_exported.insert(key, pictureUrl);
}

void HtmlGenerator::ModernInput(const clsObjInfo &o, const LayerBox &box, bool button)
{
    const clsSpecFormControl *spec = button ? static_cast<const clsSpecFormControl *>(o.Button())
                                            : static_cast<const clsSpecFormControl *>(o.Text());
    if (!spec)
        return;
    static const char *const inputTypes[] = {"text", "hidden", "password"};
    static const char *const buttonTypes[] = {"button", "submit", "reset"};
    const qint32 type = spec->iType;
    const QString typeName =
        (type >= 0 && type <= 2) ? QLatin1String(button ? buttonTypes[type] : inputTypes[type]) : QStringLiteral("text");
    const QString id = LayerId(o, 0);
    QString input = QStringLiteral("<input type=\"") + typeName + QLatin1Char('"') + Attribute("id", id) +
                    Attribute("name", id) + Attribute("value", spec->sText);
    const bool hidden = !button && type == 1;
    if (hidden) {
        // A hidden input has no box: its place (and shadow) is an element
        // around it.
        const QString layer = LayerId(o, 1);
        AppendLine(QStringLiteral("<div") + Attribute("id", layer) + PlaceStyle(layer, Place(o, box) + BoxShadow(o)) +
                   QLatin1Char('>') + input + QStringLiteral("></div>"));
        return;
    }
    // A text box is named by its object's name; a button by its caption,
    // or the name when it has none.
    if (!button || spec->sText.trimmed().isEmpty())
        input += Attribute("aria-label", o.sId);
    if (spec->bDisabled)
        input += QStringLiteral(" disabled");
    QString style = Place(o, box) + QStringLiteral("box-sizing:border-box;margin:0;border:") +
                    Num(spec->iBorderWidth) + QStringLiteral("px ") + ColorToHTML(spec->lBorderColor) +
                    QStringLiteral(" solid;background-color:") + ColorToHTML(spec->lBackColor) +
                    QStringLiteral(";color:") + ColorToHTML(spec->lForeColor) + QStringLiteral(";font-family:") +
                    ModernFontList(spec->sFontName) + QStringLiteral(";font-size:") + Num(spec->iFontSize) +
                    QStringLiteral("pt;");
    style += ControlFontStyles(*spec);
    style += BoxShadow(o);
    AppendLine(input + PlaceStyle(id, style) + QLatin1Char('>'));
    AttachEvents(id, spec->sEvents, &o);
}

void HtmlGenerator::ModernHTMLBlock(const clsObjInfo &o, const LayerBox &box)
{
    const clsSpecHTML *spec = o.HTML();
    if (!spec)
        return;
    const QString overflow = OverflowStyle(spec->iOverflow);
    const QString id = LayerId(o, 1);
    AppendLine(QStringLiteral("<div") + Attribute("id", id) + PlaceStyle(id, Place(o, box) + overflow + BoxShadow(o)) +
               QLatin1Char('>'));
    AppendLine(spec->sText);
    AppendLine(QStringLiteral("</div>"));
}

} // namespace qob
