// The recovery store (copies and records in the recovery folder) and the
// autosave scheduler, without a window.
#include "PageBuilder.h"
#include "TestSupport.h"
#include "../project/ProjectFixtures.h"

#include "document/Autosaver.h"
#include "document/PageDocument.h"
#include "document/RecoveryStore.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"
#include "services/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qob;
using qobtest::ReadFile;
using qobtest::WriteFile;
using namespace std::chrono_literals;
using qobtest::AddObject;

namespace {

// Reports the permission bits of the path itself, and lstat does not follow a symbolic link. A
// path that cannot be examined gives 0, which never equals 0700, so a missing folder fails the
// comparison instead of passing by accident.
unsigned ModeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits,
    // so a plain folder made with 0700 compares equal to 0700u.
    return st.st_mode & 07777;
}

// A page with something of every kind a copy must carry: a label, a picture
// with image data and a previous object, an imported page file (stored
// relative to the project) and export settings of its own.
void FillPage(clsPage &page, const QString &pictureFile)
{
    page.sPageTitle = QStringLiteral("Recovered title");
    // Objects are appended in order: the label is CollObjects[0], the picture [1] and the imported
    // page [2]. The tests below index them by these positions.
    AddObject(page, kTypeLabel, QStringLiteral("Label1"), 10, 10, 90, 30).Label()->sText = QStringLiteral("Hello");
    clsObjInfo &picture = AddObject(page, kTypePicture, QStringLiteral("Picture1"), 5, 40, 45, 80, true);
    // The picture's image data is read from this file when the page is written, so pointing it at
    // a missing file makes a write fail partway through.
    picture.Picture()->sTmpFileName = pictureFile;
    picture.Picture()->iTmpType = 7;
    // The previous object is held by a shared pointer, so a snapshot has to copy it rather than
    // share it (see snapshotSharesNothing).
    auto old = std::make_shared<clsObjInfo>();
    old->CreateType(kTypeLabel);
    old->sId = QStringLiteral("Label2");
    picture.Picture()->oOldObject = old;
    clsObjInfo &imported = AddObject(page, kTypeQOBFile, QStringLiteral("QOBFile1"), 100, 100, 150, 150);
    // The imported page sits under the picture's folder, inside the temporary directory, so its
    // path can be stored relative to the project.
    imported.QOBFile()->sAbsolutePath = QFileInfo(pictureFile).path() + QStringLiteral("/parts/part.qob");
    page.oExport->sExportedFile = QStringLiteral("/out/index.htm");
    page.oExport->bDyn = true;
}

// Every field gets a fixed value except dtSaved, which is taken from the current UTC time. The
// tests compare what List reads back against these values.
RecoveryRecord Record(const QString &original, const QString &caption = QStringLiteral("page"))
{
    RecoveryRecord r;
    r.sOriginalPath = original;
    r.sCaption = caption;
    r.dtSaved = QDateTime::currentDateTimeUtc();
    r.sInstance = QStringLiteral("1A2B3C");
    r.sServer = QStringLiteral("/tmp/qob-1A2B3C.sock");
    return r;
}

} // namespace

// All stores and files live under m_dir, which is removed when the object is destroyed. m_picture
// holds the image data that every filled page refers to.
class TestDocumentRecovery : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_picture;

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // Each test passes its own folder name, so entries written by one test never show up in
    // another test's List.
    std::unique_ptr<RecoveryStore> NewStore(const QString &name = QStringLiteral("recovery"))
    {
        auto store = std::make_unique<RecoveryStore>(Path(name));
        // QVERIFY returns from the function it sits in and needs that function to return void, so
        // it runs inside a lambda that is called at once; on failure the test is marked failed,
        // but the store is still returned.
        [&] { QVERIFY(store->Prepare()); }();
        return store;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Registering the pointer type lets signals with PageDocument * arguments be queued and
        // recorded by QSignalSpy.
        qRegisterMetaType<PageDocument *>();
        m_picture = Path(QStringLiteral("qob_tempfile_0.tmp"));
        // 300 * 1024 = 307200 bytes, filled as 307200 / 4 = 76800 random 32-bit words, so every
        // byte is written. The fixed seed 7 gives the same content on each run. Random data does
        // not shrink, so a saved page that carries it must exceed 300 KiB.
        QByteArray data(300 * 1024, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        QVERIFY(WriteFile(m_picture, data));
    }

    // ---- the store --------------------------------------------------------

    void copyEqualsNormalSave()
    {
        auto store = NewStore(QStringLiteral("equal"));
        clsPage page;
        FillPage(page, m_picture);
        const QString original = Path(QStringLiteral("site/page.qob"));
        QVERIFY(QDir().mkpath(Path(QStringLiteral("site"))));
        SilentInteraction ui;
        // An empty string means the save succeeded, and the same convention holds for Write and
        // WriteRecord below.
        QCOMPARE(SaveProjectFile(original, page, false, ui), QString());

        const QString id = RecoveryStore::NewId();
        const RecoveryRecord record = Record(original, QStringLiteral("page.qob*"));
        QCOMPARE(store->Write(id, record, *WritableSnapshot(page)), QString());

        const QByteArray saved = ReadFile(original);
        // The size check shows that the picture's image data was really embedded. Without it, two
        // files that both left the data out would still compare equal.
        QVERIFY(saved.size() > 300 * 1024);
        // The recovery copy must be byte for byte the file that a normal save produces for the
        // same page.
        QCOMPARE(ReadFile(store->CopyPath(id)), saved);

        const auto entries = store->List();
        QCOMPARE(entries.size(), std::size_t(1));
        const RecoveryEntry &e = entries.front();
        QVERIFY2(e.IsReadable(), qPrintable(e.sError));
        QCOMPARE(e.sId, id);
        QCOMPARE(e.record.sOriginalPath, original);
        QCOMPARE(e.record.sCaption, QStringLiteral("page.qob*"));
        QCOMPARE(e.record.sInstance, record.sInstance);
        QCOMPARE(e.record.sServer, record.sServer);
        // The time is compared exactly, so the record must keep milliseconds and the UTC zone
        // through the write and the read.
        QCOMPARE(e.record.dtSaved, record.dtSaved);
    }

    // The snapshot carries everything the writer reads but shares nothing
    // that the page's owner could change meanwhile.
    void snapshotSharesNothing()
    {
        clsPage page;
        FillPage(page, m_picture);
        const auto snapshot = WritableSnapshot(page);
        // The pointers differ, so the export settings were copied rather than shared.
        QVERIFY(snapshot->oExport != page.oExport);
        QCOMPARE(snapshot->oExport->sExportedFile, page.oExport->sExportedFile);
        const clsSpecPicture *copied = snapshot->CollObjects[1]->Picture();
        QVERIFY(copied->oOldObject);
        QVERIFY(copied->oOldObject != page.CollObjects[1]->Picture()->oOldObject);
        QCOMPARE(copied->oOldObject->sId, QStringLiteral("Label2"));
        // The snapshot leaves out the imported page object that the original holds; the writer
        // only needs the stored path.
        QVERIFY(!snapshot->CollObjects[2]->QOBFile()->oPage);
        QVERIFY(page.CollObjects[2]->QOBFile()->oPage);

        // Changing the page afterwards leaves the snapshot as it was.
        page.oExport->sExportedFile = QStringLiteral("/elsewhere.htm");
        page.CollObjects[1]->Picture()->oOldObject->sId = QStringLiteral("Changed");
        QCOMPARE(snapshot->oExport->sExportedFile, QStringLiteral("/out/index.htm"));
        QCOMPARE(copied->oOldObject->sId, QStringLiteral("Label2"));
    }

    void failedWriteKeepsPreviousCopy()
    {
        auto store = NewStore(QStringLiteral("atomic"));
        clsPage page;
        FillPage(page, m_picture);
        const QString id = RecoveryStore::NewId();
        // An empty original path stands for a page that was never saved to a file.
        QCOMPARE(store->Write(id, Record(QString()), page), QString());
        const QByteArray before = ReadFile(store->CopyPath(id));

        // The image data vanished: the write fails halfway through the file.
        page.sPageTitle = QStringLiteral("Second state");
        page.CollObjects[1]->Picture()->sTmpFileName = Path(QStringLiteral("gone.tmp"));
        const QString error = store->Write(id, Record(QString()), page);
        // The error names the missing image file, so a failure can be traced to its cause.
        QVERIFY(error.contains(QStringLiteral("gone.tmp")));
        QCOMPARE(ReadFile(store->CopyPath(id)), before);
        const auto entries = store->List();
        QCOMPARE(entries.size(), std::size_t(1));
        QVERIFY(entries.front().IsReadable());
        // No half-written file is left beside it.
        QCOMPARE(QDir(store->Folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void folderIsOwnerOnly()
    {
        // Created with its parents, 0700.
        RecoveryStore fresh(Path(QStringLiteral("data/QOB Editor/recovery")));
        QVERIFY(fresh.Prepare());
        QCOMPARE(ModeOf(fresh.Folder()), 0700u);

        // An existing folder open to others is closed.
        const QString open = Path(QStringLiteral("open"));
        QVERIFY(QDir().mkpath(open));
        // The explicit chmod is needed because mkpath's mode is reduced by the umask, and the
        // folder must really be open to others before Prepare runs.
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
        RecoveryStore opened(open);
        QVERIFY(opened.Prepare());
        QCOMPARE(ModeOf(open), 0700u);

        // A symbolic link in its place is refused, not followed.
        const QString link = Path(QStringLiteral("link"));
        // On Unix QFile::link makes a symbolic link, here to the open folder, which Prepare has
        // just closed to 0700.
        QVERIFY(QFile::link(open, link));
        RecoveryStore linked(link);
        QString why;
        // Prepare fails, names the link in the reason, and leaves the store not ready rather than
        // using the folder behind the link.
        QVERIFY(!linked.Prepare(&why));
        QVERIFY(why.contains(link));
        QVERIFY(!linked.IsReady());
    }

    void badEntriesListedWithError_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QString>("error");
        // A record that would be accepted. Each row below changes one part of it, or pairs it with
        // a damaged copy, and names a substring that the listed error must contain.
        const QByteArray good = "{\"format\":\"QOB Editor recovery\",\"version\":1,\"original\":\"/a.qob\","
                                "\"caption\":\"a\",\"saved\":\"2026-01-02T03:04:05.000Z\",\"instance\":\"AB\","
                                "\"server\":\"x\"}";
        // The bytes of an empty page as the writer produces them serve as a valid copy, so in the
        // first four rows only the record is at fault.
        QByteArray project;
        {
            clsPage page;
            QBuffer buffer(&project);
            buffer.open(QIODevice::WriteOnly);
            WriteProject(buffer, QStringLiteral("buffer"), page, QString());
        }
        QTest::newRow("record not JSON") << QByteArray("not a record") << project << QStringLiteral("cannot be read");
        QTest::newRow("record of another program")
            << QByteArray("{\"format\":\"Other\",\"version\":1}") << project << QStringLiteral("not a recovery record");
        QTest::newRow("record of a later version")
            << QByteArray(good).replace("\"version\":1", "\"version\":2") << project
            << QStringLiteral("not a recovery record");
        QTest::newRow("field of the wrong kind")
            << QByteArray(good).replace("\"caption\":\"a\"", "\"caption\":7") << project
            << QStringLiteral("cannot be read");
        QTest::newRow("copy not a project file") << good << QByteArray("PLOVA HTML Editxr") << QStringLiteral("not valid");
        // Only the version text inside an otherwise valid project is changed, so the reader must
        // refuse it by that version alone.
        QTest::newRow("copy of an unknown version")
            << good << QByteArray(project).replace("01.06.090", "01.06.091") << QStringLiteral("not valid");
    }

    void badEntriesListedWithError()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, copy);
        QFETCH(QString, error);
        // Data rows share m_dir, so a random suffix gives each row a fresh folder.
        auto store = NewStore(QStringLiteral("bad") + QString::number(QRandomGenerator::global()->generate()));
        const QString id = RecoveryStore::NewId();
        // An empty column would leave that file absent, so only the files a row supplies are
        // written.
        if (!record.isEmpty())
            QVERIFY(WriteFile(store->RecordPath(id), record));
        if (!copy.isEmpty())
            QVERIFY(WriteFile(store->CopyPath(id), copy));
        // Files that are not the store's own are neither listed nor removed.
        const QString stranger = store->Folder() + QStringLiteral("/notes.qob");
        QVERIFY(WriteFile(stranger, "x"));

        const auto entries = store->List();
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(entries.front().sId, id);
        QVERIFY(!entries.front().IsReadable());
        QVERIFY2(entries.front().sError.contains(error), qPrintable(entries.front().sError));
        // Even an entry whose record cannot be read gets a valid time, so it can still be shown
        // and sorted.
        QVERIFY(entries.front().record.dtSaved.isValid());

        // Remove deletes both files of the entry; afterwards nothing is listed, and the unrelated
        // file is still there.
        QVERIFY(store->Remove(id));
        QVERIFY(store->List().empty());
        QVERIFY(QFileInfo::exists(stranger));
        // An id that is not a valid id is refused with false, so no path outside the store's own
        // names can be formed from it.
        QVERIFY(!store->Remove(QStringLiteral("../notes")));
    }

    // Every one of the 128 bits is random: over 64 ids each hexadecimal
    // digit takes more than one value (one value throughout happens by
    // chance with a probability of 16 * 16^-64).
    void idsHave128RandomBits()
    {
        QSet<QString> ids;
        // One set per character position. 32 hexadecimal digits at 4 bits each make the 128 bits
        // the test name speaks of.
        std::vector<QSet<QChar>> digits(32);
        for (int i = 0; i < 64; ++i) {
            const QString id = RecoveryStore::NewId();
            QVERIFY2(RecoveryStore::IsValidId(id), qPrintable(id));
            ids.insert(id);
            for (int d = 0; d < 32; ++d)
                digits[std::size_t(d)].insert(id.at(d));
        }
        // All 64 ids are distinct.
        QCOMPARE(ids.size(), 64);
        for (int d = 0; d < 32; ++d)
            QVERIFY2(digits[std::size_t(d)].size() > 1, qPrintable(QStringLiteral("digit %1 never changes").arg(d)));
    }

    // A first write that does not get through leaves nothing behind: the
    // copy lands before its record names it.
    void failedFirstWriteLeavesNoRecord()
    {
        auto store = NewStore(QStringLiteral("first"));
        clsPage page;
        FillPage(page, m_picture);
        page.CollObjects[1]->Picture()->sTmpFileName = Path(QStringLiteral("vanished.tmp"));
        const QString id = RecoveryStore::NewId();
        QVERIFY(!store->Write(id, Record(Path(QStringLiteral("page.qob"))), page).isEmpty());
        QVERIFY(!QFileInfo::exists(store->RecordPath(id)));
        QVERIFY(store->List().empty());
        // System is included so that any leftover entry at all, not only plain or hidden files,
        // would show up.
        QCOMPARE(QDir(store->Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    // What a kill between the two steps leaves: a whole copy without a
    // record is offered as a page never saved; a record without its copy
    // promises nothing and is cleared.
    void halfWrittenEntries()
    {
        auto store = NewStore(QStringLiteral("half"));
        clsPage page;
        page.sPageTitle = QStringLiteral("kept");
        const QString orphan = RecoveryStore::NewId();
        // Only the copy is written, with no record, which is what a kill between the copy and its
        // record leaves behind.
        QVERIFY(WriteFile(store->CopyPath(orphan), [&] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            WriteProject(buffer, QStringLiteral("buffer"), page, QString());
            return bytes;
        }()));
        const QString lonely = RecoveryStore::NewId();
        // Only the record is written, with no copy behind it.
        QCOMPARE(store->WriteRecord(lonely, Record(Path(QStringLiteral("a.qob")))), QString());

        const auto entries = store->List();
        QCOMPARE(entries.size(), std::size_t(1));
        const RecoveryEntry &e = entries.front();
        QCOMPARE(e.sId, orphan);
        QVERIFY2(e.IsReadable(), qPrintable(e.sError));
        QCOMPARE(e.record.sOriginalPath, QString());
        // The orphan copy is offered with an empty original path, a caption that says its record
        // is missing, and a valid time.
        QVERIFY2(e.record.sCaption.contains(QStringLiteral("record of this copy is missing")), qPrintable(e.record.sCaption));
        QVERIFY(e.record.dtSaved.isValid());
        // Listing removes a record that has no copy, so List changes the folder as well as reading
        // it.
        QVERIFY(!QFileInfo::exists(store->RecordPath(lonely)));
    }

    // Only plain files of this user are read: a symbolic link or a second
    // name of a file elsewhere can only be discarded (which removes the
    // name, never the file behind it), and another user's files are neither
    // offered nor removed.
    void onlyOwnPlainFilesOffered_data()
    {
        // Each column says what replaces the store's file: own (left as written), symlink,
        // hardlink, foreign (another owner) or none (deleted). listed is whether List offers the
        // entry at all.
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("listed");
        QTest::newRow("copy a symbolic link") << "symlink" << "own" << true;
        QTest::newRow("copy a hard link") << "hardlink" << "own" << true;
        QTest::newRow("record a symbolic link") << "own" << "symlink" << true;
        QTest::newRow("copy of another user") << "foreign" << "own" << false;
        QTest::newRow("record of another user") << "own" << "foreign" << false;
        QTest::newRow("both of another user") << "foreign" << "foreign" << false;
        QTest::newRow("record of another user, no copy") << "none" << "foreign" << false;
        QTest::newRow("copy of another user, no record") << "foreign" << "none" << false;
    }

    void onlyOwnPlainFilesOffered()
    {
        QFETCH(QString, copy);
        QFETCH(QString, record);
        QFETCH(bool, listed);
        // Changing a file's owner needs the superuser, so rows involving another user are skipped
        // otherwise.
        if ((copy == QLatin1String("foreign") || record == QLatin1String("foreign")) && ::geteuid() != 0)
            QSKIP("files of another user need the superuser");
        auto store = NewStore(QStringLiteral("own") + QString::number(QRandomGenerator::global()->generate()));
        clsPage page;
        page.sPageTitle = QStringLiteral("planted");
        const QString id = RecoveryStore::NewId();
        QCOMPARE(store->Write(id, Record(Path(QStringLiteral("notes.txt"))), page), QString());
        // The files behind the links: a project and a record outside.
        const QString outside = Path(QStringLiteral("outside-") + id);
        QVERIFY(QDir().mkpath(outside));
        // For symlink and hardlink the real file moves to a folder outside the store. A symbolic
        // link then takes its place, or for hardlink a second name of the same file, so the
        // store's name is no longer the file's only name. lchown changes the owner of the name
        // itself without following a link.
        auto replace = [&](const QString &path, const QString &how) {
            const QString target = outside + u'/' + QFileInfo(path).fileName();
            if (how == QLatin1String("none"))
                return QFile::remove(path);
            if (how == QLatin1String("symlink"))
                return QFile::rename(path, target) && QFile::link(target, path);
            if (how == QLatin1String("hardlink"))
                return QFile::rename(path, target)
                    && ::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
            if (how == QLatin1String("foreign"))
                return ::lchown(QFile::encodeName(path).constData(), 12345, 12345) == 0;
            return true;
        };
        QVERIFY(replace(store->CopyPath(id), copy));
        QVERIFY(replace(store->RecordPath(id), record));

        const auto entries = store->List();
        QCOMPARE(entries.size(), std::size_t(listed ? 1 : 0));
        if (listed) {
            // The entry is offered but cannot be read, so it can only be discarded. The loop below
            // checks that the files behind the links still exist and are not empty after Remove.
            QVERIFY(!entries.front().IsReadable());
            QVERIFY(store->Remove(id));
            // Behind the links, nothing was touched.
            for (const QString &name : QDir(outside).entryList(QDir::Files))
                QVERIFY(QFileInfo(outside + u'/' + name).size() > 0);
            QVERIFY(!QDir(outside).entryList(QDir::Files).isEmpty());
        } else {
            // An entry of another user is neither listed nor removed: each file still exists
            // unless its row deleted it.
            for (const QString &path : {store->CopyPath(id), store->RecordPath(id)})
                QCOMPARE(QFileInfo::exists(path), (path == store->CopyPath(id) ? copy : record) != QLatin1String("none"));
        }
    }

    // ---- the scheduler ----------------------------------------------------

    void noWriteWithoutChanges()
    {
        auto store = NewStore(QStringLiteral("quiet"));
        Autosaver saver(*store);
        saver.SetInterval(20ms);
        PageDocument doc(QStringLiteral("NewFile1"));
        QSignalSpy written(&saver, &Autosaver::copyWritten);
        // An empty caption function is allowed here because this test never checks the caption.
        saver.Watch(doc, {});
        QVERIFY(!saver.IsScheduled(doc));
        // WriteNow returns false when there is nothing to write, here because the document is
        // unchanged.
        QVERIFY(!saver.WriteNow(doc));
        // 150 ms is seven and a half intervals of 20 ms, enough for several timer firings had a
        // write been scheduled.
        QTest::qWait(150);
        QCOMPARE(written.size(), 0);
        QVERIFY(store->List().empty());

        // A change undone before the timer fires: the page equals its file.
        AddObject(doc.Page(), kTypeRect, QString(), 0, 0, 10, 10);
        doc.MarkChanged();
        QVERIFY(saver.IsScheduled(doc));
        // Undo brings the page back to its saved state, so when the timer fires there is nothing
        // to write and no write happens.
        doc.Undo();
        QVERIFY(!doc.UnsavedData());
        QTest::qWait(150);
        QCOMPARE(written.size(), 0);

        // Written once; then no change, no second write.
        AddObject(doc.Page(), kTypeRect, QString(), 0, 0, 10, 10);
        doc.MarkChanged();
        QVERIFY(written.wait(2000));
        // The copy's modification time is kept, so the last check can show that the copy was not
        // rewritten.
        const auto stamp = QFileInfo(store->CopyPath(saver.CopyId(doc))).lastModified();
        QVERIFY(!saver.IsScheduled(doc));
        QVERIFY(!saver.WriteNow(doc));
        QTest::qWait(150);
        QCOMPARE(written.size(), 1);
        QCOMPARE(QFileInfo(store->CopyPath(saver.CopyId(doc))).lastModified(), stamp);
    }

    // Changes within one interval make one write, no sooner than the interval
    // after the first of them; a change after a write waits a whole interval.
    void atMostOncePerInterval()
    {
        auto store = NewStore(QStringLiteral("interval"));
        Autosaver saver(*store);
        const auto interval = 300ms;
        saver.SetInterval(interval);
        PageDocument doc(QStringLiteral("NewFile1"));
        saver.Watch(doc, [] { return QStringLiteral("NewFile1*"); });
        QSignalSpy written(&saver, &Autosaver::copyWritten);

        QElapsedTimer clock;
        clock.start();
        // Five changes in quick succession fall within one interval and must produce a single
        // write.
        for (int i = 0; i < 5; ++i) {
            AddObject(doc.Page(), kTypeRect, QString(), i, i, i + 10, i + 10);
            doc.MarkChanged();
        }
        QVERIFY(written.wait(5000));
        // Timers may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= 0.95 * interval.count());
        // Two more intervals of 600 ms pass without a further write.
        QTest::qWait(int(interval.count()) * 2);
        QCOMPARE(written.size(), 1);

        // The clock restarts, and a change right after a write must again wait at least 285 ms.
        clock.restart();
        doc.Page().sPageTitle = QStringLiteral("again");
        doc.MarkChanged();
        QVERIFY(written.wait(5000));
        QVERIFY(clock.elapsed() >= 0.95 * interval.count());
        QCOMPARE(written.size(), 2);

        const auto entries = store->List();
        QCOMPARE(entries.size(), std::size_t(1));
        // The caption comes from the function passed to Watch. The original path is empty because
        // the document has no file.
        QCOMPARE(entries.front().record.sCaption, QStringLiteral("NewFile1*"));
        QCOMPARE(entries.front().record.sOriginalPath, QString());
        clsPage back;
        SilentInteraction ui;
        // Loading the copy back needs a temporary folder of its own, under the test directory.
        TempFolder temp(Path(QStringLiteral("readback")));
        QVERIFY(temp.CreateTempFolder());
        QCOMPARE(LoadProjectFile(entries.front().sCopyPath, back, ui, temp), QString());
        QCOMPARE(back.sPageTitle, QStringLiteral("again"));
        // Read back, the copy holds the latest title and all five rectangles.
        QCOMPARE(back.CollObjects.size(), std::size_t(5));
    }

    void zeroTurnsItOff()
    {
        auto store = NewStore(QStringLiteral("off"));
        Autosaver saver(*store);
        // An interval of zero turns autosave off, so a change is not scheduled.
        saver.SetInterval(0ms);
        PageDocument doc(QStringLiteral("NewFile1"));
        saver.Watch(doc, {});
        QSignalSpy written(&saver, &Autosaver::copyWritten);
        doc.MarkChanged();
        QVERIFY(!saver.IsScheduled(doc));
        QTest::qWait(100);
        QCOMPARE(written.size(), 0);

        // Turned on, the change waiting is written; turned off, a running
        // timer stops.
        saver.SetInterval(20ms);
        QVERIFY(saver.IsScheduled(doc));
        QVERIFY(written.wait(2000));
        doc.MarkChanged();
        QVERIFY(saver.IsScheduled(doc));
        // Turning autosave off cancels a timer that is already running, and no second write
        // follows.
        saver.SetInterval(0ms);
        QVERIFY(!saver.IsScheduled(doc));
        QTest::qWait(100);
        QCOMPARE(written.size(), 1);
    }

    // The copy holds the page as it was when the write began, whatever the
    // page does while the worker writes.
    void writesTheSnapshot()
    {
        auto store = NewStore(QStringLiteral("snapshot"));
        Autosaver saver(*store);
        PageDocument doc(QStringLiteral("NewFile1"));
        saver.Watch(doc, {});
        doc.Page().sPageTitle = QStringLiteral("at write");
        doc.MarkChanged();
        // WriteNow hands the page to a worker and returns true at once. The page is then changed
        // while that write may still be running.
        QVERIFY(saver.WriteNow(doc));
        doc.Page().sPageTitle = QStringLiteral("later");
        doc.Page().CollObjects.clear();
        saver.WaitForWrites();

        // The expected bytes are those of a page with only the title "at write", so the copy must
        // reflect the page as it stood at WriteNow.
        clsPage expected;
        expected.sPageTitle = QStringLiteral("at write");
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteProject(buffer, QStringLiteral("buffer"), expected, QString());
        QCOMPARE(ReadFile(store->CopyPath(saver.CopyId(doc))), buffer.data());
    }

    // Save (Discard), close (Unwatch) and a clean exit (DiscardAll) remove
    // the copy, also when its write is still running.
    void removal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inFlight");
        // Three ways of removal, each in two rows: with the write finished, or with it still
        // running.
        for (const char *how : {"save", "close", "exit"}) {
            QTest::newRow((QByteArray(how) + " after the write").constData()) << QString::fromLatin1(how) << false;
            QTest::newRow((QByteArray(how) + " during the write").constData()) << QString::fromLatin1(how) << true;
        }
    }

    void removal()
    {
        QFETCH(QString, how);
        QFETCH(bool, inFlight);
        // The how and inFlight values make the folder name unique for each row.
        auto store = NewStore(QStringLiteral("removal-") + how + QString::number(inFlight));
        Autosaver saver(*store);
        saver.SetInterval(20ms);
        PageDocument doc(QStringLiteral("NewFile1"));
        PageDocument other(QStringLiteral("NewFile2"));
        saver.Watch(doc, {});
        saver.Watch(other, {});
        // The second document's copy is written and finished first, so the check at the end shows
        // which removals also take it.
        other.MarkChanged();
        QVERIFY(saver.WriteNow(other));
        saver.WaitForWrites();

        doc.MarkChanged();
        QVERIFY(saver.WriteNow(doc));
        if (!inFlight)
            saver.WaitForWrites();
        // The id is read before the removal so the files can still be looked up afterwards.
        const QString id = saver.CopyId(doc);
        if (how == QLatin1String("save")) {
            doc.MarkSaved();
            saver.Discard(doc);
            QVERIFY(!saver.IsScheduled(doc));
        } else if (how == QLatin1String("close")) {
            saver.Unwatch(doc);
            QVERIFY(!saver.IsWatching(doc));
        } else {
            saver.DiscardAll();
        }
        // Waiting lets a running write finish. Its files must still be gone afterwards, so a write
        // that was running does not bring the copy back.
        saver.WaitForWrites();
        QVERIFY(!QFileInfo::exists(store->CopyPath(id)));
        QVERIFY(!QFileInfo::exists(store->RecordPath(id)));
        // Only a clean exit takes the other window's copy too.
        QCOMPARE(store->List().size(), std::size_t(how == QLatin1String("exit") ? 0 : 1));

        if (how == QLatin1String("save")) {
            // Watching goes on: the next change makes a new copy.
            QTest::qWait(60);
            QVERIFY(!QFileInfo::exists(store->CopyPath(id)));
            doc.MarkChanged();
            QTRY_VERIFY(QFileInfo::exists(store->CopyPath(id)));
        }
    }

    // A folder that cannot be written: reported once, retried each interval,
    // reported again only after a write succeeded.
    void failureReportedOnce()
    {
        auto store = NewStore(QStringLiteral("failing"));
        Autosaver saver(*store);
        saver.SetInterval(30ms);
        QSignalSpy failed(&saver, &Autosaver::writeFailed);
        QSignalSpy written(&saver, &Autosaver::copyWritten);
        PageDocument a(QStringLiteral("NewFile1"));
        PageDocument b(QStringLiteral("NewFile2"));
        saver.Watch(a, {});
        saver.Watch(b, {});

        // Removing the folder after Prepare makes every write fail.
        QVERIFY(QDir(store->Folder()).removeRecursively());
        a.MarkChanged();
        b.MarkChanged();
        QVERIFY(failed.wait(2000));
        // 200 ms is about six intervals of 30 ms, so both documents have been retried several
        // times, yet only one failure is reported.
        QTest::qWait(200); // several retries of both
        QCOMPARE(failed.size(), 1);
        // The first argument of the first report names the store's folder.
        QVERIFY(failed.front().front().toString().contains(store->Folder()));
        // A failed write does not clear the document's changed state.
        QVERIFY(a.UnsavedData());

        // The folder is back: the retries land without a new change.
        QVERIFY(store->Prepare());
        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(store->List().size(), std::size_t(2));

        // After a write has succeeded, a new failure is reported again.
        QVERIFY(QDir(store->Folder()).removeRecursively());
        a.MarkChanged();
        QTRY_COMPARE(failed.size(), 2);
    }

    // A recovered page takes over the copy: its record names this instance
    // at once, and nothing is written until the page changes again.
    void adoptedCopy()
    {
        auto store = NewStore(QStringLiteral("adopt"));
        const QString id = RecoveryStore::NewId();
        clsPage page;
        page.sPageTitle = QStringLiteral("from the crash");
        RecoveryRecord old = Record(Path(QStringLiteral("a.qob")));
        // A fixed earlier time makes it visible whether adoption changes dtSaved.
        old.dtSaved = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        QCOMPARE(store->Write(id, old, page), QString());
        const RecoveryEntry entry = store->List().front();
        const QByteArray copy = ReadFile(entry.sCopyPath);

        Autosaver saver(*store);
        // New instance and server values, which the adopted record must take over.
        saver.SetInstance(QStringLiteral("FFEE"), QStringLiteral("/run/qob-FFEE.sock"));
        saver.SetInterval(20ms);
        PageDocument doc(QStringLiteral("NewFile1"));
        doc.SetFileName(entry.record.sOriginalPath);
        doc.Page().sPageTitle = page.sPageTitle;
        doc.MarkRecovered();
        // Watching with an entry takes over that entry's id instead of making a new copy, and at
        // once rewrites its record with this instance.
        QCOMPARE(saver.Watch(doc, [] { return QStringLiteral("a.qob*"); }, &entry), QString());
        QCOMPARE(saver.CopyId(doc), id);
        QVERIFY(saver.HasCopy(doc));

        const RecoveryEntry now = store->List().front();
        QCOMPARE(now.record.sInstance, QStringLiteral("FFEE"));
        QCOMPARE(now.record.sServer, QStringLiteral("/run/qob-FFEE.sock"));
        QCOMPARE(now.record.sOriginalPath, Path(QStringLiteral("a.qob")));
        // The saved time stays that of the crashed copy, because only the record was rewritten,
        // not the copy.
        QCOMPARE(now.record.dtSaved, old.dtSaved);
        // Five intervals pass and the copy's bytes stay the same: adoption writes no copy.
        QTest::qWait(100);
        QCOMPARE(ReadFile(entry.sCopyPath), copy);

        doc.Page().sPageTitle = QStringLiteral("edited after recovery");
        doc.MarkChanged();
        QTRY_VERIFY(ReadFile(entry.sCopyPath) != copy);
    }

    // A recovered page stays changed through undo, until it is saved.
    void recoveredPageCountsAsChanged()
    {
        PageDocument doc(QStringLiteral("NewFile1"));
        AddObject(doc.Page(), kTypeRect, QStringLiteral("A"), 0, 0, 10, 10);
        // MarkRecovered makes the document count as changed even though no edit has been made.
        doc.MarkRecovered();
        QVERIFY(doc.UnsavedData());
        // The recovered state survives TakePendingSnapshot.
        doc.TakePendingSnapshot();
        QVERIFY(doc.UnsavedData());
        AddObject(doc.Page(), kTypeRect, QStringLiteral("B"), 0, 0, 10, 10);
        doc.MarkChanged();
        // Every undo step, down to the page as it was recovered, keeps the document unsaved; only
        // MarkSaved clears it.
        while (doc.Undo())
            QVERIFY(doc.UnsavedData());
        QCOMPARE(qobtest::IdsOf(doc.Page()), QStringList{QStringLiteral("A")});
        QVERIFY(doc.UnsavedData());
        doc.MarkSaved();
        QVERIFY(!doc.UnsavedData());
    }
};

// Runs without a GUI but with an event loop, which the autosave timers and QSignalSpy::wait need.
QTEST_GUILESS_MAIN(TestDocumentRecovery)
#include "tst_document_recovery.moc"
