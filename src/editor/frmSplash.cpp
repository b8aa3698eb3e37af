/*
 * Draws a fixed-size splash window by hand: a pale background, a blue band with the program
 * picture, name and tagline, then the version line, "Loading..." and a grey border. ShowNow
 * centres it on the primary screen and paints it at once. A click or a key press closes it, and
 * since delete-on-close is off, closing only hides it.
 */
#include "editor/frmSplash.h"

#include "editor/frmAbout.h"
#include "services/ui/EditorIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qob {

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing hides the window but leaves the object in place, so the owner has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(380, 200);
}

void frmSplash::ShowNow()
{
    // Without a primary screen the window keeps its position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // repaint paints synchronously instead of waiting for the event loop, so the window appears
    // while loading still keeps the loop busy.
    repaint();
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xF4, 0xF4, 0xF4));
    p.fillRect(QRect(0, 0, width(), 112), QColor(0x24, 0x4A, 0x7A));
    p.drawPixmap(24, 24, ProgramPicture(64));

    QFont title = font();
    title.setPixelSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(104, 28, width() - 120, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QOB Editor"));
    QFont sub = font();
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(QColor(0xC8, 0xD8, 0xEC));
    p.drawText(QRect(104, 64, width() - 120, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Web pages laid out visually"));

    p.setPen(QColor(0x30, 0x30, 0x38));
    p.drawText(QRect(24, 128, width() - 48, 20), Qt::AlignLeft | Qt::AlignVCenter, VersionLine());
    p.setPen(QColor(0x80, 0x80, 0x88));
    p.drawText(QRect(24, 156, width() - 48, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Loading..."));
    p.setPen(QColor(0xB8, 0xB8, 0xB8));
    p.setBrush(Qt::NoBrush);
    // The -1 adjustment keeps the right and bottom border lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmSplash::mousePressEvent(QMouseEvent *)
{
    close();
}

void frmSplash::keyPressEvent(QKeyEvent *)
{
    close();
}

} // namespace qob
