/*
 * Sends an edit request to the editor that fits the page, or the object at an index, and marks the
 * document changed only when the edit altered something. UnavailableEditors answers every request
 * with a status message and no change. DialogEditors overrides each one with the real dialog,
 * passing the application context's settings, store or temporary folder.
 */
#include "properties/PropertyEditors.h"

#include "document/PageDocument.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "properties/frmEvents.h"
#include "properties/frmHTMLEditor.h"
#include "properties/frmLabel.h"
#include "properties/frmPageProp.h"
#include "properties/frmPicture.h"
#include "services/Interaction.h"
#include "services/ui/AppContext.h"

namespace qob {

bool RunObjectEditor(PropertyEditors &editors, PageDocument &doc, int index, bool *accepted)
{
    clsPage &page = doc.Page();
    bool changed = false;
    // A negative index means the page itself; its properties are copied first so any change can be
    // found by comparison.
    if (index < 0) {
        clsPage before;
        CopyPage(page, before, false);
        const bool took = editors.EditPage(page);
        if (accepted)
            *accepted = took;
        // The dialog's events editor stores the page's events on its own
        // "Ok", so a cancelled dialog may have changed the page as well.
        changed = PagePropertiesDiffer(before, doc.Page());
    } else {
        // An index past the last object edits nothing and returns false.
        if (std::size_t(index) >= page.CollObjects.size())
            return false;
        clsObjInfo &object = *page.CollObjects[std::size_t(index)];
        switch (object.iObjectType()) {
        case kTypeLabel: {
            const QString text = object.Label()->sFormattedText;
            const qint32 align = object.Label()->iTextAlign;
            changed = editors.EditLabelText(page, object);
            // Counts as changed when the editor reports a change, or when the text or alignment
            // differs from the values saved before.
            changed = changed || text != object.Label()->sFormattedText || align != object.Label()->iTextAlign;
            break;
        }
        case kTypePicture:
            editors.EditPicture(page, object);
            // A picture edit is always treated as a change.
            changed = true;
            break;
        case kTypeHTML:
            // No value means the edit was cancelled; the text is stored only when a value comes
            // back.
            if (const std::optional<QString> text = editors.EditHTMLText(object.HTML()->sText)) {
                changed = *text != object.HTML()->sText;
                object.HTML()->sText = *text;
            }
            break;
        // Other object types have no editor here and leave the document unmarked.
        default: return false;
        }
    }
    if (changed)
        doc.MarkChanged();
    return changed;
}

UnavailableEditors::UnavailableEditors(std::function<Interaction &()> ui) : m_ui(std::move(ui)) {}

void UnavailableEditors::Say(const QString &editor)
{
    m_ui().SetStatusText(QStringLiteral("The %1 is not available in this version.").arg(editor));
}

bool UnavailableEditors::EditLabelText(clsPage &, clsObjInfo &)
{
    Say(QStringLiteral("label text editor"));
    return false;
}

std::optional<QString> UnavailableEditors::EditHTMLText(const QString &)
{
    Say(QStringLiteral("HTML block editor"));
    return std::nullopt;
}

bool UnavailableEditors::EditEvents(clsPage &, clsObjInfo &)
{
    Say(QStringLiteral("events editor"));
    return false;
}

bool UnavailableEditors::EditPicture(clsPage &, clsObjInfo &)
{
    Say(QStringLiteral("picture properties dialog"));
    return false;
}

bool UnavailableEditors::EditPage(clsPage &)
{
    Say(QStringLiteral("page properties dialog"));
    return false;
}

// The UI getter captures the context by reference, so the context must outlive these editors.
DialogEditors::DialogEditors(AppContext &context, QWidget *owner)
    : UnavailableEditors([&context]() -> Interaction & { return context.UI(); }), m_ctx(context), m_owner(owner)
{
}

bool DialogEditors::EditLabelText(clsPage &page, clsObjInfo &label)
{
    return EditLabelProperties(label, page, m_ctx.settings, m_ctx.Store(), UI(), m_owner);
}

std::optional<QString> DialogEditors::EditHTMLText(const QString &html)
{
    bool accepted = false;
    QString text = qob::EditHTMLText(html, m_owner, &accepted);
    // A cancelled editor yields no value, even though it returned text.
    if (!accepted)
        return std::nullopt;
    return text;
}

bool DialogEditors::EditEvents(clsPage &page, clsObjInfo &object)
{
    return EditObjectEvents(page, &object, UI(), m_owner);
}

bool DialogEditors::EditPicture(clsPage &page, clsObjInfo &picture)
{
    // Returns true whatever the dialog's outcome.
    EditPictureProperties(picture, page, m_ctx.settings, m_ctx.Temp(), UI(), m_owner);
    return true;
}

bool DialogEditors::EditPage(clsPage &page)
{
    return EditPageProperties(page, m_ctx.settings, m_ctx.Temp(), UI(), m_owner);
}

} // namespace qob
