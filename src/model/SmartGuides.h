#pragma once
// Smart guides: the edges and centres that objects being moved or resized
// with the mouse snap to. The index is made once when a drag starts, from
// the objects that stay (the unselected ones) and the page's left and top
// edges; every tick of the drag then looks its edges up in sorted lists.
#include <optional>
#include <vector>

namespace qob {

class clsPage;

class SmartGuides {
public:
    // A match: move by `delta` to put an edge on the guide at `at`.
    struct Match {
        int delta;
        int at;
    };

    // Indexes the left edges, centres and right edges (top edges, middles
    // and bottom edges) of the page's unselected objects, and 0.
    void Build(const clsPage &page);
    void Clear();

    // The guide nearest to any of the edges, within `reach`; the smallest
    // move wins, then the first edge given.
    std::optional<Match> SnapX(std::initializer_list<int> edges, int reach) const;
    std::optional<Match> SnapY(std::initializer_list<int> edges, int reach) const;

private:
    static std::optional<Match> Snap(const std::vector<int> &guides, std::initializer_list<int> edges, int reach);

    std::vector<int> m_xs, m_ys; // sorted, without repeats
};

} // namespace qob
