#pragma once
// The export driver (modExport): one page into an HTML page with its files,
// or, when the destination ends in ".xml", into an XML description.
//
// Paths use "/" (a "\" counts as "/"). Every text file is Windows-1252 with
// CR LF line ends and is written only when its content changed; picture
// files likewise. Nothing here shows a dialog: questions, errors, status and
// progress go through the environment's Interaction.
#include "model/clsExport.h"
#include "services/FileUtils.h"

#include <QString>

#include <functional>
#include <optional>

namespace qob {

class Interaction;
class TempFolder;
class TextSurface;
class clsPage;

// What an export takes from the program around it. The editor passes its
// active window's page and work area; the command-line tool leaves both null,
// so that object look-ups use the page being exported and complex labels are
// measured on an off-screen surface with the editor's font rendering (that
// needs a QGuiApplication).
struct ExportEnvironment {
    explicit ExportEnvironment(Interaction &interaction) : ui(interaction) {}

    Interaction &ui;
    // The page of the active editor window: Show, Hide and Move events look
    // their objects up in it. Null: the exported page.
    const clsPage *editorPage = nullptr;
    // The active editor's work area, on which complex labels are laid out.
    // Null: an off-screen surface made for the export.
    TextSurface *measureSurface = nullptr;
    // The program's temporary folder (the export temporary file of picture
    // files). Null: a private folder made for the export.
    TempFolder *temp = nullptr;
    // The grid width setting (picture export's choice of file).
    int gridWidth = 5;
    // Folder holding the spacer image "blank.gif".
    QString shareFolder = QStringLiteral(QOB_SHARE_DIR);
    // Asked before each object is written, after the progress was shown:
    // true stops the export, which then ends with message 0313 (the user
    // stopped the export, and how many files were written). Each file
    // written so far stays complete; the page file is not written. Unset:
    // the export runs to its end.
    std::function<bool()> stopRequested;
    // The files that the running (or last) export created or changed.
    int filesWritten = 0;

    // Throws the stop (QobError) when stopRequested says so.
    void PollStop() const;
    // A text file of the export, written when its content changed
    // (WriteTextFileIfChanged) and then counted in filesWritten.
    void WriteTextFile(const QString &path, const QString &text,
                       TextEncoding encoding = TextEncoding::Ansi);
    // Counts a file of the export that was created or changed.
    void CountWritten(bool written) { filesWritten += written ? 1 : 0; }
};

// The export of one page with `options`: the page's own export settings
// (*page.oExport) or a caller's. sExportedFile is the main file, whose
// extension chooses HTML or XML; sExportedOtherFilesDir "" means the folder of
// the main file; sExportedIncludeFile is the output of a dynamic included
// page (bDyn without bDynMainPage); iPageType 0 ASP, 1 PHP, 2 Cold Fusion,
// 3 JSP. With bSorting a sorted copy is exported and the page is not changed
// (a dynamic export does change the export settings of imported pages).
// Names that would reach the page or an include line with quotes, "<", ">",
// control characters or line breaks are refused (ExportNames.h), all of them
// before anything is written: a refused export creates no file and no folder.
// Returns "" on success, else the text to show; nothing is thrown.
QString ExportPage(clsPage &page, const clsExport &options, ExportEnvironment &env);

// Message 0313: the user stopped the export after `filesWritten` files.
QString StoppedExportText(int filesWritten);

// True when the file name's extension is "xml" in any case.
bool IsXmlFileName(const QString &fileName);

// ---- where an export may write -----------------------------------------------
// A project file that comes from someone else must not choose where files
// are written. The command-line tool keeps a stored additional-files folder
// inside the folder of its output; the editor writes without showing the
// export dialog only where the page's own folder holds every target (or the
// user confirmed the targets).

// Whether `path` is `folder` itself or lies below it, once "." and ".." are
// resolved. Both must be absolute ("/" or "\" separators); a relative path,
// or one with a drive letter, lies in no folder.
bool LiesInsideFolder(const QString &path, const QString &folder);

// A stored additional-files folder placed in `baseFolder` (absolute): the
// folder it names there (`baseFolder` itself for "."), "" when none is
// stored, nullopt when it is absolute or leads out of `baseFolder`.
std::optional<QString> StoredFolderInside(const QString &stored, const QString &baseFolder);

// Whether every place that an export with `options` writes or creates lies in
// `folder` or below it: the page (or included page) it writes, the folder of
// the main file and the additional-files folder, where pictures, style sheet,
// script and included pages go.
bool ExportStaysInside(const clsExport &options, const QString &folder);

// The paths an export with `options` writes to, in one text: equal texts
// mean the same targets.
QString ExportTargetsText(const clsExport &options);

} // namespace qob
