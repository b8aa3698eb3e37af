/*
 * Builds a page: the default constructor uses DefaultScreenSize(), and the sized constructor makes
 * fresh export settings and sets up the background as a tiled picture object with id "background"
 * spanning (0, 0) to that size.
 */
#include "model/clsPage.h"

#include "model/IdIndex.h"
#include "model/clsSpecPicture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace qob {

clsPage::clsPage() : clsPage(DefaultScreenSize()) {}

clsPage::clsPage(QSize screenSize) : oExport(std::make_shared<clsExport>())
{
    oPicBackGround.CreateType(kTypePicture);
    oPicBackGround.sId = QStringLiteral("background");
    oPicBackGround.lLeft = 0;
    oPicBackGround.lTop = 0;
    oPicBackGround.lRight = screenSize.width();
    oPicBackGround.lBottom = screenSize.height();
    oPicBackGround.Picture()->bTile = true;
}

clsPage::~clsPage() = default;

QSize clsPage::DefaultScreenSize()
{
    // qobject_cast gives null both with no application object and with a core-only application, so
    // the screen is only asked for under a GUI application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QSize size = screen->size();
            if (size.width() > 0 && size.height() > 0)
                return size;
        }
    }
    return QSize(1024, 768);
}

} // namespace qob
