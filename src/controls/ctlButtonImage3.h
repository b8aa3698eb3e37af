#pragma once
// ctlButtonImage3: a two-state picture button (pressed or released), used
// for on/off options. A click (or Space / Enter) flips Pressed before Click
// is raised, so a Click handler reads the new state. Setting Pressed from
// code raises nothing.
//
// Pictures per state: released Picture / PictureDis, pressed PicturePressed /
// PicturePressedDis. An empty picture stands in as follows: PictureDis is
// Picture, PicturePressed is Picture, PicturePressedDis is PicturePressed.
// While pressed the edges are sunken and, with ShowPressedBorders, stay
// shown; while released they appear raised only under the pointer.
#include "controls/ctlButtonImage.h"

namespace qob {

class ctlButtonImage3 : public ctlButtonImage {
    Q_OBJECT
public:
    explicit ctlButtonImage3(QWidget *parent = nullptr);

    QPixmap PicturePressed() const;
    void SetPicturePressed(const QPixmap &picture);
    QPixmap PicturePressedDis() const;
    void SetPicturePressedDis(const QPixmap &picture);

    bool Pressed() const { return m_isPressed; }
    void SetPressed(bool pressed);

    bool ShowPressedBorders() const { return m_showPressedBorders; }
    void SetShowPressedBorders(bool on);

    QPixmap ShownPicture() const override;

protected:
    void Layout() override;
    void ShowHover() override;
    void RestoreLook(bool fromTimer) override;
    void LeftButtonUp(bool inside) override;
    void ActivateByKey() override;
    bool HandlesAccessKeys() const override { return false; }
    // Two quick clicks flip the state twice.
    bool ClicksOnDoubleRelease() const override { return true; }

private:
    void Flip();

    QPixmap m_picturePressed;
    QPixmap m_picturePressedDis;
    bool m_isPressed = false;
    bool m_showPressedBorders = true;
};

} // namespace qob
