// Copying, sorting, comparing, renaming, id checks and the small helpers.
#include "TestSupport.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/QobError.h"

#include <QtTest>

using namespace qob;

namespace {

// Control characters used as delimiters in the event and text strings built below. S6 separates
// the fields of an entry and S5 ends the entry, so an id referenced in a field sits between S6 and
// S6, or between S6 and S5.
const QChar S5(5);
const QChar S6(6);

// Builds an object of the given type and appends it to the page's list, which owns it. The object
// lives on the heap behind its unique pointer, so the returned reference survives later push_back
// calls but not removal from the list.
clsObjInfo &AddObject(clsPage &page, qint32 type, const QString &id, int left = 0, int top = 0)
{
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(type);
    object->sId = id;
    object->lLeft = left;
    object->lTop = top;
    page.CollObjects.push_back(std::move(object));
    return *page.CollObjects.back();
}

// Sets every field of the object and its specification to a non-default value.
void FillObject(clsObjInfo &o, qint32 type)
{
    // CreateType replaces whatever specification the object held. The else-if chain below then
    // fills only the branch whose typed accessor is non-null for that type.
    o.CreateType(type);
    o.sId = QStringLiteral("Src1");
    // The drag offsets are set here so that copyObject can zero them on the target and show that
    // CopyObject leaves them alone.
    o.iIncLeft = o.iIncTop = o.iIncRight = o.iIncBottom = 7;
    o.lLeft = 11;
    o.lTop = 12;
    o.lRight = 113;
    o.lBottom = 114;
    o.bSelected = true;
    o.bProportion = true;
    o.dProp = 2.5f;
    o.iVisibleForEditor = 2;
    o.bVisibleForHTML = false;
    o.bResizeX = false;
    o.bResizeY = false;
    o.bMove = false;
    o.oShadow.iShadowWidth = 3;
    o.oShadow.iShadowGrade = 90;
    o.oShadow.lShadowColor = 0x123456;
    o.oShadow.iShadowType = 4;
    if (auto *s = o.Label()) {
        s->sText = QStringLiteral("plain");
        s->sFormattedText = QStringLiteral("formatted");
        s->sShadowedText = QStringLiteral("shadowed");
        s->iTextAlign = 2;
        s->sEvents = QStringLiteral("events");
        s->iExportType = 0;
    } else if (auto *r = o.Rect()) {
        r->lBackColor = 0x112233;
        r->iBorderWidth = 5;
        r->lBorderColor = 0x445566;
        r->bTransparent = true;
    } else if (auto *p = o.Picture()) {
        p->sOrigFileName = QStringLiteral("/pics/a.png");
        p->sTmpFileName = QStringLiteral("/tmp/qob_tempfile_1.tmp");
        p->iTmpType = 7;
        p->lWidth = 40;
        p->lHeight = 30;
        p->lWidthSmall = 20;
        p->lHeightSmall = 15;
        p->sALinkTo = QStringLiteral("http://x/");
        p->sATarget = QStringLiteral("_blank");
        p->sAName = QStringLiteral("anchor");
        p->sAltText = QStringLiteral("alt");
        p->bTile = true;
        p->iExportType = 7;
        p->sEvents = QStringLiteral("ev");
        p->sExportName = QStringLiteral("name");
        p->iJPEGQuality = 2;
        p->sRollOverImage = QStringLiteral("Picture2");
        p->sRollClickImage = QStringLiteral("Picture3");
        p->sEffects = QStringLiteral("Gray");
        p->iBorderWidth = 2;
        p->lBorderColor = 0xABCDEF;
        // Gives the picture a previous object and two surfaces sized like lWidth/lHeight and
        // lWidthSmall/lHeightSmall. copyObject then checks that the previous object is shared
        // while the surfaces are not carried over.
        p->oOldObject = std::make_shared<clsObjInfo>();
        p->setHDC(std::make_unique<Surface>(40, 30));
        p->setHDCSmall(std::make_unique<Surface>(20, 15));
    } else if (auto *t = o.Text()) {
        t->lBackColor = 1;
        t->lForeColor = 2;
        t->iBorderWidth = 3;
        t->lBorderColor = 4;
        t->sText = QStringLiteral("value");
        t->iFontSize = 14;
        t->bFontBold = t->bFontItalic = t->bFontUnderline = t->bFontStrikeout = true;
        t->sFontName = QStringLiteral("Arial");
        t->iMaxLen = 20;
        t->bDisabled = true;
        t->iType = 2;
        t->sEvents = QStringLiteral("ev");
    } else if (auto *h = o.HTML()) {
        h->sText = QStringLiteral("<b>x</b>");
        h->iOverflow = 3;
    } else if (auto *b = o.Button()) {
        b->lBackColor = 1;
        b->lForeColor = 2;
        b->iBorderWidth = 3;
        b->lBorderColor = 4;
        b->sText = QStringLiteral("caption");
        b->iFontSize = 14;
        b->bFontBold = b->bFontItalic = b->bFontUnderline = b->bFontStrikeout = true;
        b->sFontName = QStringLiteral("Arial");
        b->iType = 1;
        b->bDisabled = true;
        b->sEvents = QStringLiteral("ev");
    } else if (auto *q = o.QOBFile()) {
        q->sAbsolutePath = QStringLiteral("/p/a.qob");
        q->sRelativePath = QStringLiteral("a.qob");
        q->lMinX = 5;
        q->lMinY = 6;
        // The imported page gets an object so it is not empty; copyObject then checks that the
        // page itself is shared, not duplicated.
        AddObject(*q->oPage, kTypeLabel, QStringLiteral("Inner1"));
    }
}

} // namespace

class TestModelOperations : public QObject {
    Q_OBJECT

private slots:
    // One row per accepted type code, named by ObjectTypeName. Codes 1 and 5 are absent because
    // CreateType rejects them.
    void copyObject_data()
    {
        QTest::addColumn<int>("type");
        for (const int t : {2, 3, 4, 6, 7, 8, 9})
            QTest::newRow(qPrintable(ObjectTypeName(t))) << t;
    }
    void copyObject()
    {
        QFETCH(int, type);
        clsObjInfo src;
        FillObject(src, type);
        clsObjInfo dst;
        // The target first holds a different type, so CopyObject has to switch the target's type
        // and replace its specification rather than overwrite fields of a matching one.
        FillObject(dst, type == kTypeRect ? kTypeLabel : kTypeRect); // held something else before
        // FillObject set the target's offsets to 7. Zeroing them makes the sum check below fail if
        // the source's 7s are copied.
        dst.iIncLeft = dst.iIncTop = dst.iIncRight = dst.iIncBottom = 0;
        CopyObject(src, dst);

        // The target now reports the source's type, not the one it held before.
        QCOMPARE(dst.iObjectType(), type);
        QCOMPARE(dst.sId, src.sId);
        QCOMPARE(QRect(QPoint(dst.lLeft, dst.lTop), QPoint(dst.lRight, dst.lBottom)),
                 QRect(QPoint(11, 12), QPoint(113, 114)));
        QVERIFY(dst.bSelected && dst.bProportion);
        QCOMPARE(dst.dProp, 2.5f);
        QCOMPARE(dst.iVisibleForEditor, 2);
        QVERIFY(!dst.bVisibleForHTML && !dst.bResizeX && !dst.bResizeY && !dst.bMove);
        QCOMPARE(dst.oShadow.iShadowWidth, qint16(3));
        QCOMPARE(dst.oShadow.iShadowGrade, qint16(90));
        QCOMPARE(dst.oShadow.lShadowColor, 0x123456);
        QCOMPARE(dst.oShadow.iShadowType, qint16(4));
        // Drag offsets are working values: not copied.
        QCOMPARE(dst.iIncLeft + dst.iIncTop + dst.iIncRight + dst.iIncBottom, 0);

        // Each case compares the type-specific fields with the values FillObject gave the source.
        switch (type) {
        case kTypeLabel: {
            const auto *s = src.Label();
            const auto *d = dst.Label();
            QCOMPARE(d->sText, s->sText);
            QCOMPARE(d->sFormattedText, s->sFormattedText);
            QCOMPARE(d->sShadowedText, s->sShadowedText);
            QCOMPARE(d->iTextAlign, s->iTextAlign);
            QCOMPARE(d->iExportType, s->iExportType);
            QVERIFY(d->sEvents.isEmpty()); // never copied
            break;
        }
        case kTypeRect: {
            const auto *d = dst.Rect();
            QCOMPARE(d->lBackColor, 0x112233);
            QCOMPARE(d->iBorderWidth, qint16(5));
            QCOMPARE(d->lBorderColor, 0x445566);
            QVERIFY(d->bTransparent);
            break;
        }
        case kTypePicture: {
            const auto *s = src.Picture();
            const auto *d = dst.Picture();
            QCOMPARE(d->sOrigFileName, s->sOrigFileName);
            QCOMPARE(d->sTmpFileName, s->sTmpFileName); // shared working copy
            QCOMPARE(d->iTmpType, 7);
            QCOMPARE(QSize(d->lWidth, d->lHeight), QSize(40, 30));
            QCOMPARE(QSize(d->lWidthSmall, d->lHeightSmall), QSize(20, 15));
            QCOMPARE(d->sALinkTo, s->sALinkTo);
            QCOMPARE(d->sATarget, s->sATarget);
            QCOMPARE(d->sAName, s->sAName);
            QCOMPARE(d->sAltText, s->sAltText);
            QVERIFY(d->bTile);
            QCOMPARE(d->iExportType, 7);
            QCOMPARE(d->sEvents, s->sEvents);
            QCOMPARE(d->sExportName, s->sExportName);
            QCOMPARE(d->iJPEGQuality, 2);
            QCOMPARE(d->sRollOverImage, s->sRollOverImage);
            QCOMPARE(d->sRollClickImage, s->sRollClickImage);
            QCOMPARE(d->sEffects, s->sEffects);
            QCOMPARE(d->iBorderWidth, qint16(2));
            QCOMPARE(d->lBorderColor, 0xABCDEF);
            // Only the pointer is compared, so the previous object is reached through both
            // pictures.
            QCOMPARE(d->oOldObject, s->oOldObject); // the same object
            // No image until it is loaded again from the working copy.
            QVERIFY(s->getHDC() != nullptr);
            QVERIFY(d->getHDC() == nullptr);
            QVERIFY(d->getHDCSmall() == nullptr);
            break;
        }
        case kTypeText: {
            const auto *d = dst.Text();
            QCOMPARE(d->lBackColor, 1);
            QCOMPARE(d->lForeColor, 2);
            QCOMPARE(d->iBorderWidth, qint16(3));
            QCOMPARE(d->lBorderColor, 4);
            QCOMPARE(d->sText, QStringLiteral("value"));
            QCOMPARE(d->iFontSize, qint16(14));
            QVERIFY(d->bFontBold && d->bFontItalic && d->bFontUnderline && d->bFontStrikeout);
            QCOMPARE(d->sFontName, QStringLiteral("Arial"));
            QCOMPARE(d->iMaxLen, qint16(20));
            QVERIFY(d->bDisabled);
            QCOMPARE(d->iType, 2);
            QCOMPARE(d->sEvents, QStringLiteral("ev"));
            break;
        }
        case kTypeHTML:
            QCOMPARE(dst.HTML()->sText, QStringLiteral("<b>x</b>"));
            QCOMPARE(dst.HTML()->iOverflow, 3);
            break;
        case kTypeButton: {
            const auto *d = dst.Button();
            QCOMPARE(d->lBackColor, 1);
            QCOMPARE(d->lForeColor, 2);
            QCOMPARE(d->iBorderWidth, qint16(3));
            QCOMPARE(d->lBorderColor, 4);
            QCOMPARE(d->sText, QStringLiteral("caption"));
            QCOMPARE(d->iFontSize, qint16(14));
            QVERIFY(d->bFontBold && d->bFontItalic && d->bFontUnderline && d->bFontStrikeout);
            QCOMPARE(d->sFontName, QStringLiteral("Arial"));
            QCOMPARE(d->iType, 1);
            QVERIFY(d->bDisabled);
            QCOMPARE(d->sEvents, QStringLiteral("ev"));
            break;
        }
        case kTypeQOBFile: {
            const auto *s = src.QOBFile();
            const auto *d = dst.QOBFile();
            QCOMPARE(d->sAbsolutePath, s->sAbsolutePath);
            QCOMPARE(d->sRelativePath, s->sRelativePath);
            QCOMPARE(d->lMinX, 5);
            QCOMPARE(d->lMinY, 6);
            // The imported page is shared: a change through the copy is a change of the source.
            QCOMPARE(d->oPage, s->oPage);
            // d points to a const specification, but the page is reached through a shared pointer,
            // so the page itself can still be written and the change shows up through the source.
            d->oPage->sPrefix = QStringLiteral("changed");
            QCOMPARE(s->oPage->sPrefix, QStringLiteral("changed"));
            break;
        }
        }
    }

    // An untyped source has no specification. CopyObject throws QobError before touching the
    // target, so its type, rect colour and id keep what FillObject gave them.
    void copyObjectFailures()
    {
        clsObjInfo untyped;
        clsObjInfo target;
        FillObject(target, kTypeRect);
        QVERIFY_THROWS_EXCEPTION(QobError, CopyObject(untyped, target));
        QCOMPARE(target.iObjectType(), kTypeRect); // unchanged
        QCOMPARE(target.Rect()->lBackColor, 0x112233);
        QCOMPARE(target.sId, QStringLiteral("Src1"));

        // Source and target are the same object here. The right edge 113 and the colour survive,
        // so no field is cleared before it is read.
        CopyObject(target, target); // copying onto itself keeps it
        QCOMPARE(target.Rect()->lBackColor, 0x112233);
        QCOMPARE(target.lRight, 113);
    }

    // "Return to previous label/rect" copies a picture's previous object back
    // into the picture: the source lives only through the target.
    void copyFromTheTargetsOwnPreviousObject()
    {
        // Once the inner scope ends, only the picture's oOldObject keeps the label alive, while
        // CopyObject replaces the picture specification that holds it. The checks pass only if the
        // label's values still arrive intact.
        clsObjInfo picture;
        picture.CreateType(kTypePicture);
        {
            auto label = std::make_shared<clsObjInfo>();
            FillObject(*label, kTypeLabel);
            picture.Picture()->oOldObject = label;
        }
        // previous refers into an object owned solely by the specification that the copy is about
        // to replace.
        const clsObjInfo &previous = *picture.Picture()->oOldObject;
        CopyObject(previous, picture);
        // The picture has become a label carrying the label's values, e.g. the right edge 113 set
        // by FillObject.
        QCOMPARE(picture.iObjectType(), kTypeLabel);
        QCOMPARE(picture.Label()->sFormattedText, QStringLiteral("formatted"));
        QCOMPARE(picture.lRight, 113);
    }

    // Every page property gets a value unlike the defaults, so PagePropertiesDiffer would notice
    // any property CopyPage failed to carry.
    void copyPage()
    {
        clsPage src(QSize(800, 600));
        src.sPageTitle = QStringLiteral("T");
        src.sPageDescription = QStringLiteral("D");
        src.sPageAuthor = QStringLiteral("A");
        src.sPageCopyright = QStringLiteral("C");
        src.sPageHTMLHead = QStringLiteral("H");
        src.sPageHTMLEnd = QStringLiteral("E");
        src.sPageTopCode = QStringLiteral("TC");
        src.sPageBottomCode = QStringLiteral("BC");
        src.sPageKeywords = QStringLiteral("K");
        src.sEvents = QStringLiteral("EV");
        src.bInherits = false;
        src.sPrefix = QStringLiteral("p");
        src.lPageBackColor = 1;
        src.lPageForeColor = 2;
        src.lPageLinkColor = 3;
        src.lPageVLinkColor = 4;
        src.lPageALinkColor = 5;
        src.oPicBackGround.Picture()->sOrigFileName = QStringLiteral("/bg.png");
        AddObject(src, kTypeLabel, QStringLiteral("Label1"));
        AddObject(src, kTypeRect, QStringLiteral("Rect1"));

        // With copyObjects false the target gets the properties but no objects. Its background
        // takes the source's width of 800, although the target was made 10 by 10, and keeps the
        // background file name.
        clsPage without(QSize(10, 10));
        CopyPage(src, without, false);
        QVERIFY(without.CollObjects.empty());
        QVERIFY(!PagePropertiesDiffer(src, without));
        QCOMPARE(without.oPicBackGround.lRight, 800);
        QCOMPARE(without.oPicBackGround.Picture()->sOrigFileName, QStringLiteral("/bg.png"));

        // With true the copies are appended after objects the target already had. The pointer
        // check shows they are new objects, not moved or shared ones.
        clsPage with(QSize(10, 10));
        AddObject(with, kTypeHTML, QStringLiteral("Html1"));
        CopyPage(src, with, true);
        QCOMPARE(with.CollObjects.size(), std::size_t(3)); // earlier objects stay in front
        QCOMPARE(with.CollObjects[0]->sId, QStringLiteral("Html1"));
        QCOMPARE(with.CollObjects[1]->sId, QStringLiteral("Label1"));
        QCOMPARE(with.CollObjects[2]->iObjectType(), kTypeRect);
        QVERIFY(with.CollObjects[1].get() != src.CollObjects[0].get());

        // Export settings are shared, not copied.
        QCOMPARE(with.oExport, src.oExport);
        // The flag was true before; the source sees the change because both pages hold one export
        // object.
        with.oExport->bSorting = false;
        QVERIFY(!src.oExport->bSorting);
    }

    // SortObjects orders by top, then left. B and D (top 20, left 5) come first, C (top 20, left
    // 30) next, then E (top 50, left -3) before A (top 50, left 10).
    void sortObjects()
    {
        clsPage page(QSize(10, 10));
        AddObject(page, kTypeRect, QStringLiteral("A"), 10, 50);
        AddObject(page, kTypeRect, QStringLiteral("B"), 5, 20);
        AddObject(page, kTypeRect, QStringLiteral("C"), 30, 20);
        AddObject(page, kTypeRect, QStringLiteral("D"), 5, 20);
        AddObject(page, kTypeRect, QStringLiteral("E"), -3, 50);
        const ObjectList sorted = SortObjects(std::move(page.CollObjects));
        QStringList order;
        for (const auto &o : sorted)
            order << o->sId;
        // B staying ahead of D, both at the same position, shows that equal positions keep list
        // order.
        QCOMPARE(order, (QStringList{"B", "D", "C", "E", "A"}));
        // An empty list comes back empty.
        QVERIFY(SortObjects(ObjectList()).empty());
    }

    // SortedPageCopy builds a new page, hands the copy's background object to the optional
    // callback once, and sorts the copy's objects. "High" at top 10 therefore comes before "Low"
    // at top 90.
    void sortedPageCopy()
    {
        clsPage page(QSize(10, 10));
        AddObject(page, kTypeRect, QStringLiteral("Low"), 0, 90);
        AddObject(page, kTypeRect, QStringLiteral("High"), 0, 10);
        int calls = 0;
        const auto copy = SortedPageCopy(page, [&](clsObjInfo &bg) {
            ++calls;
            QCOMPARE(bg.sId, QStringLiteral("background"));
        });
        QCOMPARE(calls, 1);
        QCOMPARE(copy->CollObjects[0]->sId, QStringLiteral("High"));
        QCOMPARE(copy->CollObjects[1]->sId, QStringLiteral("Low"));
        QCOMPARE(page.CollObjects[0]->sId, QStringLiteral("Low")); // the page itself is not changed
        // Like CopyPage, the copy shares the page's export object.
        QCOMPARE(copy->oExport, page.oExport);
        // The callback may be left out.
        QVERIFY(SortedPageCopy(page)->CollObjects.size() == 2);
    }

    // Rows 0 to 20 change a compared property and must differ. Rows 21 to 24 change the objects,
    // the export object, the background rectangle or the background tiling, none of which
    // PagePropertiesDiffer compares.
    void pagePropertiesDiffer_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("differs");
        const char *names[] = {"link", "alink", "vlink", "back", "fore", "bg orig", "bg tmp", "bg tmptype",
                               "title", "description", "author", "copyright", "end", "head", "top", "bottom",
                               "keywords", "events", "inherits", "prefix", "case only", "objects", "export",
                               "bg rect", "bg tile"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i << (i <= 20);
    }
    void pagePropertiesDiffer()
    {
        QFETCH(int, field);
        QFETCH(bool, differs);
        // a gets a title so that row 20 can change only its case. b starts as a copy of a, so the
        // two begin equal.
        clsPage a(QSize(10, 10));
        a.sPageTitle = QStringLiteral("Title");
        clsPage b(QSize(10, 10));
        CopyPage(a, b, false);
        QVERIFY(!PagePropertiesDiffer(a, b));
        // bg points into b's background picture specification; rows 5 to 7 and 24 change it.
        clsSpecPicture *bg = b.oPicBackGround.Picture();
        switch (field) {
        case 0: b.lPageLinkColor = 1; break;
        case 1: b.lPageALinkColor = 1; break;
        case 2: b.lPageVLinkColor = 1; break;
        case 3: b.lPageBackColor = 1; break;
        case 4: b.lPageForeColor = 1; break;
        case 5: bg->sOrigFileName = QStringLiteral("x"); break;
        case 6: bg->sTmpFileName = QStringLiteral("x"); break;
        case 7: bg->iTmpType = 7; break;
        case 8: b.sPageTitle = QStringLiteral("x"); break;
        case 9: b.sPageDescription = QStringLiteral("x"); break;
        case 10: b.sPageAuthor = QStringLiteral("x"); break;
        case 11: b.sPageCopyright = QStringLiteral("x"); break;
        case 12: b.sPageHTMLEnd = QStringLiteral("x"); break;
        case 13: b.sPageHTMLHead = QStringLiteral("x"); break;
        case 14: b.sPageTopCode = QStringLiteral("x"); break;
        case 15: b.sPageBottomCode = QStringLiteral("x"); break;
        case 16: b.sPageKeywords = QStringLiteral("x"); break;
        case 17: b.sEvents = QStringLiteral("x"); break;
        case 18: b.bInherits = false; break;
        case 19: b.sPrefix = QStringLiteral("x"); break;
        // "Title" becomes "title" and the pages differ, so the string comparison is
        // case-sensitive.
        case 20: b.sPageTitle = QStringLiteral("title"); break;
        case 21: AddObject(b, kTypeLabel, QStringLiteral("Label1")); break;
        // A fresh export object with a flag set: neither the pointer nor the contents of oExport
        // count.
        case 22: b.oExport = std::make_shared<clsExport>(); b.oExport->bDyn = true; break;
        case 23: b.oPicBackGround.lRight = 5; break;
        case 24: bg->bTile = false; break;
        }
        QCOMPARE(PagePropertiesDiffer(a, b), differs);
        // Checked both ways, so the result must not depend on the order of the arguments.
        QCOMPARE(PagePropertiesDiffer(b, a), differs);
    }

    // RenameIdReferences replaces a field only when the whole field equals the old id,
    // case-sensitively. It covers page events, roll-over ids, events and label text.
    void renameIdReferences()
    {
        clsPage page(QSize(10, 10));
        // The page's own events hold a reference too.
        page.sEvents = S6 + QStringLiteral("Pic1") + S6 + QStringLiteral("x") + S5;
        clsSpecPicture *a = AddObject(page, kTypePicture, QStringLiteral("Pic1")).Picture();
        clsSpecPicture *b = AddObject(page, kTypePicture, QStringLiteral("Pic10")).Picture();
        a->sRollOverImage = QStringLiteral("Pic1");
        a->sRollClickImage = QStringLiteral("Pic10");
        b->sRollOverImage = QStringLiteral("Pic10");
        b->sRollClickImage = QStringLiteral("pic1"); // case differs: kept
        // Inside an id, at the end of an entry, and an id right after another.
        a->sEvents = QStringLiteral("onclick") + S6 + QStringLiteral("Show") + S6 + QStringLiteral("Pic10") + S6
            + QStringLiteral("Pic1") + S5 + QStringLiteral("onmouseover") + S6 + QStringLiteral("Pic1") + S6
            + QStringLiteral("Pic1") + S6 + QStringLiteral("XPic1") + S6 + QStringLiteral("Pic1x") + S5;
        // A label's formatted text, a text field's events and a button's events may all hold
        // references.
        clsSpecLabel *label = AddObject(page, kTypeLabel, QStringLiteral("Label1")).Label();
        label->sFormattedText = QStringLiteral("a") + S6 + QStringLiteral("Pic1") + S6 + QStringLiteral("b");
        clsSpecText *text = AddObject(page, kTypeText, QStringLiteral("Text1")).Text();
        text->sEvents = S6 + QStringLiteral("Pic1") + S5;
        clsSpecButton *button = AddObject(page, kTypeButton, QStringLiteral("Button1")).Button();
        button->sEvents = S6 + QStringLiteral("Pic1") + S6;
        clsSpecHTML *html = AddObject(page, kTypeHTML, QStringLiteral("Html1")).HTML();
        html->sText = S6 + QStringLiteral("Pic1") + S6;
        // An imported page whose picture refers to Pic1; the rename must stay on the host page.
        clsObjInfo &import = AddObject(page, kTypeQOBFile, QStringLiteral("QOBFile1"));
        clsSpecPicture *inner = AddObject(*import.QOBFile()->oPage, kTypePicture, QStringLiteral("P")).Picture();
        inner->sRollOverImage = QStringLiteral("Pic1");

        RenameIdReferences(QStringLiteral("Pic1"), QStringLiteral("Pic2"), page);

        QCOMPARE(page.sEvents, S6 + QStringLiteral("Pic2") + S6 + QStringLiteral("x") + S5);
        QCOMPARE(a->sRollOverImage, QStringLiteral("Pic2"));
        // Pic10 only starts with Pic1, so it is kept.
        QCOMPARE(a->sRollClickImage, QStringLiteral("Pic10"));
        QCOMPARE(b->sRollOverImage, QStringLiteral("Pic10"));
        QCOMPARE(b->sRollClickImage, QStringLiteral("pic1"));
        // In a->sEvents, the Pic1 field after Pic10 and the two adjacent Pic1 fields change, while
        // Pic10, XPic1 and Pic1x do not.
        QCOMPARE(a->sEvents, QStringLiteral("onclick") + S6 + QStringLiteral("Show") + S6 + QStringLiteral("Pic10") + S6
                                 + QStringLiteral("Pic2") + S5 + QStringLiteral("onmouseover") + S6
                                 + QStringLiteral("Pic2") + S6 + QStringLiteral("Pic2") + S6 + QStringLiteral("XPic1")
                                 + S6 + QStringLiteral("Pic1x") + S5);
        QCOMPARE(label->sFormattedText, QStringLiteral("a") + S6 + QStringLiteral("Pic2") + S6 + QStringLiteral("b"));
        QCOMPARE(text->sEvents, S6 + QStringLiteral("Pic2") + S5);
        QCOMPARE(button->sEvents, S6 + QStringLiteral("Pic2") + S6);
        QCOMPARE(html->sText, S6 + QStringLiteral("Pic1") + S6); // HTML blocks hold no references
        QCOMPARE(inner->sRollOverImage, QStringLiteral("Pic1")); // imported pages are not touched
    }

    // RenamePrefixReferences rewrites references to ids of this page under the new prefix, and can
    // turn them back.
    void renamePrefixReferences()
    {
        clsPage page(QSize(10, 10));
        clsSpecPicture *a = AddObject(page, kTypePicture, QStringLiteral("Pic1")).Picture();
        AddObject(page, kTypePicture, QStringLiteral("Pic2"));
        a->sRollOverImage = QStringLiteral("Pic2");
        a->sEvents = S6 + QStringLiteral("Pic1") + S5;
        // Old prefix empty, new "np": the roll-over id Pic2 and the event reference Pic1 both name
        // objects on this page, so both become "[np]...".
        RenamePrefixReferences(QString(), QStringLiteral("np"), page);
        QCOMPARE(a->sRollOverImage, QStringLiteral("[np]Pic2"));
        QCOMPARE(a->sEvents, S6 + QStringLiteral("[np]Pic1") + S5);
        // A blank new prefix counts as none, as in QualifiedId, so the brackets are removed again.
        RenamePrefixReferences(QStringLiteral("np"), QStringLiteral("  "), page);
        QCOMPARE(a->sRollOverImage, QStringLiteral("Pic2"));
        QCOMPARE(a->sEvents, S6 + QStringLiteral("Pic1") + S5);
    }

    // CheckPageIds hands the conflict text to the interaction object; RecordingInteraction keeps
    // it in conflicts.
    void checkPageIds()
    {
        clsPage page(QSize(10, 10));
        AddObject(page, kTypeLabel, QStringLiteral("Label1"));
        clsObjInfo &import = AddObject(page, kTypeQOBFile, QStringLiteral("QOBFile1"));
        clsPage &inner = *import.QOBFile()->oPage;
        AddObject(inner, kTypeLabel, QStringLiteral("Label1"));

        qobtest::RecordingInteraction ui;
        // Label1 on the page and Label1 in the imported page (neither has a prefix) collide. The
        // line names both ids and both page paths, joined by slashes, and ends in CRLF.
        CheckPageIds(page, ui);
        QCOMPARE(ui.conflicts,
                 QStringList{QStringLiteral("'Label1' ('Page') has the same id of 'Label1' ('Page/QOBFile1').\r\n")});

        // Case is ignored; imported page file objects are not checked themselves;
        // the page path goes down every level; a prefix keeps ids apart.
        AddObject(page, kTypeRect, QStringLiteral("label1"));
        AddObject(page, kTypeRect, QStringLiteral("qobfile1"));
        // LABEL1 two levels down is reported with the path Page/QOBFile1/QOBFile9.
        clsObjInfo &deeper = AddObject(inner, kTypeQOBFile, QStringLiteral("QOBFile9"));
        AddObject(*deeper.QOBFile()->oPage, kTypeRect, QStringLiteral("LABEL1"));
        // QOBFile2's page has prefix p. Its two Label1 objects conflict with each other but not
        // with the host's Label1.
        clsObjInfo &prefixed = AddObject(page, kTypeQOBFile, QStringLiteral("QOBFile2"));
        prefixed.QOBFile()->oPage->sPrefix = QStringLiteral("p");
        AddObject(*prefixed.QOBFile()->oPage, kTypeLabel, QStringLiteral("Label1"));
        AddObject(*prefixed.QOBFile()->oPage, kTypeLabel, QStringLiteral("Label1"));
        // IdConflictReport returns all lines as one string, in the order shown.
        QCOMPARE(IdConflictReport(page),
                 QStringLiteral("'Label1' ('Page') has the same id of 'Label1' ('Page/QOBFile1').\r\n"
                                "'Label1' ('Page') has the same id of 'LABEL1' ('Page/QOBFile1/QOBFile9').\r\n"
                                "'Label1' ('Page') has the same id of 'label1' ('Page').\r\n"
                                "'[p]Label1' ('Page/QOBFile2') has the same id of 'Label1' ('Page/QOBFile2').\r\n"));

        // A translated line; values holding placeholders are not expanded again.
        clsPage odd(QSize(10, 10));
        AddObject(odd, kTypeLabel, QStringLiteral("%2"));
        AddObject(odd, kTypeLabel, QStringLiteral("%2"));
        // In the template, %1 and %3 take the two ids and %2 and %4 their page paths, here both
        // "Page". The ids "%2" land in the text unchanged instead of being replaced by a path.
        QCOMPARE(IdConflictReport(odd, QStringLiteral("%3=%1 in %4/%2")), QStringLiteral("%2=%2 in Page/Page\r\n"));

        // Nothing to report: nothing shown.
        qobtest::RecordingInteraction quiet;
        // With no duplicates, CheckPageIds records nothing.
        clsPage clean(QSize(10, 10));
        AddObject(clean, kTypeLabel, QStringLiteral("Label1"));
        AddObject(clean, kTypeLabel, QStringLiteral("Label2"));
        CheckPageIds(clean, quiet);
        QVERIFY(quiet.conflicts.isEmpty());
    }

    // ListPictureIds appends picture ids. The third argument takes in imported pages, the fourth
    // appends the type name in parentheses, and a non-empty second string is appended in
    // parentheses to this page's own entries.
    void listPictureIds()
    {
        clsPage page(QSize(10, 10));
        page.sPrefix = QStringLiteral("m");
        AddObject(page, kTypePicture, QStringLiteral("Picture1"));
        AddObject(page, kTypeLabel, QStringLiteral("Label1"));
        clsObjInfo &import = AddObject(page, kTypeQOBFile, QStringLiteral("QOBFile1"));
        AddObject(*import.QOBFile()->oPage, kTypePicture, QStringLiteral("Picture1"));
        AddObject(page, kTypePicture, QStringLiteral("Picture2"));

        QStringList list{QString()}; // entries are appended to what the list holds
        ListPictureIds(page, QString(), true, false, list);
        // Own pictures carry the page prefix. The imported page has no prefix, so its picture
        // shows plainly, followed by the import object's id. Labels are skipped and entries follow
        // list order.
        QCOMPARE(list, (QStringList{"", "[m]Picture1", "Picture1 (QOBFile1)", "[m]Picture2"}));

        list.clear();
        ListPictureIds(page, QString(), false, true, list);
        // Without imported pages only the two own pictures remain, each with its type.
        QCOMPARE(list, (QStringList{"[m]Picture1 (Picture)", "[m]Picture2 (Picture)"}));

        list.clear();
        ListPictureIds(page, QStringLiteral("X"), true, true, list);
        // Index 0 is the first own picture; index 1 is the imported one, which gets its import
        // suffix instead of X.
        QCOMPARE(list.at(1), QStringLiteral("Picture1 (Picture) (QOBFile1)"));
        QCOMPARE(list.at(2), QStringLiteral("[m]Picture2 (Picture) (X)"));
        // StripIdSuffix removes both parenthesised suffixes.
        QCOMPARE(StripIdSuffix(list.at(1)), QStringLiteral("Picture1"));
    }

    // ColorToHTML takes red from the low byte, green from the next and blue from the third, and
    // writes #RRGGBB. For example 0x00C0FF gives red FF, green C0, blue 00, so #FFC000. Only the
    // low 24 bits count: 0x80000005 has red 05, giving #050000.
    void colorToHtml_data()
    {
        QTest::addColumn<qint32>("color");
        QTest::addColumn<QString>("html");
        QTest::newRow("blue") << qint32(0xFF0000) << "#0000FF";
        QTest::newRow("red") << qint32(255) << "#FF0000";
        QTest::newRow("black") << qint32(0) << "#000000";
        QTest::newRow("light yellow") << qint32(0x80FFFF) << "#FFFF80";
        QTest::newRow("orange") << qint32(0x00C0FF) << "#FFC000";
        QTest::newRow("system colour") << qint32(0x80000005u) << "#050000";
        QTest::newRow("minus one") << qint32(-1) << "#FFFFFF";
        // Stray high bits never shift the channels.
        QTest::newRow("seven digits") << qint32(0x01FF0000) << "#0000FF";
    }
    void colorToHtml()
    {
        QFETCH(qint32, color);
        QFETCH(QString, html);
        QCOMPARE(ColorToHTML(color), html);
    }

    // HTMLToColor reverses the byte order, e.g. "#0000FF" gives 0xFF0000. The hash and letter case
    // do not matter, and empty or hash-only text gives 0. The other rows fix the results for
    // short, long or malformed text.
    void htmlToColor_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<qint32>("color");
        QTest::newRow("blue") << "#0000FF" << qint32(0xFF0000);
        QTest::newRow("orange") << "#FFC000" << qint32(0x00C0FF);
        QTest::newRow("no hash, lower case") << "ffc000" << qint32(0x00C0FF);
        QTest::newRow("short") << "abc" << qint32(0xBC0A00);
        QTest::newRow("empty") << "" << qint32(0);
        QTest::newRow("hash only") << "#" << qint32(0);
        QTest::newRow("long") << "#123456789" << qint32(0x563412);
        QTest::newRow("stops at bad digit") << "#12G456" << qint32(0x56);
        QTest::newRow("nothing readable") << "#GG0000" << qint32(0);
        QTest::newRow("two hashes") << "##FFFFF" << qint32(0xFFFF);
    }
    void htmlToColor()
    {
        QFETCH(QString, html);
        QFETCH(qint32, color);
        QCOMPARE(HTMLToColor(html), color);
    }

    void textHelpers()
    {
        // MakeIdentifier turns hyphens into underscores and drops spaces, punctuation and
        // non-ASCII letters. From "ä-é_Z9!" only the hyphen (as an underscore), the underscore, Z
        // and 9 remain.
        QCOMPARE(MakeIdentifier(QStringLiteral("my-pic 2")), QStringLiteral("my_pic2"));
        QCOMPARE(MakeIdentifier(QStringLiteral("ä-é_Z9!")), QStringLiteral("__Z9"));
        // KeepAlphanumeric keeps only ASCII letters and digits, so accented letters, "²", blanks
        // and underscores go.
        QCOMPARE(KeepAlphanumeric(QStringLiteral("a-b_c")), QStringLiteral("abc"));
        QCOMPARE(KeepAlphanumeric(QStringLiteral("Ünï 12²")), QStringLiteral("n12"));

        // StripIdSuffix trims blanks and cuts from the first " (", so "Pic1(x)", which has no
        // blank before the parenthesis, stays whole.
        QCOMPARE(StripIdSuffix(QStringLiteral("  [p]Pic1 (Picture) (QOBFile1)")), QStringLiteral("[p]Pic1"));
        QCOMPARE(StripIdSuffix(QStringLiteral(" Pic1 ")), QStringLiteral("Pic1"));
        QCOMPARE(StripIdSuffix(QStringLiteral("Pic1(x)")), QStringLiteral("Pic1(x)"));
        // PlainId drops the suffix and the prefix brackets. PlainQualifiedId joins prefix and id
        // without brackets and ignores a blank prefix.
        QCOMPARE(PlainId(QStringLiteral("[p]Pic1 (Picture)")), QStringLiteral("pPic1"));
        QCOMPARE(PlainQualifiedId(QStringLiteral("p"), QStringLiteral("Pic1")), QStringLiteral("pPic1"));
        QCOMPARE(PlainQualifiedId(QStringLiteral(" "), QStringLiteral("Pic1")), QStringLiteral("Pic1"));

        // FindInList returns a 1-based position, or 0 if absent. With the flag true case is
        // ignored, so "BETA" matches "beta" at 2; with false only the exact "BETA" at 3 matches.
        const QStringList list{"Alpha", "beta", "BETA"};
        QCOMPARE(FindInList(QStringLiteral("BETA"), list, false), 3);
        QCOMPARE(FindInList(QStringLiteral("BETA"), list, true), 2);
        QCOMPARE(FindInList(QStringLiteral("alpha"), list, false), 0);
        QCOMPARE(FindInList(QStringLiteral("x"), QStringList(), true), 0);

        // A zero or negative count gives an empty string.
        QCOMPARE(RepeatText(3, QStringLiteral("ab")), QStringLiteral("ababab"));
        QCOMPARE(RepeatText(0, QStringLiteral("ab")), QString());
        QCOMPARE(RepeatText(-5, QStringLiteral("ab")), QString());

        // Only leading and trailing backslashes are removed, so the one between a and b stays; a
        // string of only backslashes becomes empty.
        QCOMPARE(TrimBackslashes(QStringLiteral("\\\\a\\b\\")), QStringLiteral("a\\b"));
        QCOMPARE(TrimBackslashes(QStringLiteral("\\\\")), QString());
    }
};

QTEST_GUILESS_MAIN(TestModelOperations)
#include "tst_model_operations.moc"
