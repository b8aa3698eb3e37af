#pragma once
// frmProperties: the properties panel, docked in the frame's right-hand
// strip (picRight). Shows the selection of the active editor window: the
// page part when nothing is selected, the common part and the type section
// of one selected object, the common part alone for several.
//
// Binding: SetDocument binds the panel to a page document (the active editor
// window's); the panel fills itself (LoadProp) whenever the document counts
// its selection. The panel keeps no object pointer: it looks the selected
// object up in the document's page at each use, and after the document
// announces that its page is about to be replaced (undo, redo, "Clear",
// sorting) nothing is applied until the next LoadProp has filled the panel
// again.
//
// Edits apply when a control loses the focus (some also on Enter) and mark
// the document changed, which the canvas follows; no snapshot is taken, so
// several edits before the next full redraw make one undo step.
//
// The specialised editors come through PropertyEditors; the colour picker,
// the font dialog and the picture file dialog are replaceable for tests.
#include "document/PageDocument.h"
#include "properties/PropertyRows.h"
#include "properties/PropertySection.h"
#include "services/ui/Dialogs.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace qob {

class AppContext;
class PropertyEditors;
class clsObjInfo;
class ctlButtonImage;
class ctlButtonImage3;
class ctlFlatCombo;

class frmProperties : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 168;
    static constexpr int kMaxWidth = 300;

    // Reads the panel width ("PROPDIM"). The panel starts hidden.
    frmProperties(AppContext &context, QWidget *parent);
    ~frmProperties() override;

    // ---- docking and visibility ---------------------------------------------
    // At the frame's start: translates the panel, sets the pin button from
    // `pinned` and shows the panel when pinned, hides it otherwise.
    void Dock(bool pinned);
    // Shows the panel and asks for a strip of the panel width
    // (stripWidthWanted).
    void ShowProperties();
    // Asks for a strip of width 0 and hides the panel.
    void HideProperties();
    bool IsShown() const { return !isHidden(); }
    // Panel width in pixels (168 to 300).
    int PanelWidth() const { return m_width; }
    // Takes a width (clamped to 168..300), resizes the strip while the panel
    // is shown and lays the panel out.
    void SetPanelWidth(int width);
    // Stores the panel width ("PROPDIM"); the frame calls it when it closes.
    void SaveWidth();

    // ---- filling ---------------------------------------------------------------
    // Binds the panel to a document and fills it; null lets go of the
    // document bound (its window closes) and shows an empty page part.
    void SetDocument(PageDocument *doc);
    // The document the panel shows (null when none).
    PageDocument *BoundDocument() const { return m_doc; }
    // Fills the panel with the bound document's page and selection summary.
    // Does nothing while the panel is hidden.
    void LoadProp();
    // The selection shown: the count, and the one selected object (null
    // unless exactly one object is shown).
    int SelectedCount() const { return m_count; }
    clsObjInfo *SelectedObject() const;
    // Set after a choice in the object chooser or the page dialog: the next
    // LoadProp keeps the chooser's list when it still holds the page's objects.
    bool SkipRefill() const { return m_skipRefill; }
    // A box of the panel that has the focus applies its value now, as it
    // would when left, and keeps the focus: a command run from a key or a
    // button that takes no focus sees the value the box shows.
    void ApplyFocusedBox();

    // ---- replaceable parts --------------------------------------------------
    void SetEditors(std::unique_ptr<PropertyEditors> editors);
    PropertyEditors &Editors() const { return *m_editors; }
    // Picks a colour for a swatch: the chosen colour, none when closed
    // without a choice. Default: the frame's picker.
    std::function<std::optional<std::int32_t>(ctlButtonImage *)> pickColour;
    // The font dialog; true when confirmed (`font` then holds the choice).
    std::function<bool(FontChoice &font)> chooseFont;
    // The picture file of the picture "Filename" button: a path, "" when
    // cancelled.
    std::function<QString()> choosePicture;
    // The project file of the imported page "File" button: a path, "" when
    // cancelled. Unset: nothing is chosen.
    std::function<QString()> chooseQOBFile;

signals:
    // The panel's strip in the frame is to be this wide (0 while hidden).
    void stripWidthWanted(int width);
    // The object chooser picked object `index` of the page: its window
    // scrolls it into view.
    void objectChosen(int index);

public:
    // ---- controls ------------------------------------------------------------------
    QLabel *lblTitle() const { return m_lblTitle; }
    ctlButtonImage3 *btnTop() const { return m_btnTop; }
    ctlButtonImage *btnHideProp() const { return m_btnHideProp; }
    QWidget *imgObject() const { return m_imgObject; }
    ctlFlatCombo *cmbObjects() const { return m_cmbObjects; }
    PropertySection *Section(SectionId id) const { return m_sections[std::size_t(id)]; }
    const PropertyRow &Row(Field field) const { return *m_rows[std::size_t(field)]; }
    // The picture imgObject shows.
    QPixmap ObjectIcon() const;

    // ---- handle ------------------------------------------------------------------
    // Dragging imgObject with the left button: the start (global cursor
    // position), a pointer move, the release. The 10 ms timer resizes.
    void StartResize(const QPoint &globalPos);
    void TrackResize(const QPoint &globalPos);
    void EndResize();

protected:
    // The boxes leave Undo and Redo to the page.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction and layout (frmProperties.cpp).
    void BuildTitleBar();
    void BuildSections();
    void ConnectRow(PropertyRow &row);
    void LayoutPanel();
    void ResizeTick();

    // Filling (frmProperties_Fill.cpp).
    void Invalidate();
    // No document bound: an empty chooser and the page part, applying nothing.
    void ShowNoDocument();
    void RebuildChooser();
    // After a rename: the chooser lists the page's ids again and shows the
    // selected object's entry.
    void RefreshChooserEntry();
    void Fill(int nSelected, int iFirstSelected);
    void FillCommon(clsObjInfo &object);
    void ResetCommon(bool forSeveral);
    void FillSection(SectionId id, clsObjInfo &object);
    void FillRow(const PropertyRow &row, clsObjInfo &object);
    void ShowSections(bool common, bool page, SectionId type);
    void SetIcon(qint32 type);
    void OnChooserClick();
    void FillPictureList(ctlFlatCombo &list);

    // Applying (frmProperties_Apply.cpp).
    bool CanApply() const;
    std::vector<clsObjInfo *> Targets() const;
    void Changed(bool changed);
    void Apply(Field field);
    void ApplyId();
    void ApplyGeometry(Field field);
    void ApplyCommonList(Field field);
    void ApplyShadow(bool grade);
    void ApplyShadowColour(qint32 colour);
    void ApplyRow(const PropertyRow &row, clsObjInfo &object);
    void ApplyProportion(clsObjInfo &object);
    void ApplyLock(clsObjInfo &object);
    void IdGotFocus();
    void IdEscape();
    void ReturnFocusToId();
    void RefillSelected(bool common);
    void ButtonClicked(Field field);
    void SwatchClicked(Field field);
    void EditFonts(clsObjInfo &object, Field field);
    void ChoosePictureFile(clsObjInfo &object);
    void EditPage();
    void ImportedPageButton(clsObjInfo &object, Field field);

    AppContext &m_ctx;
    std::unique_ptr<PropertyEditors> m_editors;

    QLabel *m_lblTitle = nullptr;
    ctlButtonImage3 *m_btnTop = nullptr;
    ctlButtonImage *m_btnHideProp = nullptr;
    QWidget *m_imgObject = nullptr;
    ctlFlatCombo *m_cmbObjects = nullptr;
    std::array<PropertySection *, kSectionCount> m_sections{};
    std::array<PropertyRow *, kFieldCount> m_rows{};

    int m_width = kMinWidth;
    QTimer m_resizeTimer;
    QPoint m_resizeStart;
    QPoint m_resizeCursor;
    int m_resizeStartWidth = 0;

    // The bound document and the selection shown.
    QPointer<PageDocument> m_doc;
    QList<QMetaObject::Connection> m_docConnections;
    // Set while the chooser selects: the count that follows fills nothing.
    bool m_choosing = false;
    bool m_valid = false;
    int m_count = 0;
    int m_first = -1;
    qint32 m_iconType = -1;

    bool m_filling = false;
    bool m_skipRefill = false;
    bool m_idLocked = false;
    // The ID box's text when it got the focus.
    QString m_idOnFocus;
    // Set while the panel gives the focus back to the ID box.
    bool m_idReturning = false;

    // What the chooser lists: the id and type of each object of the page
    // when it was built, to see whether it is out of date.
    struct ChooserEntry {
        QString id;
        qint32 type;
    };
    std::vector<ChooserEntry> m_chooserEntries;
    bool m_chooserBuilt = false;
};

} // namespace qob
