/*
 * Defines the rows of every section of the properties panel as read-only static tables, plus three
 * lookups over them. Each RowSpec is built with designated initialisers, and rows that hold a
 * value reach it through FieldAccess pointers made by SpecField, which give null for an object of
 * another type. Display rows show a text made by the summary functions below instead of the stored
 * field. kSections puts the tables in the panel's creation order; PanelSections returns it,
 * SectionOfType finds an object type's section and ListItemText renders a list entry. Every
 * returned span and pointer refers to static storage, so it stays valid for the whole program.
 */
#include "properties/PropertyRows.h"

#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/Language.h"

namespace qob {
namespace {

// A field of the object's specification: Get is the typed accessor
// (clsObjInfo::Picture ...), Member the field.
template <auto Get, auto Member>
auto *SpecField(clsObjInfo &object)
{
    // The accessor is called through a pointer to member and gives null when the object is of
    // another type; the field pointer is then null too, so every FieldAccess caller must test it.
    // Otherwise the result points into the object's own spec, e.g. &spec->lBackColor for a
    // rectangle.
    auto *spec = (object.*Get)();
    return spec ? &(spec->*Member) : nullptr;
}

// Summary of the Events rows of pictures, text inputs and buttons. It is an empty string when the
// object has no spec of that kind. Otherwise it is one of two translated captions, chosen by
// whether sEvents is empty, and the events text itself is never shown in the row.
template <auto Get>
QString EventsSummary(clsObjInfo &object)
{
    auto *spec = (object.*Get)();
    if (!spec)
        return QString();
    // Each message id is passed with its English text to TranslateMessage, the same pairing that
    // ListItemText uses.
    return spec->sEvents.isEmpty() ? TranslateMessage(QStringLiteral("9001"), QStringLiteral("(Nothing)"))
                                   : TranslateMessage(QStringLiteral("9000"), QStringLiteral("(Events)"));
}

// Font rows show the font name in parentheses: sFontName "Arial" gives "(Arial)", an empty name
// gives "()", and an object without that spec gives an empty string.
template <auto Get>
QString FontSummary(clsObjInfo &object)
{
    auto *spec = (object.*Get)();
    return spec ? QLatin1Char('(') + spec->sFontName + QLatin1Char(')') : QString();
}

// The label text row is a locked Display row, so it only tells whether sFormattedText is empty,
// with the untranslated words "(empty)" or "(text)". Its "..." button is the row's way to the text
// itself.
QString LabelSummary(clsObjInfo &object)
{
    const clsSpecLabel *label = object.Label();
    if (!label)
        return QString();
    return label->sFormattedText.isEmpty() ? QStringLiteral("(empty)") : QStringLiteral("(text)");
}

// The Filename row shows sOrigFileName exactly as stored; a non-picture object gives an empty
// string.
QString PictureFile(clsObjInfo &object)
{
    const clsSpecPicture *picture = object.Picture();
    return picture ? picture->sOrigFileName : QString();
}

// The File row of an imported page file shows its stored sAbsolutePath; any other object gives an
// empty string.
QString ImportedFile(clsObjInfo &object)
{
    const clsSpecQOBFile *file = object.QOBFile();
    return file ? file->sAbsolutePath : QString();
}

// A list row stores the index of the chosen entry unless its row has values, so the order of each
// table fixes the stored codes. For kFalseTrue that means False at index 0 and True at index 1.
// Entries with a null message id are shown in English in every language.
constexpr ListItem kFalseTrue[] = {{"9005", "False"}, {"9004", "True"}};
// Message ids are shared across tables, so "Visible" and "Hidden" here and in kOverflow always
// translate the same way.
constexpr ListItem kVisibleEdit[] = {{"9009", "Visible"}, {"9010", "Hidden"}, {"9011", "Shadow"}};
// The shown grades and kShadowGradeValues pair up by position: the third entry "90" stores 90, not
// its index 2. Both arrays must keep the same length and order.
constexpr ListItem kShadowGrades[] = {{nullptr, "0"},   {nullptr, "45"},  {nullptr, "90"},  {nullptr, "135"},
                                      {nullptr, "180"}, {nullptr, "225"}, {nullptr, "270"}, {nullptr, "315"}};
constexpr qint32 kShadowGradeValues[] = {0, 45, 90, 135, 180, 225, 270, 315};
constexpr ListItem kAlign[] = {{"9006", "Left"}, {"9007", "Center"}, {"9008", "Right"}};
constexpr ListItem kLabelExport[] = {{nullptr, "ExactCopy"}, {nullptr, "Simple"}};
constexpr ListItem kPictureExport[] = {{nullptr, "Auto"}, {nullptr, "JPEG"}, {nullptr, "PNG"}};
// The export list stores these constants instead of the position: choosing "PNG", at index 2,
// stores kPictureExportPNG.
constexpr qint32 kPictureExportValues[] = {kPictureExportAuto, kPictureExportJPEG, kPictureExportPNG};
constexpr ListItem kJPEGQuality[] = {{"9012", "Normal"}, {"9013", "Good"}, {"9014", "Superb"}};
// "Auto" has no message id, so it stays in English while the other three entries are translated.
constexpr ListItem kOverflow[] = {{"9009", "Visible"}, {"9010", "Hidden"}, {"9016", "Scroll"}, {nullptr, "Auto"}};
constexpr ListItem kTextType[] = {{"9012", "Normal"}, {"9010", "Hidden"}, {"9015", "Password"}};
constexpr ListItem kButtonType[] = {{nullptr, "Button"}, {nullptr, "Submit"}, {nullptr, "Reset"}};

using RK = RowKind;
using RX = RowExtra;

// These rows are shown for every object. None of them has an access entry, so the panel fills and
// applies them by their Field. Position and size boxes are bounded to 0..32000. The Shadow row is
// made of three controls: the grade list named by control, the width box named by control2
// (bounded 0..30) and the colour swatch.
const RowSpec kCommonRows[] = {
    {.field = Field::Id, .caption = "ID", .toolTip = "This is the name of the control", .control = "txtId",
     .kind = RK::Text},
    {.field = Field::Left, .caption = "Left", .toolTip = "The left coordinate", .control = "txtLeft",
     .kind = RK::Number, .min = 0, .max = 32000, .applyOnEnter = true},
    {.field = Field::Top, .caption = "Top", .toolTip = "The top coordinate", .control = "txtTop", .kind = RK::Number,
     .min = 0, .max = 32000, .applyOnEnter = true},
    {.field = Field::Width, .caption = "Width", .toolTip = "The width of object", .control = "txtWidth",
     .kind = RK::Number, .min = 0, .max = 32000, .applyOnEnter = true},
    {.field = Field::Height, .caption = "Height", .toolTip = "The height of object", .control = "txtHeight",
     .kind = RK::Number, .min = 0, .max = 32000, .applyOnEnter = true},
    {.field = Field::VisibleForHTML, .caption = "Visible", .toolTip = "Visibility of object in browser",
     .control = "cmbVisibleForHTML", .kind = RK::List, .items = kFalseTrue, .applyOnEnter = true},
    {.field = Field::VisibleForEditor, .caption = "Visible Edit", .toolTip = "Visibility of object in editor",
     .control = "cmbVisibleForEditor", .kind = RK::List, .items = kVisibleEdit, .applyOnEnter = true},
    {.field = Field::Shadow, .caption = "Shadow", .toolTip = "Shadow of object", .control = "cmbShadowGrade",
     .kind = RK::Shadow, .extra = RX::Swatch, .extraName = "picShadowColor", .items = kShadowGrades,
     .values = kShadowGradeValues, .min = 0, .max = 30, .applyOnEnter = true,
     .control2 = "txtShadowWidth"},
};

// The page section has a single row, a lone "..." button.
const RowSpec kPageRows[] = {
    {.field = Field::PageCustom, .caption = "(Custom)", .toolTip = "", .control = "btnPageCustom", .kind = RK::Button},
};

// For Colour rows, the colour lives in the code pointer. Border rows split their value: number
// holds the width (bounded 0..100) and colour holds the border colour.
const RowSpec kRectRows[] = {
    {.field = Field::RectBackColor, .caption = "BackColor", .toolTip = "Back Color", .control = "txtRectBackColor",
     .kind = RK::Colour, .extra = RX::Swatch, .extraName = "picRectBackColor",
     .access = {.code = SpecField<&clsObjInfo::Rect, &clsSpecRect::lBackColor>}},
    {.field = Field::RectBorder, .caption = "Border", .toolTip = "Border Width and Color",
     .control = "txtRectBorderWidth", .kind = RK::Border, .extra = RX::Swatch, .extraName = "picRectBorderColor",
     .min = 0, .max = 100,
     .access = {.number = SpecField<&clsObjInfo::Rect, &clsSpecRect::iBorderWidth>,
                .colour = SpecField<&clsObjInfo::Rect, &clsSpecRect::lBorderColor>}},
    {.field = Field::RectTransparent, .caption = "Transparent", .toolTip = "Transparent",
     .control = "cmbRectTransparent", .kind = RK::List, .items = kFalseTrue,
     .access = {.flag = SpecField<&clsObjInfo::Rect, &clsSpecRect::bTransparent>}},
};

// Align stores the list index directly in iTextAlign, so Left is 0, Center 1 and Right 2.
const RowSpec kLabelRows[] = {
    {.field = Field::LabelText, .caption = "Text", .toolTip = "The text of label", .control = "txtLabelFormatted",
     .kind = RK::Display, .extra = RX::Dots, .extraName = "btnLabelText", .display = LabelSummary},
    {.field = Field::LabelAlign, .caption = "Align", .toolTip = "The alignment of text", .control = "cmbLabelAlign",
     .kind = RK::List, .items = kAlign,
     .access = {.code = SpecField<&clsObjInfo::Label, &clsSpecLabel::iTextAlign>}},
    {.field = Field::LabelExportType, .caption = "Export Type", .toolTip = "Simple text or exact text reproduction",
     .control = "cmbLabelExportType", .kind = RK::List, .items = kLabelExport,
     .access = {.code = SpecField<&clsObjInfo::Label, &clsSpecLabel::iExportType>}},
};

// PicProportion has no access entry and is handled by Field. PicAName and PicExportName run typed
// text through MakeIdentifier before it is shown and stored. PicEvents has both a summary and a
// text access, so the row shows the summary while sEvents stays reachable. The RollOver and
// RollClick lists have no items in the table and are sorted; their entries are not set from this
// table.
const RowSpec kPictureRows[] = {
    {.field = Field::PicFilename, .caption = "Filename", .toolTip = "Name of original filename",
     .control = "txtPicFilename", .kind = RK::Display, .extra = RX::Dots, .extraName = "btnPicSfoglia", .display = PictureFile},
    {.field = Field::PicAlt, .caption = "Alt. Text", .toolTip = "Alternative text or title", .control = "txtPicAlt",
     .kind = RK::Text, .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sAltText>}},
    {.field = Field::PicTile, .caption = "Tile Image", .toolTip = "Tile image?", .control = "cmbPicTileImage",
     .kind = RK::List, .items = kFalseTrue,
     .access = {.flag = SpecField<&clsObjInfo::Picture, &clsSpecPicture::bTile>}},
    {.field = Field::PicProportion, .caption = "Proportional", .toolTip = "Mantain proportion",
     .control = "cmbPicProportion", .kind = RK::List, .items = kFalseTrue},
    {.field = Field::PicAName, .caption = "A Name", .toolTip = "Name of link", .control = "txtPicAName",
     .kind = RK::Text, .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sAName>},
     .clean = MakeIdentifier},
    {.field = Field::PicLinkTo, .caption = "A Href", .toolTip = "Destination of anchor", .control = "txtPicLinkTo",
     .kind = RK::Text, .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sALinkTo>}},
    {.field = Field::PicTarget, .caption = "A Target", .toolTip = "Target window", .control = "txtPicTarget",
     .kind = RK::Text, .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sATarget>}},
    {.field = Field::PicExportType, .caption = "Export Type", .toolTip = "Export Type of image",
     .control = "cmbPicExportType", .kind = RK::List, .items = kPictureExport, .values = kPictureExportValues,
     .access = {.code = SpecField<&clsObjInfo::Picture, &clsSpecPicture::iExportType>}},
    {.field = Field::PicEvents, .caption = "Events", .toolTip = "Events", .control = "txtPicEvents",
     .kind = RK::Display, .extra = RX::Dots, .extraName = "btnPicEvents",
     .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sEvents>},
     .display = EventsSummary<&clsObjInfo::Picture>},
    {.field = Field::PicExportName, .caption = "Export Name", .toolTip = "Name of export file; leave blank for auto",
     .control = "txtPicExportName", .kind = RK::Text, .extra = RX::CopyFromId, .extraName = "picPicCopyFromID",
     .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sExportName>}, .clean = MakeIdentifier},
    {.field = Field::PicJPEGQuality, .caption = "JPEG Quality", .toolTip = "Quality of JPEG Image",
     .control = "cmbPicJPEGQuality", .kind = RK::List, .items = kJPEGQuality,
     .access = {.code = SpecField<&clsObjInfo::Picture, &clsSpecPicture::iJPEGQuality>}},
    {.field = Field::PicRollOver, .caption = "RollOver", .toolTip = "RollOver Image", .control = "cmbPicRollOver",
     .kind = RK::List, .sorted = true,
     .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sRollOverImage>}},
    {.field = Field::PicRollClick, .caption = "RollClick", .toolTip = "RollClick Image", .control = "cmbPicRollClick",
     .kind = RK::List, .sorted = true,
     .access = {.text = SpecField<&clsObjInfo::Picture, &clsSpecPicture::sRollClickImage>}},
    {.field = Field::PicBorder, .caption = "Border", .toolTip = "Border Width and Color",
     .control = "txtPicBorderWidth", .kind = RK::Border, .extra = RX::Swatch, .extraName = "picPicBorderColor",
     .min = 0, .max = 100,
     .access = {.number = SpecField<&clsObjInfo::Picture, &clsSpecPicture::iBorderWidth>,
                .colour = SpecField<&clsObjInfo::Picture, &clsSpecPicture::lBorderColor>}},
    {.field = Field::PicCustom, .caption = "(Custom)", .toolTip = "", .control = "btnPicCustom", .kind = RK::Button},
};

// The HTML text row is an EditorText row: a locked text box that shows sText and takes new text
// from its "..." editor.
const RowSpec kHtmlRows[] = {
    {.field = Field::HtmlText, .caption = "Html", .toolTip = "Html text", .control = "txtHTML", .kind = RK::EditorText,
     .extra = RX::Dots, .extraName = "btnHTML",
     .access = {.text = SpecField<&clsObjInfo::HTML, &clsSpecHTML::sText>}},
    {.field = Field::HtmlOverflow, .caption = "Overflow",
     .toolTip = "When the contained html is larger than container", .control = "cmbHtmlOverflow", .kind = RK::List,
     .items = kOverflow, .access = {.code = SpecField<&clsObjInfo::HTML, &clsSpecHTML::iOverflow>}},
};

// Maxlen is bounded to 0..255 and stored through a qint16 pointer. Fonts is a Display row without
// an access entry, so only its summary comes from the table.
const RowSpec kTextRows[] = {
    {.field = Field::TextValue, .caption = "Value", .toolTip = "Value of text field", .control = "txtTextValue",
     .kind = RK::Text, .access = {.text = SpecField<&clsObjInfo::Text, &clsSpecText::sText>}},
    {.field = Field::TextMaxLen, .caption = "Maxlen", .toolTip = "Max Length of text value",
     .control = "txtTextMaxLen", .kind = RK::Number, .min = 0, .max = 255,
     .access = {.number = SpecField<&clsObjInfo::Text, &clsSpecText::iMaxLen>}},
    {.field = Field::TextType, .caption = "Type", .toolTip = "Type of input field", .control = "cmbTextType",
     .kind = RK::List, .items = kTextType,
     .access = {.code = SpecField<&clsObjInfo::Text, &clsSpecText::iType>}},
    {.field = Field::TextDisabled, .caption = "Disabled", .toolTip = "Disabled?", .control = "cmbTextDisabled",
     .kind = RK::List, .items = kFalseTrue,
     .access = {.flag = SpecField<&clsObjInfo::Text, &clsSpecText::bDisabled>}},
    {.field = Field::TextForeColor, .caption = "ForeColor", .toolTip = "Fore Color", .control = "txtTextForecolor",
     .kind = RK::Colour, .extra = RX::Swatch, .extraName = "picTextForecolor",
     .access = {.code = SpecField<&clsObjInfo::Text, &clsSpecText::lForeColor>}},
    {.field = Field::TextBackColor, .caption = "BackColor", .toolTip = "Back Color", .control = "txtTextBackcolor",
     .kind = RK::Colour, .extra = RX::Swatch, .extraName = "picTextBackcolor",
     .access = {.code = SpecField<&clsObjInfo::Text, &clsSpecText::lBackColor>}},
    {.field = Field::TextBorder, .caption = "Border", .toolTip = "Border Width and Color",
     .control = "txtTextBorderWidth", .kind = RK::Border, .extra = RX::Swatch, .extraName = "picTextBorderColor",
     .min = 0, .max = 100,
     .access = {.number = SpecField<&clsObjInfo::Text, &clsSpecText::iBorderWidth>,
                .colour = SpecField<&clsObjInfo::Text, &clsSpecText::lBorderColor>}},
    {.field = Field::TextFonts, .caption = "Fonts", .toolTip = "Used Fonts", .control = "txtTextFonts",
     .kind = RK::Display, .extra = RX::Dots, .extraName = "btnTextFonts",
     .display = FontSummary<&clsObjInfo::Text>},
    {.field = Field::TextEvents, .caption = "Events", .toolTip = "Events", .control = "txtTextEvents",
     .kind = RK::Display, .extra = RX::Dots, .extraName = "btnTextEvents",
     .access = {.text = SpecField<&clsObjInfo::Text, &clsSpecText::sEvents>},
     .display = EventsSummary<&clsObjInfo::Text>},
};

// The button rows follow the same layout as the text input rows: colours through code, border
// width and colour through number and colour, and an events summary.
const RowSpec kButtonRows[] = {
    {.field = Field::ButtonValue, .caption = "Value", .toolTip = "Value of button", .control = "txtButtonValue",
     .kind = RK::Text, .access = {.text = SpecField<&clsObjInfo::Button, &clsSpecButton::sText>}},
    {.field = Field::ButtonDisabled, .caption = "Disabled", .toolTip = "Disabled?", .control = "cmbButtonDisabled",
     .kind = RK::List, .items = kFalseTrue,
     .access = {.flag = SpecField<&clsObjInfo::Button, &clsSpecButton::bDisabled>}},
    {.field = Field::ButtonForeColor, .caption = "ForeColor", .toolTip = "Fore Color",
     .control = "txtButtonForeColor", .kind = RK::Colour, .extra = RX::Swatch, .extraName = "picButtonForeColor", .access = {.code = SpecField<&clsObjInfo::Button, &clsSpecButton::lForeColor>}},
    {.field = Field::ButtonBackColor, .caption = "BackColor", .toolTip = "Back Color",
     .control = "txtButtonBackColor", .kind = RK::Colour, .extra = RX::Swatch, .extraName = "picButtonBackColor", .access = {.code = SpecField<&clsObjInfo::Button, &clsSpecButton::lBackColor>}},
    {.field = Field::ButtonBorder, .caption = "Border", .toolTip = "Border Width and Color",
     .control = "txtButtonBorderWidth", .kind = RK::Border, .extra = RX::Swatch, .extraName = "picButtonBorderColor",
     .min = 0, .max = 100,
     .access = {.number = SpecField<&clsObjInfo::Button, &clsSpecButton::iBorderWidth>,
                .colour = SpecField<&clsObjInfo::Button, &clsSpecButton::lBorderColor>}},
    {.field = Field::ButtonFonts, .caption = "Fonts", .toolTip = "Fonts", .control = "txtButtonFonts",
     .kind = RK::Display, .extra = RX::Dots, .extraName = "btnButtonFonts",
     .display = FontSummary<&clsObjInfo::Button>},
    {.field = Field::ButtonType, .caption = "Type", .toolTip = "Type of input button", .control = "cmbButtonType",
     .kind = RK::List, .items = kButtonType,
     .access = {.code = SpecField<&clsObjInfo::Button, &clsSpecButton::iType>}},
    {.field = Field::ButtonEvents, .caption = "Events", .toolTip = "Events", .control = "txtButtonEvents",
     .kind = RK::Display, .extra = RX::Dots, .extraName = "btnButtonEvents",
     .access = {.text = SpecField<&clsObjInfo::Button, &clsSpecButton::sEvents>},
     .display = EventsSummary<&clsObjInfo::Button>},
};

// None of these rows has an access entry: the panel handles Locked and Refresh by their Field, and
// File only shows a summary.
const RowSpec kQOBFileRows[] = {
    {.field = Field::QOBFile, .caption = "File", .toolTip = "Source File of Object", .control = "txtQOBFile",
     .kind = RK::Display, .extra = RX::Dots, .extraName = "btnQOBFile", .display = ImportedFile},
    {.field = Field::QOBLock, .caption = "Locked",
     .toolTip = "Say if you can move object. Leave 'true' if you export in dynamic mode.", .control = "cmbQOBLock",
     .kind = RK::List, .items = kFalseTrue},
    {.field = Field::QOBRefresh, .caption = "Refresh", .toolTip = "Reload the file object", .control = "btnQOBRefresh",
     .kind = RK::Button},
};

// Each entry gives the section's object name, its index among the picSpec boxes and the object
// type it serves. Common and Page have index -1 and type 0, so SectionOfType never returns them.
// The static_assert below checks only the count, so the order against SectionId must be kept by
// hand.
const SectionSpec kSections[] = {
    {SectionId::Common, "picDefProp", -1, 0, kCommonRows},
    {SectionId::Page, "picPageProp", -1, 0, kPageRows},
    {SectionId::Rect, "picSpec", 0, kTypeRect, kRectRows},
    {SectionId::Label, "picSpec", 1, kTypeLabel, kLabelRows},
    {SectionId::Picture, "picSpec", 2, kTypePicture, kPictureRows},
    {SectionId::HTML, "picSpec", 3, kTypeHTML, kHtmlRows},
    {SectionId::Text, "picSpec", 4, kTypeText, kTextRows},
    {SectionId::Button, "picSpec", 5, kTypeButton, kButtonRows},
    {SectionId::QOBFile, "picSpec", 6, kTypeQOBFile, kQOBFileRows},
};

// Adding a section to the SectionId enum without adding a table here, or the reverse, fails to
// compile.
static_assert(std::size(kSections) == std::size_t(kSectionCount), "one table per section");

} // namespace

std::span<const SectionSpec> PanelSections()
{
    return kSections;
}

// This is a linear search in which the first match wins. Skipping type 0 means a zero type finds
// nothing and gives null instead of the Common or Page section.
const SectionSpec *SectionOfType(qint32 type)
{
    for (const SectionSpec &section : kSections)
        if (section.type != 0 && section.type == type)
            return &section;
    return nullptr;
}

QString ListItemText(const ListItem &item)
{
    // Entry texts are Latin-1 literals. An untranslated entry such as {nullptr, "JPEG"} returns
    // "JPEG" as is.
    const QString english = QString::fromLatin1(item.text);
    return item.message ? TranslateMessage(QString::fromLatin1(item.message), english) : english;
}

} // namespace qob
