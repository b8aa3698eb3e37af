/*
 * Puts a language dictionary's captions and tool tips on a form's controls, and collects the same
 * texts back out as key and value pairs. Dynamic properties on the objects carry a control's array
 * index and mark plain picture boxes and docked forms. VisitControls walks the form's object tree,
 * and HandlerFor chooses for each type how a caption is read and written and whether a tool tip
 * applies. TranslateForm and CollectFormTexts both use that walk, so they see the same controls
 * under the same keys.
 */
#include "services/ui/TranslateForm.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlProgress3DFade.h"
#include "controls/ctlStatusButtons.h"
#include "controls/ctlText.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace qob {
namespace {

const char *const kIndexProperty = "qobControlIndex";
const char *const kPictureBoxProperty = "qobPictureBox";
const char *const kDockedFormProperty = "qobDockedForm";

// How one object takes part in translation.
struct Handler {
    // Null when the object has no caption of its own; setCaption is null in exactly the same
    // cases.
    std::function<QString()> caption;              // null: no caption
    std::function<void(const QString &)> setCaption;
    // Whether the object's tool tip is read and translated; menus and actions get none.
    bool toolTip = false;
};

// The program's own controls are translated as a whole, never their parts.
bool IsOwnControl(const QObject *o)
{
    return qobject_cast<const ctlButton *>(o) || qobject_cast<const ctlButtonImage *>(o)
           || qobject_cast<const ctlFlatCombo *>(o) || qobject_cast<const ctlNumInc *>(o)
           || qobject_cast<const ctlText *>(o) || qobject_cast<const ctlStatusButtons *>(o)
           || qobject_cast<const ctlProgress3DFade *>(o);
}

bool IsPictureBox(const QWidget *w)
{
    if (w->property(kPictureBoxProperty).toBool())
        return true;
    const QMetaObject *mo = w->metaObject();
    // Only an exact QWidget or QFrame counts without a mark; a subclass must be marked with
    // MarkPictureBox.
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject;
}

Handler HandlerFor(QObject *o)
{
    Handler h;
    // The branches are tried in order, and the first match decides.
    if (auto *label = qobject_cast<QLabel *>(o)) {
        h.caption = [label] { return label->text(); };
        h.setCaption = [label](const QString &t) { label->setText(t); };
        h.toolTip = true;
    } else if (auto *button = qobject_cast<ctlButton *>(o)) {
        h.caption = [button] { return button->Caption(); };
        h.setCaption = [button](const QString &t) { button->SetCaption(t); };
        h.toolTip = true;
    } else if (auto *box = qobject_cast<QGroupBox *>(o)) {
        h.caption = [box] { return box->title(); };
        h.setCaption = [box](const QString &t) { box->setTitle(t); };
        h.toolTip = true;
    } else if (qobject_cast<QCheckBox *>(o) || qobject_cast<QRadioButton *>(o)) {
        auto *b = static_cast<QAbstractButton *>(o);
        h.caption = [b] { return b->text(); };
        h.setCaption = [b](const QString &t) { b->setText(t); };
        h.toolTip = true;
    } else if (auto *menu = qobject_cast<QMenu *>(o)) {
        h.caption = [menu] { return menu->title(); };
        h.setCaption = [menu](const QString &t) { menu->setTitle(t); };
    } else if (auto *action = qobject_cast<QAction *>(o)) {
        h.caption = [action] { return action->text(); };
        h.setCaption = [action](const QString &t) { action->setText(t); };
    } else if (qobject_cast<ctlButtonImage *>(o) || qobject_cast<ctlFlatCombo *>(o) || qobject_cast<ctlNumInc *>(o)) {
        h.toolTip = true;
    } else if (auto *w = qobject_cast<QWidget *>(o); w && IsPictureBox(w)) {
        h.toolTip = true;
    }
    return h;
}

// Visits the named objects of a form in creation order: not the inside of
// the program's own controls, not Qt's internal parts, not other windows
// (menus excepted: they are windows of their own in Qt), not docked forms.
void VisitControls(QObject *parent, const std::function<void(QObject *)> &visit)
{
    for (QObject *child : parent->children()) {
        // Objects named qt_ are skipped together with their children.
        if (child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto *w = qobject_cast<QWidget *>(child);
            w && ((w->isWindow() && !qobject_cast<QMenu *>(w)) || w->property(kDockedFormProperty).toBool()))
            continue;
        // Unnamed objects are not visited, but their children still are.
        if (!child->objectName().isEmpty())
            visit(child);
        if (!IsOwnControl(child))
            VisitControls(child, visit);
    }
}

QString FromLanguageText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString ToLanguageText(QString text)
{
    // CR LF is replaced first so it becomes one [CR], not a stray CR in front of [CR].
    text.replace(QStringLiteral("\r\n"), QStringLiteral("[CR]"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("[CR]"));
}

QString ToolTipOf(QObject *o)
{
    if (auto *w = qobject_cast<QWidget *>(o))
        return w->toolTip();
    return QString();
}

} // namespace

void SetControlIndex(QObject *control, int index)
{
    // A negative index stores an invalid variant, which removes the property.
    control->setProperty(kIndexProperty, index >= 0 ? QVariant(index) : QVariant());
}

int ControlIndex(const QObject *control)
{
    bool ok = false;
    const int index = control->property(kIndexProperty).toInt(&ok);
    // A missing or non-numeric property gives -1, and so does a negative one.
    return ok && index >= 0 ? index : -1;
}

QString ControlKeyName(const QObject *control)
{
    return ControlArrayKeyName(control->objectName(), ControlIndex(control));
}

void MarkPictureBox(QWidget *widget)
{
    widget->setProperty(kPictureBoxProperty, true);
}

void MarkDockedForm(QWidget *form)
{
    form->setProperty(kDockedFormProperty, true);
}

void TranslateForm(QWidget *form, const LanguageDictionary &dictionary)
{
    const QString section = form->objectName();
    if (section.isEmpty())
        return;
    // The form's own caption is looked up with the section name as the control key.
    const QString title = dictionary.FormCaption(section, section);
    if (!title.isEmpty())
        form->setWindowTitle(FromLanguageText(title));

    VisitControls(form, [&](QObject *o) {
        const Handler h = HandlerFor(o);
        const QString key = ControlKeyName(o);
        if (h.setCaption) {
            const QString caption = dictionary.FormCaption(section, key);
            // An empty dictionary entry leaves the current text in place.
            if (!caption.isEmpty())
                h.setCaption(FromLanguageText(caption));
        }
        if (h.toolTip) {
            const QString tip = dictionary.FormToolTip(section, key);
            if (!tip.isEmpty())
                static_cast<QWidget *>(o)->setToolTip(FromLanguageText(tip));
        }
    });
}

QList<FormText> CollectFormTexts(QWidget *form)
{
    QList<FormText> texts;
    const QString section = form->objectName();
    if (section.isEmpty())
        return texts;
    // The form caption comes first, under the section plus ".Caption", then each control in visit
    // order.
    texts.append({section + QStringLiteral(".Caption"), ToLanguageText(form->windowTitle())});
    VisitControls(form, [&](QObject *o) {
        const Handler h = HandlerFor(o);
        const QString key = ControlKeyName(o);
        if (h.caption)
            texts.append({key + QStringLiteral(".Caption"), ToLanguageText(h.caption())});
        // A tool tip entry is added even when the tool tip is empty, so every control that takes a
        // tool tip has a key.
        if (h.toolTip)
            texts.append({key + QStringLiteral(".ToolTipText"), ToLanguageText(ToolTipOf(o))});
    });
    return texts;
}

} // namespace qob
