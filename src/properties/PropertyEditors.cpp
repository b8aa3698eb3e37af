#include "properties/PropertyEditors.h"

#include "services/Interaction.h"

namespace qob {

UnavailableEditors::UnavailableEditors(std::function<Interaction &()> ui) : m_ui(std::move(ui)) {}

void UnavailableEditors::Say(const QString &editor)
{
    m_ui().SetStatusText(QStringLiteral("The %1 is not available in this version.").arg(editor));
}

bool UnavailableEditors::EditLabelText(clsObjInfo &)
{
    Say(QStringLiteral("label text editor"));
    return false;
}

std::optional<QString> UnavailableEditors::EditHTMLText(const QString &)
{
    Say(QStringLiteral("HTML block editor"));
    return std::nullopt;
}

bool UnavailableEditors::EditEvents(clsObjInfo &)
{
    Say(QStringLiteral("events editor"));
    return false;
}

bool UnavailableEditors::EditPicture(clsObjInfo &)
{
    Say(QStringLiteral("picture properties dialog"));
    return false;
}

bool UnavailableEditors::EditPage(clsPage &)
{
    Say(QStringLiteral("page properties dialog"));
    return false;
}

} // namespace qob
