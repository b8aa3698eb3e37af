#pragma once
// Common base of the type-specific parts of an object (clsObjInfo::objSpec).
// The concrete classes are clsSpecLabel, clsSpecRect, clsSpecPicture,
// clsSpecText, clsSpecHTML, clsSpecButton and clsSpecQOBFile; reach them
// through clsObjInfo's typed accessors (Label(), Picture() ...).

namespace qob {

class clsSpec {
public:
    virtual ~clsSpec() = default;

protected:
    clsSpec() = default;
    // Concrete classes copy as a whole (never through the base, which would
    // slice); the picture, which owns its bitmaps, does not copy.
    clsSpec(const clsSpec &) = default;
    clsSpec &operator=(const clsSpec &) = default;
};

} // namespace qob
