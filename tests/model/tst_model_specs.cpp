// The specification classes, the export settings and the picture's surfaces.
#include "TestSupport.h"
#include "model/Surface.h"
#include "model/clsExport.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"

#include <QtTest>

using namespace qob;

namespace {

// A surface and a second reference to its pixels: the reference becomes the
// only owner (isDetached) once the surface has been released.
struct Watched {
    std::unique_ptr<Surface> surface;
    QImage watch;
};

// Builds a surface of the given size and takes a second handle on its pixels; the handle shares
// the image data through QImage implicit sharing, so it stays attached for as long as the
// surface's pixels are alive.
Watched MakeSurface(int w, int h)
{
    Watched s;
    s.surface = std::make_unique<Surface>(w, h);
    s.watch = s.surface->image();
    return s;
}

} // namespace

// Each private slot is an independent QtTest case; the default checks build fresh objects, so they
// do not depend on one another.
class TestModelSpecs : public QObject {
    Q_OBJECT

private slots:
    void rectDefaults()
    {
        const clsSpecRect r;
        QCOMPARE(r.lBackColor, 0xC0C0C0);
        QCOMPARE(r.iBorderWidth, qint16(1));
        QCOMPARE(r.lBorderColor, 0);
        QVERIFY(!r.bTransparent);
    }

    void textAndButtonDefaults()
    {
        const clsSpecText t;
        const clsSpecButton b;
        QCOMPARE(t.lBackColor, 0xFFFFFF);
        QCOMPARE(b.lBackColor, 0xFFFFFF);
        QCOMPARE(t.lForeColor, 0);
        QCOMPARE(b.lForeColor, 0);
        QCOMPARE(t.iBorderWidth, qint16(1));
        QCOMPARE(b.iBorderWidth, qint16(1));
        QCOMPARE(t.lBorderColor, 0);
        QCOMPARE(b.lBorderColor, 0);
        QCOMPARE(t.iFontSize, qint16(10));
        QCOMPARE(b.iFontSize, qint16(10));
        QCOMPARE(t.sFontName, QStringLiteral("Verdana"));
        QCOMPARE(b.sFontName, QStringLiteral("Verdana"));
        QVERIFY(!t.bFontBold && !t.bFontItalic && !t.bFontUnderline && !t.bFontStrikeout);
        QVERIFY(!b.bFontBold && !b.bFontItalic && !b.bFontUnderline && !b.bFontStrikeout);
        QVERIFY(!t.bDisabled && !b.bDisabled);
        QCOMPARE(t.iType, 0);
        QCOMPARE(b.iType, 0);
        QCOMPARE(t.iMaxLen, qint16(255));
        QVERIFY(t.sText.isEmpty() && b.sText.isEmpty() && t.sEvents.isEmpty() && b.sEvents.isEmpty());
    }

    void labelHtmlAndImportDefaults()
    {
        const clsSpecLabel l;
        QCOMPARE(l.iTextAlign, 0);
        QCOMPARE(l.iExportType, 1);
        QVERIFY(l.sText.isEmpty() && l.sFormattedText.isEmpty() && l.sShadowedText.isEmpty());

        const clsSpecHTML h;
        QCOMPARE(h.iOverflow, 0);
        QVERIFY(h.sText.isEmpty());

        // An imported-file specification already owns a page at construction, and that page starts
        // with no objects.
        const clsSpecQOBFile q;
        QVERIFY(q.oPage != nullptr);
        QVERIFY(q.oPage->CollObjects.empty());
        QCOMPARE(q.lMinX, 0);
        QCOMPARE(q.lMinY, 0);
        QVERIFY(q.sAbsolutePath.isEmpty() && q.sRelativePath.isEmpty());
    }

    void pictureDefaults()
    {
        // A new picture holds neither the full nor the object-sized surface, so both getters
        // return null before any setHDC call.
        const clsSpecPicture p;
        QVERIFY(p.getHDC() == nullptr);
        QVERIFY(p.getHDCSmall() == nullptr);
        QCOMPARE(p.iExportType, 0);
        QCOMPARE(p.iJPEGQuality, 1);
        QCOMPARE(p.iBorderWidth, qint16(0));
        QCOMPARE(p.lBorderColor, 0);
        QVERIFY(!p.bTile);
        QVERIFY(p.oOldObject == nullptr);
        QCOMPARE(p.iTmpType, 0);
        QCOMPARE(p.lWidth, 0);
        QCOMPARE(p.lHeightSmall, 0);
    }

    void pictureExportChoices()
    {
        // The list "Auto", "JPEG", "PNG": PNG stores 7, the PNG picture type code.
        QCOMPARE(PictureExportTypeOfChoice(2), 7);
        // Mapping each of the three choices to its type code and back must return the same choice.
        for (int choice = 0; choice < 3; ++choice)
            QCOMPARE(PictureExportChoiceOf(PictureExportTypeOfChoice(choice)), choice);
        // A type code that none of the choices maps to gives -1.
        QCOMPARE(PictureExportChoiceOf(2), -1);
        // A choice past the end of the list falls back to the automatic export type.
        QCOMPARE(PictureExportTypeOfChoice(5), kPictureExportAuto);
    }

    void exportDefaults()
    {
        const clsExport e;
        QVERIFY(e.bCSSFile);
        QVERIFY(e.bJSFile);
        QVERIFY(e.bSorting);
        QVERIFY(!e.bDyn); // a static page
        QVERIFY(e.bDynMainPage);
        QVERIFY(e.bDynAllDep);
        QCOMPARE(e.iPageType, 0);
        QVERIFY(e.sExportedFile.isEmpty() && e.sExportedOtherFilesDir.isEmpty() && e.sExportedIncludeFile.isEmpty());
    }

    void surface()
    {
        Surface empty;
        QVERIFY(empty.isNull());
        // A zero or negative side gives a null surface, just as the default constructor does.
        QVERIFY(Surface(0, 5).isNull());
        QVERIFY(Surface(5, -1).isNull());

        Surface s(3, 2);
        QVERIFY(!s.isNull());
        QCOMPARE(s.size(), QSize(3, 2));
        QCOMPARE(s.image().format(), QImage::Format_RGB32);
        // A fresh surface is 32-bit RGB filled with opaque black, so its alpha byte reads 0xFF and
        // its colour channels read zero.
        QCOMPARE(s.image().pixel(2, 1), 0xFF000000u);
        // After clear the surface reports null, as if it had never been sized.
        s.clear();
        QVERIFY(s.isNull());

        QImage argb(4, 4, QImage::Format_ARGB32);
        argb.fill(qRgba(10, 20, 30, 255));
        // Constructing from an ARGB image converts it to RGB32 and keeps the colour channels, here
        // 10, 20 and 30.
        const Surface converted(argb);
        QCOMPARE(converted.image().format(), QImage::Format_RGB32);
        QCOMPARE(converted.image().pixel(0, 0), qRgb(10, 20, 30));
        // Memory layout B, G, R, X.
        const uchar *bits = converted.image().constBits();
        QCOMPARE(int(bits[0]), 30);
        QCOMPARE(int(bits[1]), 20);
        QCOMPARE(int(bits[2]), 10);
    }

    void setHdcReleasesThePreviousSurface()
    {
        clsSpecPicture p;
        Watched first = MakeSurface(4, 4);
        Watched second = MakeSurface(8, 8);
        Surface *firstRaw = first.surface.get();
        Surface *secondRaw = second.surface.get();

        // Ownership moves into the picture, and the raw pointers taken above remain valid only
        // while the picture holds these surfaces.
        p.setHDC(std::move(first.surface));
        QCOMPARE(p.getHDC(), firstRaw);
        // The picture now keeps the first surface alive, so the watching image still shares its
        // pixels.
        QVERIFY(!first.watch.isDetached());

        p.setHDC(std::move(second.surface));
        QCOMPARE(p.getHDC(), secondRaw);
        QVERIFY(first.watch.isDetached()); // the first surface and its image are gone
        QVERIFY(!second.watch.isDetached());

        // Handing back the surface already held releases nothing.
        p.setHDC(std::unique_ptr<Surface>(p.getHDC()));
        // Had the surface been deleted here, the stored pointer would dangle and the watch would
        // be detached; both checks show it was kept.
        QCOMPARE(p.getHDC(), secondRaw);
        QVERIFY(!second.watch.isDetached());

        // The object-sized pair is independent.
        Watched small = MakeSurface(2, 2);
        p.setHDCSmall(std::move(small.surface));
        QVERIFY(p.getHDCSmall() != nullptr);
        // Setting the object-sized surface leaves the full surface in place.
        QCOMPARE(p.getHDC(), secondRaw);

        // No image: released, and the picture holds none.
        p.setHDC(nullptr);
        QVERIFY(p.getHDC() == nullptr);
        QVERIFY(second.watch.isDetached());
        // A default-constructed, null Surface counts as no image: the picture releases the small
        // surface and stores nothing.
        p.setHDCSmall(std::make_unique<Surface>());
        QVERIFY(p.getHDCSmall() == nullptr);
        QVERIFY(small.watch.isDetached());
    }

    // Both surfaces are moved into a picture specification that clsObjInfo creates and owns, and
    // none of them is kept outside.
    void destroyingAPictureReleasesBothSurfaces()
    {
        Watched full = MakeSurface(4, 4);
        Watched small = MakeSurface(2, 2);
        {
            clsObjInfo o;
            o.CreateType(kTypePicture);
            o.Picture()->setHDC(std::move(full.surface));
            o.Picture()->setHDCSmall(std::move(small.surface));
            QVERIFY(!full.watch.isDetached() && !small.watch.isDetached());
            o.CreateType(kTypePicture); // a new specification drops the old one
            QVERIFY(o.Picture()->getHDC() == nullptr);
        }
        // These checks run after the object has left scope, so each surface must be gone by then,
        // whether CreateType or the destructor released it.
        QVERIFY(full.watch.isDetached());
        QVERIFY(small.watch.isDetached());
    }
};

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, which is enough here because these
// tests create QImage objects only and no widgets.
QTEST_GUILESS_MAIN(TestModelSpecs)
#include "tst_model_specs.moc"
