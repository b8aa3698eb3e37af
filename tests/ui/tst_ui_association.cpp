// The ".qob" association files in a temporary XDG data folder: written when
// missing, left alone when present, quoted safely.
#include "TestSupport.h"

#include "services/ui/FileAssociation.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <QtTest>

using namespace qob;

namespace {

// Each test gets its own user data home (a "share" folder inside `home`) and a single system data
// folder, so files written by one test cannot satisfy the next.
struct Folders {
    QTemporaryDir home;
    QTemporaryDir system;
    XdgFolders xdg;
    Folders() { xdg = {home.path() + QStringLiteral("/share"), {system.path()}}; }
    // These are where the code under test is expected to put the user's MIME package and desktop
    // entry.
    QString MimeFile() const { return xdg.dataHome + QStringLiteral("/mime/packages/qob-editor.xml"); }
    QString DesktopFile() const { return xdg.dataHome + QStringLiteral("/applications/qob-editor.desktop"); }
};

QString ReadText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives a null string, which never equals an expected text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void WriteText(const QString &path, const QByteArray &text)
{
    // Parent folders are created first so that a fixture can sit deep in a fresh tree.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY inside this helper returns only from the helper; the calling test goes on after
    // recording the failure.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QString DesktopValue(const QString &text, const QString &key)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The "=" is matched together with the key so that "Name" does not match a "NameX=" line.
        // For "Exec=a %f" the result is "a %f"; a missing key gives a null string.
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

} // namespace

class TestAssociation : public QObject {
    Q_OBJECT
private slots:
    void writtenWhenMissingAndOnlyOnce();
    void existingTypeIsRespected_data();
    void existingTypeIsRespected();
    void programMovedRewritesTheEntry();
    void execArgument_data();
    void execArgument();
    void unsafeInputIsRefused_data();
    void unsafeInputIsRefused();
    void xmlIsEscaped();
    void installedProgramLeavesTheUserFolders_data();
    void installedProgramLeavesTheUserFolders();
};

void TestAssociation::writtenWhenMissingAndOnlyOnce()
{
    Folders f;
    const QString program = QStringLiteral("/opt/QOB Editor/qobeditor");
    // None of the fresh folders claims the extension yet.
    QVERIFY(!HasFileAssociation(QStringLiteral(".qob"), f.xdg));
    QCOMPARE(EnsureProjectFileAssociation(f.xdg, program, false), AssociationResult::Written);
    QVERIFY(HasFileAssociation(QStringLiteral(".qob"), f.xdg));
    // The extension is matched with or without its dot and in upper case, but ".qo" does not count
    // as a match for ".qob".
    QVERIFY(HasFileAssociation(QStringLiteral("QOB"), f.xdg));
    QVERIFY(!HasFileAssociation(QStringLiteral(".qo"), f.xdg));

    // The type: "*.qob" files are application/x-qob-editor, "QOB Editor".
    QXmlStreamReader xml(ReadText(f.MimeFile()));
    QString type, glob, comment;
    // Only start elements are looked at; if an element appears more than once, its last occurrence
    // wins.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            glob = xml.attributes().value(QLatin1String("pattern")).toString();
        else if (xml.name() == QLatin1String("comment"))
            comment = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(type, QStringLiteral("application/x-qob-editor"));
    QCOMPARE(glob, QStringLiteral("*.qob"));
    QCOMPARE(comment, QStringLiteral("QOB Editor"));

    // The program that opens it, the file as its one argument.
    const QString desktop = ReadText(f.DesktopFile());
    QVERIFY(desktop.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QCOMPARE(DesktopValue(desktop, QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(DesktopValue(desktop, QStringLiteral("Name")), QStringLiteral("QOB Editor"));
    // The program path contains a blank, so the written Exec value quotes it.
    QCOMPARE(DesktopValue(desktop, QStringLiteral("Exec")), QStringLiteral("\"/opt/QOB Editor/qobeditor\" %f"));
    QCOMPARE(DesktopValue(desktop, QStringLiteral("MimeType")), QStringLiteral("application/x-qob-editor;"));

    // Again: nothing is written, the files keep their time stamps.
    const QDateTime mimeTime = QFileInfo(f.MimeFile()).lastModified();
    const QDateTime desktopTime = QFileInfo(f.DesktopFile()).lastModified();
    // The pause makes any rewrite show a later modification time than the ones recorded.
    QThread::msleep(20);
    QCOMPARE(EnsureProjectFileAssociation(f.xdg, program, false), AssociationResult::Unchanged);
    // Registering again with the same program also leaves the matching files as they are.
    QCOMPARE(RegisterProjectFileType(f.xdg, program, false), AssociationResult::Unchanged);
    QCOMPARE(QFileInfo(f.MimeFile()).lastModified(), mimeTime);
    QCOMPARE(QFileInfo(f.DesktopFile()).lastModified(), desktopTime);
}

void TestAssociation::existingTypeIsRespected_data()
{
    QTest::addColumn<bool>("inSystemFolder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("compiled globs of the system") << true << "mime/globs2"
                                                  << QByteArray("# comment\n50:application/x-other:*.QOB\n");
    QTest::newRow("package of the user") << false << "mime/packages/other.xml"
                                         << QByteArray("<?xml version=\"1.0\"?><mime-info><mime-type type=\"x/y\">"
                                                       "<glob pattern=\"*.qob\"/></mime-type></mime-info>");
}

void TestAssociation::existingTypeIsRespected()
{
    QFETCH(bool, inSystemFolder);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    Folders f;
    // Each row places its file either in the first system data folder or in the user data home.
    WriteText((inSystemFolder ? f.xdg.dataDirs.first() : f.xdg.dataHome) + QLatin1Char('/') + file, content);
    QVERIFY(HasFileAssociation(QStringLiteral(".qob"), f.xdg));
    QCOMPARE(EnsureProjectFileAssociation(f.xdg, QStringLiteral("/opt/qob/qobeditor"), false),
             AssociationResult::Unchanged);
    // Because another type owns the extension, neither file is created.
    QVERIFY(!QFile::exists(f.MimeFile()));
    QVERIFY(!QFile::exists(f.DesktopFile()));
}

void TestAssociation::programMovedRewritesTheEntry()
{
    Folders f;
    QCOMPARE(RegisterProjectFileType(f.xdg, QStringLiteral("/opt/a/qobeditor"), false), AssociationResult::Written);
    // A different program path makes the entry stale, so it is written again.
    QCOMPARE(RegisterProjectFileType(f.xdg, QStringLiteral("/opt/b/qobeditor"), false), AssociationResult::Written);
    // The new path has no blank, so it appears unquoted.
    QCOMPARE(DesktopValue(ReadText(f.DesktopFile()), QStringLiteral("Exec")), QStringLiteral("/opt/b/qobeditor %f"));
}

void TestAssociation::execArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "/usr/bin/qobeditor" << "/usr/bin/qobeditor";
    QTest::newRow("blank") << "/opt/my apps/qob" << "\"/opt/my apps/qob\"";
    QTest::newRow("dollar and quote") << "/opt/$HOME/\"q\"" << "\"/opt/\\\\$HOME/\\\\\"q\\\\\"\"";
    QTest::newRow("backslash") << "/opt/a\\b" << "\"/opt/a\\\\\\\\b\"";
    QTest::newRow("back quote and semicolon") << "/opt/`x`;y" << "\"/opt/\\\\`x\\\\`;y\"";
    QTest::newRow("percent is no field code") << "/opt/100%f" << "/opt/100%%f";
    QTest::newRow("empty") << "" << "\"\"";
}

void TestAssociation::execArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, written);
    QCOMPARE(DesktopExecArgument(argument), written);
}

void TestAssociation::unsafeInputIsRefused_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("new line starts another key") << "/opt/qob\nExec=/bin/evil";
    QTest::newRow("carriage return") << "/opt/qob\r";
    QTest::newRow("tab") << "/opt/q\tob";
}

void TestAssociation::unsafeInputIsRefused()
{
    QFETCH(QString, program);
    Folders f;
    QCOMPARE(RegisterProjectFileType(f.xdg, program, false),
             AssociationResult::Failed);
    // A refused program path leaves no file at all behind.
    QVERIFY(!QFile::exists(f.DesktopFile()));
    QVERIFY(!QFile::exists(f.MimeFile()));
}

void TestAssociation::xmlIsEscaped()
{
    Folders f;
    // The type name contains XML special characters, and the extension is given without a dot.
    QCOMPARE(RegisterFileAssociation(QStringLiteral("/opt/x"), QStringLiteral("Web <&> Pages"), QStringLiteral("wpg"),
                                     f.xdg, false),
             AssociationResult::Written);
    // The file name comes from the id, and "Web <&> Pages" yields "web-pages".
    QCOMPARE(AssociationId(QStringLiteral("Web <&> Pages")), QStringLiteral("web-pages"));
    QXmlStreamReader xml(ReadText(f.xdg.dataHome + QStringLiteral("/mime/packages/web-pages.xml")));
    QString comment;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("comment"))
            comment = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Reading the comment back equal to the original name shows that <, & and > were escaped in
    // the written file.
    QCOMPARE(comment, QStringLiteral("Web <&> Pages"));
    QVERIFY(HasFileAssociation(QStringLiteral("wpg"), f.xdg));
}


// An installed program (<prefix>/bin with <prefix>/share/qob-editor) whose
// installation has its desktop entry writes nothing for the user; a program
// anywhere else, or an installation without the entry, still does.
void TestAssociation::installedProgramLeavesTheUserFolders_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<bool>("sharedFiles");
    QTest::addColumn<bool>("desktopEntry");
    QTest::addColumn<bool>("written");
    QTest::newRow("installed") << "usr/bin" << true << true << false;
    QTest::newRow("installed under another prefix") << "opt/qob/bin" << true << true << false;
    QTest::newRow("installation without its desktop entry") << "usr/bin" << true << false << true;
    QTest::newRow("desktop entry without the shared files") << "usr/bin" << false << true << true;
    QTest::newRow("build folder") << "build/src" << true << true << true;
}

void TestAssociation::installedProgramLeavesTheUserFolders()
{
    QFETCH(QString, programDir);
    QFETCH(bool, sharedFiles);
    QFETCH(bool, desktopEntry);
    QFETCH(bool, written);
    Folders f;
    QTemporaryDir root;
    // The prefix is the parent of the program's folder: "<root>/usr/bin" gives "<root>/usr".
    const QString prefix = QFileInfo(root.filePath(programDir)).path();
    const QString program = root.filePath(programDir) + QStringLiteral("/qobeditor");
    // The program file must exist; its content does not matter here.
    WriteText(program, "#!/bin/sh\n");
    if (sharedFiles)
        WriteText(prefix + QStringLiteral("/share/qob-editor/blank.gif"), "GIF89a");
    if (desktopEntry)
        WriteText(prefix + QStringLiteral("/share/applications/org.example.qobeditor.desktop"), "[Desktop Entry]\n");
    QCOMPARE(RegisterProjectFileType(f.xdg, program, false),
             written ? AssociationResult::Written : AssociationResult::Unchanged);
    // A second call writes nothing, either because the user's files now exist or because the
    // installation's entry covers the type.
    QCOMPARE(EnsureProjectFileAssociation(f.xdg, program, false), AssociationResult::Unchanged);
    // Whether the user files exist must match the row's `written` flag.
    QCOMPARE(QFile::exists(f.DesktopFile()), written);
    QCOMPARE(QFile::exists(f.MimeFile()), written);
}

QTEST_MAIN(TestAssociation)
#include "tst_ui_association.moc"
