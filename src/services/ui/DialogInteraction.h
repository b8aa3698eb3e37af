#pragma once
// The editor's Interaction: error and question boxes titled with message
// 0004 "Attention" over the owner window, the status text and the progress
// bar through callbacks the frame sets, the id-conflict window.
#include "services/Interaction.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qob {

class DialogInteraction : public Interaction {
public:
    explicit DialogInteraction(QWidget *owner = nullptr) : m_owner(owner) {}

    void SetOwner(QWidget *owner) { m_owner = owner; }
    // Without a callback the status text and progress go nowhere.
    void SetStatusTextHandler(std::function<void(const QString &)> handler) { m_status = std::move(handler); }
    void SetProgressHandler(std::function<void(int)> handler) { m_progress = std::move(handler); }

    void ShowError(const QString &text) override;
    Answer Ask(const QString &text, bool withCancel = false) override;
    Answer AskWithTitle(const QString &title, const QString &text) override;
    void SetStatusText(const QString &text) override;
    void ShowProgress(int percent) override;
    void ShowIdConflicts(const QString &report) override;

private:
    QPointer<QWidget> m_owner;
    std::function<void(const QString &)> m_status;
    std::function<void(int)> m_progress;
};

} // namespace qob
