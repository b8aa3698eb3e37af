// The properties panel: binding to an editor, the object chooser and filling
// the controls from the page and its objects.
#include "properties/frmProperties.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "document/PageDocument.h"
#include "model/ObjectOperations.h"
#include "model/PageGeometry.h"
#include "model/clsPage.h"
#include "services/Language.h"

#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <map>

namespace qob {
namespace {

// The entry of a list that shows a stored value (-1 when none shows it).
int ChoiceOf(const RowSpec &spec, qint32 value)
{
    // Without a value table, the stored value is itself the entry index, and it counts only within
    // 0..items-1. E.g. with three items, 2 gives entry 2 and 3 gives -1.
    if (spec.values.empty())
        return value >= 0 && value < qint32(spec.items.size()) ? int(value) : -1;
    // With a table, the first entry holding the value wins, so a duplicate value maps to the
    // lowest index.
    for (std::size_t i = 0; i < spec.values.size(); ++i)
        if (spec.values[i] == value)
            return int(i);
    return -1;
}

// A chooser entry: the number with at least three digits, " - " and the
// rest, made with one allocation (the chooser of a large page has many).
QString ChooserText(int number, const QString &id, const QString &typeName)
{
    char digits[16];
    int n = 0;
    // Digits are produced lowest first while any remain or fewer than three are written. So 7
    // yields "700", which the reverse turns into "007", 0 yields "000" and 1234 keeps its four
    // digits.
    for (unsigned v = unsigned(number); v > 0 || n < 3; v /= 10)
        digits[n++] = char('0' + v % 10);
    std::reverse(digits, digits + n);
    // The separator is added after the reverse so it stays at the end.
    for (char c : {' ', '-', ' '})
        digits[n++] = c;
    QString entry;
    // Only a null type name leaves off the brackets. An empty non-null name still gets " ()". E.g.
    // (12, "btnOk", "Button") gives "012 - btnOk (Button)".
    if (typeName.isNull()) {
        entry.reserve(n + id.size());
        entry.append(QLatin1String(digits, n)).append(id);
        return entry;
    }
    // The extra 3 covers " (" and ")".
    entry.reserve(n + id.size() + typeName.size() + 3);
    entry.append(QLatin1String(digits, n)).append(id).append(QLatin1String(" (")).append(typeName).append(QLatin1Char(')'));
    return entry;
}

constexpr qint32 kShadowColourOfEmpty = 0;

} // namespace

// ---- binding ---------------------------------------------------------------------

void frmProperties::SetDocument(PageDocument *doc)
{
    // Connections are remade only for a different document. The same document is just reloaded
    // below.
    if (m_doc != doc) {
        for (const auto &connection : std::as_const(m_docConnections))
            disconnect(connection);
        m_docConnections.clear();
        m_doc = doc;
        // Forces RebuildChooser to rebuild even when the new page's objects happen to match the
        // old entries.
        m_chooserBuilt = false;
        if (!doc) {
            ShowNoDocument();
            return;
        }
        // Replacing the page only marks the panel invalid, so SelectedObject and chooser clicks do
        // nothing until the next LoadProp.
        m_docConnections << connect(doc, &PageDocument::pageAboutToBeReplaced, this, &frmProperties::Invalidate);
        m_docConnections << connect(doc, &PageDocument::selectionChanged, this, [this] {
            // OnChooserClick sets m_choosing around CountSelection, so the selection change it
            // causes does not refill a panel it has already filled.
            if (!m_choosing)
                LoadProp();
        });
    }
    LoadProp();
}

void frmProperties::Invalidate()
{
    m_valid = false;
}

void frmProperties::ShowNoDocument()
{
    m_valid = false;
    m_count = 0;
    m_first = -1;
    // m_filling marks the following changes as made by the panel, and the handlers ignore them.
    // The rollback restores the earlier value on every return.
    QScopedValueRollback<bool> filling(m_filling, true);
    m_cmbObjects->SetItems({});
    m_chooserEntries.clear();
    ResetCommon(false);
    ShowSections(false, true, SectionId::Page);
}

clsObjInfo *frmProperties::SelectedObject() const
{
    // An object is returned only for exactly one selection on a valid panel. The index is checked
    // again because the page's objects may have shrunk.
    if (!m_valid || !m_doc || m_count != 1 || m_first < 0)
        return nullptr;
    auto &objects = m_doc->Page().CollObjects;
    return std::size_t(m_first) < objects.size() ? objects[std::size_t(m_first)].get() : nullptr;
}

// ---- LoadProp ------------------------------------------------------------------------

void frmProperties::LoadProp()
{
    if (!IsShown() || !m_doc)
        return;
    m_valid = true;
    // After a choice in the chooser the list is kept, unless the page's
    // objects are no longer those it lists (then a choice would pick the
    // wrong object).
    m_skipRefill = false;
    // The chooser is rebuilt first because Fill checks the selection index against its entry
    // count.
    RebuildChooser();
    Fill(m_doc->SelectedCount(), m_doc->FirstSelected());
}

void frmProperties::RebuildChooser()
{
    const clsPage &page = m_doc->Page();
    const auto &objects = page.CollObjects;
    // Entries are compared position by position on type and id, so any change in count, order,
    // type or id rebuilds the list. Entry i+1 of the chooser stands for object i.
    bool same = m_chooserBuilt && m_chooserEntries.size() == objects.size();
    for (std::size_t i = 0; same && i < objects.size(); ++i)
        same = m_chooserEntries[i].type == objects[i]->iObjectType() && m_chooserEntries[i].id == objects[i]->sId;
    if (same)
        return;

    QScopedValueRollback<bool> filling(m_filling, true);
    m_chooserEntries.clear();
    m_chooserEntries.reserve(objects.size());
    QStringList entries;
    entries.reserve(qsizetype(objects.size()) + 1);
    // The page is entry 0, numbered 0, which OnChooserClick reads as choosing no object.
    entries << ChooserText(0, TranslateMessage(QStringLiteral("9017"), QStringLiteral("This Page")), QString());
    // The type names, made once.
    std::map<qint32, QString> names;
    // Objects are numbered from 1, matching index = number - 1 in OnChooserClick. The map looks up
    // each type's name only once.
    int number = 0;
    for (const auto &object : objects) {
        const qint32 type = object->iObjectType();
        m_chooserEntries.push_back({object->sId, type});
        auto name = names.find(type);
        if (name == names.end())
            name = names.emplace(type, ObjectTypeName(type)).first;
        entries << ChooserText(++number, object->sId, name->second);
    }
    m_cmbObjects->SetItems(entries);
    m_chooserBuilt = true;
}

void frmProperties::RefreshChooserEntry()
{
    if (!m_doc || !m_valid)
        return;
    RebuildChooser();
    QScopedValueRollback<bool> filling(m_filling, true);
    // A single selection shows its own entry, first + 1. Anything else shows the page entry.
    m_cmbObjects->SetListIndex(m_count == 1 ? m_first + 1 : 0);
}

// ---- filling -------------------------------------------------------------------------------

void frmProperties::ShowSections(bool common, bool page, SectionId type)
{
    // Common and Page follow their flags, and any other section shows only when its id equals
    // type. Passing SectionId::Common as type therefore shows no typed section.
    for (const SectionSpec &spec : PanelSections()) {
        bool shown = false;
        if (spec.id == SectionId::Common)
            shown = common;
        else if (spec.id == SectionId::Page)
            shown = page;
        else
            shown = spec.id == type;
        // Only sections that change are touched: hiding the section that
        // holds the focus would move the focus.
        if (Section(spec.id)->isHidden() == shown)
            Section(spec.id)->setVisible(shown);
    }
}

void frmProperties::Fill(int nSelected, int iFirstSelected)
{
    QScopedValueRollback<bool> filling(m_filling, true);
    // A selection the chooser does not list: nothing is shown for it, and
    // nothing is applied until the panel is filled again.
    if (iFirstSelected + 1 >= m_cmbObjects->ListCount() || (nSelected == 1 && iFirstSelected < 0)) {
        // With three objects the chooser holds four entries: index 2 passes, since 3 < 4, and
        // index 3 is refused. m_count and m_first keep the previous selection.
        m_valid = false;
        return;
    }
    m_count = nSelected;
    // m_first holds an index only for a single selection.
    m_first = nSelected == 1 ? iFirstSelected : -1;

    const PropertyRow &id = Row(Field::Id);
    if (nSelected == 1) {
        clsObjInfo &object = *m_doc->Page().CollObjects[std::size_t(iFirstSelected)];
        // m_idLocked records the several-objects mode, so the Id lock and the space allowance of
        // the numbers change only when the mode changes.
        if (m_idLocked) {
            m_idLocked = false;
            id.text->SetLocked(false);
            for (Field f : {Field::Left, Field::Top, Field::Width, Field::Height})
                Row(f).number->SetAllowSpace(false);
            Row(Field::Shadow).number->SetAllowSpace(false);
        }
        SetIcon(object.iObjectType());
        m_cmbObjects->SetListIndex(iFirstSelected + 1);
        FillCommon(object);
        // An object type without a section shows only the common part.
        const SectionSpec *section = SectionOfType(object.iObjectType());
        if (section)
            FillSection(section->id, object);
        ShowSections(true, false, section ? section->id : SectionId::Common);
    } else if (nSelected <= 0) {
        if (!id.text->Text().isEmpty())
            ResetCommon(false);
        ShowSections(false, true, SectionId::Page);
        m_cmbObjects->SetListIndex(0);
    } else {
        if (!m_idLocked) {
            m_idLocked = true;
            id.text->SetLocked(true);
            for (Field f : {Field::Left, Field::Top, Field::Width, Field::Height})
                Row(f).number->SetAllowSpace(true);
            Row(Field::Shadow).number->SetAllowSpace(true);
            // The common controls are emptied only when the several-objects mode is entered, not
            // on each fill within it.
            ResetCommon(true);
        }
        ShowSections(true, false, SectionId::Common);
        m_cmbObjects->SetListIndex(0);
    }
    // The chooser shows the start of its entry.
    m_cmbObjects->hWnd()->setCursorPosition(0);
    // When the Id box holds the focus, m_idOnFocus is updated to the text just filled in.
    if (id.text->hWnd()->hasFocus())
        m_idOnFocus = id.text->Text();
}

// Empties the common part: for nothing selected the numbers show 0 and the
// lists their first entry; for several objects everything is empty.
void frmProperties::ResetCommon(bool forSeveral)
{
    Row(Field::Id).text->SetText(QString());
    // Several objects show empty numbers, while nothing selected shows 0.
    const QString number = forSeveral ? QString() : QStringLiteral("0");
    for (Field f : {Field::Left, Field::Top, Field::Width, Field::Height})
        Row(f).number->SetText(number);
    // Index -1 shows no entry in the lists.
    const int index = forSeveral ? -1 : 0;
    Row(Field::VisibleForHTML).list->SetListIndex(index);
    Row(Field::VisibleForEditor).list->SetListIndex(index);
    const PropertyRow &shadow = Row(Field::Shadow);
    shadow.list->SetListIndex(index);
    shadow.number->SetText(number);
    shadow.swatch->SetBackColor(kShadowColourOfEmpty);
    SetIcon(0);
}

void frmProperties::FillCommon(clsObjInfo &object)
{
    Row(Field::Id).text->SetText(object.sId);
    Row(Field::Left).number->SetText(QString::number(object.lLeft));
    Row(Field::Top).number->SetText(QString::number(object.lTop));
    // Width and height come from the edges, e.g. lLeft 10 and lRight 110 show width 100.
    Row(Field::Width).number->SetText(QString::number(object.lRight - object.lLeft));
    Row(Field::Height).number->SetText(QString::number(object.lBottom - object.lTop));
    // The HTML list's entry 0 means false and entry 1 means true. The editor value is used
    // directly as the index.
    Row(Field::VisibleForHTML).list->SetListIndex(object.bVisibleForHTML ? 1 : 0);
    Row(Field::VisibleForEditor).list->SetListIndex(object.iVisibleForEditor);
    const PropertyRow &shadow = Row(Field::Shadow);
    // An unmatched shadow grade gives -1, so no entry shows.
    shadow.list->SetListIndex(ChoiceOf(*shadow.spec, object.oShadow.iShadowGrade));
    shadow.number->SetText(QString::number(object.oShadow.iShadowWidth));
    shadow.swatch->SetBackColor(object.oShadow.lShadowColor);
}

void frmProperties::FillSection(SectionId id, clsObjInfo &object)
{
    for (const PropertyRow &row : Section(id)->Rows())
        FillRow(row, object);
}

void frmProperties::FillRow(const PropertyRow &row, clsObjInfo &object)
{
    // Each accessor returns a pointer into the object, or null when the object has no such field.
    // A null pointer leaves the control as it was.
    const RowSpec &spec = *row.spec;
    const FieldAccess &access = spec.access;
    switch (spec.kind) {
    case RowKind::Text:
    case RowKind::EditorText:
        if (QString *text = access.text(object))
            row.text->SetText(*text);
        break;
    case RowKind::Display:
        row.text->SetText(spec.display(object));
        break;
    case RowKind::Colour:
        if (qint32 *colour = access.code(object)) {
            // A colour is shown both as HTML text and as the swatch.
            row.text->SetText(ColorToHTML(*colour));
            row.swatch->SetBackColor(*colour);
        }
        break;
    case RowKind::Number:
        if (qint16 *number = access.number(object))
            row.number->SetText(QString::number(*number));
        break;
    case RowKind::Border:
        if (qint16 *width = access.number(object))
            row.number->SetText(QString::number(*width));
        if (qint32 *colour = access.colour(object))
            row.swatch->SetBackColor(*colour);
        break;
    case RowKind::List:
        // These two lists read their flags directly. The lock is inverted: bMove true selects
        // entry 0.
        if (spec.field == Field::PicProportion) {
            row.list->SetListIndex(object.bProportion ? 1 : 0);
        } else if (spec.field == Field::QOBLock) {
            row.list->SetListIndex(object.bMove ? 0 : 1);
        } else if (access.flag) {
            if (bool *flag = access.flag(object))
                row.list->SetListIndex(*flag ? 1 : 0);
        } else if (access.code) {
            if (qint32 *code = access.code(object))
                row.list->SetListIndex(ChoiceOf(spec, *code));
        } else if (access.text) {
            // The picture lists hold their entries only while they are open;
            // until then the stored name is their one choice.
            if (QString *text = access.text(object)) {
                // E.g. the stored name "logo" gives the entries "" and "logo" with index 1. An
                // empty name gives only "" with index 0.
                QStringList entries{QString()};
                if (!text->isEmpty())
                    entries << *text;
                row.list->SetItems(entries);
                row.list->SetListIndex(text->isEmpty() ? 0 : 1);
            }
        }
        break;
    // These rows take nothing from the object here. FillCommon fills the shadow.
    case RowKind::Shadow:
    case RowKind::Button:
        break;
    }
}

// A picture list drops down: an empty entry and every picture of the page
// and of the pages it imports.
void frmProperties::FillPictureList(ctlFlatCombo &list)
{
    if (!m_valid || !m_doc)
        return;
    // The shown name is kept before SetItems replaces the entries.
    const QString current = list.Text();
    QStringList entries{QString()};
    ListPictureIds(m_doc->Page(), QString(), true, false, entries);
    list.SetItems(entries);
    // The first equal entry is selected. If none matches, no index is set here.
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == current) {
            list.SetListIndex(i);
            break;
        }
}

// ---- the object chooser -----------------------------------------------------------

void frmProperties::OnChooserClick()
{
    // Clicks are ignored while the panel fills itself and while it is invalid.
    if (m_filling || !m_doc || !m_valid)
        return;
    const QString entry = m_cmbObjects->Text();
    bool ok = false;
    // The number is the text before the first '-', trimmed. E.g. "012 - a-b (Button)" gives "012",
    // which reads as 12, so a '-' inside an id does no harm.
    const int number = entry.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    if (!ok)
        return;
    PageDocument &doc = *m_doc;
    clsPage &page = doc.Page();
    int index = -1;
    // Number 0 is the page and keeps index -1. Numbers past the object count are ignored.
    if (number != 0) {
        if (number < 1 || std::size_t(number) > page.CollObjects.size())
            return;
        index = number - 1;
    }
    // The panel is filled before the selection changes, with Fill(0, -1) for the page.
    Fill(index < 0 ? 0 : 1, index);
    // Everything is deselected first, so a choice always leaves one object or none selected.
    SelectAll(page, false);
    if (index >= 0) {
        page.CollObjects[std::size_t(index)]->bSelected = true;
        emit objectChosen(index);
    }
    // LoadProp clears this flag again.
    m_skipRefill = true;
    // The canvas and the menus follow the count; the panel shows the choice
    // already.
    QScopedValueRollback<bool> choosing(m_choosing, true);
    doc.CountSelection();
}

} // namespace qob
