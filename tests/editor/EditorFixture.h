#pragma once
// A frame with a context of its own: settings file, temporary folder, XDG
// folders and program folder inside one temporary directory, errors
// recorded, and the desktop (opening files, starting programs) recorded
// instead of reached.
#include "TestSupport.h"

#include "editor/frmContainer.h"
#include "services/Settings.h"
#include "services/TempFolder.h"
#include "services/ui/AppContext.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

struct EditorFixture {
    explicit EditorFixture(bool firstStart = false, const QString &programFolder = QStringLiteral(QOB_SHARE_DIR))
    {
        if (!firstStart) {
            qob::SettingsStore store(IniPath());
            store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
            store.Flush();
        }
        auto recorder = std::make_unique<qobtest::RecordingInteraction>();
        ui = recorder.get();
        context = std::make_unique<qob::AppContext>(std::make_unique<qob::SettingsStore>(IniPath()),
                                                    std::make_unique<qob::TempFolder>(TempPath()), programFolder,
                                                    std::move(recorder));
        context->xdgFolders = {dir.path() + QStringLiteral("/data"), {dir.path() + QStringLiteral("/sysdata")}};
        context->recoveryFolder = RecoveryPath();
        context->openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        context->startProgram = [this](const QString &program, const QStringList &arguments) {
            started << (QStringList{program} + arguments);
            return true;
        };
        frame = std::make_unique<qob::frmContainer>(*context);
        frame->resize(900, 600);
    }

    QString IniPath() const { return dir.path() + QStringLiteral("/settings.ini"); }
    QString TempPath() const { return dir.path() + QStringLiteral("/tmp"); }
    QString RecoveryPath() const { return dir.path() + QStringLiteral("/recovery"); }
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    qobtest::RecordingInteraction *ui = nullptr;
    QList<QUrl> opened;
    QList<QStringList> started;
    std::unique_ptr<qob::AppContext> context;
    // Declared last: goes before the context it refers to.
    std::unique_ptr<qob::frmContainer> frame;
};
