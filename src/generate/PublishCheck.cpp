/*
 * Checks a page before publishing and returns its findings: refused export names, objects over the
 * left or top edge, events acting on ids the page lacks, pictures without alternative text or
 * stored much larger than shown, text in the colour behind it, and input controls lying over each
 * other. One Checker runs the checks from Run in a fixed order: export names and page events, then
 * opaque rectangles are gathered and indexed on a grid of cells around the labels, then each
 * object in stacking order, then the overlap sweep. Each finding records the stacking position
 * current when it was added, and Run sorts stably by it, so page findings come first and each
 * object's findings stay together. Event targets resolve through a QualifiedIdIndex built once for
 * the page.
 */
#include "generate/PublishCheck.h"

#include "generate/ObjectLookup.h"
#include "model/LabelTextFormat.h"
#include "model/ObjectOperations.h"
#include "model/clsExport.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/ExportNames.h"
#include "services/Language.h"

#include <QFileInfo>
#include <QHash>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>

namespace qob {

namespace {

// Events splits a list into entries at this character, skipping empty ones, and each entry into
// fields at kFieldSep.
constexpr QChar kEntryEnd{5};
constexpr QChar kFieldSep{6};

using Kind = PublishFinding::Kind;

// Formats the two sides as "400 x 300" for message 0332.
QString Size(qint64 width, qint64 height)
{
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

// An object's box; right and bottom lie outside it.
QRect Box(const clsObjInfo &o)
{
    // QRect's corner constructor includes both corners, so 1 is taken off: lLeft 10 and lRight 20
    // give a box 10 wide whose right() is 19, and objects that only touch do not intersect.
    return QRect(QPoint(o.lLeft, o.lTop), QPoint(o.lRight - 1, o.lBottom - 1));
}

// The events of an object (or the page), with the links of a label's text.
QStringList EventLists(const clsObjInfo *object, const clsPage &page)
{
    // A null object stands for the page, whose own events form one list.
    if (!object)
        return {page.sEvents};
    // Pictures, texts and buttons each carry one event list; labels can yield several, one per
    // distinct list in their text, and other objects yield none.
    if (const clsSpecPicture *p = object->Picture())
        return {p->sEvents};
    if (const clsSpecText *t = object->Text())
        return {t->sEvents};
    if (const clsSpecButton *b = object->Button())
        return {b->sEvents};
    QStringList lists;
    if (const clsSpecLabel *l = object->Label()) {
        const QString &text = l->sFormattedText;
        TextFormat format;
        // pos is 1-based as ParseFormatCode takes it; the loop relies on that call moving pos past
        // the code, while plain characters are stepped over one at a time.
        int pos = 1;
        try {
            while (pos <= text.size()) {
                if (text.at(pos - 1) != kCodeStart) {
                    ++pos;
                    continue;
                }
                ParseFormatCode(text, pos, format);
                // Each distinct list is kept once, however many codes carry it.
                if (!format.sEvents.isEmpty() && !lists.contains(format.sEvents))
                    lists << format.sEvents;
            }
        } catch (const std::exception &) {
            // An unreadable text is the label's own problem, shown where it
            // is edited.
        }
    }
    return lists;
}

// Holds what one run of the checks shares: the findings with their sort keys, the stacking
// position being checked, the opaque rectangles with their grid, and the input boxes for the
// overlap sweep. Run moves the findings out into its result.
class Checker {
public:
    // m_ids indexes the page once here, so every event target is a hash look-up rather than a walk
    // of the page.
    explicit Checker(const clsPage &page) : m_page(page), m_ids(page) {}

    std::vector<PublishFinding> Run()
    {
        // m_current is still 0 here, so these findings and those of the page's events sort first.
        ExportNames();
        Events(nullptr, QString());
        // With a background picture whose getHDC() is set, the page colour counts as hidden, and a
        // label over no rectangle then gets no colour check.
        const bool pageColourShows = !(m_page.oPicBackGround.Picture() && m_page.oPicBackGround.Picture()->getHDC());
        // The visible, non-transparent rectangles are gathered in stacking order before any label
        // is checked, because IndexRectangles needs all of them first.
        for (std::size_t i = 0; i < m_page.CollObjects.size(); ++i) {
            const clsObjInfo &o = *m_page.CollObjects[i];
            if (const clsSpecRect *r = o.iObjectType() == kTypeRect ? o.Rect() : nullptr;
                r && !r->bTransparent && o.bVisibleForHTML)
                m_opaque.push_back({i, Box(o), r->lBackColor});
        }
        IndexRectangles();
        for (std::size_t i = 0; i < m_page.CollObjects.size(); ++i) {
            const clsObjInfo &o = *m_page.CollObjects[i];
            // Findings added while this object is checked carry i + 1, keeping 0 for the page.
            m_current = i + 1;
            const QString id = QualifiedId(m_page.sPrefix, o.sId);
            Placement(o, id);
            Events(&o, id);
            switch (o.iObjectType()) {
            case kTypePicture: Picture(o, id); break;
            case kTypeLabel: Label(o, id, i, pageColourShows); break;
            case kTypeText:
            case kTypeButton: Control(o, id); break;
            default: break;
            }
        }
        // Overlaps runs once every control is collected and sets m_current for each pair itself.
        Overlaps();
        // In stacking order, the page's own findings first.
        std::vector<std::size_t> order(m_findings.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        // Stable sort on the stacking key: findings A, B, C, D with keys 0, 3, 1, 3 come out A, C,
        // B, D, so the overlap findings appended last move in with their upper object and each
        // object's findings keep the order they were added in.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return m_orderOf[a] < m_orderOf[b]; });
        std::vector<PublishFinding> sorted;
        sorted.reserve(order.size());
        for (const std::size_t k : order)
            sorted.push_back(std::move(m_findings[k]));
        return sorted;
    }

private:
    void Add(Kind kind, const QString &id, const QString &text)
    {
        // Every finding goes through here, so m_findings and m_orderOf stay the same length, index
        // for index.
        m_findings.push_back({kind, id, text});
        m_orderOf.push_back(m_current);
    }

    void ExportNames()
    {
        const clsExport &e = *m_page.oExport;
        for (const QString &path : {e.sExportedFile, e.sExportedIncludeFile}) {
            // Only the file-name part of each exported path is checked; an empty name, as for an
            // unset path, is skipped.
            const QString name = QFileInfo(path).fileName();
            if (!name.isEmpty() && !IsSafeExportName(name))
                Add(Kind::RefusedName, QString(),
                    TranslateMessageWith(QStringLiteral("0335"),
                                         QStringLiteral("The page is exported as '%1', a name that export refuses "
                                                        "(quotes, \"<\", \">\", control characters or line breaks)."),
                                         PrintableName(name)));
        }
    }

    void Placement(const clsObjInfo &o, const QString &id)
    {
        // Only the left and top edges are checked; an object past the right or bottom edge is not
        // reported.
        if (o.lLeft >= 0 && o.lTop >= 0)
            return;
        // Wholly off when its right or bottom is at or before 0, since right and bottom lie
        // outside the box: lLeft -30 with lRight 0 is wholly off, with lRight 1 only partly.
        const bool wholly = o.lRight <= 0 || o.lBottom <= 0;
        Add(Kind::OffPage, id,
            wholly ? TranslateMessageWith(QStringLiteral("0333"),
                                          QStringLiteral("'%1' lies off the page, left of or above its edge."), id)
                   : TranslateMessageWith(QStringLiteral("0334"),
                                          QStringLiteral("'%1' lies partly off the page, over its left or top edge."),
                                          id));
    }

    void Events(const clsObjInfo *o, const QString &id)
    {
        QStringList missing;
        for (const QString &events : EventLists(o, m_page)) {
            for (const QString &entry : events.split(kEntryEnd, Qt::SkipEmptyParts)) {
                const QStringList fields = entry.split(kFieldSep);
                // Field 1 names the action; Show, Hide and Move act on field 2, SetImage on fields
                // 2 and 3, and other actions are not checked. value() gives an empty string for a
                // missing field.
                const QString action = fields.value(1);
                QStringList targets;
                if (action == QLatin1String("Show") || action == QLatin1String("Hide") ||
                    action == QLatin1String("Move"))
                    targets << fields.value(2);
                else if (action == QLatin1String("SetImage"))
                    targets << fields.value(2) << fields.value(3);
                for (const QString &target : targets)
                    if (!m_ids.Find(StripIdSuffix(target)) && !missing.contains(target))
                        missing << target;
            }
        }
        // The page's findings carry an empty id; their message names the page through message
        // 0338.
        const QString who = o ? id : TranslateMessage(QStringLiteral("0338"), QStringLiteral("The page"));
        for (const QString &target : missing)
            Add(Kind::MissingTarget, id,
                TranslateMessageWith(QStringLiteral("0331"),
                                     QStringLiteral("An event of '%1' acts on '%2', which is not on the page."), who,
                                     PrintableName(target)));
    }

    void Picture(const clsObjInfo &o, const QString &id)
    {
        const clsSpecPicture *p = o.Picture();
        if (!p)
            return;
        // Alternative text of only spaces counts as none.
        if (p->sAltText.trimmed().isEmpty())
            Add(Kind::NoAltText, id,
                TranslateMessageWith(QStringLiteral("0330"), QStringLiteral("The picture '%1' has no alternative text."),
                                     id));
        // qint64 keeps the differences from overflowing; both stored sides must be more than twice
        // the shown ones: stored 400 x 300 shown at 150 x 100 is reported, shown at 150 x 160 it
        // is not.
        const qint64 width = qint64(o.lRight) - o.lLeft, height = qint64(o.lBottom) - o.lTop;
        if (p->lWidth > 2 * width && p->lHeight > 2 * height)
            Add(Kind::OversizedPicture, id,
                TranslateMessageWith(QStringLiteral("0332"),
                                     QStringLiteral("The picture '%1' is stored at %2 pixels, more than twice its "
                                                    "size on the page (%3): the page loads more than it shows."),
                                     id, Size(p->lWidth, p->lHeight), Size(width, height)));
        // Only an export name of the picture's own is checked; an empty one is skipped.
        if (!p->sExportName.isEmpty() && !IsSafeExportName(p->sExportName))
            Add(Kind::RefusedName, id,
                TranslateMessageWith(QStringLiteral("0336"),
                                     QStringLiteral("The picture '%1' is exported as '%2', a name that export refuses "
                                                    "(quotes, \"<\", \">\", control characters or line breaks)."),
                                     id, PrintableName(p->sExportName)));
    }

    void Control(const clsObjInfo &o, const QString &id)
    {
        // Texts and buttons share clsSpecFormControl; the Text spec is taken when present, else
        // the Button spec.
        const clsSpecFormControl *c = o.Text() ? static_cast<const clsSpecFormControl *>(o.Text())
                                               : static_cast<const clsSpecFormControl *>(o.Button());
        if (!c)
            return;
        // A text of iType 1 is skipped wholly: it neither joins the overlap sweep nor has its
        // colours checked.
        const bool hidden = o.iObjectType() == kTypeText && c->iType == 1;
        if (hidden)
            return;
        // m_current here is this object's key, kept so that its overlap findings sort with the
        // object.
        m_controls.push_back({Box(o), id, m_current});
        // For controls the check compares their own fore and back colours, and only when they show
        // text.
        if (!c->sText.isEmpty() && c->lForeColor == c->lBackColor)
            Invisible(id, c->lForeColor);
    }

    void Invisible(const QString &id, qint32 colour)
    {
        Add(Kind::InvisibleText, id,
            TranslateMessageWith(QStringLiteral("0337"),
                                 QStringLiteral("The text of '%1' has the colour of what lies behind it (%2)."), id,
                                 ColorToHTML(colour)));
    }

    // The colour behind a label: the fill of the topmost opaque rectangle
    // below it that holds all of it, or the page's colour where none does.
    // Unknown (false) where a rectangle holds only part of it or the page
    // shows a picture. The rectangles are found through the cells of a
    // grid that they cover, so that a label looks only at its neighbours.
    bool Behind(std::size_t index, const QRect &box, bool pageColourShows, qint32 &colour) const
    {
        // top is shared across the cells, so a rectangle found in one cell cuts short the search
        // in the cells after it.
        const Opaque *top = nullptr;
        ForCells(box, [&](quint64 cell) {
            const auto found = m_cells.constFind(cell);
            if (found == m_cells.cend())
                return;
            const std::vector<std::uint32_t> &list = *found;
            // The entries are in stacking order: from the last below the
            // label downward, the first that meets the box is the topmost.
            auto below = std::lower_bound(list.begin(), list.end(), index, [this](std::uint32_t k, std::size_t i) {
                return m_opaque[k].index < i;
            });
            while (below != list.begin()) {
                const Opaque &r = m_opaque[*--below];
                // Once top is set, a rectangle at or below it cannot be the topmost, and neither
                // can anything under it in this list.
                if (top && r.index <= top->index)
                    break;
                // The first rectangle from the top that meets the box is taken even when it meets
                // only part of it; the contains test below then gives false.
                if (r.box.intersects(box)) {
                    top = &r;
                    break;
                }
            }
        });
        // No rectangle meets the label, so the colour is the page's, known only when no background
        // picture hides it.
        if (!top) {
            colour = m_page.lPageBackColor;
            return pageColourShows;
        }
        // A topmost rectangle holding only part of the label leaves its background mixed, so the
        // check is skipped.
        if (!top->box.contains(box))
            return false;
        colour = top->colour;
        return true;
    }

    static constexpr int kCell = 64;
    // Division rounding toward minus infinity, so negative coordinates get cells of their own: -1
    // and -64 fall in cell -1, -65 in cell -2, 63 in cell 0 and 64 in cell 1.
    static qint64 CellOf(qint64 v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }

    // Calls `f` with each cell of the grid that `box` covers, inside the
    // cells of the labels (a page-sized rectangle takes no more cells than
    // the labels do).
    template <class F>
    void ForCells(const QRect &box, F f) const
    {
        // The range is clipped to m_labelCells, since only label boxes query the grid; with the
        // empty default m_labelCells, right is below left and the loops do not run.
        const qint64 x0 = std::max<qint64>(CellOf(box.left()), m_labelCells.left());
        const qint64 x1 = std::min<qint64>(CellOf(box.right()), m_labelCells.right());
        const qint64 y0 = std::max<qint64>(CellOf(box.top()), m_labelCells.top());
        const qint64 y1 = std::min<qint64>(CellOf(box.bottom()), m_labelCells.bottom());
        for (qint64 x = x0; x <= x1; ++x)
            for (qint64 y = y0; y <= y1; ++y)
                f((quint64(quint32(qint32(x))) << 32) | quint32(qint32(y)));
    }

    void IndexRectangles()
    {
        // The union of all label boxes bounds the cells worth indexing; joining with the null
        // QRect at the start leaves the other box.
        QRect labels;
        for (const auto &object : m_page.CollObjects)
            if (object->iObjectType() == kTypeLabel)
                labels |= Box(*object);
        // Without labels nothing is indexed, and Behind is never called.
        if (labels.isNull())
            return;
        m_labelCells = QRect(QPoint(int(CellOf(labels.left())), int(CellOf(labels.top()))),
                             QPoint(int(CellOf(labels.right())), int(CellOf(labels.bottom()))));
        // Rectangles are added in stacking order, so each cell's list stays sorted by index, which
        // the lower_bound in Behind requires.
        for (std::size_t k = 0; k < m_opaque.size(); ++k)
            ForCells(m_opaque[k].box, [&](quint64 cell) { m_cells[cell].push_back(std::uint32_t(k)); });
    }

    void Label(const clsObjInfo &o, const QString &id, std::size_t index, bool pageColourShows)
    {
        const clsSpecLabel *l = o.Label();
        if (!l || l->sFormattedText.isEmpty())
            return;
        // The colours of the runs that draw something.
        QList<qint32> colours;
        const QString &text = l->sFormattedText;
        TextFormat format;
        int pos = 1;
        try {
            while (pos <= text.size()) {
                const QChar c = text.at(pos - 1);
                // Colours are collected only for characters that are not spaces, in the format in
                // force at each; spaces and format codes draw nothing that could be hidden.
                if (c == kCodeStart) {
                    ParseFormatCode(text, pos, format);
                    continue;
                }
                if (!c.isSpace() && !colours.contains(format.lColor))
                    colours << format.lColor;
                ++pos;
            }
        } catch (const std::exception &) {
            // A text that cannot be parsed is left out of this check.
            return;
        }
        // A text of only spaces and codes has nothing to hide.
        if (colours.isEmpty())
            return;
        qint32 behind = 0;
        if (!Behind(index, Box(o), pageColourShows, behind))
            return;
        // Any visible run in the colour behind is reported, once, with that colour.
        if (colours.contains(behind))
            Invisible(id, behind);
    }

    // Text inputs and buttons over each other: a sweep from left to right.
    void Overlaps()
    {
        std::vector<std::size_t> order(m_controls.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Controls are sorted by left edge, stably so that equal lefts keep stacking order; each
        // is compared only with the later ones whose left is at or before its right, since those
        // after them start beyond it.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return m_controls[a].box.left() < m_controls[b].box.left(); });
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const QRect &a = m_controls[order[k]].box;
            for (std::size_t m = k + 1; m < order.size() && m_controls[order[m]].box.left() <= a.right(); ++m)
                if (a.intersects(m_controls[order[m]].box))
                    pairs.push_back(std::minmax(order[k], order[m]));
        }
        // Sorted by upper control and then by lower, so each upper control's findings come out
        // together, in the order of what lies beneath it.
        std::sort(pairs.begin(), pairs.end(), [](const auto &x, const auto &y) {
            return std::tie(x.second, x.first) < std::tie(y.second, y.first);
        });
        for (const auto &[under, over] : pairs) {
            // Each finding takes the upper control's stacking key, so Run's sort places it with
            // that object.
            m_current = m_controls[over].order;
            Add(Kind::OverlappingInput, m_controls[over].id,
                TranslateMessageWith(QStringLiteral("0339"), QStringLiteral("'%1' lies over '%2': both take input."),
                                     m_controls[over].id, m_controls[under].id));
        }
    }

    // order is the control's m_current, its object index + 1.
    struct InputBox {
        QRect box;
        QString id;
        std::size_t order;
    };
    // index is the rectangle's position in CollObjects, compared with a label's index to tell
    // above from below.
    struct Opaque {
        std::size_t index;
        QRect box;
        qint32 colour;
    };

    const clsPage &m_page;
    QualifiedIdIndex m_ids;
    std::size_t m_current = 0; // 0: the page, else the object's index + 1
    std::vector<InputBox> m_controls; // in stacking order
    std::vector<Opaque> m_opaque;      // the opaque rectangles, in stacking order
    QRect m_labelCells;                // the cells that labels take (empty: no labels)
    QHash<quint64, std::vector<std::uint32_t>> m_cells; // cell: its entries of m_opaque, in order
    std::vector<std::size_t> m_orderOf; // per finding: 0 for the page, else object index + 1
    std::vector<PublishFinding> m_findings;
};

} // namespace

std::vector<PublishFinding> CheckBeforePublishing(const clsPage &page)
{
    // Each call builds a new Checker, so runs share no state.
    return Checker(page).Run();
}

} // namespace qob
