#pragma once
// The page: page-level properties, the ordered object list (stacking order:
// first at the back, last at the front), the background picture object, the
// export settings and the id prefix. Plain data; anyone may change any field.
#include "model/clsExport.h"
#include "model/clsObjInfo.h"

#include <QSize>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace qob {

namespace detail {
class IdIndex;
}

class clsPage {
public:
    // A new page with its defaults. The background object gets the size of
    // the screen: see DefaultScreenSize().
    clsPage();
    // The same with a given screen size for the background object.
    explicit clsPage(QSize screenSize);
    ~clsPage();
    clsPage(const clsPage &) = delete;
    clsPage &operator=(const clsPage &) = delete;

    QString sPageTitle;
    QString sPageDescription;
    QString sPageAuthor;
    QString sPageCopyright;
    // Colours 0x00BBGGRR.
    qint32 lPageBackColor = 0xFFFFFF;
    qint32 lPageForeColor = 0x000000;
    // Extra HTML for the head and after the body.
    QString sPageHTMLHead;
    QString sPageHTMLEnd;
    // Code written before and after the HTML of the exported file.
    QString sPageTopCode;
    QString sPageBottomCode;
    QString sPageKeywords;
    qint32 lPageLinkColor = 0xFF0000;  // #0000FF
    qint32 lPageVLinkColor = 0x800080; // #800080
    qint32 lPageALinkColor = 0x0000FF; // #FF0000
    // The placed objects in stacking order. The editor's "index from 1" is
    // position + 1 here. Entries are never null.
    std::vector<std::unique_ptr<clsObjInfo>> CollObjects;
    // The background: a type-4 object "background", not in CollObjects.
    clsObjInfo oPicBackGround;
    // Client-side events of the page.
    QString sEvents;
    // Take over the page properties of imported pages on export.
    bool bInherits = true;
    // Export settings; page copies share them. Never null after construction.
    std::shared_ptr<clsExport> oExport;
    // Id prefix (letters and digits, lower case when entered).
    QString sPrefix;

    // The screen size used for new pages: the primary screen of the running
    // QGuiApplication when there is one, else 1024 x 768 (the headless core
    // without a display).
    static QSize DefaultScreenSize();

private:
    friend class detail::IdIndex;
    // Cache behind AssignNewWidgetID; validated on every use, never trusted.
    mutable std::unique_ptr<detail::IdIndex> m_idIndex;
};

} // namespace qob
