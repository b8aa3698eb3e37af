#pragma once
// The plain widgets the frame window is built from: the grey bars around
// its window area, the etched separators of the tool bar and the tool box,
// and the picture boxes (the selected tool, the hidden support pictures).
#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace qob {

// The colour of the frame's bars.
inline const QColor kBarColour(0xEC, 0xEC, 0xEC);

// A picture box: a plain widget that shows one picture, centred, on its
// background, with an optional sunken frame.
class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget *parent, bool sunken = false) : QWidget(parent), m_sunken(sunken) {}
    void SetPicture(const QPixmap &picture);
    const QPixmap &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
    bool m_sunken;
};

// A bar of the frame: flat grey with a line on the side that faces the MDI area.
class FrameBar : public QWidget {
public:
    FrameBar(QWidget *parent, Qt::Edge lineEdge) : QWidget(parent), m_edge(lineEdge) {}

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Qt::Edge m_edge;
};

// The thin etched separator of the tool bar and the tool box.
class FrameSeparator : public QWidget {
public:
    FrameSeparator(QWidget *parent, bool vertical) : QWidget(parent), m_vertical(vertical) {}

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_vertical;
};

} // namespace qob
