#pragma once
// The two ready-made support buttons: small pictures linking to the
// product's web site ("Insert Support Button 1" and "... 2").
#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>

namespace qob {

class TempFolder;
class clsObjInfo;
class clsPage;

inline constexpr int kSupportButtonWidth = 86;
inline constexpr int kSupportButtonHeight = 31;

// The image of support button 1 ("QOB Editor") or 2 ("Made with QOB
// Editor"), 86 x 31 pixels, Format_RGB32; a null image for any other number.
// Needs a QGuiApplication (fonts).
QImage SupportButtonImage(int button);

// The effects list of the button: "Top C.Slide(100)(FFCC99)" for button 1,
// "Top C.Slide(100)(CCCC00)" for button 2; "" for any other number.
QString SupportButtonEffects(int button);

// A new support button picture for `page`, not yet in it: a fresh picture id
// of the page, the rectangle from `viewOrigin` (the view's top-left corner,
// lDeskStartX, lDeskStartY) of the image's size, the image as its full
// bitmap with a temporary picture file (no original file, lWidth x lHeight
// 86 x 31, dProp), bProportion and bSelected set, the button's effects, a
// link to ProductAddress(), a 1-pixel border in 0x999999. The caller snaps
// the rectangle to the grid, deselects the other objects and appends it.
// Null for a button number other than 1 or 2, or when the temporary picture
// file cannot be written.
std::unique_ptr<clsObjInfo> MakeSupportButton(int button, const clsPage &page, QPoint viewOrigin,
                                              TempFolder &temp);

} // namespace qob
