#pragma once
// frmDropper: a borderless window over the whole screen showing a frozen
// copy of it; a click picks the copy's colour at the pointer.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <optional>

namespace qob {

class frmDropper : public QDialog {
    Q_OBJECT
public:
    // `frozen` is the screen image; `screenGeometry` where it lies. Its
    // pixels may be denser than the window's (high-dpi screens).
    frmDropper(const QImage &frozen, const QRect &screenGeometry, QWidget *parent = nullptr);

    // The picked colour (0x00BBGGRR) after a click; none when closed otherwise.
    std::optional<std::int32_t> PickedColour() const { return m_picked; }

    // The copy's colour at a window position.
    std::int32_t ColourAt(const QPoint &pos) const;

    // Freezes the screen under the pointer and lets the user pick from it.
    // None when cancelled or when the screen cannot be captured.
    static std::optional<std::int32_t> PickFromScreen(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_frozen;
    QPoint m_pointer;
    std::optional<std::int32_t> m_picked;
};

} // namespace qob
