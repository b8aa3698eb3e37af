/*
 * Tests the language dictionary, which loads INI-like files of bracketed sections and key=value
 * entries, looks values up by case-insensitive section and key with a fallback, and turns numbered
 * messages into text with [CR] as a line break and %1 to %4 filled in. Files come from a test data
 * folder or are written into a temporary folder; a RecordingInteraction collects the error texts
 * shown during loading so tests can assert which message appeared. Other cases cover the version
 * check, files refused outright, entry-parsing rules, size limits, hostile input, listing language
 * files, and the process-wide active language that the free functions consult.
 */
#include "TestSupport.h"
#include "services/Language.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qob;
using qobtest::RecordingInteraction;

namespace {

// Loading under this name reads no file: the dictionary stays empty and the English texts are
// used.
const QString kBuiltIn = QStringLiteral("English - Built In");
// [CR] in a message marks a line break and comes out as CRLF.
const QString k0010 = QStringLiteral("Error loading image '%1'.[CR]The image will be reset.");
// Shown when a file fails the version check and has no 9018 entry of its own.
const QString k9018 = QStringLiteral(
    "The current language file is not compatible with this version of QOB Editor.\r\nYou may have some problems or errors!");

QString Fixtures()
{
    return qobtest::DataPath(QStringLiteral("services"));
}

// Parses bytes straight into a dictionary, with no file and no interaction, so no version message
// can appear.
LanguageDictionary FromText(const QByteArray &text)
{
    LanguageDictionary d;
    d.LoadFromBytes(text);
    return d;
}

} // namespace

class TestServicesLanguage : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes into the temporary folder; a failed open or short write fails the current test.
    void WriteLng(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    void builtInEnglish()
    {
        RecordingInteraction ui;
        LanguageDictionary d;
        QVERIFY(d.LoadLanguageFile(Fixtures(), kBuiltIn, ui));
        QVERIFY(ui.errors.isEmpty());
        QVERIFY(d.IsEmpty());
        // Even with no file loaded, [CR] is expanded and %1 filled in.
        QCOMPARE(d.TranslateMessageWith(QStringLiteral("0010"), k0010, QStringLiteral("pic1")),
                 QStringLiteral("Error loading image 'pic1'.\r\nThe image will be reset."));
        QCOMPARE(d.Words().sEvents, QStringLiteral("(Events)"));
        QCOMPARE(d.Words().sNothing, QStringLiteral("(Nothing)"));
        QCOMPARE(d.Words().sTrue, QStringLiteral("True"));
        QCOMPARE(d.Words().sFalse, QStringLiteral("False"));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("message") << "GLOBAL" << "0004" << "Attenzione";
        // The section name matches regardless of case.
        QTest::newRow("section and key without case") << "global" << "0004" << "Attenzione";
        QTest::newRow("line break") << "GLOBAL" << "0010"
                                    << QStringLiteral("Errore nel caricamento dell'immagine '%1'.\r\nL'immagine sar\u00e0 azzerata.");
        // A byte in the file is decoded as Windows-1252, giving the euro sign.
        QTest::newRow("windows-1252") << "GLOBAL" << "9017" << QStringLiteral("Prezzo in \u20ac");
        QTest::newRow("blanks around =") << "GLOBAL" << "0021" << "'%1' ('%2') ha lo stesso id di '%3' ('%4').";
        // An empty value falls back just like a missing key.
        QTest::newRow("empty value: fallback") << "GLOBAL" << "0011" << "fallback";
        QTest::newRow("missing key: fallback") << "GLOBAL" << "0999" << "fallback";
        // When a key appears twice in a section, its first value is used.
        QTest::newRow("first of two keys wins") << "frmSettings" << "btnOk.Caption" << "Va bene";
        // A section header repeated later in the file is not read again, so keys found only under
        // the second header fall back.
        QTest::newRow("repeated section ignored") << "GLOBAL" << "0002" << "fallback";
        QTest::newRow("form caption") << "frmSettings" << "frmSettings.Caption" << "Opzioni e impostazioni";
        QTest::newRow("tool tip with break") << "FRMSETTINGS" << "lblShowGrid.ToolTipText"
                                             << "Disegna i punti\r\ndella griglia";
        // Section names may contain spaces.
        QTest::newRow("about box") << "QOB Editor" << "TranslatedBy" << "Mario Rossi";
    }
    void lookups()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        RecordingInteraction ui;
        LanguageDictionary d;
        QVERIFY(d.LoadLanguageFile(Fixtures(), QStringLiteral("italiano.lng"), ui));
        QVERIFY(ui.errors.isEmpty());
        QCOMPARE(d.LanguageValue(section, key, QStringLiteral("fallback")), expected);
    }

    void messagesAndForms()
    {
        RecordingInteraction ui;
        LanguageDictionary d;
        QVERIFY(d.LoadLanguageFile(Fixtures(), QStringLiteral("italiano.lng"), ui));
        QCOMPARE(d.TranslateMessageWith(QStringLiteral("0003"), QStringLiteral("Save changes on '%1'?"),
                                        QStringLiteral("a.qob")),
                 QStringLiteral("Salvare le modifiche a 'a.qob'?"));
        // An empty entry still shows the English text.
        QCOMPARE(d.TranslateMessageWith(QStringLiteral("0011"), QStringLiteral("Error loading object '%1'.[CR]%2."),
                                        QStringLiteral("lbl1"), QStringLiteral("why")),
                 QStringLiteral("Error loading object 'lbl1'.\r\nwhy."));
        // "0003" in frmSettings is no message: GLOBAL's is used.
        QCOMPARE(d.TranslateMessage(QStringLiteral("0003"), QString()), QStringLiteral("Salvare le modifiche a '%1'?"));
        // The fixed words shown in property lists come from the loaded file too.
        QCOMPARE(d.Words().sEvents, QStringLiteral("(Eventi)"));
        QCOMPARE(d.Words().sNothing, QStringLiteral("(Niente)"));
        QCOMPARE(d.Words().sTrue, QStringLiteral("Vero"));
        QCOMPARE(d.Words().sFalse, QStringLiteral("Falso"));

        // The control array key joins name and index as name(index), so element 2 is looked up as
        // picSpec(2).
        QCOMPARE(d.FormCaption(QStringLiteral("frmSettings"), ControlArrayKeyName(QStringLiteral("picSpec"), 2)),
                 QStringLiteral("Specifica due"));
        QCOMPARE(d.FormCaption(QStringLiteral("frmSettings"), QStringLiteral("frmSettings")),
                 QStringLiteral("Opzioni e impostazioni"));
        QCOMPARE(d.FormToolTip(QStringLiteral("frmSettings"), QStringLiteral("lblShowGrid")),
                 QStringLiteral("Disegna i punti\r\ndella griglia"));
        // Empty or missing: the designed text stays.
        QCOMPARE(d.FormCaption(QStringLiteral("frmSettings"), QStringLiteral("btnReset")), QString());
        QCOMPARE(d.FormToolTip(QStringLiteral("frmSettings"), QStringLiteral("btnOk")), QString());
        // A negative index means no array, and the name is used as it is; index 0 is still
        // bracketed.
        QCOMPARE(ControlArrayKeyName(QStringLiteral("btnOk"), -1), QStringLiteral("btnOk"));
        QCOMPARE(ControlArrayKeyName(QStringLiteral("picSpec"), 0), QStringLiteral("picSpec(0)"));
    }

    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("compatible");
        QTest::addColumn<QString>("shown");
        // The exact expected version loads with no message.
        QTest::newRow("1.6") << QByteArray("[QOB Editor]\r\nVersion=1.6\r\n") << true << QString();
        // The file's own 9018 text is shown with its [CR] expanded, so the warning appears in the
        // file's language.
        QTest::newRow("1.5 in its own words")
            << QByteArray("[QOB Editor]\r\nVersion=1.5\r\n[GLOBAL]\r\n9018=Versione vecchia[CR]!\r\n0004=Attenzione\r\n")
            << false << QStringLiteral("Versione vecchia\r\n!");
        // A trailing zero is refused, so the version is compared as text, not as a number.
        QTest::newRow("1.60") << QByteArray("[QOB Editor]\r\nVersion=1.60\r\n") << false << k9018;
        QTest::newRow("no version") << QByteArray("[GLOBAL]\r\n0004=Achtung\r\n") << false << k9018;
        // Section and key names in the version check ignore case.
        QTest::newRow("version case") << QByteArray("[qob editor]\r\nVERSION=1.6\r\n") << true << QString();
    }
    void versionCheck()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, compatible);
        QFETCH(QString, shown);
        WriteLng(QStringLiteral("v.lng"), file);
        RecordingInteraction ui;
        LanguageDictionary d;
        QCOMPARE(d.LoadLanguageFile(m_dir.path(), QStringLiteral("v.lng"), ui), compatible);
        QCOMPARE(ui.errors, shown.isEmpty() ? QStringList() : QStringList{shown});
        // The file is used all the same.
        if (file.contains("0004"))
            QVERIFY(d.TranslateMessage(QStringLiteral("0004"), QStringLiteral("Attention")) != QStringLiteral("Attention"));
    }

    void unusableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.lng";
        QTest::newRow("folder") << "folder.lng";
        // Names that climb out of the folder are refused with either separator.
        QTest::newRow("path outside the folder") << "../italiano.lng";
        QTest::newRow("windows path") << "..\\italiano.lng";
        // An absolute path is refused even though it points at a real, valid file.
        QTest::newRow("absolute") << (Fixtures() + QStringLiteral("/italiano.lng"));
        QTest::newRow("empty name") << "";
        QTest::newRow("oversized") << "huge.lng";
    }
    void unusableFiles()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.lng")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
        // The copy sits one level above sub, the folder searched, so "../italiano.lng" would reach
        // a real file if climbing out were allowed.
        QFile::copy(Fixtures() + QStringLiteral("/italiano.lng"), m_dir.filePath(QStringLiteral("italiano.lng")));
        {
            // Valid entries at the start, but larger than any language file can be.
            QFile f(m_dir.filePath(QStringLiteral("huge.lng")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[GLOBAL]\r\n0004=Huge\r\n[QOB Editor]\r\nVersion=1.6\r\n");
            // One byte over the limit; the valid text at the start shows the whole file is refused
            // rather than parsed up to the limit.
            QVERIFY(f.resize(LanguageDictionary::kMaxFileBytes + 1));
        }
        RecordingInteraction ui;
        LanguageDictionary d;
        // Entries loaded beforehand must be cleared by the failed load, so lookups end up on the
        // English text.
        d.LoadFromBytes("[GLOBAL]\r\n0004=Old\r\n");
        QVERIFY(!d.LoadLanguageFile(m_dir.filePath(QStringLiteral("sub")), name, ui));
        QVERIFY(d.IsEmpty());
        // Every refused file gives the same single version warning.
        QCOMPARE(ui.errors, QStringList{k9018});
        QCOMPARE(d.TranslateMessage(QStringLiteral("0004"), QStringLiteral("Attention")), QStringLiteral("Attention"));
    }

    void entryRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("equals in value") << QByteArray("[S]\na=b=c\n") << "a" << "b=c";
        // A line starting with = has an empty key and stores nothing.
        QTest::newRow("equals first: no entry") << QByteArray("[S]\n=x\n") << "" << "fb";
        QTest::newRow("no equals: no entry") << QByteArray("[S]\nabc\n") << "abc" << "fb";
        QTest::newRow("before any section") << QByteArray("a=1\n[S]\nb=2\n") << "a" << "fb";
        QTest::newRow("empty section name") << QByteArray("[]\na=1\n") << "a" << "fb";
        // A header missing its closing bracket still opens section S.
        QTest::newRow("unclosed section header") << QByteArray("[S\na=1\n") << "a" << "1";
        QTest::newRow("lf only") << QByteArray("[S]\na=1\nb=2") << "b" << "2";
        QTest::newRow("first wins without case") << QByteArray("[S]\nKey=1\nKEY=2\n") << "key" << "1";
        // An empty first value still wins over a later one, so the lookup falls back.
        QTest::newRow("empty first still wins") << QByteArray("[S]\na=\na=2\n") << "a" << "fb";
        // [s] is S in another case after another section, so it counts as a repeat and its entries
        // are ignored.
        QTest::newRow("sections merge? no") << QByteArray("[S]\na=1\n[T]\n[s]\nb=2\n") << "b" << "fb";
        // The length 10 is given explicitly because the literal contains a NUL, which is kept in
        // the value.
        QTest::newRow("NUL bytes") << QByteArray("[S]\na=x\0y\n", 10) << "a" << QStringLiteral("x%1y").arg(QChar(0));
        QTest::newRow("placeholders kept") << QByteArray("[S]\na=%1 %5\n") << "a" << "%1 %5";
    }
    void entryRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Every row looks its key up in section S.
        QCOMPARE(FromText(file).LanguageValue(QStringLiteral("S"), key, QStringLiteral("fb")), expected);
    }

    // %1..%4 are filled in one pass: a placeholder inside a value stays as it
    // is, so names taken from a project cannot multiply the text.
    void placeholders()
    {
        // A default dictionary has no entries, so the English template is always used.
        const LanguageDictionary d;
        const QString english = QStringLiteral("'%1' ('%2') has the same id of '%3' ('%4').");
        // The "%2" inside the first argument stays literal instead of taking the second argument.
        QCOMPARE(d.TranslateMessageWith(QStringLiteral("0021"), english, QStringLiteral("a%2"), QStringLiteral("b"),
                                        QStringLiteral("c"), QStringLiteral("d")),
                 QStringLiteral("'a%2' ('b') has the same id of 'c' ('d')."));
        // %10 is read as %1 followed by 0; %0 and a lone % are left as they are.
        QCOMPARE(d.TranslateMessageWith(QStringLiteral("x"), QStringLiteral("%1%1 %10 %0 %"), QStringLiteral("v")),
                 QStringLiteral("vv v0 %0 %"));
        // [CR] inside an argument is not turned into a break; only the template is expanded.
        QCOMPARE(d.TranslateMessageWith(QStringLiteral("x"), QStringLiteral("[%1]"), QStringLiteral("[CR]")),
                 QStringLiteral("[[CR]]"));

        const QString p1 = QStringLiteral("%2").repeated(200);
        const QString p2 = QStringLiteral("%3").repeated(200);
        const QString p3 = QStringLiteral("%4").repeated(200);
        const QString p4 = QStringLiteral("x").repeated(200);
        const QString out = d.TranslateMessageWith(QStringLiteral("0021"), english, p1, p2, p3, p4);
        // The four placeholders take 8 characters out; p1, p2 and p3 add 400 each and p4 adds 200,
        // so 3 * 400 + 200 = 4 * 400 - 200 are added.
        QCOMPARE(out.size(), english.size() - 8 + 4 * 400 - 200);
    }

    void sizeLimits()
    {
        // Section names: 2000 characters in all, one separator per name.
        QByteArray names;
        // Each name is three digits plus 96 n's, 99 characters, which with its separator takes
        // 100.
        const QByteArray name99(99, 'n');
        for (int i = 0; i < 20; ++i) // 20 * (3 + 96 + 1) = 2000: all fit
            names += "[" + QByteArray::number(100 + i) + name99.left(96) + "]\nk=" + QByteArray::number(i) + "\n";
        // This name falls past the 2000-character budget, so its section is not read.
        names += "[late]\nk=late\n";
        const LanguageDictionary n = FromText(names);
        // The twentieth name, the last that fits, still resolves.
        QCOMPARE(n.LanguageValue(QStringLiteral("119") + QString(96, u'n'), QStringLiteral("k"), QString()),
                 QStringLiteral("19"));
        QCOMPARE(n.LanguageValue(QStringLiteral("late"), QStringLiteral("k"), QStringLiteral("cut")),
                 QStringLiteral("cut"));

        // Section contents: 20000 characters, one separator per line.
        QByteArray lines = "[GLOBAL]\n";
        for (int i = 0; i < 1000; ++i) // "nnnn=" + 14 characters + separator = 20 each
            lines += QByteArray::number(1000 + i) + "=" + QByteArray(14, 'v') + "\n";
        // 9999 would be the 1001st line, past the 20000 characters of GLOBAL, so it is dropped;
        // the budget is per section, so Next is still read.
        lines += "9999=late\n[Next]\nk=still read\n";
        const LanguageDictionary s = FromText(lines);
        // 1999 is the 1000th line, the last that fits.
        QCOMPARE(s.TranslateMessage(QStringLiteral("1999"), QString()), QString(14, u'v'));
        QCOMPARE(s.TranslateMessage(QStringLiteral("9999"), QStringLiteral("cut")), QStringLiteral("cut"));
        QCOMPARE(s.LanguageValue(QStringLiteral("Next"), QStringLiteral("k"), QString()), QStringLiteral("still read"));
    }

    void hostileContent()
    {
        // Arbitrary bytes, a very long line and many tiny sections: no crash,
        // no hang, bounded result.
        QByteArray junk;
        // A fixed seed makes the megabyte of pseudo-random bytes the same on every run.
        quint32 x = 12345;
        for (int i = 0; i < 1 << 20; ++i) {
            x = x * 1103515245u + 12345u;
            junk += char(x >> 24);
        }
        // A single value line of three mebibytes.
        junk += "\n[GLOBAL]\n0004=" + QByteArray(3 << 20, 'A') + "\n";
        // 100000 small sections, far more names than the section-name budget allows.
        for (int i = 0; i < 100000; ++i)
            junk += "[s" + QByteArray::number(i) + "]\na=b\n";
        WriteLng(QStringLiteral("junk.lng"), junk);
        RecordingInteraction ui;
        LanguageDictionary d;
        // With no readable version entry the load returns false and shows exactly one message.
        QVERIFY(!d.LoadLanguageFile(m_dir.path(), QStringLiteral("junk.lng"), ui));
        QCOMPARE(ui.errors.size(), 1);
        // The over-long entry is cut off with the rest of its section, and
        // sections beyond the limit of names are not read.
        QCOMPARE(d.TranslateMessage(QStringLiteral("0004"), QStringLiteral("Attention")), QStringLiteral("Attention"));
        QCOMPARE(d.LanguageValue(QStringLiteral("s99999"), QStringLiteral("a"), QStringLiteral("fb")), QStringLiteral("fb"));
    }

    void languageFileNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only names ending in .lng, in any case, count; a file named just "lng" and the text file
        // do not.
        for (const char *name : {"Zulu.lng", "deutsch.LNG", "italiano.lng", "notes.txt", "lng"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.lng")));
        // Folders are left out and the names come back sorted without regard to case.
        QCOMPARE(LanguageFileNames(dir.path()),
                 (QStringList{QStringLiteral("deutsch.LNG"), QStringLiteral("italiano.lng"), QStringLiteral("Zulu.lng")}));
        // A folder that does not exist gives an empty list.
        QCOMPARE(LanguageFileNames(dir.filePath(QStringLiteral("missing"))), QStringList());
    }

    void activeLanguage()
    {
        // With no active language set, the English text is returned.
        QCOMPARE(TranslateMessage(QStringLiteral("0004"), QStringLiteral("Attention")), QStringLiteral("Attention"));
        const LanguageDictionary d = FromText("[GLOBAL]\r\n0004=Achtung\r\n0003=Speichern '%1'?\r\n[Q]\r\nk=v\r\n");
        // The active dictionary is held by address, not copied, so it must be cleared before d
        // goes out of scope; clearing brings back English.
        SetActiveLanguage(&d);
        QCOMPARE(TranslateMessage(QStringLiteral("0004"), QStringLiteral("Attention")), QStringLiteral("Achtung"));
        // The translated entry is used even when the English text passed in is empty.
        QCOMPARE(TranslateMessageWith(QStringLiteral("0003"), QString(), QStringLiteral("a.qob")),
                 QStringLiteral("Speichern 'a.qob'?"));
        // The free lookup ignores case in both section and key.
        QCOMPARE(LanguageValue(QStringLiteral("q"), QStringLiteral("K"), QString()), QStringLiteral("v"));
        QCOMPARE(&ActiveLanguage(), &d);
        SetActiveLanguage(nullptr);
        QCOMPARE(TranslateMessage(QStringLiteral("0004"), QStringLiteral("Attention")), QStringLiteral("Attention"));
    }
};

QTEST_GUILESS_MAIN(TestServicesLanguage)
#include "tst_services_language.moc"
