/*
 * Works on pages and their objects. It looks objects up by qualified id ("[prefix]id", or the
 * plain id when the prefix is blank), copies objects and pages, sorts objects, renames id
 * references inside event and label texts, reports duplicate ids, lists pictures, and converts
 * colours and small texts. FindIn, CollectConflicts and ListPictures go depth first into the page
 * imported by each object of type kTypeQOBFile. They keep the chain of pages being walked in a
 * PagePath, so an import that leads back into that chain is skipped instead of being followed
 * endlessly. Each public walk starts with an empty path.
 */
#include "model/ObjectOperations.h"

#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/QobError.h"

#include <QHash>
#include <algorithm>

namespace qob {

namespace {

// An empty text also counts as blank, so an empty prefix leaves ids unqualified.
bool IsBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
}

// Only the space character is trimmed; tabs and other whitespace stay.
QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// The imported page of an object of type 9; null for any other object.
const clsPage *ImportedPage(const clsObjInfo &object)
{
    if (object.iObjectType() != kTypeQOBFile)
        return nullptr;
    const clsSpecQOBFile *spec = object.QOBFile();
    // An object of type 9 without a specification or without a loaded page also gives null.
    return spec ? spec->oPage.get() : nullptr;
}

// The pages on the current walk path: an import chain that leads back to a
// page already being walked is not followed again.
using PagePath = std::vector<const clsPage *>;

bool OnPath(const PagePath &path, const clsPage *page)
{
    return std::find(path.begin(), path.end(), page) != path.end();
}

// Searches depth first in list order. An object that matches wins over anything imported by a
// later object, and the first match ends the whole walk. Each page's objects are compared
// case-sensitively with that page's own prefix, without building the qualified string. Example:
// with prefix "p", the text "[p]btn" matches the object "btn" on that page only. The page is
// popped before returning, so the caller's path is unchanged.
clsObjInfo *FindIn(const QString &text, const clsPage &page, PagePath &path)
{
    path.push_back(&page);
    const bool prefixed = !IsBlank(page.sPrefix);
    const QString head = prefixed ? QLatin1Char('[') + page.sPrefix + QLatin1Char(']') : QString();
    clsObjInfo *found = nullptr;
    for (const auto &object : page.CollObjects) {
        const bool match = prefixed ? (text.size() == head.size() + object->sId.size() && text.startsWith(head)
                                       && QStringView(text).mid(head.size()) == object->sId)
                                    : text == object->sId;
        if (match) {
            found = object.get();
            break;
        }
        // An object of type 9 is compared with text itself before its imported page is searched.
        const clsPage *inner = ImportedPage(*object);
        if (inner && !OnPath(path, inner)) {
            found = FindIn(text, *inner, path);
            if (found)
                break;
        }
    }
    path.pop_back();
    return found;
}

// Replaces, in text, every occurrence of sep6 + oldId that is followed by the
// separator 6 or 5 by sep6 + newId. The separator after an id is left in place,
// so an id that immediately follows another renamed one is found too.
bool RenameInText(QString &text, const QString &oldId, const QString &newId)
{
    const QString find = QChar(6) + oldId;
    qsizetype at = text.indexOf(find);
    if (at < 0)
        return false;
    QString result;
    qsizetype copied = 0;
    while (at >= 0) {
        const qsizetype after = at + find.size();
        // An occurrence is replaced only when a separator follows, so "ab" is not touched when
        // renaming "a", nor is an id at the very end of the text. Example: characters 6 a 6 b 5,
        // with oldId "a" and newId "x", become 6 x 6 b 5. The search resumes at the kept
        // separator.
        if (after < text.size() && (text.at(after) == QChar(6) || text.at(after) == QChar(5))) {
            result += QStringView(text).mid(copied, at - copied);
            result += QChar(6);
            result += newId;
            copied = after;
            at = text.indexOf(find, after);
        } else {
            // Not a whole id, so move one character on and search again.
            at = text.indexOf(find, at + 1);
        }
    }
    // When nothing was replaced, text is left untouched and false is returned.
    if (copied == 0)
        return false;
    result += QStringView(text).mid(copied);
    text = result;
    return true;
}

QString FillTemplate(const QString &lineTemplate, const QString (&values)[4])
{
    // One pass, so a value that itself holds "%2" stays as it is.
    QString out;
    out.reserve(lineTemplate.size());
    // %1 to %4 take values[0] to values[3]. A % before any other character, or at the very end, is
    // copied as it is.
    for (qsizetype i = 0; i < lineTemplate.size(); ++i) {
        const QChar c = lineTemplate.at(i);
        if (c == u'%' && i + 1 < lineTemplate.size()) {
            const QChar d = lineTemplate.at(i + 1);
            if (d >= u'1' && d <= u'4') {
                out += values[d.unicode() - u'1'];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Records each qualified id under its lowercased form, so ids that differ only in case collide.
// The first object seen keeps its entry. Each later one adds a line with %1 the first qualified
// id, %2 its path, %3 the later object's own unprefixed id and %4 its path. Paths grow by "/" plus
// the importing object's id, as in "Page/menu". Objects of type 9 are only descended into and
// never recorded.
void CollectConflicts(const clsPage &page, const QString &path, const QString &lineTemplate,
                      QHash<QString, qsizetype> &seenIndex, QStringList &seenIds, QStringList &seenPaths,
                      QString &report, PagePath &pages)
{
    pages.push_back(&page);
    for (const auto &object : page.CollObjects) {
        if (object->iObjectType() == kTypeQOBFile) {
            const clsPage *inner = ImportedPage(*object);
            if (inner && !OnPath(pages, inner))
                CollectConflicts(*inner, path + QLatin1Char('/') + object->sId, lineTemplate, seenIndex,
                                 seenIds, seenPaths, report, pages);
            continue;
        }
        const QString qualified = QualifiedId(page.sPrefix, object->sId);
        const QString key = qualified.toLower();
        const auto it = seenIndex.constFind(key);
        if (it == seenIndex.cend()) {
            seenIndex.insert(key, seenIds.size());
            seenIds << qualified;
            seenPaths << path;
        } else {
            const QString values[4] = {seenIds.at(*it), seenPaths.at(*it), object->sId, path};
            report += FillTemplate(lineTemplate, values);
            report += QStringLiteral("\r\n");
        }
    }
    pages.pop_back();
}

// Lists each picture as its qualified id, optionally followed by " (Picture)" and " (importId)".
// With descend, pictures of imported pages are listed too. They are tagged with the id of the
// object that directly imports them, not the whole chain. StripIdSuffix and PlainId take such
// entries apart again.
void ListPictures(const clsPage &page, const QString &importId, bool descend, bool withType, QStringList &list,
                  PagePath &pages)
{
    pages.push_back(&page);
    for (const auto &object : page.CollObjects) {
        if (object->iObjectType() == kTypePicture) {
            QString entry = QualifiedId(page.sPrefix, object->sId);
            if (withType)
                entry += QStringLiteral(" (Picture)");
            if (!importId.isEmpty())
                entry += QStringLiteral(" (") + importId + QLatin1Char(')');
            list << entry;
        } else if (descend) {
            const clsPage *inner = ImportedPage(*object);
            if (inner && !OnPath(pages, inner))
                ListPictures(*inner, object->sId, descend, withType, list, pages);
        }
    }
    pages.pop_back();
}

} // namespace

// ---- ids -------------------------------------------------------------------

QString ObjectTypeName(qint32 type)
{
    // Unknown types give "?" instead of failing.
    switch (type) {
    case kTypeLabel: return QStringLiteral("Label");
    case kTypeRect: return QStringLiteral("Rect");
    case kTypePicture: return QStringLiteral("Picture");
    case kTypeText: return QStringLiteral("Text");
    case kTypeHTML: return QStringLiteral("Html");
    case kTypeButton: return QStringLiteral("Button");
    case kTypeQOBFile: return QStringLiteral("QOBFile");
    default: return QStringLiteral("?");
    }
}

QString QualifiedId(const QString &prefix, const QString &id)
{
    if (IsBlank(prefix))
        return id;
    return QLatin1Char('[') + prefix + QLatin1Char(']') + id;
}

clsObjInfo *FindObjectByQualifiedId(const QString &text, const clsPage &page)
{
    PagePath path;
    return FindIn(text, page, path);
}

bool ObjectIdExists(const QString &text, const clsPage &page)
{
    return FindObjectByQualifiedId(text, page) != nullptr;
}

QPoint ShadowOffset(int width, int grade)
{
    // Only the eight multiples of 45 from 0 to 315 give an offset; any other grade gives (0, 0).
    // Example: width 3 and grade 135 give (-3, -3).
    switch (grade) {
    case 0: return {width, 0};
    case 45: return {width, -width};
    case 90: return {0, -width};
    case 135: return {-width, -width};
    case 180: return {-width, 0};
    case 225: return {-width, width};
    case 270: return {0, width};
    case 315: return {width, width};
    default: return {0, 0};
    }
}

// ---- copying and sorting ---------------------------------------------------

void CopyObject(const clsObjInfo &source, clsObjInfo &target)
{
    // Copying an object onto itself changes nothing.
    if (&source == &target)
        return;

    // Build the new specification aside, so that a failure leaves target as
    // it was and a source reached through target (oOldObject) stays readable.
    clsObjInfo fresh;
    fresh.CreateType(source.iObjectType());

    switch (source.iObjectType()) {
    case kTypeLabel:
        if (source.Label()) {
            *fresh.Label() = *source.Label();
            // The label editor's working field stays behind.
            fresh.Label()->sEvents.clear();
        }
        break;
    case kTypeRect:
        if (source.Rect())
            *fresh.Rect() = *source.Rect();
        break;
    case kTypePicture: {
        // Everything but the bitmaps (the copy reloads them from the shared
        // temporary picture file) and the record of the last export.
        const clsSpecPicture *s = source.Picture();
        clsSpecPicture *t = fresh.Picture();
        // Without a source specification, the copy keeps the fresh specification that CreateType
        // made.
        if (s) {
            t->sOrigFileName = s->sOrigFileName;
            t->sTmpFileName = s->sTmpFileName;
            t->iTmpType = s->iTmpType;
            t->lWidth = s->lWidth;
            t->lHeight = s->lHeight;
            t->lWidthSmall = s->lWidthSmall;
            t->lHeightSmall = s->lHeightSmall;
            t->sALinkTo = s->sALinkTo;
            t->sATarget = s->sATarget;
            t->sAName = s->sAName;
            t->sAltText = s->sAltText;
            t->bTile = s->bTile;
            t->iExportType = s->iExportType;
            t->sEvents = s->sEvents;
            t->sExportName = s->sExportName;
            t->iJPEGQuality = s->iJPEGQuality;
            t->sRollOverImage = s->sRollOverImage;
            t->sRollClickImage = s->sRollClickImage;
            t->sEffects = s->sEffects;
            t->iBorderWidth = s->iBorderWidth;
            t->lBorderColor = s->lBorderColor;
            t->oOldObject = s->oOldObject;
        }
        break;
    }
    case kTypeText:
        if (source.Text())
            *fresh.Text() = *source.Text();
        break;
    case kTypeHTML:
        if (source.HTML())
            *fresh.HTML() = *source.HTML();
        break;
    case kTypeButton:
        if (source.Button())
            *fresh.Button() = *source.Button();
        break;
    case kTypeQOBFile:
        if (source.QOBFile())
            *fresh.QOBFile() = *source.QOBFile();
        break;
    default:
        break;
    }

    // Keep the source's old specification alive until the copy is complete:
    // it may be what the target held (a picture whose oOldObject is target).
    std::unique_ptr<clsSpec> previous = std::move(target.objSpec);
    // previous is released only when the function returns, after every value has been read from
    // source.
    target.AdoptSpec(source.iObjectType(), std::move(fresh.objSpec));

    target.sId = source.sId;
    target.lLeft = source.lLeft;
    target.lTop = source.lTop;
    target.lRight = source.lRight;
    target.lBottom = source.lBottom;
    target.bSelected = source.bSelected;
    target.bProportion = source.bProportion;
    target.dProp = source.dProp;
    target.iVisibleForEditor = source.iVisibleForEditor;
    target.bVisibleForHTML = source.bVisibleForHTML;
    target.bResizeX = source.bResizeX;
    target.bResizeY = source.bResizeY;
    target.bMove = source.bMove;
    target.oShadow.iShadowWidth = source.oShadow.iShadowWidth;
    target.oShadow.iShadowGrade = source.oShadow.iShadowGrade;
    target.oShadow.lShadowColor = source.oShadow.lShadowColor;
    target.oShadow.iShadowType = source.oShadow.iShadowType;
}

void CopyPage(const clsPage &source, clsPage &target, bool withObjects)
{
    // Copies colours, texts, the background object, oExport and the prefix.
    target.lPageLinkColor = source.lPageLinkColor;
    target.lPageALinkColor = source.lPageALinkColor;
    target.lPageVLinkColor = source.lPageVLinkColor;
    target.lPageBackColor = source.lPageBackColor;
    target.lPageForeColor = source.lPageForeColor;

    CopyObject(source.oPicBackGround, target.oPicBackGround);

    target.sPageTitle = source.sPageTitle;
    target.sPageDescription = source.sPageDescription;
    target.sPageAuthor = source.sPageAuthor;
    target.sPageCopyright = source.sPageCopyright;
    target.sPageHTMLHead = source.sPageHTMLHead;
    target.sPageHTMLEnd = source.sPageHTMLEnd;
    target.sPageTopCode = source.sPageTopCode;
    target.sPageBottomCode = source.sPageBottomCode;
    target.sPageKeywords = source.sPageKeywords;
    target.sEvents = source.sEvents;
    target.bInherits = source.bInherits;

    target.oExport = source.oExport;
    target.sPrefix = source.sPrefix;

    // With withObjects, the copies are appended after any objects target already holds; they do
    // not replace them.
    if (!withObjects)
        return;
    // Copy the source's objects as they are now, even when target is source.
    const std::size_t count = source.CollObjects.size();
    ObjectList copies;
    copies.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto copy = std::make_unique<clsObjInfo>();
        CopyObject(*source.CollObjects[i], *copy);
        copies.push_back(std::move(copy));
    }
    for (auto &copy : copies)
        target.CollObjects.push_back(std::move(copy));
}

std::unique_ptr<clsPage> SortedPageCopy(const clsPage &page, const std::function<void(clsObjInfo &)> &loadBackground)
{
    // The copy's size is taken from the background object's right and bottom edges.
    auto copy = std::make_unique<clsPage>(QSize(page.oPicBackGround.lRight, page.oPicBackGround.lBottom));
    CopyPage(page, *copy, true);
    // Only the copy is sorted, so page keeps its order. loadBackground, when given, runs last on
    // the copy's background.
    copy->CollObjects = SortObjects(std::move(copy->CollObjects));
    if (loadBackground)
        loadBackground(copy->oPicBackGround);
    return copy;
}

ObjectList SortObjects(ObjectList list)
{
    // Repeatedly taking the first object with the smallest top, then the
    // smallest left, is exactly a stable sort on (lTop, lLeft).
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
        if (a->lTop != b->lTop)
            return a->lTop < b->lTop;
        return a->lLeft < b->lLeft;
    });
    return list;
}

// Compares colours, the background picture's file names and type, the texts and the prefix. The
// page's objects, the picture's other values and oExport are not compared.
bool PagePropertiesDiffer(const clsPage &a, const clsPage &b)
{
    if (a.lPageLinkColor != b.lPageLinkColor || a.lPageALinkColor != b.lPageALinkColor
        || a.lPageVLinkColor != b.lPageVLinkColor || a.lPageBackColor != b.lPageBackColor
        || a.lPageForeColor != b.lPageForeColor)
        return true;

    const clsSpecPicture *pa = a.oPicBackGround.Picture();
    const clsSpecPicture *pb = b.oPicBackGround.Picture();
    const clsSpecPicture none;
    // A missing background specification compares as a default-constructed one.
    if (!pa)
        pa = &none;
    if (!pb)
        pb = &none;
    if (pa->sOrigFileName != pb->sOrigFileName || pa->sTmpFileName != pb->sTmpFileName
        || pa->iTmpType != pb->iTmpType)
        return true;

    return a.sPageTitle != b.sPageTitle || a.sPageDescription != b.sPageDescription
        || a.sPageAuthor != b.sPageAuthor || a.sPageCopyright != b.sPageCopyright
        || a.sPageHTMLEnd != b.sPageHTMLEnd || a.sPageHTMLHead != b.sPageHTMLHead
        || a.sPageTopCode != b.sPageTopCode || a.sPageBottomCode != b.sPageBottomCode
        || a.sPageKeywords != b.sPageKeywords || a.sEvents != b.sEvents || a.bInherits != b.bInherits
        || a.sPrefix != b.sPrefix;
}

// ---- renaming --------------------------------------------------------------

void RenameIdReferences(const QString &oldId, const QString &newId, clsPage &page)
{
    // Renames only the page's events, each label's formatted text, each picture's events and
    // roll-over image ids, and the events of text and button controls. Imported pages are not
    // visited. Roll-over ids must equal oldId exactly, with case.
    RenameInText(page.sEvents, oldId, newId);
    for (const auto &object : page.CollObjects) {
        switch (object->iObjectType()) {
        case kTypeLabel:
            if (clsSpecLabel *s = object->Label())
                RenameInText(s->sFormattedText, oldId, newId);
            break;
        case kTypePicture:
            if (clsSpecPicture *s = object->Picture()) {
                RenameInText(s->sEvents, oldId, newId);
                if (s->sRollOverImage == oldId)
                    s->sRollOverImage = newId;
                if (s->sRollClickImage == oldId)
                    s->sRollClickImage = newId;
            }
            break;
        case kTypeText:
        case kTypeButton:
            if (clsSpecFormControl *s = object->FormControl())
                RenameInText(s->sEvents, oldId, newId);
            break;
        default:
            break;
        }
    }
}

void RenamePrefixReferences(const QString &oldPrefix, const QString &newPrefix, clsPage &page)
{
    // Example: with oldPrefix "a" and newPrefix "b", each reference "[a]x" to an object x on this
    // page becomes "[b]x". A blank old prefix turns a plain "x" into "[b]x".
    QStringList ids;
    ids.reserve(qsizetype(page.CollObjects.size()));
    for (const auto &object : page.CollObjects)
        ids << object->sId;
    for (const QString &id : std::as_const(ids))
        RenameIdReferences(QualifiedId(oldPrefix, id), QualifiedId(newPrefix, id), page);
}

// ---- checks and lists ------------------------------------------------------

QString IdConflictReport(const clsPage &page, const QString &lineTemplate)
{
    QHash<QString, qsizetype> seenIndex;
    QStringList seenIds;
    QStringList seenPaths;
    QString report;
    PagePath pages;
    // An empty template falls back to the translated message 0021.
    const QString line = lineTemplate.isEmpty()
        ? TranslateMessage(QStringLiteral("0021"), QString::fromLatin1(kMsgSameId))
        : lineTemplate;
    // The top page's path is "Page". The report stays empty when no id repeats.
    CollectConflicts(page, QStringLiteral("Page"), line, seenIndex, seenIds, seenPaths, report, pages);
    return report;
}

void CheckPageIds(const clsPage &page, Interaction &ui, const QString &lineTemplate)
{
    const QString report = IdConflictReport(page, lineTemplate);
    // Nothing is shown when there are no conflicts.
    if (!report.isEmpty())
        ui.ShowIdConflicts(report);
}

void ListPictureIds(const clsPage &page, const QString &importId, bool descend, bool withType, QStringList &list)
{
    PagePath pages;
    ListPictures(page, importId, descend, withType, list, pages);
}

// ---- colours ---------------------------------------------------------------

QString ColorToHTML(qint32 color)
{
    // The colour is the low three bytes; the high byte (0x80 for system
    // colours, or stray bits) never reaches the HTML form.
    const quint32 v = quint32(color) & 0xFFFFFFu;
    // The low byte is written first. Example: colour 255 gives hex 0000FF and then "#FF0000".
    const QString hex = QStringLiteral("%1").arg(v, 6, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('#') + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

qint32 HTMLToColor(const QString &text)
{
    // Reverses ColorToHTML. Short texts are padded with zeros on the left, and only the first six
    // characters count. Example: "#FF0000" swaps to 0000FF, giving 255; "F" pads to 00000F and
    // gives 0x0F0000.
    QString s = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    if (s.size() < 6)
        s = QString(6 - s.size(), QLatin1Char('0')) + s;
    const QString swapped = s.mid(4, 2) + s.mid(2, 2) + s.mid(0, 2);
    qint32 value = 0;
    // Reading stops at the first character that is not a hex digit, keeping the value of the
    // digits before it.
    for (const QChar c : swapped) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value < 0 ? 0 : value;
}

// ---- text helpers ----------------------------------------------------------

namespace {
bool IsAsciiAlnum(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
} // namespace

QString KeepAlphanumeric(const QString &text)
{
    // Only ASCII letters and digits are kept; accented letters and other scripts are dropped.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (IsAsciiAlnum(c))
            out += c;
    return out;
}

QString MakeIdentifier(const QString &text)
{
    // Example: "my-id 2!" becomes "my_id2".
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'-')
            c = u'_';
        if (IsAsciiAlnum(c) || c == u'_')
            out += c;
    }
    return out;
}

QString StripIdSuffix(const QString &text)
{
    // Cuts at the first " (", as ListPictures adds, then trims spaces. Example: "[p]pic (Picture)
    // (menu)" gives "[p]pic".
    const qsizetype at = text.indexOf(QStringLiteral(" ("));
    return TrimBlanks(at < 0 ? text : text.left(at));
}

QString PlainId(const QString &text)
{
    // Brackets are removed wherever they stand, so "[p]pic" gives "ppic".
    QString out = StripIdSuffix(text);
    out.remove(QLatin1Char('['));
    out.remove(QLatin1Char(']'));
    return out;
}

QString PlainQualifiedId(const QString &prefix, const QString &id)
{
    return PlainId(QualifiedId(prefix, id));
}

int FindInList(const QString &text, const QStringList &list, bool ignoreCase)
{
    // Returns the 1-based position of the first equal entry, or 0 when there is none. With
    // ignoreCase, both sides are lowercased.
    const QString wanted = ignoreCase ? text.toLower() : text;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if ((ignoreCase ? list.at(i).toLower() : list.at(i)) == wanted)
            return int(i + 1);
    }
    return 0;
}

QString RepeatText(int count, const QString &text)
{
    // A count of zero or less gives an empty text.
    if (count < 1)
        return QString();
    return text.repeated(count);
}

QString TrimBackslashes(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every leading and trailing backslash is removed, so a text made only of backslashes becomes
    // empty.
    while (begin < end && text.at(begin) == u'\\')
        ++begin;
    while (end > begin && text.at(end - 1) == u'\\')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace qob
