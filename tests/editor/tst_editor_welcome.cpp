// The shipped welcome and sample pages are the ones the program's own code
// makes, and they read back as valid pages. QOB_WRITE_WELCOME=1 writes them.
#include "TestSupport.h"

#include "editor/WelcomePage.h"
#include "editor/frmAbout.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "project/ProjectReader.h"
#include "services/TempFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestEditorWelcome : public QObject {
    Q_OBJECT
private slots:
    void shippedPagesAreCurrent_data();
    void shippedPagesAreCurrent();
    void aboutTexts();
};

// Each row gives a shipped file, whether the welcome writer makes it (else the sample writer), and
// the page title it must read back with.
void TestEditorWelcome::shippedPagesAreCurrent_data()
{
    QTest::addColumn<QString>("shipped");
    QTest::addColumn<bool>("welcome");
    QTest::addColumn<QString>("title");
    QTest::newRow("welcome") << QStringLiteral(QOB_SHARE_DIR "/welcomee.qob") << true
                             << QStringLiteral("Welcome to QOB Editor");
    QTest::newRow("sample") << QStringLiteral(QOB_SHARE_DIR "/samples/lighthouse.qob") << false
                            << QStringLiteral("Lighthouse Tea - Sample page");
}

// When QOB_WRITE_WELCOME=1 the shipped file is first rewritten, so the byte comparison that
// follows passes. A fresh copy is always written to a temporary folder and must match the shipped
// file byte for byte. The shipped file is then opened as a project and must have the expected
// title, at least eight objects, no id conflicts and no reported errors.
void TestEditorWelcome::shippedPagesAreCurrent()
{
    QFETCH(QString, shipped);
    QFETCH(bool, welcome);
    QFETCH(QString, title);
    // Both writers take a path and return an error text, empty on success.
    auto write = welcome ? qob::WriteWelcomePage : qob::WriteSamplePage;
    if (qEnvironmentVariableIntValue("QOB_WRITE_WELCOME") == 1)
        QCOMPARE(write(shipped), QString());

    QTemporaryDir dir;
    const QString fresh = dir.path() + QStringLiteral("/fresh.qob");
    QCOMPARE(write(fresh), QString());
    QFile a(shipped), b(fresh);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QVERIFY2(a.readAll() == b.readAll(), "the shipped page is out of date: run this test with QOB_WRITE_WELCOME=1");

    // The temporary folder is where an opened project's pictures go, so it is created before
    // `OpenProjectDocument` runs.
    qob::TempFolder temp(dir.path() + QStringLiteral("/tmp"));
    QVERIFY(temp.CreateTempFolder());
    qobtest::RecordingInteraction ui;
    qob::clsPage page;
    QCOMPARE(qob::OpenProjectDocument(shipped, page, ui, temp), QString());
    QCOMPARE(page.sPageTitle, title);
    QVERIFY(page.CollObjects.size() >= 8);
    QCOMPARE(qob::IdConflictReport(page), QString());
    QVERIFY(ui.errors.isEmpty());
}

void TestEditorWelcome::aboutTexts()
{
    QCOMPARE(qob::VersionLine(), QStringLiteral("Version 1.6.94"));
    QVERIFY(qob::SystemInformationText().contains(QStringLiteral("Kernel: ")));
}

QTEST_MAIN(TestEditorWelcome)
#include "tst_editor_welcome.moc"
