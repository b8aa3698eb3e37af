/*
 * Creates the status bar's children on m_picBottom (two plain-text labels, a hidden progress bar
 * and a hidden picture box) and updates them. The state text and the progress bar skip updates
 * that change nothing and otherwise repaint at once, so the change shows even while a long task
 * holds the event loop.
 */
#include "editor/frmContainer.h"

#include "controls/ctlProgress3DFade.h"
#include "editor/FrameWidgets.h"

#include <QLabel>

namespace qob {
namespace {

QFont StatusFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11); // 8.25 points at 96 dots per inch
    return font;
}

} // namespace

// ---- status bar -----------------------------------------------------------------------

void frmContainer::BuildStatusBar()
{
    m_lblState = new QLabel(m_picBottom);
    m_lblState->setObjectName(QStringLiteral("lblState"));
    m_lblState->setFont(StatusFont());
    m_lblState->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // Plain text, so a status or coordinate text that looks like markup is shown literally.
    m_lblState->setTextFormat(Qt::PlainText);

    m_lblCoord = new QLabel(m_picBottom);
    m_lblCoord->setObjectName(QStringLiteral("lblCoord"));
    m_lblCoord->setFont(StatusFont());
    m_lblCoord->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    m_lblCoord->setTextFormat(Qt::PlainText);

    m_picProgress = new ctlProgress3DFade(m_picBottom);
    m_picProgress->setObjectName(QStringLiteral("picProgress"));
    m_picProgress->SetBackColor(14737632);
    m_picProgress->SetBarDXColor(16777215);
    m_picProgress->SetForeColorDX(10485760);
    // Stays hidden until ShowProgress receives a value from 1 to 100.
    m_picProgress->hide();

    m_picLoad = new PictureBox(m_picBottom);
    m_picLoad->setObjectName(QStringLiteral("picLoad"));
    m_picLoad->hide();
}

void frmContainer::SetStatusText(const QString &text)
{
    // Unchanged text returns early, which avoids the forced repaint below.
    if (m_lblState->text() == text)
        return;
    m_lblState->setText(text);
    // repaint() paints at once instead of waiting for the event loop.
    m_lblState->repaint();
}

void frmContainer::ShowProgress(int percent)
{
    // Any value outside 1 to 100 hides the bar: 0 or 101 hides it, 50 shows it at half.
    if (percent >= 1 && percent <= 100) {
        // An export reports the progress for every object; a value already
        // shown is not drawn again.
        if (!m_picProgress->isHidden() && m_picProgress->Percent() == percent)
            return;
        m_picProgress->SetPercent(percent);
        m_picProgress->show();
        m_picProgress->repaint();
    } else {
        m_picProgress->hide();
    }
}

void frmContainer::SetCoordText(const QString &text)
{
    // Unlike the state text, there is no equality check or forced repaint; the label redraws on
    // its next paint.
    m_lblCoord->setText(text);
}

} // namespace qob
