/*
 * Builds the picture properties dialog over one picture object and its clsSpecPicture. The
 * constructor lays out the form, fills it from the object and wires the buttons. Browse only
 * previews the chosen file, while the clipboard, events and effects buttons change the object at
 * once. Ok copies the boxes and options into the object, loads a browsed file, resizes the object
 * and rebuilds its canvas bitmap. EditPictureProperties creates the dialog, hands it the events
 * editor and the effects dialog as callbacks, and reports whether Ok closed it.
 */
#include "properties/frmPicture.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlText.h"
#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/PictureClipboard.h"
#include "pictures/modPicture.h"
#include "properties/DialogSupport.h"
#include "properties/PicturePreview.h"
#include "properties/frmEvents.h"
#include "properties/frmPicEffect.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Numbers.h"
#include "services/QobError.h"
#include "services/Settings.h"
#include "services/ui/BalloonTip.h"
#include "services/ui/Dialogs.h"
#include "services/ui/TranslateForm.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qob {

// The window flags leave a title bar whose only button is close. The browse callback defaults to
// the real file dialog, which opens in the folder kept in `settings`.
frmPicture::frmPicture(clsObjInfo &picture, Settings &settings, TempFolder &temp, Interaction &ui, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_object(picture),
      m_settings(settings),
      m_temp(temp),
      m_ui(ui),
      m_browse([this](QWidget *owner) { return BrowsePictureFile(owner, m_settings); })
{
    setObjectName(QStringLiteral("frmPicture"));
    setWindowTitle(QStringLiteral("Picture Properties"));
    setModal(true);

    auto *grid = new QGridLayout;
    FormRows form(this, grid);
    // Each check row puts the check and its caption on one grid row spanning columns 1 and 2, then
    // advances form.row. The caption takes the stretch, so the check keeps its own size.
    auto addCheck = [&](ctlButtonImage3 *check, const char *labelName, const char *caption) {
        auto *line = new QHBoxLayout;
        line->addWidget(check);
        line->addWidget(MakeFormLabel(this, labelName, caption), 1);
        grid->addLayout(line, form.row++, 1, 1, 2);
    };

    m_lblId = MakeFormLabel(this, "lblId", "");
    form.Add("lblIdCaption", "Id:", m_lblId);
    m_txtFileName = MakeTextBox(this, "txtFileName");
    m_txtFileName->SetLocked(true);
    m_btnSfoglia = MakeSmallButton(this, "btnSfoglia", "...");
    form.Add("lblFileName", "Filename:", m_txtFileName, m_btnSfoglia);
    m_chkOriginalSize = MakeCheck(this, "chkOriginalSize");
    m_chkTile = MakeCheck(this, "chkTile");
    m_chkProportion = MakeCheck(this, "chkProportion");
    addCheck(m_chkOriginalSize, "lblOriginalSize", "Restore original size");
    addCheck(m_chkTile, "lblTile", "Tile image");
    addCheck(m_chkProportion, "lblProportion", "Mantain proportion");
    // The preview box has a fixed 200x150 size, and every preview is drawn into that box.
    m_picShow = new PicturePreview(this);
    m_picShow->setObjectName(QStringLiteral("picShow"));
    m_picShow->setFixedSize(200, 150);
    grid->addWidget(m_picShow, form.row++, 1, 1, 2, Qt::AlignLeft);
    m_btnGetPicFromClipboard = new ctlButton(QStringLiteral("Get Picture From Clipboard"), this);
    m_btnGetPicFromClipboard->setObjectName(QStringLiteral("btnGetPicFromClipboard"));
    m_btnGetPicFromClipboard->setFixedHeight(23);
    grid->addWidget(m_btnGetPicFromClipboard, form.row++, 1, 1, 2);
    m_txtAltText = MakeTextBox(this, "txtAltText");
    m_txtAName = MakeTextBox(this, "txtAName");
    m_txtLinkTo = MakeTextBox(this, "txtLinkTo");
    m_txtTarget = MakeTextBox(this, "txtTarget");
    form.Add("lblAltText", "Alt Text:", m_txtAltText);
    form.Add("lblAName", "A Name:", m_txtAName);
    form.Add("lblLinkTo", "A HRef:", m_txtLinkTo);
    form.Add("lblTarget", "A Target:", m_txtTarget);
    m_txtEvents = MakeTextBox(this, "txtEvents");
    m_txtEvents->SetLocked(true);
    m_btnEvents = MakeSmallButton(this, "btnEvents", "...");
    form.Add("lblEvents", "Events:", m_txtEvents, m_btnEvents);
    m_txtEffects = MakeTextBox(this, "txtEffects");
    m_txtEffects->SetLocked(true);
    m_btnEffects = MakeSmallButton(this, "btnEffects", "...");
    form.Add("lblEffects", "Effects:", m_txtEffects, m_btnEffects);

    // The export frame spans all three grid columns. Its radio buttons share one parent, so Qt
    // keeps them mutually exclusive.
    auto *exportFrame = new QGroupBox(QStringLiteral("Export Options"), this);
    exportFrame->setObjectName(QStringLiteral("fraExport"));
    auto *exportLayout = new QVBoxLayout(exportFrame);
    auto makeOption = [exportFrame, exportLayout](const char *name, const char *caption) {
        auto *option = new QRadioButton(QString::fromLatin1(caption), exportFrame);
        option->setObjectName(QLatin1String(name));
        exportLayout->addWidget(option);
        return option;
    };
    m_optExpAuto = makeOption("optExpAuto", "Automatic (mantain transparency)");
    m_optExpJPEG = makeOption("optExpJPEG", "Export as JPEG (small file/less quality)");
    m_optExpPNG = makeOption("optExpPNG", "Export as PNG (middle file/optimal quality)");
    grid->addWidget(exportFrame, form.row++, 0, 1, 3);

    QHBoxLayout *buttons = MakeOkCancelRow(this, m_btnOk, m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_btnSfoglia, &ctlButton::Click, this, &frmPicture::OnBrowse);
    connect(m_btnGetPicFromClipboard, &ctlButton::Click, this, &frmPicture::GetPictureFromClipboard);
    // The A Name box is rewritten through MakeIdentifier each time it loses focus, so Ok stores
    // the normalised text.
    connect(m_txtAName, &ctlText::LostFocus, this, [this] { m_txtAName->SetText(MakeIdentifier(m_txtAName->Text())); });
    // The events editor is optional, but the events box is re-read from the object either way.
    connect(m_btnEvents, &ctlButton::Click, this, [this] {
        if (m_editEvents)
            m_editEvents(m_object);
        m_txtEvents->SetText(EventsBoxText(m_object.Picture()->sEvents));
    });
    // m_editEffects is called without a check because SetEditEffects enables this button only
    // while a callable is set. The preview is redrawn only when the effects text changed and the
    // picture has an image.
    connect(m_btnEffects, &ctlButton::Click, this, [this] {
        const QString before = m_object.Picture()->sEffects;
        m_editEffects(m_object);
        const clsSpecPicture &spec = *m_object.Picture();
        if (spec.sEffects != before && spec.getHDC()) {
            ShowPreview();
            // The change stands even if this dialog is cancelled: the bitmap
            // the canvas shows must carry it too.
            if (spec.getHDCSmall())
                RebuildObjectBitmap();
        }
        // The effects box is refreshed even when nothing changed, since this is cheap and keeps
        // the box in step with the object.
        ShowEffectsText();
    });
    connect(m_btnOk, &ctlButton::Click, this, &frmPicture::Ok);
    connect(m_btnCancel, &ctlButton::Click, this, &QDialog::reject);

    // Opening.
    TranslateForm(this);
    // These tips are removed both in hideEvent and in the destructor.
    AddBalloonTip(m_optExpAuto,
                  QStringLiteral("If original file is web compatible and image size is near than original it copy and "
                                 "link that to page (this mantain original transparency). If image is smaller than "
                                 "original it creates a copy in PNG or JPG format."),
                  this);
    AddBalloonTip(m_optExpJPEG,
                  QStringLiteral("Use this if you have a preview of a photo to show in page or when you don't need a "
                                 "perfect image quality"),
                  this);
    AddBalloonTip(m_optExpPNG, QStringLiteral("Use this when you need a perfect image quality"), this);
    const clsSpecPicture &spec = *picture.Picture();
    m_chkProportion->SetPressed(picture.bProportion);
    m_txtFileName->SetText(spec.sOrigFileName);
    m_lblId->setText(picture.sId);
    // With no image the preview box is left empty.
    if (spec.getHDC())
        ShowPreview();
    m_txtAltText->SetText(spec.sAltText);
    m_txtAName->SetText(spec.sAName);
    m_txtLinkTo->SetText(spec.sALinkTo);
    m_txtTarget->SetText(spec.sATarget);
    m_txtEvents->SetText(EventsBoxText(spec.sEvents));
    ShowEffectsText();
    (spec.iExportType == 1 ? m_optExpJPEG : spec.iExportType == 7 ? m_optExpPNG : m_optExpAuto)->setChecked(true);
    m_chkTile->SetPressed(spec.bTile);
    // The clipboard is checked once here, at opening; GetPictureFromClipboard checks it again when
    // the button is pressed.
    m_btnGetPicFromClipboard->setEnabled(ClipboardHoldsPicture(QGuiApplication::clipboard()->mimeData()));
    // The effects button starts disabled; EditPictureProperties installs the real effects dialog
    // after construction.
    SetEditEffects({});
}

frmPicture::~frmPicture()
{
    RemoveBalloonTips();
}

// The effects button's enabled state follows whether a callable was given, so an empty function
// disables it.
void frmPicture::SetEditEffects(std::function<void(clsObjInfo &)> edit)
{
    m_editEffects = std::move(edit);
    m_btnEffects->setEnabled(bool(m_editEffects));
}

// exec() ends by hiding the dialog, so the balloon tips go away as soon as the dialog closes, not
// only when it is destroyed.
void frmPicture::hideEvent(QHideEvent *event)
{
    RemoveBalloonTips();
    QDialog::hideEvent(event);
}

void frmPicture::ShowPreview()
{
    // The object's image and effects are drawn into the cleared surface of the box in the box's
    // back colour; update() then schedules the repaint.
    ShowPicturePreview(m_object, m_picShow->Clear(), m_picShow->BackColor(), m_ui);
    m_picShow->update();
}

void frmPicture::ShowEffectsText()
{
    const QString &effects = m_object.Picture()->sEffects;
    // An empty list shows translated message 9001, or "(Nothing)" when no translation exists.
    m_txtEffects->SetText(effects.isEmpty() ? TranslateMessage(QStringLiteral("9001"), QStringLiteral("(Nothing)"))
                                            : effects);
}

void frmPicture::OnBrowse()
{
    // An empty path means the file dialog was cancelled, and nothing changes.
    const QString path = m_browse(this);
    if (path.isEmpty())
        return;
    // The folder is remembered even if the preview below fails.
    m_settings.sRecentImages = RememberedFolderOf(path);
    // The path stays as chosen: file names differ by case here.
    m_txtFileName->SetText(path);
    // If the file cannot be previewed, m_fileChosen stays unchanged, so Ok does not load the path
    // on the strength of this choice.
    if (!PreviewPictureFile(path, m_picShow->Clear(), m_picShow->BackColor(), m_ui))
        return;
    m_picShow->update();
    m_fileChosen = true;
    // A newly chosen file turns on proportion and original size, so by default Ok gives the object
    // the new file's own size.
    m_chkProportion->SetPressed(true);
    m_chkOriginalSize->SetPressed(true);
}

void frmPicture::GetPictureFromClipboard()
{
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have changed since the button was enabled.
    if (!ClipboardHoldsPicture(clip))
        return;
    // The paste goes straight into the object and its temporary files; Cancel does not undo it.
    PastePictureFromClipboard(m_object, clip, m_temp);
    if (m_object.Picture()->getHDC()) {
        ShowPreview();
        m_chkOriginalSize->SetPressed(true);
    }
}

void frmPicture::Ok()
{
    clsObjInfo &o = m_object;
    clsSpecPicture &spec = *o.Picture();
    // The old proportion setting is kept so that the height is recomputed only when proportion is
    // newly turned on.
    const bool wasProportion = o.bProportion;
    o.bProportion = m_chkProportion->Pressed();
    // The file is loaded before the size step, so lWidth and lHeight below already hold the new
    // file's dimensions.
    if (m_fileChosen)
        LoadPictureFile(m_txtFileName->Text(), o, m_temp);
    spec.sAltText = m_txtAltText->Text();
    spec.sALinkTo = m_txtLinkTo->Text();
    spec.sATarget = m_txtTarget->Text();
    spec.sAName = m_txtAName->Text();
    // Export type 1 is JPEG, 7 is PNG and 0 is automatic. When the dialog opened, any stored value
    // other than 1 or 7 checked Automatic, so Ok then stores 0; a stored 3, for example, becomes
    // 0.
    spec.iExportType = m_optExpJPEG->isChecked() ? 1 : m_optExpPNG->isChecked() ? 7 : 0;
    spec.bTile = m_chkTile->Pressed();
    // With original size on, the object keeps its top-left corner and takes the image size: left
    // 10 and width 200 give right 210.
    if (m_chkOriginalSize->Pressed()) {
        o.lRight = o.lLeft + spec.lWidth;
        o.lBottom = o.lTop + spec.lHeight;
    } else if (o.bProportion && !wasProportion && o.dProp != 0) {
        o.lBottom = o.lTop + RoundHalfEven(double(o.lRight - o.lLeft) / double(o.dProp));
    }
    // The canvas bitmap is rebuilt only when an image is loaded.
    if (spec.getHDC())
        RebuildObjectBitmap();
    accept();
}

void frmPicture::RebuildObjectBitmap()
{
    // A failed rebuild is reported through `ui` instead of being thrown, so Ok still reaches
    // accept().
    try {
        MakeObjectSmallBitmap(m_object, m_ui);
    } catch (const QobError &error) {
        m_ui.ShowError(error.description());
    }
}

bool EditPictureProperties(clsObjInfo &picture, clsPage &page, Settings &settings, TempFolder &temp,
                           Interaction &ui, QWidget *parent)
{
    // Objects without picture data return false without opening.
    if (!picture.Picture())
        return false;
    frmPicture dialog(picture, settings, temp, ui, parent);
    // The callbacks capture the dialog by reference, which is valid because it lives until exec()
    // returns. The nested dialogs take it as their parent.
    dialog.SetEditEvents([&page, &ui, &dialog](clsObjInfo &object) { EditObjectEvents(page, &object, ui, &dialog); });
    dialog.SetEditEffects([&ui, &dialog](clsObjInfo &object) { EditPictureEffects(object, ui, &dialog); });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qob
