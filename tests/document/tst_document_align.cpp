// Align, distribute and make the same size, over a page document.
#include "PageBuilder.h"
#include "TestSupport.h"

#include "document/AlignCommands.h"
#include "document/PageDocument.h"

#include <QtTest>

using namespace qob;
using qobtest::AddObject;

Q_DECLARE_METATYPE(AlignEdge)
Q_DECLARE_METATYPE(SameSizeOf)

namespace {

using Rects = QList<QRect>;

// A document with one object per rectangle (ids O1, O2, ...), every one
// selected but those listed in `unselected`, and those in `fixed` unable to
// move or be resized. (An object's right and bottom edges lie outside it:
// lRight = left + width.)
struct Page {
    explicit Page(const Rects &rects, const QList<int> &fixed = {}, const QList<int> &unselected = {})
    {
        for (int i = 0; i < rects.size(); ++i) {
            const QRect &r = rects[i];
            clsObjInfo &o = AddObject(doc.Page(), kTypeRect, QStringLiteral("O%1").arg(i + 1), r.left(), r.top(),
                                      r.right() + 1, r.bottom() + 1, !unselected.contains(i));
            if (fixed.contains(i))
                o.bMove = o.bResizeX = o.bResizeY = false;
        }
        doc.MarkLoaded();
        doc.CountSelection();
    }
    Rects Now() const
    {
        Rects out;
        for (const auto &o : doc.Page().CollObjects)
            out << QRect(o->lLeft, o->lTop, o->lRight - o->lLeft, o->lBottom - o->lTop);
        return out;
    }
    PageDocument doc{QStringLiteral("NewFile1")};
};

QRect R(int left, int top, int width, int height)
{
    return QRect(left, top, width, height);
}

} // namespace

class TestDocumentAlign : public QObject {
    Q_OBJECT

private slots:
    // Three objects: the first one is the reference, the third cannot move.
    void alignToTheFirstSelected_data()
    {
        QTest::addColumn<AlignEdge>("edge");
        QTest::addColumn<Rects>("after");
        const QRect first = R(100, 50, 40, 20), fixed = R(0, 0, 10, 10);
        QTest::newRow("left") << AlignEdge::Left << Rects{first, R(100, 200, 15, 33), fixed};
        QTest::newRow("centre") << AlignEdge::Center << Rects{first, R(112, 200, 15, 33), fixed};
        QTest::newRow("right") << AlignEdge::Right << Rects{first, R(125, 200, 15, 33), fixed};
        QTest::newRow("top") << AlignEdge::Top << Rects{first, R(300, 50, 15, 33), fixed};
        QTest::newRow("middle") << AlignEdge::Middle << Rects{first, R(300, 43, 15, 33), fixed};
        QTest::newRow("bottom") << AlignEdge::Bottom << Rects{first, R(300, 37, 15, 33), fixed};
    }
    void alignToTheFirstSelected()
    {
        QFETCH(AlignEdge, edge);
        QFETCH(Rects, after);
        Page p({R(100, 50, 40, 20), R(300, 200, 15, 33), R(0, 0, 10, 10)}, {2});
        QVERIFY(AlignSelection(p.doc, edge));
        QCOMPARE(p.Now(), after);
        QVERIFY(p.doc.bUndoPending());
        // Once aligned, again changes nothing and records nothing.
        QVERIFY(p.doc.TakePendingSnapshot());
        QVERIFY(!AlignSelection(p.doc, edge));
        QVERIFY(!p.doc.bUndoPending());
    }

    // One selected object goes to the page: its origin, or the right, bottom
    // and centre of the area that all the page's objects take.
    void alignOneObjectToThePage()
    {
        const Rects start{R(30, 40, 20, 10), R(0, 0, 400, 300)};
        struct Case {
            AlignEdge edge;
            QRect after;
        };
        for (const Case &c : {Case{AlignEdge::Left, R(0, 40, 20, 10)}, Case{AlignEdge::Right, R(380, 40, 20, 10)},
                              Case{AlignEdge::Center, R(190, 40, 20, 10)}, Case{AlignEdge::Top, R(30, 0, 20, 10)},
                              Case{AlignEdge::Bottom, R(30, 290, 20, 10)}, Case{AlignEdge::Middle, R(30, 145, 20, 10)}}) {
            Page p(start, {}, {1});
            QVERIFY(AlignSelection(p.doc, c.edge));
            QCOMPARE(p.Now().front(), c.after);
        }
        Page none(start, {}, {0, 1});
        QVERIFY(!AlignSelection(none.doc, AlignEdge::Left));
        QCOMPARE(none.Now(), start);
    }

    // Equal gaps between neighbours in the order of their edges (not of the
    // page), the outermost in place; a remainder goes to the first gaps.
    void distribute()
    {
        // Gaps of 100 - 10 - 20 - 5 - 10 = 55 over three: 19, 18, 18.
        Page h({R(90, 0, 10, 10), R(0, 0, 10, 10), R(30, 5, 20, 10), R(40, 9, 5, 10)});
        QVERIFY(DistributeSelection(h.doc, DistributeAxis::Horizontal));
        QCOMPARE(h.Now(), (Rects{R(90, 0, 10, 10), R(0, 0, 10, 10), R(29, 5, 20, 10), R(67, 9, 5, 10)}));

        Page v({R(0, 0, 10, 10), R(0, 11, 10, 10), R(0, 100, 10, 10)});
        QVERIFY(DistributeSelection(v.doc, DistributeAxis::Vertical));
        QCOMPARE(v.Now(), (Rects{R(0, 0, 10, 10), R(0, 50, 10, 10), R(0, 100, 10, 10)}));
        QVERIFY(!DistributeSelection(v.doc, DistributeAxis::Vertical)); // already even

        // Overlapping objects: the gaps are negative and still equal.
        Page o({R(0, 0, 50, 10), R(10, 0, 50, 10), R(40, 0, 50, 10)});
        QVERIFY(DistributeSelection(o.doc, DistributeAxis::Horizontal));
        QCOMPARE(o.Now().at(1), R(20, 0, 50, 10));

        // Fewer than three objects that can move: nothing to spread.
        Page two({R(0, 0, 10, 10), R(50, 0, 10, 10), R(90, 0, 10, 10)}, {1});
        QVERIFY(!DistributeSelection(two.doc, DistributeAxis::Horizontal));
        QVERIFY(!two.doc.bUndoPending());
    }

    void sameSize_data()
    {
        QTest::addColumn<SameSizeOf>("what");
        QTest::addColumn<Rects>("after");
        QTest::newRow("width") << SameSizeOf::Width << Rects{R(10, 10, 40, 20), R(100, 100, 40, 5), R(0, 0, 8, 8)};
        QTest::newRow("height") << SameSizeOf::Height << Rects{R(10, 10, 40, 20), R(100, 100, 3, 20), R(0, 0, 8, 8)};
        QTest::newRow("both") << SameSizeOf::Both << Rects{R(10, 10, 40, 20), R(100, 100, 40, 20), R(0, 0, 8, 8)};
    }
    void sameSize()
    {
        QFETCH(SameSizeOf, what);
        QFETCH(Rects, after);
        Page p({R(10, 10, 40, 20), R(100, 100, 3, 5), R(0, 0, 8, 8)}, {2});
        QVERIFY(MakeSameSize(p.doc, what));
        QCOMPARE(p.Now(), after);
        Page one({R(10, 10, 40, 20), R(100, 100, 3, 5)}, {}, {1});
        QVERIFY(!MakeSameSize(one.doc, what));
    }
};

QTEST_MAIN(TestDocumentAlign)
#include "tst_document_align.moc"
