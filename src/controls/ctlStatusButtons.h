#pragma once
// ctlStatusButtons: the window bar, a strip with one button per open editor
// window, keyed by a text unique to the window. Buttons are btnWidth wide and
// laid out from the left; the selected one is drawn with BtnBackColorSel and
// a bold caption. When the buttons do not fit, the strip scrolls by whole
// buttons with its "<" and ">" buttons (11 px wide, at the two ends, shown
// only when there is something to scroll to), and selecting a button scrolls
// it into view. Positions are 1-based.
//
// Colours are the program's colour values (0x00BBGGRR). Enabled and Font are
// the widget's own.
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

namespace qob {

class ctlButton;

struct clsStatusButtonInfo {
    QString sCaption;
    QString sKey;
};

class ctlStatusButtons : public QWidget {
    Q_OBJECT
public:
    explicit ctlStatusButtons(QWidget *parent = nullptr);

    // Appends a button and selects it, scrolled into view. A key already
    // present adds nothing.
    void AddButtonKey(const QString &sCaption, const QString &sKey);
    // Removes that button and selects the first one; an unknown key does
    // nothing.
    void RemoveButtonKey(const QString &sKey);
    // Selects that button, scrolled into view; an unknown key does nothing.
    void SetButtonByKey(const QString &sKey);
    // Sets that button's caption; an unknown key does nothing.
    void SetButtonCaptionByKey(const QString &sCaption, const QString &sKey);

    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // Button `position` (1 .. ButtonCount).
    const clsStatusButtonInfo &Button(int position) const { return m_buttons.at(position - 1); }
    // Position of the selected button, 0 for none.
    int SelectedPosition() const { return m_selected; }
    // Scroll offset in pixels.
    int ScrollOffset() const { return m_offset; }
    bool ScrollLeftShown() const;
    bool ScrollRightShown() const;
    // Position of the button at x (strip coordinates), 0 when there is none.
    int ButtonAt(int x) const;

    qint32 BackColor() const { return m_backColor; }
    void SetBackColor(qint32 color);
    int btnWidth() const { return m_btnWidth; }
    void SetBtnWidth(int width);
    qint32 BtnBackColor() const { return m_btnBack; }
    void SetBtnBackColor(qint32 color);
    qint32 BtnBackColorSel() const { return m_btnBackSel; }
    void SetBtnBackColorSel(qint32 color);
    qint32 BtnForeColor() const { return m_btnFore; }
    void SetBtnForeColor(qint32 color);
    qint32 BtnForeColorSel() const { return m_btnForeSel; }
    void SetBtnForeColorSel(qint32 color);

    // The strip as last drawn.
    const QImage &Strip() const { return m_strip; }

    QSize sizeHint() const override { return {360, 21}; }

signals:
    // A button was clicked (also the selected one): its position and key.
    void ButtonClick(int position, const QString &sKey);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int IndexOfKey(const QString &sKey) const;
    void ScrollIntoView();
    void Redraw();
    void Scroll(int delta);

    QList<clsStatusButtonInfo> m_buttons;
    int m_selected = 0;
    int m_offset = 0;
    QPoint m_pointer{-1, -1};
    bool m_pressInside = false;
    ctlButton *m_left = nullptr;
    ctlButton *m_right = nullptr;
    QImage m_strip;

    qint32 m_backColor = 0xDDDDDD;
    int m_btnWidth = 120;
    qint32 m_btnBack = 0xDDDDDD;
    qint32 m_btnBackSel = 0xFFFFFF;
    qint32 m_btnFore = 0;
    qint32 m_btnForeSel = 0;
};

} // namespace qob
