// A shown frame with one editor window and the properties panel shown, its
// editors recorded, its colour picker and dialogs answered by the test; and
// helpers that type into the panel's controls and leave them as a user does.
#pragma once
#include "Activation.h"
#include "../editor/EditorFixture.h"

#include "PageBuilder.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "document/PageDocument.h"
#include "editor/PageCanvas.h"
#include "editor/frmEditor.h"
#include "editor/EditorCommands.h"
#include "model/PageGeometry.h"
#include "model/clsPage.h"
#include "properties/PropertyEditors.h"
#include "properties/frmProperties.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <deque>

// Records every editor the panel opens; each one "runs" the change a test
// gave it, or reports itself unavailable when the test gave none.
struct RecordingEditors : qob::PropertyEditors {
    QStringList calls;
    std::function<void(qob::clsObjInfo &)> onLabel, onEvents, onPicture;
    std::function<void(qob::clsPage &)> onPage;
    std::optional<QString> htmlResult;

    bool EditLabelText(qob::clsPage &, qob::clsObjInfo &label) override
    {
        calls << QStringLiteral("label ") + label.sId;
        if (onLabel)
            onLabel(label);
        return bool(onLabel);
    }
    std::optional<QString> EditHTMLText(const QString &html) override
    {
        calls << QStringLiteral("html ") + html;
        return htmlResult;
    }
    bool EditEvents(qob::clsPage &, qob::clsObjInfo &object) override
    {
        calls << QStringLiteral("events ") + object.sId;
        if (onEvents)
            onEvents(object);
        return bool(onEvents);
    }
    bool EditPicture(qob::clsPage &, qob::clsObjInfo &picture) override
    {
        calls << QStringLiteral("picture ") + picture.sId;
        if (onPicture)
            onPicture(picture);
        return bool(onPicture);
    }
    bool EditPage(qob::clsPage &page) override
    {
        calls << QStringLiteral("page");
        if (onPage)
            onPage(page);
        return bool(onPage);
    }
};

struct PanelFixture : EditorFixture {
    PanelFixture()
    {
        frame->Load(QString());
        frame->show();
        QVERIFY(qobtest::MakeActive(frame.get()));
        context->settings.bGridShow = false;
        context->settings.bGridAlign = false;
        editor = frame->NewEditorWindow();
        panel = frame->Properties();
        auto recorder = std::make_unique<RecordingEditors>();
        editors = recorder.get();
        panel->SetEditors(std::move(recorder));
        panel->pickColour = [this](qob::ctlButtonImage *swatch) {
            picked << swatch->objectName();
            std::optional<std::int32_t> colour;
            if (!colours.empty()) {
                colour = colours.front();
                colours.pop_front();
            }
            return colour;
        };
        panel->ShowProperties();
        QTest::qWait(1);
    }

    qob::PageDocument &Doc() { return editor->Document(); }
    qob::clsPage &Page() { return editor->Page(); }
    qob::clsObjInfo &Object(int index) { return *Page().CollObjects[std::size_t(index)]; }

    qob::clsObjInfo &Add(qint32 type, const QString &id, int l, int t, int r, int b, bool selected = false)
    {
        return qobtest::AddObject(Page(), type, id, l, t, r, b, selected);
    }

    // Selects exactly the objects at these indexes and redraws (which loads
    // the panel and takes the pending snapshot).
    void Select(std::initializer_list<int> indexes)
    {
        qob::SelectAll(Page(), false);
        for (int i : indexes)
            Object(i).bSelected = true;
        editor->RedrawPage();
    }

    const qob::PropertyRow &Row(qob::Field field) { return panel->Row(field); }
    QLineEdit *Edit(qob::Field field)
    {
        const qob::PropertyRow &row = Row(field);
        if (row.text)
            return row.text->hWnd();
        if (row.list)
            return row.list->hWnd();
        return row.number->hWnd();
    }

    // Gives the control the focus, replaces its text by typing, and leaves it
    // with Tab (or Enter when `enter`).
    void Type(QLineEdit *edit, const QString &text, bool enter = false)
    {
        edit->setFocus(Qt::MouseFocusReason);
        QVERIFY(edit->hasFocus());
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, enter ? Qt::Key_Return : Qt::Key_Tab);
    }
    void Type(qob::Field field, const QString &text, bool enter = false) { Type(Edit(field), text, enter); }

    // Chooses a list entry by keys, as a user does: focus, then Down until
    // the entry is chosen; then Tab.
    void Choose(qob::Field field, int index, bool leave = true)
    {
        qob::ctlFlatCombo *list = Row(field).list;
        list->hWnd()->setFocus(Qt::MouseFocusReason);
        list->SetListIndex(index);
        if (leave)
            QTest::keyClick(list->hWnd(), Qt::Key_Tab);
    }

    // The number of undo steps in the document's history.
    int Steps() { return Doc().History().CurrentPosition(); }

    qob::frmEditor *editor = nullptr;
    qob::frmProperties *panel = nullptr;
    RecordingEditors *editors = nullptr;
    std::deque<std::int32_t> colours;
    QStringList picked;
};
