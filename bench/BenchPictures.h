#pragma once
// Pages of embedded pictures for the file benchmarks: picture objects whose
// temporary files hold random bytes (stored as they are, never decoded).
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "services/TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStringList>
#include <memory>

namespace qobbench {

// A long effects list touching every kind of work: neighbourhoods in place
// and from the snapshot, tables, random numbers, moves.
inline const QString kHeavyEffects = QStringLiteral(
    "Soften,Sharpen,Emboss(C0C0C0),Relief,Aqua,Noise(20),Diffuse(50),"
    "Pixelize(8),Grayed,FlipH,Left C.Slide(30)(FF),");

// A photo-like picture: smooth gradients with fine grain, the same pixels
// every time.
inline QImage Photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 s = 12345;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            const int grain = int(s >> 28);
            row[x] = qRgb((x / 7 + grain) & 0xFF, (y / 5 + grain) & 0xFF, ((x + y) / 11) & 0xFF);
        }
    }
    return img;
}


// Adds `count` pictures of `bytes` random bytes each to `page`, their files
// made in `folder`; returns the file names in order.
inline QStringList AddRandomPictures(qob::clsPage &page, qob::TempFolder &folder, int count,
                                     qint64 bytes)
{
    QStringList files;
    QByteArray data(bytes, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        QRandomGenerator(i).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        const QString name = folder.NewTempPictureName();
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        files << name;
        auto o = std::make_unique<qob::clsObjInfo>();
        o->CreateType(qob::kTypePicture);
        o->sId = QStringLiteral("Picture%1").arg(i + 1);
        o->lLeft = i;
        o->lRight = i + 100;
        o->lBottom = 100;
        o->Picture()->sTmpFileName = name;
        o->Picture()->iTmpType = 7;
        page.CollObjects.push_back(std::move(o));
    }
    return files;
}

} // namespace qobbench
