/*
 * Runs the picture effects editor. It shows the available effects grouped under header rows, the
 * list of chosen effects, parameter frames and a live preview. The dialog edits a private working
 * copy of the picture, and only Ok writes the comma-joined effects text back to the original
 * object. Every change to the chosen list goes through RefreshPreview and StartPreview. These
 * render on a one-thread pool with a replaceable renderer and post the bitmap back tagged with a
 * generation number; TakePreview shows only the newest. When the picture has no bitmap,
 * LoadWorkingImage reads its temporary file on the same pool, and TakeWorkingImage installs it
 * before the first preview.
 */
#include "properties/frmPicEffect.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlNumInc.h"
#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/PicEffectTable.h"
#include "pictures/modPicEffect.h"
#include "pictures/modPicture.h"
#include "properties/DialogSupport.h"
#include "properties/PicturePreview.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace qob {
namespace {

// "[ Definition ---------]": 23 characters.
QString HeaderLine(const char *group)
{
    // Worked example: "Definition" gives "[ Definition " (13 characters), padded with 9 dashes to
    // 22, plus "]" for 23. leftJustified does not truncate, so a group longer than 19 characters
    // gives a longer line with no dashes.
    return (QStringLiteral("[ ") + QLatin1String(group) + QLatin1Char(' ')).leftJustified(22, QLatin1Char('-')) +
           QLatin1Char(']');
}

// SetBackColor takes a signed value, so the unsigned colour is passed through as the same 32-bit
// pattern.
qint32 AsBackColor(std::uint32_t colour)
{
    return static_cast<qint32>(colour);
}

// The typewriter hint asks for a fixed-pitch font, so header lines padded to the same length also
// show at the same width.
QFont ListFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(8.25);
    return font;
}

// A parameter frame holding `contents` in a row; it keeps its place in the
// layout while hidden.
QGroupBox *MakeFrame(QWidget *parent, const char *name, std::initializer_list<QWidget *> contents)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QLatin1String(name));
    QSizePolicy policy = frame->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    frame->setSizePolicy(policy);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(6, 4, 6, 4);
    for (QWidget *w : contents)
        layout->addWidget(w);
    layout->addStretch(1);
    return frame;
}

// Keeps the error texts of work done away from the interface thread.
class ErrorCollector : public SilentInteraction {
public:
    QStringList texts;
    // Errors are kept in arrival order. The worker copies the list into the posted call, and
    // TakeWorkingImage shows them on the interface thread.
    void ShowError(const QString &text) override { texts << text; }
};

} // namespace

// Runs on the worker thread. It uses only values carried in the job, building a scratch picture
// object instead of touching the dialog or the model. A null image leaves the scratch picture
// without a bitmap. Errors go to a SilentInteraction and are dropped.
Surface RenderEffectsPreview(const EffectsPreviewJob &job)
{
    Surface box(job.boxSize.width(), job.boxSize.height());
    clsObjInfo scratch;
    scratch.CreateType(kTypePicture);
    scratch.sId = job.objectId;
    clsSpecPicture &pic = *scratch.Picture();
    if (!job.image.isNull())
        pic.setHDC(std::make_unique<Surface>(job.image));
    pic.lWidth = job.width;
    pic.lHeight = job.height;
    pic.sEffects = job.effects;
    SilentInteraction silent;
    ShowPicturePreview(scratch, box, job.backColor, silent);
    return box;
}

// The working copy is separate from the edited object, so previews and cancelled changes never
// reach it. m_render defaults to RenderEffectsPreview and can be replaced through
// SetPreviewRenderer.
frmPicEffect::frmPicEffect(clsObjInfo &picture, Interaction &ui, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_object(picture),
      m_ui(ui),
      m_working(std::make_unique<clsObjInfo>()),
      m_pickColour(PickColour),
      m_render(RenderEffectsPreview)
{
    setObjectName(QStringLiteral("frmPicEffect"));
    setWindowTitle(QStringLiteral("Effects Editor"));
    setModal(true);
    // One preview at a time, in the order asked for.
    m_pool.setMaxThreadCount(1);

    m_lblSource = MakeFormLabel(this, "lblSource", "");

    auto makeList = [this](const char *name) {
        auto *list = new QListWidget(this);
        list->setObjectName(QLatin1String(name));
        list->setFont(ListFont());
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMinimumSize(190, 240);
        return list;
    };
    m_lstEff = makeList("lstEff");
    m_lstEffects = makeList("lstEffects");
    // The chosen list is wider, because its entries carry parameters after the effect name.
    m_lstEffects->setMinimumWidth(260);

    m_btnAdd = MakeCommandButton(this, "btnAdd", "Add");
    m_btnRemoveEvent = MakeCommandButton(this, "btnRemoveEvent", "Remove");
    m_btnRemoveAll = MakeCommandButton(this, "btnRemoveAll", "Remove All");
    m_btnMoveUp = MakeCommandButton(this, "btnMoveUp", "Up");
    m_btnMoveDown = MakeCommandButton(this, "btnMoveDown", "Down");
    QHBoxLayout *bottom = MakeOkCancelRow(this, m_btnOk, m_btnCancel);

    m_lblPerc1 = MakeFormLabel(this, "lblPerc1", "0");
    m_lblPerc2 = MakeFormLabel(this, "lblPerc2", "100");
    m_txtPercent = new ctlNumInc(this);
    m_txtPercent->setObjectName(QStringLiteral("txtPercent"));
    m_txtPercent->setFixedSize(60, 20);
    m_frmPercent = MakeFrame(this, "frmPercent",
                             {m_lblPerc1, m_txtPercent, m_lblPerc2, MakeFormLabel(this, "lblPercent", "%")});
    m_picColor1 = MakeSwatch(this, "picColor1");
    m_frmColor1 =
        MakeFrame(this, "frmColor1", {MakeFormLabel(this, "lblColor1", "Color 1:"), SwatchFrame(m_picColor1)});
    m_picColor2 = MakeSwatch(this, "picColor2");
    m_frmColor2 =
        MakeFrame(this, "frmColor2", {MakeFormLabel(this, "lblColor2", "Color 2:"), SwatchFrame(m_picColor2)});

    m_picShow = new PicturePreview(this);
    m_picShow->setObjectName(QStringLiteral("picShow"));
    m_picShow->setFixedSize(260, 195);

    auto *commands = new QVBoxLayout;
    for (ctlButton *button : {m_btnAdd, m_btnRemoveEvent, m_btnRemoveAll, m_btnMoveUp, m_btnMoveDown})
        commands->addWidget(button);
    commands->addStretch(1);

    auto *lists = new QGridLayout;
    lists->addWidget(MakeFormLabel(this, "lblEvents", "Effects"), 0, 0);
    lists->addWidget(m_lstEff, 1, 0);
    lists->addLayout(commands, 1, 1);
    lists->addWidget(m_lstEffects, 1, 2);
    lists->setColumnStretch(2, 1);
    lists->setRowStretch(1, 1);

    auto *parameters = new QVBoxLayout;
    parameters->addWidget(m_frmPercent);
    parameters->addWidget(m_frmColor1);
    parameters->addWidget(m_frmColor2);
    parameters->addStretch(1);
    auto *lower = new QHBoxLayout;
    lower->addLayout(parameters, 1);
    lower->addWidget(m_picShow, 0, Qt::AlignRight | Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_lblSource);
    layout->addLayout(lists, 1);
    layout->addLayout(lower);
    layout->addLayout(bottom);

    connect(m_lstEff, &QListWidget::currentRowChanged, this, &frmPicEffect::EffectSelected);
    connect(m_lstEff, &QListWidget::itemDoubleClicked, this, &frmPicEffect::AddEffect);
    connect(m_lstEffects, &QListWidget::itemSelectionChanged, this, &frmPicEffect::UpdateEntryButtons);
    connect(m_lstEffects, &QListWidget::currentRowChanged, this, &frmPicEffect::UpdateEntryButtons);
    connect(m_picColor1, &ctlButtonImage::Click, this, [this] { m_pickColour(m_picColor1); });
    connect(m_picColor2, &ctlButtonImage::Click, this, [this] { m_pickColour(m_picColor2); });
    connect(m_btnAdd, &ctlButton::Click, this, &frmPicEffect::AddEffect);
    connect(m_btnRemoveEvent, &ctlButton::Click, this, &frmPicEffect::RemoveEffect);
    connect(m_btnRemoveAll, &ctlButton::Click, this, &frmPicEffect::RemoveAll);
    connect(m_btnMoveUp, &ctlButton::Click, this, [this] { MoveEffect(-1); });
    connect(m_btnMoveDown, &ctlButton::Click, this, [this] { MoveEffect(1); });
    connect(m_btnOk, &ctlButton::Click, this, &frmPicEffect::Ok);
    connect(m_btnCancel, &ctlButton::Click, this, &QDialog::reject);

    // Loading.
    TranslateForm(this);
    m_lblSource->setText(TranslateMessageWith(QStringLiteral("0100"), QStringLiteral("Source Object: %1"),
                                              picture.sId + QStringLiteral(" (Picture)")));
    // The spinner starts on the general range and value. EffectSelected replaces these with an
    // effect's own range when that effect defines one.
    m_txtPercent->SetMin(qint16(kEffectStartNumber.minimum));
    m_txtPercent->SetMax(qint16(kEffectStartNumber.maximum));
    m_txtPercent->SetText(QString::number(kEffectStartNumber.value));
    m_picColor1->SetBackColor(AsBackColor(kEffectStartColour1));
    m_picColor2->SetBackColor(AsBackColor(kEffectStartColour2));
    // Parameter frames stay hidden until an effect taking them is selected; MakeFrame keeps their
    // space reserved.
    for (QGroupBox *frame : {m_frmPercent, m_frmColor1, m_frmColor2})
        frame->hide();
    m_btnRemoveEvent->setEnabled(false);

    // The working copy shares the picture's temporary file. The picture's
    // full bitmap, when it has one, holds the same pixels as that file, so
    // the copy takes it (shared, never changed) instead of reading the file
    // again; otherwise the copy reads the file on the worker, and the preview
    // follows once it is read.
    CopyObject(picture, *m_working);
    if (const clsSpecPicture *spec = picture.Picture()) {
        if (spec->getHDC())
            m_working->Picture()->setHDC(std::make_unique<Surface>(spec->getHDC()->image()));
        else if (!spec->sTmpFileName.isEmpty())
            LoadWorkingImage();
    }

    FillAvailable();
    // Row 0 is the first group header, so nothing addable is selected at first and Add starts
    // disabled.
    m_lstEff->setCurrentRow(0);
    if (const clsSpecPicture *spec = picture.Picture()) {
        // Blank entries are skipped so the trailing comma written by EffectsText round-trips. For
        // example, "A,B," splits into "A", "B" and "", and only two rows are added.
        for (const QString &entry : spec->sEffects.split(QLatin1Char(','))) {
            if (!entry.trimmed().isEmpty())
                m_lstEffects->addItem(entry);
        }
    }
    EffectSelected();
    RefreshPreview();
}

// Setting -1 stops queued tasks from posting; clear drops tasks not yet started; waitForDone
// blocks until the running task returns. Only then may the captured this pointer go away.
frmPicEffect::~frmPicEffect()
{
    // A preview still being drawn posts to this dialog: let it end first.
    m_latest->store(-1);
    m_pool.clear();
    m_pool.waitForDone();
}

// The worker loads into its own shared copy, never into m_working, which only the interface thread
// touches. The copy is handed back through a queued call.
void frmPicEffect::LoadWorkingImage()
{
    auto copy = std::make_shared<clsObjInfo>();
    CopyObject(*m_working, *copy);
    m_pool.start([this, copy, latest = m_latest] {
        ErrorCollector errors;
        LoadImageFromTemporary(*copy, errors);
        // The dialog is closing, so the result is thrown away instead of being posted.
        if (latest->load() < 0)
            return;
        QMetaObject::invokeMethod(
            this, [this, copy, texts = errors.texts] { TakeWorkingImage(*copy, texts); }, Qt::QueuedConnection);
    });
}

// Shows the worker's errors here, because only this thread may use m_ui. The bitmap is set
// explicitly after CopyObject. If loading produced no bitmap, RefreshPreview returns without
// drawing.
void frmPicEffect::TakeWorkingImage(const clsObjInfo &loaded, const QStringList &errors)
{
    for (const QString &error : errors)
        m_ui.ShowError(error);
    CopyObject(loaded, *m_working);
    if (const Surface *image = loaded.Picture()->getHDC())
        m_working->Picture()->setHDC(std::make_unique<Surface>(image->image()));
    RefreshPreview();
}

void frmPicEffect::SetPreviewRenderer(std::function<Surface(const EffectsPreviewJob &)> render)
{
    m_render = std::move(render);
}

// Example: a table whose groups are A, B, A gives header A with both A effects, then header B with
// its effect. The table is scanned once per group.
void frmPicEffect::FillAvailable()
{
    // Each group under its header, the groups in the order they first
    // appear in the table.
    m_lstEff->clear();
    std::vector<const char *> groups;
    for (const PicEffectInfo &effect : PicEffects())
        if (std::none_of(groups.begin(), groups.end(),
                         [&effect](const char *g) { return std::strcmp(g, effect.group) == 0; }))
            groups.push_back(effect.group);
    for (const char *group : groups) {
        m_lstEff->addItem(HeaderLine(group));
        for (const PicEffectInfo &effect : PicEffects())
            if (std::strcmp(effect.group, group) == 0)
                m_lstEff->addItem(QLatin1String(effect.name));
    }
}

// Returns null when no row is current or the row is a header, which starts with "[". Otherwise it
// looks the effect up by its listed name.
const PicEffectInfo *frmPicEffect::SelectedEffect() const
{
    const QListWidgetItem *selected = m_lstEff->currentItem();
    if (!selected || selected->text().startsWith(QLatin1Char('[')))
        return nullptr;
    return FindPicEffect(selected->text());
}

void frmPicEffect::ShowPercent(int min, int max, int value)
{
    m_txtPercent->SetMin(qint16(min));
    m_txtPercent->SetMax(qint16(max));
    m_lblPerc1->setText(QString::number(min));
    m_lblPerc2->setText(QString::number(max));
    m_txtPercent->SetText(QString::number(value));
}

// A parameter's default is reset only when the effect supplies one. Colour 2 is never reset, so it
// keeps whatever was last picked.
void frmPicEffect::EffectSelected()
{
    const int row = m_lstEff->currentRow();
    const QString name = row >= 0 ? m_lstEff->item(row)->text() : QString();
    const PicEffectInfo *effect = SelectedEffect();
    const bool percent = effect && effect->TakesNumber();
    const bool colour1 = effect && effect->TakesColour1();
    const bool colour2 = effect && effect->TakesColour2();
    if (percent && effect->number)
        ShowPercent(effect->number->minimum, effect->number->maximum, effect->number->value);
    if (colour1 && effect->colour1)
        m_picColor1->SetBackColor(AsBackColor(*effect->colour1));
    m_frmPercent->setVisible(percent);
    m_frmColor1->setVisible(colour1);
    m_frmColor2->setVisible(colour2);
    // Row 0 is a header, and "row > 0" also excludes -1 for no selection.
    m_btnAdd->setEnabled(row > 0 && !name.startsWith(QLatin1Char('[')));
}

// Both a current item and a selected state are required; the current row can survive without a
// selection, and the buttons must stay off then.
void frmPicEffect::UpdateEntryButtons()
{
    const QListWidgetItem *current = m_lstEffects->currentItem();
    const bool selected = current && current->isSelected();
    m_btnRemoveEvent->setEnabled(selected);
    m_btnMoveUp->setEnabled(selected);
    m_btnMoveDown->setEnabled(selected);
}

// Every entry is followed by a comma, so two entries "A" and "B" give "A,B," and an empty list
// gives an empty string.
QString frmPicEffect::EffectsText() const
{
    QString text;
    for (int i = 0; i < m_lstEffects->count(); ++i)
        text += m_lstEffects->item(i)->text() + QLatin1Char(',');
    return text;
}

// Header rows and an empty selection add nothing. The new entry becomes current, so Remove and the
// move buttons act on it at once.
void frmPicEffect::AddEffect()
{
    const PicEffectInfo *effect = SelectedEffect();
    if (!effect)
        return;
    // The spinner's text as it stands once it is left: a number within its
    // bounds, which keeps "," and parentheses out of the list.
    m_txtPercent->SetText(m_txtPercent->Text());
    m_lstEffects->addItem(EffectEntryText(*effect, m_txtPercent->Text(),
                                          static_cast<std::uint32_t>(m_picColor1->BackColor()),
                                          static_cast<std::uint32_t>(m_picColor2->BackColor())));
    m_lstEffects->setCurrentRow(m_lstEffects->count() - 1);
    RefreshPreview();
}

// After removal, the selection goes back to the first row, not to the neighbouring row. The
// preview is redrawn before the buttons are updated.
void frmPicEffect::RemoveEffect()
{
    const QListWidgetItem *current = m_lstEffects->currentItem();
    if (!current || !current->isSelected())
        return;
    delete m_lstEffects->takeItem(m_lstEffects->currentRow());
    RefreshPreview();
    if (m_lstEffects->count() > 0)
        m_lstEffects->setCurrentRow(0);
    UpdateEntryButtons();
}

// step is -1 for up and +1 for down. For example, moving row 0 up gives to = -1, and moving the
// last row down gives to = count; both return without change.
void frmPicEffect::MoveEffect(int step)
{
    const QListWidgetItem *current = m_lstEffects->currentItem();
    const int row = m_lstEffects->currentRow();
    const int to = row + step;
    if (!current || !current->isSelected() || to < 0 || to >= m_lstEffects->count())
        return;
    m_lstEffects->insertItem(to, m_lstEffects->takeItem(row));
    m_lstEffects->setCurrentRow(to);
    RefreshPreview();
}

// An empty list returns without asking. Anything but Yes keeps every entry.
void frmPicEffect::RemoveAll()
{
    if (m_lstEffects->count() == 0)
        return;
    const QString question =
        TranslateMessage(QStringLiteral("0102"), QStringLiteral("Do You Really Want To Remove All Effects?"));
    if (m_ui.Ask(question) != Interaction::Answer::Yes)
        return;
    m_lstEffects->clear();
    UpdateEntryButtons();
    RefreshPreview();
}

// Only here does the original object change. A non-picture object is left untouched, though the
// dialog still closes as accepted.
void frmPicEffect::Ok()
{
    if (clsSpecPicture *spec = m_object.Picture())
        spec->sEffects = EffectsText();
    accept();
}

// No preview is drawn while the working copy has no bitmap, for example while the temporary file
// is still loading. The status text appears only when there are effects to apply.
void frmPicEffect::RefreshPreview()
{
    clsSpecPicture &copy = *m_working->Picture();
    if (!copy.getHDC())
        return;
    copy.sEffects = EffectsText();
    if (!copy.sEffects.trimmed().isEmpty())
        m_ui.SetStatusText(ApplyingEffectMessage(m_working->sId));
    StartPreview({copy.getHDC()->image(), copy.lWidth, copy.lHeight, m_working->sId, copy.sEffects, m_picShow->size(),
                  m_picShow->BackColor()});
}

// Example: three quick additions ask for generations 5, 6 and 7. The single thread runs them in
// order, tasks 5 and 6 already see 7 and return, and only 7 renders. The renderer is captured by
// copy, so replacing it later does not affect tasks already queued.
void frmPicEffect::StartPreview(const EffectsPreviewJob &job)
{
    const int generation = ++m_generation;
    m_latest->store(generation);
    m_pool.start([this, job, generation, latest = m_latest, render = m_render] {
        // A newer preview was asked for before this one started, or while it
        // was drawn: its result would only be replaced.
        if (latest->load() != generation)
            return;
        Surface bitmap;
        try {
            bitmap = render(job);
        } catch (const std::exception &) {
            return;
        }
        if (latest->load() != generation)
            return;
        // The queued call runs on the interface thread. Because this is the context object, Qt
        // drops the call if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, generation, bitmap] { TakePreview(generation, bitmap); }, Qt::QueuedConnection);
    });
}

// A newer request may have been made after this bitmap was posted, so the generation is checked
// again on the interface thread. PreviewShown reports which generation is now on screen.
void frmPicEffect::TakePreview(int generation, const Surface &bitmap)
{
    if (generation != m_generation)
        return;
    m_picShow->Bitmap() = bitmap;
    m_picShow->update();
    m_shownGeneration = generation;
    emit PreviewShown(generation);
}

// A non-picture object returns false without opening the dialog.
bool EditPictureEffects(clsObjInfo &picture, Interaction &ui, QWidget *parent)
{
    if (!picture.Picture())
        return false;
    frmPicEffect dialog(picture, ui, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qob
