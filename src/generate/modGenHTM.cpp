// The page document: paths, inherited page properties, the script block,
// the head and body of the page, and the dynamic-page pieces (dependency
// files, include directives).
#include "generate/modGenHTM.h"

#include "generate/PictureFiles.h"
#include "generate/ProgramVersion.h"
#include "generate/TextSurface.h"
#include "generate/modExport.h"
#include "generate/modGenHTM_Label.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecQOBFile.h"
#include "services/ExportNames.h"
#include "services/FileUtils.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Paths.h"
#include "services/QobError.h"

#include <QSet>
#include <algorithm>

namespace qob {

namespace {

// Every generated line ends with CR LF, and the same pair joins merged multi-line page texts, so
// joined texts keep the page's line ends.
const QString kCrLf = QStringLiteral("\r\n");

// A text of only spaces counts as empty, so an additional-files folder of "  " still means the
// folder of the main file.
bool IsBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Title text inside <title>: markup cannot start inside it. Entities stay
// usable, as in label text.
QString EscapeTitle(const QString &text)
{
    // Only "<" and ">" are replaced, so "&amp;" and other entities stay usable; "A<B" becomes
    // "A&lt;B". A title with neither character is returned as it is, without a copy being built.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('>')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// Appends `imported` to `collected` with `joiner` between them. Only a value equal to the whole
// collected text counts as a repeat: with collected "Ann" and joiner " ", imported "Bob" gives
// "Ann Bob" and imported "Ann" changes nothing, but "Bob" added to "Ann Bob" gives "Ann Bob Bob".
void MergeText(QString &collected, const QString &imported, const QString &joiner)
{
    // An imported page without the value adds nothing; an identical value is
    // not repeated.
    if (imported.isEmpty() || imported == collected)
        return;
    if (!collected.isEmpty())
        collected += joiner;
    collected += imported;
}

// Overwrites `p` with the page's own values, then, when `inherits` is set, walks each imported
// page in CollObjects order, depth first, and merges what it collected. `path` holds the chain of
// pages now being walked, so a page importing itself through a chain is cut off. A page imported
// twice through separate branches is still taken twice. Each imported page inherits further only
// through its own bInherits.
void CollectRaw(const clsPage &page, bool inherits, PageProperties &p, std::vector<const clsPage *> &path)
{
    p.sKeywords = page.sPageKeywords;
    p.sHTMLHead = page.sPageHTMLHead;
    p.sHTMLEnd = page.sPageHTMLEnd;
    p.sAuthor = page.sPageAuthor;
    p.sCopyright = page.sPageCopyright;
    p.sTopCode = page.sPageTopCode;
    p.sBottomCode = page.sPageBottomCode;
    if (!inherits)
        return;
    path.push_back(&page);
    for (const auto &object : page.CollObjects) {
        if (object->iObjectType() != kTypeQOBFile)
            continue;
        const clsSpecQOBFile *spec = object->QOBFile();
        const clsPage *inner = spec ? spec->oPage.get() : nullptr;
        // A page importing itself (through a chain) is not taken again.
        if (!inner || std::find(path.begin(), path.end(), inner) != path.end())
            continue;
        PageProperties sub;
        CollectRaw(*inner, inner->bInherits, sub, path);
        // Keywords are only comma-joined here. Duplicates and empty pieces are removed afterwards
        // by CollectPageProperties, so "a,b" plus an empty sub gives "a,b," safely.
        if (!p.sKeywords.isEmpty() && !p.sKeywords.endsWith(QLatin1Char(',')))
            p.sKeywords += QLatin1Char(',');
        p.sKeywords += sub.sKeywords;
        MergeText(p.sHTMLHead, sub.sHTMLHead, kCrLf);
        MergeText(p.sHTMLEnd, sub.sHTMLEnd, kCrLf);
        MergeText(p.sTopCode, sub.sTopCode, kCrLf);
        MergeText(p.sBottomCode, sub.sBottomCode, kCrLf);
        MergeText(p.sAuthor, sub.sAuthor, QStringLiteral(" "));
        MergeText(p.sCopyright, sub.sCopyright, QStringLiteral(" "));
    }
    // Popping after the loop lets sibling branches take this page again; only the current chain is
    // blocked.
    path.pop_back();
}

// Used when the user does not answer Yes to a question. The error kind is kErrReported, carrying
// message 0302.
[[noreturn]] void StopGeneration()
{
    throw QobError(kErrReported, TranslateMessage(QStringLiteral("0302"), QStringLiteral("Generation will now stop.")));
}

} // namespace

// ---- paths ------------------------------------------------------------------

ExportPaths ResolveExportDirs(const QString &fileName, const QString &otherFilesDir,
                              const QString &includedFileName, bool dynamicPage, bool mainPage)
{
    // For "/site/index.htm" with no additional-files folder, destinationDir and filesDir are both
    // "/site/" and filesUrl is "". Each folder ends in "/" unless it is empty.
    ExportPaths p;
    p.destinationDir = FolderOf(fileName, true);
    if (!p.destinationDir.isEmpty() && !p.destinationDir.endsWith(QLatin1Char('/')))
        p.destinationDir += QLatin1Char('/');
    if (IsBlankText(otherFilesDir)) {
        p.filesDir = p.destinationDir;
    } else {
        // A stored folder is used as given after PortablePath. It is not taken relative to the
        // main file here.
        p.filesDir = PortablePath(otherFilesDir);
        if (!p.filesDir.endsWith(QLatin1Char('/')))
            p.filesDir += QLatin1Char('/');
    }
    // filesUrl is the relative URL from the page to the additional-files folder, with a trailing
    // "/", so a file name can be appended directly. It is "" when both folders are the same.
    p.filesUrl = p.filesDir == p.destinationDir ? QString() : RelativeURL(p.filesDir, PortablePath(fileName));
    if (!p.filesUrl.isEmpty() && !p.filesUrl.endsWith(QLatin1Char('/')))
        p.filesUrl += QLatin1Char('/');
    // A dynamic page that is not the main page writes to its include file. Its file name, base
    // name and the picture prefix (base name plus "_") all come from that path.
    p.outputPath = (dynamicPage && !mainPage) ? PortablePath(includedFileName) : PortablePath(fileName);
    p.pageFileName = FileNameOf(p.outputPath);
    p.pageBaseName = BaseNameOf(p.pageFileName);
    p.pictureNamePrefix = p.pageBaseName + QLatin1Char('_');
    return p;
}

// Each of the three folders is created only when it is named and missing. A failure throws
// kErrUnknown: message 0304 for the destination and output folders, 0305 for the additional-files
// folder.
void CreateExportDirs(const ExportPaths &paths)
{
    if (!paths.destinationDir.isEmpty() && !FolderExists(paths.destinationDir) && !MakeFolders(paths.destinationDir))
        throw QobError(kErrUnknown, TranslateMessage(QStringLiteral("0304"),
                                                     QStringLiteral("Cannot Create Destination Directory.")));
    // A dynamic included page may go to a folder of its own.
    const QString outputDir = FolderOf(paths.outputPath, true);
    if (!outputDir.isEmpty() && !FolderExists(outputDir) && !MakeFolders(outputDir))
        throw QobError(kErrUnknown, TranslateMessage(QStringLiteral("0304"),
                                                     QStringLiteral("Cannot Create Destination Directory.")));
    if (!paths.filesDir.isEmpty() && !FolderExists(paths.filesDir) && !MakeFolders(paths.filesDir))
        throw QobError(kErrUnknown, TranslateMessage(QStringLiteral("0305"),
                                                     QStringLiteral("Cannot Create Additional Files Directory.")));
}

// ---- page properties ----------------------------------------------------------

PageProperties CollectPageProperties(const clsPage &page, bool inherits)
{
    // After collecting, keywords are split on commas, trimmed, and made unique without regard to
    // case. Order and the first spelling are kept, and the result is joined with ", ": "Red,
    // blue,red,,Blue" becomes "Red, blue".
    PageProperties p;
    std::vector<const clsPage *> path;
    CollectRaw(page, inherits, p, path);

    QStringList kept;
    QSet<QString> seen;
    for (const QString &piece : p.sKeywords.split(QLatin1Char(','))) {
        const QString word = piece.trimmed();
        if (word.isEmpty())
            continue;
        const QString key = word.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept << word;
    }
    p.sKeywords = kept.join(QStringLiteral(", "));
    return p;
}

// ---- script -----------------------------------------------------------------------

const QStringList &ClientScriptLibrary()
{
    // Built once and shared. It is written either inline into the page or into qob.js. The
    // functions rely on isNS, isIE and isDom2, which WriteScriptBlock defines. They find layers by
    // "lqob" plus the object name and roll-over arrays by "qobroll_" plus a name (see
    // RollArrayName).
    static const QStringList lines = {
        QStringLiteral("function getLayer(n) {var o;if (isDom2) return document.getElementById(n);if (isNS) return document.layers[n];if (isIE) return document.all(n);if (o=eval('document.'+n)) return o;return null;}"),
        QStringLiteral("function getPic(n) {var d;if (isNS) if (d=document.layers['lqob'+n]) return d.document.images[n]; return getLayer(n);}"),
        QStringLiteral("function jsCngPic(s,d) {var s1,d1;if ((s1=getPic(s))&&(d1=getPic(d))) d1.src=s1.src;}"),
        QStringLiteral("function jsShow(n,b) {var o;if (o=getLayer('lqob'+n)) {if (isNS) return (o.visibility=b?'show':'hide');else if (o.style) return (o.style.visibility=b?'visible':'hidden');}}"),
        QStringLiteral("function jsMove(n,l,t) {var o;if (o=getLayer('lqob'+n)) {if (isNS) {o.left=l;o.top=t;}else if (o.style) {o.style.left=l+'px';o.style.top=t+'px';}}}"),
        QStringLiteral("function jsRoll(n,s,a) {a=eval('qobroll_'+a);if (!a) return; var o;if (o=getPic(n)) if (a[s]) o.src=a[s].src;}"),
        QStringLiteral("function qobPreloadImgs(a,s) {if (!a) return; var i,v=s.split(';'); for (i=0;i<v.length;i++) {if (v[i].length) {a[i]=new Image();a[i].src=v[i];}}}"),
    };
    return lines;
}

// The name goes through CheckExportName before any text is built. pageType 0 to 3 gives the ASP,
// PHP, Cold Fusion or JSP form, each ending in CR LF. Any other value gives "".
QString IncludeDirective(int pageType, const QString &name)
{
    CheckExportName(name);
    switch (pageType) {
    case 0: return QStringLiteral("<!-- #INCLUDE FILE=\"") + name + QStringLiteral("\" -->") + kCrLf;
    case 1: {
        // Inside a double-quoted PHP string "$" starts a variable.
        QString text = name;
        // "a$b.inc" becomes include("a\$b.inc");, so PHP reads the name literally.
        text.replace(QLatin1Char('$'), QStringLiteral("\\$"));
        return QStringLiteral("<?php") + kCrLf + QStringLiteral("include(\"") + text + QStringLiteral("\");") + kCrLf +
               QStringLiteral("?>") + kCrLf;
    }
    case 2: {
        // Cold Fusion evaluates #...# inside attribute values; "##" is a "#".
        QString text = name;
        // "x#1.inc" becomes TEMPLATE="x##1.inc".
        text.replace(QLatin1Char('#'), QStringLiteral("##"));
        return QStringLiteral("<CFINCLUDE TEMPLATE=\"") + text + QStringLiteral("\">") + kCrLf;
    }
    case 3: return QStringLiteral("<%@ include file=\"") + name + QStringLiteral("\" %>") + kCrLf;
    default: return QString();
    }
}

QString IncludedPageFileName(const clsSpecQOBFile &spec)
{
    // Every included page lies in the additional-files folder: a stored
    // name gives only its file name.
    const QString known = spec.oPage && spec.oPage->oExport ? spec.oPage->oExport->sExportedIncludeFile : QString();
    // With nothing stored, source "/p/menu.qob" gives "menu.inc". A stored path such as
    // "/old/dir/menu2.inc" gives "menu2.inc".
    return known.isEmpty() ? BaseNameOf(spec.sAbsolutePath) + QStringLiteral(".inc") : FileNameOf(known);
}

QString RollArrayName(const QString &fileName)
{
    // Must give the name that jsRoll builds with eval('qobroll_'+a), so both sides have to derive
    // it from the same file name.
    return QStringLiteral("qobroll_") + MakeIdentifier(fileName);
}

// For event code placed inside a double-quoted attribute, "&" and '"' become entities, which the
// browser decodes back before running the code. Code without either character is returned
// unchanged.
QString EscapeEventCode(const QString &code)
{
    if (!code.contains(QLatin1Char('&')) && !code.contains(QLatin1Char('"')))
        return code;
    QString out;
    out.reserve(code.size() + 16);
    for (QChar c : code) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

QString ScriptString(const QString &text)
{
    const auto plain = [](QChar c) {
        return c.unicode() >= 0x20 && c != u'\\' && c != u'\'' && c != u'"' && c != u'<' && c.unicode() != 0x2028 &&
               c.unicode() != 0x2029;
    };
    if (std::all_of(text.begin(), text.end(), plain))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (plain(c)) {
            out += c;
        } else if (c == u'<') {
            out += c;
            // "</" becomes "<\/", so text such as "</SCRIPT>" cannot end the surrounding script
            // block. Other "<" stays as it is.
            if (i + 1 < text.size() && text.at(i + 1) == u'/')
                out += QLatin1Char('\\');
        } else if (c == u'\\' || c == u'\'' || c == u'"') {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

// ---- the generator ------------------------------------------------------------------

HtmlGenerator::HtmlGenerator(clsPage &topPage, ExportEnvironment &env) : m_env(env), m_topPage(topPage) {}

HtmlGenerator::~HtmlGenerator() = default;

namespace {
// Output is collected in pieces of about 1,048,576 characters, so one large page is not regrown
// and copied as a single string while it is built.
constexpr qsizetype kPieceSize = 1 << 20;
}

// Capacity is reserved once for each new piece. Text from one call is never split, so a piece can
// exceed kPieceSize by that last text before it is cut.
void HtmlGenerator::AppendLine(const QString &text, bool newLine)
{
    QString &out = m_buffer.current;
    if (out.capacity() == 0)
        out.reserve(kPieceSize + 4096);
    out += text;
    if (newLine)
        out += kCrLf;
    if (out.size() >= kPieceSize)
        CutPiece();
}

// Also called with a short or empty current piece, to give the next text a piece of its own.
// current is reset to a fresh string so AppendLine reserves again.
void HtmlGenerator::CutPiece()
{
    m_buffer.pieces.push_back(std::move(m_buffer.current));
    m_buffer.current = QString();
}

// Sizes are summed first so the result is allocated once. Pieces come in order, then the
// unfinished current text. The buffer itself is left as it is.
QString HtmlGenerator::Output() const
{
    qsizetype total = m_buffer.current.size();
    for (const QString &piece : m_buffer.pieces)
        total += piece.size();
    QString text;
    text.reserve(total);
    for (const QString &piece : m_buffer.pieces)
        text += piece;
    text += m_buffer.current;
    return text;
}

const clsPage &HtmlGenerator::TopOfStack() const
{
    // The innermost page being generated, or the exported top page while no page has been pushed.
    return m_pages.empty() ? m_topPage : *m_pages.back();
}

// The editor's work area when one was given. Otherwise one off-screen surface is made on first use
// and kept for the generator's lifetime, for all later measuring.
TextSurface &HtmlGenerator::MeasureSurface()
{
    if (m_env.measureSurface)
        return *m_env.measureSurface;
    if (!m_offscreen)
        m_offscreen = std::make_unique<QtTextSurface>();
    return *m_offscreen;
}

// The browser-detection variables are always written inline. With jsFile the library instead goes
// to qob.js in the additional-files folder, headed by a version comment and written only when
// changed, and the page loads it through filesUrl.
void HtmlGenerator::WriteScriptBlock(const QString &filesDir, const QString &filesUrl, bool jsFile)
{
    AppendLine(QStringLiteral("<SCRIPT LANGUAGE=javascript>"));
    AppendLine(QStringLiteral("<!--"));
    AppendLine(QStringLiteral("var isNS=document.layers?true:false;"));
    AppendLine(QStringLiteral("var isIE=document.all?true:false;"));
    AppendLine(QStringLiteral("var isDom2=document.getElementById;"));
    AppendLine(QStringLiteral("var fVers=parseFloat(navigator.appVersion);"));
    AppendLine(QStringLiteral("if ((isNS && fVers<4)||(isIE && fVers<4))"));
    AppendLine(QStringLiteral("    alert( 'Your browser is very old. Please upgrade if you want to see this page correctly.');"));
    if (!jsFile) {
        for (const QString &line : ClientScriptLibrary())
            AppendLine(line);
    }
    AppendLine(QStringLiteral("//-->"));
    AppendLine(QStringLiteral("</SCRIPT>"));
    if (jsFile) {
        QString library = QStringLiteral("// Created by QOB Editor V.") + ProgramVersionText() + kCrLf;
        for (const QString &line : ClientScriptLibrary())
            library += line + kCrLf;
        WriteFile(filesDir + QStringLiteral("qob.js"), library);
        AppendLine(QStringLiteral("<SCRIPT LANGUAGE=javascript src='") + EscapeAttribute(filesUrl) +
                   QStringLiteral("qob.js'></SCRIPT>"));
    }
}

// The rules come from BuildPageStyleSheet, with or without imported pages' objects. With cssFile
// they go to "<base>.css" in the additional-files folder and a link is returned; otherwise they
// are inlined. m_modern chooses the markup form.
QString HtmlGenerator::StylePart(clsPage &page, const QString &baseName, const QString &filesDir,
                                 const QString &filesUrl, bool cssFile, bool includeImported)
{
    const QString rules = BuildPageStyleSheet(page.CollObjects, includeImported, m_modern);
    if (cssFile) {
        const QString name = baseName + QStringLiteral(".css");
        WriteFile(filesDir + name, rules);
        if (m_modern)
            return QStringLiteral("<link rel=\"stylesheet\" href=\"") + EscapeAttribute(filesUrl + name) +
                   QStringLiteral("\">");
        return QStringLiteral("<link rel='stylesheet' href=\"") + EscapeAttribute(filesUrl + name) +
               QStringLiteral("\"></link>");
    }
    if (m_modern)
        return QStringLiteral("<style>") + kCrLf + rules + QStringLiteral("</style>");
    return QStringLiteral("<style type='text/css'>") + kCrLf + rules + kCrLf + QStringLiteral("</style>") + kCrLf;
}

// Writes "<base>.dep" into the additional-files folder. It holds this page's styles, without
// imported objects, and an include of each imported page's own .dep file. For the main page it
// returns the include of this .dep; otherwise "". It also rewrites the export settings of every
// imported page as a dynamic included page.
QString HtmlGenerator::WriteDependencyFile(clsPage &page, const QString &pageFileName, const QString &filesDir,
                                           const QString &filesUrl, bool cssFile, bool mainPage, int pageType)
{
    const QString base = BaseNameOf(pageFileName);
    const QString depName = base + QStringLiteral(".dep");
    const QString result = mainPage ? IncludeDirective(pageType, filesUrl + depName) : QString();

    QString dep = StylePart(page, base, filesDir, filesUrl, cssFile, false) + kCrLf;
    for (const auto &object : page.CollObjects) {
        if (object->iObjectType() != kTypeQOBFile)
            continue;
        clsSpecQOBFile *spec = object->QOBFile();
        clsPage *inner = spec ? spec->oPage.get() : nullptr;
        if (!inner)
            continue;
        if (!inner->oExport)
            inner->oExport = std::make_shared<clsExport>();
        clsExport &settings = *inner->oExport;
        // The stored name is read before the settings are overwritten, so a rename can be detected
        // and asked about.
        const QString known = settings.sExportedIncludeFile;
        // A name is refused before any question when it cannot be used.
        const QString name = IncludedPageFileName(*spec);
        CheckExportFileName(name);
        // With filesDir "/site/files/" and name "menu.inc", the target is "/site/files/menu.inc".
        const QString taken = filesDir + name;
        QString question;
        // Message 0300 is asked when the imported page was never exported. Message 0301 is asked
        // when its stored path differs from the new one. Anything but Yes stops the whole
        // generation.
        if (known.isEmpty())
            question = TranslateMessageWith(
                QStringLiteral("0300"),
                QStringLiteral("The object '%1' has never been generated before.[CR]Would you like to generate it "
                               "with this name?[CR]%2."),
                object->sId, taken);
        else if (taken != known)
            question = TranslateMessageWith(
                QStringLiteral("0301"),
                QStringLiteral("The export name of object '%1' was changed from '%2' to '%3'.[CR]Continue?"),
                object->sId, known, taken);
        if (!question.isEmpty() && m_env.ui.Ask(question, false) != Interaction::Answer::Yes)
            StopGeneration();
        // These settings are stored for GenerateImportedPage, which reads sExportedFile to name
        // the include and the file it writes.
        settings.sExportedFile = taken;
        settings.sExportedOtherFilesDir = filesDir;
        settings.bDyn = true;
        settings.bDynMainPage = false;
        settings.iPageType = pageType;
        // FileNameOf drops filesUrl again, so the .dep names a sibling such as "menu.dep". All
        // .dep files lie in the additional-files folder.
        dep += IncludeDirective(pageType, FileNameOf(filesUrl + BaseNameOf(taken) + QStringLiteral(".dep"))) + kCrLf;
    }
    // The .dep is written only after every imported page was settled, so a stop leaves this page's
    // .dep unwritten.
    WriteFile(filesDir + depName, dep);
    return result;
}

QString HtmlGenerator::BodyTag(clsPage &page, const QString &filesDir, const QString &filesUrl,
                               const QString &picturePrefix)
{
    QString tag = QStringLiteral("<body SCROLL='auto' TEXT='") + ColorToHTML(page.lPageForeColor) +
                  QStringLiteral("' BGCOLOR='") + ColorToHTML(page.lPageBackColor) +
                  QStringLiteral("' TOPMARGIN='0' LEFTMARGIN='0'");
    // Returns "" when the page has no background picture; then no background attribute is written.
    const QString background = ExportBackgroundFile(filesDir, page, picturePrefix, m_env);
    if (!background.isEmpty())
        tag += QStringLiteral(" background='") + EscapeAttribute(filesUrl + background) + QLatin1Char('\'');
    tag += QStringLiteral(" LINK='") + ColorToHTML(page.lPageLinkColor) + QStringLiteral("' VLINK='") +
           ColorToHTML(page.lPageVLinkColor) + QStringLiteral("' ALINK='") + ColorToHTML(page.lPageALinkColor) +
           QLatin1Char('\'');
    tag += EventAttributes(page.sEvents, nullptr);
    tag += QLatin1Char('>');
    return tag;
}

// The older markup path; m_modern hands everything to GenerateModernPage. Only the main page gets
// the preamble, head, body tag and closing tags. An included page writes its styles or dependency
// line, then its objects.
void HtmlGenerator::GeneratePageHTML(clsPage &page, const QString &pageFileName, const QString &filesDir,
                                     const QString &filesUrl, bool dynamicPage, bool regenerate, bool mainPage,
                                     bool cssFile, int pageType, bool jsFile)
{
    if (m_modern) {
        GenerateModernPage(page, pageFileName, filesDir, filesUrl, dynamicPage, regenerate, mainPage, cssFile,
                           pageType, jsFile);
        return;
    }
    const QString base = BaseNameOf(pageFileName);
    PageProperties props;
    if (mainPage) {
        // Inherited properties are collected only for the main page. An included page's text goes
        // inside the main page's body.
        props = CollectPageProperties(page, page.bInherits);
        if (dynamicPage) {
            if (pageType == 0)
                AppendLine(QStringLiteral("<%@ Language=VBScript CodePage=1252 %>"));
            else if (pageType == 3)
                AppendLine(QStringLiteral("<%@ page language='java' pageEncoding='windows-1256' contentType='text/html'%>"));
        }
        AppendLine(props.sTopCode);
        AppendLine(QStringLiteral("<html>"));
        AppendLine(QStringLiteral("<head>"));
        // Without it a browser in a non-Western locale reads every accented
        // character of the page wrongly.
        AppendLine(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"));
        AppendLine(QStringLiteral("<!-- Created by QOB Editor ") + ProductAddress() + QStringLiteral(" -->"));
        AppendLine(QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"QOB Editor v.") + ProgramVersionText() +
                   QStringLiteral(" - ") + ProductAddress() + QStringLiteral("\">"));
        // Only non-empty values get a META tag. The description is the page's own and is not
        // merged from imported pages.
        const std::pair<const char *, QString> metas[] = {{"KEYWORDS", props.sKeywords},
                                                          {"DESCRIPTION", page.sPageDescription},
                                                          {"AUTHOR", props.sAuthor},
                                                          {"COPYRIGHT", props.sCopyright}};
        for (const auto &[name, value] : metas) {
            if (!value.isEmpty())
                AppendLine(QStringLiteral("<META NAME=\"") + QLatin1String(name) + QStringLiteral("\" CONTENT=\"") +
                           EscapeAttribute(value) + QStringLiteral("\">"));
        }
        WriteScriptBlock(filesDir, filesUrl, jsFile);
        AppendLine(props.sHTMLHead);
        AppendLine(QStringLiteral("<title>") + EscapeTitle(page.sPageTitle) + QStringLiteral("</title>"));
    }

    // Dynamic pages take their styles through the .dep include line, which is an empty line for an
    // included page. Static pages inline or link styles that include the imported pages' objects.
    if (dynamicPage)
        AppendLine(WriteDependencyFile(page, pageFileName, filesDir, filesUrl, cssFile, mainPage, pageType));
    else
        AppendLine(StylePart(page, base, filesDir, filesUrl, cssFile, true));

    PushPage(page);
    PushFile(pageFileName);
    if (mainPage) {
        AppendLine(QStringLiteral("</head>"));
        AppendLine(BodyTag(page, filesDir, filesUrl, base + QLatin1Char('_')));
    }
    // The current piece is closed so that the roll-code placeholder stands as a piece of its own.
    // Its index is recorded for FillRollCode, which runs after all objects of this page exist.
    CutPiece();
    m_placeholders.push_back(m_buffer.pieces.size());
    m_buffer.pieces.push_back(QStringLiteral("<!-- ***ROLLCODEHERE*** ") + pageFileName + QStringLiteral(" -->"));
    // Ends the placeholder's line, so the first object starts a new line.
    AppendLine(QString());

    // Settings handed down to every object of this page. The picture-name prefix is "<base>_", as
    // in "index_".
    const Where where{filesDir,    filesUrl,   base + QLatin1Char('_'), pageFileName, dynamicPage,
                      regenerate, mainPage, cssFile,                 pageType};
    GenerateObjects(page, where, 0, 0, false);

    // Done before the pops, while this page, its file and its placeholder are still the innermost
    // ones.
    FillRollCode();
    m_placeholders.pop_back();
    PopFile();
    PopPage();

    if (mainPage) {
        AppendLine(QStringLiteral("</body>"));
        AppendLine(props.sHTMLEnd);
        AppendLine(QStringLiteral("</html>"));
        AppendLine(props.sBottomCode);
    }
}

// Without a dynamic page, the imported page's objects are drawn inline, shifted so that its
// top-left lands at the layer box. With box.left 100 and lMinX 20, its objects move right by 80. A
// dynamic page gets an include line instead and, when regenerating, the included file itself.
void HtmlGenerator::GenerateImportedPage(clsObjInfo &o, const Where &where, const LayerBox &box)
{
    clsSpecQOBFile *spec = o.QOBFile();
    clsPage *inner = spec ? spec->oPage.get() : nullptr;
    if (!inner)
        return;
    // A page that (through a chain of imports) holds itself is written once.
    const bool onStack = std::find(m_pages.begin(), m_pages.end(), inner) != m_pages.end();
    if (!where.dynamicPage) {
        if (!onStack)
            GenerateObjects(*inner, where, box.left - spec->lMinX, box.top - spec->lMinY, true);
        return;
    }

    // The include names the file that is written (and that an earlier export
    // of the imported page wrote): the file name taken for it as an included page.
    const QString included = inner->oExport ? FileNameOf(inner->oExport->sExportedFile) : QString();
    if (included.isEmpty())
        return;
    // Only the main page adds filesUrl. Included pages lie in the additional-files folder
    // themselves and name their siblings by file name.
    AppendLine(IncludeDirective(where.pageType, where.mainPage ? where.filesUrl + included : included));
    if (!where.regenerate || onStack)
        return;
    // The caller's buffer is set aside so the imported page is built in a fresh one, as a non-main
    // dynamic page without its own script file. Its text is written to its own file, and the
    // caller's output then continues unchanged.
    Buffer kept = std::exchange(m_buffer, Buffer());
    GeneratePageHTML(*inner, included, where.filesDir, where.filesUrl, true, true, false, where.cssFile,
                     where.pageType, false);
    const QString text = Output();
    m_buffer = std::move(kept);
    WriteFile(where.filesDir + included, text);
}

} // namespace qob
