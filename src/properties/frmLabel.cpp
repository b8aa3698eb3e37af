/*
 * Implements the label properties dialog: a link frame, a formatting frame, a fixed-size drawn
 * work area with its own caret and selection, a status line, and Ok/Cancel. The formatted text
 * lives in m_text, a LabelTextBuffer measured through m_measure. LabelWorkArea hands keys, mouse
 * and focus to frmLabel, which edits m_text; Redraw then paints it into the area's image and
 * scrolls one line at a time toward the caret. SetControlsFromText copies the caret's format into
 * the controls under m_updating, ApplyFormat pushes chosen fields of the controls onto the
 * selection, and typed text takes the controls' format. Ok writes the result into the label's
 * clsSpecLabel, and done saves the two work-area colours on every close.
 */
#include "properties/frmLabel.h"

#include "controls/ControlSupport.h"
#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlText.h"
#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecLabel.h"
#include "properties/DialogSupport.h"
#include "properties/frmEvents.h"
#include "services/Codec.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/QobError.h"
#include "services/Settings.h"
#include "services/ui/Dialogs.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmColors.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace qob {

// The work area: shows the picture frmLabel draws and hands keys, mouse and
// focus to it.
class LabelWorkArea : public QWidget {
public:
    // Strong focus lets the area take keys. WA_OpaquePaintEvent is valid because paintEvent covers
    // every pixel with the image.
    LabelWorkArea(frmLabel &form, QSize size, QWidget *parent)
        : QWidget(parent), image(size, QImage::Format_RGB32), m_form(form)
    {
        setObjectName(QStringLiteral("picWork"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::IBeamCursor);
        setFixedSize(size);
    }

    // The picture Redraw paints into. It is kept the size of the widget, and WorkImage exposes it.
    QImage image;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    }
    // Acts only on a real size change: it recreates the image, rewraps the text to the new width
    // with the same 5-pixel margin the constructor uses, re-clamps the scroll range and redraws.
    void resizeEvent(QResizeEvent *) override
    {
        if (size() == image.size())
            return;
        image = QImage(size(), QImage::Format_RGB32);
        m_form.m_text.SetMaxWidth(width() - 5);
        m_form.UpdateScrollRange();
        m_form.Redraw(hasFocus());
    }
    // Every key goes to WorkKey and the base handler is never called.
    void keyPressEvent(QKeyEvent *event) override { m_form.WorkKey(event); }
    void mousePressEvent(QMouseEvent *event) override { m_form.WorkMouse(event); }
    void mouseMoveEvent(QMouseEvent *event) override { m_form.WorkMouse(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { m_form.WorkMouse(event); }
    void focusInEvent(QFocusEvent *) override { m_form.WorkFocusIn(); }
    void focusOutEvent(QFocusEvent *) override { m_form.Redraw(false); }
    // The wheel scrolls the view as the scroll bar does.
    void wheelEvent(QWheelEvent *event) override { QCoreApplication::sendEvent(m_form.m_VScroll, event); }

private:
    frmLabel &m_form;
};

namespace {

// Work area size in pixels. The text wraps at kWorkWidth - 5.
constexpr int kWorkWidth = 480;
constexpr int kWorkHeight = 200;
// Converted with QColorFromBgr like the stored colours.
constexpr int kCaretColor = 255;

// Face choices. The last, "other", opens the font dialog instead of being applied (see IsOther).
const char *const kFaces[] = {"Arial", "Courier New", "Helvetica", "Times New Roman", "Verdana", "Tahoma", "other"};
const char *const kTargets[] = {"", "_blank", "_new", "_parent", "_self", "_top"};
// Size choices. The constructor appends "other" after them.
const int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 36, 48};

// Ignores surrounding blanks but not case.
bool IsOther(const QString &text)
{
    return text.trimmed() == QLatin1String("other");
}

// The whole number at the start of a text (leading blanks skipped, an
// optional sign); 0 when there is none.
int LeadingWholeNumber(const QString &text)
{
    // At most 9 digits are read, so toInt cannot overflow. " 12pt" gives 12 and "-3" gives -3. "+"
    // alone or "abc" gives 0. "1234567890" gives 123456789.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const int digitsFrom = i;
    while (i < t.size() && t[i].isDigit() && i - digitsFrom < 9)
        ++i;
    return i == digitsFrom ? 0 : t.left(i).toInt();
}

// A 16 x 16 picture of a few letters in `font`, for the style toggles.
QPixmap GlyphPicture(const QString &text, const QFont &font)
{
    // A transparent fill leaves only the glyph over the button.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

QPixmap StylePicture(const char *letter, void (QFont::*style)(bool))
{
    // A null `style` draws the letter plain.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    if (style)
        (font.*style)(true);
    return GlyphPicture(QLatin1String(letter), font);
}

// Transparent background: a chequered square with a letter on it.
QPixmap TransparentPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // 4-pixel grey squares, 8 pixels apart. Rows where y/4 is even start at x 0, odd rows at x 4,
    // giving a chequer.
    for (int y = 0; y < 16; y += 4)
        for (int x = (y / 4) % 2 * 4; x < 16; x += 8)
            painter.fillRect(x, y, 4, 4, QColor(0xC0, 0xC0, 0xC0));
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("a"));
    return picture;
}

// Four lines aligned left, centred or right.
QPixmap AlignPicture(int alignment)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    const int lengths[] = {14, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        // 0 starts each line at x 1. 1 centres it, so length 8 starts at (16 - 8) / 2 = 4. 2 ends
        // every line at x 14.
        const int left = alignment == 0 ? 1 : alignment == 1 ? (16 - length) / 2 : 15 - length;
        painter.drawLine(left, 2 + i * 4, left + length - 1, 2 + i * 4);
    }
    return picture;
}

// An image button of the formatting frame: a click leaves the focus in the
// work area, so the format it sets applies to what is typed next.
template <typename Button>
Button *MakeFormatButton(QWidget *parent, const char *name, const QPixmap &picture)
{
    auto *button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->SetPicture(picture);
    button->SetAutoSize(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A flat combo in combo style at a fixed 20-pixel height. BuildLinkFrame widens the target combo
// afterwards.
ctlFlatCombo *MakeCombo(QWidget *parent, const char *name, int width)
{
    auto *combo = new ctlFlatCombo(parent);
    combo->setObjectName(QLatin1String(name));
    combo->SetStyle(ctlFlatCombo::StyleCombo);
    combo->setFixedSize(width, 20);
    return combo;
}

} // namespace

// The colour, font and events pickers default to the real dialogs. The events lambda reads m_page
// and m_ui only when called. m_measure is built on m_metrics and m_text on m_measure, so these
// members must be declared in that order.
frmLabel::frmLabel(clsObjInfo &label, clsPage &page, Settings &settings, SettingsStore &store, Interaction &ui,
                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_label(label),
      m_page(page),
      m_settings(settings),
      m_store(store),
      m_ui(ui),
      m_pickColour(PickColour),
      m_chooseFont([](QWidget *owner, FontChoice &font) { return ShowFontDialog(owner, font); }),
      m_editEvents([this](clsObjInfo &object) { EditObjectEvents(m_page, &object, m_ui, this); }),
      m_measure(&m_metrics),
      m_text(m_measure)
{
    setObjectName(QStringLiteral("frmLabel"));
    setWindowTitle(QStringLiteral("Label Properties"));
    setModal(true);

    auto *idRow = new QHBoxLayout;
    idRow->addWidget(MakeFormLabel(this, "lblIdCaption", "Id:"));
    m_lblId = MakeFormLabel(this, "lblId", "");
    idRow->addWidget(m_lblId, 1);

    // The builders create the combos, swatches and toggles, which the opening section below fills.
    QGroupBox *linkFrame = BuildLinkFrame();
    QGroupBox *formatFrame = BuildFormatFrame();

    m_picWork = new LabelWorkArea(*this, QSize(kWorkWidth, kWorkHeight), this);
    m_VScroll = new QScrollBar(Qt::Vertical, this);
    m_VScroll->setObjectName(QStringLiteral("VScroll"));
    m_VScroll->setFixedHeight(kWorkHeight);
    auto *work = new QHBoxLayout;
    work->setSpacing(0);
    work->addWidget(m_picWork);
    work->addWidget(m_VScroll);
    work->addStretch(1);

    m_lblCoord = MakeFormLabel(this, "lblCoord", "");
    m_lblCoord->setMinimumWidth(140);
    m_lblTime = MakeFormLabel(this, "lblTime", "");
    m_lblNumChars = MakeFormLabel(this, "lblNumChars", "");
    auto *status = new QHBoxLayout;
    status->addWidget(m_lblCoord);
    status->addWidget(MakeFormLabel(this, "lblRenderTime", "Render Time:"));
    status->addWidget(m_lblTime);
    status->addStretch(1);
    status->addWidget(m_lblNumChars);

    QHBoxLayout *buttons = MakeOkCancelRow(this, m_btnOk, m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(idRow);
    layout->addWidget(linkFrame);
    layout->addWidget(formatFrame);
    layout->addLayout(work);
    layout->addLayout(status);
    layout->addLayout(buttons);

    // The bar's value is the first visible line. SetFirstVisible blocks this signal, so its own
    // setValue does not loop back here.
    connect(m_VScroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_firstVisible = value;
        Redraw(false);
    });
    connect(m_btnOk, &ctlButton::Click, this, &frmLabel::Ok);
    connect(m_btnCancel, &ctlButton::Click, this, &QDialog::reject);

    // Opening.
    TranslateForm(this);
    m_row = TranslateMessage(QStringLiteral("0200"), QStringLiteral("Row"));
    m_col = TranslateMessage(QStringLiteral("0201"), QStringLiteral("Col"));
    m_chars = TranslateMessage(QStringLiteral("0202"), QStringLiteral("chars"));
    // The work-area and selection colours persist between dialogs through the settings store, and
    // done writes them back.
    m_areaColor = m_store.ReadNumber(QString::fromLatin1(kKeyLabelBackColor), kDefaultLabelBackColor);
    m_selColor = m_store.ReadNumber(QString::fromLatin1(kKeyLabelSelColor), kDefaultLabelSelColor);
    m_picTextBackcolor->SetBackColor(m_areaColor);
    m_picTextSelectionColor->SetBackColor(m_selColor);
    m_picForeColor->SetBackColor(m_settings.lDefForeColor);
    // The back-colour swatch starts at TextFormat's default back colour, with the transparent
    // toggle pressed.
    m_picBackColor->SetBackColor(TextFormat().lBackColor);
    m_chkFontTranspBack->SetPressed(true);

    {
        QSignalBlocker blockFace(m_cmbFontFace);
        QSignalBlocker blockSize(m_cmbFontSize);
        for (const char *face : kFaces)
            m_cmbFontFace->AddItem(QLatin1String(face));
        m_cmbFontFace->SetText(QStringLiteral("Verdana"));
        for (int size : kSizes)
            m_cmbFontSize->AddItem(QString::number(size));
        m_cmbFontSize->AddItem(QStringLiteral("other"));
        m_cmbFontSize->SetText(QStringLiteral("10"));
        for (const char *target : kTargets)
            m_cmbTarget->AddItem(QLatin1String(target));
    }
    const clsSpecLabel &spec = *label.Label();
    // Clamped to 0..2 (left, centre, right), so a stored 5 selects right and never indexes past
    // m_btnAlign.
    m_alignment = std::clamp(int(spec.iTextAlign), 0, 2);
    m_btnAlign[m_alignment]->SetPressed(true);
    // Nothing is selected at first, so the link frame starts empty and disabled.
    ShowLinkEvents(QString());
    m_fraLink->setEnabled(false);

    m_text.SetMaxWidth(kWorkWidth - 5);
    // A formatted text that fails to load leaves an empty text and the message in m_loadError.
    // EditLabelProperties shows that message instead of the dialog.
    try {
        m_text.Load(spec.sFormattedText);
    } catch (const QobError &error) {
        m_loadError = error.description();
        m_text.Load(QString());
    }
    // Lines are numbered from 1, so the bar runs from 1 to the line count. One line per step and
    // two per page.
    m_VScroll->setMinimum(1);
    m_VScroll->setSingleStep(1);
    m_VScroll->setPageStep(2);
    UpdateScrollRange();
    Redraw(false);
    m_lblId->setText(label.sId);
    // Typing goes to the work area when the dialog comes up.
    m_picWork->setFocus();
}

frmLabel::~frmLabel()
{
    // Hidden while the text and the fonts still exist: hiding moves the focus,
    // and the work area draws when it loses it.
    hide();
}

QGroupBox *frmLabel::BuildLinkFrame()
{
    m_fraLink = new QGroupBox(QStringLiteral("Link properties"), this);
    m_fraLink->setObjectName(QStringLiteral("fraLink"));
    auto *grid = new QGridLayout(m_fraLink);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The hidden txtLinkEvents keeps the raw events text, and the locked txtLinkEventsShow shows
    // EventsBoxText of it. ShowLinkEvents sets both.
    m_txtLinkName = MakeTextBox(m_fraLink, "txtLinkName");
    m_txtLinkTo = MakeTextBox(m_fraLink, "txtLinkTo");
    m_cmbTarget = MakeCombo(m_fraLink, "cmbTarget", 120);
    m_cmbTarget->setMinimumWidth(120);
    m_cmbTarget->setMaximumWidth(QWIDGETSIZE_MAX);
    m_txtLinkEventsShow = MakeTextBox(m_fraLink, "txtLinkEventsShow");
    m_txtLinkEventsShow->SetLocked(true);
    m_txtLinkEvents = MakeTextBox(m_fraLink, "txtLinkEvents");
    m_txtLinkEvents->hide();
    grid->addWidget(MakeFormLabel(m_fraLink, "lblLinkName", "Name:"), 0, 0);
    grid->addWidget(m_txtLinkName, 0, 1);
    grid->addWidget(MakeFormLabel(m_fraLink, "lblLinkTo", "Href:"), 0, 2);
    grid->addWidget(m_txtLinkTo, 0, 3);
    grid->addWidget(MakeFormLabel(m_fraLink, "lblTarget", "Target:"), 1, 0);
    grid->addWidget(m_cmbTarget, 1, 1);
    grid->addWidget(MakeFormLabel(m_fraLink, "lblLinkEvents", "Events:"), 1, 2);
    grid->addWidget(m_txtLinkEventsShow, 1, 3);

    auto makeButton = [this](const char *name, const char *caption, const char *tip) {
        auto *button = new ctlButton(QString::fromLatin1(caption), m_fraLink);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QString::fromLatin1(tip));
        button->setFixedSize(90, 23);
        return button;
    };
    m_btnEvents = makeButton("btnEvents", "Events...", "Events for current selection");
    m_btnClearLink = makeButton("btnClearLink", "Clear Link", "Cancel link on current selection");
    m_btnCreateLink = makeButton("btnCreateLink", "Create Link", "Create Link on current selection");
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_btnEvents);
    row->addWidget(m_btnClearLink);
    row->addWidget(m_btnCreateLink);
    grid->addLayout(row, 2, 0, 1, 4);

    // Whatever is typed as a link name becomes an identifier when the box loses focus.
    connect(m_txtLinkName, &ctlText::LostFocus, this,
            [this] { m_txtLinkName->SetText(MakeIdentifier(m_txtLinkName->Text())); });
    connect(m_btnEvents, &ctlButton::Click, this, &frmLabel::OnEditEvents);
    connect(m_btnClearLink, &ctlButton::Click, this, &frmLabel::ClearLink);
    // Applies the link fields of the frame to the selection. Without a selection ApplyFormat does
    // nothing.
    connect(m_btnCreateLink, &ctlButton::Click, this, [this] { ApplyFormat(FormatField::kLink); });
    return m_fraLink;
}

QGroupBox *frmLabel::BuildFormatFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Formatting properties"), this);
    frame->setObjectName(QStringLiteral("fraFormat"));

    m_cmbFontFace = MakeCombo(frame, "cmbFontFace", 150);
    m_cmbFontSize = MakeCombo(frame, "cmbFontSize", 56);
    auto makeSwatch = [frame](const char *name, const char *tip) {
        ctlButtonImage *swatch = MakeSwatch(frame, name);
        swatch->setToolTip(QString::fromLatin1(tip));
        swatch->setFocusPolicy(Qt::TabFocus);
        return swatch;
    };
    m_picForeColor = makeSwatch("picForeColor", "Forecolor");
    m_picBackColor = makeSwatch("picBackColor", "Backcolor");
    m_picTextSelectionColor = makeSwatch("picTextSelectionColor", "Selection color");
    m_picTextBackcolor = makeSwatch("picTextBackcolor", "Work Area Backcolor");

    // Each toggle names the frmLabel member it fills through a member pointer, so one loop
    // creates, stores and connects all five.
    struct Toggle {
        ctlButtonImage3 *frmLabel::*member;
        const char *name;
        const char *tip;
        QPixmap picture;
    };
    const Toggle toggles[] = {
        {&frmLabel::m_chkFontTranspBack, "chkFontTranspBack", "Transparent Background", TransparentPicture()},
        {&frmLabel::m_chkFontBold, "chkFontBold", "Bold", StylePicture("B", &QFont::setBold)},
        {&frmLabel::m_chkFontItalic, "chkFontItalic", "Italic", StylePicture("I", &QFont::setItalic)},
        {&frmLabel::m_chkFontUnderline, "chkFontUnderline", "Underline", StylePicture("U", &QFont::setUnderline)},
        {&frmLabel::m_chkFontStrike, "chkFontStrike", "Strikethrough", StylePicture("S", &QFont::setStrikeOut)},
    };
    // In the same order as toggles: entry i is the format field toggle i applies when clicked.
    const unsigned toggleFields[] = {FormatField::kTransparent, FormatField::kBold, FormatField::kItalic,
                                     FormatField::kUnderline, FormatField::kStrike};
    auto *first = new QHBoxLayout;
    first->addWidget(m_cmbFontFace);
    first->addWidget(m_cmbFontSize);
    first->addWidget(SwatchFrame(m_picForeColor));
    first->addWidget(SwatchFrame(m_picBackColor));
    for (int i = 0; i < 5; ++i) {
        auto *toggle = MakeFormatButton<ctlButtonImage3>(frame, toggles[i].name, toggles[i].picture);
        toggle->setToolTip(QString::fromLatin1(toggles[i].tip));
        this->*toggles[i].member = toggle;
        first->addWidget(toggle);
        const unsigned field = toggleFields[i];
        connect(toggle, &ctlButtonImage3::Click, this, [this, field] { ApplyFormat(field); });
    }
    first->addStretch(1);

    auto *second = new QHBoxLayout;
    second->addWidget(SwatchFrame(m_picTextSelectionColor));
    second->addWidget(SwatchFrame(m_picTextBackcolor));
    second->addStretch(1);
    const char *alignTips[] = {"Align Left", "Align Center", "Align Right"};
    for (int i = 0; i < 3; ++i) {
        auto *button = MakeFormatButton<ctlButtonImage3>(frame, "btnAlign", AlignPicture(i));
        // All three share the name btnAlign and are told apart by their control index.
        SetControlIndex(button, i);
        button->setToolTip(QString::fromLatin1(alignTips[i]));
        m_btnAlign[i] = button;
        second->addWidget(button);
        connect(button, &ctlButtonImage3::Click, this, [this, i] { SetAlignment(i); });
    }

    auto *rows = new QVBoxLayout(frame);
    rows->addLayout(first);
    rows->addLayout(second);

    connect(m_cmbFontFace, &ctlFlatCombo::Click, this, &frmLabel::OnFaceChosen);
    connect(m_cmbFontSize, &ctlFlatCombo::Click, this, &frmLabel::OnSizeChosen);
    // Enter (key 13) in either combo's box acts like choosing an item.
    connect(m_cmbFontFace, &ctlFlatCombo::KeyPress, this, [this](int &key) {
        if (key == 13)
            OnFaceChosen();
    });
    connect(m_cmbFontSize, &ctlFlatCombo::KeyPress, this, [this](int &key) {
        if (key == 13)
            OnSizeChosen();
    });
    for (ctlButtonImage *swatch : {m_picForeColor, m_picBackColor, m_picTextSelectionColor, m_picTextBackcolor})
        connect(swatch, &ctlButtonImage::Click, this, [this, swatch] { OnColourSwatch(swatch); });
    return frame;
}

QWidget *frmLabel::picWork() const
{
    return m_picWork;
}

const QImage &frmLabel::WorkImage() const
{
    return m_picWork->image;
}

// ---- work area -------------------------------------------------------------

void frmLabel::Redraw(bool withCaret)
{
    // A null image cannot be painted, so nothing is drawn.
    QImage &image = m_picWork->image;
    if (image.isNull())
        return;
    QElapsedTimer timer;
    timer.start();
    // Each pass repaints the whole image. While the caret is shown and off view, ScrollTowardCaret
    // moves the first visible line by one and the loop paints again, until the caret line fits.
    // The render time covers all passes.
    for (;;) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColorFromBgr(m_areaColor));
        QtTextSurface surface(painter, image.height(), &m_metrics);
        LabelDrawOptions options;
        options.iFirstVisibleLine = m_firstVisible;
        options.iAlignment = m_alignment;
        options.iAreaWidth = image.width();
        options.iAreaHeight = image.height();
        options.lAreaColor = m_areaColor;
        options.lSelectionColor = m_selColor;
        options.bWithCaret = withCaret;
        const LabelDrawResult drawn = DrawLabelText(surface, m_text, options);
        // Link markers come back as coordinates and are drawn as 1-pixel lines. x2 is exclusive.
        for (const LabelLinkMarker &marker : drawn.markers) {
            painter.setPen(QColorFromBgr(marker.lColor));
            painter.drawLine(marker.x1, marker.y, marker.x2 - 1, marker.y);
        }
        // A negative iCaretX draws no caret.
        if (withCaret && drawn.iCaretX >= 0) {
            painter.setPen(QColorFromBgr(kCaretColor));
            painter.drawLine(drawn.iCaretX, drawn.iCaretTop, drawn.iCaretX, drawn.iCaretBottom - 1);
        }
        painter.end();
        // The caret line comes into view one line at a time.
        if (!withCaret || !ScrollTowardCaret())
            break;
    }
    // Row and column appear only while the caret is drawn. m_row, m_col and m_chars are the
    // translated words.
    m_lblCoord->setText(withCaret ? QStringLiteral(" %1 %2  %3 %4")
                                        .arg(m_row)
                                        .arg(m_text.CaretLine())
                                        .arg(m_col)
                                        .arg(m_text.CaretColumn())
                                  : QString());
    m_lblNumChars->setText(QStringLiteral("%1 %2 ").arg(m_text.Count()).arg(m_chars));
    // Seconds with three decimals: 1,234,000 ns shows "0.001".
    m_lblTime->setText(QString::number(double(timer.nsecsElapsed()) / 1e9, 'f', 3));
    m_picWork->update();
}

// Returns true only after moving the view one line. If the caret is above the view, the view moves
// up. If it is on the first visible line, nothing moves. If it is below, the heights of lines
// m_firstVisible..caret (1-based, hence lines[line - 1]) are summed, and the view moves down only
// when the sum exceeds the area height. First 3 and caret 5 with 20-pixel lines gives 60 ≤ 200, so
// no scroll.
bool frmLabel::ScrollTowardCaret()
{
    const int caretLine = m_text.CaretLine();
    if (caretLine < m_firstVisible) {
        SetFirstVisible(m_firstVisible - 1);
        return true;
    }
    if (caretLine == m_firstVisible)
        return false;
    const QList<clsTextEditInfo> &lines = m_text.Lines();
    int bottom = 0;
    for (int line = m_firstVisible; line <= caretLine && line <= int(lines.size()); ++line)
        bottom += lines[line - 1].iHeight;
    if (bottom <= m_picWork->height())
        return false;
    SetFirstVisible(m_firstVisible + 1);
    return true;
}

void frmLabel::SetFirstVisible(int line)
{
    // Clamped to 1..line count, and to at least 1 for an empty text. The bar is set with signals
    // blocked, so valueChanged does not redraw.
    m_firstVisible = std::clamp(line, 1, std::max(1, int(m_text.Lines().size())));
    QSignalBlocker block(m_VScroll);
    m_VScroll->setValue(m_firstVisible);
}

void frmLabel::UpdateScrollRange()
{
    QSignalBlocker block(m_VScroll);
    // The maximum is the line count, at least 1. SetFirstVisible then re-clamps the view, for
    // instance after lines were deleted.
    m_VScroll->setMaximum(std::max(1, int(m_text.Lines().size())));
    SetFirstVisible(m_firstVisible);
}

// Putting the anchor on the caret drops any selection when the area regains focus, which also
// disables the link frame.
void frmLabel::WorkFocusIn()
{
    m_text.SetAnchor(m_text.CaretPos());
    SetControlsFromText();
    Redraw(true);
}

void frmLabel::WorkKey(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The line count before the edit, which Ctrl+End and Ctrl+A scroll to.
    const int lastLine = int(m_text.Lines().size());
    // A caret movement: the anchor follows unless Shift extends the selection.
    auto moved = [&] {
        if (!shift)
            m_text.SetAnchor(m_text.CaretPos());
        SetControlsFromText();
    };
    using Movement = void (LabelTextBuffer::*)();
    // Plain caret moves leave the text unchanged, so they return early and skip the scroll-range
    // update at the end.
    static constexpr std::pair<int, Movement> kMovements[] = {
        {Qt::Key_Left, &LabelTextBuffer::MoveLeft},   {Qt::Key_Right, &LabelTextBuffer::MoveRight},
        {Qt::Key_Up, &LabelTextBuffer::MoveUp},       {Qt::Key_Down, &LabelTextBuffer::MoveDown},
        {Qt::Key_PageUp, &LabelTextBuffer::PageUp},   {Qt::Key_PageDown, &LabelTextBuffer::PageDown},
    };
    for (const auto &[key, movement] : kMovements)
        if (event->key() == key) {
            (m_text.*movement)();
            moved();
            Redraw(true);
            return;
        }
    switch (event->key()) {
    case Qt::Key_Home:
        m_text.Home(ctrl);
        if (ctrl)
            SetFirstVisible(1);
        moved();
        break;
    case Qt::Key_End:
        m_text.End(ctrl);
        if (ctrl)
            SetFirstVisible(lastLine);
        moved();
        break;
    // Backspace and Delete change the text, so they fall through to the range update below.
    case Qt::Key_Backspace:
        m_text.Backspace();
        SetControlsFromText();
        break;
    case Qt::Key_Delete:
        if (shift) {
            Cut();
        } else {
            m_text.Delete();
            SetControlsFromText();
        }
        break;
    // Ctrl+Insert copies and Shift+Insert pastes. Shift+Delete above cuts.
    case Qt::Key_Insert:
        if (ctrl)
            Copy();
        else if (shift)
            Paste();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The new line takes the controls' current format.
        m_text.TypeEnter(ControlsFormat());
        break;
    default:
        // Ctrl without Alt: C, V, X and A are handled, and any other Ctrl key types nothing.
        // Ctrl+Alt falls to typing.
        if (ctrl && !(event->modifiers() & Qt::AltModifier)) {
            switch (event->key()) {
            case Qt::Key_C:
                Copy();
                break;
            case Qt::Key_V:
                Paste();
                break;
            case Qt::Key_X:
                Cut();
                break;
            case Qt::Key_A:
                // A caret movement too: the link frame follows the new selection.
                m_text.SelectAll();
                SetFirstVisible(lastLine);
                SetControlsFromText();
                break;
            default:
                break;
            }
            break;
        }
        // A character without a Windows-1252 code is typed as '?'.
        for (const QChar c : AnsiText(event->text()))
            if (c.unicode() >= 32 && c.unicode() != 127)
                m_text.TypeCharacter(c, ControlsFormat());
        break;
    }
    // Every editing path reaches here, so the range follows the new line count before the caret
    // redraw scrolls to it.
    UpdateScrollRange();
    Redraw(true);
}

void frmLabel::WorkMouse(QMouseEvent *event)
{
    // A double click counts as a press.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    // A press or release must be the left button itself, and a move must have it held. Anything
    // else is ignored.
    if ((press || release) ? event->button() != Qt::LeftButton : !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    int line = 0;
    int column = 0;
    // Uses the same first line, alignment and width as drawing, so the hit matches what is shown.
    m_text.HitTest(at.x(), at.y(), m_firstVisible, m_alignment, m_picWork->width(), line, column);
    const int oldLine = m_text.CaretLine();
    const int oldColumn = m_text.CaretColumn();
    m_text.SetCaret(line, column);
    // A press sets the anchor, so a drag extends from it. A release fills the controls and the
    // link frame for the final selection. A move redraws only when the caret cell changed.
    if (press) {
        m_text.SetAnchor(m_text.CaretPos());
        Redraw(true);
    } else if (release) {
        Redraw(true);
        SetControlsFromText();
    } else if (m_text.CaretLine() != oldLine || m_text.CaretColumn() != oldColumn) {
        Redraw(true);
    }
}

void frmLabel::Copy()
{
    const QString text = m_text.Copy();
    // An empty copy leaves the clipboard as it was.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void frmLabel::Cut()
{
    const QString text = m_text.Cut();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    SetControlsFromText();
}

void frmLabel::Paste()
{
    // Pasted text takes the controls' format.
    m_text.Paste(QGuiApplication::clipboard()->text(), ControlsFormat());
    SetControlsFromText();
}

// ---- formatting controls ---------------------------------------------------

TextFormat frmLabel::ControlsFormat() const
{
    // Everything comes from the controls except a size that is not a number. For "abc"
    // LeadingWholeNumber gives 0, so the caret's size is used. The link fields include the hidden
    // raw events box.
    TextFormat format;
    format.sFace = m_cmbFontFace->Text().trimmed();
    const int size = LeadingWholeNumber(m_cmbFontSize->Text());
    format.iSize = size > 0 ? size : m_text.FormatOf(m_text.CaretPos()).iSize;
    format.lColor = m_picForeColor->BackColor();
    format.lBackColor = m_picBackColor->BackColor();
    format.bTransparent = m_chkFontTranspBack->Pressed();
    format.bBold = m_chkFontBold->Pressed();
    format.bItalic = m_chkFontItalic->Pressed();
    format.bUnderline = m_chkFontUnderline->Pressed();
    format.bStrike = m_chkFontStrike->Pressed();
    format.sHref = m_txtLinkTo->Text();
    format.sTarget = m_cmbTarget->Text();
    format.sName = m_txtLinkName->Text();
    format.sEvents = m_txtLinkEvents->Text();
    return format;
}

void frmLabel::SetControlsFromText()
{
    // m_updating stays set while the controls are filled, so handlers they trigger return without
    // applying. The old value is restored, so nested calls keep an outer guard.
    const bool wasUpdating = std::exchange(m_updating, true);
    const TextFormat format = m_text.FormatOf(m_text.CaretPos());
    m_cmbFontSize->SetText(QString::number(format.iSize));
    m_cmbFontFace->SetText(format.sFace);
    m_chkFontBold->SetPressed(format.bBold);
    m_chkFontItalic->SetPressed(format.bItalic);
    m_chkFontUnderline->SetPressed(format.bUnderline);
    m_chkFontStrike->SetPressed(format.bStrike);
    m_picForeColor->SetBackColor(format.lColor);
    m_picBackColor->SetBackColor(format.lBackColor);
    m_chkFontTranspBack->SetPressed(format.bTransparent);

    const bool selected = m_text.HasSelection();
    m_fraLink->setEnabled(selected);
    // With a selection, the frame shows the link at the selection's start. Without one it shows
    // the caret's, and the frame is disabled.
    const TextFormat link = selected ? m_text.FormatOf(m_text.SelectionStart()) : format;
    m_txtLinkTo->SetText(link.sHref);
    m_cmbTarget->SetText(link.sTarget);
    m_txtLinkName->SetText(link.sName);
    ShowLinkEvents(link.sEvents);
    m_updating = wasUpdating;
}

void frmLabel::ShowLinkEvents(const QString &events)
{
    m_txtLinkEvents->SetText(events);
    m_txtLinkEventsShow->SetText(EventsBoxText(events));
}

void frmLabel::ApplyFormat(unsigned fields)
{
    // Nothing is applied while the controls are being filled or without a selection. Typing picks
    // up the controls through ControlsFormat instead.
    if (m_updating || !m_text.HasSelection())
        return;
    // `fields` is a FormatField bit mask that chooses which parts of the controls' format go onto
    // the selection.
    m_text.ApplyToSelection(fields, ControlsFormat());
    UpdateScrollRange();
    Redraw(false);
}

void frmLabel::OnFaceChosen()
{
    if (m_updating)
        return;
    if (IsOther(m_cmbFontFace->Text()))
        ChooseFont();
    else
        ApplyFormat(FormatField::kFace);
}

void frmLabel::OnSizeChosen()
{
    if (m_updating)
        return;
    if (IsOther(m_cmbFontSize->Text())) {
        ChooseFont();
        return;
    }
    // "0", "-4" and "x" all give 0 or less.
    if (LeadingWholeNumber(m_cmbFontSize->Text()) <= 0) {
        // Not a size: the box shows the caret's size again.
        const QSignalBlocker block(m_cmbFontSize);
        m_cmbFontSize->SetText(QString::number(m_text.FormatOf(m_text.CaretPos()).iSize));
        return;
    }
    ApplyFormat(FormatField::kSize);
}

void frmLabel::ChooseFont()
{
    const TextFormat current = m_text.FormatOf(m_text.CaretPos());
    FontChoice font;
    // The dialog starts from the boxes. It takes the caret's face when the face box says "other",
    // and the caret's size when the size box has no number.
    font.sName = IsOther(m_cmbFontFace->Text()) ? current.sFace : m_cmbFontFace->Text().trimmed();
    const int size = LeadingWholeNumber(m_cmbFontSize->Text());
    font.iSize = size > 0 ? size : current.iSize;
    font.lColor = m_picForeColor->BackColor();
    font.bBold = m_chkFontBold->Pressed();
    font.bItalic = m_chkFontItalic->Pressed();
    font.bUnderline = m_chkFontUnderline->Pressed();
    font.bStrikeout = m_chkFontStrike->Pressed();
    // m_chooseFont edits `font` in place and returns whether the user confirmed.
    const bool chosen = m_chooseFont(this, font);
    {
        const bool wasUpdating = std::exchange(m_updating, true);
        // Cancelled: the boxes show the font they showed before "other".
        m_cmbFontFace->SetText(font.sName);
        m_cmbFontSize->SetText(QString::number(font.iSize));
        if (chosen) {
            m_picForeColor->SetBackColor(font.lColor);
            m_chkFontBold->SetPressed(font.bBold);
            m_chkFontItalic->SetPressed(font.bItalic);
            m_chkFontUnderline->SetPressed(font.bUnderline);
            m_chkFontStrike->SetPressed(font.bStrikeout);
        }
        m_updating = wasUpdating;
    }
    // A confirmed font applies face, size, colours and all four styles to the selection in one
    // step.
    if (chosen)
        ApplyFormat(FormatField::kSize | FormatField::kColor | FormatField::kBackColor | FormatField::kFace |
                    FormatField::kBold | FormatField::kItalic | FormatField::kUnderline | FormatField::kStrike);
}

void frmLabel::OnColourSwatch(ctlButtonImage *swatch)
{
    // m_pickColour sets the swatch's colour. The two work-area swatches only change how the area
    // is drawn; the text swatches apply both colours to the selection.
    m_pickColour(swatch);
    if (swatch == m_picTextSelectionColor || swatch == m_picTextBackcolor) {
        m_selColor = m_picTextSelectionColor->BackColor();
        m_areaColor = m_picTextBackcolor->BackColor();
        Redraw(false);
        return;
    }
    unsigned fields = FormatField::kColor | FormatField::kBackColor;
    // Picking a text back colour also releases the transparent toggle and applies that field too.
    if (swatch == m_picBackColor) {
        m_chkFontTranspBack->SetPressed(false);
        fields |= FormatField::kTransparent;
    }
    ApplyFormat(fields);
}

void frmLabel::OnEditEvents()
{
    // The events dialog edits the label's own sEvents. The link's events are put there, edited,
    // then shown in the frame and applied to the selection, so sEvents keeps the last link events
    // edited.
    QString &events = m_label.Label()->sEvents;
    events = m_txtLinkEvents->Text();
    m_editEvents(m_label);
    ShowLinkEvents(events);
    ApplyFormat(FormatField::kLink);
}

void frmLabel::ClearLink()
{
    {
        // Cleared with m_updating set, so the boxes' handlers apply nothing. The empty link is
        // then applied once to the selection.
        const bool wasUpdating = std::exchange(m_updating, true);
        m_txtLinkTo->SetText(QString());
        m_cmbTarget->SetText(QString());
        m_txtLinkName->SetText(QString());
        ShowLinkEvents(QString());
        m_updating = wasUpdating;
    }
    ApplyFormat(FormatField::kLink);
}

// Alignment belongs to the whole label, not the selection, so it only redraws.
void frmLabel::SetAlignment(int alignment)
{
    for (int i = 0; i < 3; ++i)
        m_btnAlign[i]->SetPressed(i == alignment);
    m_alignment = alignment;
    Redraw(false);
}

// ---- closing -----------------------------------------------------------------

void frmLabel::Ok()
{
    // Only Ok writes the spec: formatted and plain text, alignment, and the shadowed text rebuilt
    // from the new formatted text and the label's shadow.
    clsSpecLabel &spec = *m_label.Label();
    spec.sFormattedText = m_text.FormattedText();
    spec.sText = m_text.PlainText();
    spec.iTextAlign = m_alignment;
    spec.sShadowedText = BuildShadowedText(spec.sFormattedText, m_label.oShadow);
    accept();
}

void frmLabel::done(int result)
{
    // Runs on Ok, Cancel and the close box alike, so colour changes are kept even when the edit is
    // cancelled.
    m_store.WriteNumber(QString::fromLatin1(kKeyLabelBackColor), m_areaColor);
    m_store.WriteNumber(QString::fromLatin1(kKeyLabelSelColor), m_selColor);
    QDialog::done(result);
}

bool EditLabelProperties(clsObjInfo &label, clsPage &page, Settings &settings, SettingsStore &store,
                         Interaction &ui, QWidget *parent)
{
    // Not a label, so there is nothing to edit.
    clsSpecLabel *spec = label.Label();
    if (!spec)
        return false;
    // Copies taken before the dialog runs, so the return tells whether Ok changed the text or the
    // alignment. Cancel changes neither and gives false.
    const QString text = spec->sFormattedText;
    const qint32 alignment = spec->iTextAlign;
    frmLabel dialog(label, page, settings, store, ui, parent);
    // A load error is shown in place of the dialog, which is destroyed without being shown.
    if (!dialog.LoadError().isEmpty()) {
        ui.ShowError(dialog.LoadError());
        return false;
    }
    dialog.exec();
    return spec->sFormattedText != text || spec->iTextAlign != alignment;
}

} // namespace qob
