/*
 * Exercises the file helpers inside a temporary folder that is emptied and recreated before each
 * test, so every test starts with no files. Small local helpers write and read raw bytes and push
 * a file's modification time into the past, which lets a test tell a real rewrite from an
 * untouched file by comparing timestamps. The cases cover existence checks with wildcards,
 * deletes, renames and moves, byte-wise comparison, Windows-1252 text files with line-break
 * normalising, writes that replace a file only when the text changed, and folder creation.
 * Expected failures surface as QobError whose description starts with the path.
 */
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "services/FileUtils.h"
#include "services/QobError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>


using namespace qob;

namespace {

// A failed open or a short write fails the current test through the QtTest macros; they return
// from this helper only, so the calling test goes on after the failure is recorded.
void WriteBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// An unopenable or missing file reads as an empty array, so a check against an empty expected
// value cannot tell "missing" from "empty".
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Moves the file's modification time into the past, so that a rewrite shows.
void Age(const QString &path)
{
    // setFileTime works on an open file, so the file is opened for writing first; the fixed past
    // time makes any later rewrite give a different stamp.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime));
}

QDateTime Modified(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

class TestServicesFiles : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Every path a test touches is built here, so the wipe in init reaches all of them.
    QString P(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Runs before each test; wiping and recreating the folder keeps one test's files out of the
    // next, which the single-entry folder listings below rely on.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void existence()
    {
        WriteBytes(P("page.htm"), "x");
        QVERIFY(QDir().mkdir(P("sub")));
        QVERIFY(FileExists(P("page.htm")));
        // The wildcards * and ? in the name part are matched against the folder's entries.
        QVERIFY(FileExists(P("*.htm")));
        QVERIFY(FileExists(P("pag?.htm")));
        QVERIFY(!FileExists(P("*.xml")));
        QVERIFY(!FileExists(P("sub")));          // a folder is no file
        QVERIFY(!FileExists(P("missing.htm")));
        // A wildcard under a folder that does not exist is just false, not an error.
        QVERIFY(!FileExists(P("missing/*.htm")));
        QVERIFY(!FileExists(QString()));
        // A drive-letter path is reported missing rather than throwing.
        QVERIFY(!FileExists(QStringLiteral("C:\\x\\a.qob")));
        QVERIFY(FolderExists(P("sub")));
        // A trailing separator on a folder path is accepted.
        QVERIFY(FolderExists(P("sub/")));
        QVERIFY(!FolderExists(P("page.htm")));
        QVERIFY(!FolderExists(P("nothing")));
        QVERIFY(!FolderExists(QStringLiteral("C:\\")));
        // Windows separators are interpreted.
        QVERIFY(FileExists(m_dir.path() + QStringLiteral("\\page.htm")));
    }

    void deleteAndRename()
    {
        WriteBytes(P("a.tmp"), "a");
        // With the second argument true, a missing file is tolerated; with false, deleting a
        // missing file throws.
        DeleteFile(P("a.tmp"), false);
        QVERIFY(!QFile::exists(P("a.tmp")));
        DeleteFile(P("a.tmp"), true); // missing: nothing happens
        try {
            DeleteFile(P("a.tmp"), false);
            QFAIL("deleting a missing file must fail");
        } catch (const QobError &e) {
            QCOMPARE(e.code(), kErrReported);
            // The description begins with the path and a space, with the reason after it.
            QVERIFY2(e.description().startsWith(P("a.tmp") + QLatin1Char(' ')), qPrintable(e.description()));
        }

        // A read-only file is deleted all the same.
        WriteBytes(P("ro.tmp"), "r");
        QVERIFY(QFile::setPermissions(P("ro.tmp"), QFileDevice::ReadOwner));
        DeleteFile(P("ro.tmp"), false);
        QVERIFY(!QFile::exists(P("ro.tmp")));

        // Deleting a symbolic link removes the link, never its target.
        WriteBytes(P("target.txt"), "keep");
        QVERIFY(QFile::link(P("target.txt"), P("link.tmp")));
        DeleteFile(P("link.tmp"), false);
        QCOMPARE(ReadBytes(P("target.txt")), QByteArray("keep"));

        WriteBytes(P("from"), "new");
        WriteBytes(P("to"), "old");
        // Without the replace flag an existing target is refused and left unchanged; with it the
        // target is replaced and the source disappears.
        QVERIFY_THROWS_EXCEPTION(QobError, RenameFile(P("from"), P("to"), false));
        QCOMPARE(ReadBytes(P("to")), QByteArray("old"));
        RenameFile(P("from"), P("to"), true);
        QCOMPARE(ReadBytes(P("to")), QByteArray("new"));
        QVERIFY(!QFile::exists(P("from")));
        // A missing source throws even when replacing is allowed, and the existing target keeps
        // its contents.
        QVERIFY_THROWS_EXCEPTION(QobError, RenameFile(P("from"), P("to"), true));
        QCOMPARE(ReadBytes(P("to")), QByteArray("new"));
    }

    void renameAcrossFileSystems()
    {
        // /dev/shm is usually another file system than the temporary folder.
        QTemporaryDir other(QStringLiteral("/dev/shm/qobtest-XXXXXX"));
        if (!other.isValid())
            QSKIP("no /dev/shm");
        const QString fresh = other.filePath(QStringLiteral("qobexp.tmp"));
        WriteBytes(fresh, "picture");
        WriteBytes(P("pic.png"), "older");
        // A plain rename cannot cross file systems, so this checks that the move still lands its
        // bytes and removes the source.
        QVERIFY(MoveIfChanged(fresh, P("pic.png")));
        QCOMPARE(ReadBytes(P("pic.png")), QByteArray("picture"));
        QVERIFY(!QFile::exists(fresh));
    }

    void filesEqual_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        // The row names treat 7500 bytes as one read block: index 7500 is the first byte of the
        // second block and 14999 the last byte, so a difference at either edge must be caught.
        const QByteArray big(15000, 'q');
        QByteArray secondBlock = big;
        secondBlock[7500] = 'x';
        QByteArray lastByte = big;
        lastByte[14999] = 'x';
        QTest::newRow("15000 equal bytes") << big << big << true;
        QTest::newRow("first byte of second block") << big << secondBlock << false;
        QTest::newRow("last byte") << big << lastByte << false;
        QTest::newRow("first byte") << QByteArray("ab") << QByteArray("bb") << false;
        // An equal prefix with a different length must still compare unequal.
        QTest::newRow("shorter") << big << big.left(14999) << false;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
        QTest::newRow("one block exactly") << QByteArray(7500, 'z') << QByteArray(7500, 'z') << true;
    }
    void filesEqual()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        WriteBytes(P("a"), a);
        WriteBytes(P("b"), b);
        QCOMPARE(FilesEqual(P("a"), P("b")), equal);
        // Both argument orders are checked, so the result cannot depend on which file is shorter.
        QCOMPARE(FilesEqual(P("b"), P("a")), equal);
    }

    void filesEqualErrorsAreDifferent()
    {
        WriteBytes(P("a"), "");
        // A missing file is never equal, even to itself, and folders are not compared as files.
        QVERIFY(!FilesEqual(P("a"), P("missing")));
        QVERIFY(!FilesEqual(P("missing"), P("missing")));
        QVERIFY(QDir().mkdir(P("d1")));
        QVERIFY(QDir().mkdir(P("d2")));
        QVERIFY(!FilesEqual(P("d1"), P("d2")));
    }

    void moveIfChanged()
    {
        WriteBytes(P("dest.png"), "same");
        // Ageing the destination lets the check below prove that an unchanged move leaves it
        // untouched.
        Age(P("dest.png"));
        const QDateTime before = Modified(P("dest.png"));

        WriteBytes(P("qobexp.tmp"), "same");
        // Same contents: false is returned, the temporary file is removed anyway and the
        // destination keeps its stamp.
        QVERIFY(!MoveIfChanged(P("qobexp.tmp"), P("dest.png")));
        QVERIFY(!QFile::exists(P("qobexp.tmp")));
        QCOMPARE(Modified(P("dest.png")), before);

        WriteBytes(P("qobexp.tmp"), "changed");
        QVERIFY(MoveIfChanged(P("qobexp.tmp"), P("dest.png")));
        QVERIFY(!QFile::exists(P("qobexp.tmp")));
        QCOMPARE(ReadBytes(P("dest.png")), QByteArray("changed"));

        WriteBytes(P("qobexp.tmp"), "first");
        // A destination that does not exist yet counts as changed.
        QVERIFY(MoveIfChanged(P("qobexp.tmp"), P("new.png")));
        QCOMPARE(ReadBytes(P("new.png")), QByteArray("first"));
    }

    void writeAndReadText()
    {
        // Windows-1252 on disk, exactly the text (no line break added).
        WriteTextFile(P("t.htm"), QStringLiteral("caf\u00e9 \u20ac\r\nline"));
        QCOMPARE(ReadBytes(P("t.htm")), QByteArray("caf\xe9 \x80\r\nline"));
        // Reading back appends CRLF after the last line, so reading is not the exact inverse of
        // writing.
        QCOMPARE(ReadTextFile(P("t.htm")), QStringLiteral("caf\u00e9 \u20ac\r\nline\r\n"));
    }

    void readTextLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // An empty file gives an empty string, with no line break added.
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("no final break") << QByteArray("a") << QStringLiteral("a\r\n");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("lf") << QByteArray("a\nb") << QStringLiteral("a\r\nb\r\n");
        // A lone CR counts as a line break, so CR LF must be taken as one pair before single CRs
        // are split.
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringLiteral("a\r\nb\r\n");
        // "\r\n\r\n\n" gives three breaks: two CRLF pairs and a lone LF, each becoming CRLF.
        QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\nb") << QStringLiteral("a\r\n\r\n\r\nb\r\n");
    }
    void readTextLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        WriteBytes(P("r.txt"), bytes);
        QCOMPARE(ReadTextFile(P("r.txt")), text);
    }

    void textFileFailures()
    {
        WriteBytes(P("plain"), "x");
        const QString impossible = P("plain/under.htm"); // a file stands where the folder should be
        try {
            WriteTextFile(impossible, QStringLiteral("x"));
            QFAIL("writing under a file must fail");
        } catch (const QobError &e) {
            QCOMPARE(e.code(), kErrReported);
            // The description must carry a reason after the path, not the path alone.
            QVERIFY2(e.description().startsWith(impossible + QLatin1Char(' ')) &&
                         e.description().size() > impossible.size() + 1,
                     qPrintable(e.description()));
        }
        QVERIFY_THROWS_EXCEPTION(QobError, ReadTextFile(P("missing.txt")));
        QVERIFY_THROWS_EXCEPTION(QobError, WriteTextFileIfChanged(impossible, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(QobError, WriteTextFile(QStringLiteral("C:\\out\\a.htm"), QStringLiteral("x")));
        // The drive-letter path must not be created as a relative folder named C: in the working
        // directory.
        QVERIFY(!QDir(QStringLiteral("C:")).exists());
    }

    void writeIfChanged()
    {
        const QString page = P("index.htm");
        const QString html = QStringLiteral("<html>\r\n</html>\r\n");
        // Writing a page that does not exist yet counts as a change and returns true.
        QVERIFY(WriteTextFileIfChanged(page, html));
        Age(page);
        const QDateTime stamp = Modified(page);

        // The same text returns false and leaves the file and its stamp alone.
        QVERIFY(!WriteTextFileIfChanged(page, html));
        QCOMPARE(Modified(page), stamp);

        QVERIFY(WriteTextFileIfChanged(page, html + QStringLiteral("x")));
        QVERIFY(Modified(page) != stamp);
        QCOMPARE(ReadBytes(page), ToAnsiForTest(html + QStringLiteral("x")));

        // Shorter content must replace, not overwrite in place.
        QVERIFY(WriteTextFileIfChanged(page, QStringLiteral("<")));
        QCOMPARE(ReadBytes(page), QByteArray("<"));
        // Nothing else is left beside the page.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("index.htm")});
    }

    // A write cut short by the disk fails with the system's reason and leaves
    // the file as it was. The file size limit stands in for a full disk: the
    // write that crosses it comes out short, the next one fails outright.
    void writeCutShortByTheDisk_data()
    {
        // 300 characters against a 100-byte limit are cut on the very first write; 600000 against
        // 300000 are cut after earlier writes have gone through.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::newRow("small, the first write") << 300 << 100;
        QTest::newRow("large, midway") << 600000 << 300000;
    }
    void writeCutShortByTheDisk()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        const QString page = P("index.htm");
        WriteBytes(page, "previous");
        QString error;
        {
            // The limit is confined to this block, so the reads and listings after it run once
            // tight has been destroyed.
            qobtest::FileSizeLimit tight(limit);
            QVERIFY(tight.IsSet());
            try {
                WriteTextFileIfChanged(page, QString(size, QLatin1Char('x')));
            } catch (const QobError &e) {
                error = e.description();
            }
        }
        // The message is the path, a space and the system's text for the size-limit error.
        QCOMPARE(error, page + QStringLiteral(" File too large"));
        QCOMPARE(ReadBytes(page), QByteArray("previous"));
        // The failed write must leave no temporary file beside the page.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("index.htm")});
    }

    void makeFolders()
    {
        const QString deep = P("out/a/b");
        // All missing levels are created; calling again on an existing folder still returns true.
        QVERIFY(MakeFolders(deep));
        QVERIFY(QFileInfo(deep).isDir());
        QVERIFY(MakeFolders(deep));
        QVERIFY(MakeFolders(deep + QLatin1Char('/')));
        // Backslash separators are taken as folder separators, creating win/c.
        QVERIFY(MakeFolders(m_dir.path() + QStringLiteral("\\win\\c")));
        QVERIFY(QFileInfo(P("win/c")).isDir());

        WriteBytes(P("file"), "x");
        // A file standing in the path makes creation return false rather than throw.
        QVERIFY(!MakeFolders(P("file/sub")));
        QVERIFY(!MakeFolders(QStringLiteral("C:\\out\\a")));
        QVERIFY(!QDir(QStringLiteral("C:")).exists());
    }

    void exportFilter()
    {
        const QList<FileFilter> f = ExportFileFilter();
        // Eight entries, with HTML first and an all-files pattern last.
        QCOMPARE(f.size(), 8);
        QCOMPARE(f.first().description, QStringLiteral("HTML File (*.htm)"));
        QCOMPARE(f.first().pattern, QStringLiteral("*.htm"));
        QCOMPARE(f.at(5).description, QStringLiteral("Java Server Page File (*.jsp)"));
        QCOMPARE(f.last().pattern, QStringLiteral("*.*"));
    }

private:
    // The page text in these checks is ASCII, so Latin-1 gives the same bytes as the Windows-1252
    // file encoding.
    static QByteArray ToAnsiForTest(const QString &s) { return s.toLatin1(); }
};

QTEST_GUILESS_MAIN(TestServicesFiles)
#include "tst_services_files.moc"
