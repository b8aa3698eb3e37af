#pragma once
// Typing into text boxes and clicking check boxes as a user does.
#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

namespace qobtest {

// Replaces the box's text: focus, select all, Delete, then the keys of `text`.
inline void TypeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Clicks a check box or option button on its box, at its left end (a
// button stretched by a layout is not clickable beyond its text).
inline void ClickBox(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

} // namespace qobtest
