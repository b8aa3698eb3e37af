/*
 * Draws the window bar into an off-screen strip image and copies it to the screen when painted.
 * Buttons live in m_buttons; m_selected holds a 1-based position (0 for none) and m_offset the
 * horizontal scroll in pixels. Each change updates these, adjusts the offset with ScrollIntoView
 * where a button is selected, and calls Redraw, which also shows or hides the two child scroll
 * buttons. A left press records the pointer, and a left release inside the widget selects the
 * button under the last recorded pointer position and emits ButtonClick.
 */
#include "controls/ctlStatusButtons.h"

#include "controls/ControlSupport.h"
#include "controls/ctlButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace qob {
namespace {
constexpr int kScrollButtonWidth = 11;
constexpr qint32 kShadow = 0xAAAAAA;
constexpr qint32 kLight = 0xFFFFFF;
} // namespace

ctlStatusButtons::ctlStatusButtons(QWidget *parent)
    : QWidget(parent)
{
    // Tracking delivers move events with no button held, which the tool tip needs.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_left = new ctlButton(QStringLiteral("<"), this);
    m_left->setObjectName(QStringLiteral("btnScrollLeft"));
    m_right = new ctlButton(QStringLiteral(">"), this);
    m_right->setObjectName(QStringLiteral("btnScrollRight"));
    for (ctlButton *b : {m_left, m_right}) {
        // The scroll buttons take no focus, so clicking them leaves the focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    // Each click scrolls one button width; Scroll stops the left side at offset 0, and Redraw
    // hides ">" once no button reaches past the right end.
    connect(m_left, &ctlButton::Click, this, [this] { Scroll(-m_btnWidth); });
    connect(m_right, &ctlButton::Click, this, [this] { Scroll(m_btnWidth); });
}

// A linear search; keys stay unique because AddButtonKey refuses one that is already present.
int ctlStatusButtons::IndexOfKey(const QString &sKey) const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).sKey == sKey)
            return i;
    }
    return -1;
}

void ctlStatusButtons::AddButtonKey(const QString &sCaption, const QString &sKey)
{
    if (IndexOfKey(sKey) >= 0)
        return;
    m_buttons.append({sCaption, sKey});
    // The new button is last, so its position equals the count.
    m_selected = ButtonCount();
    ScrollIntoView();
    Redraw();
}

void ctlStatusButtons::RemoveButtonKey(const QString &sKey)
{
    const int index = IndexOfKey(sKey);
    if (index < 0)
        return;
    m_buttons.removeAt(index);
    // The first remaining button becomes selected, or none when the list is empty.
    m_selected = m_buttons.isEmpty() ? 0 : 1;
    ScrollIntoView();
    Redraw();
}

void ctlStatusButtons::SetButtonByKey(const QString &sKey)
{
    const int index = IndexOfKey(sKey);
    if (index < 0)
        return;
    m_selected = index + 1;
    ScrollIntoView();
    Redraw();
}

void ctlStatusButtons::SetButtonCaptionByKey(const QString &sCaption, const QString &sKey)
{
    const int index = IndexOfKey(sKey);
    if (index < 0)
        return;
    m_buttons[index].sCaption = sCaption;
    Redraw();
}

bool ctlStatusButtons::ScrollLeftShown() const
{
    // isHidden reads the button's own state, so the answer does not depend on whether the strip
    // itself is shown.
    return !m_left->isHidden();
}

bool ctlStatusButtons::ScrollRightShown() const
{
    return !m_right->isHidden();
}

int ctlStatusButtons::ButtonAt(int x) const
{
    // Example: width 120, offset 60, x 70 gives (70 + 60) / 120 + 1 = 2. Points left of the
    // strip's start, or past the last button, give 0.
    if (m_btnWidth <= 0 || x + m_offset < 0)
        return 0;
    const int position = (x + m_offset) / m_btnWidth + 1;
    return position <= ButtonCount() ? position : 0;
}

// The selected button's left edge goes to 0 when it lies to the left;
// otherwise, when it reaches past the right end, its right edge goes 1 px
// inside it. With no buttons the strip goes back to the start.
void ctlStatusButtons::ScrollIntoView()
{
    if (m_selected < 1) {
        m_offset = 0;
        return;
    }
    // With width 360 and buttons 120 wide, selecting button 4 at offset 0 gives left 360, which
    // reaches past 359, so the offset becomes 480 - 360 + 1 = 121 and the button spans 239 to 359.
    const int left = m_btnWidth * (m_selected - 1) - m_offset;
    if (left < 0)
        m_offset = m_btnWidth * (m_selected - 1);
    else if (left + m_btnWidth > width() - 1)
        m_offset = m_btnWidth * m_selected - width() + 1;
}

void ctlStatusButtons::Scroll(int delta)
{
    // Only the lower end is clamped; the right side stops because Redraw hides ">" when nothing
    // more lies to the right.
    m_offset = std::max(0, m_offset + delta);
    Redraw();
}

void ctlStatusButtons::Redraw()
{
    const int w = width();
    const int h = height();
    // No image is kept for an empty size; paintEvent then fills with the back colour.
    if (w <= 0 || h <= 0) {
        m_strip = QImage();
        return;
    }
    m_strip = QImage(w, h, QImage::Format_RGB32);
    m_strip.fill(QColorFromBgr(m_backColor));
    QPainter p(&m_strip);
    const QColor shadow = QColorFromBgr(kShadow);
    // A sunken frame: shadow on the top and left, light on the bottom and right.
    p.fillRect(0, 0, w, 1, shadow);
    p.fillRect(0, 0, 1, h, shadow);
    p.fillRect(0, h - 1, w, 1, QColorFromBgr(kLight));
    p.fillRect(w - 1, 0, 1, h, QColorFromBgr(kLight));

    // "<" shows whenever the strip has been scrolled at all.
    m_left->setVisible(m_offset > 0);
    bool reachesPast = false;
    QFont bold = font();
    bold.setBold(true);
    for (int i = 1; i <= ButtonCount(); ++i) {
        // Buttons scrolled off to the left get a negative x and are simply clipped by the image;
        // every button after the first has a one-pixel separator at its left edge.
        const int x = m_btnWidth * (i - 1) - m_offset;
        if (i > 1)
            p.fillRect(x, 1, 1, h - 1, shadow);
        const bool selected = i == m_selected;
        p.fillRect(x + 1, 1, m_btnWidth - 1, h - 2,
                   QColorFromBgr(selected ? m_btnBackSel : m_btnBack));
        const QRect textRect(x + 2, 2, m_btnWidth - 4, h - 4);
        const QFont &f = selected ? bold : font();
        p.setFont(f);
        p.setPen(QColorFromBgr(selected ? m_btnForeSel : m_btnFore));
        // Eliding from the left keeps the end of a long caption, which is drawn right-aligned and
        // clipped to the button.
        const QString caption = QFontMetrics(f).elidedText(m_buttons.at(i - 1).sCaption,
                                                           Qt::ElideLeft, textRect.width());
        p.save();
        p.setClipRect(textRect);
        p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        p.restore();
        // Drawing stops at the first button whose right edge reaches past w - 1, the same test
        // ScrollIntoView uses, and that button's presence makes ">" visible.
        if (x + m_btnWidth > w - 1) {
            reachesPast = true;
            break;
        }
    }
    m_right->setVisible(reachesPast);
    p.end();
    update();
}

void ctlStatusButtons::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_strip.isNull())
        p.fillRect(rect(), QColorFromBgr(m_backColor));
    else
        p.drawImage(0, 0, m_strip);
}

void ctlStatusButtons::resizeEvent(QResizeEvent *)
{
    // The scroll buttons sit over the strip's two ends at full height; the strip is redrawn at the
    // new size, without scrolling the selection back into view.
    m_left->setGeometry(0, 0, kScrollButtonWidth, height());
    m_right->setGeometry(width() - kScrollButtonWidth, 0, kScrollButtonWidth, height());
    Redraw();
}

void ctlStatusButtons::mouseMoveEvent(QMouseEvent *e)
{
    // The point is kept for mouseReleaseEvent, which picks the button from it.
    m_pointer = e->position().toPoint();
    const int position = ButtonAt(m_pointer.x());
    // Over no button the strip has no tool tip.
    setToolTip(position > 0 ? m_buttons.at(position - 1).sCaption : QString());
}

void ctlStatusButtons::mousePressEvent(QMouseEvent *e)
{
    m_pointer = e->position().toPoint();
    // Only a left press can start a click; other buttons clear the flag.
    m_pressInside = e->button() == Qt::LeftButton;
}

void ctlStatusButtons::mouseReleaseEvent(QMouseEvent *e)
{
    // A click needs a left press followed by a left release inside the widget; the button is taken
    // from the last press or move position, not from the release point.
    const bool click = m_pressInside && e->button() == Qt::LeftButton
                       && rect().contains(e->position().toPoint());
    m_pressInside = false;
    if (!click)
        return;
    const int position = ButtonAt(m_pointer.x());
    if (position == 0)
        return;
    // A clicked button is selected but not scrolled into view.
    m_selected = position;
    Redraw();
    // Emitted even when the clicked button was already selected.
    emit ButtonClick(position, m_buttons.at(position - 1).sKey);
}

void ctlStatusButtons::changeEvent(QEvent *e)
{
    // Captions are elided and drawn bold from the widget font, so a font change needs a new strip.
    if (e->type() == QEvent::FontChange)
        Redraw();
    QWidget::changeEvent(e);
}

void ctlStatusButtons::SetBackColor(qint32 color) { m_backColor = color; Redraw(); }
void ctlStatusButtons::SetBtnBackColor(qint32 color) { m_btnBack = color; Redraw(); }
void ctlStatusButtons::SetBtnBackColorSel(qint32 color) { m_btnBackSel = color; Redraw(); }
void ctlStatusButtons::SetBtnForeColor(qint32 color) { m_btnFore = color; Redraw(); }
void ctlStatusButtons::SetBtnForeColorSel(qint32 color) { m_btnForeSel = color; Redraw(); }

void ctlStatusButtons::SetBtnWidth(int width)
{
    // Widths below 1 are ignored, which keeps ButtonAt's division meaningful.
    if (width < 1)
        return;
    m_btnWidth = width;
    Redraw();
}

} // namespace qob
