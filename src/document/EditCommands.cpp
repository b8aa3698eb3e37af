/*
 * Runs the editing commands as free functions over a PageDocument's object list, whose order is
 * the stacking order, with later objects in front. Selection is each object's bSelected flag; the
 * single-object commands go through the document's FirstSelected and SelectedCount. Paste gathers
 * the qualified ids of the page and of every page imported into it. FreshIds then hands out
 * numbered ids from that set, scanning it once per stem. The imported-page commands go through
 * LoadImportedPage and RepositionImportedPage, and ChooseImportedFile puts the object's page and
 * path back when a load fails.
 */
#include "document/EditCommands.h"

#include "document/PageDocument.h"
#include "model/clsPage.h"
#include "model/clsSpecFormControl.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "generate/PictureTransform.h"
#include "model/clsSpecLabel.h"
#include "pictures/PictureClipboard.h"
#include "pictures/SupportButtons.h"
#include "project/ImportedPage.h"
#include "services/Codec.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Settings.h"

#include <QClipboard>
#include <QMimeData>
#include <QRect>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace qob {
namespace {

bool AnySelected(const clsPage &page)
{
    return std::any_of(page.CollObjects.begin(), page.CollObjects.end(),
                       [](const auto &o) { return o->bSelected; });
}

// Every qualified id that ObjectIdExists finds on the page: the page's own
// objects and those of its imported pages (each under its own prefix).
void CollectQualifiedIds(const clsPage &page, QSet<QString> &ids, std::vector<const clsPage *> &path)
{
    // The path holds the pages on the current chain of imports; a page that imports itself,
    // directly or further down, is skipped instead of recursing forever, while a page reached by
    // two separate routes is visited each time.
    if (std::find(path.begin(), path.end(), &page) != path.end())
        return;
    path.push_back(&page);
    for (const auto &object : page.CollObjects) {
        // Each id is qualified with the prefix of the page that holds it, so the same bare id
        // inside an imported page is its own entry.
        ids.insert(QualifiedId(page.sPrefix, object->sId));
        if (object->iObjectType() == kTypeQOBFile)
            if (const clsSpecQOBFile *spec = object->QOBFile(); spec && spec->oPage)
                CollectQualifiedIds(*spec->oPage, ids, path);
    }
    path.pop_back();
}

} // namespace

// ---- clipboard -------------------------------------------------------------

bool CopySelection(const PageDocument &doc, ObjectClipboard &clipboard)
{
    const clsPage &page = doc.Page();
    if (!AnySelected(page))
        return false;
    // The copies are built apart, and the clipboard is replaced in one assignment after the loop.
    ObjectClipboard copies;
    for (const auto &object : page.CollObjects) {
        if (!object->bSelected)
            continue;
        auto copy = std::make_unique<clsObjInfo>();
        CopyObject(*object, *copy);
        copies.push_back(std::move(copy));
    }
    clipboard = std::move(copies);
    return true;
}

bool CutSelection(PageDocument &doc, ObjectClipboard &clipboard)
{
    clsPage &page = doc.Page();
    if (!AnySelected(page))
        return false;
    ObjectClipboard taken, kept;
    taken.reserve(page.CollObjects.size());
    kept.reserve(page.CollObjects.size());
    // The selected objects are moved, not copied, into `taken`; both lists keep page order, and
    // the emptied slots go with the old list when `kept` replaces it.
    for (auto &object : page.CollObjects)
        (object->bSelected ? taken : kept).push_back(std::move(object));
    page.CollObjects = std::move(kept);
    clipboard = std::move(taken);
    doc.MarkChanged();
    return true;
}

namespace {

// Adds `id` to `ids`; false when it was there already (one hash lookup).
bool InsertNew(QSet<QString> &ids, const QString &id)
{
    // Comparing sizes tells whether insert added the id, with no separate contains call.
    const qsizetype before = ids.size();
    ids.insert(id);
    return ids.size() != before;
}

// Fresh ids for pasted copies: the first stem + n (n = 1, 2, ...) whose
// qualified id is not in `used`, as AssignNewWidgetID gives it, without a
// pass over the page per copy. The numbers a stem has are read from `used`
// once, when the stem first needs one.
class FreshIds {
public:
    FreshIds(QSet<QString> &used, const QString &prefix) : m_used(used), m_prefix(prefix) {}

    // The fresh id; its qualified form is added to `used`.
    QString Next(const QString &stem)
    {
        // Example: with the numbers 1, 2 and 4 already used for a stem, next steps past 1 and 2 to
        // give 3, and the following call skips 4 to give 5.
        Stem &s = StemOf(stem);
        for (;;) {
            do
                ++s.next;
            while (s.taken.contains(s.next));
            QString id = stem + QString::number(s.next);
            // taken can be out of date: an id added to used after the stem was read, such as a
            // pasted copy that kept its own id, fails this insert, and the loop tries the next
            // number.
            if (InsertNew(m_used, QualifiedId(m_prefix, id)))
                return id;
        }
    }

private:
    // taken holds the numbers found in used when the stem was first asked for; next is the last
    // number handed out or tried.
    struct Stem {
        QSet<quint32> taken;
        quint32 next = 0;
    };

    Stem &StemOf(const QString &stem)
    {
        auto it = m_stems.find(stem);
        if (it != m_stems.end())
            return *it;
        Stem &s = m_stems[stem];
        // Reserving used.size() covers the case where every id belongs to this stem.
        s.taken.reserve(m_used.size());
        const QString head = QualifiedId(m_prefix, stem);
        for (const QString &q : std::as_const(m_used)) {
            // stem + n with n written as QString::number writes it.
            if (q.size() <= head.size() || !q.startsWith(head) || q.at(head.size()) < u'1'
                || q.at(head.size()) > u'9')
                continue;
            // toUInt fails on any trailing non-digit, as in stem1x, so such ids mark no number as
            // taken.
            bool ok = false;
            const uint n = QStringView(q).mid(head.size()).toUInt(&ok);
            if (ok)
                s.taken.insert(n);
        }
        return s;
    }

    QSet<QString> &m_used;
    QString m_prefix;
    // Stems already read, so used is scanned once per stem however many copies need it.
    QHash<QString, Stem> m_stems;
};

} // namespace

int PasteObjects(PageDocument &doc, const ObjectClipboard &clipboard, std::optional<QPoint> here)
{
    if (clipboard.empty())
        return -1;
    clsPage &page = doc.Page();
    // Deselecting first leaves only the pasted copies selected.
    SelectAll(page, false);
    QSet<QString> used;
    used.reserve(qsizetype(page.CollObjects.size() + clipboard.size()));
    std::vector<const clsPage *> path;
    CollectQualifiedIds(page, used, path);
    FreshIds fresh(used, page.sPrefix);

    // Index of the first pasted copy, returned at the end.
    const std::size_t first = page.CollObjects.size();
    page.CollObjects.reserve(first + clipboard.size());
    for (const auto &entry : clipboard) {
        auto copy = std::make_unique<clsObjInfo>();
        CopyObject(*entry, *copy);
        // A copy keeps its id when no object has it. Kept and fresh ids both go into used, so two
        // clipboard entries with the same id still end up with different ids; the fresh id's stem
        // is the copy's type name.
        if (!InsertNew(used, QualifiedId(page.sPrefix, copy->sId))) {
            copy->sId = fresh.Next(ObjectTypeName(copy->iObjectType()));
            if (copy->iObjectType() == kTypePicture && copy->Picture())
                copy->Picture()->sExportName.clear();
        }
        copy->bSelected = true;
        page.CollObjects.push_back(std::move(copy));
    }
    if (here) {
        // Paste Here moves the group so its smallest left and top land on `here`. Example: copies
        // at left 50 and 80 with here.x 10 give dx -40, so the lefts become 10 and 40; every edge
        // moves by the same amount, so sizes are kept.
        qint64 minLeft = page.CollObjects[first]->lLeft, minTop = page.CollObjects[first]->lTop;
        for (std::size_t i = first; i < page.CollObjects.size(); ++i) {
            minLeft = std::min<qint64>(minLeft, page.CollObjects[i]->lLeft);
            minTop = std::min<qint64>(minTop, page.CollObjects[i]->lTop);
        }
        const qint64 dx = here->x() - minLeft, dy = here->y() - minTop;
        for (std::size_t i = first; i < page.CollObjects.size(); ++i) {
            clsObjInfo &o = *page.CollObjects[i];
            o.lLeft = qint32(o.lLeft + dx);
            o.lRight = qint32(o.lRight + dx);
            o.lTop = qint32(o.lTop + dy);
            o.lBottom = qint32(o.lBottom + dy);
        }
    }
    doc.MarkChanged();
    return int(first);
}

bool DeleteSelection(PageDocument &doc)
{
    clsPage &page = doc.Page();
    // erase_if returns the number of objects removed, so the result tells whether anything was
    // selected.
    const auto removed = std::erase_if(page.CollObjects, [](const auto &o) { return o->bSelected; });
    doc.MarkChanged();
    return removed > 0;
}

void ClearPage(PageDocument &doc)
{
    // A default-constructed page replaces the whole page, not just its objects.
    doc.ReplacePage(std::make_unique<clsPage>());
}

// ---- stacking ------------------------------------------------------------------

void StackSelection(PageDocument &doc, StackMove move)
{
    auto &list = doc.Page().CollObjects;
    const std::size_t n = list.size();
    switch (move) {
    case StackMove::BringToFront:
    case StackMove::SendToBack: {
        // Walking toward the far end, each selected object met goes to that
        // end: the unselected keep their order, the selected end up in the
        // reverse of theirs, beyond them.
        ObjectList selected, others;
        // Example for BringToFront with A, B*, C, D* (stars selected): selected becomes D, B after
        // the reverse, giving A, C, D, B; SendToBack gives D, B, A, C.
        for (auto &object : list)
            (object->bSelected ? selected : others).push_back(std::move(object));
        std::reverse(selected.begin(), selected.end());
        ObjectList &front = move == StackMove::SendToBack ? selected : others;
        ObjectList &back = move == StackMove::SendToBack ? others : selected;
        list.clear();
        for (auto *part : {&front, &back})
            for (auto &object : *part)
                list.push_back(std::move(object));
        break;
    }
    // Walking backward, a swapped object lands on an index already passed, so each moves at most
    // one place. Example: A*, B*, C becomes A, C, B at p 1, then C, A, B at p 0; a selected last
    // object stays where it is.
    case StackMove::BringForward:
        // From the last to the first: a selected object changes place with
        // the one after it.
        for (std::size_t p = n; p-- > 0;)
            if (list[p]->bSelected && p + 1 < n)
                std::swap(list[p], list[p + 1]);
        break;
    // The mirror walk: A, B*, C* becomes B, A, C at p 1, then B, C, A at p 2; a selected first
    // object stays where it is.
    case StackMove::SendBackward:
        for (std::size_t p = 0; p < n; ++p)
            if (list[p]->bSelected && p > 0)
                std::swap(list[p], list[p - 1]);
        break;
    }
    doc.MarkChanged();
}

// ---- whole page --------------------------------------------------------------

bool SortPageObjects(PageDocument &doc, Interaction &ui)
{
    const QString question = TranslateMessage(
        QStringLiteral("0001"),
        QStringLiteral("This function sort objects in page by appearing order[CR](from top to bottom, left to right).[CR]Continue?"));
    const QString title = TranslateMessage(QStringLiteral("0002"), QStringLiteral("Sort Objects"));
    // Any answer but Yes leaves the page as it is.
    if (ui.AskWithTitle(title, question) != Interaction::Answer::Yes)
        return false;
    doc.ReplacePage(SortedPageCopy(doc.Page()));
    return true;
}

// ---- default colours ---------------------------------------------------------

namespace {

// The member pointers name the colour fields to set: ChangeForeColorSelected passes the border and
// text colours, ChangeBackColorSelected the two fill colours.
bool ColourSelected(PageDocument &doc, qint32 lColor, qint32 clsSpecRect::*rectField,
                    qint32 clsSpecFormControl::*formField)
{
    bool anySelected = false;
    for (const auto &object : doc.Page().CollObjects) {
        if (!object->bSelected)
            continue;
        anySelected = true;
        // A selected object with neither a rectangle nor a form control spec keeps its colours but
        // still counts as selected, so the page is marked changed.
        if (clsSpecRect *rect = object->Rect())
            rect->*rectField = lColor;
        else if (clsSpecFormControl *form = object->FormControl())
            form->*formField = lColor;
    }
    if (anySelected)
        doc.MarkChanged();
    return anySelected;
}

} // namespace

bool ChangeForeColorSelected(PageDocument &doc, qint32 lColor)
{
    return ColourSelected(doc, lColor, &clsSpecRect::lBorderColor, &clsSpecFormControl::lForeColor);
}

bool ChangeBackColorSelected(PageDocument &doc, qint32 lColor)
{
    return ColourSelected(doc, lColor, &clsSpecRect::lBackColor, &clsSpecFormControl::lBackColor);
}

// ---- transformed pictures ------------------------------------------------------

bool ReturnToPreviousObject(PageDocument &doc, const GridRule &grid)
{
    clsObjInfo *picture = SingleSelected(doc);
    const clsSpecPicture *spec = picture ? picture->Picture() : nullptr;
    // Only a single selected picture that still holds the object it was made from can go back.
    if (!spec || !spec->oOldObject)
        return false;
    clsPage &page = doc.Page();
    SelectAll(page, false);
    // The page gets a copy: the history's snapshots share the previous
    // object with this picture and must keep it as it was.
    auto previous = std::make_unique<clsObjInfo>();
    CopyObject(*spec->oOldObject, *previous);
    // previous takes the picture's id and rectangle, so it stands where the picture stood.
    previous->sId = picture->sId;
    SetObjectRect(*previous, picture->lLeft, picture->lTop, picture->lRight, picture->lBottom, grid);
    previous->bSelected = true;
    page.CollObjects[std::size_t(doc.FirstSelected())] = std::move(previous);
    doc.MarkChanged();
    return true;
}

bool TransformToPicture(PageDocument &doc, const Settings &settings, TempFolder &temp, TextMetricsCache *fonts)
{
    clsObjInfo *object = SingleSelected(doc);
    if (!object || (object->iObjectType() != kTypeLabel && object->iObjectType() != kTypeRect))
        return false;
    auto picture = std::make_unique<clsObjInfo>();
    picture->CreateType(kTypePicture);
    picture->sId = object->sId;
    picture->bMove = object->bMove;
    picture->bResizeX = object->bResizeX;
    picture->bResizeY = object->bResizeY;
    picture->bVisibleForHTML = object->bVisibleForHTML;
    picture->iVisibleForEditor = object->iVisibleForEditor;
    // The 100 by 100 rectangle is provisional: after rendering, right and bottom are set from the
    // picture's rendered width and height, so only the top-left corner remains.
    SetObjectRect(*picture, object->lLeft, object->lTop, object->lLeft + 100, object->lTop + 100,
                  GridRule{settings.bGridAlign, settings.lGridWidth});
    // Labels and rectangles have separate renderers; only the label renderer is given the font
    // cache.
    const bool done = object->iObjectType() == kTypeLabel
                          ? TransformLabelToPicture(*object, *picture, settings, temp, fonts)
                          : TransformRectToPicture(*object, *picture, settings, temp);
    // A failed rendering keeps the object as it was.
    if (!done)
        return false;
    const clsSpecPicture &spec = *picture->Picture();
    picture->lRight = picture->lLeft + spec.lWidth;
    picture->lBottom = picture->lTop + spec.lHeight;
    SelectAll(doc.Page(), false);
    picture->bSelected = true;
    doc.Page().CollObjects[std::size_t(doc.FirstSelected())] = std::move(picture);
    doc.MarkChanged();
    return true;
}

// ---- ready-made objects and the system clipboard ----------------------------

namespace {

// Deselects the page's objects and appends the object, selected, with the
// rectangle set through the grid rule.
void AddSelected(clsPage &page, std::unique_ptr<clsObjInfo> object, QRect rect, const GridRule &grid)
{
    SelectAll(page, false);
    // QRect::right() is left() + width() - 1, so the far corner is computed from width and height
    // instead.
    SetObjectRect(*object, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(), grid);
    object->bSelected = true;
    page.CollObjects.push_back(std::move(object));
}

} // namespace

bool InsertSupportButton(PageDocument &doc, int button, QPoint viewOrigin, const GridRule &grid, TempFolder &temp)
{
    std::unique_ptr<clsObjInfo> object = MakeSupportButton(button, doc.Page(), viewOrigin, temp);
    if (!object)
        return false;
    // The button gets the fixed support-button size, placed at the view's top-left.
    const QRect rect(viewOrigin, QSize(kSupportButtonWidth, kSupportButtonHeight));
    AddSelected(doc.Page(), std::move(object), rect, grid);
    doc.MarkChanged();
    return true;
}

bool CopySpecial(PageDocument &doc, QClipboard &clipboard, Interaction &ui)
{
    auto &list = doc.Page().CollObjects;
    // Only the first selected object is used, whatever else is selected; an index outside the list
    // gives false.
    if (doc.FirstSelected() < 0 || std::size_t(doc.FirstSelected()) >= list.size())
        return false;
    clsObjInfo &object = *list[std::size_t(doc.FirstSelected())];
    if (const clsSpecLabel *label = object.Label()) {
        clipboard.clear();
        clipboard.setText(label->sText);
        return true;
    }
    // Pictures go through CopyPictureToClipboard; any other object type copies nothing and gives
    // false.
    if (object.Picture())
        return CopyPictureToClipboard(object, clipboard, ui);
    return false;
}

bool PasteSpecialAvailable(const QMimeData *data)
{
    return data && (data->hasText() || ClipboardHoldsPicture(data));
}

bool PasteSpecial(PageDocument &doc, const QMimeData *data, QPoint viewOrigin, const GridRule &grid, TempFolder &temp)
{
    if (!data)
        return false;
    clsPage &page = doc.Page();
    // Both new objects start from a 200 by 100 rectangle set 10 pixels in from the view's
    // top-left; a picture's size is then replaced by its own.
    const QRect rect(viewOrigin + QPoint(10, 10), QSize(200, 100));
    bool added = false;
    if (data->hasText()) {
        // Text passes through AnsiText before tabs become four blanks; the same string fills both
        // sText and sFormattedText.
        QString text = AnsiText(data->text());
        text.replace(QLatin1Char('\t'), QStringLiteral("    "));
        auto label = std::make_unique<clsObjInfo>();
        label->CreateType(kTypeLabel);
        // The label's id is assigned before it joins the page; the picture's id is then chosen
        // with the label already there.
        label->AssignNewWidgetID(page);
        label->Label()->sText = text;
        label->Label()->sFormattedText = text;
        AddSelected(page, std::move(label), rect, grid);
        added = true;
    }
    if (ClipboardHoldsPicture(data)) {
        auto picture = std::make_unique<clsObjInfo>();
        picture->CreateType(kTypePicture);
        picture->AssignNewWidgetID(page);
        SetObjectRect(*picture, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(), grid);
        PastePictureFromClipboard(*picture, data, temp);
        const clsSpecPicture &spec = *picture->Picture();
        picture->lRight = picture->lLeft + spec.lWidth;
        picture->lBottom = picture->lTop + spec.lHeight;
        picture->bProportion = true;
        // Deselecting here is what leaves only the picture selected when text and a picture arrive
        // together.
        SelectAll(page, false);
        picture->bSelected = true;
        page.CollObjects.push_back(std::move(picture));
        added = true;
    }
    if (added)
        doc.MarkChanged();
    return added;
}

// ---- imported page files -----------------------------------------------------

clsObjInfo *InsertImportedPage(PageDocument &doc, const QString &path, Interaction &ui, TempFolder &temp)
{
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(kTypeQOBFile);
    object->QOBFile()->sAbsolutePath = path;
    // An empty base is passed here, whereas RefreshImportedPage passes the document's file name.
    if (!LoadImportedPage(*object, QString(), ui, temp))
        return nullptr;
    RepositionImportedPage(*object);
    clsPage &page = doc.Page();
    // The id is assigned against the page before the object joins it.
    object->AssignNewWidgetID(page);
    page.CollObjects.push_back(std::move(object));
    doc.MarkChanged();
    // The object was moved into the list, so the new object is reached through back().
    return page.CollObjects.back().get();
}

bool ChooseImportedFile(PageDocument &doc, clsObjInfo &object, const QString &path, Interaction &ui, TempFolder &temp)
{
    clsSpecQOBFile *spec = object.QOBFile();
    if (!spec)
        return false;
    // The former page and path are saved so that a failed load can put both back.
    auto oldPage = spec->oPage;
    const QString oldPath = spec->sAbsolutePath;
    spec->sAbsolutePath = path;
    if (!LoadImportedPage(object, QString(), ui, temp)) {
        spec->oPage = std::move(oldPage);
        spec->sAbsolutePath = oldPath;
        return false;
    }
    RepositionImportedPage(object);
    doc.MarkChanged();
    // The id check runs after the new file's objects are in place.
    CheckPageIds(doc.Page(), ui);
    return true;
}

bool SetImportedPageLocked(PageDocument &doc, clsObjInfo &object, bool locked)
{
    if (object.iObjectType() != kTypeQOBFile)
        return false;
    // bMove is the opposite of locked, so the object changes only when the two are equal. Example:
    // locking a movable object changes it and clears bMove; locking one already locked changes
    // nothing but still repositions it, so true is returned.
    const bool changed = object.bMove == locked;
    object.bMove = !locked;
    if (changed)
        doc.MarkChanged();
    if (locked)
        RepositionImportedPage(object);
    return changed || locked;
}

bool RefreshImportedPage(PageDocument &doc, clsObjInfo &object, Interaction &ui, TempFolder &temp)
{
    if (object.iObjectType() != kTypeQOBFile)
        return false;
    // The document's file name is passed as the base for reading the file again.
    if (!LoadImportedPage(object, doc.FileName(), ui, temp))
        return false;
    // The page is marked changed only when the user agrees to reposition.
    if (ui.Ask(TranslateMessage(QStringLiteral("0402"), QStringLiteral("Reposition Object?"))) == Interaction::Answer::Yes) {
        RepositionImportedPage(object);
        doc.MarkChanged();
    }
    CheckPageIds(doc.Page(), ui);
    return true;
}

clsObjInfo *SingleSelected(PageDocument &doc)
{
    auto &list = doc.Page().CollObjects;
    // Null unless exactly one object is selected and FirstSelected indexes the list.
    if (doc.SelectedCount() != 1 || doc.FirstSelected() < 0 || std::size_t(doc.FirstSelected()) >= list.size())
        return nullptr;
    return list[std::size_t(doc.FirstSelected())].get();
}

} // namespace qob
