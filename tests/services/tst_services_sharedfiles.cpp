// Where the program finds its shared files, from the folder it runs in:
// installed (<prefix>/bin -> <prefix>/share/qob-editor), a "share" folder
// beside it, else the built-in folder; a folder without blank.gif does not
// count.
#include "TestSupport.h"
#include "services/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qob;

class TestSharedFiles : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void installedPrefix();
};

namespace {

// Creates the parent folders first, then writes a file with a GIF header, used here as the marker
// file blank.gif.
void Touch(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("GIF89a");
}

} // namespace

void TestSharedFiles::lookup_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QStringList>("blankGifs"); // folders given a blank.gif
    QTest::addColumn<QString>("found");         // "" = the built-in folder
    // Paths are relative to a temporary root; "installed" means the program is in usr/bin and
    // blank.gif is in usr/share/qob-editor.
    QTest::newRow("installed") << "usr/bin" << QStringList{"usr/share/qob-editor"} << "usr/share/qob-editor";
    // When both the installed folder and the share folder beside the program qualify, the
    // installed one wins.
    QTest::newRow("installed before beside") << "usr/bin" << QStringList{"usr/share/qob-editor", "usr/bin/share"}
                                             << "usr/share/qob-editor";
    QTest::newRow("beside") << "opt/qob" << QStringList{"opt/qob/share"} << "opt/qob/share";
    QTest::newRow("beside a bin without installed files") << "usr/bin" << QStringList{"usr/bin/share"}
                                                          << "usr/bin/share";
    // Only a program folder named bin leads to the installed share folder.
    QTest::newRow("share folder of a folder not named bin") << "usr/lib" << QStringList{"usr/share/qob-editor"}
                                                            << "";
    QTest::newRow("installed folder without blank.gif") << "usr/bin" << QStringList{} << "";
    // build/share sits beside the program folder rather than inside it, so it is not found.
    QTest::newRow("build folder") << "build/src" << QStringList{"build/share"} << "";
}

void TestSharedFiles::lookup()
{
    QFETCH(QString, programDir);
    QFETCH(QStringList, blankGifs);
    QFETCH(QString, found);
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(programDir)));
    // The installed samples folder exists in every row, so rows without blank.gif show that the
    // folder alone is not enough.
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/share/qob-editor/samples"))));
    for (const QString &folder : blankGifs)
        Touch(root.filePath(folder) + QStringLiteral("/blank.gif"));
    const QString builtIn = QStringLiteral("/built/in/share");
    QCOMPARE(SharedFilesFolderFor(root.filePath(programDir), builtIn),
             found.isEmpty() ? builtIn : root.filePath(found));
    // A trailing slash or a "." in the program's folder changes nothing.
    QCOMPARE(SharedFilesFolderFor(root.filePath(programDir) + QStringLiteral("/./"), builtIn),
             found.isEmpty() ? builtIn : root.filePath(found));
}

void TestSharedFiles::installedPrefix()
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("usr/bin/qob"));
    // Before blank.gif exists, no prefix is reported even though the path has a bin folder.
    QCOMPARE(InstalledPrefix(program), QString());
    QVERIFY(!InstalledWithDesktopEntry(program));
    Touch(root.filePath(QStringLiteral("usr/share/qob-editor/blank.gif")));
    QCOMPARE(InstalledPrefix(program), root.filePath(QStringLiteral("usr")));
    // A prefix alone does not mean the program was installed with a desktop entry.
    QVERIFY(!InstalledWithDesktopEntry(program));
    Touch(root.filePath(QStringLiteral("usr/share/applications/org.example.qobeditor.desktop")));
    QVERIFY(InstalledWithDesktopEntry(program));
    // An empty path and a bare name with no folder both give no prefix.
    QCOMPARE(InstalledPrefix(QString()), QString());
    QCOMPARE(InstalledPrefix(QStringLiteral("qob")), QString());
}

QTEST_MAIN(TestSharedFiles)
#include "tst_services_sharedfiles.moc"
