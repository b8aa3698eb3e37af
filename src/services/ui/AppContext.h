#pragma once
// The program-wide state of one run of the editor, in one place: settings and
// their store, the language, the temporary folder, the current tool, the
// active editor window, the new-page counter and the object clipboard.
// Whether a page changed since its last undo snapshot is its document's own.
// The program makes one in main() and hands it to the frame, which hands it
// to every editor window; tests make their own.
//
// Nothing here shows a window. How the program talks to the user (error and
// question boxes, status text) and how it reaches the desktop (opening a file
// or folder with its default program, starting another program) are
// replaceable, so tests can watch them.
#include "document/RecoveryStore.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/TempFolder.h"
#include "services/ui/FileAssociation.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace qob {

class clsObjInfo;
class frmEditor;

class AppContext {
public:
    // `store` holds the settings between runs; `temp` is the program's
    // temporary folder (created by CreateTempFolder at start); `ui` is how
    // errors and questions reach the user (the frame installs dialogs when
    // none is given). `programFolder` holds the files beside the program:
    // the welcome page, "help", "samples", "lang" and "blank.gif".
    AppContext(std::unique_ptr<SettingsStore> store, std::unique_ptr<TempFolder> temp,
               QString programFolder = DefaultProgramFolder(), std::unique_ptr<Interaction> ui = nullptr);
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    // The folder of the files beside the program: the installed shared
    // files, "share" next to the executable, or the source tree's
    // (SharedFilesFolder).
    static QString DefaultProgramFolder();

    SettingsStore &Store() { return *m_store; }
    TempFolder &Temp() { return *m_temp; }
    const TempFolder &Temp() const { return *m_temp; }
    const QString &ProgramFolder() const { return m_programFolder; }

    // Error and question boxes. Until the frame installs its dialogs (or a
    // test its recorder) nothing is shown.
    Interaction &UI() { return *m_ui; }
    void SetInteraction(std::unique_ptr<Interaction> ui);
    bool HasOwnInteraction() const { return m_uiGiven; }

    // The in-memory settings: read when the frame starts, written when it closes.
    Settings settings;
    // The language of this run, loaded at start and installed as the active one.
    LanguageDictionary language;

    // 0: the selection tool; otherwise the type code the next drag on a
    // canvas creates (2, 3, 4, 6, 7 or 8).
    qint32 iCurrentTool = 0;
    // The editor window activated last; null while none is active.
    QPointer<frmEditor> oActiveEditor;
    // Counts the editor windows made in this run; each one takes "NewFile" +
    // the counter after adding 1.
    int iNewPageCounter = 0;
    // The object clipboard shared by every editor window: empty until the
    // first Copy or Cut with a selection, then replaced as a whole.
    std::vector<std::unique_ptr<clsObjInfo>> ObjectClipboard;

    // Where the ".qob" file association is registered.
    XdgFolders xdgFolders = CurrentXdgFolders();
    // Where autosaved copies of pages are kept (read when the frame is made).
    QString recoveryFolder = RecoveryStore::DefaultFolder();

    // Opens a file, folder or web address with the desktop's default
    // program; false when that failed.
    std::function<bool(const QUrl &)> openUrl;
    // Starts a program with an argument list (never through a shell); false
    // when it could not be started.
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;

private:
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<TempFolder> m_temp;
    QString m_programFolder;
    std::unique_ptr<Interaction> m_ui;
    bool m_uiGiven = false;
};

} // namespace qob
