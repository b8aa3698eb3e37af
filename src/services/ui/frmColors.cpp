/*
 * Builds the colour picker dialog and the free functions that open it at a colour button. The
 * constructor lays out the sample, the text field, three buttons and two palette pictures by hand.
 * It then wires them so that hovering a picture writes the colour into txtColor, and each text
 * change updates m_sample. A click on a picture or Enter in txtColor picks m_sample. Each pick
 * goes through Pick, which stores the colour, sets m_picked and accepts. ChooseColour reads
 * Colour() only when Picked() is true, and PickColour copies the result into the button.
 */
#include "services/ui/frmColors.h"

#include "controls/ControlSupport.h"
#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "model/ObjectOperations.h"
#include "services/ui/ColourPictures.h"
#include "services/ui/Dialogs.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmDropper.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace qob {
namespace {

constexpr int kMargin = 4;
constexpr int kRowHeight = 20;

// A 14x14 icon: a hue band across a 12x12 inner square, shaded lighter at the top and darker at
// the bottom, inside a one-pixel dark border.
QPixmap AllColoursPicture()
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QLinearGradient g(1, 0, 13, 0);
    // Seven stops at 60-degree hue steps; the modulo turns the last stop (360) back into hue 0, so
    // the band starts and ends on red.
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.fillRect(1, 1, 12, 12, g);
    QLinearGradient shade(0, 1, 0, 13);
    shade.setColorAt(0.0, QColor(255, 255, 255, 160));
    shade.setColorAt(0.5, QColor(255, 255, 255, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 160));
    p.fillRect(1, 1, 12, 12, shade);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 13, 13);
    return pm;
}

QPixmap DropperPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are drawn upright around the origin; moving it to the centre of the 16x16
    // pixmap and turning 45 degrees tilts the whole dropper.
    p.translate(8, 8);
    p.rotate(45);
    // Bulb, collar and glass tube of an eye dropper, pointing down-left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRoundedRect(QRectF(-2.5, -8.0, 5.0, 5.0), 2.0, 2.0);
    p.drawRect(QRectF(-3.0, -3.5, 6.0, 1.5));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    QPainterPath tube;
    tube.moveTo(-1.5, -2.0);
    tube.lineTo(1.5, -2.0);
    tube.lineTo(1.5, 4.5);
    tube.lineTo(0.0, 7.5);
    tube.lineTo(-1.5, 4.5);
    tube.closeSubpath();
    p.drawPath(tube);
    return pm;
}

// A plain picture box filled with one colour, framed.
class ColourSample : public QWidget {
public:
    explicit ColourSample(QWidget *parent) : QWidget(parent) {}
    void SetColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_colour);
        p.setPen(QColor(0x80, 0x80, 0x80));
        // Shrinking the rect by one pixel keeps the right and bottom edges of the frame inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_colour;
};

} // namespace

// The system dialog and the dropper default to the real ones; SetColourDialog and SetDropper swap
// them out.
frmColors::frmColors(std::int32_t colour, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_colour(colour),
      m_colourDialog([](QWidget *owner) { return ShowColourDialog(owner); }),
      m_dropper([](QWidget *owner) { return frmDropper::PickFromScreen(owner); })
{
    setObjectName(QStringLiteral("frmColors"));
    setWindowTitle(QStringLiteral("Colors"));

    m_picSafety = new ColourPictureBox(WebSafePaletteImage(), this);
    m_picSafety->setObjectName(QStringLiteral("picSafety"));
    // Marked so that TranslateForm gives these custom widgets a tool tip as picture boxes.
    MarkPictureBox(m_picSafety);
    m_picGradient = new ColourPictureBox(GradientImage(), this);
    m_picGradient->setObjectName(QStringLiteral("picGradient"));
    MarkPictureBox(m_picGradient);
    // Only one palette shows at a time; the gradient stays hidden until btnAllColors is pressed.
    m_picGradient->hide();

    auto *sample = new ColourSample(this);
    sample->setObjectName(QStringLiteral("picColor"));
    m_picColor = sample;

    m_txtColor = new QLineEdit(this);
    m_txtColor->setObjectName(QStringLiteral("txtColor"));
    // Seven characters fit "#RRGGBB".
    m_txtColor->setMaxLength(7);

    m_btnAllColors = new ctlButtonImage3(this);
    m_btnAllColors->setObjectName(QStringLiteral("btnAllColors"));
    m_btnAllColors->SetPicture(AllColoursPicture());

    m_btnSfogliaColor = new ctlButton(QStringLiteral("..."), this);
    m_btnSfogliaColor->setObjectName(QStringLiteral("btnSfogliaColor"));

    m_btnDropper = new ctlButtonImage(this);
    m_btnDropper->setObjectName(QStringLiteral("btnDropper"));
    m_btnDropper->SetPicture(DropperPicture());

    // The top row is fitted to the palette picture's width. For a picture 216 wide: buttons = 3 *
    // 20 + 4 = 64, textWidth = 216 - 30 - 64 - 8 = 114. The row then runs 4..34, 38..152,
    // 156..176, 178..198 and 200..220, leaving the 4-pixel margin inside a 224-wide dialog.
    const int pictureWidth = m_picSafety->width();
    int x = kMargin;
    const int y = kMargin;
    m_picColor->setGeometry(x, y, 30, kRowHeight);
    x += 30 + kMargin;
    const int buttons = 3 * kRowHeight + 2 * 2;
    const int textWidth = pictureWidth - 30 - buttons - 2 * kMargin;
    m_txtColor->setGeometry(x, y, textWidth, kRowHeight);
    x += textWidth + kMargin;
    m_btnAllColors->setGeometry(x, y, kRowHeight, kRowHeight);
    x += kRowHeight + 2;
    m_btnSfogliaColor->setGeometry(x, y, kRowHeight, kRowHeight);
    x += kRowHeight + 2;
    m_btnDropper->setGeometry(x, y, kRowHeight, kRowHeight);
    const int pictureTop = y + kRowHeight + kMargin;
    m_picSafety->move(kMargin, pictureTop);
    // Both pictures share one place, since only one of them is visible.
    m_picGradient->move(kMargin, pictureTop);
    setFixedSize(pictureWidth + 2 * kMargin, pictureTop + m_picSafety->height() + kMargin);

    connect(m_txtColor, &QLineEdit::textChanged, this, &frmColors::OnTextChanged);
    connect(m_txtColor, &QLineEdit::returnPressed, this, [this] { Pick(m_sample); });
    // Hovering only writes txtColor, and textChanged then sets m_sample. A click on a picture
    // therefore picks the colour last shown, not one read from the click position.
    connect(m_picSafety, &ColourPictureBox::Hovered, this, [this](QRgb rgb) { ShowHovered(rgb, true); });
    connect(m_picGradient, &ColourPictureBox::Hovered, this, [this](QRgb rgb) { ShowHovered(rgb, false); });
    connect(m_picSafety, &ColourPictureBox::Clicked, this, [this] { Pick(m_sample); });
    connect(m_picGradient, &ColourPictureBox::Clicked, this, [this] { Pick(m_sample); });
    connect(m_btnAllColors, &ctlButtonImage3::Click, this, &frmColors::OnAllColors);
    connect(m_btnSfogliaColor, &ctlButton::Click, this, &frmColors::OnSystemDialog);
    connect(m_btnDropper, &ctlButtonImage::Click, this, &frmColors::OnDropper);

    TranslateForm(this);
    m_txtColor->setText(ColorToHTML(m_colour));
    // The direct call sets m_sample and the sample whether or not setText reported a change.
    OnTextChanged(m_txtColor->text());
}

void frmColors::OnTextChanged(const QString &text)
{
    // m_sample follows every edit, partial ones included; Enter picks whatever HTMLToColor made of
    // the text.
    m_sample = HTMLToColor(text);
    static_cast<ColourSample *>(m_picColor)->SetColour(QColorFromBgr(m_sample));
}

void frmColors::Pick(std::int32_t colour)
{
    m_colour = colour;
    m_picked = true;
    // accept ends exec in ChooseColour with m_picked set.
    accept();
}

void frmColors::ShowHovered(unsigned rgb, bool skipBackground)
{
    // Alpha is forced to full before comparing, so only the colour counts. Over the web-safe
    // picture's background the text keeps the last colour, so a click there picks that colour.
    if (skipBackground && (rgb | 0xFF000000u) == kPaletteBackground)
        return;
    m_txtColor->setText(ColorToHTML(BgrFromQColor(QColor::fromRgb(rgb))));
}

void frmColors::OnAllColors()
{
    const bool all = m_btnAllColors->Pressed();
    m_picGradient->setVisible(all);
    m_picSafety->setVisible(!all);
}

void frmColors::OnSystemDialog()
{
    const std::int32_t chosen = m_colourDialog(this);
    // A negative result means the dialog was cancelled; the picker stays open.
    if (chosen < 0)
        return;
    // txtColor is updated first so the sample matches the chosen colour before the picker closes.
    m_txtColor->setText(ColorToHTML(chosen));
    Pick(chosen);
}

void frmColors::OnDropper()
{
    const std::optional<std::int32_t> picked = m_dropper(this);
    // Without a pick, m_colour and m_picked stay as they were, so ChooseColour returns none.
    if (picked) {
        m_colour = *picked;
        m_picked = true;
    }
    // The picker closes whether or not the dropper picked a colour.
    done(picked ? QDialog::Accepted : QDialog::Rejected);
}

// Each axis is pulled back until the far edge fits, then pushed forward to the screen's start, so
// a picker larger than the screen keeps its top-left corner on it. Example: screen 0,0 1920x1040,
// picker 230x300, button at 1800,900: x = min(1800, 1690) = 1690, y = min(900, 740) = 740.
QPoint PickerPosition(const QPoint &buttonTopLeft, const QSize &size, const QRect &screen)
{
    int x = std::min(buttonTopLeft.x(), screen.x() + screen.width() - size.width());
    int y = std::min(buttonTopLeft.y(), screen.y() + screen.height() - size.height());
    x = std::max(x, screen.x());
    y = std::max(y, screen.y());
    return {x, y};
}

std::optional<std::int32_t> ChooseColour(ctlButtonImage *button)
{
    // The button's window owns the picker, which starts at the button's current colour.
    frmColors picker(button->BackColor(), button->window());
    const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
    // screenAt is null when the corner lies on no screen. The button's own screen is then used,
    // and with neither the picker is not moved.
    QScreen *screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = button->screen();
    picker.adjustSize();
    if (screen) {
        // The frame around the picker counts too once it is shown; the
        // client size is what is known before.
        picker.move(PickerPosition(topLeft, picker.size(), screen->availableGeometry()));
    }
    picker.exec();
    // Colour() is read only after a pick; otherwise the picker still holds the button's colour.
    if (!picker.Picked())
        return std::nullopt;
    return picker.Colour();
}

std::int32_t PickColour(ctlButtonImage *button)
{
    // SetBackColor runs even when nothing was picked, then with the button's own colour.
    const std::int32_t colour = ChooseColour(button).value_or(button->BackColor());
    button->SetBackColor(colour);
    return colour;
}

} // namespace qob
