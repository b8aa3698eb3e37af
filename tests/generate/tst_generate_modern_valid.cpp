// Modern pages are valid HTML: the Nu HTML checker finds no error and no
// warning in the page or its style sheet, for every fixture page and every
// shipped project, with the style sheet and the script inline and in files.
#include "FixturePages.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace qob;
using namespace qobtest;

class TestGenerateModernValid : public QObject {
    Q_OBJECT

private slots:
    void checkerFindsNothing()
    {
        const QString jar = QStringLiteral(QOB_VNU_JAR);
        QVERIFY2(QFileInfo::exists(jar), qPrintable(jar + QStringLiteral(" is missing: run scripts/webtools.sh")));

        ExportFixture fx;
        QStringList files;
        auto exportBoth = [&](clsPage &page, const QString &name) {
            for (const bool separate : {false, true}) {
                ExportOptions o;
                o.modern = true;
                o.css = separate;
                o.js = separate;
                const QString folder = name + (separate ? QStringLiteral("_files") : QStringLiteral("_inline"));
                const QString error = fx.Export(page, folder + QStringLiteral("/index.htm"), o);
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
            std::unique_ptr<TempFolder> temp;
            QCOMPARE(ReadShippedPage(path, page, fx, temp), QString());
            const QString error = exportBoth(page, QFileInfo(path).baseName());
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        for (const QString &file : files)
            QVERIFY2(QFileInfo::exists(file), qPrintable(file + QStringLiteral(" was not written")));

        // A page the checker must object to shows that it ran.
        const QString control = fx.Path(QStringLiteral("control.htm"));
        {
            QFile f(control);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html><body><div name=\"a\" valign=\"top\">x</div></body></html>");
        }

        QProcess vnu;
        vnu.start(QStringLiteral("java"), QStringList{QStringLiteral("-jar"), jar, QStringLiteral("--format"),
                                                      QStringLiteral("gnu"), QStringLiteral("--also-check-css"),
                                                      control} +
                                              files);
        QVERIFY2(vnu.waitForFinished(300000), "the checker did not finish");
        const QString report = QString::fromUtf8(vnu.readAllStandardOutput() + vnu.readAllStandardError());

        QStringList findings;
        int controlFindings = 0;
        for (const QString &line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.contains(QLatin1String(": error:")) && !line.contains(QLatin1String("warning:")) &&
                !line.contains(QLatin1String("fatal")))
                continue;
            if (line.contains(QLatin1String("control.htm")))
                ++controlFindings;
            else
                findings << line;
        }
        QVERIFY2(controlFindings >= 3, qPrintable(QStringLiteral("the checker found nothing in a wrong page:\n") + report));
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestGenerateModernValid)
#include "tst_generate_modern_valid.moc"
