// The object layers: one writer per object type, shadows and borders.
#include "generate/PictureFiles.h"
#include "generate/modExport.h"
#include "generate/modGenHTM.h"
#include "generate/modGenHTM_Label.h"
#include "generate/modText.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/Interaction.h"
#include "services/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace qob {

namespace {

// Line ending used between the rows of the one-cell tables, which are written within a single
// AppendLine call.
const QString kCrLf = QStringLiteral("\r\n");

QString Num(qint64 v)
{
    return QString::number(v);
}

// The common position style of a layer.
QString Pos(const clsObjInfo &o, qint64 left, qint64 top, qint64 w, qint64 h)
{
    // Every layer is placed absolutely, in pixels, from the box already offset by the caller. For
    // example, left 15, top 20, width 40 and height 30 gives
    // "position:absolute;left:15px;top:20px;width:40px;height:30px;".
    QString s = QStringLiteral("position:absolute;left:") + Num(left) + QStringLiteral("px;top:") + Num(top) +
                QStringLiteral("px;width:") + Num(w) + QStringLiteral("px;height:") + Num(h) + QStringLiteral("px;");
    // An object not visible for HTML is still written with its id, only hidden.
    if (!o.bVisibleForHTML)
        s += QStringLiteral("visibility:hidden;");
    return s;
}

// Ids come from the project file: written as attribute text, whatever they hold.
QString DivOpen(const QString &id, const QString &style, bool aligned)
{
    // The id is escaped once and used for both id and name. The style is inserted unescaped; every
    // caller here builds it from numbers and fixed declarations only.
    const QString text = EscapeAttribute(id);
    return QStringLiteral("<div id='") + text + QStringLiteral("' name='") + text + QStringLiteral("' style='") + style +
           (aligned ? QStringLiteral("' align='left' valign='top'>") : QStringLiteral("'>"));
}

// A one-cell table of colour `color` (the filled layers).
QString ColorTable(qint64 w, qint64 h, qint32 color, const QString &url)
{
    // The cell's bgcolor paints the whole w x h area. "blank.gif" is appended directly to url, so
    // url must be empty or end with its separator.
    return QStringLiteral("<table width='") + Num(w) + QStringLiteral("' border='0' cellspacing='0' cellpadding='0'>") +
           kCrLf + QStringLiteral("<tr><td height='") + Num(h) + QStringLiteral("' width='") + Num(w) +
           QStringLiteral("' bgcolor='") + ColorToHTML(color) + QStringLiteral("'><img src='") + EscapeAttribute(url) +
           QStringLiteral("blank.gif' border='0'></td></tr>") + kCrLf + QStringLiteral("</table>");
}

// The spacer image whose border draws a frame of width b around a w x h
// layer; a frame wider than half the layer leaves an image of size 0.
QString FrameImage(qint64 w, qint64 h, qint64 b, const QString &url)
{
    // The image's border of width b adds 2*b to each side, so the frame covers the layer. For
    // example, w 100, h 40 and b 25 give an image of 50 x 0, since 40 - 50 is clamped to 0.
    w = std::max<qint64>(0, w - 2 * b);
    h = std::max<qint64>(0, h - 2 * b);
    return QStringLiteral("<img src='") + EscapeAttribute(url) + QStringLiteral("blank.gif' width='") + Num(w) +
           QStringLiteral("' height='") + Num(h) + QStringLiteral("' border='") + Num(b) + QStringLiteral("'>");
}

} // namespace

// Kind 0 is the bare id used by img and input elements, 1 the main layer, 2 a rectangle's fill and
// 3 a shadow. Any other kind shows an error and returns an empty id, which the callers still
// write.
QString HtmlGenerator::LayerId(const clsObjInfo &object, int kind) const
{
    static const char *const prefixes[] = {"", "lqob", "lqobi", "lqobsh"};
    if (kind < 0 || kind > 3) {
        m_env.ui.ShowError(QStringLiteral("ID Type Wrong!"));
        return QString();
    }
    // The top page's prefix is used, so objects of imported pages get ids distinct from those of
    // the page that imports them.
    return QLatin1String(prefixes[kind]) + PlainQualifiedId(TopOfStack().sPrefix, object.sId);
}

// The corners may be stored in either order. For example, lLeft 50, lRight 10 and offsetX 5 give
// left 15 and width 40. The 64-bit subtraction cannot overflow for 32-bit coordinates.
LayerBox ObjectBox(const clsObjInfo &object, qint64 offsetX, qint64 offsetY)
{
    LayerBox box;
    box.left = std::min<qint64>(object.lLeft, object.lRight) + offsetX;
    box.top = std::min<qint64>(object.lTop, object.lBottom) + offsetY;
    box.width = std::abs(qint64(object.lRight) - object.lLeft);
    box.height = std::abs(qint64(object.lBottom) - object.lTop);
    return box;
}

// Zero and any value outside 1..3 add no declaration, leaving the browser's default.
QString OverflowStyle(qint32 overflow)
{
    switch (overflow) {
    case 1: return QStringLiteral("overflow:hidden;");
    case 2: return QStringLiteral("overflow:scroll;");
    case 3: return QStringLiteral("overflow:auto;");
    default: return QString();
    }
}

// A single text-decoration declaration is written, so underline wins and strikeout is written only
// without it.
QString ControlFontStyles(const clsSpecFormControl &spec)
{
    QString style;
    if (spec.bFontItalic)
        style += QStringLiteral("font-style:italic;");
    if (spec.bFontBold)
        style += QStringLiteral("font-weight:bold;");
    if (spec.bFontUnderline)
        style += QStringLiteral("text-decoration:underline;");
    else if (spec.bFontStrikeout)
        style += QStringLiteral("text-decoration:line-through;");
    return style;
}

// Objects are written in collection order, so later objects come later in the page. With pushPage,
// the page is the top of the stack for the whole loop, giving LayerId and picture names its
// prefix. Each object runs either the modern writer or the classic one, never both. Unknown types
// write nothing.
void HtmlGenerator::GenerateObjects(clsPage &page, const Where &where, qint64 offsetX, qint64 offsetY, bool pushPage)
{
    if (pushPage)
        PushPage(page);
    const std::size_t n = page.CollObjects.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The loop only runs when n is at least 1, so there is no division by zero. For example, n
        // 4 shows 25, 50, 75 and 100.
        m_env.ui.ShowProgress(RoundHalfEven(double(i + 1) / double(n) * 100.0));
        m_env.PollStop();
        clsObjInfo &o = *page.CollObjects[i];
        const LayerBox box = ObjectBox(o, offsetX, offsetY);
        if (m_modern) {
            switch (o.iObjectType()) {
            case kTypeLabel: ModernLabel(o, box); break;
            case kTypeRect: ModernRectangle(o, box); break;
            case kTypePicture: {
                // The picture file is exported before its element is written, and its name is
                // joined to the files URL.
                const QString file =
                    ExportPictureFile(o, where.filesDir, TopOfStack().sPrefix, where.picturePrefix, m_env);
                ModernPicture(o, box, where.filesUrl + file);
                break;
            }
            case kTypeText: ModernInput(o, box, false); break;
            case kTypeHTML: ModernHTMLBlock(o, box); break;
            case kTypeButton: ModernInput(o, box, true); break;
            case kTypeQOBFile: GenerateImportedPage(o, where, box); break;
            default: break;
            }
            continue;
        }
        switch (o.iObjectType()) {
        case kTypeLabel: GenerateLabel(o, box); break;
        case kTypeRect: GenerateRectangle(o, box, where.filesUrl); break;
        case kTypePicture: {
            const QString file = ExportPictureFile(o, where.filesDir, TopOfStack().sPrefix, where.picturePrefix, m_env);
            GeneratePicture(o, box, where.filesUrl, where.filesUrl + file);
            break;
        }
        case kTypeText: GenerateInput(o, box, where.filesUrl, false); break;
        case kTypeHTML: GenerateHTMLBlock(o, box, where.filesUrl); break;
        case kTypeButton: GenerateInput(o, box, where.filesUrl, true); break;
        case kTypeQOBFile: GenerateImportedPage(o, where, box); break;
        default: break;
        }
    }
    if (pushPage)
        PopPage();
}

// The shadow is the object's box moved by ShadowOffset and filled with the shadow colour. Callers
// write it before the main layer, so the later, absolutely placed main layer is drawn over it.
void HtmlGenerator::GenerateShadowBox(const clsObjInfo &o, const LayerBox &box, const QString &url)
{
    const QPoint d = ShadowOffset(o.oShadow.iShadowWidth, o.oShadow.iShadowGrade);
    AppendLine(DivOpen(LayerId(o, 3), Pos(o, box.left + d.x(), box.top + d.y(), box.width, box.height), true));
    AppendLine(ColorTable(box.width, box.height, o.oShadow.lShadowColor, url), false);
    AppendLine(QStringLiteral("</div>"));
}

// Nothing is written without a label spec or with empty formatted text; the shadow text is not
// checked separately.
void HtmlGenerator::GenerateLabel(const clsObjInfo &o, const LayerBox &box)
{
    const clsSpecLabel *spec = o.Label();
    if (!spec || spec->sFormattedText.isEmpty())
        return;
    QString align = TextAlignStyle(spec->iTextAlign);

    LabelHtmlContext context;
    context.linkEventAttributes = [this](const QString &events, const clsObjInfo &label) {
        return EventAttributes(events, &label);
    };
    context.measureSurface = &MeasureSurface();
    // The layout works in the editor's 32-bit pixels.
    const int w = int(std::min<qint64>(box.width, std::numeric_limits<int>::max()));
    // Height is passed along, although the complex renderer ignores it.
    const int h = int(std::min<qint64>(box.height, std::numeric_limits<int>::max()));
    // Both layers share one context, so the shadow copy and the label are laid out on the same
    // surface and width. iExportType 0 picks the complex layout, and any other value the simple
    // one.
    auto render = [&](const QString &text) {
        return spec->iExportType == 0 ? LabelHTMLComplex(o, text, w, h, context) : LabelHTMLSimple(o, text, context);
    };

    if (o.oShadow.iShadowWidth > 0) {
        const QPoint d = ShadowOffset(o.oShadow.iShadowWidth, o.oShadow.iShadowGrade);
        // The shadow layer gets the same alignment as the label, so its lines match the label's
        // lines.
        AppendLine(DivOpen(LayerId(o, 3), Pos(o, box.left + d.x(), box.top + d.y(), box.width, box.height) + align, true));
        AppendLine(render(spec->sShadowedText));
        AppendLine(QStringLiteral("</div>"));
    }
    AppendLine(DivOpen(LayerId(o, 1), Pos(o, box.left, box.top, box.width, box.height) + align, true));
    AppendLine(render(spec->sFormattedText));
    AppendLine(QStringLiteral("</div>"));
}

// A rectangle has up to three layers: a shadow (kind 3), a frame (kind 1) and a fill (kind 2). A
// transparent rectangle without a border writes nothing at all. A transparent one with a border
// gets only frame images, with its shadow drawn as a frame too. An opaque one gets a solid shadow
// box.
void HtmlGenerator::GenerateRectangle(const clsObjInfo &o, const LayerBox &box, const QString &url)
{
    const clsSpecRect *spec = o.Rect();
    if (!spec)
        return;
    const qint64 b = spec->iBorderWidth;
    if (o.oShadow.iShadowWidth > 0) {
        if (b > 0 && spec->bTransparent) {
            const QPoint off = ShadowOffset(o.oShadow.iShadowWidth, o.oShadow.iShadowGrade);
            AppendLine(DivOpen(LayerId(o, 3), Pos(o, box.left + off.x(), box.top + off.y(), box.width, box.height),
                               false));
            AppendLine(FrameImage(box.width, box.height, b, url), false);
            AppendLine(QStringLiteral("</div>"));
        } else if (!spec->bTransparent) {
            GenerateShadowBox(o, box, url);
        }
    }
    LayerBox fill = box;
    if (b > 0) {
        // An opaque frame is a full box in the border colour that the fill then covers except for
        // its edge. A transparent frame is only the image border.
        AppendLine(DivOpen(LayerId(o, 1), Pos(o, box.left, box.top, box.width, box.height), false));
        if (spec->bTransparent)
            AppendLine(FrameImage(box.width, box.height, b, url), false);
        else
            AppendLine(ColorTable(box.width, box.height, spec->lBorderColor, url), false);
        AppendLine(QStringLiteral("</div>"));
        // The fill lies inside the frame; a frame wider than half the
        // rectangle leaves a fill of size 0.
        fill.left += b;
        // For example, a 100 x 60 box with b 5 gives a fill at left+5, top+5, 90 x 50.
        fill.top += b;
        fill.width = std::max<qint64>(0, box.width - 2 * b);
        fill.height = std::max<qint64>(0, box.height - 2 * b);
    }
    if (!spec->bTransparent) {
        const QString id = EscapeAttribute(LayerId(o, 2));
        AppendLine(QStringLiteral("<div id='") + id + QStringLiteral("' name='") + id + QStringLiteral("'  style='") +
                   Pos(o, fill.left, fill.top, fill.width, fill.height) + QStringLiteral("'>"));
        AppendLine(ColorTable(fill.width, fill.height, spec->lBackColor, url), false);
        AppendLine(QStringLiteral("</div>"));
    }
}

// Nothing is written unless the spec has a getHDC. The order is shadow, layer, an optional anchor,
// then the img sized to the box.
void HtmlGenerator::GeneratePicture(clsObjInfo &o, const LayerBox &box, const QString &url,
                                    const QString &pictureUrl)
{
    const clsSpecPicture *spec = o.Picture();
    if (!spec || !spec->getHDC())
        return;
    const qint64 w = box.width;
    const qint64 h = box.height;
    if (o.oShadow.iShadowWidth > 0)
        GenerateShadowBox(o, box, url);
    AppendLine(DivOpen(LayerId(o, 1), Pos(o, box.left, box.top, w, h), true));
    // Any link field, an events string or a rollover image wraps the image in an anchor. Without a
    // link target, the href is "#".
    const bool link = !spec->sALinkTo.trimmed().isEmpty() || !spec->sATarget.trimmed().isEmpty() ||
                      !spec->sAName.trimmed().isEmpty() || !spec->sEvents.isEmpty() ||
                      !spec->sRollOverImage.isEmpty() || !spec->sRollClickImage.isEmpty();
    if (link) {
        QString a = QStringLiteral("<a");
        a += spec->sALinkTo.isEmpty() ? QStringLiteral(" href=\"#\"")
                                      : QStringLiteral(" href=\"") + EscapeAttribute(spec->sALinkTo) + QLatin1Char('"');
        if (!spec->sAName.isEmpty())
            a += QStringLiteral(" name='") + EscapeAttribute(spec->sAName) + QLatin1Char('\'');
        if (!spec->sATarget.isEmpty())
            a += QStringLiteral(" target=\"") + EscapeAttribute(spec->sATarget) + QLatin1Char('"');
        // The events generator's attributes are appended as given.
        a += EventAttributes(spec->sEvents, &o);
        a += QLatin1Char('>');
        AppendLine(a);
    }
    const QString id = EscapeAttribute(LayerId(o, 0));
    QString img = QStringLiteral("<img id='") + id + QStringLiteral("' name='") + id + QStringLiteral("' src='") +
                  EscapeAttribute(pictureUrl) + QLatin1Char('\'');
    if (!spec->sAltText.isEmpty()) {
        const QString alt = EscapeAttribute(spec->sAltText);
        img += QStringLiteral(" alt='") + alt + QStringLiteral("' title='") + alt + QLatin1Char('\'');
    }
    img += QStringLiteral(" border='0' width='") + Num(w) + QStringLiteral("' height='") + Num(h) +
           QStringLiteral("'></img>");
    AppendLine(img, false);
    if (link)
        AppendLine(QStringLiteral("</a>"), false);
    AppendLine(QStringLiteral("</div>"));

    // The picture URL is recorded under the lower-cased qualified id; a later object with the same
    // key keeps the first URL.
    const QString key = QualifiedId(TopOfStack().sPrefix, o.sId).toLower();
    if (!m_exported.contains(key))
        m_exported.insert(key, pictureUrl);
}

// iType 0..2 selects the type name, for example 1 gives "password" for a text input and "submit"
// for a button. Any other value writes an empty type.
void HtmlGenerator::GenerateInput(const clsObjInfo &o, const LayerBox &box, const QString &url, bool button)
{
    // Text inputs and buttons share their fields except iMaxLen.
    const clsSpecFormControl *spec = button ? static_cast<const clsSpecFormControl *>(o.Button())
                                            : static_cast<const clsSpecFormControl *>(o.Text());
    if (!spec)
        return;
    const qint32 type = spec->iType;
    const qint64 w = box.width;
    const qint64 h = box.height;
    if (o.oShadow.iShadowWidth > 0)
        GenerateShadowBox(o, box, url);
    AppendLine(DivOpen(LayerId(o, 1), Pos(o, box.left, box.top, w, h), true));

    // The control is sized to the layer so that it fills it. The font name is escaped because the
    // style sits inside a single-quoted attribute. The size is in points.
    QString style = QStringLiteral("width:") + Num(w) + QStringLiteral("px;height:") + Num(h) +
                    QStringLiteral("px;border:") + Num(spec->iBorderWidth) + QStringLiteral("px ") +
                    ColorToHTML(spec->lBorderColor) + QStringLiteral(" solid;background-color:") +
                    ColorToHTML(spec->lBackColor) + QStringLiteral(";color:") + ColorToHTML(spec->lForeColor) +
                    QStringLiteral(";font-family:") + EscapeAttribute(spec->sFontName) + QStringLiteral(";font-size:") +
                    Num(spec->iFontSize) + QStringLiteral("pt;");
    style += ControlFontStyles(*spec);

    static const char *const inputTypes[] = {"text", "hidden", "password"};
    static const char *const buttonTypes[] = {"button", "submit", "reset"};
    const QString typeName = (type >= 0 && type <= 2)
                                 ? QLatin1String(button ? buttonTypes[type] : inputTypes[type])
                                 : QString();
    const QString id = EscapeAttribute(LayerId(o, 0));
    QString input = QStringLiteral("<input type='") + typeName + QStringLiteral("' id='") + id +
                    QStringLiteral("' name='") + id + QStringLiteral("' style='") + style + QStringLiteral("' value='") +
                    EscapeAttribute(spec->sText) + QLatin1Char('\'');
    if (spec->bDisabled)
        input += QStringLiteral(" disabled");
    // Event attributes are added only for a non-empty events string.
    if (!spec->sEvents.isEmpty())
        input += EventAttributes(spec->sEvents, &o);
    input += QStringLiteral("></input>");
    AppendLine(input, false);
    AppendLine(QStringLiteral("</div>"));
}

// The block's text is raw HTML and is written unescaped inside the layer, clipped or scrolled as
// its overflow value says.
void HtmlGenerator::GenerateHTMLBlock(const clsObjInfo &o, const LayerBox &box, const QString &url)
{
    const clsSpecHTML *spec = o.HTML();
    if (!spec)
        return;
    const qint64 w = box.width;
    const qint64 h = box.height;
    if (o.oShadow.iShadowWidth > 0)
        GenerateShadowBox(o, box, url);
    const QString overflow = OverflowStyle(spec->iOverflow);
    AppendLine(DivOpen(LayerId(o, 1), Pos(o, box.left, box.top, w, h) + overflow, true));
    AppendLine(spec->sText);
    AppendLine(QStringLiteral("</div>"));
}

} // namespace qob
