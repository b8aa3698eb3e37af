// The page, the object, types, ids and their lookup.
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

#include <QRandomGenerator>
#include <QtTest>

using namespace qob;

namespace {

// Appends a typed object with the given id; position fields keep their defaults.
clsObjInfo &AddObject(clsPage &page, qint32 type, const QString &id)
{
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(type);
    object->sId = id;
    page.CollObjects.push_back(std::move(object));
    return *page.CollObjects.back();
}

// An imported page file object holding a fresh page with the given prefix.
clsPage &AddImport(clsPage &host, const QString &id, const QString &innerPrefix)
{
    // The returned page is held by the import specification's shared pointer and lives as long as
    // that object keeps it.
    clsObjInfo &object = AddObject(host, kTypeQOBFile, id);
    object.QOBFile()->oPage->sPrefix = innerPrefix;
    return *object.QOBFile()->oPage;
}

// The id rule as written: try stem + 1, stem + 2, ... with the plain lookup.
QString LiteralNewId(const clsPage &page, qint32 type)
{
    const QString stem = ObjectTypeName(type);
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        // The candidate is qualified with the page's prefix before the lookup, which also searches
        // imported pages under their own prefixes.
        if (!ObjectIdExists(QualifiedId(page.sPrefix, candidate), page))
            return candidate;
    }
}

// The object is never added to the page, so calling this leaves the page as it was and returns the
// id a new object would get now.
QString AssignedId(const clsPage &page, qint32 type)
{
    clsObjInfo object;
    object.CreateType(type);
    object.AssignNewWidgetID(page);
    return object.sId;
}

// The seven codes CreateType accepts; the random edits pick from them.
const qint32 kAllTypes[] = {kTypeLabel, kTypeRect, kTypePicture, kTypeText, kTypeHTML, kTypeButton, kTypeQOBFile};

} // namespace

class TestModelPage : public QObject {
    Q_OBJECT

private slots:
    void newPageDefaults()
    {
        // A sized page starts with no objects, the colours below, inheritance on, no prefix, no
        // events and an export object.
        clsPage page(QSize(1280, 800));
        QVERIFY(page.CollObjects.empty());
        QCOMPARE(ColorToHTML(page.lPageBackColor), QStringLiteral("#FFFFFF"));
        QCOMPARE(ColorToHTML(page.lPageForeColor), QStringLiteral("#000000"));
        QCOMPARE(ColorToHTML(page.lPageLinkColor), QStringLiteral("#0000FF"));
        QCOMPARE(ColorToHTML(page.lPageVLinkColor), QStringLiteral("#800080"));
        QCOMPARE(ColorToHTML(page.lPageALinkColor), QStringLiteral("#FF0000"));
        QVERIFY(page.bInherits);
        QVERIFY(page.sPrefix.isEmpty());
        QVERIFY(page.sEvents.isEmpty());
        QVERIFY(page.oExport != nullptr);

        // The background object is a tiled picture covering the whole page, with no image loaded.
        const clsObjInfo &bg = page.oPicBackGround;
        QCOMPARE(bg.iObjectType(), kTypePicture);
        QCOMPARE(bg.sId, QStringLiteral("background"));
        QCOMPARE(QRect(QPoint(bg.lLeft, bg.lTop), QPoint(bg.lRight, bg.lBottom)),
                 QRect(QPoint(0, 0), QPoint(1280, 800)));
        QVERIFY(bg.Picture() != nullptr);
        QVERIFY(bg.Picture()->bTile);
        QVERIFY(bg.Picture()->getHDC() == nullptr);

        // Without a GUI application (this test) the screen is 1024 x 768.
        clsPage headless;
        QCOMPARE(clsPage::DefaultScreenSize(), QSize(1024, 768));
        QCOMPARE(headless.oPicBackGround.lRight, 1024);
        QCOMPARE(headless.oPicBackGround.lBottom, 768);
    }

    // A fresh object has no type and no specification. Its shadow angle defaults to 315, which
    // shadowOffset maps to the lower right.
    void newObjectDefaults()
    {
        clsObjInfo o;
        QCOMPARE(o.iObjectType(), kTypeNone);
        QVERIFY(o.objSpec == nullptr);
        QCOMPARE(QRect(QPoint(o.lLeft, o.lTop), QPoint(o.lRight, o.lBottom)), QRect(QPoint(0, 0), QPoint(10, 10)));
        QCOMPARE(o.dProp, 1.0f);
        QVERIFY(!o.bSelected && !o.bProportion);
        QCOMPARE(o.iVisibleForEditor, 0);
        QVERIFY(o.bVisibleForHTML && o.bMove && o.bResizeX && o.bResizeY);
        QCOMPARE(o.oShadow.iShadowWidth, qint16(0));
        QCOMPARE(o.oShadow.iShadowGrade, qint16(315));
        QCOMPARE(o.oShadow.lShadowColor, 0x999999);
        QCOMPARE(o.oShadow.iShadowType, qint16(0));
    }

    // Code 5 is absent because CreateType rejects it; note the stem spelling "Html".
    void createType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stem");
        QTest::newRow("label") << 2 << "Label";
        QTest::newRow("rect") << 3 << "Rect";
        QTest::newRow("picture") << 4 << "Picture";
        QTest::newRow("text") << 6 << "Text";
        QTest::newRow("html") << 7 << "Html";
        QTest::newRow("button") << 8 << "Button";
        QTest::newRow("qobfile") << 9 << "QOBFile";
    }
    void createType()
    {
        QFETCH(int, type);
        QFETCH(QString, stem);
        clsObjInfo o;
        // The object starts as a rect with a changed colour. For type 3 the colour is back to the
        // default 0xC0C0C0, not 1, so CreateType builds a fresh specification instead of keeping
        // the old one.
        o.CreateType(kTypeRect);
        o.Rect()->lBackColor = 1;
        o.CreateType(type);
        QCOMPARE(o.iObjectType(), type);
        QCOMPARE(ObjectTypeName(type), stem);
        // Exactly one typed view answers, and it is the type's class with defaults.
        const int views = int(o.Label() != nullptr) + int(o.Rect() != nullptr) + int(o.Picture() != nullptr)
            + int(o.Text() != nullptr) + int(o.HTML() != nullptr) + int(o.Button() != nullptr)
            + int(o.QOBFile() != nullptr);
        QCOMPARE(views, 1);
        switch (type) {
        case 2: QVERIFY(o.Label()); break;
        case 3: QVERIFY(o.Rect()); QCOMPARE(o.Rect()->lBackColor, 0xC0C0C0); break;
        case 4: QVERIFY(o.Picture()); break;
        case 6: QVERIFY(o.Text()); break;
        case 7: QVERIFY(o.HTML()); break;
        case 8: QVERIFY(o.Button()); break;
        // An import object gets a page of its own on creation.
        case 9: QVERIFY(o.QOBFile()); QVERIFY(o.QOBFile()->oPage); break;
        }
    }

    void createTypeRejectsUnknownCodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("5") << 5;
        QTest::newRow("10") << 10;
        QTest::newRow("-2") << -2;
    }
    // Any code outside the accepted set throws QobError with kErrUnknown and a fixed message
    // before anything changes. The label text "kept" survives, and ObjectTypeName answers "?".
    void createTypeRejectsUnknownCodes()
    {
        QFETCH(int, type);
        clsObjInfo o;
        o.CreateType(kTypeLabel);
        o.Label()->sText = QStringLiteral("kept");
        try {
            o.CreateType(type);
            QFAIL("CreateType accepted an unknown code");
        } catch (const QobError &e) {
            QCOMPARE(e.code(), kErrUnknown);
            QCOMPARE(e.description(), QStringLiteral("Object type unknown!"));
        }
        // The object is left as it was.
        QCOMPARE(o.iObjectType(), kTypeLabel);
        QVERIFY(o.Label());
        QCOMPARE(o.Label()->sText, QStringLiteral("kept"));
        QCOMPARE(ObjectTypeName(type), QStringLiteral("?"));
    }

    // QualifiedId wraps the prefix in brackets. A prefix of blanks counts as none, but a prefix
    // with text keeps its blanks as stored.
    void qualifiedId_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no prefix") << "" << "Label1" << "Label1";
        QTest::newRow("prefix") << "p1" << "Label1" << "[p1]Label1";
        QTest::newRow("blanks only") << "   " << "Label1" << "Label1";
        QTest::newRow("blanks kept as stored") << " p " << "Rect2" << "[ p ]Rect2";
    }
    void qualifiedId()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(QualifiedId(prefix, id), expected);
    }

    // The lookup searches this page under its prefix and imported pages under theirs, comparing
    // case-sensitively.
    void findByQualifiedId()
    {
        clsPage page(QSize(100, 100));
        page.sPrefix = QStringLiteral("p1");
        clsObjInfo &label = AddObject(page, kTypeLabel, QStringLiteral("Label1"));
        clsPage &inner = AddImport(page, QStringLiteral("QOBFile1"), QStringLiteral("sub"));
        clsObjInfo &text = AddObject(inner, kTypeText, QStringLiteral("Text1"));
        clsObjInfo &after = AddObject(page, kTypeText, QStringLiteral("Text1"));

        QCOMPARE(FindObjectByQualifiedId(QStringLiteral("[p1]Label1"), page), &label);
        // The plain id misses because the page's prefix is p1.
        QVERIFY(!FindObjectByQualifiedId(QStringLiteral("Label1"), page));
        QVERIFY(!FindObjectByQualifiedId(QStringLiteral("[p1]label1"), page)); // case-sensitive
        // The imported page's object is found under that page's prefix, sub.
        QCOMPARE(FindObjectByQualifiedId(QStringLiteral("[sub]Text1"), page), &text);
        QCOMPARE(FindObjectByQualifiedId(QStringLiteral("[p1]Text1"), page), &after);
        // The import object itself is found under the host's prefix.
        QCOMPARE(FindObjectByQualifiedId(QStringLiteral("[p1]QOBFile1"), page)->iObjectType(), kTypeQOBFile);
        QVERIFY(ObjectIdExists(QStringLiteral("[sub]Text1"), page));
        QVERIFY(!ObjectIdExists(QStringLiteral("[sub]Text2"), page));

        // The first match in list order wins, the imported page searched in place.
        inner.sPrefix = QStringLiteral("p1");
        // Both prefixes are now p1. The import object stands before `after` in the list, so the
        // imported Text1 is found first.
        QCOMPARE(FindObjectByQualifiedId(QStringLiteral("[p1]Text1"), page), &text);
    }

    void importCycleDoesNotHang()
    {
        // Pages read from files cannot import themselves, but a page built in
        // memory can; the lookups must still end.
        auto a = std::make_shared<clsPage>(QSize(10, 10));
        clsPage &b = AddImport(*a, QStringLiteral("QOBFile1"), QString());
        AddObject(b, kTypeLabel, QStringLiteral("Label1"));
        clsObjInfo &back = AddObject(b, kTypeQOBFile, QStringLiteral("QOBFile2"));
        back.QOBFile()->oPage = a;

        QVERIFY(ObjectIdExists(QStringLiteral("Label1"), *a));
        QVERIFY(!ObjectIdExists(QStringLiteral("Nothing"), *a));
        // Label1 and QOBFile1/QOBFile2 are taken, so the next ids are Label2 and QOBFile3.
        QCOMPARE(AssignedId(*a, kTypeLabel), QStringLiteral("Label2"));
        QCOMPARE(AssignedId(*a, kTypeQOBFile), QStringLiteral("QOBFile3"));
        QStringList list;
        ListPictureIds(*a, QString(), true, false, list);
        // No picture exists anywhere in the cycle, so nothing is listed.
        QVERIFY(list.isEmpty());
        QCOMPARE(IdConflictReport(*a), QString());
        back.QOBFile()->oPage.reset(); // break the ownership cycle
    }

    // ShadowOffset(distance, angle) steps the distance in one of eight directions for multiples of
    // 45 from 0 to 315, with y growing downward (90 gives (0,-4)). Any other angle, including 30,
    // 360 and -45, gives (0,0).
    void shadowOffset_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("0") << 0 << QPoint(4, 0);
        QTest::newRow("45") << 45 << QPoint(4, -4);
        QTest::newRow("90") << 90 << QPoint(0, -4);
        QTest::newRow("135") << 135 << QPoint(-4, -4);
        QTest::newRow("180") << 180 << QPoint(-4, 0);
        QTest::newRow("225") << 225 << QPoint(-4, 4);
        QTest::newRow("270") << 270 << QPoint(0, 4);
        QTest::newRow("315") << 315 << QPoint(4, 4);
        QTest::newRow("30") << 30 << QPoint(0, 0);
        QTest::newRow("360") << 360 << QPoint(0, 0);
        QTest::newRow("-45") << -45 << QPoint(0, 0);
    }
    void shadowOffset()
    {
        QFETCH(int, grade);
        QFETCH(QPoint, offset);
        QCOMPARE(ShadowOffset(4, grade), offset);
    }

    void assignNewWidgetId_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        // All ids are placed as label objects. Only the exact text stem + number blocks: Label01,
        // Label11, Label1x and label1 do not block Label1, and ids with other stems never matter.
        QTest::newRow("gap") << "" << QStringList{"Label1", "Label3"} << 2 << "Label2";
        QTest::newRow("empty page") << "" << QStringList{} << 3 << "Rect1";
        QTest::newRow("other stems do not block") << "" << QStringList{"Rect1", "Html1"} << 2 << "Label1";
        QTest::newRow("leading zero does not block") << "" << QStringList{"Label01", "Label2"} << 2 << "Label1";
        QTest::newRow("case-sensitive") << "" << QStringList{"label1"} << 2 << "Label1";
        QTest::newRow("longer id does not block") << "" << QStringList{"Label1x", "Label11"} << 2 << "Label1";
        // The page's own objects are qualified with p just like the candidate, so Picture1 and
        // Picture2 block and Picture3 comes out.
        QTest::newRow("prefixed page") << "p" << QStringList{"Picture1", "Picture2"} << 4 << "Picture3";
        // A number too large for an integer does not change the result: Text1 is taken, so Text2.
        QTest::newRow("huge number ignored") << "" << QStringList{"Text1", "Text99999999999999999999"} << 6
                                             << "Text2";
        // The untyped object uses the stem "?", so "?1" blocks and "?2" comes out.
        QTest::newRow("unknown type stem") << "" << QStringList{"?1"} << 0 << "?2";
    }
    void assignNewWidgetId()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, ids);
        QFETCH(int, type);
        QFETCH(QString, expected);
        clsPage page(QSize(10, 10));
        page.sPrefix = prefix;
        for (const QString &id : ids)
            AddObject(page, kTypeLabel, id);
        clsObjInfo o;
        // CreateType would throw for code 0, so that object stays untyped.
        if (type != 0)
            o.CreateType(type);
        o.AssignNewWidgetID(page);
        QCOMPARE(o.sId, expected);
        if (type != 0)
            QCOMPARE(o.sId, LiteralNewId(page, type));
    }

    void importedPagesBlockIds()
    {
        // Same (empty) prefix: Text1 in the imported page blocks Text1 here.
        clsPage host(QSize(10, 10));
        clsPage &inner = AddImport(host, QStringLiteral("QOBFile1"), QString());
        AddObject(inner, kTypeText, QStringLiteral("Text1"));
        // Both pages lack a prefix, so the imported Text1 has the same qualified id as a new Text1
        // here.
        QCOMPARE(AssignedId(host, kTypeText), QStringLiteral("Text2"));

        // Different prefixes: both can exist.
        inner.sPrefix = QStringLiteral("imp");
        // "[imp]Text1" differs from the host's plain "Text1", so Text1 is free again.
        QCOMPARE(AssignedId(host, kTypeText), QStringLiteral("Text1"));
        host.sPrefix = QStringLiteral("imp"); // same prefix again: blocked
        QCOMPARE(AssignedId(host, kTypeText), QStringLiteral("Text2"));
        host.sPrefix = QStringLiteral("main");
        QCOMPARE(AssignedId(host, kTypeText), QStringLiteral("Text1"));

        // Nested two levels down, changed after the first lookup.
        host.sPrefix.clear();
        inner.sPrefix.clear();
        clsPage &deeper = AddImport(inner, QStringLiteral("QOBFile1"), QString());
        AddObject(deeper, kTypeText, QStringLiteral("Text2"));
        // Text1 in the imported page and Text2 two levels down are both taken, so Text3.
        QCOMPARE(AssignedId(host, kTypeText), QStringLiteral("Text3"));
        deeper.CollObjects.back()->sId = QStringLiteral("Text5");
        // Renaming the deep object directly, with no call that informs the model, frees Text2.
        QCOMPARE(AssignedId(host, kTypeText), QStringLiteral("Text2"));
        // QOBFile1 is taken on the host and on the imported page, both without prefix, so
        // QOBFile2.
        QCOMPARE(AssignedId(host, kTypeQOBFile), QStringLiteral("QOBFile2"));

        // An id read from a file may hold brackets: in an imported page without
        // prefix, "[a]Label1" is the qualified id of Label1 on a page prefixed "a".
        clsPage prefixed(QSize(10, 10));
        prefixed.sPrefix = QStringLiteral("a");
        AddObject(AddImport(prefixed, QStringLiteral("QOBFile1"), QString()), kTypeLabel, QStringLiteral("[a]Label1"));
        // In prefixed, the new id is Label2 and the literal rule agrees.
        QCOMPARE(AssignedId(prefixed, kTypeLabel), QStringLiteral("Label2"));
        QCOMPARE(LiteralNewId(prefixed, kTypeLabel), QStringLiteral("Label2"));
    }

    // The cache behind AssignNewWidgetID must follow every kind of direct
    // change of the public fields.
    void assignFollowsDirectChanges()
    {
        clsPage page(QSize(10, 10));
        for (int i = 0; i < 5; ++i) {
            // Each object is already in the list with an empty id when it gets its id, so the five
            // become Label1 to Label5.
            clsObjInfo &o = AddObject(page, kTypeLabel, QString());
            o.AssignNewWidgetID(page);
        }
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label6"));

        // In-place edit of a text the index has seen (no new assignment).
        page.CollObjects[1]->sId[5] = u'7'; // Label2 -> Label7
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));
        // Restoring Label2 by chop and append blocks it again, so the next id is Label6.
        page.CollObjects[1]->sId.chop(1);
        page.CollObjects[1]->sId.append(u'2');
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label6"));

        // Removal and reordering.
        page.CollObjects.erase(page.CollObjects.begin() + 2); // Label3
        // The list is now Label1, Label2, Label4, Label5, so Label3 is free.
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));
        // The swap gives Label2, Label1, Label4, Label5; order does not change the answer.
        std::swap(page.CollObjects[0], page.CollObjects[1]);
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));

        // The prefix of the page asked about.
        page.sPrefix = QStringLiteral("x");
        // The prefix x applies to the candidate and the page's own objects alike, so Label3 stays
        // free.
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));
        // The prefix becomes a single blank, which counts as no prefix.
        page.sPrefix[0] = u' ';
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));

        // A type change turning an object into an imported page.
        clsObjInfo &imp = *page.CollObjects[0];
        imp.CreateType(kTypeQOBFile);
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3")); // its id Label2 still counts
        // The imported page and the host both have no effective prefix, so the inner Label3 blocks
        // Label3. Label4 and Label5 are taken, so Label6.
        AddObject(*imp.QOBFile()->oPage, kTypeLabel, QStringLiteral("Label3"));
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label6"));
        // Renaming the import object frees Label2.
        imp.sId = QStringLiteral("QOBFile1");
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));
        // The inner object now holds Label2, which frees Label3 and blocks Label2.
        imp.QOBFile()->oPage->CollObjects.back()->sId = QStringLiteral("Label2");
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));
        // Replacing the imported page with another one, or with none and back.
        imp.QOBFile()->oPage = std::make_shared<clsPage>(QSize(1, 1));
        // The new page is empty, so Label2 is free again.
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));
        // Moving the page out leaves the import without a page, and nothing inside is searched.
        auto kept = std::move(imp.QOBFile()->oPage);
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));
        AddObject(*kept, kTypeLabel, QStringLiteral("Label2"));
        // kept now holds Label2, and putting it back blocks that id.
        imp.QOBFile()->oPage = kept;
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));
        // Without a specification the object is no import, and its page is not searched.
        imp.objSpec.reset();
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));
        // The specification and its page are set directly, bypassing CreateType.
        imp.objSpec = std::make_unique<clsSpecQOBFile>();
        static_cast<clsSpecQOBFile *>(imp.objSpec.get())->oPage = kept;
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));
        // Emptying the page's list directly frees Label2.
        kept->CollObjects.clear();
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));

        // A text without a heap buffer, changed behind the model's back.
        char16_t raw[] = u"Label2";
        // The last object, formerly Label5, now reads Label2.
        page.CollObjects.back()->sId = QString::fromRawData(reinterpret_cast<const QChar *>(raw), 6);
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));
        // The id now reads Label3, which frees Label2.
        raw[5] = u'3';
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));
        // Plain assignment detaches the id from raw; Label4 leaves Label2 free.
        page.CollObjects.back()->sId = QStringLiteral("Label4");
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label2"));
        page.CollObjects.back()->sId = QStringLiteral("Label2");
        QCOMPARE(AssignedId(page, kTypeLabel), QStringLiteral("Label3"));
    }

    // Random edits of a page with imported pages; after each, every type's new
    // id must equal the literal definition.
    void assignMatchesLiteralRule()
    {
        // A fixed seed makes the sequence of edits, and any failure, repeatable.
        QRandomGenerator rng(20261213);
        clsPage page(QSize(10, 10));
        // pages holds the host and each imported page created, so edits also reach nested pages.
        std::vector<clsPage *> pages{&page};
        const auto randomType = [&] { return kAllTypes[rng.bounded(int(std::size(kAllTypes)))]; };
        for (int step = 0; step < 600; ++step) {
            clsPage &target = *pages[rng.bounded(int(pages.size()))];
            const int op = rng.bounded(10);
            // Ops 0 to 3 add an object. So does an empty target, because the other ops need an
            // object to work on.
            if (op <= 3 || target.CollObjects.empty()) {
                auto o = std::make_unique<clsObjInfo>();
                o->CreateType(randomType());
                // The id is assigned against the target before the object joins its list.
                o->AssignNewWidgetID(&target == &page ? page : target);
                // Only up to six pages are tracked for edits. Each new tracked imported page gets
                // either no prefix or q.
                if (o->iObjectType() == kTypeQOBFile && pages.size() < 6) {
                    o->QOBFile()->oPage->sPrefix = rng.bounded(2) ? QString() : QStringLiteral("q");
                    pages.push_back(o->QOBFile()->oPage.get());
                }
                target.CollObjects.push_back(std::move(o));
            } else {
                clsObjInfo &o = *target.CollObjects[rng.bounded(int(target.CollObjects.size()))];
                switch (op) {
                // A random stem and a number from 1 to 11 are set directly, which may duplicate
                // existing ids.
                case 4: o.sId = ObjectTypeName(randomType()) + QString::number(rng.bounded(1, 12)); break;
                case 5:
                    // Replaces the id's last character with a digit in place.
                    if (!o.sId.isEmpty())
                        o.sId[o.sId.size() - 1] = QChar(u'0' + rng.bounded(10));
                    break;
                case 6:
                    // Import objects are never erased, so the raw pointers in pages keep pointing
                    // at live pages.
                    if (o.iObjectType() != kTypeQOBFile) {
                        const auto at = target.CollObjects.begin() + rng.bounded(int(target.CollObjects.size()));
                        if ((*at)->iObjectType() != kTypeQOBFile)
                            target.CollObjects.erase(at);
                    }
                    break;
                case 7:
                    std::swap(target.CollObjects.front(), target.CollObjects.back());
                    break;
                // The target's prefix becomes q one time in three, otherwise empty.
                case 8: target.sPrefix = rng.bounded(3) == 0 ? QStringLiteral("q") : QString(); break;
                // Appends a digit from 0 to 2 to the id.
                default: o.sId += QString::number(rng.bounded(3)); break;
                }
            }
            // After every step, each type's assigned id on the host must equal the literal rule
            // computed from scratch.
            for (const qint32 type : kAllTypes) {
                const QString assigned = AssignedId(page, type);
                const QString literal = LiteralNewId(page, type);
                if (assigned != literal)
                    QFAIL(qPrintable(QStringLiteral("step %1 type %2: %3, literal rule %4")
                                         .arg(step)
                                         .arg(type)
                                         .arg(assigned, literal)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestModelPage)
#include "tst_model_page.moc"
