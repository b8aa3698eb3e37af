#pragma once
// The Arrange menu's commands over the selected objects: align, distribute
// and make the same size. Each changes the objects' rectangles only, marks
// the document changed when anything moved or changed size (one editing
// step) and reports whether it did. Objects that cannot move (bMove off,
// such as a locked imported page) stay where they are; sizes change only
// in the directions an object can be resized in.
#include <QRect>

namespace qob {

class PageDocument;
class clsPage;

enum class AlignEdge { Left, Center, Right, Top, Middle, Bottom };
// Puts that edge or centre of every selected object where the first
// selected object (in the page's order) has it; a single selected object
// goes to the page's: its left or top edge to 0, its right or bottom edge,
// centre or middle to those of the area of all the page's objects.
bool AlignSelection(PageDocument &doc, AlignEdge edge);

enum class DistributeAxis { Horizontal, Vertical };
// With three or more selected objects that can move: the first and the last
// in the order of their left (top) edges stay, the others move so that the
// gaps between neighbours are equal (to the pixel: the first gaps take one
// pixel more where the space does not divide evenly).
bool DistributeSelection(PageDocument &doc, DistributeAxis axis);

enum class SameSizeOf { Width, Height, Both };
// Gives every selected object the width, the height or both of the first
// selected object, keeping its top-left corner.
bool MakeSameSize(PageDocument &doc, SameSizeOf what);

// The area of all the page's objects: from the page's origin to the right
// and bottom edges furthest out.
QRect PageObjectsArea(const clsPage &page);

} // namespace qob
