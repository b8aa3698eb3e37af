#pragma once
// frmEvents: the events editor ("Events Editor"). Edits the list of client
// events of one object or of the page: which browser event triggers which
// action (show, hide or move an object, copy a picture's image into another,
// run a line of script). The list is read from an events text, shown entry
// by entry, and written back only on "Ok"; "Cancel" or closing changes
// nothing.
//
// Events text: entries each followed by the character 5, fields separated by
// the character 6 (event, action, then the action's parameters). Empty
// entries are dropped when the text is read.
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace qob {

class Interaction;
class clsObjInfo;
class clsPage;
class ctlButton;
class ctlButtonImage3;
class ctlFlatCombo;
class ctlNumInc;
class ctlText;

class frmEvents : public QDialog {
    Q_OBJECT
public:
    // Edits `events` (the sEvents of `object`, or of the page when `object`
    // is null). `page` is the page that holds the object: its objects and
    // those of its imported pages fill the lists. All must outlive the
    // dialog; the question of "Remove All" goes to `ui`.
    frmEvents(clsPage &page, const clsObjInfo *object, QString &events, Interaction &ui, QWidget *parent = nullptr);

    QLabel *lblSource() const { return m_lblSource; }
    ctlButtonImage3 *chkOnlyThisPage() const { return m_chkOnlyThisPage; }
    ctlFlatCombo *cmbEvents() const { return m_cmbEvents; }
    ctlFlatCombo *cmbActions() const { return m_cmbActions; }
    ctlFlatCombo *cmbObjDest() const { return m_cmbObjDest; }
    ctlFlatCombo *cmbObjSource() const { return m_cmbObjSource; }
    ctlNumInc *txtObjLeft() const { return m_txtObjLeft; }
    ctlNumInc *txtObjTop() const { return m_txtObjTop; }
    ctlText *txtJavaCall() const { return m_txtJavaCall; }
    QListWidget *lstEvents() const { return m_lstEvents; }
    ctlButton *btnAddEvent() const { return m_btnAddEvent; }
    ctlButton *btnRemoveEvent() const { return m_btnRemoveEvent; }
    ctlButton *btnMoveUp() const { return m_btnMoveUp; }
    ctlButton *btnMoveDown() const { return m_btnMoveDown; }
    ctlButton *btnRemoveAll() const { return m_btnRemoveAll; }
    ctlButton *btnOk() const { return m_btnOk; }
    ctlButton *btnCancel() const { return m_btnCancel; }
    // The entries as they will be written, in list order.
    const QStringList &StoredEntries() const { return m_stored; }

    // The buttons' actions.
    void AddEvent();
    void RemoveEvent();
    void MoveEvent(int step);
    void RemoveAll();
    void Ok();

private:
    void ActionChanged();
    void FillAllObjects();
    void FillPictures();
    void UpdateAdd();
    void UpdateEntryButtons();
    void AppendEntry(const QString &stored);
    void ChooseEntryStartingWith(ctlFlatCombo *list, const QString &id);
    QString Field(ctlFlatCombo *list) const;

    clsPage &m_page;
    const clsObjInfo *m_object;
    QString &m_events;
    Interaction &m_ui;
    QStringList m_stored;

    QLabel *m_lblSource = nullptr;
    ctlButtonImage3 *m_chkOnlyThisPage = nullptr;
    ctlFlatCombo *m_cmbEvents = nullptr;
    ctlFlatCombo *m_cmbActions = nullptr;
    ctlFlatCombo *m_cmbObjDest = nullptr;
    ctlFlatCombo *m_cmbObjSource = nullptr;
    ctlNumInc *m_txtObjLeft = nullptr;
    ctlNumInc *m_txtObjTop = nullptr;
    ctlText *m_txtJavaCall = nullptr;
    QWidget *m_rowDest = nullptr;
    QWidget *m_rowSource = nullptr;
    QWidget *m_rowLeftTop = nullptr;
    QWidget *m_rowJavaCall = nullptr;
    QListWidget *m_lstEvents = nullptr;
    ctlButton *m_btnAddEvent = nullptr;
    ctlButton *m_btnRemoveEvent = nullptr;
    ctlButton *m_btnMoveUp = nullptr;
    ctlButton *m_btnMoveDown = nullptr;
    ctlButton *m_btnRemoveAll = nullptr;
    ctlButton *m_btnOk = nullptr;
    ctlButton *m_btnCancel = nullptr;
};

// The events text of an object: the sEvents of a label, picture, text input
// or button; null for other types.
QString *EventsOf(clsObjInfo &object);

// The entries of an events text (the non-empty pieces between the
// characters 5), and the text of a list of entries (each followed by 5).
QStringList SplitEvents(const QString &events);
QString JoinEvents(const QStringList &entries);

// A script for a JavaCall entry: every double quote that does not already
// follow a backslash gets one.
QString EscapeJavaCall(const QString &script);

// Opens the editor modally on the events of `object` (the page's own when
// null) in `page`; true when "Ok" stored the list. False without opening
// when the object has no events.
bool EditObjectEvents(clsPage &page, clsObjInfo *object, Interaction &ui, QWidget *parent = nullptr);

} // namespace qob
