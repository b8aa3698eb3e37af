#pragma once
// The common dialogs: open, save, colour, font and folder.
//
// Every dialog is modal and owned by `owner` (may be nullptr). Filters are
// lists of description and pattern pairs (FileUtils.h); the description is
// shown as it stands and only the pattern filters ("*.*" means every file).
// Paths use "/".
#include "services/FileUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QColorDialog;
class QFont;
class QFileDialog;
class QFontDialog;
class QWidget;

namespace qob {

struct Settings;

// Dialog flags, with the values callers know them by.
namespace DialogFlags {
inline constexpr std::uint32_t OverwritePrompt = 0x2;     // save: ask before replacing a file
inline constexpr std::uint32_t AllowMultiSelect = 0x200;  // open: several files
inline constexpr std::uint32_t PathMustExist = 0x800;
inline constexpr std::uint32_t FileMustExist = 0x1000;    // open: only existing files
inline constexpr std::uint32_t Explorer = 0x80000;        // no meaning here
// What callers pass: an existing file (6144), and several existing files (530944).
inline constexpr std::uint32_t ExistingFile = PathMustExist | FileMustExist;
inline constexpr std::uint32_t ExistingFiles = Explorer | AllowMultiSelect | ExistingFile;
} // namespace DialogFlags

// Sets up a file dialog as the wrappers below show it; for tests and for
// callers that need a dialog object of their own. `save` picks a save dialog.
// `filterIndex` (1-based, 0 = the first) chooses the initial filter.
void ConfigureFileDialog(QFileDialog &dialog, bool save, const QList<FileFilter> &filter, const QString &title,
                         std::uint32_t flags, const QString &initialFolder, const QString &initialName = QString(),
                         int filterIndex = 0);

// The 1-based index of the dialog's selected filter (0 when none).
int SelectedFilterIndex(const QFileDialog &dialog, const QList<FileFilter> &filter);

// "" when cancelled, otherwise the chosen path. With AllowMultiSelect and
// several files chosen: the folder, then each chosen file name, all
// separated by NUL characters (one chosen file comes as its full path).
QString ShowOpenDialog(QWidget *owner, const QList<FileFilter> &filter, const QString &title, std::uint32_t flags,
                       const QString &initialFolder);

// The full paths in a ShowOpenDialog result (empty names skipped).
QStringList SplitOpenDialogResult(const QString &result);

// "" when cancelled, otherwise the chosen path. The dialog starts with
// initialName and, when filterIndex is not 0, with that filter (1-based);
// afterwards filterIndex holds the chosen filter (0 when cancelled). A typed
// name that holds "*" or "?" filters the files listed, as in the system's
// dialogs, and is never returned.
QString ShowSaveDialog(QWidget *owner, const QList<FileFilter> &filter, const QString &title, std::uint32_t flags,
                       const QString &initialFolder, const QString &initialName, int &filterIndex);

// The 16 custom colours of the colour dialog, kept for the whole run.
void ResetCustomColours();

// The chosen colour (0x00BBGGRR), or -1 when cancelled. The dialog starts
// with the run's custom colours and keeps what the user changes in them.
std::int32_t ShowColourDialog(QWidget *owner);

// A font as the font dialog edits it. Size in points.
struct FontChoice {
    QString sName;
    std::int32_t lColor = 0;   // 0x00BBGGRR; the dialog shows no colour and keeps it
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeout = false;
    int iSize = 0;
};

// Sizes the font dialog offers.
inline constexpr int kFontSizeMin = 6;
inline constexpr int kFontSizeMax = 72;

// The font the dialog starts with: the name and bold of `font`; italic,
// underline and strikeout off; the dialog's default size.
QFont InitialDialogFont(const FontChoice &font);
// Takes the dialog's result into `font` (bold = weight above normal, size
// rounded and kept within 6..72); the colour stays.
void TakeDialogFont(const QFont &chosen, FontChoice &font);

// True when confirmed, and `font` is then updated from the dialog.
bool ShowFontDialog(QWidget *owner, FontChoice &font);

// The chosen folder, or "" when cancelled; only existing folders can be
// chosen. The dialog opens in startFolder (the user's home folder when "").
QString BrowseForFolder(QWidget *owner, const QString &startFolder = QString());

// ---- project files ---------------------------------------------------------

// "QOB Editor Files (*.qob)" (open) / "QOB Editor File (*.qob)" (save), then
// "All Files (*.*)".
QList<FileFilter> ProjectOpenFilter();
QList<FileFilter> ProjectSaveFilter();

// The remembered folder of a chosen file: its folder without a final "/",
// except for a root folder.
QString RememberedFolderOf(const QString &path);

// The project open dialog (title message 0023 "Open File...", initial
// folder and remembered folder sRecentOpen): the chosen files, in the
// dialog's order; empty when cancelled.
QStringList ShowProjectOpenDialog(QWidget *owner, Settings &settings, bool multiple);

// The project save dialog (title message 0024 "Save File...", an empty file
// name, initial folder and remembered folder sRecentSave, asks before
// replacing a file): the chosen path, or "" when cancelled.
QString ShowProjectSaveDialog(QWidget *owner, Settings &settings);

} // namespace qob
