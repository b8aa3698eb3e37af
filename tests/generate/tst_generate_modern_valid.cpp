// Modern pages are valid HTML: the Nu HTML checker finds no error and no
// warning in the page or its style sheet, for every fixture page and every
// shipped project, with the style sheet and the script inline and in files.
// They use no layout tables, spacer pictures or old script, and their text
// is UTF-8.
#include "FixturePages.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <functional>

using namespace qob;
using namespace qobtest;

class TestGenerateModernValid : public QObject {
    Q_OBJECT

private slots:
    void checkerFindsNothing()
    {
        // QOB_VNU_JAR is a build-time path to the Nu checker jar. If the jar is absent, the test
        // fails with a hint instead of being skipped.
        const QString jar = QStringLiteral(QOB_VNU_JAR);
        QVERIFY2(QFileInfo::exists(jar), qPrintable(jar + QStringLiteral(" is missing: run scripts/webtools.sh")));

        ExportFixture fx;
        QStringList files;
        // exportBoth exports a page twice: once with the style sheet and script inline, once with
        // them in separate files. It collects the paths to hand to the checker and returns the
        // first export error, prefixed with its folder, or an empty string. Only index.htm and
        // index.css are collected, so script files are never passed to the checker.
        auto exportBoth = [&](clsPage &page, const QString &name) {
            for (const bool separate : {false, true}) {
                ExportOptions o;
                o.modern = true;
                o.css = separate;
                o.js = separate;
                // For a fixture named x, the two runs write x_inline/index.htm, then
                // x_files/index.htm plus x_files/index.css.
                const QString folder = name + (separate ? QStringLiteral("_files") : QStringLiteral("_inline"));
                const QString error = fx.Export(page, folder + QStringLiteral("/index.htm"), o);
                // Returning on the first failure skips the files variant, so a failing inline
                // export adds nothing to the list.
                if (!error.isEmpty())
                    return folder + QStringLiteral(": ") + error;
                files << fx.Path(folder + QStringLiteral("/index.htm"));
                if (separate)
                    files << fx.Path(folder + QStringLiteral("/index.css"));
            }
            return QString();
        };
        for (const FixturePage &fixture : FixturePages()) {
            clsPage page;
            fixture.build(page);
            const QString error = exportBoth(page, QLatin1String(fixture.name));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        for (const QString &path : ShippedPages()) {
            clsPage page;
            // temp keeps the shipped page's temporary folder alive until the end of this
            // iteration, which covers the export.
            std::unique_ptr<TempFolder> temp;
            // A failing QCOMPARE leaves the whole test function here, so later shipped pages are
            // not exported.
            QCOMPARE(ReadShippedPage(path, page, fx, temp), QString());
            const QString error = exportBoth(page, QFileInfo(path).baseName());
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // Checks that every path handed to the checker names a file that was actually written.
        for (const QString &file : files)
            QVERIFY2(QFileInfo::exists(file), qPrintable(file + QStringLiteral(" was not written")));

        // A page the checker must object to shows that it ran.
        const QString control = fx.Path(QStringLiteral("control.htm"));
        {
            // The inner scope closes the file so its bytes are on disk before the checker reads
            // it.
            QFile f(control);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The control page has no doctype and no title, and it puts attributes on a div that
            // HTML does not allow there.
            f.write("<html><body><div name=\"a\" valign=\"top\">x</div></body></html>");
        }

        // A single checker run covers the control page and every export. In gnu format each
        // finding is one line that starts with its file path, and --also-check-css makes the
        // checker validate the .css files too.
        QProcess vnu;
        vnu.start(QStringLiteral("java"), QStringList{QStringLiteral("-jar"), jar, QStringLiteral("--format"),
                                                      QStringLiteral("gnu"), QStringLiteral("--also-check-css"),
                                                      control} +
                                              files);
        // The timeout is 300000 ms, five minutes. waitForFinished also returns false when java
        // cannot be started.
        QVERIFY2(vnu.waitForFinished(300000), "the checker did not finish");
        // Standard output and standard error are merged, so findings count wherever the checker
        // prints them.
        const QString report = QString::fromUtf8(vnu.readAllStandardOutput() + vnu.readAllStandardError());

        QStringList findings;
        int controlFindings = 0;
        // Only lines containing ": error:", "warning:" or "fatal" count. Informational lines and
        // blank lines are dropped.
        for (const QString &line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.contains(QLatin1String(": error:")) && !line.contains(QLatin1String("warning:")) &&
                !line.contains(QLatin1String("fatal")))
                continue;
            // Findings are split by whether the line names control.htm.
            if (line.contains(QLatin1String("control.htm")))
                ++controlFindings;
            else
                findings << line;
        }
        // At least three findings on the control page prove that the checker really ran and
        // reported. Without this, a checker that printed nothing would leave findings empty and
        // the test would pass.
        QVERIFY2(controlFindings >= 3, qPrintable(QStringLiteral("the checker found nothing in a wrong page:\n") + report));
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    }

    void standardMarkupAndScriptOnly()
    {
        ExportFixture fx;
        // Each shipped page gets one TempFolder slot here. The vector keeps every slot alive until
        // the test ends, after the exports read the pictures.
        std::vector<std::unique_ptr<TempFolder>> temps; // the pictures of the shipped pages
        // Fixture pages and shipped pages become (name, builder) pairs so that one loop exports
        // both kinds.
        QList<std::pair<QString, std::function<void(clsPage &)>>> pages;
        for (const FixturePage &fixture : FixturePages())
            pages.push_back({QLatin1String(fixture.name), fixture.build});
        for (const QString &path : ShippedPages())
            pages.push_back({QFileInfo(path).baseName(), [&fx, &temps, path](clsPage &page) {
                                 temps.emplace_back();
                                 // emplace_back adds an empty pointer, which ReadShippedPage
                                 // fills. A failing QCOMPARE returns only from this lambda; the
                                 // failure stays recorded and the export below still runs.
                                 QCOMPARE(ReadShippedPage(path, page, fx, temps.back()), QString());
                             }});
        // Every page goes to its own folder, name/index.htm, with the style sheet and the script
        // in files.
        for (const auto &[name, build] : pages) {
            clsPage page;
            build(page);
            ExportOptions o;
            o.modern = true;
            o.js = true;
            o.css = true;
            QCOMPARE(fx.Export(page, name + QStringLiteral("/index.htm"), o), QString());
        }
        QStringList faults;
        // The text is lowercased before matching, so each word is matched case-insensitively. The
        // list covers layout tables, font tags, the spacer picture, old DOM access, eval, browser
        // sniffing, an obsolete attribute, and closing tags of void elements.
        static const char *const forbidden[] = {"<table", "<font", "blank.gif", "document.write", "document.all",
                                                "document.layers", "eval(", "navigator.", "valign", "</input>",
                                                "</img>"};
        // The scan walks every .htm and .js file under the fixture folder, recursively. Style
        // sheets are not scanned.
        QDirIterator files(fx.dir.path(), {QStringLiteral("*.htm"), QStringLiteral("*.js")}, QDir::Files,
                           QDirIterator::Subdirectories);
        int checked = 0;
        while (files.hasNext()) {
            const QString file = files.next();
            const QString text = fx.Read(QDir(fx.dir.path()).relativeFilePath(file)).toLower();
            ++checked;
            for (const char *word : forbidden)
                if (text.contains(QLatin1String(word)))
                    faults << QDir(fx.dir.path()).relativeFilePath(file) + QStringLiteral(": ") +
                                  QLatin1String(word);
        }
        // Requires at least twice as many scanned files as pages; for example, 4 pages need 8 .htm
        // or .js files. This keeps an export that writes little from passing with nothing to scan.
        QVERIFY(checked >= 2 * pages.size());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The script library comes only with what may call it: events, rolling
    // pictures, HTML blocks.
    void libraryOnlyWhereUsed()
    {
        // Each case names one page change and whether it should bring in the script library.
        struct Case {
            const char *name;
            std::function<void(clsPage &)> add;
            bool library;
        };
        const Case cases[] = {
            {"plain objects", [](clsPage &) {}, false},
            {"page event", [](clsPage &p) { p.sEvents = QStringLiteral("onLoad%1JavaCall%1x()%2").arg(QChar(6)).arg(QChar(5)); }, true},
            {"HTML block", [](clsPage &p) { AddObject(p, kTypeHTML, QStringLiteral("h"), 0, 60, 10, 10); }, true},
            {"picture that rolls",
             [](clsPage &p) {
                 // Picture a names b as its roll-over image, and b is added so the name refers to
                 // an existing object.
                 AddPicture(p, QStringLiteral("a"), 0, 60, 10, 10).Picture()->sRollOverImage = QStringLiteral("b");
                 AddPicture(p, QStringLiteral("b"), 20, 60, 10, 10);
             },
             true},
        };
        // A fresh fixture per case keeps a qob5.js written by an earlier case from satisfying the
        // file check.
        for (const Case &c : cases) {
            ExportFixture fx;
            clsPage page;
            // Every case also contains a plain rectangle, so the "plain objects" case still
            // exports content that needs no library.
            AddObject(page, kTypeRect, QStringLiteral("r"), 0, 0, 50, 50);
            c.add(page);
            ExportOptions o;
            o.modern = true;
            o.js = true;
            QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
            // Both the reference in the page and the file on disk must match the expectation.
            QVERIFY2(fx.Read(QStringLiteral("index.htm")).contains(QStringLiteral("qob5.js")) == c.library, c.name);
            QVERIFY2(QFileInfo::exists(fx.Path(QStringLiteral("qob5.js"))) == c.library, c.name);
        }
    }

    // The same text in both formats: Windows-1252 bytes in a classic page,
    // UTF-8 in a modern one.
    void textEncoding()
    {
        ExportFixture fx;
        clsPage page;
        // The title and label include characters outside ASCII, so both encodings are exercised on
        // the same page.
        page.sPageTitle = QStringLiteral("Caf\u00e9 \u20ac");
        AddObject(page, kTypeLabel, QStringLiteral("lab"), 0, 0, 100, 20).Label()->sFormattedText =
            QStringLiteral("na\u00efve \u2013 \u00fc");
        // The same page is exported as classic.htm and then as modern.htm.
        for (const bool modern : {false, true}) {
            ExportOptions o;
            o.modern = modern;
            const QString name = modern ? QStringLiteral("modern.htm") : QStringLiteral("classic.htm");
            QCOMPARE(fx.Export(page, name, o), QString());
            QFile f(fx.Path(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // The expected values are raw QByteArray sequences, so the comparison is on bytes and
            // not on decoded text.
            const QByteArray title = modern ? QByteArray("<title>Caf\xc3\xa9 \xe2\x82\xac</title>")
                                            : QByteArray("<title>Caf\xe9 \x80</title>");
            const QByteArray text = modern ? QByteArray("na\xc3\xafve \xe2\x80\x93 \xc3\xbc")
                                           : QByteArray("na\xefve \x96 \xfc");
            // On failure, the whole exported file is printed.
            QVERIFY2(bytes.contains(title) && bytes.contains(text), bytes.constData());
        }
    }
};

QTEST_MAIN(TestGenerateModernValid)
#include "tst_generate_modern_valid.moc"
