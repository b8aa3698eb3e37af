#pragma once
// Shared by the property dialog tests: a page's project file bytes (to see
// that nothing changed), clicks on the program's own controls, a picture file.
#include "model/clsPage.h"
#include "project/ProjectWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace qobtest {

// The project file of the page, as the writer makes it.
inline QByteArray ProjectBytes(const qob::clsPage &page)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    qob::WriteProject(buffer, QStringLiteral("test"), page, QString());
    return buffer.data();
}

inline void Click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

// Replaces the text of a text box by typing.
inline void Retype(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// A w x h PNG filled with `colour`, saved at `path`.
inline bool WritePicture(const QString &path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

} // namespace qobtest
