// The properties panel: applying edited values to the selected objects, and
// the buttons of the sections.
#include "properties/frmProperties.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "document/EditCommands.h"
#include "document/PageDocument.h"
#include "generate/modText.h"
#include "model/ObjectOperations.h"
#include "model/PageGeometry.h"
#include "model/clsPage.h"
#include "model/clsSpecFormControl.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "pictures/modPicture.h"
#include "properties/PropertyEditors.h"
#include "services/Numbers.h"
#include "services/Paths.h"
#include "services/QobError.h"
#include "services/ui/AppContext.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include <cmath>

namespace qob {
namespace {

// The number a number box holds, after the box has normalised and clamped
// its text as it does when it is left; none when it is empty (several
// objects selected).
std::optional<qint32> BoxNumber(ctlNumInc &box)
{
    // Writing the box's own text back into it makes the box normalise and clamp that text the way
    // it does when it is left, so the number read below is the one the box now shows.
    box.SetText(box.Text());
    if (box.Text().isEmpty())
        return std::nullopt;
    // The text is read as a number and rounded to a whole value, since the object's fields hold
    // integers.
    return RoundHalfEven(ctlNumInc::ReadNumber(box.Text()));
}

// The width that a proportional object of this height has.
int ProportionalWidth(const clsObjInfo &object, int height)
{
    const double prop = object.dProp;
    // A ratio that is zero, infinite or NaN falls back to 1, so the width then equals the height;
    // with dProp 1.5 a height of 40 gives a width of 60.
    return RoundHalfEven(height * (std::isfinite(prop) && prop != 0 ? prop : 1.0));
}

void RebuildShadowedText(clsObjInfo &object)
{
    clsSpecLabel *label = object.Label();
    // Only objects with a label part carry shadowed text; any other object is left as it is.
    if (!label)
        return;
    try {
        // The shadowed text is derived from the formatted text and the object's shadow settings,
        // so it has to be rebuilt whenever a shadow grade, width or colour changes.
        label->sShadowedText = BuildShadowedText(label->sFormattedText, object.oShadow);
    } catch (const QobError &) {
        // The canvas builds it again when it draws the label.
        label->sShadowedText.clear();
    }
}

FontChoice FontOf(const clsSpecFormControl &spec)
{
    // The control's fore colour goes into the choice as well, so the dialog opens on the font as
    // the control draws it.
    FontChoice font;
    font.sName = spec.sFontName;
    font.lColor = spec.lForeColor;
    font.iSize = spec.iFontSize;
    font.bBold = spec.bFontBold;
    font.bItalic = spec.bFontItalic;
    font.bUnderline = spec.bFontUnderline;
    font.bStrikeout = spec.bFontStrikeout;
    return font;
}

// The dialog's colour is not taken.
void TakeFont(clsSpecFormControl &spec, const FontChoice &font)
{
    spec.sFontName = font.sName;
    // The size is narrowed to 16 bits to fit the spec's field.
    spec.iFontSize = qint16(font.iSize);
    spec.bFontBold = font.bBold;
    spec.bFontItalic = font.bItalic;
    spec.bFontUnderline = font.bUnderline;
    spec.bFontStrikeout = font.bStrikeout;
}

} // namespace

bool frmProperties::CanApply() const
{
    // Applying is refused while the panel is being filled, so the controls' own change handling
    // never writes shown values back; also before LoadProp has made the shown state valid again
    // (for instance after the page was announced to be replaced); and when no document is bound or
    // the bound one has been destroyed, which the QPointer reports as null.
    return !m_filling && m_valid && m_doc;
}

std::vector<clsObjInfo *> frmProperties::Targets() const
{
    std::vector<clsObjInfo *> targets;
    // One shown object is looked up by SelectedObject; with several, every page object carrying
    // bSelected is gathered in page order; with a count of 0, or no valid state or document, the
    // list stays empty and nothing is applied.
    if (m_count == 1) {
        if (clsObjInfo *object = SelectedObject())
            targets.push_back(object);
    } else if (m_count >= 2 && m_valid && m_doc) {
        for (const auto &object : m_doc->Page().CollObjects)
            if (object->bSelected)
                targets.push_back(object.get());
    }
    return targets;
}

void frmProperties::Changed(bool changed)
{
    // Only a real change marks the document, so leaving an unedited box does not flag the page as
    // modified; callers have passed CanApply, so m_doc is bound here.
    if (changed)
        m_doc->MarkChanged();
}

void frmProperties::ApplyFocusedBox()
{
    QWidget *focus = QApplication::focusWidget();
    // Only a focus inside this panel counts; a focus anywhere else leaves every box alone.
    if (!focus || !isAncestorOf(focus))
        return;
    // A box holds the focus when it is the focus widget itself or an ancestor of it, which covers
    // controls whose focus sits in an inner child.
    auto holds = [focus](QWidget *box) { return box && (box == focus || box->isAncestorOf(focus)); };
    for (const PropertyRow *row : m_rows) {
        if (!row || !row->spec)
            continue;
        const bool inList = holds(row->list);
        if (!inList && !holds(row->text) && !holds(row->number))
            continue;
        // The shadow row has two boxes: the list edits the grade and the number box the width, so
        // the box holding the focus decides what ApplyShadow writes.
        if (row->spec->kind == RowKind::Shadow)
            ApplyShadow(inList);
        else if (row->spec->kind != RowKind::Display)
            Apply(row->spec->field);
        // Only one widget can hold the focus, so the search ends at the first row that holds it.
        return;
    }
}

void frmProperties::Apply(Field field)
{
    if (!CanApply())
        return;
    // Id, geometry and the two visibility lists have handlers of their own (geometry and the lists
    // apply to every target); every other field falls through to the single selected object, so
    // with several selected those edits apply nothing.
    switch (field) {
    case Field::Id:
        ApplyId();
        return;
    case Field::Left:
    case Field::Top:
    case Field::Width:
    case Field::Height:
        ApplyGeometry(field);
        return;
    case Field::VisibleForHTML:
    case Field::VisibleForEditor:
        ApplyCommonList(field);
        return;
    default:
        break;
    }
    clsObjInfo *object = SelectedObject();
    if (!object)
        return;
    // Proportion and lock need more than storing the value: proportion recomputes the height, and
    // the lock goes through the document.
    if (field == Field::PicProportion)
        ApplyProportion(*object);
    else if (field == Field::QOBLock)
        ApplyLock(*object);
    else
        ApplyRow(Row(field), *object);
}

// ---- the common part -------------------------------------------------------------

void frmProperties::IdGotFocus()
{
    // While the panel itself is handing the focus back after an error, the remembered text is
    // kept, so Escape still restores the id that was stored before the rejected edit.
    if (!m_idReturning)
        m_idOnFocus = Row(Field::Id).text->Text();
}

void frmProperties::IdEscape()
{
    ctlText *box = Row(Field::Id).text;
    // Escape puts back the text the box held when it got the focus and places the caret at its
    // end.
    box->SetText(m_idOnFocus);
    box->SetSelStart(int(m_idOnFocus.size()));
}

void frmProperties::ReturnFocusToId()
{
    // After the focus change under way has ended.
    QTimer::singleShot(0, this, [this] {
        // The flag is held around setFocus so the focus-in it triggers leaves m_idOnFocus alone;
        // the rollback clears it when the lambda ends.
        QScopedValueRollback<bool> returning(m_idReturning, true);
        Row(Field::Id).text->setFocus(Qt::OtherFocusReason);
    });
}

void frmProperties::ApplyId()
{
    // Ids are only edited with exactly one object shown.
    clsObjInfo *object = m_count == 1 ? SelectedObject() : nullptr;
    if (!object)
        return;
    ctlText *box = Row(Field::Id).text;
    // The text is cleaned by KeepAlphanumeric, and the box is updated only when cleaning altered
    // it, so it shows what will be stored.
    const QString id = KeepAlphanumeric(box->Text());
    if (id != box->Text())
        box->SetText(id);
    clsPage &page = m_doc->Page();
    QString error;
    if (id.isEmpty())
        error = TranslateMessage(QStringLiteral("0400"), QStringLiteral("ID is required."));
    else if (id != object->sId && ObjectIdExists(QualifiedId(page.sPrefix, id), page))
        error = TranslateMessage(QStringLiteral("0401"), QStringLiteral("ID is not unique."));
    if (!error.isEmpty()) {
        // The object's id goes back into the box before the message shows:
        // the message takes the focus, and the box gives it back, so what
        // the box holds then is what counts as unchanged.
        m_idOnFocus = object->sId;
        box->SetText(object->sId);
        box->SetSelStart(int(object->sId.size()));
        m_ctx.UI().ShowError(error);
        ReturnFocusToId();
        return;
    }
    // An id equal to the stored one needs no renaming and marks no change.
    if (id == object->sId)
        return;
    // References to the old qualified id across the page are rewritten before the object takes the
    // new id, so they keep pointing at this object.
    RenameIdReferences(QualifiedId(page.sPrefix, object->sId), QualifiedId(page.sPrefix, id), page);
    object->sId = id;
    m_idOnFocus = id;
    Changed(true);
    // The chooser lists the new id at once.
    RefreshChooserEntry();
}

void frmProperties::ApplyGeometry(Field field)
{
    // An empty box (several objects with differing values) applies nothing.
    const std::optional<qint32> value = BoxNumber(*Row(field).number);
    if (!value)
        return;
    const qint32 v = *value;
    bool changed = false;
    for (clsObjInfo *o : Targets()) {
        // Moving keeps each target's own size: Left set to 100 on an object spanning 20..80 gives
        // 100..160.
        const qint32 width = o->lRight - o->lLeft;
        const qint32 height = o->lBottom - o->lTop;
        qint32 left = o->lLeft, top = o->lTop, right = o->lRight, bottom = o->lBottom;
        switch (field) {
        case Field::Left:
            left = v;
            right = v + width;
            break;
        case Field::Top:
            top = v;
            bottom = v + height;
            break;
        case Field::Width:
            // Objects that cannot be resized horizontally are skipped; the other targets still
            // take the width.
            if (!o->bResizeX)
                continue;
            right = left + v;
            // A proportional object's height follows the new width through ProportionalHeight.
            if (o->bProportion)
                bottom = top + ProportionalHeight(*o, v);
            break;
        case Field::Height:
            if (!o->bResizeY)
                continue;
            bottom = top + v;
            // Likewise the width follows the height: with dProp 2, a height of 30 gives a width of
            // 60.
            if (o->bProportion)
                right = left + ProportionalWidth(*o, v);
            break;
        default:
            return;
        }
        // An object whose edges all stay the same is skipped, so re-entering the current value
        // marks no change.
        if (left == o->lLeft && top == o->lTop && right == o->lRight && bottom == o->lBottom)
            continue;
        o->lLeft = left;
        o->lTop = top;
        o->lRight = right;
        o->lBottom = bottom;
        // KeepMinimumSize may enlarge the object again after the new edges are set, which is why
        // the boxes are refreshed below.
        KeepMinimumSize(*o);
        changed = true;
    }
    // One object: the boxes show the size it has now (a width it cannot
    // take is put back, a proportional height follows).
    if (m_count == 1 && (field == Field::Width || field == Field::Height)) {
        if (clsObjInfo *o = SelectedObject()) {
            // The boxes are written under m_filling so their change handling does not apply the
            // shown size back.
            QScopedValueRollback<bool> filling(m_filling, true);
            Row(Field::Width).number->SetText(QString::number(o->lRight - o->lLeft));
            Row(Field::Height).number->SetText(QString::number(o->lBottom - o->lTop));
        }
    }
    Changed(changed);
}

void frmProperties::ApplyCommonList(Field field)
{
    const int index = Row(field).list->ListIndex();
    // A list with no entry chosen (index -1) applies nothing.
    if (index < 0)
        return;
    bool changed = false;
    for (clsObjInfo *o : Targets()) {
        if (field == Field::VisibleForHTML) {
            // Entry 1 of the HTML list means visible; the editor list stores the entry index
            // itself. Each comparison runs before its write, since afterwards the values would
            // always match.
            changed = changed || o->bVisibleForHTML != (index == 1);
            o->bVisibleForHTML = index == 1;
        } else {
            changed = changed || o->iVisibleForEditor != index;
            o->iVisibleForEditor = index;
        }
    }
    Changed(changed);
}

void frmProperties::ApplyShadow(bool grade)
{
    if (!CanApply())
        return;
    const PropertyRow &row = Row(Field::Shadow);
    qint16 value = 0;
    if (grade) {
        const int index = row.list->ListIndex();
        if (index < 0)
            return;
        // The grade list maps its entry through the spec's values: entry 2 stores values[2].
        value = qint16(row.spec->values[std::size_t(index)]);
    } else {
        const std::optional<qint32> width = BoxNumber(*row.number);
        if (!width)
            return;
        // The width is narrowed to 16 bits to fit the shadow field.
        value = qint16(*width);
    }
    bool changed = false;
    for (clsObjInfo *o : Targets()) {
        // A reference to the field being edited lets one loop serve both the grade and the width.
        qint16 &stored = grade ? o->oShadow.iShadowGrade : o->oShadow.iShadowWidth;
        if (stored == value)
            continue;
        stored = value;
        RebuildShadowedText(*o);
        changed = true;
    }
    Changed(changed);
}

void frmProperties::ApplyShadowColour(qint32 colour)
{
    // CanApply is not checked here: SwatchClicked checks it both before and after the picker runs.
    bool changed = false;
    for (clsObjInfo *o : Targets()) {
        if (o->oShadow.lShadowColor == colour)
            continue;
        o->oShadow.lShadowColor = colour;
        RebuildShadowedText(*o);
        changed = true;
    }
    Changed(changed);
}

// ---- the type sections -------------------------------------------------------------

void frmProperties::ApplyRow(const PropertyRow &row, clsObjInfo &object)
{
    // The row spec's kind chooses how the box is read, and its access functions return pointers
    // into the object; a null pointer means the object has no such field, and nothing is written.
    const RowSpec &spec = *row.spec;
    const FieldAccess &access = spec.access;
    bool changed = false;
    switch (spec.kind) {
    case RowKind::Text:
    case RowKind::EditorText: {
        QString *stored = access.text(object);
        if (!stored)
            return;
        QString value = row.text->Text();
        // The optional clean function normalises the text, and the box is updated to show the
        // stored form.
        if (spec.clean) {
            value = spec.clean(value);
            if (value != row.text->Text())
                row.text->SetText(value);
        }
        changed = *stored != value;
        *stored = value;
        break;
    }
    case RowKind::Colour: {
        qint32 *stored = access.code(object);
        if (!stored)
            return;
        // The text is turned into a colour code and back, so the box shows the normalised HTML
        // form and the swatch shows the colour stored.
        const qint32 value = HTMLToColor(row.text->Text());
        row.text->SetText(ColorToHTML(value));
        row.swatch->SetBackColor(value);
        changed = *stored != value;
        *stored = value;
        break;
    }
    case RowKind::Number: {
        qint16 *stored = access.number(object);
        const std::optional<qint32> value = BoxNumber(*row.number);
        if (!stored || !value)
            return;
        changed = *stored != qint16(*value);
        *stored = qint16(*value);
        break;
    }
    case RowKind::Border: {
        qint16 *width = access.number(object);
        qint32 *colour = access.colour(object);
        const std::optional<qint32> value = BoxNumber(*row.number);
        if (!width || !colour || !value)
            return;
        // The border colour is taken from the swatch, which SwatchClicked set when the colour was
        // picked.
        const qint32 newColour = row.swatch->BackColor();
        changed = *width != qint16(*value) || *colour != newColour;
        *width = qint16(*value);
        *colour = newColour;
        // For a picture, a changed border remakes the object's small bitmap once the picture is
        // loaded and has a device context; errors are shown, but the new values stay stored.
        if (changed && object.Picture()) {
            try {
                EnsurePictureLoaded(object, m_ctx.UI());
                if (object.Picture()->getHDC())
                    MakeObjectSmallBitmap(object, m_ctx.UI());
            } catch (const QobError &error) {
                m_ctx.UI().ShowError(error.description());
            }
        }
        break;
    }
    case RowKind::List: {
        const int index = row.list->ListIndex();
        if (index < 0)
            return;
        // Lists store in one of three ways: a flag (entry 1 means true), a code (the spec's value
        // for the entry, or the index itself when the spec lists none), or the entry's text.
        if (access.flag) {
            bool *stored = access.flag(object);
            if (!stored)
                return;
            changed = *stored != (index == 1);
            *stored = index == 1;
        } else if (access.code) {
            qint32 *stored = access.code(object);
            if (!stored)
                return;
            const qint32 value = spec.values.empty() ? index : spec.values[std::size_t(index)];
            changed = *stored != value;
            *stored = value;
        } else if (access.text) {
            QString *stored = access.text(object);
            if (!stored)
                return;
            const QString value = row.list->Text();
            changed = *stored != value;
            *stored = value;
        }
        break;
    }
    case RowKind::Display:
    case RowKind::Shadow:
    case RowKind::Button:
        return;
    }
    Changed(changed);
}

void frmProperties::ApplyProportion(clsObjInfo &object)
{
    // Only picture objects take the proportion setting.
    if (!object.Picture())
        return;
    const int index = Row(Field::PicProportion).list->ListIndex();
    if (index < 0)
        return;
    const bool on = index == 1;
    if (object.bProportion == on)
        return;
    object.bProportion = on;
    if (on) {
        // Turning proportion on keeps the width from the box and derives the height from it;
        // turning it off leaves the size as it is.
        const qint32 width = RoundHalfEven(ctlNumInc::ReadNumber(Row(Field::Width).number->Text()));
        object.lBottom = object.lTop + ProportionalHeight(object, width);
        KeepMinimumSize(object);
        QScopedValueRollback<bool> filling(m_filling, true);
        // The height box then shows the height left after KeepMinimumSize.
        Row(Field::Height).number->SetText(QString::number(object.lBottom - object.lTop));
    }
    Changed(true);
}

void frmProperties::ApplyLock(clsObjInfo &object)
{
    const int index = Row(Field::QOBLock).list->ListIndex();
    // Only imported page objects (kTypeQOBFile) have a lock.
    if (index < 0 || object.iObjectType() != kTypeQOBFile)
        return;
    const bool locked = index == 1;
    SetImportedPageLocked((*m_doc), object, locked);
    // Locking refills the common part and the type section, so they show what
    // SetImportedPageLocked left in the object.
    if (locked) {
        RefillSelected(true);
    }
}

// ---- colour swatches and Copy From ID ----------------------------------------------

void frmProperties::SwatchClicked(Field field)
{
    if (!CanApply())
        return;
    const PropertyRow &row = Row(field);
    // The Copy From ID button copies the id into the export name box and focuses it, so leaving
    // that box applies the name through the usual path.
    if (row.spec->extra == RowExtra::CopyFromId) {
        ctlText *name = Row(Field::PicExportName).text;
        name->SetText(Row(Field::Id).text->Text());
        name->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<std::int32_t> chosen = pickColour(row.swatch);
    // The picker runs modally; CanApply is checked again because the document may have been
    // replaced or unbound meanwhile.
    if (!chosen || !CanApply())
        return;
    row.swatch->SetBackColor(*chosen);
    // A shadow colour applies at once; colour and border rows focus their box instead, so the
    // value applies when that box is left.
    switch (row.spec->kind) {
    case RowKind::Shadow:
        ApplyShadowColour(*chosen);
        break;
    case RowKind::Colour:
        row.text->SetText(ColorToHTML(*chosen));
        row.text->setFocus(Qt::OtherFocusReason);
        break;
    case RowKind::Border:
        row.number->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

// ---- "..." buttons ---------------------------------------------------------------------

// The selected object (looked up again: a dialog may have run) shown anew:
// its type section, and with `common` the common part too.
void frmProperties::RefillSelected(bool common)
{
    clsObjInfo *object = SelectedObject();
    const SectionSpec *section = object ? SectionOfType(object->iObjectType()) : nullptr;
    if (!section)
        return;
    // Filling runs under m_filling so the boxes' change handling does not apply the values being
    // shown.
    QScopedValueRollback<bool> filling(m_filling, true);
    if (common)
        FillCommon(*object);
    FillSection(section->id, *object);
}

void frmProperties::ButtonClicked(Field field)
{
    if (!CanApply())
        return;
    // The page button works without a selected object.
    if (field == Field::PageCustom) {
        EditPage();
        return;
    }
    clsObjInfo *object = SelectedObject();
    if (!object)
        return;
    PageDocument &doc = (*m_doc);
    switch (field) {
    case Field::LabelText:
        // After each editor dialog CanApply is checked again, since the document may have been
        // replaced or unbound while the dialog was open.
        if (!object->Label() || !Editors().EditLabelText(doc.Page(), *object) || !CanApply())
            return;
        doc.MarkChanged();
        RefillSelected(false);
        return;
    case Field::HtmlText: {
        if (!object->HTML())
            return;
        ctlText *box = Row(Field::HtmlText).text;
        // The edited HTML only goes into the box, which is focused; it applies when the box is
        // left, like typed text.
        const std::optional<QString> html = Editors().EditHTMLText(box->Text());
        if (!html || !CanApply())
            return;
        box->SetText(*html);
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    case Field::PicEvents:
    case Field::TextEvents:
    case Field::ButtonEvents: {
        QString *events = Row(field).spec->access.text(*object);
        if (!events)
            return;
        // The events text is copied before the editor runs, so only a real change marks the
        // document.
        const QString before = *events;
        if (!Editors().EditEvents(doc.Page(), *object) || !CanApply())
            return;
        if (*events != before)
            doc.MarkChanged();
        RefillSelected(false);
        return;
    }
    case Field::TextFonts:
    case Field::ButtonFonts:
        EditFonts(*object, field);
        return;
    case Field::PicFilename:
        ChoosePictureFile(*object);
        return;
    case Field::PicCustom:
        if (!object->Picture() || !Editors().EditPicture(doc.Page(), *object) || !CanApply())
            return;
        doc.MarkChanged();
        RefillSelected(true);
        return;
    case Field::QOBFile:
    case Field::QOBRefresh:
        ImportedPageButton(*object, field);
        return;
    default:
        return;
    }
}

void frmProperties::EditFonts(clsObjInfo &object, Field field)
{
    clsSpecFormControl *spec = object.FormControl();
    if (!spec)
        return;
    FontChoice font = FontOf(*spec);
    // The object must still be the selected one after the dialog; otherwise the chosen font is
    // dropped.
    if (!chooseFont(font) || !CanApply() || SelectedObject() != &object)
        return;
    TakeFont(*spec, font);
    m_doc->MarkChanged();
    // The box shows the font name in brackets, such as "(Arial)".
    Row(field).text->SetText(QLatin1Char('(') + font.sName + QLatin1Char(')'));
}

void frmProperties::ChoosePictureFile(clsObjInfo &object)
{
    if (!object.Picture())
        return;
    const QString path = choosePicture();
    if (path.isEmpty() || !CanApply() || SelectedObject() != &object)
        return;
    m_doc->MarkChanged();
    // The chosen file's folder is stored as sRecentImages.
    m_ctx.settings.sRecentImages = FolderOf(path, false);
    Interaction &ui = m_ctx.UI();
    // A failed load is reported, but the small bitmap is still attempted and the panel refilled.
    if (!LoadPictureFile(path, object, m_ctx.Temp()))
        ui.ShowError(TranslateMessage(QStringLiteral("0009"), QStringLiteral("Error loading image.")));
    try {
        if (object.Picture()->getHDC())
            MakeObjectSmallBitmap(object, ui);
    } catch (const QobError &error) {
        ui.ShowError(error.description());
    }
    RefillSelected(true);
}

void frmProperties::EditPage()
{
    PageDocument &doc = *m_doc;
    // Set before the dialog runs, so a LoadProp triggered by choices inside it keeps the chooser's
    // list; it is cleared again only when the dialog was neither accepted nor changed anything.
    m_skipRefill = true;
    bool accepted = false;
    const bool changed = RunObjectEditor(Editors(), doc, -1, &accepted);
    // The dialog may have unbound the document (its window closed); then nothing more is done.
    if (!m_doc)
        return;
    if (!accepted && !changed) {
        m_skipRefill = false;
        return;
    }
    // The page's look may have changed: the full redraw shows it.
    doc.Settle();
}

void frmProperties::ImportedPageButton(clsObjInfo &object, Field field)
{
    if (object.iObjectType() != kTypeQOBFile)
        return;
    PageDocument &doc = (*m_doc);
    if (field == Field::QOBFile) {
        // An unset chooser yields an empty path, which is treated like a cancel.
        const QString path = chooseQOBFile ? chooseQOBFile() : QString();
        if (path.isEmpty() || !CanApply() || SelectedObject() != &object)
            return;
        // When choosing or refreshing fails, the panel is left as it was shown.
        if (!ChooseImportedFile(doc, object, path, m_ctx.UI(), m_ctx.Temp()))
            return;
    } else if (!RefreshImportedPage(doc, object, m_ctx.UI(), m_ctx.Temp())) {
        return;
    }
    RefillSelected(true);
}

} // namespace qob
