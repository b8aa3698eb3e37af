#pragma once
// One placed object of a page: the part common to every kind of object plus
// its type-specific specification (objSpec), chosen by the type code.
//
// Rectangle: (lLeft, lTop)-(lRight, lBottom) in page pixels; width is
// lRight - lLeft. Nothing here keeps lLeft < lRight or lTop < lBottom.
#include "model/clsShadow.h"
#include "model/clsSpec.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace qob {

class clsPage;
class clsSpecLabel;
class clsSpecRect;
class clsSpecPicture;
class clsSpecText;
class clsSpecHTML;
class clsSpecButton;
class clsSpecFormControl;
class clsSpecQOBFile;
class clsObjInfo;

void CopyObject(const clsObjInfo &source, clsObjInfo &target);

// Object type codes (iObjectType). 0 is "no type yet" (and the selection tool).
inline constexpr qint32 kTypeNone = 0;
inline constexpr qint32 kTypeLabel = 2;
inline constexpr qint32 kTypeRect = 3;
inline constexpr qint32 kTypePicture = 4;
inline constexpr qint32 kTypeText = 6;
inline constexpr qint32 kTypeHTML = 7;
inline constexpr qint32 kTypeButton = 8;
inline constexpr qint32 kTypeQOBFile = 9;

// True for the codes CreateType accepts: 2, 3, 4, 6, 7, 8, 9.
bool IsKnownObjectType(qint32 type) noexcept;

class clsObjInfo {
public:
    clsObjInfo();
    ~clsObjInfo();
    clsObjInfo(const clsObjInfo &) = delete;
    clsObjInfo &operator=(const clsObjInfo &) = delete;

    QString sId;
    // Drag offsets taken when a drag starts; working values, never saved or copied.
    qint32 iIncLeft = 0;
    qint32 iIncTop = 0;
    qint32 iIncRight = 0;
    qint32 iIncBottom = 0;
    qint32 lLeft = 0;
    qint32 lTop = 0;
    qint32 lRight = 10;
    qint32 lBottom = 10;
    // Selected in its editor window; saved and copied with the object.
    bool bSelected = false;
    // Resizing keeps the ratio dProp (width / height).
    bool bProportion = false;
    float dProp = 1.0f;
    // The type-specific part, made by CreateType; null before. Use the typed
    // accessors below rather than casting.
    std::unique_ptr<clsSpec> objSpec;
    // 0 "Visible", 1 "Hidden", 2 "Shadow".
    qint32 iVisibleForEditor = 0;
    bool bVisibleForHTML = true;
    bool bResizeX = true;
    bool bResizeY = true;
    bool bMove = true;
    clsShadow oShadow;

    // Sets the type code and gives the object a new specification of the
    // matching class with its defaults, dropping the previous one. A code
    // outside 2, 3, 4, 6, 7, 8, 9 throws QobError(kErrUnknown,
    // "Object type unknown!") and leaves the object unchanged.
    void CreateType(qint32 newType);

    // The type code; 0 until CreateType succeeds.
    qint32 iObjectType() const noexcept { return m_iObjectType; }

    // Gives the object a fresh id for oPage: the id stem of its type followed
    // by the smallest n >= 1 whose qualified id (with oPage's prefix) is not
    // found by FindObjectByQualifiedId on oPage. The object need not be in the
    // page. Fast on large pages: see IdIndex.h.
    void AssignNewWidgetID(const clsPage &oPage);

    // The specification as its class; null when objSpec is of another class.
    clsSpecLabel *Label() const noexcept;
    clsSpecRect *Rect() const noexcept;
    clsSpecPicture *Picture() const noexcept;
    clsSpecText *Text() const noexcept;
    clsSpecHTML *HTML() const noexcept;
    clsSpecButton *Button() const noexcept;
    clsSpecQOBFile *QOBFile() const noexcept;
    // The part a text input and a button share; null for other objects.
    clsSpecFormControl *FormControl() const noexcept;

private:
    friend void CopyObject(const clsObjInfo &source, clsObjInfo &target);
    // Sets the type code and takes spec, which must be of the type's class.
    void AdoptSpec(qint32 type, std::unique_ptr<clsSpec> spec);

    qint32 m_iObjectType = kTypeNone;
};

} // namespace qob
