#pragma once
// The object-sized bitmap of a picture file, built as the editor builds a
// picture object's: the image tiled or stretched to a size, the effects list,
// then the border rings. Used by the command-line tool's "effects" command.
#include <QImage>
#include <QSize>
#include <QString>

namespace qob {

class Interaction;

struct EffectsPictureOptions {
    // Size of the result; an empty size means the image's own.
    QSize size;
    bool tile = false;
    // An effects list in the stored format ("Blur,Brighten/Darken(20),").
    QString effects;
    int borderWidth = 0;
    qint32 borderColor = 0x000000; // 0x00BBGGRR
};

// Loads `path` as LoadPictureFile does and returns the built bitmap; a null
// image and the reason in `error` when the file cannot be read or the bitmap
// cannot be made.
QImage BuildEffectsPicture(const QString &path, const EffectsPictureOptions &options, Interaction &ui,
                           QString *error);

} // namespace qob
