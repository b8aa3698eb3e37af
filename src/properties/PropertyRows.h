#pragma once
// The rows of the properties panel as tables: one table per section, one
// entry per row with its caption, tool tip, control, the field it edits and
// how it applies. The panel builds its sections from these tables and
// dispatches fills and applies on the row's Field.
#include <QString>
#include <QtGlobal>

#include <span>

namespace qob {

class clsObjInfo;

// Every row of the panel, in table order.
enum class Field {
    // common part
    Id, Left, Top, Width, Height, VisibleForHTML, VisibleForEditor, Shadow,
    // page part
    PageCustom,
    // rectangle
    RectBackColor, RectBorder, RectTransparent,
    // label
    LabelText, LabelAlign, LabelExportType,
    // picture
    PicFilename, PicAlt, PicTile, PicProportion, PicAName, PicLinkTo, PicTarget, PicExportType, PicEvents,
    PicExportName, PicJPEGQuality, PicRollOver, PicRollClick, PicBorder, PicCustom,
    // HTML block
    HtmlText, HtmlOverflow,
    // text input
    TextValue, TextMaxLen, TextType, TextDisabled, TextForeColor, TextBackColor, TextBorder, TextFonts, TextEvents,
    // button
    ButtonValue, ButtonDisabled, ButtonForeColor, ButtonBackColor, ButtonBorder, ButtonFonts, ButtonType,
    ButtonEvents,
    // imported page file
    QOBFile, QOBLock, QOBRefresh,
};
inline constexpr int kFieldCount = int(Field::QOBRefresh) + 1;

// The value control of a row.
enum class RowKind {
    Text,    // a text box whose text is stored
    Colour,  // a text box with the colour as "#RRGGBB", and the colour swatch
    Display, // a read-only text box that shows a summary of the field, and "..."
    EditorText, // a read-only text box that takes its text from its "..." editor; stored as Text
    Number,  // a number box
    Border,  // the border width box and the border colour swatch
    List,    // a drop-down list
    Shadow,  // shadow grade list, shadow width box and shadow colour swatch
    Button,  // a "..." button alone
};

// What stands at the right end of a row.
enum class RowExtra { None, Dots, Swatch, CopyFromId };

// An entry of a list: message id (null: not translated) and English text.
struct ListItem {
    const char *message;
    const char *text;
};

// Where a row's value lives in an object; each returns null when the object
// has no such field (another type).
struct FieldAccess {
    QString *(*text)(clsObjInfo &) = nullptr;
    bool *(*flag)(clsObjInfo &) = nullptr;
    qint32 *(*code)(clsObjInfo &) = nullptr;    // list index or colour
    qint16 *(*number)(clsObjInfo &) = nullptr;  // 16-bit number or border width
    qint32 *(*colour)(clsObjInfo &) = nullptr;  // border colour
};

struct RowSpec {
    Field field;
    const char *caption;
    const char *toolTip;
    const char *control;   // object name of the value control ("..." button of Button rows)
    RowKind kind;
    RowExtra extra = RowExtra::None;
    const char *extraName = nullptr; // object name of the "...", swatch or image button
    std::span<const ListItem> items = {};
    // Stored value of each list entry; empty: the entry's index.
    std::span<const qint32> values = {};
    int min = 0, max = 0;  // number boxes
    bool applyOnEnter = false;
    bool sorted = false;   // sorted list
    const char *control2 = nullptr; // the shadow width box
    FieldAccess access = {};
    // Read-only summary of a Display row.
    QString (*display)(clsObjInfo &) = nullptr;
    // Cleans a typed text before it is shown and stored.
    QString (*clean)(const QString &) = nullptr;
};

// The sections of the panel, in creation order.
enum class SectionId { Common, Page, Rect, Label, Picture, HTML, Text, Button, QOBFile };
inline constexpr int kSectionCount = int(SectionId::QOBFile) + 1;

struct SectionSpec {
    SectionId id;
    const char *name;  // picDefProp, picPageProp, picSpec
    int index;         // index of picSpec(0..6); -1 for the others
    qint32 type;       // object type of a type section; 0 otherwise
    std::span<const RowSpec> rows;
};

std::span<const SectionSpec> PanelSections();
// The type section of an object type; null for a type without one.
const SectionSpec *SectionOfType(qint32 type);

// The text of a list entry in the active language.
QString ListItemText(const ListItem &item);

} // namespace qob
