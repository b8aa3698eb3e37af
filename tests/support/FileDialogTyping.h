#pragma once
// Typing into an open file dialog as a user does: the dialog active, the
// name box focused, its text replaced by `text`, then Return.
#include "Activation.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

namespace qobtest {

// False when the dialog has no name box or could not be made active.
inline bool TypeFileName(QFileDialog &dialog, const QString &text)
{
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name)
        return false;
    if (!qobtest::MakeActive(&dialog))
        return false;
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, text);
    QTest::keyClick(name, Qt::Key_Return);
    return true;
}

} // namespace qobtest
