/*
 * Builds the modal HTML editor: a row of fragment buttons over a non-wrapping fixed-pitch text
 * box, with Ok and Cancel below. The result starts as the text handed in, and only Ok replaces it
 * with the box's text, so Cancel or the close box leave it unchanged. While the dialog is shown it
 * installs itself as an application-wide event filter, so Tab key presses aimed at any widget in
 * its window become tab characters instead of moving focus. The filter is installed in showEvent
 * and removed in hideEvent and the destructor. EditHTMLText runs the whole cycle: it constructs
 * the dialog, runs exec, reports acceptance and returns Result().
 */
#include "properties/frmHTMLEditor.h"

#include "controls/ControlSupport.h"
#include "controls/ctlButton.h"
#include "properties/DialogSupport.h"
#include "services/ui/TranslateForm.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qob {
namespace {

// Object name and caption of one fragment button.
struct FragmentButton {
    const char *name;
    const char *caption;
};

// Must stay in the order of the Fragment enum, because the constructor pairs entry i with
// Fragment(i).
constexpr FragmentButton kButtons[frmHTMLEditor::FragmentCount] = {
    {"btnTable", "<Table>"},         {"btnJS", "<Script>"},  {"btnStyle", "<Style>"},
    {"btnApplet", "<Applet>"},       {"btnForm", "<Form>"},  {"btnFlash", "Flash"},
    {"btnSound", "Sound"},           {"btnScriptLink", "Script Link"},
    {"btnStyleLink", "Style Link"},
};

// Puts a CR LF after every line, the last included, so an empty entry gives a blank line. For
// example, {"a", ""} gives "a\r\n\r\n".
QString Lines(std::initializer_list<const char *> lines)
{
    QString text;
    for (const char *line : lines)
        text += QLatin1String(line) + QLatin1String("\r\n");
    return text;
}

} // namespace

// Each case returns a fixed block of HTML. FragmentCount, and any value that matches no case,
// falls through to an empty string.
QString frmHTMLEditor::FragmentText(Fragment fragment)
{
    switch (fragment) {
    case Table:
        return Lines({"<table width='100%' border='0' cellspacing='0' cellpadding='0' bgcolor='white'>", "<tr>",
                      "<td width='50%'>&nbsp;</td>", "<td width='50%'>&nbsp;</td>", "</tr>", "</table>"});
    case Script:
        return Lines({"<SCRIPT LANGUAGE=javascript>", "<!--", "", "// write code here", "", "//-->", "</SCRIPT>"});
    case Style:
        return Lines({"<style type='text/css'>", "", "</style>"});
    case Applet:
        return Lines({"<DIV ID='yourID' style='position:absolute; top:60px; left:60px; width:240px; height:200px;'>",
                      "<APPLET CODE='yourClass.class' CODEBASE='./' width=240 height=200>",
                      "<PARAM NAME=credits VALUE=''>", "<B>Sorry, no java browser</B>", "</APPLET>", "</DIV>"});
    case Form:
        return Lines({"<form name='myForm' action='myPage.asp' method='post'>", "", "</form>"});
    case Flash:
        return Lines({"<OBJECT classid='clsid:D27CDB6E-AE6D-11cf-96B8-444553540000' "
                      "codebase='http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=4,0,0,0' "
                      "id='yourID' width='yourWidth' height='yourHeight'>",
                      "<PARAM NAME=movie VALUE='yourFlash.swf'>", "<PARAM NAME=quality VALUE=high>",
                      "<PARAM NAME=scale VALUE=exactfit>",
                      "<EMBED src='yourFlash.swf' name='yourFlashName' "
                      "pluginspage='http://www.macromedia.com/go/getflashplayer' "
                      "type='application/x-shockwave-flash' swLiveConnect=true scale=exactfit width='yourWidth' "
                      "height='yourHeight' quality=high></EMBED>",
                      "</OBJECT>"});
    case Sound:
        return Lines({"<EMBED HIDDEN='true' AUTOSTART='true' WIDTH='10' HEIGHT='10' SRC='songName.WAV' LOOP='true' "
                      "REPEAT='true' VOLUME='100'></EMBED>"});
    case ScriptLink:
        return Lines({"<SCRIPT LANGUAGE=javascript src=\"yourlink.js\"></SCRIPT>"});
    case StyleLink:
        return Lines({"<link REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"yourcss.css\">"});
    case FragmentCount:
        break;
    }
    return QString();
}

// The flags keep only the title bar and the close button. m_result gets the incoming text first,
// so Result() returns it unchanged when the dialog is cancelled or closed.
frmHTMLEditor::frmHTMLEditor(const QString &text, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_result(text)
{
    setObjectName(QStringLiteral("frmHTMLEditor"));
    setWindowTitle(QStringLiteral("HTML Editor"));
    setModal(true);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (int i = 0; i < FragmentCount; ++i) {
        auto *button = new ctlButton(QString::fromLatin1(kButtons[i].caption), this);
        button->setObjectName(QLatin1String(kButtons[i].name));
        button->setFixedHeight(22);
        button->setMinimumWidth(64);
        const auto fragment = Fragment(i);
        // Each lambda captures its own Fragment value, so every button inserts the fragment at its
        // own index.
        connect(button, &ctlButton::Click, this, [this, fragment] { InsertFragment(fragment); });
        m_fragmentButtons[i] = button;
        bar->addWidget(button);
    }
    bar->addStretch(1);

    m_txtText = NewAnsiTextArea(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    // No wrapping, and both scroll bars always shown, so long HTML lines stay on one line.
    m_txtText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    m_txtText->setFont(font);
    m_txtText->setPlainText(text);

    // m_btnOk and m_btnCancel must be set by this call, because the connects below use them.
    QHBoxLayout *buttons = MakeOkCancelRow(this, m_btnOk, m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(bar);
    layout->addWidget(m_txtText, 1);
    layout->addLayout(buttons);
    resize(720, 460);

    connect(m_btnOk, &ctlButton::Click, this, &frmHTMLEditor::Ok);
    connect(m_btnCancel, &ctlButton::Click, this, &QDialog::reject);

    TranslateForm(this);
    m_txtText->setFocus();
}

// InstallKeyFilter does nothing when the filter is already off, so this removes the filter only if
// the dialog is destroyed while still filtering.
frmHTMLEditor::~frmHTMLEditor()
{
    InstallKeyFilter(false);
}

void frmHTMLEditor::Ok()
{
    // The box's text becomes the result only here, before accept(), so Result() read after exec
    // reflects the edit only when Ok was pressed.
    m_result = PlainTextOf(m_txtText, m_result);
    accept();
}

void frmHTMLEditor::InsertFragment(Fragment fragment)
{
    // QTextCursor::insertText replaces any selected text with the fragment.
    m_txtText->textCursor().insertText(FragmentText(fragment));
}

void frmHTMLEditor::showEvent(QShowEvent *event)
{
    InstallKeyFilter(true);
    QDialog::showEvent(event);
}

void frmHTMLEditor::hideEvent(QHideEvent *event)
{
    InstallKeyFilter(false);
    QDialog::hideEvent(event);
}

// m_filtering makes the calls idempotent: showEvent, hideEvent and the destructor can all call
// this, and the filter is never installed twice or removed when absent. With no QApplication
// nothing is done.
void frmHTMLEditor::InstallKeyFilter(bool on)
{
    if (on == m_filtering || !qApp)
        return;
    m_filtering = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Every key stroke of the program passes here while the dialog is shown; a
// first Tab becomes a tab character in the text, wherever the focus is.
bool frmHTMLEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here. Each one is either swallowed (true) or passed on (false).
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Auto-repeated Tabs and every other key pass through, so holding Tab still moves the focus.
    if (key->isAutoRepeat() || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sees the whole program's keys, so keys for widgets in other windows are left
    // alone.
    if (!widget || widget->window() != this)
        return false;
    // Shift+Tab arrives as Backtab. It and any Shift or Ctrl combination are swallowed without
    // typing, and a plain Tab types one tab character. Both cases return true, which stops the
    // focus change.
    const bool modified =
        key->key() == Qt::Key_Backtab || (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (!modified)
        m_txtText->textCursor().insertText(QStringLiteral("\t"));
    return true;
}

// The dialog lives on the stack, so Result() is read after exec returns and before it is
// destroyed. A null `accepted` is allowed, and the acceptance is then simply not reported.
QString EditHTMLText(const QString &text, QWidget *parent, bool *accepted)
{
    frmHTMLEditor dialog(text, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    return dialog.Result();
}

} // namespace qob
