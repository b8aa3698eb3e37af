#pragma once
// frmPicEffect: the picture effects dialog ("Effects Editor"). Builds the
// effects list of one picture object from the effects the engine knows
// (PicEffectTable.h: their groups, parameters and defaults), with a live
// preview, and writes the list to the picture only on "Ok";
// "Cancel" or closing leaves the picture as it was.
//
// The preview shows the list on a private working copy of the picture (a
// copy of the object with the same image), drawn fitted into the preview box
// exactly as the picture dialog draws its preview. It is computed on a worker
// thread, so a large picture or a long list never holds up the dialog: each
// change of the list asks for a new preview, and a preview that is finished
// after a newer one was asked for is dropped. A working copy whose image must
// first be read from the temporary picture file reads it on the worker too;
// until then the list can be edited and no preview is drawn.
#include "model/Surface.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;

namespace qob {

class Interaction;
class PicturePreview;
class clsObjInfo;
class ctlButton;
class ctlButtonImage;
class ctlNumInc;
struct PicEffectInfo;

// What one preview is drawn from: the picture's full bitmap (shared, never
// changed), its size, the list and the box.
struct EffectsPreviewJob {
    QImage image;
    int width = 0;
    int height = 0;
    QString objectId;
    QString effects;
    QSize boxSize;
    qint32 backColor = 0xFFFFFF; // 0x00BBGGRR
};

// The preview box's bitmap for a job: what ShowPicturePreview draws for a
// picture with that image and list. Safe to call on any thread; reports
// nothing to the user.
Surface RenderEffectsPreview(const EffectsPreviewJob &job);

class frmPicEffect : public QDialog {
    Q_OBJECT
public:
    // `picture` is a picture object (type 4); it and `ui` must outlive the
    // dialog. Errors of reading the working copy's image (message 0010), the
    // question of "Remove All" and the status text go to `ui`.
    frmPicEffect(clsObjInfo &picture, Interaction &ui, QWidget *parent = nullptr);
    ~frmPicEffect() override;

    // Replace the colour picker (afterwards the button shows the colour) and
    // the preview's drawing (called on the worker thread); for tests.
    void SetPickColour(std::function<void(ctlButtonImage *)> pick) { m_pickColour = std::move(pick); }
    void SetPreviewRenderer(std::function<Surface(const EffectsPreviewJob &)> render);

    QLabel *lblSource() const { return m_lblSource; }
    QListWidget *lstEff() const { return m_lstEff; }
    QListWidget *lstEffects() const { return m_lstEffects; }
    QGroupBox *frmPercent() const { return m_frmPercent; }
    ctlNumInc *txtPercent() const { return m_txtPercent; }
    QLabel *lblPerc1() const { return m_lblPerc1; }
    QLabel *lblPerc2() const { return m_lblPerc2; }
    QGroupBox *frmColor1() const { return m_frmColor1; }
    ctlButtonImage *picColor1() const { return m_picColor1; }
    QGroupBox *frmColor2() const { return m_frmColor2; }
    ctlButtonImage *picColor2() const { return m_picColor2; }
    PicturePreview *picShow() const { return m_picShow; }
    ctlButton *btnAdd() const { return m_btnAdd; }
    ctlButton *btnRemoveEvent() const { return m_btnRemoveEvent; }
    ctlButton *btnRemoveAll() const { return m_btnRemoveAll; }
    ctlButton *btnMoveUp() const { return m_btnMoveUp; }
    ctlButton *btnMoveDown() const { return m_btnMoveDown; }
    ctlButton *btnOk() const { return m_btnOk; }
    ctlButton *btnCancel() const { return m_btnCancel; }

    // The working copy the preview is drawn from.
    const clsObjInfo &WorkingCopy() const { return *m_working; }
    // The list as "Ok" would store it: every line followed by ",".
    QString EffectsText() const;

    // The preview last asked for, and the one the box shows (0: none yet).
    int PreviewGeneration() const { return m_generation; }
    int ShownGeneration() const { return m_shownGeneration; }

    // The buttons' actions.
    void AddEffect();
    void RemoveEffect();
    void MoveEffect(int step);
    void RemoveAll();
    void Ok();

signals:
    // The box shows the preview of that generation.
    void PreviewShown(int generation);

private:
    void FillAvailable();
    // The effect of the selected line of lstEff; null for a header line.
    const PicEffectInfo *SelectedEffect() const;
    void LoadWorkingImage();
    void TakeWorkingImage(const clsObjInfo &loaded, const QStringList &errors);
    void EffectSelected();
    void ShowPercent(int min, int max, int value);
    void UpdateEntryButtons();
    void RefreshPreview();
    void StartPreview(const EffectsPreviewJob &job);
    void TakePreview(int generation, const Surface &bitmap);

    clsObjInfo &m_object;
    Interaction &m_ui;
    std::unique_ptr<clsObjInfo> m_working;
    std::function<void(ctlButtonImage *)> m_pickColour;

    // Preview state; m_latest is what the worker compares its job with.
    std::function<Surface(const EffectsPreviewJob &)> m_render;
    std::shared_ptr<std::atomic<int>> m_latest = std::make_shared<std::atomic<int>>(0);
    int m_generation = 0;
    int m_shownGeneration = 0;
    QThreadPool m_pool;

    QLabel *m_lblSource = nullptr;
    QListWidget *m_lstEff = nullptr;
    QListWidget *m_lstEffects = nullptr;
    QGroupBox *m_frmPercent = nullptr;
    ctlNumInc *m_txtPercent = nullptr;
    QLabel *m_lblPerc1 = nullptr;
    QLabel *m_lblPerc2 = nullptr;
    QGroupBox *m_frmColor1 = nullptr;
    ctlButtonImage *m_picColor1 = nullptr;
    QGroupBox *m_frmColor2 = nullptr;
    ctlButtonImage *m_picColor2 = nullptr;
    PicturePreview *m_picShow = nullptr;
    ctlButton *m_btnAdd = nullptr;
    ctlButton *m_btnRemoveEvent = nullptr;
    ctlButton *m_btnRemoveAll = nullptr;
    ctlButton *m_btnMoveUp = nullptr;
    ctlButton *m_btnMoveDown = nullptr;
    ctlButton *m_btnOk = nullptr;
    ctlButton *m_btnCancel = nullptr;
};

// Opens the dialog modally on the picture; true when "Ok" stored the list.
// False without opening for objects that are not pictures.
bool EditPictureEffects(clsObjInfo &picture, Interaction &ui, QWidget *parent = nullptr);

} // namespace qob
