/*
 * Builds the page settings dialog, fills its controls from a clsPage, and writes them back to that
 * page only when Ok is pressed. The constructor lays out the controls, wires each button to a
 * handler and then calls LoadValues. OnBrowse, OnEditCode and InheritNow change only the controls;
 * the events editor is the exception and works on the page directly. Nested dialogs and the colour
 * picker are reached through replaceable function members. m_backgroundLoaded tells Ok whether
 * OnBrowse previewed a new background that must now be loaded for real.
 */
#include "properties/frmPageProp.h"

#include "controls/ControlSupport.h"
#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlText.h"
#include "generate/modGenHTM.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "pictures/PictureTypes.h"
#include "pictures/modPicture.h"
#include "properties/DialogSupport.h"
#include "properties/PicturePreview.h"
#include "properties/frmEvents.h"
#include "properties/frmHTMLEditor.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/ui/Dialogs.h"
#include "services/ui/FormSupport.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qob {
namespace {

// Widget names and caption for one code row.
struct CodeRow {
    const char *label;
    const char *caption;
    const char *box;
    const char *button;
};

// One row per CodeBlock, in enum order. Box i is loaded from and saved to CodeField(i) while its
// label and names come from row i, so a row out of order would put a caption on the wrong page
// field.
constexpr CodeRow kCodeRows[frmPageProp::CodeBlockCount] = {
    {"lblTopPageCode", "Top Page Code:", "txtTopPageCode", "btnTopPageCode"},
    {"lblHeaderHTML", "Head HTML Code:", "txtHeaderHTML", "btnHeaderHTML"},
    {"lblEndBodyCode", "End Body Code:", "txtEndBodyCode", "btnEndBodyCode"},
    {"lblBottomPageCode", "End Page Code:", "txtBottomPageCode", "btnBottomPageCode"},
};

// Maps a block to the page string it edits, so LoadValues and Ok can loop over the boxes.
// CodeBlockCount is not a block and yields nullptr; both loops stop before it, so the result is
// always dereferenced safely there.
QString *CodeField(clsPage &page, frmPageProp::CodeBlock block)
{
    switch (block) {
    case frmPageProp::TopPage:
        return &page.sPageTopCode;
    case frmPageProp::HeadHTML:
        return &page.sPageHTMLHead;
    case frmPageProp::EndBody:
        return &page.sPageHTMLEnd;
    case frmPageProp::BottomPage:
        return &page.sPageBottomCode;
    case frmPageProp::CodeBlockCount:
        break;
    }
    return nullptr;
}

} // namespace

// Each nested dialog defaults to the program's own and captures this, which is why the Set...
// replacements must come before exec. The constructor builds all controls first and loads the page
// values last, because LoadValues writes into every one of them.
frmPageProp::frmPageProp(clsPage &page, Settings &settings, TempFolder &temp, Interaction &ui, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_page(page),
      m_settings(settings),
      m_temp(temp),
      m_ui(ui),
      m_pickColour(PickColour),
      m_browse([this](QWidget *owner) { return BrowsePictureFile(owner, m_settings); }),
      m_editHTML([this](const QString &text) { return EditHTMLText(text, this); }),
      m_editEvents([this](clsPage &edited) { EditObjectEvents(edited, nullptr, m_ui, this); })
{
    setObjectName(QStringLiteral("frmPageProp"));
    setWindowTitle(QStringLiteral("Main Page settings"));
    setModal(true);

    auto *general = new QGroupBox(QStringLiteral("General"), this);
    general->setObjectName(QStringLiteral("fraGeneral"));
    auto *grid = new QGridLayout(general);
    // The manual rows added straight to the grid below bump form.row themselves, so later form.Add
    // rows land beneath them rather than on top.
    FormRows form(general, grid);

    m_txtTitle = MakeTextBox(general, "txtTitle");
    m_txtDescription = MakeTextBox(general, "txtDescription");
    m_txtAuthor = MakeTextBox(general, "txtAuthor");
    m_txtCopyRight = MakeTextBox(general, "txtCopyRight");
    form.Add("lblTitle", "Title:", m_txtTitle);
    form.Add("lblDescription", "Description:", m_txtDescription);
    form.Add("lblAuthor", "Author:", m_txtAuthor);
    form.Add("lblCopyRight", "Copyright:", m_txtCopyRight);

    // Colours: two frames side by side.
    auto *colours = new QHBoxLayout;
    auto *pageColours = new QGroupBox(QStringLiteral("Page Colors"), general);
    pageColours->setObjectName(QStringLiteral("fraPageColors"));
    auto *pageGrid = new QGridLayout(pageColours);
    m_picForeColor = MakeSwatch(pageColours, "picForeColor");
    m_picBackColor = MakeSwatch(pageColours, "picBackColor");
    pageGrid->addWidget(MakeFormLabel(pageColours, "lblForeColor", "ForeColor:"), 0, 0);
    pageGrid->addWidget(SwatchFrame(m_picForeColor), 0, 1);
    pageGrid->addWidget(MakeFormLabel(pageColours, "lblBackColor", "BackColor:"), 1, 0);
    pageGrid->addWidget(SwatchFrame(m_picBackColor), 1, 1);
    auto *links = new QGroupBox(QStringLiteral("Links"), general);
    links->setObjectName(QStringLiteral("fraLinks"));
    auto *linkGrid = new QGridLayout(links);
    m_picLink = MakeSwatch(links, "picLink");
    m_picVLink = MakeSwatch(links, "picVLink");
    m_picALink = MakeSwatch(links, "picALink");
    linkGrid->addWidget(MakeFormLabel(links, "lblLink", "Unvisited:"), 0, 0);
    linkGrid->addWidget(SwatchFrame(m_picLink), 0, 1);
    linkGrid->addWidget(MakeFormLabel(links, "lblVLink", "Visited:"), 0, 2);
    linkGrid->addWidget(SwatchFrame(m_picVLink), 0, 3);
    linkGrid->addWidget(MakeFormLabel(links, "lblALink", "Active:"), 1, 0);
    linkGrid->addWidget(SwatchFrame(m_picALink), 1, 1);
    colours->addWidget(pageColours);
    colours->addWidget(links, 1);
    // The colour frames span all three grid columns. Giving links a stretch of 1 lets that frame
    // take the spare width.
    grid->addLayout(colours, form.row++, 0, 1, 3);

    m_txtBackGround = MakeTextBox(general, "txtBackGround");
    m_btnSfoglia = MakeSmallButton(general, "btnSfoglia", "...");
    form.Add("lblBackGround", "Background:", m_txtBackGround, m_btnSfoglia);
    m_picShow = new PicturePreview(general);
    m_picShow->setObjectName(QStringLiteral("picShow"));
    m_picShow->setFixedSize(120, 80);
    // The preview sits alone in column 1, under the background box, so it lines up with the text
    // it previews.
    grid->addWidget(m_picShow, form.row++, 1, 1, 1, Qt::AlignLeft);

    // Each button's lambda captures its block by value, so a click edits the box built in the same
    // pass. A reference to i would end at CodeBlockCount once the loop finishes.
    for (int i = 0; i < CodeBlockCount; ++i) {
        m_codeBoxes[i] = MakeTextBox(general, kCodeRows[i].box);
        m_codeButtons[i] = MakeSmallButton(general, kCodeRows[i].button, "...");
        form.Add(kCodeRows[i].label, kCodeRows[i].caption, m_codeBoxes[i], m_codeButtons[i]);
        const auto block = CodeBlock(i);
        connect(m_codeButtons[i], &ctlButton::Click, this, [this, block] { OnEditCode(block); });
    }

    m_txtPageEvents = MakeTextBox(general, "txtPageEvents");
    // The events box only shows a summary rebuilt by ShowEventsText; the events themselves are
    // changed through the "..." button.
    m_txtPageEvents->SetLocked(true);
    m_btnPageEvents = MakeSmallButton(general, "btnPageEvents", "...");
    form.Add("lblPageEvents", "Events:", m_txtPageEvents, m_btnPageEvents);

    m_txtPagePrefix = MakeTextBox(general, "txtPagePrefix");
    // Limited to 10 characters. The text is normalised when focus leaves the box and again in Ok.
    m_txtPagePrefix->SetMaxLength(10);
    m_txtPagePrefix->setFixedWidth(120);
    grid->addWidget(MakeFormLabel(general, "lblPagePrefix", "Objects Prefix:"), form.row, 0);
    grid->addWidget(m_txtPagePrefix, form.row++, 1, Qt::AlignLeft);

    grid->addWidget(MakeFormLabel(general, "lblKeywords", "Keywords (use comma to separate): "), form.row++, 0, 1, 3);
    m_txtKeywords = NewAnsiTextArea(general);
    m_txtKeywords->setObjectName(QStringLiteral("txtKeywords"));
    m_txtKeywords->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_txtKeywords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtKeywords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtKeywords->setTabChangesFocus(true);
    m_txtKeywords->setFixedHeight(52);
    // The filter swallows Return and Enter, so keywords cannot gain line breaks. Wrapping still
    // shows long text, and Tab moves focus instead of being typed.
    m_txtKeywords->installEventFilter(this);
    grid->addWidget(m_txtKeywords, form.row++, 0, 1, 3);

    const QString inheritTip =
        QStringLiteral("Inherits Author, Copyright, HTML Code, Keywords from imported pages");
    m_chkInherits = MakeCheck(general, "chkInherits");
    m_chkInherits->setToolTip(inheritTip);
    auto *inheritCaption = MakeFormLabel(general, "lblInherits", "Inherits Author, Copyright, HTML Code, Keywords from imported pages");
    auto *inherit = new QLabel(QStringLiteral("Inherit now!"), general);
    inherit->setObjectName(QStringLiteral("lblInherit"));
    inherit->setToolTip(inheritTip);
    inherit->setStyleSheet(QStringLiteral("QLabel { color: blue; text-decoration: underline; }"));
    inherit->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the event filter turns a mouse release on this label into
    // InheritNow.
    inherit->installEventFilter(this);
    m_lblInherit = inherit;
    auto *inheritRow = new QHBoxLayout;
    inheritRow->addWidget(m_chkInherits);
    inheritRow->addWidget(inheritCaption, 1);
    grid->addLayout(inheritRow, form.row++, 0, 1, 3);
    grid->addWidget(inherit, form.row++, 0, 1, 3, Qt::AlignRight);

    QHBoxLayout *buttons = MakeOkCancelRow(this, m_btnOk, m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(general);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    // All five swatches share one picker; it receives the clicked swatch and sets that swatch's
    // colour.
    for (ctlButtonImage *swatch : {m_picForeColor, m_picBackColor, m_picLink, m_picVLink, m_picALink})
        connect(swatch, &ctlButtonImage::Click, this, [this, swatch] { m_pickColour(swatch); });
    connect(m_btnSfoglia, &ctlButton::Click, this, &frmPageProp::OnBrowse);
    connect(m_btnPageEvents, &ctlButton::Click, this, &frmPageProp::OnEditEvents);
    // Applies the same transform as Ok (KeepAlphanumeric, then lower case), so the box already
    // shows the value that will be stored.
    connect(m_txtPagePrefix, &ctlText::LostFocus, this,
            [this] { m_txtPagePrefix->SetText(KeepAlphanumeric(m_txtPagePrefix->Text()).toLower()); });
    connect(m_btnOk, &ctlButton::Click, this, &frmPageProp::Ok);
    connect(m_btnCancel, &ctlButton::Click, this, &QDialog::reject);

    LoadValues();
}

// Translates the captions, then copies every page field into its control.
void frmPageProp::LoadValues()
{
    TranslateForm(this);
    const clsPage &p = m_page;
    m_txtTitle->SetText(p.sPageTitle);
    m_txtDescription->SetText(p.sPageDescription);
    m_txtAuthor->SetText(p.sPageAuthor);
    m_txtCopyRight->SetText(p.sPageCopyright);
    m_picForeColor->SetBackColor(p.lPageForeColor);
    m_picBackColor->SetBackColor(p.lPageBackColor);
    m_picLink->SetBackColor(p.lPageLinkColor);
    m_picVLink->SetBackColor(p.lPageVLinkColor);
    m_picALink->SetBackColor(p.lPageALinkColor);
    m_txtBackGround->SetText(p.oPicBackGround.Picture()->sOrigFileName);
    for (int i = 0; i < CodeBlockCount; ++i)
        m_codeBoxes[i]->SetText(*CodeField(m_page, CodeBlock(i)));
    ShowEventsText();
    m_txtPagePrefix->SetText(p.sPrefix);
    m_txtKeywords->setPlainText(p.sPageKeywords);
    m_chkInherits->SetPressed(p.bInherits);
    // The preview is drawn only when the background already has a bitmap. Otherwise it stays as
    // created, even if a file name is shown.
    if (p.oPicBackGround.Picture()->getHDC()) {
        ShowPicturePreview(p.oPicBackGround, m_picShow->Clear(), m_picShow->BackColor(), m_ui);
        m_picShow->update();
    }
}

void frmPageProp::ShowEventsText()
{
    m_txtPageEvents->SetText(EventsBoxText(m_page.sEvents));
}

// Returning true consumes the event. Only Return/Enter in the keywords box and a mouse release on
// the inherit label are taken; everything else goes on to QDialog.
bool frmPageProp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtKeywords && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    if (watched == m_lblInherit && event->type() == QEvent::MouseButtonRelease) {
        InheritNow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// An empty path means the open dialog was cancelled, and nothing changes. Once a path is chosen,
// its folder is remembered and the box shows it even if previewing then fails. Only a successful
// preview sets m_backgroundLoaded, which makes Ok load the file into the page.
void frmPageProp::OnBrowse()
{
    const QString path = m_browse(this);
    if (path.isEmpty())
        return;
    m_settings.sRecentImages = RememberedFolderOf(path);
    m_txtBackGround->SetText(path);
    if (PreviewPictureFile(path, m_picShow->Clear(), m_picShow->BackColor(), m_ui)) {
        m_backgroundLoaded = true;
        m_picShow->update();
    } else {
        m_picShow->Clear();
        m_ui.ShowError(TranslateMessage(QStringLiteral("0009"), QStringLiteral("Error loading image.")));
    }
}

// The page is not touched here; the edited text waits in the box until Ok. A cancelled editor
// hands back the same text, so the box is unchanged.
void frmPageProp::OnEditCode(CodeBlock block)
{
    ctlText *box = m_codeBoxes[block];
    box->SetText(m_editHTML(box->Text()));
}

// The editor works on the page itself, so its change stays even if this dialog is later cancelled.
// The summary box is then refreshed from the page.
void frmPageProp::OnEditEvents()
{
    m_editEvents(m_page);
    ShowEventsText();
}

void frmPageProp::InheritNow()
{
    const PageProperties props = CollectPageProperties(m_page, true);
    m_txtKeywords->setPlainText(props.sKeywords);
    m_codeBoxes[HeadHTML]->SetText(props.sHTMLHead);
    m_codeBoxes[EndBody]->SetText(props.sHTMLEnd);
    m_codeBoxes[TopPage]->SetText(props.sTopCode);
    m_codeBoxes[BottomPage]->SetText(props.sBottomCode);
    m_txtAuthor->SetText(props.sAuthor);
    m_txtCopyRight->SetText(props.sCopyright);
    m_chkInherits->SetPressed(false);
}

// Copies every control back into the page in one pass; the caller sees Accepted only after all
// fields are written.
void frmPageProp::Ok()
{
    clsPage &p = m_page;
    p.sPageTitle = m_txtTitle->Text();
    p.sPageDescription = m_txtDescription->Text();
    p.sPageAuthor = m_txtAuthor->Text();
    p.sPageCopyright = m_txtCopyRight->Text();
    p.lPageForeColor = m_picForeColor->BackColor();
    p.lPageBackColor = m_picBackColor->BackColor();
    p.lPageLinkColor = m_picLink->BackColor();
    p.lPageVLinkColor = m_picVLink->BackColor();
    p.lPageALinkColor = m_picALink->BackColor();
    for (int i = 0; i < CodeBlockCount; ++i)
        *CodeField(p, CodeBlock(i)) = m_codeBoxes[i]->Text();
    p.sPageKeywords = PlainTextOf(m_txtKeywords, p.sPageKeywords);
    p.bInherits = m_chkInherits->Pressed();

    // There are three cases. An empty path clears both bitmaps and the temporary file info. A path
    // whose preview succeeded drops the old bitmaps and loads the file through the temp folder.
    // Any other path replaces only the file name and keeps the existing bitmaps.
    clsObjInfo &background = p.oPicBackGround;
    clsSpecPicture &picture = *background.Picture();
    const QString path = m_txtBackGround->Text().trimmed();
    picture.sOrigFileName = path;
    if (path.isEmpty()) {
        picture.setHDC(nullptr);
        picture.setHDCSmall(nullptr);
        picture.sOrigFileName.clear();
        picture.sTmpFileName.clear();
        picture.iTmpType = 0;
    } else if (m_backgroundLoaded) {
        picture.setHDC(nullptr);
        picture.setHDCSmall(nullptr);
        LoadPictureFile(path, background, m_temp);
    }

    // References are renamed only when the normalised prefix really changed. The old prefix is
    // saved before being overwritten, because RenamePrefixReferences needs both values.
    const QString prefix = KeepAlphanumeric(m_txtPagePrefix->Text()).toLower();
    if (prefix != p.sPrefix) {
        const QString old = p.sPrefix;
        p.sPrefix = prefix;
        RenamePrefixReferences(old, prefix, p);
    }
    accept();
}

// The dialog lives on the stack for one modal run. Cancel or close returns false; even then,
// changes made through the events editor remain on the page.
bool EditPageProperties(clsPage &page, Settings &settings, TempFolder &temp, Interaction &ui, QWidget *parent)
{
    frmPageProp dialog(page, settings, temp, ui, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qob
