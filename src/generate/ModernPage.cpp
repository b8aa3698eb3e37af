// The modern page: an HTML5 document in UTF-8 with its language, viewport
// and metadata, a script library on the standard DOM, and a script of the
// page's own that attaches its listeners.
#include "generate/PictureFiles.h"
#include "generate/ProgramVersion.h"
#include "generate/modExport.h"
#include "generate/modGenHTM.h"
#include "generate/modGenHTM_Label.h"
#include "model/LabelTextFormat.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecText.h"
#include "services/Paths.h"

#include <algorithm>

namespace qob {

namespace {

// The line ending used in generated script text and in the style rules.
const QString kCrLf = QStringLiteral("\r\n");

// The right edge of the page's farthest object, shadows and imported pages
// included; 0 for a page without objects.
qint64 LayoutWidth(const clsPage &page, qint64 offsetX, std::vector<const clsPage *> &path)
{
    // A page already on the current import chain adds nothing, which stops a page that imports
    // itself, directly or through others, from recursing forever. The same page reached along two
    // separate branches is still measured each time.
    if (std::find(path.begin(), path.end(), &page) != path.end())
        return 0;
    path.push_back(&page);
    qint64 right = 0;
    for (const auto &object : page.CollObjects) {
        // Only a horizontal offset is passed, since only right edges are wanted.
        const LayerBox box = ObjectBox(*object, offsetX, 0);
        if (const clsSpecQOBFile *spec = object->QOBFile()) {
            if (spec->oPage)
                right = std::max(right, LayoutWidth(*spec->oPage, box.left - spec->lMinX, path));
            continue;
        }
        qint64 edge = box.left + box.width;
        // Only a shadow cast to the right widens the page: a negative x offset is clamped to 0
        // before it is added.
        if (object->oShadow.iShadowWidth > 0)
            edge += std::max(0, ShadowOffset(object->oShadow.iShadowWidth, object->oShadow.iShadowGrade).x());
        right = std::max(right, edge);
    }
    // Popped on return, so path holds only the chain of pages being descended, not every page
    // seen.
    path.pop_back();
    return right;
}

// Whether anything on the page may call the script library: events (of the
// page, its objects or its labels' links), pictures that roll, HTML blocks
// (their markup may call it), imported pages with any of these. A page of
// plain objects loads without it.
bool UsesScriptLibrary(const clsPage &page, std::vector<const clsPage *> &path)
{
    // The same cycle guard as in LayoutWidth: a page already on the chain counts as not needing
    // the library.
    if (std::find(path.begin(), path.end(), &page) != path.end())
        return false;
    path.push_back(&page);
    bool uses = !page.sEvents.isEmpty();
    // The loop stops at the first object that needs the library. Each branch overwrites uses, so
    // only a true result ends the loop.
    for (std::size_t i = 0; !uses && i < page.CollObjects.size(); ++i) {
        const clsObjInfo &o = *page.CollObjects[i];
        // The spec accessors are tried in order and the first match decides. An HTML block always
        // counts; an imported page counts only if its own page does, followed recursively.
        if (const clsSpecPicture *p = o.Picture())
            uses = !p->sEvents.isEmpty() || !p->sRollOverImage.isEmpty() || !p->sRollClickImage.isEmpty();
        else if (const clsSpecText *t = o.Text())
            uses = !t->sEvents.isEmpty();
        else if (const clsSpecButton *b = o.Button())
            uses = !b->sEvents.isEmpty();
        else if (o.iObjectType() == kTypeHTML)
            uses = true;
        else if (const clsSpecQOBFile *f = o.QOBFile())
            uses = f->oPage && UsesScriptLibrary(*f->oPage, path);
        else if (const clsSpecLabel *l = o.Label()) {
            const QString &text = l->sFormattedText;
            TextFormat format;
            for (qsizetype code = text.indexOf(kCodeStart); !uses && code >= 0;
                 code = text.indexOf(kCodeStart, code + 1)) {
                // Parsing starts just past the marker; for example, a code at index 7 is parsed
                // from 8, as OneTransparentRun does with pos 1.
                int pos = int(code) + 1;
                try {
                    ParseFormatCode(text, pos, format);
                } catch (const std::exception &) {
                    // A malformed code ends the scan of this label; the label then counts only if
                    // an earlier code had events.
                    break;
                }
                uses = !format.sEvents.isEmpty();
            }
        }
    }
    path.pop_back();
    return uses;
}

// A phone shows the page at its layout width, scaled to fit, as a desktop
// browser lays it out.
QString ViewportContent(const clsPage &page)
{
    std::vector<const clsPage *> path;
    const qint64 width = LayoutWidth(page, 0, path);
    // An empty page, or a layout wider than 10000 px, gets the device-width viewport; a right edge
    // of 820 gives "width=820".
    if (width <= 0 || width > 10000)
        return QStringLiteral("width=device-width, initial-scale=1");
    return QStringLiteral("width=") + QString::number(width);
}

QString Meta(const char *name, const QString &content)
{
    return QStringLiteral("<meta name=\"") + QLatin1String(name) + QStringLiteral("\" content=\"") +
           EscapeAttribute(content) + QStringLiteral("\">");
}

// Script text inside a script element: "</" and "<!--" cannot end it or
// change how it is read.
QString InlineScript(QString code)
{
    // Inside a JavaScript string "<\/" still reads as "</", but "</script>" can no longer close
    // the element early.
    code.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    // Likewise "\!" reads as "!" in a string, so "<!--" cannot change how the script element is
    // parsed.
    code.replace(QStringLiteral("<!--"), QStringLiteral("<\\!--"));
    return code;
}

} // namespace

const QStringList &ModernScriptLibrary()
{
    // Built once. jsShow and jsMove look up the element 'lqob'+n first, then n, and move a shadow
    // element 'lqobsh'+n along with it. jsRoll takes images from a global array named
    // 'qobroll_'+a, and qobPreloadImgs fills such an array from a ';'-separated list.
    static const QStringList lines = {
        QStringLiteral("function getLayer(n) {return document.getElementById(n);}"),
        QStringLiteral("function getPic(n) {return document.getElementById(n);}"),
        QStringLiteral("function jsCngPic(s,d) {var s1=getPic(s),d1=getPic(d);if (s1&&d1) d1.src=s1.src;}"),
        QStringLiteral("function jsShow(n,b) {var v=b?'visible':'hidden',o=getLayer('lqob'+n)||getLayer(n),"
                       "s=getLayer('lqobsh'+n);if (o) o.style.visibility=v;if (s) s.style.visibility=v;}"),
        QStringLiteral("function jsMove(n,l,t) {var o=getLayer('lqob'+n)||getLayer(n),s=getLayer('lqobsh'+n);"
                       "if (!o) return;if (s) {s.style.left=(s.offsetLeft+l-o.offsetLeft)+'px';"
                       "s.style.top=(s.offsetTop+t-o.offsetTop)+'px';}o.style.left=l+'px';o.style.top=t+'px';}"),
        QStringLiteral("function jsRoll(n,s,a) {a=window['qobroll_'+a];var o=getPic(n);if (a&&o&&a[s]) o.src=a[s].src;}"),
        QStringLiteral("function qobPreloadImgs(a,s) {if (!a) return; var i,v=s.split(';'); for (i=0;i<v.length;i++) "
                       "{if (v[i].length) {a[i]=new Image();a[i].src=v[i];}}}"),
        QStringLiteral("function qobOn(o,e,f) {if (typeof o=='string') o=getLayer(o);if (o) o.addEventListener(e,"
                       "function(event) {if (f.call(this,event)===false) event.preventDefault();});}"),
    };
    return lines;
}

void HtmlGenerator::WriteFile(const QString &path, const QString &text)
{
    // Modern output, including script files, is UTF-8 to match the meta charset; other output uses
    // the ANSI encoding.
    m_env.WriteTextFile(path, text, m_modern ? TextEncoding::Utf8 : TextEncoding::Ansi);
}

void HtmlGenerator::GenerateModernPage(clsPage &page, const QString &pageFileName, const QString &filesDir,
                                       const QString &filesUrl, bool dynamicPage, bool regenerate, bool mainPage,
                                       bool cssFile, int pageType, bool jsFile)
{
    // The base name supplies the title fallback, the prefix of exported files and the name of the
    // page script.
    const QString base = BaseNameOf(pageFileName);
    PageProperties props;
    if (mainPage) {
        // The document head is written only for the main page; an imported page adds only its
        // styles and objects into the enclosing page's body.
        props = CollectPageProperties(page, page.bInherits);
        if (dynamicPage) {
            // Only pageType 0 and 3 get a directive declaring UTF-8; other dynamic types get none
            // here.
            if (pageType == 0)
                AppendLine(QStringLiteral("<%@ Language=VBScript CodePage=65001 %>"));
            else if (pageType == 3)
                AppendLine(QStringLiteral(
                    "<%@ page language='java' pageEncoding='UTF-8' contentType='text/html; charset=UTF-8'%>"));
        }
        if (!props.sTopCode.isEmpty())
            AppendLine(props.sTopCode);
        AppendLine(QStringLiteral("<!DOCTYPE html>"));
        AppendLine(QStringLiteral("<html lang=\"") + EscapeAttribute(m_language) + QStringLiteral("\">"));
        AppendLine(QStringLiteral("<head>"));
        AppendLine(QStringLiteral("<meta charset=\"utf-8\">"));
        AppendLine(QStringLiteral("<meta name=\"viewport\" content=\"") + ViewportContent(page) +
                   QStringLiteral("\">"));
        // A page needs a title: a page without one is named by its file.
        const QString title = page.sPageTitle.trimmed().isEmpty() ? base : page.sPageTitle;
        QString titleText = title;
        // Only the angle brackets are replaced, so "A<B" is written as "A&lt;B".
        titleText.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
        AppendLine(QStringLiteral("<title>") + titleText + QStringLiteral("</title>"));
        AppendLine(Meta("generator", QStringLiteral("QOB Editor v.") + ProgramVersionText() + QStringLiteral(" - ") +
                                         ProductAddress()));
        // The description comes from the page itself, the rest from the collected properties; an
        // empty value writes no meta element.
        const std::pair<const char *, QString> metas[] = {{"keywords", props.sKeywords},
                                                          {"description", page.sPageDescription},
                                                          {"author", props.sAuthor},
                                                          {"copyright", props.sCopyright}};
        for (const auto &[name, value] : metas) {
            if (!value.isEmpty())
                AppendLine(Meta(name, value));
        }
        // Without an icon of its own the page declares none, so that the
        // browser does not ask the server for one that is not there.
        if (!props.sHTMLHead.contains(QLatin1String("icon"), Qt::CaseInsensitive))
            AppendLine(QStringLiteral("<link rel=\"icon\" href=\"data:,\">"));
        std::vector<const clsPage *> path;
        // Head, end, top or bottom code may call the library as well, so any one of them loads it
        // even on a page of plain objects.
        const bool needsLibrary = UsesScriptLibrary(page, path) || !props.sHTMLHead.isEmpty() ||
                                  !props.sHTMLEnd.isEmpty() || !props.sTopCode.isEmpty() ||
                                  !props.sBottomCode.isEmpty();
        // With jsFile, the library is written to qob5.js in the files folder and loaded deferred;
        // otherwise it is inlined in the head.
        if (needsLibrary && jsFile) {
            QString library = QStringLiteral("// Created by QOB Editor V.") + ProgramVersionText() + kCrLf;
            for (const QString &line : ModernScriptLibrary())
                library += line + kCrLf;
            WriteFile(filesDir + QStringLiteral("qob5.js"), library);
            AppendLine(QStringLiteral("<script src=\"") + EscapeAttribute(filesUrl) +
                       QStringLiteral("qob5.js\" defer></script>"));
        } else if (needsLibrary) {
            AppendLine(QStringLiteral("<script>"));
            for (const QString &line : ModernScriptLibrary())
                AppendLine(line);
            AppendLine(QStringLiteral("</script>"));
        }
        // Before the classes of the text runs, which colour their links.
        AppendLine(QStringLiteral("<style>:link{color:") + ColorToHTML(page.lPageLinkColor) +
                   QStringLiteral("}:visited{color:") + ColorToHTML(page.lPageVLinkColor) +
                   QStringLiteral("}:active{color:") + ColorToHTML(page.lPageALinkColor) +
                   QStringLiteral("}</style>"));
    }

    // A dynamic page takes its styles from WriteDependencyFile, a static one from StylePart.
    if (dynamicPage)
        AppendLine(WriteDependencyFile(page, pageFileName, filesDir, filesUrl, cssFile, mainPage, pageType));
    else
        AppendLine(StylePart(page, base, filesDir, filesUrl, cssFile, true));
    // The places of the page's own elements, as id rules (filled once the
    // objects are written).
    const QString ruleFile = m_ruleFile;
    // The enclosing rule state is saved so that a main page generated while another is being
    // written builds its own id rules and hands the outer ones back at the end.
    const qsizetype rulePlace = m_rulePlace;
    const QString objectRules = m_objectRules;
    const QSet<QString> ruleIds = m_ruleIds;
    if (mainPage) {
        // A fresh, empty piece is reserved for this page's id rules, after its style part and
        // before any head code; it is filled once the objects are written. PlaceStyle makes rules
        // only while the current file is m_ruleFile.
        CutPiece();
        m_rulePlace = m_buffer.pieces.size();
        m_buffer.pieces.push_back(QString());
        m_ruleFile = pageFileName;
        m_objectRules.clear();
        m_ruleIds.clear();
        // Two ids per object is only a capacity hint.
        m_ruleIds.reserve(qsizetype(page.CollObjects.size()) * 2);
    }
    if (mainPage && !props.sHTMLHead.isEmpty())
        AppendLine(props.sHTMLHead);

    PushPage(page);
    // This file becomes the current one, which PlaceStyle compares with m_ruleFile and
    // FillModernScript uses to find its roll-overs and listener lines.
    PushFile(pageFileName);
    if (mainPage) {
        AppendLine(QStringLiteral("</head>"));
        QString body = QStringLiteral("<body style=\"margin:0;color:") + ColorToHTML(page.lPageForeColor) +
                       QStringLiteral(";background-color:") + ColorToHTML(page.lPageBackColor) + QLatin1Char(';');
        const QString background = ExportBackgroundFile(filesDir, page, base + QLatin1Char('_'), m_env);
        if (!background.isEmpty())
            body += QStringLiteral("background-image:url(&quot;") +
                    EscapeAttribute(ScriptString(filesUrl + background)) + QStringLiteral("&quot;);");
        AppendLine(body + QStringLiteral("\">"));
        // An empty element id and no object attach the page's own events.
        AttachEvents(QString(), page.sEvents, nullptr);
    }
    // A second reserved piece holds the page's script. Its index, together with the folder, URL,
    // base name and jsFile choice, is pushed so that FillModernScript, run after the objects,
    // knows where to put the script.
    CutPiece();
    m_placeholders.push_back(m_buffer.pieces.size());
    m_buffer.pieces.push_back(QString());
    m_scriptPlaces.push_back({filesDir, filesUrl, base, jsFile});

    const Where where{filesDir,    filesUrl,   base + QLatin1Char('_'), pageFileName, dynamicPage,
                      regenerate, mainPage, cssFile,                 pageType};
    GenerateObjects(page, where, 0, 0, false);

    // Run only after GenerateObjects, once every listener and roll-over of this file has been
    // collected.
    FillModernScript();
    if (mainPage) {
        // The rules become a style element in the reserved piece only if any were made; otherwise
        // the piece stays empty. The outer rule state is restored afterwards.
        if (!m_objectRules.isEmpty())
            m_buffer.pieces[m_rulePlace] = QStringLiteral("<style>\r\n") + m_objectRules + QStringLiteral("</style>\r\n");
        m_ruleFile = ruleFile;
        m_rulePlace = rulePlace;
        m_objectRules = objectRules;
        m_ruleIds = ruleIds;
    }
    // Popped in the reverse order of pushing, so an enclosing page's script place and file are
    // current again.
    m_scriptPlaces.pop_back();
    m_placeholders.pop_back();
    PopFile();
    PopPage();

    if (mainPage) {
        if (!props.sHTMLEnd.isEmpty())
            AppendLine(props.sHTMLEnd);
        AppendLine(QStringLiteral("</body>"));
        AppendLine(QStringLiteral("</html>"));
        if (!props.sBottomCode.isEmpty())
            AppendLine(props.sBottomCode);
    }
}

void HtmlGenerator::FillModernScript()
{
    // The current file is the key of both the roll-over list and the listener lines.
    const QString file = m_files.isEmpty() ? QString() : m_files.last();
    // Nothing is done without a placeholder inside the buffer and a script place, as when this is
    // called outside GenerateModernPage.
    if (m_placeholders.empty() || m_placeholders.back() >= m_buffer.pieces.size() || m_scriptPlaces.empty())
        return;
    const ScriptPlace &place = m_scriptPlaces.back();

    // The roll-over pictures are loaded, and the listeners attached, once
    // the page is read (after the library, which may load later).
    QString top, ready;
    const auto roll = m_roll.constFind(file);
    // The array is declared at top level so that jsRoll can find it by name, while preloading
    // waits for DOMContentLoaded. URLs are joined with ';'; an id never exported adds an empty
    // entry, which qobPreloadImgs skips while keeping its index.
    if (roll != m_roll.cend() && !roll->ids.isEmpty()) {
        const QString array = RollArrayName(file);
        QString urls;
        for (const QString &id : roll->ids)
            urls += m_exported.value(id) + QLatin1Char(';');
        top = QStringLiteral("var ") + array + QStringLiteral("=[];") + kCrLf;
        ready = QStringLiteral("qobPreloadImgs(") + array + QStringLiteral(",\"") + ScriptString(urls) +
                QStringLiteral("\");") + kCrLf;
    }
    const auto listeners = m_scripts.constFind(file);
    if (listeners != m_scripts.cend())
        for (const QString &line : *listeners)
            ready += line + kCrLf;
    // With no roll-overs and no listeners, the placeholder stays empty and no script file is
    // written.
    if (ready.isEmpty())
        return;
    const QString code = top + QStringLiteral("document.addEventListener('DOMContentLoaded',function() {") + kCrLf +
                         ready + QStringLiteral("});") + kCrLf;
    QString &placeholder = m_buffer.pieces[m_placeholders.back()];
    // A page named qob5 in any case would overwrite the library, so its script becomes
    // qob5_page.js.
    if (place.jsFile) {
        // Named after the page, unless that is the library's name.
        const QString name = place.baseName.compare(QLatin1String("qob5"), Qt::CaseInsensitive) == 0
                                 ? place.baseName + QStringLiteral("_page.js")
                                 : place.baseName + QStringLiteral(".js");
        WriteFile(place.filesDir + name, QStringLiteral("// Created by QOB Editor V.") + ProgramVersionText() + kCrLf +
                                             code);
        placeholder = QStringLiteral("<script src=\"") + EscapeAttribute(place.filesUrl + name) +
                      QStringLiteral("\" defer></script>") + kCrLf;
    } else {
        // Inline code passes through InlineScript so that its text cannot close the script
        // element.
        placeholder = QStringLiteral("<script>") + kCrLf + InlineScript(code) + QStringLiteral("</script>") + kCrLf;
    }
}

} // namespace qob
