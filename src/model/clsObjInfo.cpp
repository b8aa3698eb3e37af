/*
 * Manages an object's type-specific part. CreateType builds a default specification for a type
 * code, and AdoptSpec installs it. Both AdoptSpec and the destructor bump the import epoch
 * whenever an imported page file object appears or goes away. The typed accessors cast objSpec to
 * each class, and AssignNewWidgetID derives a free id from the type's stem.
 */
#include "model/clsObjInfo.h"

#include "model/IdIndex.h"
#include "model/ObjectOperations.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/QobError.h"

namespace qob {

bool IsKnownObjectType(qint32 type) noexcept
{
    switch (type) {
    case kTypeLabel:
    case kTypeRect:
    case kTypePicture:
    case kTypeText:
    case kTypeHTML:
    case kTypeButton:
    case kTypeQOBFile:
        return true;
    default:
        return false;
    }
}

clsObjInfo::clsObjInfo() = default;
clsObjInfo::~clsObjInfo()
{
    // Destroying an imported page file object bumps the epoch, just as AdoptSpec does when that
    // type is gained or lost.
    if (m_iObjectType == kTypeQOBFile)
        detail::BumpImportEpoch();
}

void clsObjInfo::CreateType(qint32 newType)
{
    // The specification is built before anything changes, so an unknown code throws and leaves the
    // object untouched.
    std::unique_ptr<clsSpec> spec;
    switch (newType) {
    case kTypeLabel: spec = std::make_unique<clsSpecLabel>(); break;
    case kTypeRect: spec = std::make_unique<clsSpecRect>(); break;
    case kTypePicture: spec = std::make_unique<clsSpecPicture>(); break;
    case kTypeText: spec = std::make_unique<clsSpecText>(); break;
    case kTypeHTML: spec = std::make_unique<clsSpecHTML>(); break;
    case kTypeButton: spec = std::make_unique<clsSpecButton>(); break;
    case kTypeQOBFile: spec = std::make_unique<clsSpecQOBFile>(); break;
    default: throw QobError(kErrUnknown, QStringLiteral("Object type unknown!"));
    }
    AdoptSpec(newType, std::move(spec));
}

void clsObjInfo::AdoptSpec(qint32 type, std::unique_ptr<clsSpec> spec)
{
    // Bumps the epoch both when the object becomes an imported page file and when it stops being
    // one.
    if (type == kTypeQOBFile || m_iObjectType == kTypeQOBFile)
        detail::BumpImportEpoch();
    // The previous specification is destroyed here.
    objSpec = std::move(spec);
    m_iObjectType = type;
}

void clsObjInfo::AssignNewWidgetID(const clsPage &oPage)
{
    // Before CreateType, the type is 0, and ObjectTypeName gives "?" as the stem.
    sId = detail::IdIndex::NextFreeId(oPage, ObjectTypeName(m_iObjectType));
}

// dynamic_cast yields null both when objSpec is null and when it holds another class.
clsSpecLabel *clsObjInfo::Label() const noexcept { return dynamic_cast<clsSpecLabel *>(objSpec.get()); }
clsSpecRect *clsObjInfo::Rect() const noexcept { return dynamic_cast<clsSpecRect *>(objSpec.get()); }
clsSpecPicture *clsObjInfo::Picture() const noexcept { return dynamic_cast<clsSpecPicture *>(objSpec.get()); }
clsSpecText *clsObjInfo::Text() const noexcept { return dynamic_cast<clsSpecText *>(objSpec.get()); }
clsSpecHTML *clsObjInfo::HTML() const noexcept { return dynamic_cast<clsSpecHTML *>(objSpec.get()); }
clsSpecButton *clsObjInfo::Button() const noexcept { return dynamic_cast<clsSpecButton *>(objSpec.get()); }
clsSpecQOBFile *clsObjInfo::QOBFile() const noexcept { return dynamic_cast<clsSpecQOBFile *>(objSpec.get()); }
clsSpecFormControl *clsObjInfo::FormControl() const noexcept
{
    return dynamic_cast<clsSpecFormControl *>(objSpec.get());
}

} // namespace qob
