/*
 * Maps between picture-file extensions and the kPic type codes, finds the extension of a path, and
 * builds the open-dialog filter. Extension matching ignores case and accepts both JPG/JPEG and
 * TIF/TIFF, while the reverse mapping gives the short form. The filter pairs keep
 * semicolon-separated patterns, and PictureFileFilter rewrites them into Qt's "Description (*.a
 * *.b);;..." form.
 */
#include "PictureTypes.h"

#include <QStringList>

namespace qob {

int PictureTypeFromExtension(const QString &ext)
{
    // toUpper makes "jpg", "Jpg" and "JPG" alike. An empty or unlisted extension gives
    // kPicUnknown.
    const QString e = ext.toUpper();
    if (e == u"JPG" || e == u"JPEG")
        return kPicJPEG;
    if (e == u"GIF")
        return kPicGIF;
    if (e == u"BMP")
        return kPicBMP;
    if (e == u"WMF")
        return kPicWMF;
    if (e == u"EMF")
        return kPicEMF;
    if (e == u"RLE")
        return kPicRLE;
    if (e == u"PNG")
        return kPicPNG;
    if (e == u"TGA")
        return kPicTGA;
    if (e == u"TIF" || e == u"TIFF")
        return kPicTIFF;
    if (e == u"ICO")
        return kPicICO;
    if (e == u"PCX")
        return kPicPCX;
    if (e == u"PCD")
        return kPicPCD;
    if (e == u"PSD")
        return kPicPSD;
    return kPicUnknown;
}

QString ExtensionFromPictureType(int code)
{
    switch (code) {
    // Codes with two spellings give the three-letter one, so "jpeg" maps back to "JPG" and "tiff"
    // to "TIF".
    case kPicJPEG: return QStringLiteral("JPG");
    case kPicGIF: return QStringLiteral("GIF");
    case kPicBMP: return QStringLiteral("BMP");
    case kPicWMF: return QStringLiteral("WMF");
    case kPicEMF: return QStringLiteral("EMF");
    case kPicRLE: return QStringLiteral("RLE");
    case kPicPNG: return QStringLiteral("PNG");
    case kPicTGA: return QStringLiteral("TGA");
    case kPicTIFF: return QStringLiteral("TIF");
    case kPicICO: return QStringLiteral("ICO");
    case kPicPCX: return QStringLiteral("PCX");
    case kPicPCD: return QStringLiteral("PCD");
    case kPicPSD: return QStringLiteral("PSD");
    // Unknown codes give an empty string.
    default: return {};
    }
}

QString PictureExtensionOf(const QString &path)
{
    // Only the file name counts: a dot in a folder name is no extension.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "C:\pics.old\photo" the last dot comes before the last backslash, giving "". "a/b.png"
    // gives "png", and "a/b." gives "".
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot + 1);
}

QList<QPair<QString, QString>> PictureFileFilterPairs()
{
    // The first entry lists every supported pattern and the last matches all files. Patterns may
    // end in ";".
    return {
        {QStringLiteral("Picture Files"),
         QStringLiteral("*.jpg; *.jpeg; *.gif; *.bmp; *.wmf; *.emf; *.rle; *.png; *.tga; *.tif; "
                        "*.tiff; *.ico; *.pcx; *.pcd; *.psd")},
        {QStringLiteral("JPEG - JFIF Compliant (*.jpg; *.jpeg)"), QStringLiteral("*.jpg; *.jpeg;")},
        {QStringLiteral("CompuServe Graphics Interchange (*.gif)"), QStringLiteral("*.gif;")},
        {QStringLiteral("Windows or OS/2 Bitmap (*.bmp)"), QStringLiteral("*.bmp;")},
        {QStringLiteral("Windows Meta File (*.wmf)"), QStringLiteral("*.wmf;")},
        {QStringLiteral("Windows Enhanced Meta File (*.emf)"), QStringLiteral("*.emf;")},
        {QStringLiteral("Windows RLE (*.rle)"), QStringLiteral("*.rle;")},
        {QStringLiteral("Portable Network Graphics (*.png)"), QStringLiteral("*.png;")},
        {QStringLiteral("Tagged Image File Format (*.tga)"), QStringLiteral("*.tga;")},
        {QStringLiteral("Tag Image File Format (*.tif; *.tiff)"), QStringLiteral("*.tif; *.tiff")},
        {QStringLiteral("Windows Icons (*.ico)"), QStringLiteral("*.ico;")},
        {QStringLiteral("Zsoft Paintbrush (*.pcx)"), QStringLiteral("*.pcx;")},
        {QStringLiteral("Adobe Photoshop Document (*.psd)"), QStringLiteral("*.psd;")},
        {QStringLiteral("Kodak PhotoCD (*.pcd)"), QStringLiteral("*.pcd;")},
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
    };
}

QString PictureFileFilter()
{
    // Qt's dialogs separate patterns with blanks and know no trailing ";".
    QStringList parts;
    for (const auto &[description, pattern] : PictureFileFilterPairs()) {
        QStringList globs;
        // Splitting on ";" and trimming turns "*.tif; *.tiff" into "*.tif" and "*.tiff", and drops
        // the empty piece after a trailing ";".
        for (const QString &g : pattern.split(u';', Qt::SkipEmptyParts)) {
            const QString t = g.trimmed();
            if (!t.isEmpty())
                globs << t;
        }
        // Each entry becomes its description followed by its globs in parentheses, separated by
        // blanks.
        parts << description + QStringLiteral(" (") + globs.join(u' ') + u')';
    }
    // Entries are joined with ";;", the separator Qt's file dialogs expect.
    return parts.join(QStringLiteral(";;"));
}

} // namespace qob
