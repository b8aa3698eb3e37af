/*
 * Parses the export command line into optional overrides, reads the project file into a page, and
 * exports it through ExportPage with the project's stored export settings changed to match. Each
 * option is held in a std::optional, so only the options given replace the stored ones. Format and
 * language come from the command line alone, defaulting to classic and to no language. The main
 * page and the included page both go to OUT. The folder for other files comes from --files-dir or
 * from the project, where it must lie inside OUT's folder. Failures print on stderr through Fail
 * (exit 1), bad arguments the usage through Usage (exit 2).
 */
#include "cli/cmd_export.h"

#include "cli/CliInteraction.h"
#include "generate/PageLanguage.h"
#include "generate/modExport.h"
#include "model/clsPage.h"
#include "project/ProjectReader.h"
#include "services/ExportNames.h"
#include "services/Paths.h"
#include "services/SharedFiles.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>

namespace qob {

QString ExportUsageText()
{
    return QStringLiteral(
        "usage: qob export IN.qob OUT [--files-dir DIR] [--static|--dynamic] [--main|--included]\n"
        "       [--regen|--no-regen] [--css-file|--inline-css] [--js-file|--inline-js] [--sort|--no-sort]\n"
        "       [--page-type asp|php|cfm|jsp] [--classic|--modern] [--lang LANGUAGE] [--yes]\n"
        "OUT ending in .xml gives the XML description, any other name an HTML page; with --included\n"
        "(or a project saved as an included page) OUT is the included page. Every file is written in\n"
        "OUT's folder or below it: the project's own files folder is taken relative to OUT's folder\n"
        "and must stay inside it, unless --files-dir names one. Questions are answered No, or Yes\n"
        "with --yes. --modern writes an HTML5 page in UTF-8 (its language from --lang, a tag such as\n"
        "en or pt-BR, else from the locale); --classic, the default, the HTML 4 layers page.\n");
}

namespace {

int Usage()
{
    QTextStream(stderr) << ExportUsageText();
    return 2;
}

int Fail(const QString &text)
{
    QTextStream(stderr) << text << '\n';
    return 1;
}

QString Absolute(const QString &path)
{
    // An empty path stays empty rather than becoming the current folder. Otherwise the path is
    // resolved against the current folder and cleaned: "out/../a.html" run from /tmp/w gives
    // /tmp/w/a.html.
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

int RunExportCommand(int argc, char **argv)
{
    // The off-screen platform is chosen only when none is set, so the command runs without a
    // display. It has to be set before the QGuiApplication below is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // arguments() begins with the program and "export", so mid(2) leaves only the command's own
    // arguments.
    const QStringList args = app.arguments().mid(2);

    QStringList files;
    bool yes = false;
    std::optional<QString> filesDir;
    std::optional<bool> dynamic, mainPage, regen, css, js, sort;
    std::optional<int> pageType, format;
    std::optional<QString> language;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Takes the next argument as the option's value and moves i past it. Returns false when
        // the option is the last argument; the callers turn that into the usage exit.
        auto value = [&](std::optional<QString> &slot) {
            if (i + 1 >= args.size())
                return false;
            slot = args.at(++i);
            return true;
        };
        if (a == QLatin1String("--files-dir")) {
            if (!value(filesDir))
                return Usage();
        } else if (a == QLatin1String("--page-type")) {
            std::optional<QString> t;
            if (!value(t))
                return Usage();
            // The page type is the position of the name in this list, compared in lower case:
            // "PHP" gives 1 and "jsp" gives 3. Any other value is a usage error.
            const int index = QStringList{QStringLiteral("asp"), QStringLiteral("php"), QStringLiteral("cfm"),
                                          QStringLiteral("jsp")}
                                  .indexOf(t->toLower());
            if (index < 0)
                return Usage();
            pageType = index;
        } else if (a == QLatin1String("--lang")) {
            if (!value(language) || !IsLanguageTag(*language))
                return Usage();
        } else if (a == QLatin1String("--classic")) format = clsExport::kFormatClassic;
        else if (a == QLatin1String("--modern")) format = clsExport::kFormatModern;
        else if (a == QLatin1String("--static")) dynamic = false;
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
    // Exactly IN and OUT must be named; one or three names give the usage exit.
    if (files.size() != 2)
        return Usage();

    // Pictures read from the file and the export's temporary file live in a
    // folder of this run only.
    QTemporaryDir tempDir;
    if (!tempDir.isValid())
        return Fail(QStringLiteral("Cannot create a temporary folder: ") + tempDir.errorString());
    TempFolder temp(tempDir.path());
    // Even inside a valid QTemporaryDir, TempFolder must prepare its folder before the reader can
    // place pictures there. Its failure names the path, because it has no Qt error string.
    if (!temp.CreateTempFolder())
        return Fail(QStringLiteral("Cannot create a temporary folder: ") + tempDir.path());

    // --yes answers the export's questions about included file names only.
    CliInteraction readUi;
    CliInteraction ui(yes ? Interaction::Answer::Yes : Interaction::Answer::No);
    clsPage page;
    // The project is read through readUi, built with its default answer, so --yes changes only the
    // export's questions. A non-empty error text ends the run with exit 1.
    const QString readError = OpenProjectDocument(files[0], page, readUi, temp);
    if (!readError.isEmpty())
        return Fail(readError);

    // The project's settings, with OUT as the destination: the page (also an
    // included page) is written to OUT, and everything else beside it.
    clsExport options = page.oExport ? *page.oExport : clsExport();
    // The settings start from the project's stored export, or from clsExport's defaults when it
    // has none. OUT is made absolute before FolderOf takes its folder below.
    options.sExportedFile = Absolute(files[1]);
    // The included page gets the same path as the page, so with --included, or a project saved as
    // an included page, OUT receives the included page.
    options.sExportedIncludeFile = options.sExportedFile;
    if (filesDir) {
        // A --files-dir folder is resolved against the current folder and is not checked against
        // OUT's folder.
        options.sExportedOtherFilesDir = Absolute(*filesDir);
    } else {
        // A project file received from someone else must not choose where
        // files go: its own files folder must lie in OUT's folder.
        const std::optional<QString> stored =
            StoredFolderInside(options.sExportedOtherFilesDir, FolderOf(options.sExportedFile, false));
        // StoredFolderInside gives no value when the stored folder is absolute or leads out of
        // OUT's folder. The run then stops before the export starts.
        if (!stored)
            return Fail(QStringLiteral("The project's additional files folder '%1' is absolute or leads out of the "
                                       "folder of %2, where the tool writes; name a folder with --files-dir.")
                            .arg(PrintableName(options.sExportedOtherFilesDir), options.sExportedFile));
        // The folder as StoredFolderInside returns it replaces the stored one.
        options.sExportedOtherFilesDir = *stored;
    }
    // Each option given replaces the project's setting; an option not given keeps it.
    options.bDyn = dynamic.value_or(options.bDyn);
    options.bDynAllDep = regen.value_or(options.bDynAllDep);
    options.bDynMainPage = mainPage.value_or(options.bDynMainPage);
    options.bCSSFile = css.value_or(options.bCSSFile);
    options.iPageType = pageType.value_or(options.iPageType);
    options.bSorting = sort.value_or(options.bSorting);
    options.bJSFile = js.value_or(options.bJSFile);
    // Format and language ignore the project: without --modern the page is classic, and without
    // --lang the language is empty.
    options.iPageFormat = format.value_or(clsExport::kFormatClassic);
    options.sLanguage = language.value_or(QString());

    // The export asks its questions through ui, keeps its temporary file under temp and finds its
    // shared files in SharedFilesFolder.
    ExportEnvironment env(ui);
    env.temp = &temp;
    env.shareFolder = SharedFilesFolder();
    const QString error = ExportPage(page, options, env);
    // An empty error text means the export succeeded.
    return error.isEmpty() ? 0 : Fail(error);
}

} // namespace qob
