#pragma once
// ctlProgress3DFade: a progress bar whose filled part is a colour fade from
// ForeColorSX (left end of the whole bar) to ForeColorDX (right end), so a
// partly filled bar shows only the first part of the fade. The filled part
// has a light top/left edge (BarSXColor) and a dark bottom/right edge
// (BarDXColor); ShowSeps adds ten separators.
//
// The bar is drawn into its own image (the drawing area: the client area
// inside the optional 1-px Border) whenever Percent is set, and again when
// the size or a colour changes. Colours are the program's colour values
// (0x00BBGGRR).
#include <QImage>
#include <QWidget>

namespace qob {

class ctlProgress3DFade : public QWidget {
    Q_OBJECT
public:
    explicit ctlProgress3DFade(QWidget *parent = nullptr);

    // Filled part, 0 to 100; any other value is ignored.
    qint16 Percent() const { return m_percent; }
    void SetPercent(int percent);

    qint32 ForeColorSX() const { return m_foreSX; }
    void SetForeColorSX(qint32 color);
    qint32 ForeColorDX() const { return m_foreDX; }
    void SetForeColorDX(qint32 color);
    qint32 BarSXColor() const { return m_barSX; }
    void SetBarSXColor(qint32 color);
    qint32 BarDXColor() const { return m_barDX; }
    void SetBarDXColor(qint32 color);
    bool ShowSeps() const { return m_showSeps; }
    void SetShowSeps(bool on);
    bool Border() const { return m_border; }
    void SetBorder(bool on);
    // The empty part.
    qint32 BackColor() const { return m_back; }
    void SetBackColor(qint32 color);

    // The drawing area as last drawn.
    const QImage &Bar() const { return m_bar; }

    QSize sizeHint() const override { return {150, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Redraw();
    QRect DrawingArea() const;

    qint16 m_percent = 0;
    qint32 m_foreSX = 0xFFFFFF;
    qint32 m_foreDX = 0xFF0000;
    qint32 m_barSX = 0xFFFFFF;
    qint32 m_barDX = 0xA0A0A0;
    bool m_showSeps = false;
    bool m_border = true;
    qint32 m_back = 0xFFFFFF;
    QImage m_bar;
};

} // namespace qob
