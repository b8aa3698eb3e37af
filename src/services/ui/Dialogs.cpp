/*
 * Wraps Qt's own (non-native) file, colour, font and folder dialogs so callers pass flag words and
 * filter lists and get plain strings or numbers back. Filter pairs become Qt filter texts in
 * QtFilterText, and ConfigureFileDialog sets the mode, filters and start folder.
 * SelectedFilterIndex maps the dialog's choice back to a 1-based index. OpenResult packs a
 * multi-file choice into one NUL-separated string, and SplitOpenDialogResult unpacks it. The
 * project wrappers feed the remembered folders from Settings in and store the new folder only
 * after a confirmed choice.
 */
#include "services/ui/Dialogs.h"

#include "controls/ControlSupport.h"
#include "services/Language.h"
#include "services/Numbers.h"
#include "services/Paths.h"
#include "services/Settings.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>

#include <algorithm>

namespace qob {
namespace {

// QColorDialog keeps this many custom colour slots.
constexpr int kCustomColourCount = 16;

// The text handed to Qt for one filter entry: the description (shown
// alone, see HideNameFilterDetails) followed by the patterns Qt filters by.
QString QtFilterText(const FileFilter &f)
{
    QStringList patterns;
    // Patterns are separated by ";" and trimmed, so "*.txt; *.log" becomes "*.txt *.log". When no
    // pattern is left, "*" stands in.
    for (QString p : f.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        // On Windows "*.*" matches every file, also those without a dot.
        if (p == QStringLiteral("*.*"))
            p = QStringLiteral("*");
        if (!p.isEmpty())
            patterns << p;
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    // For example, {"Text", "*.txt;*.*"} gives "Text (*.txt *)".
    return f.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList QtFilterTexts(const QList<FileFilter> &filter)
{
    QStringList list;
    for (const FileFilter &f : filter)
        list << QtFilterText(f);
    return list;
}

// The save dialog: a typed name that holds "*" or "?" is a pattern for the
// files listed, as in the system's own dialogs, and never a file to write.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        const QFileInfo typed(files.value(0));
        const QString name = typed.fileName();
        if (files.size() == 1 && (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))) {
            if (typed.dir().exists())
                setDirectory(typed.dir());
            // The list's model is looked up among the dialog's children; when none is found, only
            // the folder change happens.
            if (auto *model = findChild<QFileSystemModel *>())
                model->setNameFilters({name});
            return;
        }
        QFileDialog::accept();
    }
};

// One file comes back as its full path. For several files, the first file's folder leads, then
// each name. A file that does not start with the prefix keeps its full path, which
// SplitOpenDialogResult keeps as absolute.
QString OpenResult(const QFileDialog &dialog)
{
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return QString();
    if (files.size() == 1)
        return files.first();
    const QString folder = FolderOf(files.first(), false);
    QString result = folder;
    const QString prefix = FolderOf(files.first(), true);
    for (const QString &file : files) {
        // A NUL goes before every name, the first included, so the folder stays alone in the first
        // part.
        result += QChar(0);
        result += file.startsWith(prefix) ? file.mid(prefix.size()) : file;
    }
    return result;
}

} // namespace

void ConfigureFileDialog(QFileDialog &dialog, bool save, const QList<FileFilter> &filter, const QString &title,
                         std::uint32_t flags, const QString &initialFolder, const QString &initialName, int filterIndex)
{
    dialog.setWindowTitle(title);
    // Qt's widget dialog is needed for the hidden filter details and for SaveFileDialog's child
    // model lookup.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save mode wins over the open flags. AllowMultiSelect is checked before FileMustExist, so
    // ExistingFiles (530944) gives multi-selection. ExistingFile (6144) gives one existing file,
    // and no flags allow a name that does not exist yet.
    if (save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & DialogFlags::OverwritePrompt));
    } else if (flags & DialogFlags::AllowMultiSelect) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else if (flags & DialogFlags::FileMustExist) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    const QStringList filters = QtFilterTexts(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index out of range falls back to the first filter; with two filters, 0 or 5 give
        // position 0 and 2 gives position 1.
        const int index = filterIndex >= 1 && filterIndex <= filters.size() ? filterIndex - 1 : 0;
        dialog.selectNameFilter(filters.at(index));
    }
    // A folder that is missing leaves the dialog in its default directory.
    if (!initialFolder.isEmpty() && QDir(PortablePath(initialFolder)).exists())
        dialog.setDirectory(PortablePath(initialFolder));
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
}

int SelectedFilterIndex(const QFileDialog &dialog, const QList<FileFilter> &filter)
{
    // Depending on the Qt version the dialog reports the full filter or
    // only the description it shows.
    const QString selected = dialog.selectedNameFilter();
    const QStringList texts = QtFilterTexts(filter);
    // The full filter text is tried first, then the description alone, trimmed on both sides.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.at(i) == selected)
            return static_cast<int>(i) + 1;
    }
    for (qsizetype i = 0; i < filter.size(); ++i) {
        if (filter.at(i).description.trimmed() == selected.trimmed())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

QString ShowOpenDialog(QWidget *owner, const QList<FileFilter> &filter, const QString &title, std::uint32_t flags,
                       const QString &initialFolder)
{
    QFileDialog dialog(owner);
    ConfigureFileDialog(dialog, false, filter, title, flags, initialFolder);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return OpenResult(dialog);
}

QStringList SplitOpenDialogResult(const QString &result)
{
    if (result.isEmpty())
        return {};
    // A single part is one full path, returned as it stands.
    const QStringList parts = result.split(QChar(0));
    if (parts.size() == 1)
        return parts;
    QStringList paths;
    // The folder gets exactly one final "/": "/a" becomes "/a/", and "/" stays "/".
    const QString folder = parts.first().endsWith(QLatin1Char('/')) ? parts.first()
                                                                     : parts.first() + QLatin1Char('/');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &name = parts.at(i);
        // Empty parts are skipped, for example those from doubled or trailing NULs.
        if (name.isEmpty())
            continue;
        paths << (QDir::isAbsolutePath(name) ? name : folder + name);
    }
    return paths;
}

QString ShowSaveDialog(QWidget *owner, const QList<FileFilter> &filter, const QString &title, std::uint32_t flags,
                       const QString &initialFolder, const QString &initialName, int &filterIndex)
{
    SaveFileDialog dialog(owner);
    ConfigureFileDialog(dialog, true, filter, title, flags, initialFolder, initialName, filterIndex);
    // A cancel, or an accept with nothing selected, resets filterIndex so the caller sees no
    // filter choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        filterIndex = 0;
        return QString();
    }
    filterIndex = SelectedFilterIndex(dialog, filter);
    return dialog.selectedFiles().first();
}

void ResetCustomColours()
{
    // Every custom slot is set back to black; the slots are program-wide, so this affects later
    // colour dialogs too.
    for (int i = 0; i < kCustomColourCount; ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::black));
}

std::int32_t ShowColourDialog(QWidget *owner)
{
    // QColorDialog keeps the custom colours program-wide, as the run needs.
    QColorDialog dialog(owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return BgrFromQColor(dialog.selectedColor());
}

QFont InitialDialogFont(const FontChoice &font)
{
    // Starting from the application font gives the dialog the application's default size.
    QFont f = QApplication::font();
    if (!font.sName.isEmpty())
        f.setFamilies({font.sName});
    // Only the name and bold are carried over; the other styles are cleared on purpose.
    f.setWeight(font.bBold ? QFont::Bold : QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

void TakeDialogFont(const QFont &chosen, FontChoice &font)
{
    font.sName = chosen.family();
    // Any weight above Normal counts as bold, Medium included.
    font.bBold = chosen.weight() > QFont::Normal;
    font.bItalic = chosen.italic();
    font.bUnderline = chosen.underline();
    font.bStrikeout = chosen.strikeOut();
    // pointSizeF is -1 for a font sized in pixels; that case gives kFontSizeMin. A size of 80 is
    // clamped to 72.
    const double points = chosen.pointSizeF();
    font.iSize = std::clamp(points > 0 ? RoundHalfEven(points) : kFontSizeMin, kFontSizeMin, kFontSizeMax);
}

bool ShowFontDialog(QWidget *owner, FontChoice &font)
{
    QFontDialog dialog(owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    dialog.setCurrentFont(InitialDialogFont(font));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeDialogFont(dialog.selectedFont(), font);
    return true;
}

QString BrowseForFolder(QWidget *owner, const QString &startFolder)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const QString start = PortablePath(startFolder);
    // An empty or missing start folder falls back to the user's home folder.
    dialog.setDirectory(!start.isEmpty() && QDir(start).exists() ? start : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QList<FileFilter> ProjectOpenFilter()
{
    return {{QStringLiteral("QOB Editor Files (*.qob)"), QStringLiteral("*.qob")},
            {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};
}

QList<FileFilter> ProjectSaveFilter()
{
    return {{QStringLiteral("QOB Editor File (*.qob)"), QStringLiteral("*.qob")},
            {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};
}

QString RememberedFolderOf(const QString &path)
{
    return FolderOf(path, false);
}

QStringList ShowProjectOpenDialog(QWidget *owner, Settings &settings, bool multiple)
{
    const std::uint32_t flags = multiple ? DialogFlags::ExistingFiles : DialogFlags::ExistingFile;
    const QString result = ShowOpenDialog(owner, ProjectOpenFilter(),
                                          TranslateMessage(QStringLiteral("0023"), QStringLiteral("Open File...")),
                                          flags, settings.sRecentOpen);
    const QStringList files = SplitOpenDialogResult(result);
    if (files.isEmpty())
        return files;
    // With several files, the remembered folder is the first NUL-separated part, which OpenResult
    // filled with the folder.
    if (files.size() == 1)
        settings.sRecentOpen = RememberedFolderOf(files.first());
    else
        settings.sRecentOpen = result.left(result.indexOf(QChar(0)));
    return files;
}

QString ShowProjectSaveDialog(QWidget *owner, Settings &settings)
{
    // No initial filter is chosen, and the chosen index is not used afterwards.
    int filterIndex = 0;
    const QString file = ShowSaveDialog(owner, ProjectSaveFilter(),
                                        TranslateMessage(QStringLiteral("0024"), QStringLiteral("Save File...")),
                                        DialogFlags::OverwritePrompt | DialogFlags::PathMustExist,
                                        settings.sRecentSave, QString(), filterIndex);
    // A cancel leaves the remembered save folder unchanged.
    if (!file.isEmpty())
        settings.sRecentSave = RememberedFolderOf(file);
    return file;
}

} // namespace qob
