/*
 * Checks how program settings are read from and written to an INI file through SettingsStore. It
 * covers defaults when no file exists, a save-then-load round trip, the exact text keys written,
 * the recent-file slots, lenient parsing of hand-edited values, and the limits on grid width,
 * autosave minutes, page format and panel size. Each test function gets its own INI file, named
 * after it, inside one temporary folder. Every load is given the program folder, which a fresh
 * account uses for its remembered folders. Reset, the first-start flag and reporting of a failed
 * save are checked as well.
 */
#include "TestSupport.h"
#include "services/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qob;

namespace {

// Passed to every load; on a fresh account the remembered open, save, image and export folders
// must all equal it.
const QString kProgramFolder = QStringLiteral("/opt/qob");

// Replaces the file with raw text, so tests can feed exact INI lines that the store itself would
// never write.
void WriteIni(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Returns an empty array when the file cannot be opened, so a missing file makes the later
// startsWith check fail rather than the read.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every field differs from its default.
Settings Changed()
{
    // The strings carry a space, quotes, a comma, a semicolon and a non-ASCII letter, which INI
    // syntax treats specially, so the round trip shows they survive; lAutosave 0 is the off value.
    Settings s;
    s.bGridAlign = false;
    s.bGridShow = false;
    s.lGridWidth = 17;
    s.lGridColor = 0x123456;
    s.bOnFlySelection = false;
    s.lDefForeColor = 0x00FF00;
    s.lDefBackColor = 0x0000FF;
    s.bProperties = true;
    s.bShowPropAfterDraw = false;
    s.bUseBackup = true;
    s.bCheckBeforeExport = true;
    s.bSmartGuides = false;
    s.bDblCustom = false;
    s.sLanguage = QStringLiteral("Italiano.lng");
    s.sAltBrowser = QStringLiteral("/usr/bin/fire fox, \"esr\"");
    s.bUseAltBrowser = true;
    s.bMax = false;
    s.lAutosave = 0;
    s.iPageFormat = 1;
    s.sPageLanguage = QStringLiteral("pt-BR");
    // Two entries leave slots 3 and 4 unused, which storedAsText expects to find written as empty
    // keys.
    s.sRecentFiles = {QStringLiteral("/p/b.qob"), QStringLiteral("/p/\u00e0.qob")};
    s.sRecentOpen = QStringLiteral("/open");
    s.sRecentSave = QStringLiteral("/save");
    s.sRecentImages = QStringLiteral("/images");
    s.sRecentExport = QStringLiteral("/export;x=1");
    return s;
}

// Compares one field at a time so that a failure report names the exact field that differs.
void CompareSettings(const Settings &a, const Settings &b)
{
    QCOMPARE(a.bGridAlign, b.bGridAlign);
    QCOMPARE(a.bGridShow, b.bGridShow);
    QCOMPARE(a.lGridWidth, b.lGridWidth);
    QCOMPARE(a.lGridColor, b.lGridColor);
    QCOMPARE(a.bOnFlySelection, b.bOnFlySelection);
    QCOMPARE(a.lDefForeColor, b.lDefForeColor);
    QCOMPARE(a.lDefBackColor, b.lDefBackColor);
    QCOMPARE(a.bProperties, b.bProperties);
    QCOMPARE(a.bShowPropAfterDraw, b.bShowPropAfterDraw);
    QCOMPARE(a.bUseBackup, b.bUseBackup);
    QCOMPARE(a.bCheckBeforeExport, b.bCheckBeforeExport);
    QCOMPARE(a.bSmartGuides, b.bSmartGuides);
    QCOMPARE(a.bDblCustom, b.bDblCustom);
    QCOMPARE(a.sLanguage, b.sLanguage);
    QCOMPARE(a.sAltBrowser, b.sAltBrowser);
    QCOMPARE(a.bUseAltBrowser, b.bUseAltBrowser);
    QCOMPARE(a.bMax, b.bMax);
    QCOMPARE(a.lAutosave, b.lAutosave);
    QCOMPARE(a.iPageFormat, b.iPageFormat);
    QCOMPARE(a.sPageLanguage, b.sPageLanguage);
    QCOMPARE(a.sRecentFiles, b.sRecentFiles);
    QCOMPARE(a.sRecentOpen, b.sRecentOpen);
    QCOMPARE(a.sRecentSave, b.sRecentSave);
    QCOMPARE(a.sRecentImages, b.sRecentImages);
    QCOMPARE(a.sRecentExport, b.sRecentExport);
}

} // namespace

// m_dir lives as long as the test object, so the files from earlier tests stay on disk until the
// run ends.
class TestServicesSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_ini;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // For example, roundTrip gets roundTrip.ini; data rows of one function would share a name,
        // which is why some data tests build their own path for each row.
        m_ini = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction()));
        // Starts every test, and every data row, with no file at all.
        QFile::remove(m_ini);
    }

    void freshAccountDefaults()
    {
        // A store on a path that does not exist yet, so every value a load returns is its built-in
        // default.
        const SettingsStore store(m_ini);
        const Settings s = LoadSettings(store, kProgramFolder);
        QVERIFY(s.bGridAlign);
        QVERIFY(s.bGridShow);
        QCOMPARE(s.lGridWidth, 5);
        QCOMPARE(s.lGridColor, 0xCCCCCC);
        QVERIFY(s.bOnFlySelection);
        QCOMPARE(s.lDefForeColor, 0xFF8080);
        QCOMPARE(s.lDefBackColor, 0);
        QVERIFY(!s.bProperties);
        QVERIFY(s.bShowPropAfterDraw);
        QVERIFY(!s.bUseBackup);
        QVERIFY(s.bDblCustom);
        QCOMPARE(s.sLanguage, QStringLiteral("English - Built In"));
        QCOMPARE(s.sAltBrowser, QString());
        QVERIFY(!s.bUseAltBrowser);
        QVERIFY(s.bMax);
        QCOMPARE(s.lAutosave, 2);
        QCOMPARE(s.iPageFormat, 0);
        QCOMPARE(s.sPageLanguage, QString());
        QVERIFY(s.sRecentFiles.isEmpty());
        QCOMPARE(s.sRecentOpen, kProgramFolder);
        QCOMPARE(s.sRecentSave, kProgramFolder);
        QCOMPARE(s.sRecentImages, kProgramFolder);
        QCOMPARE(s.sRecentExport, kProgramFolder);
        // With no file the first-start flag counts as unset, so this reads as a first start.
        QVERIFY(IsFirstStartOfVersion(store));
        // 168 is what a missing PROPDIM yields; propDimRange shows that 0 also maps to 168.
        QCOMPARE(LoadPropDim(store), 168);
        // These two values are read straight from the store with the header's default constants,
        // which must equal these numbers.
        QCOMPARE(store.ReadNumber(QString::fromLatin1(kKeyLabelBackColor), kDefaultLabelBackColor), 16777215);
        QCOMPARE(store.ReadNumber(QString::fromLatin1(kKeyLabelSelColor), kDefaultLabelSelColor), 65535);
        QVERIFY(!QFile::exists(m_ini)); // reading writes nothing
    }

    void roundTrip()
    {
        const Settings written = Changed();
        {
            // The inner scope ends this store before the load below, so the values come back
            // through a second store opened on the file.
            SettingsStore store(m_ini);
            // SaveSettings reports success as a bool; unwritableFileIsReported relies on the false
            // case.
            QVERIFY(SaveSettings(store, written));
        }
        const SettingsStore store(m_ini);
        CompareSettings(LoadSettings(store, kProgramFolder), written);
    }

    void storedAsText()
    {
        {
            SettingsStore store(m_ini);
            Settings s = Changed();
            // Sets one field back to true so the file shows booleans written as both 0 and 1.
            s.bGridShow = true;
            QVERIFY(SaveSettings(store, s));
        }
        const QByteArray ini = ReadAll(m_ini);
        // QVERIFY2 prints the whole file when the group header is not first.
        QVERIFY2(ini.startsWith("[Settings]"), ini.constData());
        // Booleans are written as 0 or 1 and colours as decimal numbers, e.g. 0x123456 as 1193046
        // and 0x00FF00 as 65280; the two unused recent slots are written as empty keys rather than
        // left out.
        for (const char *line : {"GRIDALIGN=0\n", "GRIDSHOW=1\n", "GRIDWIDTH=17\n", "GRIDCOLOR=1193046\n",
                                 "DEFFORECOLOR=65280\n", "MAX=0\n", "AUTOSAVE=0\n", "PAGEFORMAT=1\n",
                                 "PAGELANGUAGE=pt-BR\n", "RECENT1=/p/b.qob\n", "RECENT3=\n",
                                 "RECENT4=\n", "RECENT_OPEN=/open\n"})
            QVERIFY2(ini.contains(line), line);
        // SaveSettings writes neither the first-start flag nor PROPDIM; each has its own
        // functions.
        QVERIFY(!ini.contains("FIRST_1_6_0_90_ENH"));
        QVERIFY(!ini.contains("PROPDIM"));
    }

    void recentFiles()
    {
        SettingsStore store(m_ini);
        Settings s = DefaultSettings(kProgramFolder);
        // Five entries, /p/5.qob first down to /p/1.qob, one more than the four slots.
        for (int i = 5; i >= 1; --i)
            s.sRecentFiles << QStringLiteral("/p/%1.qob").arg(i);
        QVERIFY(SaveSettings(store, s));
        // List order maps straight to slot number; the fifth entry gets no RECENT5 key, so that
        // read returns the given default.
        QCOMPARE(store.ReadText(QStringLiteral("RECENT1"), QString()), QStringLiteral("/p/5.qob"));
        QCOMPARE(store.ReadText(QStringLiteral("RECENT4"), QString()), QStringLiteral("/p/2.qob"));
        QCOMPARE(store.ReadText(QStringLiteral("RECENT5"), QStringLiteral("none")), QStringLiteral("none"));
        QCOMPARE(LoadSettings(store, kProgramFolder).sRecentFiles.size(), 4);

        // Fewer entries clear the slots left over from before.
        s.sRecentFiles = {QStringLiteral("/p/only.qob")};
        QVERIFY(SaveSettings(store, s));
        QCOMPARE(LoadSettings(store, kProgramFolder).sRecentFiles, QStringList{QStringLiteral("/p/only.qob")});
        // RECENT2 is present but empty, so the empty string comes back rather than the default
        // "missing".
        QCOMPARE(store.ReadText(QStringLiteral("RECENT2"), QStringLiteral("missing")), QString());
    }

    void handWrittenFile()
    {
        WriteIni(m_ini, "[Settings]\n"
                        "GRIDALIGN=true\n"      // only "1" is true
                        "GRIDSHOW=2\n"
                        "ONFLYSELECTION=1\n"
                        "MAX=\n"
                        "GRIDCOLOR=abc\n"       // not a number: the default
                        "DEFFORECOLOR= 255 \n"
                        "DEFBACKCOLOR=2.5\n"    // rounded, halves to even
                        "GRIDWIDTH=99999999999\n"
                        "RECENT1=\n"
                        "RECENT2=/p/second.qob\n"
                        "RECENT4=/p/fourth.qob\n"
                        "ALTBROWSER=/usr/bin/a,b\n"
                        "PROPDIM=500\n"
                        "FIRST_1_6_0_90_ENH=0\n"
                        "[Other]\nLANGUAGE=nothing\n");
        const SettingsStore store(m_ini);
        const Settings s = LoadSettings(store, kProgramFolder);
        // GRIDALIGN=true and GRIDSHOW=2 both read as false because only 1 counts as true; an empty
        // MAX also reads as false, not as its default of true.
        QVERIFY(!s.bGridAlign);
        QVERIFY(!s.bGridShow);
        QVERIFY(s.bOnFlySelection);
        QVERIFY(!s.bMax);
        QCOMPARE(s.lGridColor, 0xCCCCCC);
        // Blanks around a number are ignored, so " 255 " reads as 255.
        QCOMPARE(s.lDefForeColor, 255);
        // 2.5 rounds half to even, giving 2, not 3.
        QCOMPARE(s.lDefBackColor, 2);
        // 99999999999 does not fit an int, and the expected value is the default 5, not the top of
        // the range, 50.
        QCOMPARE(s.lGridWidth, 5);
        // Empty and missing slots are skipped, so RECENT2 and RECENT4 close up into a list of two.
        QCOMPARE(s.sRecentFiles, (QStringList{QStringLiteral("/p/second.qob"), QStringLiteral("/p/fourth.qob")}));
        // A comma in the value stays part of one string; it is not split into a list.
        QCOMPARE(s.sAltBrowser, QStringLiteral("/usr/bin/a,b"));
        // LANGUAGE under [Other] is not read; only the [Settings] group counts.
        QCOMPARE(s.sLanguage, QStringLiteral("English - Built In"));
        // PROPDIM 500 is above the range and is cut down to 300.
        QCOMPARE(LoadPropDim(store), 300);
        // The flag key written as 0 marks the first start as already done.
        QVERIFY(!IsFirstStartOfVersion(store));
    }

    // A grid width of 0 would stall the grid drawing and divide by zero in snapping.
    void gridWidthFromFileIsKeptInRange_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("width");
        // The stored width is kept within 2..50: below the range it goes up to 2, above it comes
        // down to 50, and both ends are kept as they are.
        QTest::newRow("0") << QByteArray("0") << 2;
        QTest::newRow("-7") << QByteArray("-7") << 2;
        QTest::newRow("1000") << QByteArray("1000") << 50;
        QTest::newRow("50") << QByteArray("50") << 50;
        QTest::newRow("2") << QByteArray("2") << 2;
    }
    void gridWidthFromFileIsKeptInRange()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, width);
        WriteIni(m_ini, "[Settings]\nGRIDWIDTH=" + stored + "\n");
        QCOMPARE(LoadSettings(SettingsStore(m_ini), kProgramFolder).lGridWidth, width);
    }

    void clampTyped_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("stored");
        // Typed widths are rounded half to even and then clamped: 2.5 gives 2, 3.5 gives 4, 49.6
        // rounds to 50, and -1e30, far below the range, still gives 2.
        QTest::newRow("80") << 80.0 << 50;
        QTest::newRow("1") << 1.0 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("49.6") << 49.6 << 50;
        QTest::newRow("-1e30") << -1e30 << 2;
    }
    void clampTyped()
    {
        QFETCH(double, typed);
        QFETCH(int, stored);
        QCOMPARE(ClampGridWidth(typed), stored);
    }

    void autosaveMinutes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("minutes");
        // With no AUTOSAVE key the result is 2 minutes; 0 means off and is kept; -3 gives 0, 1000
        // is cut to 60, 2.5 gives 2, and text falls back to 2.
        QTest::newRow("missing") << QByteArray() << 2;
        QTest::newRow("0 (off)") << QByteArray("0") << 0;
        QTest::newRow("15") << QByteArray("15") << 15;
        QTest::newRow("2.5") << QByteArray("2.5") << 2;
        QTest::newRow("-3") << QByteArray("-3") << 0;
        QTest::newRow("1000") << QByteArray("1000") << 60;
        QTest::newRow("text") << QByteArray("soon") << 2;
    }
    void autosaveMinutes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, minutes);
        // One file per row: QSettings caches files by name, size and time.
        const QString ini = m_dir.filePath(QStringLiteral("autosave-%1.ini").arg(QTest::currentDataTag()));
        // A null row writes only the group header, so the key is absent rather than empty.
        WriteIni(ini, stored.isNull() ? QByteArray("[Settings]\n") : "[Settings]\nAUTOSAVE=" + stored + "\n");
        QCOMPARE(LoadSettings(SettingsStore(ini), kProgramFolder).lAutosave, minutes);
    }

    // Only 1 is the modern format; anything else a file holds is classic.
    // The language is kept as written, less the blanks around it.
    void pageFormatAndLanguageFromFile_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("language");
        QTest::newRow("missing") << QByteArray() << 0 << QString();
        QTest::newRow("modern") << QByteArray("PAGEFORMAT=1\nPAGELANGUAGE=zh-Hant-TW\n") << 1 << "zh-Hant-TW";
        QTest::newRow("classic") << QByteArray("PAGEFORMAT=0\n") << 0 << QString();
        QTest::newRow("unset value of a page") << QByteArray("PAGEFORMAT=-1\n") << 0 << QString();
        QTest::newRow("unknown format") << QByteArray("PAGEFORMAT=7\n") << 0 << QString();
        QTest::newRow("text") << QByteArray("PAGEFORMAT=modern\n") << 0 << QString();
        // The quotes keep the blanks inside the stored value, so the trimming comes from the
        // loader and not from INI parsing.
        QTest::newRow("blanks around the language") << QByteArray("PAGELANGUAGE=\"  de \"\n") << 0 << "de";
    }
    void pageFormatAndLanguageFromFile()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, format);
        QFETCH(QString, language);
        const QString ini = m_dir.filePath(QStringLiteral("format-%1.ini").arg(QTest::currentDataTag()));
        // Each row's lines go under [Settings]; the missing row leaves only the header.
        WriteIni(ini, "[Settings]\n" + lines);
        const Settings s = LoadSettings(SettingsStore(ini), kProgramFolder);
        QCOMPARE(s.iPageFormat, format);
        QCOMPARE(s.sPageLanguage, language);
    }

    void propDimRange()
    {
        // 0 gives the default 168, 200 is kept, and 301 is cut down to the top of the range, 300.
        QCOMPARE(ClampPropDim(0), 168);
        QCOMPARE(ClampPropDim(200), 200);
        QCOMPARE(ClampPropDim(301), 300);
    }

    void resetRestoresDialogValuesAndColours()
    {
        // Starts from Changed so that every field is non-default, then checks which fields
        // ResetSettings brings back.
        Settings s = Changed();
        ResetSettings(s);
        Settings expected = Changed();
        // A default-constructed Settings supplies the expected value for the four fields copied
        // from it; the others are written out.
        const Settings d;
        expected.bGridAlign = d.bGridAlign;
        expected.bGridShow = d.bGridShow;
        expected.bOnFlySelection = d.bOnFlySelection;
        expected.bShowPropAfterDraw = d.bShowPropAfterDraw;
        expected.lGridWidth = 5;
        expected.lGridColor = 0xCCCCCC;
        expected.bUseBackup = false;
        expected.bCheckBeforeExport = false;
        expected.bSmartGuides = true;
        expected.bDblCustom = true;
        expected.sAltBrowser.clear();
        expected.bUseAltBrowser = false;
        expected.sLanguage = QStringLiteral("English - Built In");
        expected.lAutosave = 2;
        expected.iPageFormat = 0;
        expected.sPageLanguage.clear();
        expected.lDefForeColor = 0xFF8080;
        expected.lDefBackColor = 0;
        // Not shown by the dialog: the panel pin, the frame state, the
        // remembered files and folders stay.
        CompareSettings(s, expected);
    }

    void firstStartFlag()
    {
        // Marking and saving use this one store while fresh stores do the checking, so each check
        // sees only what reached the file.
        SettingsStore store(m_ini);
        QVERIFY(IsFirstStartOfVersion(store));
        MarkFirstStartDone(store);
        // Flushes the mark to the file before a new store reads it.
        QVERIFY(store.Flush());
        QVERIFY(!IsFirstStartOfVersion(SettingsStore(m_ini)));
        // Saving the settings leaves the flag alone.
        QVERIFY(SaveSettings(store, Settings()));
        QVERIFY(!IsFirstStartOfVersion(SettingsStore(m_ini)));
    }

    void unwritableFileIsReported()
    {
        // blocker is a plain file, so settings.ini cannot be created beneath it and SaveSettings
        // must return false.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        WriteIni(blocker, "x");
        SettingsStore store(blocker + QStringLiteral("/settings.ini"));
        QVERIFY(!SaveSettings(store, Settings()));
    }
};

QTEST_GUILESS_MAIN(TestServicesSettings)
#include "tst_services_settings.moc"
