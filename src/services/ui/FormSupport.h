#pragma once
// Small things the service forms share: where the language files are, the
// pictures of the on/off buttons, the message-box title.
#include <QPixmap>
#include <QString>

class QWidget;

namespace qob {

class ctlButton;
class ctlButtonImage3;

// The folder of the "*.lng" files: "lang" beside the program when it exists,
// otherwise the "lang" folder of the installed shared files. The environment
// variable QOB_LANG_DIR overrides both (tests, portable installs).
QString LanguageFolder();

// Pictures of a 13 x 13 check box, unchecked and checked, in the flat look.
QPixmap CheckBoxPicture(bool checked);
// Gives an on/off button the check box pictures, without pressed borders,
// at the pictures' size.
void MakeCheckButton(ctlButtonImage3 *button);

// A push button of the forms: its object name (the language file's key),
// caption and fixed size (`width` x 23).
ctlButton *MakeFormButton(QWidget *parent, const char *name, const QString &caption, int width);

// Message 0004 "Attention": the title of error, question and information boxes.
QString AttentionTitle();

// A message text for a message box: CR LF line breaks become "\n".
QString BoxText(const QString &text);

} // namespace qob
