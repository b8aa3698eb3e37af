/*
 * Implements the events editor and the helpers that read and write an events text. The constructor
 * builds the controls, fills the event and action lists, and splits the stored text into entries.
 * Each entry is kept twice: raw in m_stored, and in the list widget with its field separators
 * shown as commas, and every edit changes both at the same index. Choosing an action shows its
 * parameter rows and refills the object lists from the page and, unless "only this page" is
 * pressed, from its imported pages. UpdateAdd enables Add only when the fields that action needs
 * are filled, and Ok joins m_stored back into the caller's events string, the only place that
 * string is written.
 */
#include "properties/frmEvents.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecFormControl.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "properties/DialogSupport.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/ui/TranslateForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

namespace qob {
namespace {

// Ends every entry of an events text: JoinEvents appends it after each entry and SplitEvents cuts
// the text at it.
const QChar kEntryEnd(5);
// Separates the fields of one entry (event, action, parameters). AddEvent joins with it,
// RemoveEvent splits at it, and Shown turns it into a comma for display.
const QChar kFieldSep(6);

// The actions offered, in list order. The same strings are stored as an entry's second field and
// compared in ActionChanged, UpdateAdd, AddEvent and RemoveEvent, so a name changed here must
// change in all of them.
const char *const kActions[] = {"Show", "Hide", "Move", "SetImage", "JavaCall"};

// Nine page events when there is no object, six mouse events for labels, pictures and buttons, and
// eight for text inputs (the mouse events plus onBlur and onChange). Any other type gets no names.
QStringList EventNames(const clsObjInfo *object)
{
    if (!object)
        return {QStringLiteral("onLoad"), QStringLiteral("onUnload"), QStringLiteral("onResize"),
                QStringLiteral("onClick"), QStringLiteral("onDblClick"), QStringLiteral("onMouseOver"),
                QStringLiteral("onMouseOut"), QStringLiteral("onMouseDown"), QStringLiteral("onMouseUp")};
    switch (object->iObjectType()) {
    case kTypeLabel:
    case kTypePicture:
    case kTypeButton:
        return {QStringLiteral("onClick"), QStringLiteral("onDblClick"), QStringLiteral("onMouseOver"),
                QStringLiteral("onMouseOut"), QStringLiteral("onMouseDown"), QStringLiteral("onMouseUp")};
    case kTypeText:
        return {QStringLiteral("onClick"), QStringLiteral("onDblClick"), QStringLiteral("onBlur"),
                QStringLiteral("onChange"), QStringLiteral("onMouseOver"), QStringLiteral("onMouseOut"),
                QStringLiteral("onMouseDown"), QStringLiteral("onMouseUp")};
    default:
        return {};
    }
}

// The list-widget text of a stored entry, with each field separator turned into a comma: onClick,
// Show, img1 joined by separators shows as "onClick,Show,img1". m_stored keeps the separators.
QString Shown(QString stored)
{
    return stored.replace(kFieldSep, QLatin1Char(','));
}

// Every object of the page but imported page files, and unless onlyThisPage
// the objects of imported pages (each with the path of import ids). A page
// that imports itself, through any chain, is not walked again.
void ListAllObjects(const clsPage &page, const QString &path, bool onlyThisPage, QSet<const clsPage *> &seen,
                    QStringList &list)
{
    // The page is marked only while its own imports are walked and is unmarked at the end. This
    // stops a cycle along the current chain, while a page imported twice through different ids is
    // listed once under each path.
    seen.insert(&page);
    for (const auto &object : page.CollObjects) {
        // An imported page file is not offered as a target itself; its objects come in through the
        // second loop.
        if (object->iObjectType() == kTypeQOBFile)
            continue;
        // Entry text: the id qualified with the page prefix, then the type name in brackets, then
        // the import path in brackets when there is one.
        QString text = QualifiedId(page.sPrefix, object->sId) + QStringLiteral(" (") +
                       ObjectTypeName(object->iObjectType()) + QLatin1Char(')');
        if (!path.isEmpty())
            text += QStringLiteral(" (") + path + QLatin1Char(')');
        list << text;
    }
    if (onlyThisPage)
        return;
    for (const auto &object : page.CollObjects) {
        const clsSpecQOBFile *file = object->iObjectType() == kTypeQOBFile ? object->QOBFile() : nullptr;
        // Skips objects that are not imports, imports without a loaded page, and pages already on
        // the current chain.
        if (!file || !file->oPage || seen.contains(file->oPage.get()))
            continue;
        // The path grows by one import id per level: the objects of import "b" inside import "a"
        // are listed with " (a/b)".
        ListAllObjects(*file->oPage, path.isEmpty() ? object->sId : path + QLatin1Char('/') + object->sId,
                       onlyThisPage, seen, list);
    }
    seen.remove(&page);
}

} // namespace

// The label is tried first, then the picture, then the form control. Null tells EditObjectEvents
// there is nothing to edit.
QString *EventsOf(clsObjInfo &object)
{
    if (clsSpecLabel *label = object.Label())
        return &label->sEvents;
    if (clsSpecPicture *picture = object.Picture())
        return &picture->sEvents;
    if (clsSpecFormControl *form = object.FormControl())
        return &form->sEvents;
    return nullptr;
}

QStringList SplitEvents(const QString &events)
{
    // Empty pieces are dropped, so a doubled terminator or a text ending in one yields no empty
    // entry.
    return events.split(kEntryEnd, Qt::SkipEmptyParts);
}

QString JoinEvents(const QStringList &entries)
{
    QString text;
    // Each entry, the last one included, is followed by the terminator; an empty list gives an
    // empty string.
    for (const QString &entry : entries)
        text += entry + kEntryEnd;
    return text;
}

QString EscapeJavaCall(const QString &script)
{
    QString out;
    out.reserve(script.size());
    // Example: say "hi" becomes say \"hi\". A quote that already follows a backslash is left
    // alone, so escaping an already escaped script changes nothing.
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == QLatin1Char('"') && (i == 0 || script[i - 1] != QLatin1Char('\\')))
            out += QLatin1Char('\\');
        out += script[i];
    }
    return out;
}

// The caller's string is held by reference and is written only by Ok; Cancel or closing leaves it
// as it was.
frmEvents::frmEvents(clsPage &page, const clsObjInfo *object, QString &events, Interaction &ui, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_page(page),
      m_object(object),
      m_events(events),
      m_ui(ui)
{
    setObjectName(QStringLiteral("frmEvents"));
    setWindowTitle(QStringLiteral("Events Editor"));
    setModal(true);

    m_lblSource = MakeFormLabel(this, "lblSource", "");
    m_chkOnlyThisPage = MakeCheck(this, "chkOnlyThisPage");
    auto *onlyRow = new QHBoxLayout;
    onlyRow->addWidget(m_chkOnlyThisPage);
    onlyRow->addWidget(MakeFormLabel(this, "lblOnlyThisPage", "Manage objects only of this page"), 1);

    // The event and action lists keep their insertion order; the two object lists are sorted
    // list-style combos.
    auto makeCombo = [this](const char *name, int style, bool sorted) {
        auto *combo = new ctlFlatCombo(this);
        combo->setObjectName(QLatin1String(name));
        combo->SetStyle(style);
        combo->SetSorted(sorted);
        combo->setFixedHeight(20);
        combo->setMinimumWidth(200);
        return combo;
    };
    m_cmbEvents = makeCombo("cmbEvents", ctlFlatCombo::StyleCombo, false);
    m_cmbActions = makeCombo("cmbActions", ctlFlatCombo::StyleCombo, false);
    m_cmbObjDest = makeCombo("cmbObjDest", ctlFlatCombo::StyleList, true);
    m_cmbObjSource = makeCombo("cmbObjSource", ctlFlatCombo::StyleList, true);
    // The Move coordinates take -32000 to 32000 and start at 0.
    auto makeNumber = [this](const char *name) {
        auto *number = new ctlNumInc(this);
        number->setObjectName(QLatin1String(name));
        number->SetMin(-32000);
        number->SetMax(32000);
        number->SetAllowSpace(true);
        number->SetText(QStringLiteral("0"));
        number->setFixedSize(70, 20);
        return number;
    };
    m_txtObjLeft = makeNumber("txtObjLeft");
    m_txtObjTop = makeNumber("txtObjTop");
    m_txtJavaCall = MakeTextBox(this, "txtJavaCall");

    auto *parameters = new QGroupBox(QStringLiteral(" Parameters "), this);
    parameters->setObjectName(QStringLiteral("fraParameters"));
    auto *paramLayout = new QVBoxLayout(parameters);
    // Each parameter row is a widget of its own so that ActionChanged can hide it whole. The
    // labels get a fixed 70-pixel column and are reparented from the dialog into the row.
    auto makeRow = [&](std::initializer_list<std::pair<QLabel *, QWidget *>> cells) {
        auto *row = new QWidget(parameters);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const auto &[label, field] : cells) {
            label->setFixedWidth(70);
            label->setParent(row);
            field->setParent(row);
            layout->addWidget(label);
            layout->addWidget(field, 1);
        }
        paramLayout->addWidget(row);
        return row;
    };
    m_rowDest = makeRow({{MakeFormLabel(this, "lblObjDest", "Destination:"), m_cmbObjDest}});
    m_rowSource = makeRow({{MakeFormLabel(this, "lblObjSource", "Source:"), m_cmbObjSource}});
    m_rowLeftTop = makeRow({{MakeFormLabel(this, "lblObjLeft", "Left:"), m_txtObjLeft},
                            {MakeFormLabel(this, "lblObjTop", "Top:"), m_txtObjTop}});
    m_rowJavaCall = makeRow({{MakeFormLabel(this, "lblJavaCall", "Java Call:"), m_txtJavaCall}});
    paramLayout->addStretch(1);

    auto *left = new QVBoxLayout;
    left->addWidget(MakeFormLabel(this, "lblEvents", "Events"));
    left->addWidget(m_cmbEvents);
    left->addWidget(MakeFormLabel(this, "lblActions", "Actions"));
    left->addWidget(m_cmbActions);
    left->addWidget(parameters, 1);

    m_lstEvents = new QListWidget(this);
    m_lstEvents->setObjectName(QStringLiteral("lstEvents"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(9);
    m_lstEvents->setFont(fixed);
    m_lstEvents->setMinimumSize(320, 200);

    m_btnAddEvent = MakeCommandButton(this, "btnAddEvent", "Add");
    m_btnRemoveEvent = MakeCommandButton(this, "btnRemoveEvent", "Remove");
    m_btnMoveUp = MakeCommandButton(this, "btnMoveUp", "Up");
    m_btnMoveDown = MakeCommandButton(this, "btnMoveDown", "Down");
    m_btnRemoveAll = MakeCommandButton(this, "btnRemoveAll", "Remove All");
    QHBoxLayout *bottom = MakeOkCancelRow(this, m_btnOk, m_btnCancel);
    auto *listButtons = new QVBoxLayout;
    for (ctlButton *button : {m_btnAddEvent, m_btnRemoveEvent, m_btnMoveUp, m_btnMoveDown, m_btnRemoveAll})
        listButtons->addWidget(button);
    listButtons->addStretch(1);

    auto *middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(listButtons);
    middle->addWidget(m_lstEvents, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_lblSource);
    layout->addLayout(onlyRow);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // Changing the action, or toggling the page-only check, reruns ActionChanged, which refills
    // the object lists for the current scope.
    connect(m_cmbActions, &ctlFlatCombo::Change, this, &frmEvents::ActionChanged);
    connect(m_cmbActions, &ctlFlatCombo::Click, this, &frmEvents::ActionChanged);
    connect(m_chkOnlyThisPage, &ctlButtonImage3::Click, this, &frmEvents::ActionChanged);
    // Every input that decides whether Add is possible re-checks it.
    for (ctlFlatCombo *combo : {m_cmbEvents, m_cmbObjDest, m_cmbObjSource}) {
        connect(combo, &ctlFlatCombo::Change, this, &frmEvents::UpdateAdd);
        connect(combo, &ctlFlatCombo::Click, this, &frmEvents::UpdateAdd);
    }
    connect(m_txtJavaCall, &ctlText::Change, this, &frmEvents::UpdateAdd);
    connect(m_txtObjLeft, &ctlNumInc::KeyUp, this, &frmEvents::UpdateAdd);
    connect(m_txtObjTop, &ctlNumInc::KeyUp, this, &frmEvents::UpdateAdd);
    // The entry buttons follow both clicks and keyboard moves of the current row.
    connect(m_lstEvents, &QListWidget::itemClicked, this, &frmEvents::UpdateEntryButtons);
    connect(m_lstEvents, &QListWidget::currentRowChanged, this, &frmEvents::UpdateEntryButtons);
    connect(m_btnAddEvent, &ctlButton::Click, this, &frmEvents::AddEvent);
    connect(m_btnRemoveEvent, &ctlButton::Click, this, &frmEvents::RemoveEvent);
    connect(m_btnMoveUp, &ctlButton::Click, this, [this] { MoveEvent(-1); });
    connect(m_btnMoveDown, &ctlButton::Click, this, [this] { MoveEvent(1); });
    connect(m_btnRemoveAll, &ctlButton::Click, this, &frmEvents::RemoveAll);
    connect(m_btnOk, &ctlButton::Click, this, &frmEvents::Ok);
    connect(m_btnCancel, &ctlButton::Click, this, &QDialog::reject);

    // Opening.
    TranslateForm(this);
    // The list widget and m_stored start empty and are filled together by AppendEntry, so their
    // indices match.
    m_lstEvents->clear();
    m_stored.clear();
    // The caption names the object by qualified id and type, or for the page uses the translated
    // page name qualified with the page prefix.
    const QString what =
        object ? QualifiedId(page.sPrefix, object->sId) + QStringLiteral(" (") + ObjectTypeName(object->iObjectType()) +
                     QLatin1Char(')')
               : QualifiedId(page.sPrefix, TranslateMessage(QStringLiteral("9017"), QStringLiteral("This Page")));
    m_lblSource->setText(TranslateMessageWith(QStringLiteral("0100"), QStringLiteral("Source Object: %1"), what));
    for (const QString &name : EventNames(object))
        m_cmbEvents->AddItem(name);
    for (const char *action : kActions)
        m_cmbActions->AddItem(QString::fromLatin1(action));
    for (const QString &entry : SplitEvents(events))
        AppendEntry(entry);
    // Room for every parameter row at once, measured while none is hidden
    // yet (and with the translated captions): choosing an action shows other
    // rows but never makes the window wider or taller, so Add, Ok and
    // Cancel stay where they are.
    parameters->setMinimumSize(parameters->minimumSizeHint());
    // Applies the action shown at start: shows its parameter rows, fills the lists and sets the
    // state of Add.
    ActionChanged();
    UpdateEntryButtons();
}

// The one place entries are added. m_stored and the list widget grow together, so row i of the
// list is m_stored[i].
void frmEvents::AppendEntry(const QString &stored)
{
    m_stored << stored;
    m_lstEvents->addItem(Shown(stored));
}

// The id stored for a chosen object is the combo text passed through StripIdSuffix.
QString frmEvents::Field(ctlFlatCombo *list) const
{
    return StripIdSuffix(list->Text());
}

void frmEvents::ActionChanged()
{
    const QString action = m_cmbActions->Text();
    const bool setImage = action == QLatin1String("SetImage");
    const bool javaCall = action == QLatin1String("JavaCall");
    m_rowSource->setVisible(setImage);
    m_rowLeftTop->setVisible(action == QLatin1String("Move"));
    m_rowJavaCall->setVisible(javaCall);
    // The destination row serves Show, Hide, Move and SetImage. JavaCall needs only its script,
    // and an empty action shows no parameter row.
    m_rowDest->setVisible(!action.isEmpty() && !javaCall);
    // SetImage chooses among pictures only, for both source and destination; every other object
    // action lists all objects.
    if (!action.isEmpty() && !javaCall) {
        if (setImage)
            FillPictures();
        else
            FillAllObjects();
    }
    UpdateAdd();
}

void frmEvents::FillAllObjects()
{
    QStringList list;
    QSet<const clsPage *> seen;
    // The page-only check decides whether imported pages are walked. The new list replaces the
    // destination entries, so the previous choice is lost.
    ListAllObjects(m_page, QString(), m_chkOnlyThisPage->Pressed(), seen, list);
    m_cmbObjDest->Clear();
    m_cmbObjDest->SetItems(list);
}

void frmEvents::FillPictures()
{
    QStringList list;
    // One picture list fills both the source and the destination combo.
    ListPictureIds(m_page, QString(), !m_chkOnlyThisPage->Pressed(), true, list);
    m_cmbObjSource->Clear();
    m_cmbObjSource->SetItems(list);
    m_cmbObjDest->Clear();
    m_cmbObjDest->SetItems(list);
}

// Add needs an event plus the action's parameters: a destination for Show and Hide, a destination
// and both coordinates for Move, a destination and a source for SetImage, and a script for
// JavaCall. Any other action text leaves Add disabled.
void frmEvents::UpdateAdd()
{
    const QString action = m_cmbActions->Text();
    bool enabled = false;
    if (!m_cmbEvents->Text().isEmpty()) {
        const bool dest = !m_cmbObjDest->Text().isEmpty();
        if (action == QLatin1String("Show") || action == QLatin1String("Hide"))
            enabled = dest;
        else if (action == QLatin1String("Move"))
            enabled = dest && !m_txtObjLeft->Text().isEmpty() && !m_txtObjTop->Text().isEmpty();
        else if (action == QLatin1String("SetImage"))
            enabled = dest && !m_cmbObjSource->Text().isEmpty();
        else if (action == QLatin1String("JavaCall"))
            enabled = !m_txtJavaCall->Text().isEmpty();
    }
    m_btnAddEvent->setEnabled(enabled);
}

void frmEvents::UpdateEntryButtons()
{
    // RemoveEvent clears both the current row and the selection, so both are tested.
    const bool selected = m_lstEvents->currentRow() >= 0 && m_lstEvents->currentItem() &&
                          m_lstEvents->currentItem()->isSelected();
    m_btnRemoveEvent->setEnabled(selected);
    m_btnMoveUp->setEnabled(selected);
    m_btnMoveDown->setEnabled(selected);
}

void frmEvents::AddEvent()
{
    // Rechecks the fields first, so a direct call with incomplete input adds nothing.
    UpdateAdd();
    if (!m_btnAddEvent->isEnabled())
        return;
    const QString action = m_cmbActions->Text();
    QStringList fields{m_cmbEvents->Text(), action};
    // Fields after event and action: destination, left and top for Move; source then destination
    // for SetImage; the escaped script for JavaCall; the destination alone for Show and Hide.
    if (action == QLatin1String("Move"))
        fields << Field(m_cmbObjDest) << m_txtObjLeft->Text() << m_txtObjTop->Text();
    else if (action == QLatin1String("SetImage"))
        fields << Field(m_cmbObjSource) << Field(m_cmbObjDest);
    else if (action == QLatin1String("JavaCall"))
        fields << EscapeJavaCall(m_txtJavaCall->Text());
    else
        fields << Field(m_cmbObjDest);
    // Example: onClick, Move, box1, 10, 20 joined by the field separator; the list shows it as
    // "onClick,Move,box1,10,20".
    AppendEntry(fields.join(kFieldSep));
}

// Selects the first entry, in list order, whose text starts with the id, ignoring case. With no
// match the selection is cleared.
void frmEvents::ChooseEntryStartingWith(ctlFlatCombo *list, const QString &id)
{
    for (int i = 0; i < list->ListCount(); ++i) {
        if (list->List(i).startsWith(id, Qt::CaseInsensitive)) {
            list->SetListIndex(i);
            return;
        }
    }
    list->SetListIndex(-1);
}

// Takes the current entry out and loads its fields back into the controls, so the user can change
// it and add it again. The list is left with no current row.
void frmEvents::RemoveEvent()
{
    const int row = m_lstEvents->currentRow();
    if (row < 0 || row >= m_stored.size())
        return;
    // An entry with fewer fields than its action needs reads the missing ones as empty strings
    // through field().
    const QStringList fields = m_stored.takeAt(row).split(kFieldSep);
    delete m_lstEvents->takeItem(row);
    m_lstEvents->setCurrentRow(-1);
    m_lstEvents->clearSelection();

    auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
    m_cmbEvents->SetText(field(0));
    m_cmbActions->SetText(field(1));
    // ActionChanged must run before the ids are chosen because it refills the object lists that
    // ChooseEntryStartingWith searches.
    ActionChanged();
    const QString action = field(1);
    if (action == QLatin1String("SetImage")) {
        ChooseEntryStartingWith(m_cmbObjSource, field(2));
        ChooseEntryStartingWith(m_cmbObjDest, field(3));
    } else if (action == QLatin1String("JavaCall")) {
        m_txtJavaCall->SetText(field(2));
    } else {
        ChooseEntryStartingWith(m_cmbObjDest, field(2));
        if (action == QLatin1String("Move")) {
            m_txtObjLeft->SetText(field(3));
            m_txtObjTop->SetText(field(4));
        }
    }
    UpdateAdd();
    UpdateEntryButtons();
}

// Moves the current entry one place up (-1) or down (1) in both m_stored and the list and keeps it
// current. At either end nothing happens: row 0 moved up gives -1 and returns.
void frmEvents::MoveEvent(int step)
{
    const int row = m_lstEvents->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_stored.size())
        return;
    m_stored.move(row, to);
    m_lstEvents->insertItem(to, m_lstEvents->takeItem(row));
    m_lstEvents->setCurrentRow(to);
}

void frmEvents::RemoveAll()
{
    if (m_stored.isEmpty())
        return;
    // Any answer other than Yes keeps the entries.
    if (m_ui.Ask(TranslateMessage(QStringLiteral("0101"), QStringLiteral("Do You Really Want To Remove All Events?"))) !=
        Interaction::Answer::Yes)
        return;
    m_stored.clear();
    m_lstEvents->clear();
    UpdateEntryButtons();
}

void frmEvents::Ok()
{
    // Each entry is written followed by the terminator, in list order, and the dialog then closes
    // as Accepted.
    m_events = JoinEvents(m_stored);
    accept();
}

bool EditObjectEvents(clsPage &page, clsObjInfo *object, Interaction &ui, QWidget *parent)
{
    // No object means the page's own events. An object whose type has no events string returns
    // false before any dialog is built.
    QString *events = object ? EventsOf(*object) : &page.sEvents;
    if (!events)
        return false;
    frmEvents dialog(page, object, *events, ui, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qob
