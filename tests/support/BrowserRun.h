#pragma once
// An exported page loaded in headless Chromium.
#include <QProcess>
#include <QSize>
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

// What a load asks of the browser besides the DOM: a screenshot of the
// viewport, taken once the timers have run, written as PNG to `screenshot`
// (no scroll bars, one CSS pixel per device pixel). An empty window size
// keeps the browser's own.
struct BrowserLoadOptions {
    QString screenshot;
    QSize window;
};

// Loads the page with a fresh profile and returns the DOM after the load
// event (timers given 3 s of virtual time), with the browser's log
// (console messages included).
inline BrowserRun LoadPageInBrowser(const QString &browser, const QString &path,
                                    const BrowserLoadOptions &options = {})
{
    QTemporaryDir profile;
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                     QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                     QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
                     QStringLiteral("--virtual-time-budget=3000"),
                     QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom")};
    if (!options.window.isEmpty())
        args << QStringLiteral("--window-size=%1,%2").arg(options.window.width()).arg(options.window.height());
    if (!options.screenshot.isEmpty())
        args << QStringLiteral("--screenshot=") + options.screenshot << QStringLiteral("--hide-scrollbars")
             << QStringLiteral("--force-device-scale-factor=1");
    args << QUrl::fromLocalFile(path).toString();
    QProcess p;
    p.start(browser, args);
    BrowserRun run;
    run.finished = p.waitForFinished(120000);
    if (!run.finished)
        p.kill();
    run.dom = QString::fromUtf8(p.readAllStandardOutput());
    run.log = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace qobtest
