/*
 * Draws a flat caption button from two pieces of state: m_hoverFace picks the Sel background and
 * text colours, and m_edges chooses the border colours (Normal, Raised or Sunken). ButtonControl
 * drives the state through the hooks ShowHover, ShowHeld, Released and RestoreLook, and passes key
 * presses to KeyPressed. Layout runs after any change to the caption, object name, font, colour or
 * enabled state. It grabs the Alt+letter shortcut again, goes back to the normal look unless the
 * button is focused or held, and repaints. Default and Cancel only pass the key grabs on to
 * ButtonControl.
 */
#include "controls/ctlButton.h"

#include "controls/ControlSupport.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

namespace qob {
namespace {
constexpr int kHoverInterval = 100;
// Grey used for the caption of a disabled button, whatever the ForeColor values are.
const QColor kDisabledCaption(0x80, 0x80, 0x80);
} // namespace

ctlButton::ctlButton(QWidget *parent)
    : ButtonControl(parent, kHoverInterval)
{
    // While no caption has been set the object name is shown, so a rename must redo the mnemonic
    // and the size.
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!m_captionSet)
            Layout();
    });
}

ctlButton::ctlButton(const QString &caption, QWidget *parent)
    : ctlButton(parent)
{
    SetCaption(caption);
}

QString ctlButton::Caption() const
{
    return m_captionSet ? m_caption : objectName();
}

void ctlButton::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_captionSet = true;
    Layout();
}

void ctlButton::SetColor(qint32 &field, qint32 color)
{
    field = color;
    Layout();
}

void ctlButton::SetBtnBackColor(qint32 color) { SetColor(m_backColor, color); }
void ctlButton::SetBtnForeColor(qint32 color) { SetColor(m_foreColor, color); }
void ctlButton::SetBtnBorderColor(qint32 color) { SetColor(m_borderColor, color); }
void ctlButton::SetBtnBackColorSel(qint32 color) { SetColor(m_backColorSel, color); }
void ctlButton::SetBtnForeColorSel(qint32 color) { SetColor(m_foreColorSel, color); }
void ctlButton::SetBtnBorderColorSelSX(qint32 color) { SetColor(m_borderColorSelSX, color); }
void ctlButton::SetBtnBorderColorSelDX(qint32 color) { SetColor(m_borderColorSelDX, color); }

void ctlButton::SetDefault(bool on)
{
    // Returns early when nothing changes, so the keys are grabbed or released only on a real
    // change.
    if (on == m_default)
        return;
    m_default = on;
    GrabDefaultKeys(on);
}

void ctlButton::SetCancel(bool on)
{
    if (on == m_cancel)
        return;
    m_cancel = on;
    GrabCancelKey(on);
}

void ctlButton::UpdateMnemonic()
{
    // An "&" before a letter yields Alt+letter, e.g. "&Save" gives Alt+S; a caption without one
    // gives an empty sequence.
    const QKeySequence key = QKeySequence::mnemonic(Caption());
    if (key == m_mnemonicKey)
        return;
    // Id 0 means no shortcut is held; the old grab is released before a new one is taken, so only
    // one mnemonic stays active.
    if (m_mnemonicId != 0)
        releaseShortcut(m_mnemonicId);
    // A window-wide grab lets Alt+letter work from any widget in the window; ClicksOnShortcut
    // matches the stored id.
    m_mnemonicId = key.isEmpty() ? 0 : grabShortcut(key, Qt::WindowShortcut);
    m_mnemonicKey = key;
}

ctlButton::Look ctlButton::CurrentLook() const
{
    // Held wins over hover, so a pressed button shows Held even when its hover face is on.
    if (m_edges == Edges::Sunken)
        return Look::Held;
    if (m_hoverFace || m_edges == Edges::Raised)
        return Look::Hover;
    return Look::Normal;
}

QSize ctlButton::sizeHint() const
{
    const QFontMetrics fm(font());
    QString shown = Caption();
    shown.remove(QLatin1Char('&'));
    // Measures the caption without its "&", since the marker only underlines: "&OK" is sized as
    // "OK", plus 24 px width and 10 px height.
    return {fm.horizontalAdvance(shown) + 24, fm.height() + 10};
}

// Called on every change of caption, font or colour: everything is drawn from
// the current state, so laying out means going back to the normal look and
// repainting.
void ctlButton::Layout()
{
    UpdateMnemonic();
    // A focused or pressed button keeps its hover or held look across relayouts.
    if (!Focused() && !MouseHeld())
        SetNormalLook();
    // The size hint depends on the caption and font, so layouts must ask again.
    updateGeometry();
    update();
}

void ctlButton::ShowHover()
{
    bool changed = false;
    if (!m_hoverFace) {
        m_hoverFace = true;
        changed = true;
    }
    // While the mouse button is held the sunken edges stay; only the face switches to the hover
    // colours.
    if (!MouseHeld() && m_edges != Edges::Raised) {
        m_edges = Edges::Raised;
        changed = true;
    }
    // The timer is restarted only when the look actually changed.
    if (changed) {
        update();
        HoverTimer().start();
    }
}

void ctlButton::RestoreLook(bool fromTimer)
{
    // Only the timer spares a focused button; direct calls always reset the look.
    if (fromTimer && Focused())
        return;
    SetNormalLook();
}

void ctlButton::SetNormalLook()
{
    // Stops the timer first, so no pending tick runs after the reset.
    HoverTimer().stop();
    if (m_hoverFace || m_edges != Edges::Normal) {
        m_hoverFace = false;
        m_edges = Edges::Normal;
        update();
    }
}

void ctlButton::PaintCaption(QPainter &painter, const QRect &area, const QColor &color)
{
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                     Caption());
}

void ctlButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), QColorFromBgr(m_hoverFace ? m_backColorSel : m_backColor));

    QColor caption = QColorFromBgr(m_hoverFace ? m_foreColorSel : m_foreColor);
    if (!isEnabled())
        caption = kDisabledCaption;
    // A 1-px inset keeps the caption off the border lines drawn afterwards.
    PaintCaption(p, rect().adjusted(1, 1, -1, -1), caption);

    QColor topLeft = QColorFromBgr(m_borderColor);
    QColor bottomRight = topLeft;
    if (m_edges == Edges::Raised) {
        topLeft = QColorFromBgr(m_borderColorSelSX);
        bottomRight = QColorFromBgr(m_borderColorSelDX);
    } else if (m_edges == Edges::Sunken) {
        // Sunken swaps the raised colours, so the light edge moves to the bottom and right.
        topLeft = QColorFromBgr(m_borderColorSelDX);
        bottomRight = QColorFromBgr(m_borderColorSelSX);
    }
    p.fillRect(0, 0, w, 1, topLeft);
    p.fillRect(0, 0, 1, h, topLeft);
    // Bottom and right are drawn last, so the bottom-left and top-right corner pixels take the
    // bottom-right colour.
    p.fillRect(0, h - 1, w, 1, bottomRight);
    p.fillRect(w - 1, 0, 1, h, bottomRight);
}

bool ctlButton::ClicksOnShortcut(int id) const
{
    // The mnemonic id clicks too, on top of whatever ButtonControl's own shortcuts click.
    return id == m_mnemonicId || ButtonControl::ClicksOnShortcut(id);
}

void ctlButton::ShowHeld(bool secondPress)
{
    m_edges = Edges::Sunken;
    // Only the first press goes through ShowHover for the hover face; a second press just sinks
    // the edges.
    if (!secondPress)
        ShowHover();
    update();
}

// Any release of the left button raises the edges again under the pointer.
void ctlButton::Released(bool, bool)
{
    m_edges = Edges::Raised;
    m_hoverFace = true;
    update();
    // The look then stays raised until the hover timer restores it.
    StartHoverTimer();
}

// KeyPress comes first, then Space and Enter click.
bool ctlButton::KeyPressed(const QKeyEvent *e)
{
    int code = ButtonKeyCode(e, true);
    if (code == 0)
        return false;
    // KeyPress passes the code by reference, and the click test reads the code it leaves: a
    // handler that sets it to 0 cancels the click, while one that changes it to 32 makes any key
    // click.
    emit KeyPress(code);
    const bool clicks = code == 32 || code == 13;
    if (clicks)
        emit Click();
    return clicks;
}

void ctlButton::changeEvent(QEvent *e)
{
    // Font changes alter the size hint, and enabled changes alter the caption colour, so both need
    // Layout.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange)
        Layout();
    ButtonControl::changeEvent(e);
}

} // namespace qob
