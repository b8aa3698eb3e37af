#include "cli/cmd_export.h"

#include "cli/CliInteraction.h"
#include "generate/modExport.h"
#include "generate/modText.h"
#include "model/clsPage.h"
#include "project/ProjectReader.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>

namespace qob {

namespace {

int Usage()
{
    QTextStream(stderr)
        << "usage: qob export IN.qob OUT [--files-dir DIR] [--include-file PATH] [--static|--dynamic]\n"
           "       [--main|--included] [--regen|--no-regen] [--css-file|--inline-css] [--js-file|--inline-js]\n"
           "       [--sort|--no-sort] [--page-type asp|php|cfm|jsp] [--yes]\n"
           "OUT ending in .xml gives the XML description, any other name an HTML page.\n";
    return 2;
}

int Fail(const QString &text)
{
    QTextStream(stderr) << text << '\n';
    return 1;
}

QString Absolute(const QString &path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

int RunExportCommand(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);

    QStringList files;
    bool yes = false;
    std::optional<QString> filesDir, includeFile;
    std::optional<bool> dynamic, mainPage, regen, css, js, sort;
    std::optional<int> pageType;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto value = [&](std::optional<QString> &slot) {
            if (i + 1 >= args.size())
                return false;
            slot = args.at(++i);
            return true;
        };
        if (a == QLatin1String("--files-dir")) {
            if (!value(filesDir))
                return Usage();
        } else if (a == QLatin1String("--include-file")) {
            if (!value(includeFile))
                return Usage();
        } else if (a == QLatin1String("--page-type")) {
            std::optional<QString> t;
            if (!value(t))
                return Usage();
            const int index = QStringList{QStringLiteral("asp"), QStringLiteral("php"), QStringLiteral("cfm"),
                                          QStringLiteral("jsp")}
                                  .indexOf(t->toLower());
            if (index < 0)
                return Usage();
            pageType = index;
        } else if (a == QLatin1String("--static")) dynamic = false;
        else if (a == QLatin1String("--dynamic")) dynamic = true;
        else if (a == QLatin1String("--main")) mainPage = true;
        else if (a == QLatin1String("--included")) mainPage = false;
        else if (a == QLatin1String("--regen")) regen = true;
        else if (a == QLatin1String("--no-regen")) regen = false;
        else if (a == QLatin1String("--css-file")) css = true;
        else if (a == QLatin1String("--inline-css")) css = false;
        else if (a == QLatin1String("--js-file")) js = true;
        else if (a == QLatin1String("--inline-js")) js = false;
        else if (a == QLatin1String("--sort")) sort = true;
        else if (a == QLatin1String("--no-sort")) sort = false;
        else if (a == QLatin1String("--yes")) yes = true;
        else if (a.startsWith(QLatin1String("--"))) return Usage();
        else files << a;
    }
    if (files.size() != 2)
        return Usage();

    // Pictures read from the file and the export's temporary file live in a
    // folder of this run only.
    QTemporaryDir tempDir;
    if (!tempDir.isValid())
        return Fail(QStringLiteral("Cannot create a temporary folder: ") + tempDir.errorString());
    TempFolder temp(tempDir.path());
    if (!temp.CreateTempFolder())
        return Fail(QStringLiteral("Cannot create a temporary folder: ") + tempDir.path());
    SetShadowedTextBuilder([](const QString &text, const clsShadow &shadow) { return BuildShadowedText(text, shadow); });

    // --yes answers the export's questions about included file names only.
    CliInteraction readUi;
    CliInteraction ui(yes ? Interaction::Answer::Yes : Interaction::Answer::No);
    clsPage page;
    const QString readError = OpenProjectDocument(files[0], page, readUi, temp);
    if (!readError.isEmpty())
        return Fail(readError);

    const clsExport saved = page.oExport ? *page.oExport : clsExport();
    const QString out = Absolute(files[1]);
    const QString other = filesDir ? Absolute(*filesDir) : saved.sExportedOtherFilesDir;
    const QString included = includeFile ? Absolute(*includeFile) : saved.sExportedIncludeFile;

    ExportEnvironment env(ui);
    env.temp = &temp;
    QString error;
    ExportPage(page, out, other, included, dynamic.value_or(saved.bDyn), regen.value_or(saved.bDynAllDep),
               mainPage.value_or(saved.bDynMainPage), css.value_or(saved.bCSSFile), pageType.value_or(saved.iPageType),
               error, sort.value_or(saved.bSorting), js.value_or(saved.bJSFile), env);
    return error.isEmpty() ? 0 : Fail(error);
}

} // namespace qob
