// The qob tool's dump and save commands, run as a process.
#include "../project/ProjectFixtures.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qobtest;

namespace {

// code is -1 when the tool did not finish within 60 seconds, with out and err empty. It is -2 when
// the tool did not exit normally; out and err are still read then.
struct Run {
    int code = -1;
    QByteArray out, err;
};

Run Qob(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("QOB_QOB_TOOL"), args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Builds a page file of the given version with four objects: label, rectangle, picture and
// imported page. Long(4) is the object count that precedes them. When IsNewVersion accepts the
// version, the picture carries an inner picture "Inner" as its old object. For an older version
// that part is left empty. The import stores importAbsolute as its absolute path and an empty
// relative path.
QByteArray EveryTypeFile(const char *version, const QByteArray &importAbsolute)
{
    const bool newer = IsNewVersion(version);
    Bytes b = PageHeader(version);
    b.Long(4);
    Label(b, version, "Label1");
    Rect(b, version, "Rect1");
    Bytes old;
    if (newer)
        Picture(old, version, "Inner", "INNER!");
    Picture(b, version, "Picture1", "OUTER-IMAGE", old.bytes());
    Common(b, version, 9, "QOBFile1", 10, 20, 0, 0);
    b.Text(importAbsolute).Text("");
    return b.bytes();
}

} // namespace

class TestCliDump : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString Path(const QString &n) const { return m_dir.filePath(n); }

private slots:
    // If the temporary folder could not be made, or QOB_QOB_TOOL names no executable file,
    // initTestCase fails and none of the other cases run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(qEnvironmentVariable("QOB_QOB_TOOL")).isExecutable());
    }

    void dumpShowsEveryStoredField()
    {
        const QString file = Path(QStringLiteral("every.qob"));
        // 01.06.090 is the version save writes (see saveWritesTheCurrentVersion). The picture
        // therefore gets its inner old object, and the import path does not exist.
        QVERIFY(WriteFile(file, EveryTypeFile("01.06.090", "/nonexistent/head.qob")));
        const Run r = Qob({QStringLiteral("dump"), file});
        QCOMPARE(r.code, 0);
        // The missing import is an error box; the read goes on.
        QVERIFY(QString::fromUtf8(r.err).contains(QStringLiteral("error: Error loading object 'QOBFile1'.\r\n.\n")));
        QJsonParseError pe;
        const QJsonObject doc = QJsonDocument::fromJson(r.out, &pe).object();
        QCOMPARE(pe.error, QJsonParseError::NoError);
        // QJsonObject::keys() is sorted, so the keys are compared in alphabetical order, not in
        // the order the tool writes them.
        QCOMPARE(doc.keys(), (QStringList{"objects", "page", "version"}));
        QCOMPARE(doc["version"].toString(), QStringLiteral("01.06.090"));
        const QJsonObject page = doc["page"].toObject();
        // The exact field counts (19 for the page, 10 for the export settings, 16 for the label)
        // make any added or dropped field fail the test.
        QCOMPARE(page.size(), 19);
        QCOMPARE(page["sPageTitle"].toString(), QStringLiteral("Title"));
        QCOMPARE(page["lPageBackColor"].toInt(), 0x112233);
        QCOMPARE(page["sPageTopCode"].toString(), QStringLiteral("<?top?>"));
        QCOMPARE(page["bInherits"].toBool(), false);
        QCOMPARE(page["sPrefix"].toString(), QStringLiteral("pfx"));
        // A page without a background picture dumps null, not an empty object.
        QVERIFY(page["oPicBackGround"].isNull());
        const QJsonObject ex = page["oExport"].toObject();
        QCOMPARE(ex.size(), 10);
        QCOMPARE(ex["bDyn"].toBool(), true);
        QCOMPARE(ex["iPageType"].toInt(), 3);

        const QJsonArray objects = doc["objects"].toArray();
        QCOMPARE(objects.size(), 4);
        const QJsonObject label = objects[0].toObject();
        QCOMPARE(label.size(), 16);
        QCOMPARE(label["iObjectType"].toInt(), 2);
        QCOMPARE(label["dProp"].toDouble(), 0.75);
        QCOMPARE(label["oShadow"].toObject()["iShadowGrade"].toInt(), 45);
        QCOMPARE(label["objSpec"].toObject().keys(),
                 (QStringList{"iExportType", "iTextAlign", "sFormattedText", "sText"}));
        QCOMPARE(label["objSpec"].toObject()["sFormattedText"].toString(),
                 QStringLiteral("Hi there"));
        QCOMPARE(objects[1].toObject()["objSpec"].toObject()["bTransparent"].toBool(), true);
        const QJsonObject pic = objects[2].toObject()["objSpec"].toObject();
        // The stored fields, imageSize, oOldObject and the decoded lWidth / lHeight.
        QCOMPARE(pic.size(), 20);
        // imageSize is the byte count of the stored image: "OUTER-IMAGE" has 11 characters, and
        // the inner "INNER!" has 6.
        QCOMPARE(pic["imageSize"].toInt(), 11);
        QCOMPARE(pic["sOrigFileName"].toString(), QStringLiteral("C:\\pics\\a.png"));
        const QJsonObject inner = pic["oOldObject"].toObject();
        QCOMPARE(inner["sId"].toString(), QStringLiteral("Inner"));
        QCOMPARE(inner["objSpec"].toObject()["imageSize"].toInt(), 6);
        // The nesting stops at one level, because EveryTypeFile gives the inner picture no old
        // object of its own.
        QVERIFY(inner["objSpec"].toObject()["oOldObject"].isNull());
        const QJsonObject qob = objects[3].toObject()["objSpec"].toObject();
        QCOMPARE(qob.keys(), (QStringList{"lMinX", "lMinY", "oPage", "sAbsolutePath", "sRelativePath"}));
        // The import could not be loaded, so its page dumps as null.
        QVERIFY(qob["oPage"].isNull());
    }

    void dumpShowsTheImportedPage()
    {
        const QString imported = Path(QStringLiteral("head.qob"));
        Bytes head = PageHeader("01.01.050", "Head");
        head.Long(1);
        Rect(head, "01.01.050", "RectH");
        QVERIFY(WriteFile(imported, head.bytes()));
        const QString host = Path(QStringLiteral("host.qob"));
        Bytes b = PageHeader("01.06.090");
        b.Long(1);
        Common(b, "01.06.090", 9, "QOBFile1", 10, 20, 0, 0);
        // The stored absolute path does not exist, yet the dump reports no error and finds
        // head.qob beside host.qob by its relative name.
        b.Text("C:\\old\\head.qob").Text("head.qob");
        QVERIFY(WriteFile(host, b.bytes()));
        const Run r = Qob({QStringLiteral("dump"), host});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QByteArray());
        const QJsonObject spec =
            QJsonDocument::fromJson(r.out).object()["objects"].toArray()[0].toObject()["objSpec"].toObject();
        QCOMPARE(spec["lMinX"].toInt(), 1);
        QCOMPARE(spec["lMinY"].toInt(), 2);
        const QJsonObject page = spec["oPage"].toObject();
        // An imported page dumps only its page and objects, with no version key.
        QCOMPARE(page.keys(), (QStringList{"objects", "page"}));
        QCOMPARE(page["page"].toObject()["sPageTitle"].toString(), QStringLiteral("Head"));
        QCOMPARE(page["objects"].toArray()[0].toObject()["sId"].toString(), QStringLiteral("RectH"));
    }

    // lWidth / lHeight are the size of the embedded image once decoded, 0
    // for a picture that holds no image.
    void dumpGivesTheEmbeddedImageSize()
    {
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        const QString file = Path(QStringLiteral("sizes.qob"));
        Bytes b = PageHeader("01.06.090");
        b.Long(2);
        Picture(b, "01.06.090", "WithImage", png);
        Picture(b, "01.06.090", "NoImage", QByteArray());
        QVERIFY(WriteFile(file, b.bytes()));
        const Run r = Qob({QStringLiteral("dump"), file});
        QCOMPARE(r.code, 0);
        const QJsonArray objects = QJsonDocument::fromJson(r.out).object()["objects"].toArray();
        QCOMPARE(objects.size(), 2);
        const QJsonObject with = objects[0].toObject()["objSpec"].toObject();
        // imageSize counts the stored PNG bytes, so it is compared with png.size() rather than a
        // fixed number.
        QCOMPARE(with["imageSize"].toInt(), png.size());
        QCOMPARE(with["lWidth"].toInt(), 37);
        QCOMPARE(with["lHeight"].toInt(), 21);
        const QJsonObject without = objects[1].toObject()["objSpec"].toObject();
        QCOMPARE(without["imageSize"].toInt(), 0);
        QCOMPARE(without["lWidth"].toInt(), 0);
        QCOMPARE(without["lHeight"].toInt(), 0);
    }

    void failedReadsExitWithOne_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The %1 in this message is filled with the file path before comparing; the second message
        // has no placeholder.
        QTest::newRow("not a project file") << QByteArray("hello") << "The file '%1' is not valid or version is unknown.";
        // After the header come an object count of 1 and an object whose type field is 5, which
        // the expected message reports as unknown. The object id is still empty when the read
        // fails, hence ''.
        QTest::newRow("unknown object type") << PageHeader("01.06.090").Long(1).Long(5).bytes()
                                             << "Error loading object ''.\r\nObject type unknown!.";
    }
    void failedReadsExitWithOne()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = Path(QStringLiteral("bad.qob"));
        QVERIFY(WriteFile(file, bytes));
        // dump and save must fail the same way: exit code 1, nothing on standard output, and the
        // message plus one newline on standard error.
        for (const QStringList &args : {QStringList{"dump", file}, QStringList{"save", file, Path("out.qob")}}) {
            const Run r = Qob(args);
            QCOMPARE(r.code, 1);
            QCOMPARE(r.out, QByteArray());
            const QString expected = message.contains(QLatin1String("%1")) ? message.arg(file) : message;
            QCOMPARE(QString::fromUtf8(r.err), expected + QLatin1Char('\n'));
        }
        // The failed save leaves no output file behind.
        QVERIFY(!QFile::exists(Path("out.qob")));
        // An input file that does not exist also exits with 1.
        QCOMPARE(Qob({QStringLiteral("dump"), Path("missing.qob")}).code, 1);
    }

    // save writes the current version without a backup; a current file
    // comes back byte for byte, an older one with the same content.
    void saveWritesTheCurrentVersion()
    {
        const QString old = Path(QStringLiteral("old.qob")), out = Path(QStringLiteral("saved.qob"));
        QVERIFY(WriteFile(old, EveryTypeFile("01.01.00.00", "")));
        QVERIFY(WriteFile(out, "previous"));
        const Run r = Qob({QStringLiteral("save"), old, out});
        QCOMPARE(r.code, 0);
        QVERIFY(!QFile::exists(out + QStringLiteral(".bak")));
        QJsonObject a = QJsonDocument::fromJson(Qob({QStringLiteral("dump"), old}).out).object();
        QJsonObject b = QJsonDocument::fromJson(Qob({QStringLiteral("dump"), out}).out).object();
        QCOMPARE(b["version"].toString(), QStringLiteral("01.06.090"));
        QCOMPARE(a["version"].toString(), QStringLiteral("01.01.00.00"));
        // The version keys differ by design; once they are removed, equal dumps show that the
        // upgrade kept every field.
        a.remove(QStringLiteral("version"));
        b.remove(QStringLiteral("version"));
        QCOMPARE(a, b);

        const QString again = Path(QStringLiteral("again.qob"));
        // Saving a file already at the current version reproduces it byte for byte.
        QCOMPARE(Qob({QStringLiteral("save"), out, again}).code, 0);
        QCOMPARE(ReadFile(again), ReadFile(out));

        // The import of this file names no page, which the read reports
        // first; the failed save is the last line.
        const QString target = Path(QStringLiteral("no/dir/x.qob"));
        const Run bad = Qob({QStringLiteral("save"), out, target});
        QCOMPARE(bad.code, 1);
        // trimmed() drops the final newline, so last() is the failing save's line and not an empty
        // string.
        const QList<QByteArray> lines = bad.err.trimmed().split('\n');
        QVERIFY2(lines.last().startsWith("(80040001) " + target.toUtf8() + ' '), bad.err.constData());
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestCliDump)
#include "tst_cli_dump.moc"
