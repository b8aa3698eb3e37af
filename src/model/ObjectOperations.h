#pragma once
// Operations on whole objects and pages, and the small id, colour and text
// helpers shared across the program.
#include "model/clsObjInfo.h"
#include "model/clsPage.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace qob {

class Interaction;

using ObjectList = std::vector<std::unique_ptr<clsObjInfo>>;

// ---- ids -------------------------------------------------------------------

// The id stem of a type code: "Label", "Rect", "Picture", "Text", "Html",
// "Button", "QOBFile"; "?" for any other code.
QString ObjectTypeName(qint32 type);

// "[" + prefix + "]" + id when the prefix is not blank (the prefix as stored,
// not trimmed), else id.
QString QualifiedId(const QString &prefix, const QString &id);

// The first object, in list order, whose qualified id (with the prefix of the
// page being walked) equals text exactly. An imported page file object that
// does not match itself has its imported page searched, with that page's own
// prefix, before the walk goes on. A page that (through a chain of imports)
// imports itself is not searched again. Null when nothing matches.
clsObjInfo *FindObjectByQualifiedId(const QString &text, const clsPage &page);

// FindObjectByQualifiedId reduced to yes or no.
bool ObjectIdExists(const QString &text, const clsPage &page);

// The shadow offset (dx, dy) for a shadow of width w and direction grade:
// 0 (w,0), 45 (w,-w), 90 (0,-w), 135 (-w,-w), 180 (-w,0), 225 (-w,w),
// 270 (0,w), 315 (w,w); any other grade (0,0).
QPoint ShadowOffset(int width, int grade);

// ---- copying and sorting ---------------------------------------------------

// Makes target a copy of source (target's previous content is overwritten).
// The drag offsets and the picture's bitmaps are not copied; a label's sEvents
// stays empty; oOldObject of pictures and oPage of imported page files are
// shared with the source. Throws QobError(kErrUnknown) when the source has no
// known type; target is then unchanged.
void CopyObject(const clsObjInfo &source, clsObjInfo &target);

// Copies the page properties, the background object (CopyObject), shares the
// source's oExport and, with withObjects, appends a copy of every object of
// the source to target's list.
void CopyPage(const clsPage &source, clsPage &target, bool withObjects);

// A new page: a copy of the page with its objects sorted by SortObjects. The
// page is not changed. The model cannot load pictures; loadBackground, when
// given, is called on the copy's background object (pass EnsurePictureLoaded
// of the picture engine to have its bitmaps loaded, as the exporter needs).
std::unique_ptr<clsPage> SortedPageCopy(const clsPage &page,
                                        const std::function<void(clsObjInfo &)> &loadBackground = {});

// The objects ordered by lTop, then lLeft; objects with the same top and
// left keep their order. Consumes the list.
ObjectList SortObjects(ObjectList list);

// True when any page property that the page properties dialog edits differs
// (colours, background file fields, texts, sEvents, bInherits, sPrefix).
bool PagePropertiesDiffer(const clsPage &a, const clsPage &b);

// ---- renaming --------------------------------------------------------------

// Renames references to the qualified id oldId into newId in the page's
// sEvents, in labels' sFormattedText and pictures', text inputs' and buttons'
// sEvents (where the id stands between the separators 6 and 6 or 5), and in
// pictures' sRollOverImage / sRollClickImage equal to oldId. Imported pages
// are not touched.
void RenameIdReferences(const QString &oldId, const QString &newId, clsPage &page);

// RenameIdReferences for every object of the page, from its qualified id with
// oldPrefix to its qualified id with newPrefix.
void RenamePrefixReferences(const QString &oldPrefix, const QString &newPrefix, clsPage &page);

// ---- checks and lists ------------------------------------------------------

// English text of message 0021, the line of the id-conflict report:
// %1 id seen before, %2 its page path, %3 this object's id, %4 this path.
inline constexpr char kMsgSameId[] = "'%1' ('%2') has the same id of '%3' ('%4').";

// The id-conflict report of the page and the pages it imports (ids compared
// ignoring case; main page path "Page", imported pages "Page/<importing id>").
// Each line is message 0021 with %1..%4 filled in (in one pass), followed by
// CR LF; "" when no id clashes. lineTemplate replaces the message; when it is
// empty, message 0021 of the active language is used.
QString IdConflictReport(const clsPage &page, const QString &lineTemplate = QString());

// Shows IdConflictReport through ui.ShowIdConflicts when it is not empty.
void CheckPageIds(const clsPage &page, Interaction &ui, const QString &lineTemplate = QString());

// Appends an entry for every picture of the page, in order: its qualified id,
// + " (Picture)" with withType, + " (" + importId + ")" when importId is not
// empty. With descend, imported pages are listed too, with the importing
// object's sId as their import id.
void ListPictureIds(const clsPage &page, const QString &importId, bool descend, bool withType,
                    QStringList &list);

// ---- colours ---------------------------------------------------------------

// 0x00BBGGRR -> "#RRGGBB" (upper case). Only the low three bytes count: the
// high byte (0x80 for system colours) never reaches the HTML form.
QString ColorToHTML(qint32 color);
// "#RRGGBB" (the "#" optional, short texts padded with zeros in front) ->
// 0x00BBGGRR; reading stops at the first non-hex digit; never negative.
qint32 HTMLToColor(const QString &text);

// ---- text helpers ----------------------------------------------------------

// Keeps only a-z, A-Z, 0-9.
QString KeepAlphanumeric(const QString &text);
// "-" becomes "_", then keeps only a-z, A-Z, 0-9 and "_".
QString MakeIdentifier(const QString &text);
// The text before the first " (", trimmed.
QString StripIdSuffix(const QString &text);
// StripIdSuffix without any "[" or "]".
QString PlainId(const QString &text);
// PlainId(QualifiedId(prefix, id)): prefix and id joined.
QString PlainQualifiedId(const QString &prefix, const QString &id);
// 1-based index of the first entry equal to text (lower-cased both when
// ignoreCase); 0 when none.
int FindInList(const QString &text, const QStringList &list, bool ignoreCase);
// text repeated count times; "" for count < 1.
QString RepeatText(int count, const QString &text);
// Removes every "\" at the start and at the end.
QString TrimBackslashes(const QString &text);

} // namespace qob
