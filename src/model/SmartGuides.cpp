/*
 * Builds sorted lists of snap lines from the objects that stay put during a drag, then finds the
 * nearest line to the dragged edges.
 */
#include "model/SmartGuides.h"

#include "model/clsPage.h"

#include <algorithm>
#include <cstdlib>

namespace qob {

namespace {

// Snap needs the lists sorted for lower_bound, and repeats are removed so that each line is listed
// once.
void SortUnique(std::vector<int> &values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

void SmartGuides::Build(const clsPage &page)
{
    Clear();
    m_xs.reserve(page.CollObjects.size() * 3 + 1);
    m_ys.reserve(page.CollObjects.size() * 3 + 1);
    // 0 stands for the page's left or top edge.
    m_xs.push_back(0);
    m_ys.push_back(0);
    for (const auto &o : page.CollObjects) {
        if (o->bSelected)
            continue;
        // The centre is summed in 64 bits and divided as an integer, so left 10 and right 21 give
        // 15.
        m_xs.insert(m_xs.end(), {o->lLeft, int((qint64(o->lLeft) + o->lRight) / 2), o->lRight});
        m_ys.insert(m_ys.end(), {o->lTop, int((qint64(o->lTop) + o->lBottom) / 2), o->lBottom});
    }
    SortUnique(m_xs);
    SortUnique(m_ys);
}

void SmartGuides::Clear()
{
    m_xs.clear();
    m_ys.clear();
}

std::optional<SmartGuides::Match> SmartGuides::Snap(const std::vector<int> &guides, std::initializer_list<int> edges,
                                                    int reach)
{
    std::optional<Match> best;
    for (const int edge : edges) {
        // The guides from edge - reach on: the first one or two are the
        // nearest below and above.
        auto it = std::lower_bound(guides.begin(), guides.end(), edge - reach);
        // On a tie the strict < keeps the earlier match. With edge 10 and reach 4, guides 7 and 13
        // give deltas -3 and 3, so 7 wins.
        for (; it != guides.end() && *it <= edge + reach; ++it) {
            const int delta = *it - edge;
            if (!best || std::abs(delta) < std::abs(best->delta))
                best = Match{delta, *it};
        }
    }
    return best;
}

std::optional<SmartGuides::Match> SmartGuides::SnapX(std::initializer_list<int> edges, int reach) const
{
    return Snap(m_xs, edges, reach);
}

std::optional<SmartGuides::Match> SmartGuides::SnapY(std::initializer_list<int> edges, int reach) const
{
    return Snap(m_ys, edges, reach);
}

} // namespace qob
