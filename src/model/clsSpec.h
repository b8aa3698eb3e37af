#pragma once
// Common base of the type-specific parts of an object (clsObjInfo::objSpec).
// The concrete classes are clsSpecLabel, clsSpecRect, clsSpecPicture,
// clsSpecText, clsSpecHTML, clsSpecButton and clsSpecQOBFile; reach them
// through clsObjInfo's typed accessors (Label(), Picture() ...).

namespace qob {

class clsSpec {
public:
    virtual ~clsSpec() = default;

    clsSpec(const clsSpec &) = delete;
    clsSpec &operator=(const clsSpec &) = delete;

protected:
    clsSpec() = default;
};

} // namespace qob
