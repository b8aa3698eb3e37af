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

// Types `text` as a keyboard that has its characters does: one key click
// per character (a surrogate pair is one), carrying it. QTest::keyClicks
// types Latin-1 only.
inline void TypeCharacters(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// Clicks a check box or option button on its box, at its left end (a
// button stretched by a layout is not clickable beyond its text).
inline void ClickBox(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

} // namespace qobtest
