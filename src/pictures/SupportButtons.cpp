/*
 * Draws the two ready-made support buttons and wraps one into a new picture object.
 * SupportButtonImage takes the colours and text of a button from LookOf, paints a shaded rounded
 * face on a white 86 x 31 image and centres the text in a font shrunk until it fits.
 * MakeSupportButton builds on that image: it places the rectangle at the view origin with the
 * image's size, stores the image through SetPictureImage, and only then fills in the picture's
 * effects, link and border.
 */
#include "SupportButtons.h"

#include "PictureImage.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "services/ProductAddress.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace qob {

namespace {

// top and bottom are the ends of the vertical gradient of the face, edge its 1-pixel outline;
// namePixels is the largest pixel size tried for the name.
struct ButtonLook {
    QColor top, bottom, edge;
    // Small first line ("" for none) and the name below it.
    QString line;
    QColor lineColor;
    QColor nameColor;
    int namePixels;
};

// Any number other than 1 gets button 2's look; SupportButtonImage has already refused numbers
// other than 1 and 2.
ButtonLook LookOf(int button)
{
    if (button == 1)
        return {QColor(0xFF, 0xFF, 0xFF), QColor(0xDD, 0xE6, 0xF2), QColor(0x7F, 0x9C, 0xC4), QString(),
                QColor(), QColor(0x1F, 0x3A, 0x68), 13};
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0xDF, 0xF0, 0xEE), QColor(0x6E, 0x9E, 0x9E),
            QStringLiteral("Made with"), QColor(0x1A, 0x1A, 0x1A), QColor(0x0E, 0x5A, 0x5A), 12};
}

// A sans-serif font of at most `pixels` pixels in which `text` fits `width`.
QFont FittingFont(const QString &text, int pixels, bool bold, int width)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    // Tries one pixel smaller each time. When even 7 pixels is too wide, the loop ends with the
    // font still at 7, and the text may be wider than `width`.
    for (; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

void DrawCentred(QPainter &painter, const QString &text, const QFont &font, const QColor &color, QRect box)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

QImage SupportButtonImage(int button)
{
    if (button != 1 && button != 2)
        return {};
    const ButtonLook look = LookOf(button);
    // Filled white first: the corners outside the rounded face are never painted and stay white.
    QImage image(kSupportButtonWidth, kSupportButtonHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The inset of 1.5 puts the antialiased 1-pixel pen on pixel centres, so the outline covers
    // whole pixels instead of blurring over two.
    const QRectF face(1.5, 1.5, kSupportButtonWidth - 3, kSupportButtonHeight - 3);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, look.top);
    shade.setColorAt(1, look.bottom);
    painter.setPen(QPen(look.edge, 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(face, 4, 4);

    // Leaves 4 pixels on each side: 86 - 8 = 78 pixels for the text.
    const int textWidth = kSupportButtonWidth - 8;
    const QString name = QStringLiteral("QOB Editor");
    const QFont nameFont = FittingFont(name, look.namePixels, true, textWidth);
    if (look.line.isEmpty()) {
        // The top of the button is tinted by its effect: the name sits low.
        DrawCentred(painter, name, nameFont, look.nameColor, QRect(0, 7, kSupportButtonWidth, 20));
    } else {
        // The small line sits in rows 3 to 13 and the name in rows 13 to 27, so the two boxes
        // share row 13.
        DrawCentred(painter, look.line, FittingFont(look.line, 9, false, textWidth), look.lineColor,
                    QRect(0, 3, kSupportButtonWidth, 11));
        DrawCentred(painter, name, nameFont, look.nameColor, QRect(0, 13, kSupportButtonWidth, 15));
    }
    // Ends painting before the image is returned, while the painter is still alive.
    painter.end();
    return image;
}

QString SupportButtonEffects(int button)
{
    if (button == 1)
        return QStringLiteral("Top C.Slide(100)(FFCC99)");
    if (button == 2)
        return QStringLiteral("Top C.Slide(100)(CCCC00)");
    return {};
}

std::unique_ptr<clsObjInfo> MakeSupportButton(int button, const clsPage &page, QPoint viewOrigin,
                                              TempFolder &temp)
{
    const QImage image = SupportButtonImage(button);
    if (image.isNull())
        return nullptr;
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(kTypePicture);
    object->AssignNewWidgetID(page);
    object->lLeft = viewOrigin.x();
    object->lTop = viewOrigin.y();
    // With the button's fixed size the rectangle is 86 x 31 from the origin, e.g. (10, 20) to (96,
    // 51).
    object->lRight = viewOrigin.x() + image.width();
    object->lBottom = viewOrigin.y() + image.height();
    // A failed temporary picture file discards the whole object.
    if (!SetPictureImage(*object, Surface(image), temp))
        return nullptr;
    object->bProportion = true;
    object->bSelected = true;
    clsSpecPicture &pic = *object->Picture();
    pic.sEffects = SupportButtonEffects(button);
    pic.sALinkTo = ProductAddress();
    pic.iBorderWidth = 1;
    pic.lBorderColor = 0x999999;
    return object;
}

} // namespace qob
