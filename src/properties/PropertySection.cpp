/*
 * Builds one section of the properties panel as a widget from its SectionSpec: each row gets a
 * caption label, plus value controls chosen by its RowKind and RowExtra. The constructor creates
 * all controls and fills list texts. LayoutRows must then be called with the panel width and
 * caption width to place the controls and size the section. FillListItems can run again to refresh
 * list texts while keeping each selection. CaptionColumnWidth gives the caption width for a panel
 * width, and paintEvent draws the background, row lines and swatch frames.
 */
#include "properties/PropertySection.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "services/Numbers.h"
#include "services/ui/TranslateForm.h"

#include <QLabel>
#include <QPainter>

namespace qob {
namespace {

// At the design panel width of 168 pixels the caption column is 79 pixels; CaptionColumnWidth
// scales from this pair.
constexpr int kDesignWidth = 168;
constexpr double kDesignCaption = 79;
const QColor kGridLine(0xC8, 0xC8, 0xC8);
const QColor kSectionBack(0xF0, 0xF0, 0xF0);
const QColor kSwatchFrame(0x80, 0x80, 0x80);
// The shadow width box beside the grade list: two digits and the buttons.
constexpr int kShadowWidthBox = 31;

QString Latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// "txtLeft" -> "lblLeft": the caption label of a row.
QString CaptionName(const char *control)
{
    // The first three characters are always replaced, whatever they are: "cmbLabelAlign" becomes
    // "lblLabelAlign".
    return QStringLiteral("lbl") + Latin1(control).mid(3);
}

ctlButton *MakeDots(QWidget *parent, const char *name)
{
    auto *button = new ctlButton(QStringLiteral("..."), parent);
    button->setObjectName(Latin1(name));
    return button;
}

} // namespace

// The caption column grows more slowly than the panel. At width 168 the scale is 1 and the result
// is 79. At width 336 the scale is 2, giving 79 × 2 × (1 − 168/600) = 113.76, which rounds to 114.
int CaptionColumnWidth(int width)
{
    const double scale = double(width) / kDesignWidth;
    return RoundHalfEven(kDesignCaption * scale * (1.0 - (scale - 1.0) * kDesignWidth / 600.0));
}

PropertySection::PropertySection(const SectionSpec &spec, QWidget *parent) : QWidget(parent), m_spec(spec)
{
    setObjectName(Latin1(spec.name));
    // Only picSpec sections carry an index (0..6); Common and Page, with -1, get none.
    if (spec.index >= 0)
        SetControlIndex(this, spec.index);
    MarkPictureBox(this);

    m_rows.reserve(spec.rows.size());
    for (const RowSpec &rowSpec : spec.rows) {
        PropertyRow row;
        row.spec = &rowSpec;
        row.caption = new QLabel(Latin1(rowSpec.caption), this);
        row.caption->setObjectName(CaptionName(rowSpec.control));
        row.caption->setToolTip(Latin1(rowSpec.toolTip));
        row.caption->setTextFormat(Qt::PlainText);
        row.caption->setIndent(3);

        // Display and EditorText rows get a locked text box. A Shadow row gets both a list and a
        // number box. A Button row's control names its "..." button.
        switch (rowSpec.kind) {
        case RowKind::Text:
        case RowKind::Colour:
        case RowKind::Display:
        case RowKind::EditorText:
            row.text = new ctlText(this);
            row.text->setObjectName(Latin1(rowSpec.control));
            row.text->SetLocked(rowSpec.kind == RowKind::Display || rowSpec.kind == RowKind::EditorText);
            break;
        case RowKind::Number:
        case RowKind::Border:
            row.number = new ctlNumInc(this);
            row.number->setObjectName(Latin1(rowSpec.control));
            row.number->SetMin(qint16(rowSpec.min));
            row.number->SetMax(qint16(rowSpec.max));
            break;
        case RowKind::List:
        case RowKind::Shadow:
            row.list = new ctlFlatCombo(this);
            row.list->setObjectName(Latin1(rowSpec.control));
            row.list->SetSorted(rowSpec.sorted);
            if (rowSpec.kind == RowKind::Shadow) {
                row.number = new ctlNumInc(this);
                row.number->setObjectName(Latin1(rowSpec.control2));
                row.number->SetMin(qint16(rowSpec.min));
                row.number->SetMax(qint16(rowSpec.max));
            }
            break;
        case RowKind::Button:
            row.dots = MakeDots(this, rowSpec.control);
            break;
        }

        switch (rowSpec.extra) {
        case RowExtra::None:
            break;
        case RowExtra::Dots:
            row.dots = MakeDots(this, rowSpec.extraName);
            break;
        case RowExtra::Swatch:
        case RowExtra::CopyFromId:
            row.swatch = new ctlButtonImage(this);
            row.swatch->setObjectName(Latin1(rowSpec.extraName));
            // Swatch and CopyFromId rows both use an image button; only CopyFromId gets a tool
            // tip.
            if (rowSpec.extra == RowExtra::CopyFromId)
                row.swatch->setToolTip(QStringLiteral("Copy From ID"));
            break;
        }
        m_rows.push_back(row);
    }
    // List texts are filled once all rows exist, so that FillListItems sees every list.
    FillListItems();
}

void PropertySection::FillListItems()
{
    for (PropertyRow &row : m_rows) {
        // Lists with no table items, such as RollOver and RollClick, are left untouched.
        if (!row.list || row.spec->items.empty())
            continue;
        QStringList items;
        for (const ListItem &item : row.spec->items)
            items << ListItemText(item);
        // The chosen index is saved before the texts are replaced and restored after, so a change
        // of language keeps the selection.
        const int chosen = row.list->ListIndex();
        row.list->SetItems(items);
        row.list->SetListIndex(chosen);
    }
}

void PropertySection::LayoutRows(int width, int captionWidth)
{
    // Each row is kRowHeight tall and its controls one pixel less, leaving the bottom line free
    // for the grid. Value controls start one pixel left of the caption's end.
    const int valueLeft = captionWidth - 1;
    const int h = kRowHeight - 1;
    int y = 0;
    for (PropertyRow &row : m_rows) {
        row.caption->setGeometry(0, y, captionWidth - 1, h);
        const bool extra = row.spec->extra != RowExtra::None || row.spec->kind == RowKind::Button;
        // Rows with an extra, and lone Button rows, keep kButtonWidth free at the right end.
        const int valueRight = extra ? width - kButtonWidth : width;
        if (row.swatch)
            row.swatch->setGeometry(width - kButtonWidth + 2, y + 2, kButtonWidth - 4, h - 4);
        if (row.dots)
            row.dots->setGeometry(width - kButtonWidth, y, kButtonWidth, h);
        if (row.spec->kind == RowKind::Shadow) {
            // The grade list takes the value width minus kShadowWidthBox, and the width box fills
            // the rest beside it.
            const int gradeWidth = valueRight - valueLeft - kShadowWidthBox;
            row.list->setGeometry(valueLeft, y, gradeWidth, h);
            row.number->setGeometry(valueLeft + gradeWidth, y, valueRight - valueLeft - gradeWidth, h);
        } else if (QWidget *value = row.text ? static_cast<QWidget *>(row.text)
                                       : row.number ? static_cast<QWidget *>(row.number)
                                                    : static_cast<QWidget *>(row.list)) {
            value->setGeometry(valueLeft, y, valueRight - valueLeft, h);
        }
        y += kRowHeight;
    }
    // The section's height is the row count times kRowHeight.
    resize(width, y);
}

void PropertySection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kSectionBack);
    p.setPen(kGridLine);
    // Each line lies on the bottom pixel of a row, the one that LayoutRows leaves free.
    for (int i = 1; i <= int(m_rows.size()); ++i)
        p.drawLine(0, i * kRowHeight - 1, width() - 1, i * kRowHeight - 1);
    // A dark frame around each colour swatch, so that light colours show.
    p.setPen(kSwatchFrame);
    for (const PropertyRow &row : m_rows)
        if (row.swatch && row.spec->extra == RowExtra::Swatch) {
            const QRect g = row.swatch->geometry();
            p.drawRect(g.x() - 1, g.y() - 1, g.width() + 1, g.height() + 1);
        }
}

} // namespace qob
