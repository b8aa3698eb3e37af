#pragma once
// The check before publishing: what a page would show wrongly or not at all
// once exported, found without writing anything. The editor lists the
// findings (a double click selects the object), Export runs the check first
// when the user asks for it, and `qob check` prints the same lines.
#include <QString>

#include <vector>

namespace qob {

class clsPage;

struct PublishFinding {
    enum class Kind {
        NoAltText,        // a picture without alternative text
        MissingTarget,    // an event names an object that is not on the page
        OversizedPicture, // a picture stored more than twice its size each way
        OffPage,          // an object wholly or partly left of or above the page
        RefusedName,      // a name that export refuses
        OverlappingInput, // a text input or button over another one
        InvisibleText,    // text in the colour of what lies behind it
    };
    Kind kind;
    // The qualified id of the object the finding is about; empty for the
    // page itself.
    QString objectId;
    // The line shown to the user (translated).
    QString text;
};

// The findings of the page's own objects, in the page's stacking order, the
// page's own ones first. Objects of imported pages are checked in their
// own files; events may name them.
std::vector<PublishFinding> CheckBeforePublishing(const clsPage &page);

} // namespace qob
