/*
 * Table-driven tests for the path helpers, which accept both slash and backslash as separators and
 * return results with forward slashes. Each data function lists inputs with expected outputs, and
 * the matching test fetches every row and compares each helper's result: the name parts of a file,
 * its folder with and without a final slash, the relative path and URL from a base file's folder
 * to a target folder, and whether a path starts with a drive letter.
 */
#include "TestSupport.h"
#include "services/Paths.h"

#include <QtTest>

using namespace qob;

class TestServicesPaths : public QObject {
    Q_OBJECT
private slots:
    void nameParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("unix") << "/web/index.htm" << "index.htm" << "index" << "htm";
        // Only the last dot separates the extension.
        QTest::newRow("two dots") << "C:/web/index.page.htm" << "index.page.htm" << "index.page" << "htm";
        // The extension keeps its case.
        QTest::newRow("windows") << "C:\\web\\pic.JPG" << "pic.JPG" << "pic" << "JPG";
        QTest::newRow("mixed") << "..\\parts/head.qob" << "head.qob" << "head" << "qob";
        QTest::newRow("no extension") << "/usr/bin/browser" << "browser" << "browser" << "";
        // A dot in a folder name is not taken as an extension.
        QTest::newRow("dotted folder") << "/home/u/my.site/readme" << "readme" << "readme" << "";
        QTest::newRow("bare name") << "a.b" << "a.b" << "a" << "b";
        // A path ending in a separator has no file name.
        QTest::newRow("folder only") << "/out/" << "" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void nameParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, baseName);
        QFETCH(QString, extension);
        QCOMPARE(FileNameOf(path), fileName);
        QCOMPARE(BaseNameOf(path), baseName);
        QCOMPARE(ExtensionOf(path), extension);
    }

    void folderOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("withoutSlash");
        QTest::addColumn<QString>("withSlash");
        QTest::newRow("drive subfolder") << "C:\\a\\b.txt" << "C:/a" << "C:/a/";
        // The root of a drive keeps its slash even when none is asked for, so it does not become
        // the bare "C:".
        QTest::newRow("drive root kept") << "C:\\b.txt" << "C:/" << "C:/";
        QTest::newRow("unix") << "/home/u/page.qob" << "/home/u" << "/home/u/";
        // The Unix root is kept as "/" in both forms.
        QTest::newRow("unix root kept") << "/page.qob" << "/" << "/";
        QTest::newRow("short relative folder") << "ab/c.txt" << "ab" << "ab/";
        QTest::newRow("relative windows") << "..\\parts\\head.qob" << "../parts" << "../parts/";
        QTest::newRow("path is a folder") << "/out/" << "/out" << "/out/";
        // A bare file name has no folder; it must never turn into the root.
        QTest::newRow("bare name") << "page.qob" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void folderOf()
    {
        QFETCH(QString, path);
        QFETCH(QString, withoutSlash);
        QFETCH(QString, withSlash);
        QCOMPARE(FolderOf(path, false), withoutSlash);
        QCOMPARE(FolderOf(path, true), withSlash);
    }

    void relativePath_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("url");
        // The base is a file; the relative path is measured from its folder.
        QTest::newRow("sibling") << "C:\\site\\images" << "C:\\site\\pages\\index.qob" << "../images" << "../images";
        QTest::newRow("below") << "C:\\site\\images" << "C:\\site\\index.qob" << "images" << "images";
        // The same folder gives an empty string, not ".".
        QTest::newRow("same folder") << "C:\\site\\images" << "C:\\site\\images\\p.qob" << "" << "";
        QTest::newRow("same folder, final slash") << "/srv/site/" << "/srv/site/p.qob" << "" << "";
        // Folders are compared as whole names, so ab is never taken as a prefix of abc.
        QTest::newRow("ab and abc") << "C:\\abc\\x" << "C:\\ab\\page.qob" << "../abc/x" << "../abc/x";
        QTest::newRow("abc and ab") << "/ab/x" << "/abc/page.qob" << "../ab/x" << "../ab/x";
        // Across drives there is no relative path: the absolute target comes back with a final
        // slash, and the URL form writes the drive as C|.
        QTest::newRow("other drive") << "C:\\site" << "D:\\pages\\p.qob" << "C:/site/" << "file://C|/site/";
        QTest::newRow("other drive url") << "D:\\out" << "C:\\site\\index.qob" << "D:/out/" << "file://D|/out/";
        // For drive paths case is ignored throughout, so Site and site are the same folder.
        QTest::newRow("drive case ignored") << "c:\\Site\\img" << "C:\\site\\p.qob" << "img" << "img";
        // Unix paths keep their case, so Site and site are different folders.
        QTest::newRow("unix case kept") << "/srv/Site/img" << "/srv/site/p.qob" << "../Site/img" << "../Site/img";
        QTest::newRow("up two") << "/srv/out" << "/srv/a/b/p.qob" << "../../out" << "../../out";
        QTest::newRow("only root shared") << "/opt/out" << "/home/u/p.qob" << "../../opt/out" << "../../opt/out";
        // A target above the base folder is reached by climbing alone, ending with a slash.
        QTest::newRow("target above base") << "/srv" << "/srv/a/b/p.qob" << "../../" << "../../";
        QTest::newRow("unix and drive") << "/srv/out" << "C:\\site\\p.qob" << "/srv/out/" << "file:///srv/out/";
        // A base with no folder gives the absolute target, as across drives.
        QTest::newRow("base without folder") << "/srv/out" << "p.qob" << "/srv/out/" << "file:///srv/out/";
        QTest::newRow("empty target") << "" << "/srv/p.qob" << "" << "";
        // An empty target or base gives empty results.
        QTest::newRow("empty base") << "/srv/out" << "" << "" << "";
    }
    void relativePath()
    {
        QFETCH(QString, target);
        QFETCH(QString, base);
        QFETCH(QString, relative);
        QFETCH(QString, url);
        QCOMPARE(RelativePath(target, base), relative);
        QCOMPARE(RelativeURL(target, base), url);
    }

    void drivePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("drive");
        QTest::newRow("C:\\x") << "C:\\x\\a.qob" << true;
        QTest::newRow("d:/") << "d:/" << true;
        QTest::newRow("C:") << "C:" << true;
        // A drive letter followed by a name without a separator counts as relative, not as a drive
        // path.
        QTest::newRow("relative with colon") << "C:a" << false;
        QTest::newRow("unix") << "/C:/a" << false;
        // Only a letter before the colon makes a drive path.
        QTest::newRow("digit") << "1:/a" << false;
    }
    void drivePaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, drive);
        QCOMPARE(IsDrivePath(path), drive);
    }
};

QTEST_GUILESS_MAIN(TestServicesPaths)
#include "tst_services_paths.moc"
