/*
 * Draws a rounded tool-tip balloon with a pointer at its top left for one control, shown where the
 * control asks for a tool tip and hidden on leaving, hiding, clicks, keys or deactivation. The
 * balloon watches the control through an event filter. AddBalloonTip records each balloon in a
 * shared list, which RemoveBalloonTips empties and BalloonTipCount counts. The size, outline and
 * text area share fixed margins, so changing one needs the others changed too.
 */
#include "services/ui/BalloonTip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QList>
#include <QPainter>
#include <QPainterPath>

namespace qob {
namespace {

constexpr int kMaxTextWidth = 400;
constexpr int kPointerHeight = 8;

// QPointer entries turn null when a balloon is deleted elsewhere, so counting and removal skip
// them.
QList<QPointer<BalloonTip>> &Tips()
{
    static QList<QPointer<BalloonTip>> tips;
    return tips;
}

QFont BalloonFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

QRect TextBounds(const QString &text)
{
    const QFontMetrics fm(BalloonFont());
    // The height is effectively unbounded, so only the 400-pixel width wraps the text.
    return fm.boundingRect(QRect(0, 0, kMaxTextWidth, 100000), Qt::TextWordWrap, text);
}

} // namespace

BalloonTip::BalloonTip(QWidget *control, const QString &text, QWidget *form)
    : QWidget(form, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_control(control),
      m_text(text)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(BalloonFont());
    resize(SizeForText(text));
    // The control's own tool tip is cleared so only the balloon shows.
    control->setToolTip(QString());
    control->setAttribute(Qt::WA_Hover);
    control->installEventFilter(this);
}

QSize BalloonTip::SizeForText(const QString &text)
{
    const QRect bounds = TextBounds(text);
    // 16 is an 8-pixel margin on each side; 24 is the 8-pixel pointer plus 8 above and 8 below the
    // text, matching the text area in paintEvent.
    return {bounds.width() + 16, bounds.height() + 24};
}

void BalloonTip::ShowAt(const QPoint &globalPos)
{
    resize(SizeForText(m_text));
    move(globalPos + QPoint(-2, 20));
    // The shape, also where the window system draws no translucency.
    QPainterPathStroker stroker;
    stroker.setWidth(2.0);
    const QPainterPath outline = Outline();
    // The mask adds a 2-pixel stroke around the outline so the 1-pixel border is not clipped.
    setMask(QRegion(outline.united(stroker.createStroke(outline)).toFillPolygon().toPolygon()));
    show();
    raise();
    update();
}

bool BalloonTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::ToolTip:
            ShowAt(static_cast<QHelpEvent *>(event)->globalPos());
            // Returning true consumes the tool-tip event, so the control's default tool-tip
            // handling does not run.
            return true;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::WindowDeactivate:
            hide();
            // The other events still reach the control after hiding.
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPainterPath BalloonTip::Outline() const
{
    // Half-pixel offsets put the 1-pixel border on pixel centres; the body starts below the
    // pointer.
    const QRectF body(0.5, kPointerHeight + 0.5, width() - 1.0, height() - kPointerHeight - 1.0);
    QPainterPath path;
    path.addRoundedRect(body, 7.5, 7.5);
    QPainterPath pointer;
    // The triangle's base reaches 0.5 into the body, so the union joins them into one outline.
    pointer.moveTo(8.5, kPointerHeight + 1.0);
    pointer.lineTo(8.5, 0.5);
    pointer.lineTo(8.5 + kPointerHeight, kPointerHeight + 1.0);
    pointer.closeSubpath();
    return path.united(pointer).simplified();
}

void BalloonTip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(Outline());
    p.setPen(palette().color(QPalette::ToolTipText));
    p.setFont(BalloonFont());
    const QRect textArea = rect().adjusted(8, 16, -8, -8);
    p.drawText(textArea, Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

BalloonTip *AddBalloonTip(QWidget *control, const QString &text, QWidget *form)
{
    auto *tip = new BalloonTip(control, text, form);
    Tips().append(tip);
    return tip;
}

void RemoveBalloonTips()
{
    for (const QPointer<BalloonTip> &tip : Tips()) {
        if (!tip)
            continue;
        // The filter is removed first, so the control sends no more events to a balloon about to
        // be deleted.
        if (tip->Control())
            tip->Control()->removeEventFilter(tip);
        tip->close();
        tip->deleteLater();
    }
    // After clearing, BalloonTipCount gives 0 until new balloons are added.
    Tips().clear();
}

int BalloonTipCount()
{
    int n = 0;
    for (const QPointer<BalloonTip> &tip : Tips())
        n += tip ? 1 : 0;
    return n;
}

} // namespace qob
