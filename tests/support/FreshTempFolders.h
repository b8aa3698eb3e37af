#pragma once
// A fresh temporary picture folder for each test, all below one temporary
// directory that goes when the fixture does.
#include "services/TempFolder.h"

#include <QTemporaryDir>
#include <memory>

namespace qobtest {

class FreshTempFolders {
public:
    // A new, created folder; the previous one is forgotten (its files stay
    // until the fixture ends).
    qob::TempFolder &Next()
    {
        m_temp = std::make_unique<qob::TempFolder>(
            m_dir.filePath(QStringLiteral("tmp%1").arg(++m_count)));
        m_temp->CreateTempFolder();
        return *m_temp;
    }
    // A path below the fixture's directory.
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<qob::TempFolder> m_temp;
    int m_count = 0;
};

} // namespace qobtest
