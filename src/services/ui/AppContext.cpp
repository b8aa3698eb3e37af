/*
 * Builds the run's context, filling in a default settings store, temporary folder and silent
 * interaction when none is given, and default desktop hooks that tests may replace.
 */
#include "services/ui/AppContext.h"

#include "model/clsObjInfo.h"
#include "services/SharedFiles.h"

#include <QDesktopServices>
#include <QProcess>

namespace qob {

AppContext::AppContext(std::unique_ptr<SettingsStore> store, std::unique_ptr<TempFolder> temp,
                       QString programFolder, std::unique_ptr<Interaction> ui)
    : m_store(std::move(store)), m_temp(std::move(temp)), m_programFolder(std::move(programFolder))
{
    if (!m_store)
        m_store = std::make_unique<SettingsStore>();
    if (!m_temp)
        m_temp = std::make_unique<TempFolder>();
    // Recorded before the move, so it tells whether a caller supplied the interaction, not whether
    // one exists.
    m_uiGiven = ui != nullptr;
    m_ui = ui ? std::move(ui) : std::make_unique<SilentInteraction>();
    // Defaults until the frame loads the stored settings.
    settings = DefaultSettings(UserDocumentsFolder());
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    startProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

// The addresses are compared, so another installed language is left active.
AppContext::~AppContext()
{
    // The language must not stay installed once it is gone.
    if (&ActiveLanguage() == &language)
        SetActiveLanguage(nullptr);
}

QString AppContext::DefaultProgramFolder()
{
    return SharedFilesFolder();
}

void AppContext::SetInteraction(std::unique_ptr<Interaction> ui)
{
    // A null interaction is ignored; the current one stays.
    if (!ui)
        return;
    m_ui = std::move(ui);
    m_uiGiven = true;
}

} // namespace qob
