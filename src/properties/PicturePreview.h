#pragma once
// PicturePreview: the preview box of the picture and page dialogs. It holds
// a bitmap of its own size that the picture previews draw into.
#include "model/Surface.h"

#include <QWidget>

namespace qob {

class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget *parent = nullptr);

    // The box's bitmap at the box's size, cleared to BackColor(); draw into
    // it, then call update().
    Surface &Clear();
    Surface &Bitmap() { return m_surface; }
    // The box's background, 0x00BBGGRR.
    qint32 BackColor() const { return m_backColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Surface m_surface;
    qint32 m_backColor = 0xFFFFFF;
};

} // namespace qob
