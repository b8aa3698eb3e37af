// The project file: byte layout of every version, the writer's output, bad
// input, progress and saving with and without a backup.
#include "FileSizeLimit.h"
#include "ProjectFixtures.h"
#include "TestSupport.h"
#include "model/LabelTextFormat.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectReader.h"
#include "project/ProjectVersions.h"
#include "pictures/modPicture.h"
#include "project/ProjectWriter.h"
#include "services/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>


using namespace qob;
using namespace qobtest;

namespace {

// Line break placed between the object line and its cause in message 0011.
const QString kCR = QStringLiteral("\r\n");

// Message 0011 around a cause given without its full stop.
QString Err0011(const QString &id, const QString &why)
{
    // The cause is appended after the line break with one full stop added. A nested message passed
    // as `why` must have its own stop chopped off first, or the text would end with two.
    return QStringLiteral("Error loading object '%1'.").arg(id) + kCR + why + QLatin1Char('.');
}

// Builds a new object of `type` with its id set. Callers move the result into CollObjects, which
// then owns it.
std::unique_ptr<clsObjInfo> MakeObject(qint32 type, const QString &id)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(type);
    o->sId = id;
    return o;
}

} // namespace

// Test fixture shared by every test: m_dir holds all written files, m_temp is the picture temp
// folder inside it, created once in initTestCase, and m_ui is a recorder that init() replaces
// before each test, so its error, status and progress lists start empty.
class TestProjectFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created in initTestCase under m_dir, so copied pictures are removed along with the temporary
    // directory.
    std::unique_ptr<TempFolder> m_temp;
    // Collects the errors, statuses and progress values reported by reader and writer, for the
    // tests to compare.
    RecordingInteraction m_ui;

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // A picture file in the temporary folder holding `bytes`.
    QString TempPicture(const QByteArray &bytes)
    {
        const QString name = m_temp->NewTempPictureName();
        WriteFile(name, bytes);
        return name;
    }

    // Reads `path` into `page` without decoding pictures; returns the error.
    QString Read(const QString &path, clsPage &page)
    {
        // The state binds the reader to the recorder and temp folder. With decodeImages off,
        // embedded image bytes are only copied to temp files, so fixtures can carry any bytes such
        // as "image-bytes".
        ProjectReadState state(m_ui, *m_temp);
        state.decodeImages = false;
        QString error;
        // The boolean result is ignored. Success is judged by an empty error text.
        LoadProjectFile(path, error, page, true, state);
        return error;
    }

    QString Save(const clsPage &page, const QString &path, bool backup = false)
    {
        // Returns an empty string on success, else the message the writer produced.
        return SaveProjectFile(path, page, backup, m_ui);
    }

    // Save, read back, save again: the two files must be byte-identical.
    QByteArray RoundTrip(const clsPage &page, clsPage &back)
    {
        const QString a = Path(QStringLiteral("rt-a.qob")), b = Path(QStringLiteral("rt-b.qob"));
        // QCOMPARE returns from the function it sits in on failure, which needs a void function.
        // Each check is therefore wrapped in a void lambda: a failure is recorded and only the
        // lambda returns.
        [&] { QCOMPARE(Save(page, a), QString()); }();
        [&] { QCOMPARE(Read(a, back), QString()); }();
        [&] { QCOMPARE(Save(back, b), QString()); }();
        const QByteArray first = ReadFile(a);
        // Byte-identical output from the re-read page shows that the reader keeps every field the
        // writer emits.
        [&] { QCOMPARE(ReadFile(b), first); }();
        return first;
    }

    // A page holding one object of every type with values that differ from
    // the defaults, a picture whose previous object is itself a picture, and
    // a background image.
    void FillEveryType(clsPage &page)
    {
        // Non-ASCII characters check that text survives the encoding both ways.
        page.sPageTitle = QString::fromUtf8("Tïtle €");
        page.sPageTopCode = QStringLiteral("<?top?>");
        page.sPrefix = QStringLiteral("p1");
        page.bInherits = false;
        page.oExport->bJSFile = false;
        page.oExport->iPageType = 4;
        clsSpecPicture &bg = *page.oPicBackGround.Picture();
        bg.sTmpFileName = TempPicture("BACKGROUND");
        bg.iTmpType = 7;

        auto label = MakeObject(kTypeLabel, QStringLiteral("Label1"));
        label->Label()->sFormattedText = QStringLiteral("fmt");
        label->Label()->iTextAlign = 2;
        // Negative and boundary values (-32768 below, 32767 for iMaxLen) exercise the signed
        // 16-bit fields, which the tests compare as qint16.
        label->oShadow.iShadowWidth = -3;
        label->dProp = 0.5f;
        auto rect = MakeObject(kTypeRect, QStringLiteral("Rect1"));
        rect->Rect()->bTransparent = true;
        rect->Rect()->iBorderWidth = -32768;
        rect->lLeft = -5;
        auto text = MakeObject(kTypeText, QStringLiteral("Text1"));
        text->Text()->iMaxLen = 32767;
        text->Text()->bDisabled = true;
        text->Text()->iType = 2;
        auto html = MakeObject(kTypeHTML, QStringLiteral("Html1"));
        html->HTML()->sText = QStringLiteral("<b>x</b>");
        html->HTML()->iOverflow = 3;
        auto button = MakeObject(kTypeButton, QStringLiteral("Button1"));
        button->Button()->iType = 1;
        button->Button()->bFontStrikeout = true;
        auto qob = MakeObject(kTypeQOBFile, QStringLiteral("QOBFile1"));
        // This path is never created, so reading the page back reports message 0011 for QOBFile1
        // with an empty cause and still goes on.
        qob->QOBFile()->sAbsolutePath = Path(QStringLiteral("missing.qob"));

        // The chain is pic → inner (a picture) → middle (a label). oOldObject takes a shared
        // pointer, hence make_shared here.
        auto inner = std::make_shared<clsObjInfo>();
        inner->CreateType(kTypePicture);
        inner->sId = QStringLiteral("Inner");
        inner->Picture()->sTmpFileName = TempPicture("INNER-IMAGE");
        auto middle = std::make_shared<clsObjInfo>();
        middle->CreateType(kTypeLabel);
        middle->sId = QStringLiteral("Old");
        inner->Picture()->oOldObject = middle;
        auto pic = MakeObject(kTypePicture, QStringLiteral("Picture1"));
        pic->Picture()->sTmpFileName = TempPicture("OUTER-IMAGE-DATA");
        pic->Picture()->sEffects = QStringLiteral("Blur,");
        pic->Picture()->oOldObject = inner;

        // The push order fixes the indices that tests use: the picture is at index 2, the text at
        // 3 and the button at 5.
        page.CollObjects.push_back(std::move(label));
        page.CollObjects.push_back(std::move(rect));
        page.CollObjects.push_back(std::move(pic));
        page.CollObjects.push_back(std::move(text));
        page.CollObjects.push_back(std::move(html));
        page.CollObjects.push_back(std::move(button));
        page.CollObjects.push_back(std::move(qob));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The temp folder lives inside m_dir, so it is deleted with it at the end.
        m_temp = std::make_unique<TempFolder>(m_dir.filePath(QStringLiteral("temp")));
        QVERIFY(m_temp->CreateTempFolder());
    }
    // A fresh recorder per test keeps lists from earlier tests out of every `last()` and
    // `isEmpty()` check.
    void init() { m_ui = RecordingInteraction(); }

    void newPageIs146BytesAndReadsBackEqual()
    {
        clsPage page;
        clsPage back;
        const QByteArray bytes = RoundTrip(page, back);
        // The sizes add up as follows: a 17-byte raw magic, the 13-byte version text, 14 empty
        // texts of 4 bytes each, and 7 longs plus 8 bools of 4 bytes each give 17 + 13 + 56 + 60 =
        // 146.
        QCOMPARE(bytes.size(), 146);
        Bytes expected;
        // Magic is written raw, without a length. Each Text carries a 4-byte length before its
        // bytes.
        expected.Magic().Text("01.06.090").Text("");
        expected.Long(0xFFFFFF).Long(0).Long(0xFF0000).Long(0x800080).Long(0x0000FF);
        for (int i = 0; i < 7; ++i)
            expected.Text("");
        expected.Bool(true).Text("").Text("").Bool(false);
        expected.Text("").Text("").Text("").Bool(false).Bool(true).Bool(true).Bool(true).Long(0);
        expected.Bool(true).Bool(true).Text("").Long(0);
        QCOMPARE(bytes, expected.bytes());
        QVERIFY(back.CollObjects.empty());
        // The last status comes from the second save and names the file without its folder.
        QCOMPARE(m_ui.statuses.last(), QStringLiteral("File rt-b.qob Saved..."));
    }

    void everyObjectTypeRoundTripsByteExact()
    {
        clsPage page;
        FillEveryType(page);
        clsPage back;
        const QByteArray bytes = RoundTrip(page, back);
        // The nested previous object's image comes before the outer one.
        const qsizetype inner = bytes.indexOf("INNER-IMAGE"), outer = bytes.indexOf("OUTER-IMAGE-DATA");
        QVERIFY(inner > 0 && outer > inner);
        // The four bytes before the inner image are its length: 11, little-endian, the length of
        // "INNER-IMAGE".
        QCOMPARE(bytes.mid(inner - 4, 4), QByteArray::fromHex("0b000000"));

        // All seven top-level objects come back. The nested pictures are not counted here because
        // they hang off Picture1.
        QCOMPARE(back.CollObjects.size(), size_t(7));
        QCOMPARE(back.sPageTitle, page.sPageTitle);
        QCOMPARE(back.sPrefix, QStringLiteral("p1"));
        QCOMPARE(back.oExport->bJSFile, false);
        // The background image is copied to a new temp file with the same bytes.
        QCOMPARE(ReadFile(back.oPicBackGround.Picture()->sTmpFileName), QByteArray("BACKGROUND"));
        QCOMPARE(back.CollObjects[0]->oShadow.iShadowWidth, qint16(-3));
        QCOMPARE(back.CollObjects[0]->dProp, 0.5f);
        QCOMPARE(back.CollObjects[1]->Rect()->iBorderWidth, qint16(-32768));
        const clsSpecPicture &pic = *back.CollObjects[2]->Picture();
        QCOMPARE(ReadFile(pic.sTmpFileName), QByteArray("OUTER-IMAGE-DATA"));
        QVERIFY(pic.oOldObject);
        const clsSpecPicture &innerPic = *pic.oOldObject->Picture();
        QCOMPARE(ReadFile(innerPic.sTmpFileName), QByteArray("INNER-IMAGE"));
        QCOMPARE(innerPic.oOldObject->sId, QStringLiteral("Old"));
        QCOMPARE(back.CollObjects[3]->Text()->iMaxLen, qint16(32767));
        QCOMPARE(back.CollObjects[5]->Button()->iType, 1);
        // The imported file is missing: reported, and the read goes on.
        QCOMPARE(m_ui.errors, QStringList{Err0011(QStringLiteral("QOBFile1"), QString())});
    }

    // Fixtures of each version built byte by byte: fields that a version
    // lacks keep the defaults, and every object still lines up.
    void everyVersionLinesUp_data()
    {
        // Four version strings. IsNewVersion decides which fixture shape each one gets.
        QTest::addColumn<QString>("version");
        for (const char *v : {"01.06.090", "01.01.050", "01.00.280", "01.01.00.00"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void everyVersionLinesUp()
    {
        QFETCH(QString, version);
        const QByteArray v = version.toLatin1();
        // For newer versions the fixture adds a previous picture nested inside Picture3 and a
        // fourth object, Rect10.
        const bool newer = IsNewVersion(v.constData());
        Bytes b = PageHeader(v.constData());
        // The object count must match the records that follow, or the reader would run past them.
        b.Long(newer ? 4 : 3);
        Label(b, v.constData(), "Label7");
        if (newer) {
            Bytes old;
            Picture(old, v.constData(), "OldPic", "old-bytes");
            Picture(b, v.constData(), "Picture3", "image-bytes", old.bytes());
        } else {
            Picture(b, v.constData(), "Picture3", "image-bytes");
        }
        Rect(b, v.constData(), "Rect9");
        if (newer)
            Rect(b, v.constData(), "Rect10");
        const QString path = Path(QStringLiteral("v.qob"));
        QVERIFY(WriteFile(path, b.bytes()));
        // The signature check accepts every listed version.
        QVERIFY(IsProjectFile(path));

        clsPage page;
        QCOMPARE(Read(path, page), QString());
        QCOMPARE(page.sPageTitle, QStringLiteral("Title"));
        QCOMPARE(page.lPageBackColor, 0x112233);
        // Only the 01.06.090 fixture keeps the top code; the others leave the default empty text.
        QCOMPARE(page.sPageTopCode, version == QLatin1String("01.06.090") ? QStringLiteral("<?top?>") : QString());
        QCOMPARE(page.sPageAuthor, QStringLiteral("Author"));
        QCOMPARE(page.bInherits, false);
        QCOMPARE(page.oExport->bDyn, true);
        QCOMPARE(page.oExport->iPageType, 3);
        QCOMPARE(page.oExport->bSorting, version == QLatin1String("01.01.00.00"));
        // Newer files store bJSFile as false; older ones lack the field and keep the default true.
        QCOMPARE(page.oExport->bJSFile, !newer);
        QCOMPARE(page.sPrefix, newer ? QStringLiteral("pfx") : QString());

        QCOMPARE(page.CollObjects.size(), size_t(newer ? 4 : 3));
        const clsObjInfo &label = *page.CollObjects[0];
        QCOMPARE(label.sId, QStringLiteral("Label7"));
        QCOMPARE(label.Label()->sFormattedText, QStringLiteral("Hi there"));
        QCOMPARE(label.dProp, 0.75f);
        QCOMPARE(label.iVisibleForEditor, 2);
        QCOMPARE(label.bVisibleForHTML, false);
        QCOMPARE(label.bResizeY, true);
        QCOMPARE(label.bMove, false);
        // Older files have no shadow, so the values checked are the defaults the object starts
        // with.
        QCOMPARE(label.oShadow.iShadowWidth, qint16(newer ? 3 : 0));
        QCOMPARE(label.oShadow.iShadowGrade, qint16(newer ? 45 : 315));
        QCOMPARE(label.oShadow.lShadowColor, newer ? 0x123456 : 10066329);
        // The shadowed text is not stored: a label with a shadow gets it as
        // it is read, the text in one code of the shadow's colour.
        TextFormat shadowFormat;
        // Text and background colours are both set to the shadow colour, the single code that
        // prefixes the shadowed text.
        shadowFormat.lColor = shadowFormat.lBackColor = 0x123456;
        QCOMPARE(label.Label()->sShadowedText,
                 newer ? FormatCode(shadowFormat) + QStringLiteral("Hi there") : QString());
        const clsSpecPicture &pic = *page.CollObjects[1]->Picture();
        QCOMPARE(pic.sOrigFileName, QStringLiteral("C:\\pics\\a.png"));
        QCOMPARE(pic.iJPEGQuality, 2);
        QCOMPARE(pic.sEffects, newer ? QStringLiteral("Blur,") : QString());
        QCOMPARE(pic.iBorderWidth, qint16(newer ? 2 : 0));
        QCOMPARE(ReadFile(pic.sTmpFileName), QByteArray("image-bytes"));
        // Only newer fixtures nest a previous object inside the picture.
        QCOMPARE(pic.oOldObject != nullptr, newer);
        if (newer)
            QCOMPARE(ReadFile(pic.oOldObject->Picture()->sTmpFileName), QByteArray("old-bytes"));
        const clsSpecRect &rect = *page.CollObjects[2]->Rect();
        QCOMPARE(page.CollObjects[2]->sId, QStringLiteral("Rect9"));
        QCOMPARE(rect.iBorderWidth, qint16(4));
        QCOMPARE(rect.lBackColor, 0x00FF00);
        QVERIFY(m_ui.errors.isEmpty());
    }

    // The writer always writes the current version: an old file saved again
    // reads back with the same content.
    void oldVersionIsSavedInCurrentVersion()
    {
        Bytes b = PageHeader("01.00.280");
        // One object follows the header of the old version.
        b.Long(1);
        Picture(b, "01.00.280", "Picture1", "data");
        const QString path = Path(QStringLiteral("old.qob"));
        QVERIFY(WriteFile(path, b.bytes()));
        clsPage page;
        QCOMPARE(Read(path, page), QString());
        const QString out = Path(QStringLiteral("old-saved.qob"));
        QCOMPARE(Save(page, out), QString());
        // Whatever version was read, the saved file carries the current version text.
        QCOMPARE(ProjectFileVersion(out), QStringLiteral("01.06.090"));
        clsPage back;
        QCOMPARE(Read(out, back), QString());
        // The old file lacked bJSFile; its default true survives the save and the second read.
        QCOMPARE(back.oExport->bJSFile, true);
        QCOMPARE(ReadFile(back.CollObjects[0]->Picture()->sTmpFileName), QByteArray("data"));
    }

    void badSignaturesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // A valid current-version header with zero objects. Each row splices a bad prefix onto its
        // tail.
        const QByteArray valid = PageHeader("01.06.090").Long(0).bytes();
        // mid(17) skips the 17-byte magic; only its case differs, so the magic comparison is
        // case-sensitive.
        QTest::newRow("magic in other case") << QByteArray("PLOVA html Editor") + valid.mid(17)
                                             << "The file '%1' is not a valid QOB Editor file.";
        QTest::newRow("shorter than the magic") << QByteArray("PLOVA") << "The file '%1' is not a valid QOB Editor file.";
        QTest::newRow("empty file") << QByteArray() << "The file '%1' is not a valid QOB Editor file.";
        // Magic alone, with nothing after it: a missing version gives the version message, not the
        // signature message.
        QTest::newRow("no version") << QByteArray("PLOVA HTML Editor") << "Version of file '%1' unknown!";
        // Near-misses of real versions. mid(30) skips the magic (17) and the version text (4 + 9
        // bytes), so the rest of each file stays a valid body.
        for (const char *v : {"01.06.09", "01.06.090 ", "01.06.091", "1.06.090", "01.01.00.0", ""})
            QTest::newRow(qPrintable(QStringLiteral("version '%1'").arg(QLatin1String(v))))
                << Bytes().Magic().Text(v).bytes() + valid.mid(30) << "Version of file '%1' unknown!";
        // Version lengths larger than the remaining bytes, or negative, are refused as unknown
        // versions instead of being read.
        QTest::newRow("version count past the end") << Bytes().Magic().Long(0x7fffffff).Raw("01.06.090").bytes()
                                                     << "Version of file '%1' unknown!";
        QTest::newRow("negative version count") << Bytes().Magic().Long(-9).Raw("01.06.090").bytes()
                                                << "Version of file '%1' unknown!";
    }
    void badSignaturesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = Path(QStringLiteral("sig.qob"));
        QVERIFY(WriteFile(path, bytes));
        clsPage page;
        // The expected message is formatted with the actual path.
        QCOMPARE(Read(path, page), message.arg(path));
        QVERIFY(!IsProjectFile(path));
        // The editor's open refuses such a file before reading it.
        QCOMPARE(OpenProjectDocument(path, page, m_ui, *m_temp),
                 QStringLiteral("The file '%1' is not valid or version is unknown.").arg(path));
    }

    void missingFileAndFolder()
    {
        clsPage page;
        const QString missing = Path(QStringLiteral("nope.qob"));
        QCOMPARE(Read(missing, page), QStringLiteral("File '%1' not found.").arg(missing));
        // A folder given as the path is reported the same way as a missing file.
        QCOMPARE(Read(m_dir.path(), page), QStringLiteral("File '%1' not found.").arg(m_dir.path()));
        QVERIFY(!IsProjectFile(missing));
    }

    // Failures inside a record name the object, as far as its id was read,
    // around the cause, which names the file (%1 below); nested records wrap
    // again. Every text ends with one full stop.
    void objectFailuresAreWrapped_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QString>("error");
        // Causes end without a full stop; Err0011 adds the only one.
        const QString eof = QStringLiteral("Unexpected end of file '%1'");
        // The type is rejected before the id is read, so the message names no object.
        QTest::newRow("type 5") << Bytes().Long(5).Text("X").bytes()
                                << Err0011(QString(), QStringLiteral("Object type unknown!"));
        QTest::newRow("type 0") << Bytes().Long(0).bytes() << Err0011(QString(), QStringLiteral("Object type unknown!"));
        Bytes wide;
        Common(wide, "01.06.090", 3, "Rect1");
        // 70000 exceeds the signed 16-bit range (32767), so the first 16-bit field after Rect1's
        // common part is refused.
        wide.Long(70000);
        QTest::newRow("16-bit field out of range") << wide.bytes()
                                                   << Err0011(QStringLiteral("Rect1"), QStringLiteral("Value out of range in file '%1'"));
        Bytes cut;
        Common(cut, "01.06.090", 2, "Label1");
        // The text claims 100 bytes, but only 5 follow.
        cut.Long(100).Raw("short");
        QTest::newRow("text past the end") << cut.bytes() << Err0011(QStringLiteral("Label1"), eof);
        Bytes negative;
        Common(negative, "01.06.090", 7, "Html1");
        // A text length of -1 is refused as invalid rather than treated as a size.
        negative.Long(-1);
        QTest::newRow("negative text length") << negative.bytes()
                                              << Err0011(QStringLiteral("Html1"), QStringLiteral("Invalid length in file '%1'"));
        Bytes oldBad;
        // Type 5 is unknown, so this record fails. It is placed as the previous object of picture
        // Outer.
        Common(oldBad, "01.06.090", 5, "Inner");
        Bytes outer;
        Picture(outer, "01.06.090", "Outer", "x", oldBad.bytes());
        QTest::newRow("nested failure") << outer.bytes()
                                        << Err0011(QStringLiteral("Outer"), Err0011(QString(), QStringLiteral("Object type unknown!")).chopped(1));
        Bytes bigImage;
        Common(bigImage, "01.06.090", 4, "Pic");
        bigImage.Text("").Text("").Text("").Text("").Bool(false).Text("").Text("").Long(0).Long(7).Text("").Long(1);
        // The final Bool(false) and the fields before it lead to an image length of 0x7fffffff
        // with only four bytes behind it.
        bigImage.Text("").Text("").Text("").Long(0).Long(0).Bool(false).Long(0x7fffffff).Raw("tiny");
        QTest::newRow("image longer than the file") << bigImage.bytes() << Err0011(QStringLiteral("Pic"), eof);
    }
    void objectFailuresAreWrapped()
    {
        QFETCH(QByteArray, records);
        QFETCH(QString, error);
        const QString path = Path(QStringLiteral("obj.qob"));
        // Each record is preceded by a current header and a count of one object.
        QVERIFY(WriteFile(path, PageHeader("01.06.090").Long(1).Raw(records).bytes()));
        clsPage page;
        // arg is applied only when the expected text has a placeholder to fill.
        QCOMPARE(Read(path, page), error.contains(QStringLiteral("%1")) ? error.arg(path) : error);
        // After a failed read the status is cleared and progress is set back to 0.
        QCOMPARE(m_ui.statuses.last(), QString());
        QCOMPARE(m_ui.progress.last(), 0);
    }

    // Every prefix of a file holding every kind of record fails cleanly, and
    // no partial picture copy stays behind.
    void everyTruncationFailsCleanly()
    {
        clsPage page;
        FillEveryType(page);
        const QString full = Path(QStringLiteral("full.qob"));
        QCOMPARE(Save(page, full), QString());
        const QByteArray bytes = ReadFile(full);
        // A separate temp folder, so that the only files found in it come from the reads in this
        // loop.
        QTemporaryDir scratch;
        TempFolder temp(scratch.path());
        QVERIFY(temp.CreateTempFolder());
        const QSet<QByteArray> images{"BACKGROUND", "INNER-IMAGE", "OUTER-IMAGE-DATA"};
        const QString cut = Path(QStringLiteral("cut.qob"));
        // n runs over every proper prefix, from the empty file up to one byte short of the whole.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            QVERIFY(WriteFile(cut, bytes.left(n)));
            clsPage back;
            RecordingInteraction ui;
            ProjectReadState state(ui, temp);
            state.decodeImages = false;
            QString error;
            // The failure message names the prefix length n that was read successfully by mistake.
            QVERIFY2(!LoadProjectFile(cut, error, back, true, state), qPrintable(QString::number(n)));
            QVERIFY(!error.isEmpty());
            // Any file left behind must be a complete copy of one known image. It is then removed,
            // so the next prefix starts from an empty folder.
            for (const QString &f : QDir(scratch.path()).entryList(QDir::Files)) {
                const QString file = scratch.filePath(f);
                QVERIFY2(images.contains(ReadFile(file)), qPrintable(QStringLiteral("partial copy at %1").arg(n)));
                QFile::remove(file);
            }
        }
    }

    // Previous objects nested far deeper than any editor makes them are
    // refused instead of exhausting the stack.
    void deepNestingIsBounded()
    {
        QByteArray records;
        // Each record is a picture whose final Bool(true) says a previous object follows, and the
        // next record is that object, so 5000 records nest 5000 deep.
        for (int i = 0; i < 5000; ++i) {
            Bytes head;
            Common(head, "01.06.090", 4, "P");
            head.Text("").Text("").Text("").Text("").Bool(false).Text("").Text("").Long(0).Long(0).Text("").Long(1);
            head.Text("").Text("").Text("").Long(0).Long(0).Bool(true);
            records += head.bytes();
        }
        const QString path = Path(QStringLiteral("deep.qob"));
        QVERIFY(WriteFile(path, PageHeader("01.06.090").Long(1).Raw(records).bytes()));
        clsPage page;
        const QString error = Read(path, page);
        QVERIFY(error.contains(QStringLiteral("Objects nested too deeply.")));
        // Each level wraps the error once, so the count shows the read stopped at a depth of
        // kMaxObjectNesting.
        QCOMPARE(error.count(QStringLiteral("Error loading object")), kMaxObjectNesting + 1);
    }

    // A huge object count with little data ends at the end of the file.
    void hugeCountEndsAtEndOfFile()
    {
        Bytes b = PageHeader("01.06.090");
        // The count claims far more objects than the file holds; only one record follows.
        b.Long(0x7fffffff);
        Rect(b, "01.06.090", "Rect1");
        const QString path = Path(QStringLiteral("count.qob"));
        QVERIFY(WriteFile(path, b.bytes()));
        clsPage page;
        // The next record's type cannot be read, so no id is named.
        QCOMPARE(Read(path, page), Err0011(QString(), QStringLiteral("Unexpected end of file '%1'").arg(path)));
        // The rect read before the end of file stays in the page.
        QCOMPARE(page.CollObjects.size(), size_t(1));
    }

    void statusAndProgressWhileReading()
    {
        Bytes b = PageHeader("01.06.090");
        // Eight records make each step 100 / 8 = 12.5 percent.
        b.Long(8);
        for (int i = 0; i < 8; ++i)
            Rect(b, "01.06.090", "R");
        const QString path = Path(QStringLiteral("progress.qob"));
        QVERIFY(WriteFile(path, b.bytes()));
        clsPage page;
        QCOMPARE(Read(path, page), QString());
        // 12.5, 37.5, 62.5 and 87.5 round to the even neighbour.
        QCOMPARE(m_ui.progress, (QList<int>{12, 25, 38, 50, 62, 75, 88, 100, 0}));
        QCOMPARE(m_ui.statuses.size(), 9);
        QCOMPARE(m_ui.statuses.first(), QStringLiteral("Loading progress.qob ..."));
        // The last status is empty, clearing the loading message.
        QCOMPARE(m_ui.statuses.last(), QString());
    }

    void backupFollowsTheSetting_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("USEBACKUP on") << true;
        QTest::newRow("USEBACKUP off") << false;
    }
    void backupFollowsTheSetting()
    {
        QFETCH(bool, keep);
        const QString path = Path(QStringLiteral("bak.qob"));
        // Both rows use the same path, so a ".bak" from the earlier row is removed first.
        QFile::remove(path + QStringLiteral(".bak"));
        clsPage first;
        first.sPageTitle = QStringLiteral("first");
        QCOMPARE(Save(first, path, keep), QString());
        const QByteArray before = ReadFile(path);
        // The first save has no earlier file to back up.
        QCOMPARE(QFile::exists(path + QStringLiteral(".bak")), false);
        clsPage second;
        second.sPageTitle = QStringLiteral("second");
        QCOMPARE(Save(second, path, keep), QString());
        QVERIFY(ReadFile(path).contains("second"));
        // A ".bak" remains only when backups are requested, and it then holds the first save's
        // bytes.
        QCOMPARE(QFile::exists(path + QStringLiteral(".bak")), keep);
        if (keep)
            QCOMPARE(ReadFile(path + QStringLiteral(".bak")), before);
    }

    // A save that fails midway leaves the previous file untouched at the path
    // (and in the ".bak"), with the error code and message 0019.
    void failedSaveKeepsPreviousFile()
    {
        const QString path = Path(QStringLiteral("fail.qob"));
        clsPage good;
        good.sPageTitle = QStringLiteral("previous");
        QCOMPARE(Save(good, path), QString());
        const QByteArray before = ReadFile(path);

        clsPage page;
        FillEveryType(page);
        // Index 2 is the outer picture. Deleting its image file makes the writer fail partway
        // through.
        const QString gone = page.CollObjects[2]->Picture()->sTmpFileName;
        QVERIFY(QFile::remove(gone));
        // Cleared so the check below shows that the failed save reported no status.
        m_ui.statuses.clear();
        QCOMPARE(Save(page, path), QStringLiteral("(80040001) Error saving image '%1'.").arg(gone));
        QCOMPARE(ReadFile(path), before);
        // Even without the backup flag, the ".bak" here holds the previous bytes.
        QCOMPARE(ReadFile(path + QStringLiteral(".bak")), before);
        QVERIFY(m_ui.statuses.isEmpty());
        // No half-written file is left beside it either.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("fail.qob*")}, QDir::Files),
                 (QStringList{QStringLiteral("fail.qob"), QStringLiteral("fail.qob.bak")}));
    }

    // A picture whose file could not be loaded (it starts like a PNG file
    // and goes on with junk) is reset to a picture without an image. It is
    // saved as such, with every other object, and the file opens again.
    void pictureWithoutImageIsSaved()
    {
        const QString broken = Path(QStringLiteral("broken.png"));
        // The 8-byte PNG signature followed by junk, so the file starts like a PNG but cannot be
        // decoded.
        QVERIFY(WriteFile(broken, QByteArray("\x89PNG\r\n\x1a\n", 8) + "junk after the signature"));
        clsPage page;
        page.CollObjects.push_back(MakeObject(kTypeRect, QStringLiteral("Before")));
        auto picture = MakeObject(kTypePicture, QStringLiteral("Picture1"));
        picture->lRight = 40;
        picture->lBottom = 30;
        // The reference is taken before the unique_ptr is moved. The object itself does not move,
        // so the reference stays valid inside CollObjects.
        clsObjInfo &pic = *picture;
        page.CollObjects.push_back(std::move(picture));
        auto label = MakeObject(kTypeLabel, QStringLiteral("After"));
        label->Label()->sFormattedText = QStringLiteral("text");
        page.CollObjects.push_back(std::move(label));
        // As the picture tool loads it, then the first draw.
        QVERIFY(!LoadPictureFile(broken, pic, *m_temp));
        // The failed load is reported once and clears the temp file name.
        QVERIFY(!EnsurePictureLoaded(pic, m_ui));
        QCOMPARE(m_ui.errors, QStringList{QStringLiteral("Error loading image 'Picture1'.\r\nThe image will be reset.")});
        QVERIFY(pic.Picture()->sTmpFileName.isEmpty());

        const QString path = Path(QStringLiteral("noimage.qob"));
        QCOMPARE(Save(page, path), QString());
        const QByteArray bytes = ReadFile(path);

        m_ui = RecordingInteraction();
        clsPage back;
        // This overload decodes images, unlike Read, so a failed decode would appear in
        // m_ui.errors.
        QCOMPARE(LoadProjectFile(path, back, m_ui, *m_temp), QString());
        QVERIFY2(m_ui.errors.isEmpty(), qPrintable(m_ui.errors.join(QLatin1Char('\n'))));
        QCOMPARE(back.CollObjects.size(), size_t(3));
        QCOMPARE(back.CollObjects[0]->sId, QStringLiteral("Before"));
        QCOMPARE(back.CollObjects[2]->Label()->sFormattedText, QStringLiteral("text"));
        const clsObjInfo &again = *back.CollObjects[1];
        QCOMPARE(again.sId, QStringLiteral("Picture1"));
        QCOMPARE(again.lRight, 40);
        // Picture type 0 and empty image data.
        QVERIFY(again.Picture()->getHDC() == nullptr);
        QCOMPARE(again.Picture()->iTmpType, 0);
        // The reader still creates a temp file for the picture, just an empty one.
        QVERIFY(QFileInfo(again.Picture()->sTmpFileName).isFile());
        QCOMPARE(ReadFile(again.Picture()->sTmpFileName), QByteArray());
        // Saved again: the same bytes.
        const QString second = Path(QStringLiteral("noimage2.qob"));
        QCOMPARE(Save(back, second), QString());
        // The reset picture writes the same bytes on a second save.
        QCOMPARE(ReadFile(second), bytes);
    }

    // A save cut short by the disk reports the system's reason, never
    // "Unknown error" or success, and leaves the previous file in place. The
    // file size limit stands in for a full disk: writes fail the same way,
    // the one that crosses it short and the next one outright.
    void saveCutShortByTheDisk_data()
    {
        QTest::addColumn<int>("imageBytes");
        QTest::addColumn<int>("limit");
        // The small page hits the limit on its first write; the 600000-byte picture crosses the
        // 300000 limit partway.
        QTest::newRow("small page, the first write") << 0 << 100;
        QTest::newRow("large picture, midway") << 600000 << 300000;
    }
    void saveCutShortByTheDisk()
    {
        QFETCH(int, imageBytes);
        QFETCH(int, limit);
        const QString path = Path(QStringLiteral("disk.qob"));
        clsPage previous;
        previous.sPageTitle = QStringLiteral("previous");
        QCOMPARE(Save(previous, path), QString());
        const QByteArray before = ReadFile(path);
        clsPage page;
        // A 200-character title makes even the small page exceed its 100 limit.
        page.sPageTitle = QString(200, QLatin1Char('x'));
        if (imageBytes > 0) {
            QByteArray image(imageBytes, Qt::Uninitialized);
            for (int i = 0; i < imageBytes; ++i)
                image[i] = char((i * 7919) >> 3);
            auto pic = MakeObject(kTypePicture, QStringLiteral("Picture1"));
            pic->Picture()->sTmpFileName = TempPicture(image);
            page.CollObjects.push_back(std::move(pic));
        }
        QString error;
        {
            qobtest::FileSizeLimit tight(limit);
            QVERIFY(tight.IsSet());
            error = Save(page, path);
        }
        // The reason given is the system's "File too large" after the code and path.
        QCOMPARE(error, QStringLiteral("(80040001) %1 File too large").arg(path));
        QCOMPARE(ReadFile(path), before);
    }

    void saveIntoMissingFolderFails()
    {
        clsPage page;
        const QString path = Path(QStringLiteral("no/such/folder/x.qob"));
        const QString error = Save(page, path);
        // The system's reason after the path varies, so only the code, path and space are checked.
        QVERIFY2(error.startsWith(QStringLiteral("(80040001) ") + path + QLatin1Char(' ')), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    // A background that has image data but no bitmap yet (as after a read
    // without decoding, or in an undo copy) is still written.
    void backgroundWithoutBitmapIsKept()
    {
        clsPage page;
        // Image data exists but no bitmap has been made, since TempPicture only writes the file.
        page.oPicBackGround.Picture()->sTmpFileName = TempPicture("BG");
        clsPage back;
        RoundTrip(page, back);
        QVERIFY(BackgroundIsStored(back));
        QCOMPARE(ReadFile(back.oPicBackGround.Picture()->sTmpFileName), QByteArray("BG"));
        // The read gives the background the id "background".
        QCOMPARE(back.oPicBackGround.sId, QStringLiteral("background"));
    }

    // With decoding, the embedded PNG becomes the picture's bitmap and the
    // stored original file name survives.
    void embeddedImageIsDecoded()
    {
        // A 3×2 red image is saved as PNG into memory and embedded as the picture's data.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buf, "PNG"));
        Bytes b = PageHeader("01.06.090");
        b.Long(1);
        Picture(b, "01.06.090", "Picture1", png);
        const QString path = Path(QStringLiteral("png.qob"));
        QVERIFY(WriteFile(path, b.bytes()));
        clsPage page;
        QCOMPARE(LoadProjectFile(path, page, m_ui, *m_temp), QString());
        const clsSpecPicture &pic = *page.CollObjects[0]->Picture();
        QVERIFY(pic.getHDC() != nullptr);
        // The decoded bitmap sets the picture's width from the image.
        QCOMPARE(pic.lWidth, 3);
        QCOMPARE(pic.sOrigFileName, QStringLiteral("C:\\pics\\a.png"));
        QCOMPARE(ReadFile(pic.sTmpFileName), png);
        QVERIFY(m_ui.errors.isEmpty());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_project_file.moc"
