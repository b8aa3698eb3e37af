#pragma once
// The specialised editors that the properties panel opens: label text,
// HTML block, events, picture options and page properties. The panel reaches
// them only through this interface; the desktop program gives it its
// dialogs, tests a recorder.
//
// Every method returns "nothing taken" (false, or no text) when the editor
// was not shown or was cancelled: the caller then marks nothing changed.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qob {

class AppContext;
class Interaction;
class PageDocument;
class clsObjInfo;
class clsPage;

class PropertyEditors {
public:
    virtual ~PropertyEditors() = default;

    // The label text editor on a label (type 2) of `page`: true when it
    // changed the label's formatted text or alignment.
    virtual bool EditLabelText(clsPage &page, clsObjInfo &label) = 0;
    // The HTML block editor on `html`: the text to take, or none.
    virtual std::optional<QString> EditHTMLText(const QString &html) = 0;
    // The events editor on the sEvents of a picture, text input or button of
    // `page`: true when it stored them.
    virtual bool EditEvents(clsPage &page, clsObjInfo &object) = 0;
    // The picture properties dialog on a picture (type 4) of `page`: true
    // when it was shown. Its clipboard, events and effects buttons change the
    // picture at once, so the picture counts as changed even after "Cancel".
    virtual bool EditPicture(clsPage &page, clsObjInfo &picture) = 0;
    // The page properties dialog on the page: true when it took its values.
    virtual bool EditPage(clsPage &page) = 0;
};

// The specialised editor of object `index` of the document's page (a label,
// a picture or an HTML block), or the page properties dialog for index -1.
// The document is marked changed when the editor changed the object or the
// page (a picture always counts as changed); true then. `accepted` tells
// whether the page dialog took its values.
bool RunObjectEditor(PropertyEditors &editors, PageDocument &doc, int index, bool *accepted = nullptr);

// Editors that the program does not have: each one says in the status bar
// that it is not available and opens nothing.
class UnavailableEditors : public PropertyEditors {
public:
    // `ui` is asked for the interaction at each call (the frame installs its
    // own after the panel is made).
    explicit UnavailableEditors(std::function<Interaction &()> ui);

    bool EditLabelText(clsPage &page, clsObjInfo &label) override;
    std::optional<QString> EditHTMLText(const QString &html) override;
    bool EditEvents(clsPage &page, clsObjInfo &object) override;
    bool EditPicture(clsPage &page, clsObjInfo &picture) override;
    bool EditPage(clsPage &page) override;

protected:
    Interaction &UI() const { return m_ui(); }
    void Say(const QString &editor);

private:
    std::function<Interaction &()> m_ui;
};

// The desktop program's editors: the label text editor, the HTML editor,
// the events editor, the picture and page dialogs, modal over `owner`.
class DialogEditors : public UnavailableEditors {
public:
    DialogEditors(AppContext &context, QWidget *owner);

    bool EditLabelText(clsPage &page, clsObjInfo &label) override;
    std::optional<QString> EditHTMLText(const QString &html) override;
    bool EditEvents(clsPage &page, clsObjInfo &object) override;
    bool EditPicture(clsPage &page, clsObjInfo &picture) override;
    bool EditPage(clsPage &page) override;

private:
    AppContext &m_ctx;
    QWidget *m_owner;
};

} // namespace qob
