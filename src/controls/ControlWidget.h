#pragma once
// ControlWidget: the events that the push buttons (ctlButton, ctlButtonImage
// and ctlButtonImage3), the text box (ctlText) and the combo box
// (ctlFlatCombo) raise alike, declared once for all of them.
#include <QWidget>

namespace qob {

class ControlWidget : public QWidget {
    Q_OBJECT
public:
    explicit ControlWidget(QWidget *parent = nullptr);

signals:
    void Click();
    void DblClick();
    void KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    // The character code may be changed, or set to 0 to drop the key.
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, Qt::KeyboardModifiers shift);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Resize();
    void GotFocus();
    void LostFocus();
};

} // namespace qob
