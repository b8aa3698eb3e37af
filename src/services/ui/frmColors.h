#pragma once
// frmColors: the small colour picker every colour button opens (PickColour).
//
// Offers the web-safe palette, the gradient of all colours (while
// btnAllColors is pressed), the colour as "#RRGGBB" in txtColor, the system
// colour dialog ("...") and the screen dropper. A pick (click on a picture,
// Enter in txtColor, a colour from the dialog or the dropper) sets Colour()
// and closes; closing any other way leaves Colour() as it was given.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

namespace qob {

class ColourPictureBox;
class ctlButton;
class ctlButtonImage;
class ctlButtonImage3;

class frmColors : public QDialog {
    Q_OBJECT
public:
    explicit frmColors(std::int32_t colour, QWidget *parent = nullptr);

    // The chosen colour (0x00BBGGRR).
    std::int32_t Colour() const { return m_colour; }
    // True when the user picked a colour.
    bool Picked() const { return m_picked; }
    // The colour the sample shows (read from txtColor).
    std::int32_t SampleColour() const { return m_sample; }

    // Replace the system colour dialog (returns -1 when cancelled) and the
    // screen dropper (returns none when nothing was picked); for tests.
    void SetColourDialog(std::function<std::int32_t(QWidget *)> dialog) { m_colourDialog = std::move(dialog); }
    void SetDropper(std::function<std::optional<std::int32_t>(QWidget *)> dropper) { m_dropper = std::move(dropper); }

    QLineEdit *txtColor() const { return m_txtColor; }
    ColourPictureBox *picSafety() const { return m_picSafety; }
    ColourPictureBox *picGradient() const { return m_picGradient; }
    ctlButtonImage3 *btnAllColors() const { return m_btnAllColors; }
    ctlButton *btnSfogliaColor() const { return m_btnSfogliaColor; }
    ctlButtonImage *btnDropper() const { return m_btnDropper; }

private:
    void OnTextChanged(const QString &text);
    void Pick(std::int32_t colour);
    void ShowHovered(unsigned rgb, bool skipBackground);
    void OnAllColors();
    void OnSystemDialog();
    void OnDropper();

    std::int32_t m_colour;
    std::int32_t m_sample = 0;
    bool m_picked = false;
    QWidget *m_picColor = nullptr;
    QLineEdit *m_txtColor = nullptr;
    ctlButtonImage3 *m_btnAllColors = nullptr;
    ctlButton *m_btnSfogliaColor = nullptr;
    ctlButtonImage *m_btnDropper = nullptr;
    ColourPictureBox *m_picSafety = nullptr;
    ColourPictureBox *m_picGradient = nullptr;
    std::function<std::int32_t(QWidget *)> m_colourDialog;
    std::function<std::optional<std::int32_t>(QWidget *)> m_dropper;
};

// Where the picker opens for a button whose top-left corner is at
// `buttonTopLeft` (screen coordinates): there, moved left or up so that a
// picker of `size` lies fully on `screen`.
QPoint PickerPosition(const QPoint &buttonTopLeft, const QSize &size, const QRect &screen);

// Opens the picker at the colour button with the button's colour: the
// colour picked, or none when the picker was closed without a choice. The
// button is left as it is.
std::optional<std::int32_t> ChooseColour(ctlButtonImage *button);

// ChooseColour, then the button shows the chosen colour, which is returned
// (the button's own colour when none was picked). Callers react to a
// changed colour themselves.
std::int32_t PickColour(ctlButtonImage *button);

} // namespace qob
