#pragma once
// Translating forms with the loaded language file.
//
// A form is a top-level QWidget whose object name is its section in the
// language file ("frmSettings"). Its controls are found by object name: the
// key of a control is its name, or name + "(" + index + ")" for a member of a
// control array (see SetControlIndex). Only named objects take part.
//
// Captions are taken for labels, menus and menu entries, frames (group
// boxes), check boxes, option buttons and the flat button ctlButton. Tool tips
// are taken for labels, picture boxes, frames, check boxes, option buttons,
// flat buttons, image buttons, flat combo boxes and number spinners. A
// picture box is a plain named QWidget or QFrame, or any widget marked with
// MarkPictureBox. The inside of the program's own controls and other windows
// owned by the form (they are translated as forms of their own) are left out.
#include "services/Language.h"

#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace qob {

// Makes `control` member `index` (>= 0) of the control array named by its
// object name; a negative index takes it out of the array again.
void SetControlIndex(QObject *control, int index);
// The control's index in its array, or -1.
int ControlIndex(const QObject *control);

// The control's key in its form's section: name, or name(index).
QString ControlKeyName(const QObject *control);

// Lets a custom widget take part as a picture box (tool tip only).
void MarkPictureBox(QWidget *widget);

// Marks a form that is docked inside another one (the properties panel in
// the frame): it is translated as a form of its own, never as part of the
// form that holds it.
void MarkDockedForm(QWidget *form);

// Applies the dictionary's texts to the form: the form's caption (key
// form name + ".Caption"), then every control's caption and tool tip. An
// empty or missing value leaves the designed text. "[CR]" line breaks become
// a single "\n".
void TranslateForm(QWidget *form, const LanguageDictionary &dictionary = ActiveLanguage());

// One translatable text of a form as it stands now, with its key in the
// form's section ("lblShowGrid.Caption", "frmSettings.Caption").
struct FormText {
    QString key;
    QString text;
};

// The captions and tool tips TranslateForm would replace, in form order; a
// text may be empty. Line breaks are written "[CR]", as in language files.
QList<FormText> CollectFormTexts(QWidget *form);

} // namespace qob
