#pragma once
// Pages of embedded pictures for the file benchmarks: picture objects whose
// temporary files hold random bytes (stored as they are, never decoded).
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "services/TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <memory>

namespace qobbench {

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
