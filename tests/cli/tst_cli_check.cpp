// qob check: the findings of the check before publishing, one a line, and
// the exit code that scripts test.
#include "../generate/ExportFixture.h"
#include "TestSupport.h"
#include "model/clsSpecPicture.h"
#include "project/ProjectWriter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qob;
using namespace qobtest;

namespace {

// code stays -1, with out and err empty, when the tool ran past 60 seconds or did not exit
// normally.
struct CheckRun {
    int code = -1;
    QString out, err;
};

CheckRun Check(const QString &path)
{
    QProcess p;
    p.start(qEnvironmentVariable("QOB_QOB_TOOL"), {QStringLiteral("check"), path});
    CheckRun run;
    // A timeout or crash returns before any output is read, so the test fails on code -1 rather
    // than on the text.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = p.exitCode();
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace

class TestCliCheck : public QObject {
    Q_OBJECT
private slots:
    void findingsAndExitCodes()
    {
        QTemporaryDir dir;
        RecordingInteraction ui;
        clsPage page;
        AddPicture(page, QStringLiteral("logo"), 0, 0, 20, 20);
        // With x = -4, 'edge' starts left of the page and gives the second finding; the picture
        // without alternative text gives the first.
        AddObject(page, kTypeRect, QStringLiteral("edge"), -4, 0, 20, 20);
        const QString findings = dir.filePath(QStringLiteral("findings.qob"));
        QCOMPARE(SaveProjectFile(findings, page, false, ui), QString());
        const CheckRun bad = Check(findings);
        // Any finding gives exit code 1; findings go to standard output, and standard error stays
        // empty.
        QCOMPARE(bad.code, 1);
        QCOMPARE(bad.out, QStringLiteral("The picture 'logo' has no alternative text.\n"
                                         "'edge' lies partly off the page, over its left or top edge.\n"));
        QCOMPARE(bad.err, QString());

        // front() is the picture and pop_back removes 'edge', so both findings go away and the
        // saved page should check clean.
        page.CollObjects.front()->Picture()->sAltText = QStringLiteral("Logo");
        page.CollObjects.pop_back();
        const QString clean = dir.filePath(QStringLiteral("clean.qob"));
        QCOMPARE(SaveProjectFile(clean, page, false, ui), QString());
        const CheckRun good = Check(clean);
        QCOMPARE(good.code, 0);
        QCOMPARE(good.out, QString());

        // A file that cannot be read is no clean page.
        const CheckRun missing = Check(dir.filePath(QStringLiteral("missing.qob")));
        // Exit code 1 with empty standard output, so a script cannot take an unread file for a
        // clean page.
        QCOMPARE(missing.code, 1);
        QCOMPARE(missing.out, QString());
        QVERIFY(missing.err.contains(QStringLiteral("missing.qob")));
    }
};

QTEST_MAIN(TestCliCheck)
#include "tst_cli_check.moc"
