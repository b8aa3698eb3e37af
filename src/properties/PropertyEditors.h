#pragma once
// The specialised editors that the properties panel opens: label text,
// HTML block, events, picture options and page properties. The panel reaches
// them only through this interface; the desktop program gives it the
// dialogs, tests a recorder.
//
// Every method returns "not opened" (false, or no text) when the editor could
// not be shown: the caller then changes nothing and marks nothing changed.
#include <QString>

#include <functional>
#include <optional>

namespace qob {

class Interaction;
class clsObjInfo;
class clsPage;

class PropertyEditors {
public:
    virtual ~PropertyEditors() = default;

    // The label text editor on a label (type 2): true when it was shown;
    // it writes the label's text, format and alignment itself.
    virtual bool EditLabelText(clsObjInfo &label) = 0;
    // The HTML block editor on `html`: the text to take, or none when the
    // editor was not shown or was cancelled.
    virtual std::optional<QString> EditHTMLText(const QString &html) = 0;
    // The events editor on the sEvents of a picture, text input or button:
    // true when it was shown.
    virtual bool EditEvents(clsObjInfo &object) = 0;
    // The picture properties dialog on a picture (type 4): true when shown.
    virtual bool EditPicture(clsObjInfo &picture) = 0;
    // The page properties dialog on the page: true when shown.
    virtual bool EditPage(clsPage &page) = 0;
};

// The desktop program's editors while their dialogs are not part of the
// program: each says in the status bar that the editor is not available and
// opens nothing.
class UnavailableEditors : public PropertyEditors {
public:
    // `ui` is asked for the interaction at each call (the frame installs its
    // own after the panel is made).
    explicit UnavailableEditors(std::function<Interaction &()> ui);

    bool EditLabelText(clsObjInfo &label) override;
    std::optional<QString> EditHTMLText(const QString &html) override;
    bool EditEvents(clsObjInfo &object) override;
    bool EditPicture(clsObjInfo &picture) override;
    bool EditPage(clsPage &page) override;

private:
    void Say(const QString &editor);

    std::function<Interaction &()> m_ui;
};

} // namespace qob
