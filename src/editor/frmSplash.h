#pragma once
// frmSplash: the borderless window shown, centred on the screen and without
// a task bar entry, while the frame loads. A key press or a click closes it
// early.
#include <QWidget>

namespace qob {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Shows it centred on the primary screen and paints it at once.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace qob
