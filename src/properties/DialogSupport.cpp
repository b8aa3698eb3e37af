/*
 * Builds the standard widgets of the property dialogs at a fixed row height of 20 pixels and lays
 * them out through FormRows on a three-column grid. It also converts between a multi-line box's
 * line breaks and the program's CR LF texts.
 */
#include "properties/DialogSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlText.h"
#include "pictures/PictureTypes.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/ui/Dialogs.h"
#include "services/ui/FormSupport.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace qob {
namespace {

constexpr int kRowHeight = 20;

QString Unified(QString text)
{
    // CR LF must be replaced before a lone CR, or every CR LF would turn into two line breaks. For
    // example, a CR LF b CR c becomes a LF b LF c.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

QLabel *MakeFormLabel(QWidget *parent, const char *name, const char *caption)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(kRowHeight);
    return label;
}

ctlText *MakeTextBox(QWidget *parent, const char *name)
{
    auto *box = new ctlText(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedHeight(kRowHeight);
    box->setMinimumWidth(120);
    return box;
}

ctlButton *MakeSmallButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new ctlButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, kRowHeight);
    return button;
}

ctlButton *MakeCommandButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new ctlButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(80, 23);
    return button;
}

QHBoxLayout *MakeOkCancelRow(QWidget *parent, ctlButton *&ok, ctlButton *&cancel)
{
    ok = MakeCommandButton(parent, "btnOk", "Ok");
    cancel = MakeCommandButton(parent, "btnCancel", "Cancel");
    cancel->SetCancel(true);
    auto *row = new QHBoxLayout;
    // The stretch comes first so both buttons sit at the right edge.
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

FormRows::FormRows(QWidget *labelParent_, QGridLayout *grid_) : labelParent(labelParent_), grid(grid_)
{
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Only the field column stretches, so captions and side buttons keep their width.
    grid->setColumnStretch(1, 1);
}

void FormRows::Add(const char *labelName, const char *caption, QWidget *field, QWidget *button)
{
    grid->addWidget(MakeFormLabel(labelParent, labelName, caption), row, 0);
    grid->addWidget(field, row, 1, 1, button ? 1 : 2);
    if (button)
        grid->addWidget(button, row, 2);
    // Add always advances row, so rows laid out by hand must read and advance row themselves to
    // stay in step.
    ++row;
}

ctlButtonImage3 *MakeCheck(QWidget *parent, const char *name)
{
    auto *check = new ctlButtonImage3(parent);
    check->setObjectName(QLatin1String(name));
    MakeCheckButton(check);
    return check;
}

ctlButtonImage *MakeSwatch(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    // The frame is 42 by 18 and the swatch 40 by 16 at (1, 1), which leaves a one-pixel grey
    // border on every side.
    frame->setFixedSize(42, kRowHeight - 2);
    frame->setStyleSheet(QStringLiteral("QFrame { background: #808080; }"));
    auto *swatch = new ctlButtonImage(frame);
    swatch->setObjectName(QLatin1String(name));
    swatch->setGeometry(1, 1, 40, kRowHeight - 4);
    return swatch;
}

QWidget *SwatchFrame(ctlButtonImage *swatch)
{
    // Valid only for a swatch made by MakeSwatch, whose parent is that frame.
    return swatch->parentWidget();
}

QString PlainTextOf(const QPlainTextEdit *box, const QString &original)
{
    QString text = box->toPlainText();
    // Comparing against the unified original means an unedited box returns the original with its
    // own line endings, even lone CRs, rather than a converted copy.
    if (text == Unified(original))
        return original;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString EventsBoxText(const QString &events)
{
    return events.isEmpty() ? TranslateMessage(QStringLiteral("9001"), QStringLiteral("(Nothing)"))
                            : TranslateMessage(QStringLiteral("9000"), QStringLiteral("(Events)"));
}

QString BrowsePictureFile(QWidget *owner, const Settings &settings)
{
    // Each pair from PictureFileFilterPairs becomes one filter entry, in the same order.
    QList<FileFilter> filter;
    for (const auto &pair : PictureFileFilterPairs())
        filter << FileFilter{pair.first, pair.second};
    return ShowOpenDialog(owner, filter, TranslateMessage(QStringLiteral("0022"), QStringLiteral("Open Picture...")),
                          DialogFlags::ExistingFile, settings.sRecentImages);
}

} // namespace qob
