#pragma once
// Pieces the property dialogs share: their labels, boxes, buttons and colour
// swatches, the picture open dialog and the texts of the events boxes.
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QPlainTextEdit;
class QLabel;
class QWidget;

namespace qob {

struct Settings;
class ctlButton;
class ctlButtonImage;
class ctlButtonImage3;
class ctlText;

QLabel *MakeFormLabel(QWidget *parent, const char *name, const char *caption);
ctlText *MakeTextBox(QWidget *parent, const char *name);
// A narrow button beside a box ("...").
ctlButton *MakeSmallButton(QWidget *parent, const char *name, const char *caption);
// "Ok", "Cancel" and the like.
ctlButton *MakeCommandButton(QWidget *parent, const char *name, const char *caption);
// "Ok" and "Cancel" (which answers Escape) made into `ok` and `cancel`, and
// the row that holds them at its right.
QHBoxLayout *MakeOkCancelRow(QWidget *parent, ctlButton *&ok, ctlButton *&cancel);

// The rows of a form on a three-column grid: a caption, then a box, then
// a button beside the box when there is one (the box spans both columns
// otherwise). `row` is the next free row, for rows laid out by hand.
struct FormRows {
    FormRows(QWidget *labelParent, QGridLayout *grid);
    void Add(const char *labelName, const char *caption, QWidget *field, QWidget *button = nullptr);

    QWidget *labelParent;
    QGridLayout *grid;
    int row = 0;
};

// An on/off button drawn as a check box.
ctlButtonImage3 *MakeCheck(QWidget *parent, const char *name);
// A colour swatch, and the thin dark frame it sits in (returned).
ctlButtonImage *MakeSwatch(QWidget *parent, const char *name);
QWidget *SwatchFrame(ctlButtonImage *swatch);

// A multi-line box keeps its line breaks as "\n"; the program's texts end
// their lines with CR LF. PlainTextOf gives `original` back unchanged when
// the box still shows it, otherwise the box's text with CR LF line breaks.
QString PlainTextOf(const QPlainTextEdit *box, const QString &original);

// Message 9000 "(Events)" for a non-empty events list, else 9001 "(Nothing)".
QString EventsBoxText(const QString &events);

// The open dialog of a picture file (title message 0022 "Open Picture...",
// the picture filter, starting in sRecentImages, existing files only): the
// chosen path, "" when cancelled.
QString BrowsePictureFile(QWidget *owner, const Settings &settings);

} // namespace qob
