#pragma once
// TextBoxControl: what the text box (ctlText) and the combo box
// (ctlFlatCombo) share: a borderless single-line text box inside the
// control that has the focus, keeps to Windows-1252 characters and passes
// its keyboard and mouse events on as the control's events (mouse positions
// in the control's coordinates), its text, MaxLength and BackColor.
#include "controls/ControlSupport.h"
#include "controls/ControlWidget.h"

class QLineEdit;

namespace qob {

class TextBoxControl : public ControlWidget {
    Q_OBJECT
public:
    QString Text() const;

    // Background of the text box; until set, the system's window colour.
    qint32 BackColor() const;
    void SetBackColor(qint32 color);
    // Most characters the text box takes; 0 is no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);

    // The inner text box (the window that has the focus).
    QLineEdit *hWnd() const { return m_edit; }
    void Refresh();

signals:
    // The text changed (not when the control put a text in quietly).
    void Change();
    // Other events (ControlWidget): Click, DblClick, KeyDown, KeyPress,
    // KeyUp, MouseDown, MouseMove, MouseUp, Resize, GotFocus, LostFocus.

protected:
    TextBoxControl(QWidget *parent, int maxLength);

    // Passes the text box's events on as the control's; each of `own` runs
    // first. The text box's click raises Click only with `boxClickIsClick`.
    void PassTextBoxEvents(TextBoxHooks own, bool boxClickIsClick);
    // Puts a text in unchanged (SetTextAsIs) without raising Change.
    void SetTextQuietly(const QString &text);
    // Sets the text box's colours; a control that has more than BackColor
    // sets those too.
    virtual void ApplyColors();
    // Whether a colour is still the host's, to follow its palette.
    virtual bool FollowsPalette() const { return !m_backSet; }
    // Places the parts; on every resize, before Resize is raised.
    virtual void LayoutParts();

    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    QLineEdit *m_edit = nullptr;

private:
    int m_maxLength = 0;
    bool m_backSet = false;
    qint32 m_back = 0;
    bool m_quiet = false;
};

} // namespace qob
