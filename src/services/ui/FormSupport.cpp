/*
 * Helpers the service forms share: finding the language folder, drawing the check box pictures and
 * giving them to an on/off button, making fixed-size push buttons, and preparing the title and
 * text of message boxes.
 */
#include "services/ui/FormSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage3.h"
#include "services/Language.h"
#include "services/SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

namespace qob {

QString LanguageFolder()
{
    const QString overridden = qEnvironmentVariable("QOB_LANG_DIR");
    // Any non-empty value is used as it is, without checking that the folder exists.
    if (!overridden.isEmpty())
        return overridden;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/lang");
    if (QDir(beside).exists())
        return beside;
    return SharedFilesFolder() + QStringLiteral("/lang");
}

QPixmap CheckBoxPicture(bool checked)
{
    QPixmap pm(13, 13);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    // With the one-pixel pen this outline covers pixels 0 to 12, the whole 13 x 13 picture.
    p.drawRect(0, 0, 12, 12);
    if (checked) {
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x20, 0x20, 0x20), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // The tick runs from the left middle down to the lower centre and up to the top right.
        const QPointF mark[] = {{3.0, 6.5}, {5.5, 9.0}, {10.0, 3.5}};
        p.drawPolyline(mark, 3);
    }
    return pm;
}

ctlButton *MakeFormButton(QWidget *parent, const char *name, const QString &caption, int width)
{
    auto *button = new ctlButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 23);
    return button;
}

void MakeCheckButton(ctlButtonImage3 *button)
{
    button->SetPicture(CheckBoxPicture(false));
    button->SetPicturePressed(CheckBoxPicture(true));
    button->SetShowPressedBorders(false);
    button->SetAutoSize(true);
    // Enter in a check box is the dialog's default button.
    button->SetEnterClicks(false);
}

QString AttentionTitle()
{
    return TranslateMessage(QStringLiteral("0004"), QStringLiteral("Attention"));
}

QString BoxText(const QString &text)
{
    QString t = text;
    // A lone CR is left as it is.
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace qob
