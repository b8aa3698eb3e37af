// The frame as the user sees it: tool bar, tool box, window bar, status
// bar and an editor window, compared with a reference picture.
// QOB_UPDATE_REFERENCE=1 writes the reference instead.
#include "EditorFixture.h"

#include "editor/frmEditor.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyleFactory>
#include <QtTest>

class TestEditorScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void frameWithEditorWindows();
};

void TestEditorScreenshot::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

void TestEditorScreenshot::frameWithEditorWindows()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->resize(820, 520);
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));

    qob::frmEditor *first = f.frame->NewEditorWindow();
    first->SubWindow()->showNormal();
    first->SubWindow()->move(12, 10);
    qob::frmEditor *second = f.frame->NewEditorWindow();
    second->SubWindow()->move(170, 90);
    f.frame->SelectToolBoxObject(3);
    f.frame->SetStatusText(QStringLiteral("Ready"));
    f.frame->SetCoordText(QStringLiteral("120, 48"));
    QTest::qWait(50);

    const QImage actual = f.frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString reference = qobtest::DataPath(QStringLiteral("editor/frame.png"));
    if (qEnvironmentVariableIntValue("QOB_UPDATE_REFERENCE") == 1) {
        QVERIFY(actual.save(reference));
        QSKIP("reference written");
    }
    const QImage expected(reference);
    QVERIFY2(!expected.isNull(), qPrintable(QStringLiteral("no reference picture ") + reference));
    // Text may be drawn a little differently by another font renderer.
    const QString difference = qobtest::CompareImages(actual, expected, reference, 48, 400);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(TestEditorScreenshot)
#include "tst_editor_screenshot.moc"
