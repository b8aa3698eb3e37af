// The properties panel: construction, layout, showing and hiding, and the
// width handle.
#include "properties/frmProperties.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "model/clsObjInfo.h"
#include "pictures/PictureTypes.h"
#include "properties/PanelPictures.h"
#include "properties/PropertyEditors.h"
#include "services/Settings.h"
#include "services/ui/AppContext.h"
#include "services/ui/EditorIcons.h"
#include "services/ui/TranslateForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace qob {
namespace {

// The title strip is 18 px tall. The object chooser row starts 2 px below it, at y 20, and is 19
// px high. The sections start 3 px lower, at 20 + 19 + 3 = 42.
constexpr int kTitleHeight = 18;
constexpr int kChooserTop = kTitleHeight + 2;
constexpr int kChooserHeight = 19;
constexpr int kIconWidth = 22;
constexpr int kSectionsTop = kChooserTop + kChooserHeight + 3;
// The width drag is polled every 10 ms.
constexpr int kResizeInterval = 10;
const QColor kTitleBack(0x0A, 0x24, 0x6A);
const QColor kPanelBack(0xEC, 0xEC, 0xEC);

QFont PanelFont()
{
    // A pixel size rather than a point size keeps the panel's text the same height whatever the
    // screen's DPI.
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    return font;
}

// The title bar: a dark strip behind the title and the two buttons.
class TitleBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the background is painted; the title label and the buttons are child widgets drawn over
    // it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kTitleBack);
    }
};

// imgObject: the selected object's type icon, and the handle that drags the
// panel wider or narrower.
class ObjectHandle : public QWidget {
public:
    // The horizontal-resize cursor marks this widget as the drag handle for the panel's width.
    ObjectHandle(frmProperties &panel, QWidget *parent) : QWidget(parent), m_panel(panel)
    {
        setObjectName(QStringLiteral("imgObject"));
        setToolTip(QStringLiteral("Drag to resize this panel"));
        setCursor(Qt::SizeHorCursor);
        MarkPictureBox(this);
    }
    void SetPicture(const QPixmap &picture)
    {
        m_picture = picture;
        update();
    }
    const QPixmap &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kPanelBack);
        // The icon is centred: a 16x16 icon in the 22x20 handle is drawn at (3, 2).
        if (!m_picture.isNull())
            p.drawPixmap((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only the left button starts a drag. Moves are forwarded only while it is held, and
        // release sends the final position before ending the drag.
        if (event->button() == Qt::LeftButton)
            m_panel.StartResize(event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            m_panel.TrackResize(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_panel.TrackResize(event->globalPosition().toPoint());
            m_panel.EndResize();
        }
    }

private:
    frmProperties &m_panel;
    QPixmap m_picture;
};

// Keys of the page's Undo and Redo, which a text box would take for its own.
bool IsHistoryKey(QKeyEvent *key)
{
    // Ctrl+Y is matched explicitly as well, so it counts as Redo even where the platform's
    // standard Redo sequence is another key.
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
           || key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

int ScreenHeight(const QWidget *widget)
{
    // The widget's own screen is tried first, then the primary screen. If neither exists, 768 px
    // is assumed.
    const QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

} // namespace

frmProperties::frmProperties(AppContext &context, QWidget *parent)
    : QWidget(parent),
      m_ctx(context),
      m_editors(std::make_unique<DialogEditors>(context, this))
{
    // The panel paints its own light-grey background through the palette and autoFillBackground.
    setObjectName(QStringLiteral("frmProperties"));
    MarkDockedForm(this);
    setFont(PanelFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanelBack);
    setPalette(pal);

    // chooseFont and choosePicture default to the real dialogs. The picture dialog lists every
    // known picture type and opens in the recent-images folder.
    chooseFont = [this](FontChoice &font) { return ShowFontDialog(this, font); };
    choosePicture = [this] {
        QList<FileFilter> filter;
        for (const auto &pair : PictureFileFilterPairs())
            filter << FileFilter{pair.first, pair.second};
        return ShowOpenDialog(this, filter, TranslateMessage(QStringLiteral("0022"), QStringLiteral("Open Picture...")),
                              DialogFlags::ExistingFile, m_ctx.settings.sRecentImages);
    };

    // The stored width is read before BuildTitleBar, which sizes the title strip from m_width.
    m_width = LoadPropDim(m_ctx.Store());
    BuildTitleBar();
    BuildSections();
    m_resizeTimer.setParent(this);
    m_resizeTimer.setInterval(kResizeInterval);
    // The timer applies the dragged width at a steady rate instead of on every mouse move.
    connect(&m_resizeTimer, &QTimer::timeout, this, &frmProperties::ResizeTick);
    SetIcon(0);
    LayoutPanel();
    // The panel stays hidden until Dock decides whether it is shown.
    hide();
}

frmProperties::~frmProperties() = default;

void frmProperties::BuildTitleBar()
{
    auto *bar = new TitleBar(this);
    bar->setObjectName(QStringLiteral("picTitle"));
    bar->setGeometry(0, 0, m_width, kTitleHeight);

    m_lblTitle = new QLabel(QStringLiteral("Properties"), bar);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setIndent(3);
    QFont bold = font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    QPalette titlePal = m_lblTitle->palette();
    titlePal.setColor(QPalette::WindowText, Qt::white);
    m_lblTitle->setPalette(titlePal);

    m_btnHideProp = new ctlButtonImage(bar);
    m_btnHideProp->setObjectName(QStringLiteral("btnHideProp"));
    m_btnHideProp->setToolTip(QStringLiteral("Hide Properties Panel"));
    m_btnHideProp->setFocusPolicy(Qt::NoFocus);
    m_btnHideProp->SetBackColor(0xE0E0E0);
    m_btnHideProp->SetPicture(HidePicture());
    connect(m_btnHideProp, &ctlButtonImage::Click, this, &frmProperties::HideProperties);

    m_btnTop = new ctlButtonImage3(bar);
    m_btnTop->setObjectName(QStringLiteral("btnTop"));
    m_btnTop->setToolTip(QStringLiteral("Make this panel always active"));
    m_btnTop->setFocusPolicy(Qt::NoFocus);
    m_btnTop->SetBackColor(0xE0E0E0);
    m_btnTop->SetPicture(PinPicture(false));
    m_btnTop->SetPicturePressed(PinPicture(true));
    connect(m_btnTop, &ctlButtonImage3::Click, this, [this] { m_ctx.settings.bProperties = m_btnTop->Pressed(); });

    // The handle's parent is the panel, not the title strip, so it can sit in the chooser row
    // below the strip.
    m_imgObject = new ObjectHandle(*this, this);

    m_cmbObjects = new ctlFlatCombo(this);
    m_cmbObjects->setObjectName(QStringLiteral("cmbObjects"));
    connect(m_cmbObjects, &ctlFlatCombo::Click, this, &frmProperties::OnChooserClick);
    // The filter sits on the chooser's inner widget, which is where Undo and Redo keys arrive
    // while it has the focus.
    m_cmbObjects->hWnd()->installEventFilter(this);
    // Typing the start of an id finds its object.
    m_cmbObjects->SetSearchAfter(QStringLiteral(" - "));
}

void frmProperties::BuildSections()
{
    // Sections and rows are indexed by their section id and field, so Section() and the row table
    // find them directly. Every section starts hidden.
    for (const SectionSpec &spec : PanelSections()) {
        auto *section = new PropertySection(spec, this);
        m_sections[std::size_t(spec.id)] = section;
        for (PropertyRow &row : section->Rows()) {
            m_rows[std::size_t(row.spec->field)] = &row;
            ConnectRow(row);
        }
        section->hide();
    }
}

void frmProperties::ConnectRow(PropertyRow &row)
{
    // Every inner box a row has gets the panel's filter, so Undo and Redo reach the page from any
    // box.
    for (QWidget *box : {row.text ? static_cast<QWidget *>(row.text->hWnd()) : nullptr,
                         row.number ? static_cast<QWidget *>(row.number->hWnd()) : nullptr,
                         row.list ? static_cast<QWidget *>(row.list->hWnd()) : nullptr})
        if (box)
            box->installEventFilter(this);
    const Field field = row.spec->field;
    const bool onEnter = row.spec->applyOnEnter;
    // enter() makes a KeyPress handler for one field; code 13 is the Enter key's character code.
    auto enter = [this](Field f) {
        return [this, f](int &code) {
            if (code == 13)
                Apply(f);
        };
    };
    // Shadow rows have a combined editor. The list applies with true and the number with false,
    // and the early return keeps the general Apply wiring below off these widgets.
    if (row.spec->kind == RowKind::Shadow) {
        connect(row.list, &ctlFlatCombo::LostFocus, this, [this] { ApplyShadow(true); });
        connect(row.list, &ctlFlatCombo::KeyPress, this, [this](int &code) {
            if (code == 13)
                ApplyShadow(true);
        });
        connect(row.number, &ctlNumInc::LostFocus, this, [this] { ApplyShadow(false); });
        connect(row.number, &ctlNumInc::KeyPress, this, [this](int &code) {
            if (code == 13)
                ApplyShadow(false);
        });
        connect(row.swatch, &ctlButtonImage::Click, this, [this] { SwatchClicked(Field::Shadow); });
        return;
    }
    // Display rows only show their value and get no apply handler; every other text row applies
    // when it loses focus.
    if (row.text && row.spec->kind != RowKind::Display) {
        connect(row.text, &ctlText::LostFocus, this, [this, field] { Apply(field); });
        if (onEnter)
            connect(row.text, &ctlText::KeyPress, this, enter(field));
    }
    if (row.number) {
        connect(row.number, &ctlNumInc::LostFocus, this, [this, field] { Apply(field); });
        if (onEnter)
            connect(row.number, &ctlNumInc::KeyPress, this, enter(field));
    }
    if (row.list) {
        connect(row.list, &ctlFlatCombo::LostFocus, this, [this, field] { Apply(field); });
        if (onEnter)
            connect(row.list, &ctlFlatCombo::KeyPress, this, enter(field));
        // Lists whose field has a text accessor refill their picture entries each time they drop
        // down.
        if (row.spec->access.text) {
            ctlFlatCombo *list = row.list;
            connect(list, &ctlFlatCombo::DropDown, this, [this, list] { FillPictureList(*list); });
        }
    }
    if (row.dots)
        connect(row.dots, &ctlButton::Click, this, [this, field] { ButtonClicked(field); });
    if (row.swatch)
        connect(row.swatch, &ctlButtonImage::Click, this, [this, field] { SwatchClicked(field); });
    // The Id row also tracks gaining focus and turns Escape into IdEscape.
    if (field == Field::Id) {
        connect(row.text, &ctlText::GotFocus, this, &frmProperties::IdGotFocus);
        connect(row.text, &ctlText::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Escape)
                IdEscape();
        });
    }
}

bool frmProperties::eventFilter(QObject *watched, QEvent *event)
{
    // Not taken here, the key reaches the editor's command: Undo and Redo
    // of the page whatever box of the panel has the focus. The page's
    // step takes back an edit already applied; one still being typed is
    // dropped when the panel is filled again.
    if (event->type() == QEvent::ShortcutOverride && IsHistoryKey(static_cast<QKeyEvent *>(event))) {
        // Returning true keeps the box from claiming the key, and the ignored override leaves the
        // shortcut to the window's command.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmProperties::LayoutPanel()
{
    const int w = m_width;
    QWidget *bar = m_lblTitle->parentWidget();
    // The buttons are aligned to the right edge. With w 200, the pin sits at x 183, the hide
    // button at x 166, and the title gets 164 px.
    bar->setGeometry(0, 0, w, kTitleHeight);
    m_btnTop->setGeometry(w - 17, 1, 16, 16);
    m_btnHideProp->setGeometry(w - 34, 1, 16, 16);
    m_lblTitle->setGeometry(0, 0, w - 36, kTitleHeight);
    m_imgObject->setGeometry(1, kChooserTop, kIconWidth, kChooserHeight + 1);
    // The chooser fills the rest of its row, starting at x 24 and w - 24 px wide.
    m_cmbObjects->setGeometry(kIconWidth + 2, kChooserTop, w - kIconWidth - 2, kChooserHeight);

    const int captions = CaptionColumnWidth(w);
    for (PropertySection *section : m_sections)
        section->LayoutRows(w, captions);
    // The page part takes the common part's place; the type sections stand
    // under the common part.
    Section(SectionId::Common)->move(0, kSectionsTop);
    Section(SectionId::Page)->move(0, kSectionsTop);
    // The type sections start 2 px below the common section, whose height depends on its laid-out
    // rows.
    const int typeTop = kSectionsTop + Section(SectionId::Common)->height() + 2;
    for (const SectionSpec &spec : PanelSections())
        if (spec.type != 0)
            Section(spec.id)->move(0, typeTop);
    // The panel is at least as tall as the screen, and taller when the picture section needs more.
    resize(w, std::max(ScreenHeight(this), typeTop + Section(SectionId::Picture)->height()));
}

// ---- docking and visibility --------------------------------------------------

void frmProperties::Dock(bool pinned)
{
    // Captions and list items are refilled here, so a language change takes effect on every Dock.
    TranslateForm(this, m_ctx.language);
    for (PropertySection *section : m_sections)
        section->FillListItems();
    move(0, 0);
    m_btnTop->SetPressed(pinned);
    if (pinned)
        ShowProperties();
    else
        HideProperties();
}

void frmProperties::ShowProperties()
{
    show();
    raise();
    // The strip width is announced after showing, and 0 is announced before hiding, so the host
    // reserves space only while the panel is visible.
    emit stripWidthWanted(m_width);
}

void frmProperties::HideProperties()
{
    emit stripWidthWanted(0);
    hide();
}

void frmProperties::SetPanelWidth(int width)
{
    // The width is always kept between kMinWidth and kMaxWidth, and the host hears of it only
    // while the panel is shown.
    m_width = std::clamp(width, kMinWidth, kMaxWidth);
    if (IsShown())
        emit stripWidthWanted(m_width);
    LayoutPanel();
}

void frmProperties::SaveWidth()
{
    // The width is saved under the same key that LoadPropDim reads at construction.
    m_ctx.Store().WriteNumber(QString::fromLatin1(kKeyPropDim), m_width);
}

// ---- width handle ------------------------------------------------------------------

void frmProperties::StartResize(const QPoint &globalPos)
{
    // The drag's start point and width are recorded, and the cursor starts at the same point, so
    // the first tick changes nothing.
    m_resizeStart = globalPos;
    m_resizeCursor = globalPos;
    m_resizeStartWidth = m_width;
    m_resizeTimer.start();
}

void frmProperties::TrackResize(const QPoint &globalPos)
{
    // Only the position is recorded here; ResizeTick applies it on its next tick.
    m_resizeCursor = globalPos;
}

void frmProperties::ResizeTick()
{
    // Dragging left widens the panel. Start width 250, start x 500 and cursor x 460 give 290,
    // which is then clamped.
    const int width = std::clamp(m_resizeStartWidth + (m_resizeStart.x() - m_resizeCursor.x()), kMinWidth, kMaxWidth);
    if (width == m_width)
        return;
    m_width = width;
    if (IsShown())
        emit stripWidthWanted(m_width);
    // During the drag only the panel's size changes; the full layout waits for EndResize.
    resize(m_width, height());
}

void frmProperties::EndResize()
{
    // A release with no drag running, such as one whose press landed elsewhere, does nothing.
    if (!m_resizeTimer.isActive())
        return;
    // A final tick applies the release position before the timer stops and the rows are laid out
    // again.
    ResizeTick();
    m_resizeTimer.stop();
    LayoutPanel();
}

// ---- icon ------------------------------------------------------------------------------

QPixmap frmProperties::ObjectIcon() const
{
    // m_imgObject is always the ObjectHandle created in BuildTitleBar, so the static_cast holds.
    return static_cast<ObjectHandle *>(m_imgObject)->Picture();
}

void frmProperties::SetIcon(qint32 type)
{
    // Repeating the same type keeps the current pixmap and skips the repaint.
    if (type == m_iconType)
        return;
    m_iconType = type;
    QPixmap picture;
    switch (type) {
    case kTypeRect: picture = EditorPicture(EditorIcon::ToolRect); break;
    case kTypeLabel: picture = EditorPicture(EditorIcon::ToolLabel); break;
    case kTypePicture: picture = EditorPicture(EditorIcon::ToolPicture); break;
    case kTypeHTML: picture = EditorPicture(EditorIcon::ToolHTML); break;
    case kTypeText: picture = EditorPicture(EditorIcon::ToolText); break;
    case kTypeButton: picture = EditorPicture(EditorIcon::ToolButton); break;
    case kTypeQOBFile: picture = ProgramPicture(16); break;
    // Any other type shows the selection tool's icon.
    default: picture = EditorPicture(EditorIcon::ToolSelect); break;
    }
    static_cast<ObjectHandle *>(m_imgObject)->SetPicture(picture);
}

void frmProperties::SetEditors(std::unique_ptr<PropertyEditors> editors)
{
    // The editors passed here replace the DialogEditors created in the constructor.
    m_editors = std::move(editors);
}

} // namespace qob
