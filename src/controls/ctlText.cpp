/*
 * Wraps the inner line edit m_edit, supplied by TextBoxControl, as a single-line text box control,
 * and forwards most properties straight to that edit. Colours are applied to the edit's palette in
 * ApplyColors: BackColor comes from TextBoxControl, and ForeColor follows the widget palette's
 * text colour until SetForeColor fixes it. The constructor sets the minimum size and colours
 * before the default size of 100 x 19.
 */
#include "controls/ctlText.h"

#include "controls/ControlSupport.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace qob {

ctlText::ctlText(QWidget *parent)
    : TextBoxControl(parent, 0)
{
    PassTextBoxEvents({}, true);
    ApplyMinimumSize();
    ApplyColors();
    resize(100, 19);
}

void ctlText::SetText(const QString &text) { SetTextAsIs(m_edit, text); }

qint32 ctlText::ForeColor() const
{
    // Until set, the palette's text colour is returned converted to 0x00BBGGRR, so the value
    // tracks palette changes.
    return m_foreSet ? m_fore : BgrFromQColor(palette().color(QPalette::Text));
}

void ctlText::SetForeColor(qint32 color)
{
    m_fore = color;
    // Once set, the text colour no longer follows the palette, and FollowsPalette then depends
    // only on the base class.
    m_foreSet = true;
    ApplyColors();
}

void ctlText::ApplyColors()
{
    // The edit's own palette is copied so that only the base and text roles change.
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, QColorFromBgr(BackColor()));
    pal.setColor(QPalette::Text, QColorFromBgr(ForeColor()));
    m_edit->setPalette(pal);
}

bool ctlText::Locked() const { return m_edit->isReadOnly(); }
void ctlText::SetLocked(bool locked) { m_edit->setReadOnly(locked); }

void ctlText::SetMousePointer(int pointer)
{
    m_mousePointer = pointer;
    // 0, 4 and any unlisted value leave the I-beam shape.
    Qt::CursorShape shape = Qt::IBeamCursor;
    switch (pointer) {
    case 1: shape = Qt::ArrowCursor; break;
    case 2: shape = Qt::CrossCursor; break;
    case 3: shape = Qt::IBeamCursor; break;
    case 5:
    case 15: shape = Qt::SizeAllCursor; break;
    case 6: shape = Qt::SizeBDiagCursor; break;
    case 7: shape = Qt::SizeVerCursor; break;
    case 8: shape = Qt::SizeFDiagCursor; break;
    case 9: shape = Qt::SizeHorCursor; break;
    case 10: shape = Qt::UpArrowCursor; break;
    case 11: shape = Qt::WaitCursor; break;
    case 12: shape = Qt::ForbiddenCursor; break;
    case 13: shape = Qt::BusyCursor; break;
    case 14: shape = Qt::WhatsThisCursor; break;
    case 99:
        // 99 uses the stored MouseIcon and returns before the shape is applied.
        m_edit->setCursor(m_mouseIcon);
        return;
    default: break;
    }
    m_edit->setCursor(shape);
}

void ctlText::SetMouseIcon(const QCursor &icon)
{
    m_mouseIcon = icon;
    // A new icon takes effect at once only while MousePointer is 99; otherwise it is stored for
    // later.
    if (m_mousePointer == 99)
        m_edit->setCursor(m_mouseIcon);
}

void ctlText::SetPasswordChar(const QString &character)
{
    // Only the first character is kept. Empty restores normal echo and clears the edit's whole
    // style sheet; otherwise the character's code point goes into the style sheet, such as 42 for
    // "*".
    m_passwordChar = character.left(1);
    if (m_passwordChar.isEmpty()) {
        m_edit->setEchoMode(QLineEdit::Normal);
        m_edit->setStyleSheet(QString());
        return;
    }
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                              .arg(m_passwordChar.at(0).unicode()));
}

bool ctlText::RightToLeft() const
{
    return m_edit->layoutDirection() == Qt::RightToLeft;
}

void ctlText::SetRightToLeft(bool on)
{
    m_edit->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

int ctlText::SelStart() const
{
    // Without a selection the start is the cursor position, and SelLength reads 0.
    return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
}

void ctlText::SetSelStart(int start)
{
    // Clamped to 0 through the text length.
    m_edit->setCursorPosition(std::clamp(start, 0, static_cast<int>(m_edit->text().size())));
}

int ctlText::SelLength() const
{
    return m_edit->hasSelectedText() ? m_edit->selectionLength() : 0;
}

void ctlText::SetSelLength(int length)
{
    const int start = SelStart();
    // Length is clamped to the text after SelStart: with 10 characters, start 7 and length 5,
    // three are selected.
    const int max = static_cast<int>(m_edit->text().size()) - start;
    m_edit->setSelection(start, std::clamp(length, 0, max));
}

QString ctlText::SelText() const
{
    return m_edit->selectedText();
}

void ctlText::SetSelText(const QString &text)
{
    // insert replaces the selected text, or inserts at the cursor when nothing is selected.
    m_edit->insert(text);
}

void ctlText::ApplyMinimumSize()
{
    // 100 twips are 100/1440 inch.
    const int side = static_cast<int>(std::ceil(100.0 * logicalDpiX() / 1440.0));
    setMinimumSize(side, side);
}

void ctlText::showEvent(QShowEvent *)
{
    // The widget's show and hide are reported as the control's Show and Hide signals.
    emit Show();
}

void ctlText::hideEvent(QHideEvent *)
{
    emit Hide();
}

} // namespace qob
