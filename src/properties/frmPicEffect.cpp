#include "properties/frmPicEffect.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlNumInc.h"
#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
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

#include <exception>

namespace qob {
namespace {

constexpr qint32 kWhite = 16777215;
constexpr qint32 kLightGrey = 12632256;
constexpr qint32 kRed = 255;

struct EffectGroup {
    const char *name;
    std::initializer_list<const char *> effects;
};

const EffectGroup kGroups[] = {
    {"Definition", {"Antialiasing", "Soften", "Blur", "Sharpen", "SharpenMore"}},
    {"Flip", {"FlipH", "FlipV"}},
    {"Brighten/Darken", {"Brighten/Darken", "Contrast"}},
    {"Grayscale", {"Grayed"}},
    {"Negative", {"Negative", "Negative Blue", "Negative Red", "Negative Green"}},
    {"Slide", {"Left C.Slide", "Right C.Slide", "Top C.Slide", "Bottom C.Slide"}},
    {"Edges", {"Contour", "Emboss", "Relief", "Engrave", "Edge Enhance"}},
    {"Others",
     {"Aqua", "Blow", "Change Color", "Charcoal", "Diffuse", "Dilate", "Erode", "Noise", "Flame", "Freeze", "Pixelize",
      "PurpleRain", "Spooky"}},
};

// "[ Definition ---------]": 23 characters.
QString HeaderLine(const char *group)
{
    return (QStringLiteral("[ ") + QLatin1String(group) + QLatin1Char(' ')).leftJustified(22, QLatin1Char('-')) +
           QLatin1Char(']');
}

bool OneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

bool IsSlide(const QString &name)
{
    return OneOf(name, {"Left C.Slide", "Right C.Slide", "Top C.Slide", "Bottom C.Slide"});
}

bool TakesNumber(const QString &name)
{
    return OneOf(name, {"Brighten/Darken", "Erode", "Blow", "Contrast", "Freeze", "Diffuse", "Noise", "Pixelize",
                        "Edge Enhance"});
}

bool TakesColour(const QString &name)
{
    return OneOf(name, {"Emboss", "Contour", "Engrave"});
}

// A colour parameter: upper-case hexadecimal without leading zeros.
QString HexColour(qint32 colour)
{
    return QString::number(quint32(colour), 16).toUpper();
}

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
    void ShowError(const QString &text) override { texts << text; }
};

} // namespace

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

frmPicEffect::frmPicEffect(clsObjInfo &picture, Interaction &ui, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_object(picture),
      m_ui(ui),
      m_working(std::make_unique<clsObjInfo>()),
      m_pickColour([](ctlButtonImage *button) { PickColour(button); }),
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
    m_txtPercent->SetMin(0);
    m_txtPercent->SetMax(100);
    m_txtPercent->SetText(QStringLiteral("20"));
    m_picColor1->SetBackColor(kWhite);
    m_picColor2->SetBackColor(kRed);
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
    m_lstEff->setCurrentRow(0);
    if (const clsSpecPicture *spec = picture.Picture()) {
        for (const QString &entry : spec->sEffects.split(QLatin1Char(','))) {
            if (!entry.trimmed().isEmpty())
                m_lstEffects->addItem(entry);
        }
    }
    EffectSelected();
    RefreshPreview();
}

frmPicEffect::~frmPicEffect()
{
    // A preview still being drawn posts to this dialog: let it end first.
    m_latest->store(-1);
    m_pool.clear();
    m_pool.waitForDone();
}

void frmPicEffect::LoadWorkingImage()
{
    auto copy = std::make_shared<clsObjInfo>();
    CopyObject(*m_working, *copy);
    m_pool.start([this, copy, latest = m_latest] {
        ErrorCollector errors;
        LoadImageFromTemporary(*copy, errors);
        if (latest->load() < 0)
            return;
        QMetaObject::invokeMethod(
            this, [this, copy, texts = errors.texts] { TakeWorkingImage(*copy, texts); }, Qt::QueuedConnection);
    });
}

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

void frmPicEffect::FillAvailable()
{
    m_lstEff->clear();
    for (const EffectGroup &group : kGroups) {
        m_lstEff->addItem(HeaderLine(group.name));
        for (const char *effect : group.effects)
            m_lstEff->addItem(QLatin1String(effect));
    }
}

void frmPicEffect::ShowPercent(int min, int max, int value)
{
    m_txtPercent->SetMin(qint16(min));
    m_txtPercent->SetMax(qint16(max));
    m_lblPerc1->setText(QString::number(min));
    m_lblPerc2->setText(QString::number(max));
    m_txtPercent->SetText(QString::number(value));
}

void frmPicEffect::EffectSelected()
{
    const int row = m_lstEff->currentRow();
    const QString name = row >= 0 ? m_lstEff->item(row)->text() : QString();
    bool percent = true, colour1 = false, colour2 = false;
    if (OneOf(name, {"Brighten/Darken", "Contrast"})) {
        ShowPercent(-100, 100, 0);
    } else if (OneOf(name, {"Erode", "Blow", "Freeze", "Noise"})) {
        ShowPercent(0, 100, 20);
    } else if (IsSlide(name)) {
        ShowPercent(0, 100, 50);
        colour1 = true;
        m_picColor1->SetBackColor(kWhite);
    } else if (name == QLatin1String("Pixelize")) {
        ShowPercent(0, 100, 2);
    } else if (name == QLatin1String("Edge Enhance")) {
        ShowPercent(0, 100, 90);
    } else if (name == QLatin1String("Diffuse")) {
        // Bounds and value stay as they are.
    } else {
        percent = false;
        if (TakesColour(name)) {
            colour1 = true;
            m_picColor1->SetBackColor(kLightGrey);
        } else if (name == QLatin1String("Change Color")) {
            colour1 = colour2 = true;
        }
    }
    m_frmPercent->setVisible(percent);
    m_frmColor1->setVisible(colour1);
    m_frmColor2->setVisible(colour2);
    m_btnAdd->setEnabled(row > 0 && !name.startsWith(QLatin1Char('[')));
}

void frmPicEffect::UpdateEntryButtons()
{
    const QListWidgetItem *current = m_lstEffects->currentItem();
    const bool selected = current && current->isSelected();
    m_btnRemoveEvent->setEnabled(selected);
    m_btnMoveUp->setEnabled(selected);
    m_btnMoveDown->setEnabled(selected);
}

QString frmPicEffect::EffectsText() const
{
    QString text;
    for (int i = 0; i < m_lstEffects->count(); ++i)
        text += m_lstEffects->item(i)->text() + QLatin1Char(',');
    return text;
}

void frmPicEffect::AddEffect()
{
    const QListWidgetItem *selected = m_lstEff->currentItem();
    if (!selected || selected->text().startsWith(QLatin1Char('[')))
        return;
    const QString name = selected->text();
    // The spinner's text as it stands once it is left: a number within its
    // bounds, which keeps "," and parentheses out of the list.
    m_txtPercent->SetText(m_txtPercent->Text());
    const QString n = m_txtPercent->Text();
    const QString c1 = HexColour(m_picColor1->BackColor());
    const QString c2 = HexColour(m_picColor2->BackColor());
    QString entry = name;
    if (TakesNumber(name))
        entry += QLatin1Char('(') + n + QLatin1Char(')');
    else if (TakesColour(name))
        entry += QLatin1Char('(') + c1 + QLatin1Char(')');
    else if (IsSlide(name))
        entry += QLatin1Char('(') + n + QStringLiteral(")(") + c1 + QLatin1Char(')');
    else if (name == QLatin1String("Change Color"))
        entry += QLatin1Char('(') + c1 + QStringLiteral(")(") + c2 + QLatin1Char(')');
    m_lstEffects->addItem(entry);
    m_lstEffects->setCurrentRow(m_lstEffects->count() - 1);
    RefreshPreview();
}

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

void frmPicEffect::Ok()
{
    if (clsSpecPicture *spec = m_object.Picture())
        spec->sEffects = EffectsText();
    accept();
}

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
        QMetaObject::invokeMethod(
            this, [this, generation, bitmap] { TakePreview(generation, bitmap); }, Qt::QueuedConnection);
    });
}

void frmPicEffect::TakePreview(int generation, const Surface &bitmap)
{
    if (generation != m_generation)
        return;
    m_picShow->Bitmap() = bitmap;
    m_picShow->update();
    m_shownGeneration = generation;
    emit PreviewShown(generation);
}

bool EditPictureEffects(clsObjInfo &picture, Interaction &ui, QWidget *parent)
{
    if (!picture.Picture())
        return false;
    frmPicEffect dialog(picture, ui, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qob
