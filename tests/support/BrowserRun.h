#pragma once
// An exported page loaded in headless Chromium.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace qobtest {

// The browser's program, empty when it is not installed.
inline QString BrowserProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

struct BrowserRun {
    QString dom;
    QString log;
    bool finished = false;
};

// Loads the page with a fresh profile and returns the DOM after the load
// event (timers given 3 s of virtual time), with the browser's log
// (console messages included).
inline BrowserRun LoadPageInBrowser(const QString &browser, const QString &path)
{
    QTemporaryDir profile;
    QProcess p;
    p.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                      QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                      QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                      QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
                      QStringLiteral("--virtual-time-budget=3000"),
                      QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom"),
                      QUrl::fromLocalFile(path).toString()});
    BrowserRun run;
    run.finished = p.waitForFinished(120000);
    if (!run.finished)
        p.kill();
    run.dom = QString::fromUtf8(p.readAllStandardOutput());
    run.log = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace qobtest
