#pragma once
// Balloon tool tips: a rounded tip with a small pointer at its top-left that
// appears below the mouse pointer while it rests on a control. The picture
// dialog and the export dialog attach them when they load and remove them
// when they unload.
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace qob {

class BalloonTip : public QWidget {
    Q_OBJECT
public:
    // Owned by `form`; follows `control`.
    BalloonTip(QWidget *control, const QString &text, QWidget *form);

    QString Text() const { return m_text; }
    QWidget *Control() const { return m_control; }

    // Places the tip for a pointer at `globalPos` (2 px left of it, 20 px
    // below) and shows it without taking the focus.
    void ShowAt(const QPoint &globalPos);

    // The window size for a text: the text laid out in Tahoma 13 px at most
    // 400 px wide, plus 16 across and 24 down.
    static QSize SizeForText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPainterPath Outline() const;

    QPointer<QWidget> m_control;
    QString m_text;
};

// Attaches a balloon tip with `text` to `control` (whose own tool tip is
// cleared); the tip is remembered until RemoveBalloonTips.
BalloonTip *AddBalloonTip(QWidget *control, const QString &text, QWidget *form);
// Closes every remembered tip and forgets them.
void RemoveBalloonTips();
// The remembered tips still open (for tests).
int BalloonTipCount();

} // namespace qob
