/*
 * Checks the per-user temporary folder. Its default path lies under the system temporary folder
 * and carries the effective user id. It is created with owner-only mode 0700, and an existing open
 * folder is tightened to that mode. Anything that is not a real folder owned by the expected user
 * is refused. The tests also cover the names handed out for temporary files and the cleanup of
 * .tmp files and the preview folder. init empties and recreates the base folder before each test,
 * and a refused folder must be left untouched by DeleteTempFiles.
 */
#include "TestSupport.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qob;

namespace {

// lstat does not follow links, so a link reports its own mode; the mask keeps the permission and
// special bits, and the result is 0 when the path cannot be examined.
mode_t ModeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

void Touch(const QString &path)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

} // namespace

class TestServicesTempFolder : public QObject {
    Q_OBJECT
    QTemporaryDir m_base;
    QString P(const QString &name) const { return m_base.filePath(name); }

private slots:
    void init()
    {
        QVERIFY(m_base.isValid());
        // Removes everything the previous test left and recreates the empty base folder.
        QDir(m_base.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_base.path()));
    }

    void defaultPathIsPerUser()
    {
        QCOMPARE(TempFolder().ProgramTempFolder(), QDir::tempPath() + QStringLiteral("/QOB_Editor-") +
                                          QString::number(::geteuid()));
    }

    void createsOwnerOnlyFolder()
    {
        // A umask of 0 keeps the process mask from removing bits, so the 0700 seen afterwards
        // comes from the code and not from the mask; the old mask is restored right after.
        const mode_t oldMask = ::umask(0);
        TempFolder t(P("QOB_Editor-1"));
        const bool created = t.CreateTempFolder();
        ::umask(oldMask);
        QVERIFY(created);
        QVERIFY(t.IsReady());
        QVERIFY(QFileInfo(t.ProgramTempFolder()).isDir());
        QCOMPARE(ModeOf(t.ProgramTempFolder()), mode_t(0700));
        // A second start finds it and keeps it.
        TempFolder again(P("QOB_Editor-1/"));
        QCOMPARE(again.ProgramTempFolder(), P("QOB_Editor-1"));
        QVERIFY(again.CreateTempFolder());
    }

    void tightensOpenPermissions()
    {
        QVERIFY(QDir().mkdir(P("open")));
        // chmod is not subject to the umask, so the folder really is 0777 before the code runs.
        QVERIFY(::chmod(QFile::encodeName(P("open")).constData(), 0777) == 0);
        TempFolder t(P("open"));
        QVERIFY(t.CreateTempFolder());
        QCOMPARE(ModeOf(P("open")), mode_t(0700));
    }

    void refusesWhatIsNotOurFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("owned by another user") << "other";
        QTest::newRow("symbolic link to our folder") << "link";
        QTest::newRow("dangling symbolic link") << "dangling";
        QTest::newRow("plain file") << "file";
        QTest::newRow("parent missing") << "noparent";
    }
    void refusesWhatIsNotOurFolder()
    {
        QFETCH(QString, kind);
        QString path = P("QOB_Editor-x");
        // The owner passed to CreateTempFolder; except in the "other" row it is the real user id.
        unsigned owner = TempFolder::CurrentUserId();
        QVERIFY(QDir().mkdir(P("real")));
        // A file in real stands for what a followed link would expose to cleanup.
        Touch(P("real/qob_tempfile_0.tmp"));
        if (kind == QStringLiteral("other")) {
            QVERIFY(QDir().mkdir(path));
            Touch(path + QStringLiteral("/planted.tmp"));
            if (::geteuid() == 0) {
                // Really another owner when we can arrange it.
                QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
            } else {
                // Without root the folder cannot change owner, so the expected owner is shifted
                // instead, giving the same mismatch.
                owner += 1;
            }
        } else if (kind == QStringLiteral("link")) {
            QVERIFY(QFile::link(P("real"), path));
        } else if (kind == QStringLiteral("dangling")) {
            QVERIFY(QFile::link(P("nowhere"), path));
        } else if (kind == QStringLiteral("file")) {
            Touch(path);
        } else {
            // The parent is never created, so the folder cannot be made.
            path = P("missing/QOB_Editor-x");
        }

        TempFolder t(path);
        QVERIFY(!t.CreateTempFolder(owner));
        QVERIFY(!t.IsReady());
        // A refused folder is never cleaned, nor anything it points to.
        t.DeleteTempFiles();
        QVERIFY(QFile::exists(P("real/qob_tempfile_0.tmp")));
        if (kind == QStringLiteral("other"))
            QVERIFY(QFile::exists(path + QStringLiteral("/planted.tmp")));
        // The attempt must not have created the target of the dangling link.
        QVERIFY(!QFileInfo(P("nowhere")).exists());
    }

    void pictureNamesCountUp()
    {
        TempFolder t(P("f"));
        // Names count up from 0 for each object and end in .tmp, the ending that DeleteTempFiles
        // removes.
        QCOMPARE(t.NewTempPictureName(), P("f/qob_tempfile_0.tmp"));
        QCOMPARE(t.NewTempPictureName(), P("f/qob_tempfile_1.tmp"));
        QCOMPARE(t.NewTempPictureName(), P("f/qob_tempfile_2.tmp"));
        // Each folder object counts on its own, from 0.
        QCOMPARE(TempFolder(P("g")).NewTempPictureName(), P("g/qob_tempfile_0.tmp"));
        QCOMPARE(t.ExportTempFile(), P("f/qobexp.tmp"));
        QCOMPARE(t.FilePath(QStringLiteral("open.tmp")), P("f/open.tmp"));
        QCOMPARE(t.PreviewFolder(), P("f/preview"));
    }

    void deleteTempFiles()
    {
        TempFolder t(P("QOB_Editor-1"));
        QVERIFY(t.CreateTempFolder());
        QVERIFY(QDir().mkdir(t.PreviewFolder()));
        QVERIFY(QDir().mkdir(P("outside")));
        Touch(P("outside/keep.htm"));
        const QString tmp0 = t.NewTempPictureName();
        Touch(tmp0);
        Touch(t.FilePath(QStringLiteral("session.tmp")));
        Touch(t.FilePath(QStringLiteral(".hidden.tmp")));
        // keep.txt shows that only .tmp files are removed, hidden ones included.
        Touch(t.FilePath(QStringLiteral("keep.txt")));
        Touch(t.PreviewFolder() + QStringLiteral("/preview.htm"));
        Touch(t.PreviewFolder() + QStringLiteral("/pic.png"));
        // A link in the preview folder points outside, to check that removal deletes the link and
        // not its target.
        QVERIFY(QFile::link(P("outside/keep.htm"), t.PreviewFolder() + QStringLiteral("/link.htm")));

        t.DeleteTempFiles();
        QVERIFY(!QFile::exists(tmp0));
        QVERIFY(!QFile::exists(t.FilePath(QStringLiteral("session.tmp"))));
        QVERIFY(!QFile::exists(t.FilePath(QStringLiteral(".hidden.tmp"))));
        QVERIFY(QFile::exists(t.FilePath(QStringLiteral("keep.txt"))));
        // The preview folder itself stays but must end empty, hidden and system entries included.
        QCOMPARE(QDir(t.PreviewFolder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // The link went, what it pointed to stayed.
        QVERIFY(QFile::exists(P("outside/keep.htm")));
        // Nothing to delete is no failure.
        t.DeleteTempFiles();
    }
};

QTEST_GUILESS_MAIN(TestServicesTempFolder)
#include "tst_services_tempfolder.moc"
