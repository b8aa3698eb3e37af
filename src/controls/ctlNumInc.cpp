/*
 * Implements the spinner as a frameless QLineEdit with two painted SpinButtons and a one-pixel
 * black line, all placed by resizeEvent. The text is the value: ReadNumber takes its leading
 * number and WriteNumber turns a double back into text, and Step, SetText and leaving the box
 * rewrite the text through them, then Clamp it to the qint16 Min and Max. Holding a button sets
 * m_held and runs m_repeatTimer, which steps until the release; key and focus events of the text
 * box are forwarded as this widget's signals through a TextBoxEventFilter.
 */
#include "controls/ctlNumInc.h"

#include "controls/ControlSupport.h"
#include "controls/ctlButton.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace qob {
namespace {
// Width of the button column; the text box runs one pixel into it.
constexpr int kButtonWidth = 13;
// Delay before the first repeated step after a press, and the gap between later ones, in ms.
constexpr int kRepeatInterval = 150;

// The inner up and down buttons: flat buttons showing a small triangle.
class SpinButton : public ctlButton {
public:
    SpinButton(bool up, QWidget *parent)
        : ctlButton(parent), m_upArrow(up)
    {
        setFocusPolicy(Qt::NoFocus);
        SetCaption(QStringLiteral("-"));
    }

protected:
    void PaintCaption(QPainter &p, const QRect &area, const QColor &color) override
    {
        // A triangle 5 px wide and 3 px high, centred.
        const int cx = area.center().x();
        // Centred vertically: in a 9-px area the rows are top+3 to top+5. Up rows are 1, 3, 5 px
        // wide, down rows 5, 3, 1.
        const int top = area.top() + (area.height() - 3) / 2;
        for (int row = 0; row < 3; ++row) {
            const int half = m_upArrow ? row : 2 - row;
            p.fillRect(cx - half, top + row, 2 * half + 1, 1, color);
        }
    }

private:
    bool m_upArrow;
};
} // namespace

ctlNumInc::ctlNumInc(QWidget *parent)
    : QWidget(parent)
{
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("txtValue"));
    m_edit->setFrame(false);
    m_up = new SpinButton(true, this);
    m_up->setObjectName(QStringLiteral("btnUp"));
    m_down = new SpinButton(false, this);
    m_down->setObjectName(QStringLiteral("btnDown"));
    m_line = new QWidget(this);
    m_line->setAutoFillBackground(true);
    QPalette linePal = m_line->palette();
    linePal.setColor(QPalette::Window, Qt::black);
    m_line->setPalette(linePal);

    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    m_repeatTimer.setParent(this);
    m_repeatTimer.setObjectName(QStringLiteral("repeatTimer"));
    m_repeatTimer.setInterval(kRepeatInterval);
    // Steps by m_held, which the release resets to 0.
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] { Step(m_held); });
    for (ctlButton *button : {m_up, m_down}) {
        const int delta = button == m_up ? 1 : -1;
        connect(button, &ctlButton::MouseDown, this,
                [this, delta](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
                    if (b != Qt::LeftButton)
                        return;
                    // Only the direction and the timer are set; the timer's first step comes 150
                    // ms after the press, and the plain step comes from Click.
                    m_held = delta;
                    m_repeatTimer.start();
                });
        connect(button, &ctlButton::MouseUp, this,
                [this](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
                    if (b != Qt::LeftButton)
                        return;
                    m_held = 0;
                    m_repeatTimer.stop();
                });
        connect(button, &ctlButton::Click, this, [this, delta] { Step(delta); });
    }

    TextBoxHooks hooks;
    hooks.keyDown = [this](int key, Qt::KeyboardModifiers shift) { emit KeyDown(key, shift); };
    hooks.keyPress = [this](int &code) { emit KeyPress(code); };
    hooks.keyUp = [this](int key, Qt::KeyboardModifiers shift) { emit KeyUp(key, shift); };
    hooks.gotFocus = [this] { emit GotFocus(); };
    // Normalising and clamping before LostFocus lets its handlers read the final text.
    hooks.lostFocus = [this] {
        OnTextBoxLeft();
        emit LostFocus();
    };
    new TextBoxEventFilter(m_edit, this, std::move(hooks));

    ApplyColors();
    resize(60, 19);
}

double ctlNumInc::ReadNumber(const QString &text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number += text.at(i++);
    int digits = 0;
    // Only ASCII digits count; isDigit alone also accepts digits of other scripts.
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        number += text.at(i++);
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        number += text.at(i++);
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            number += text.at(i++);
            ++digits;
        }
    }
    // A sign or point with no digit, such as "-" or ".", is 0.
    if (digits == 0)
        return 0.0;
    // An exponent is taken only with at least one digit: "3e5" is 300000, "3ex" stays 3.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
            exponent += text.at(j++);
        const int before = j;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            exponent += text.at(j++);
        if (j > before)
            number += exponent;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    // Overflowing input such as "1e999" gives 0, as does any failed conversion.
    return ok && std::isfinite(v) ? v : 0.0;
}

QString ctlNumInc::WriteNumber(double value)
{
    // Whole numbers under 1e15 print with no point or exponent; others keep 15 significant digits,
    // so 0.1 + 0.2 prints "0.3" and 1e20 prints "1e+20".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString ctlNumInc::Text() const
{
    return m_edit->text();
}

void ctlNumInc::SetText(const QString &text)
{
    // With AllowSpace a blank stays empty, but Clamp reads it as 0, so with Min 1 it becomes "1".
    if (m_allowSpace && text.trimmed().isEmpty())
        m_edit->setText(QString());
    else
        m_edit->setText(WriteNumber(ReadNumber(text)));
    Clamp();
}

// Below Min becomes Min, otherwise above Max becomes Max; an empty text
// counts as 0.
void ctlNumInc::Clamp()
{
    const QString text = m_edit->text();
    const double v = text.isEmpty() ? 0.0 : ReadNumber(text);
    // Only out-of-range text is rewritten, to the bound as an integer: Max 100 turns "250" into
    // "100", while in-range text such as "12px" stays as typed.
    if (v < m_min)
        m_edit->setText(QString::number(m_min));
    else if (v > m_max)
        m_edit->setText(QString::number(m_max));
}

void ctlNumInc::Normalise()
{
    m_edit->setText(WriteNumber(ReadNumber(m_edit->text())));
}

void ctlNumInc::Step(int delta)
{
    if (delta == 0)
        return;
    // Works on the text's number: "99.5" plus 1 with Max 100 gives "100.5", clamped to "100"; an
    // empty text counts as 0.
    m_edit->setText(WriteNumber(ReadNumber(m_edit->text()) + delta));
    Clamp();
}

void ctlNumInc::OnTextBoxLeft()
{
    // Unlike SetText, a blank left with AllowSpace is not clamped, so it stays empty even when 0
    // lies outside the range.
    if (m_allowSpace && m_edit->text().trimmed().isEmpty()) {
        m_edit->setText(QString());
        return;
    }
    Normalise();
    Clamp();
}

qint32 ctlNumInc::BackColor() const
{
    if (m_backColorSet)
        return m_backColor;
    // Until SetBackColor is called, the palette's Base colour converted to the 0x00BBGGRR form.
    return BgrFromQColor(palette().color(QPalette::Base));
}

void ctlNumInc::SetBackColor(qint32 color)
{
    m_backColor = color;
    m_backColorSet = true;
    ApplyColors();
}

void ctlNumInc::ApplyColors()
{
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, QColorFromBgr(BackColor()));
    m_edit->setPalette(pal);
}

void ctlNumInc::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    // With height 19 the text box overlaps the buttons by one pixel, the up button takes rows 0 to
    // 8 and the down button 11 rows from row 8, sharing a row; the bottom line is raised over all.
    m_edit->setGeometry(0, 0, w - kButtonWidth + 1, h);
    const int upHeight = h / 2;
    m_up->setGeometry(w - kButtonWidth, 0, kButtonWidth, upHeight);
    m_down->setGeometry(w - kButtonWidth, upHeight - 1, kButtonWidth, h - upHeight + 1);
    m_line->setGeometry(0, h - 1, w, 1);
    m_up->raise();
    m_down->raise();
    m_line->raise();
}

void ctlNumInc::changeEvent(QEvent *e)
{
    // Disabling stops a running repeat and forgets the held direction.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        m_held = 0;
        m_repeatTimer.stop();
    } else if (e->type() == QEvent::PaletteChange && !m_backColorSet) {
        ApplyColors();
    }
    QWidget::changeEvent(e);
}

} // namespace qob
