#pragma once
// The HTML generator (modGenHTM): the page document, the object layers, the
// events and roll-over script, dynamic pages with include and dependency
// files. ExportPage (modExport.h) is the entry; the pieces are public so
// that they can be used and tested on their own.
//
// Failures are thrown as QobError and become the export's error text.
#include "generate/ObjectLookup.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace qob {

struct ExportEnvironment;
class TextSurface;
class clsObjInfo;
class clsPage;
class clsSpecFormControl;
class clsSpecQOBFile;

// ---- paths ----------------------------------------------------------------

struct ExportPaths {
    // Folder of the main file, ending with "/".
    QString destinationDir;
    // Folder of pictures, style sheet, script and dependency files, ending with "/".
    QString filesDir;
    // filesDir as a URL relative to the main file: "" for the same folder,
    // else ending with "/" ("files/", "../img/", "file:///srv/out/").
    QString filesUrl;
    // The file written: the main file, or for a dynamic included page the
    // included file name.
    QString outputPath;
    // File name of outputPath; its base name; base name + "_".
    QString pageFileName;
    QString pageBaseName;
    QString pictureNamePrefix;
};

// ResolveExportDirs: the paths of one export.
ExportPaths ResolveExportDirs(const QString &fileName, const QString &otherFilesDir,
                              const QString &includedFileName, bool dynamicPage, bool mainPage);

// Creates the destination and additional-files folders when missing; throws
// message 0304 or 0305 with kErrUnknown.
void CreateExportDirs(const ExportPaths &paths);

// ---- geometry -----------------------------------------------------------------

// An object's place on the page: left and top moved by the offsets of the
// imported pages around it, the size from the stored corners. A stored
// rectangle whose corners are inverted (right < left, bottom < top) counts
// as if they were ordered, and everything is computed in 64 bits, so that no
// size comes out negative, also near the ends of the 32-bit range.
struct LayerBox {
    qint64 left = 0, top = 0, width = 0, height = 0;
};
LayerBox ObjectBox(const clsObjInfo &object, qint64 offsetX, qint64 offsetY);

// ---- page properties --------------------------------------------------------

struct PageProperties {
    QString sKeywords, sHTMLHead, sHTMLEnd, sAuthor, sCopyright, sTopCode, sBottomCode;
};

// The page's seven inheritable texts, with `inherits` merged with those of
// its imported pages (recursively, each by its own bInherits). Keywords come
// out trimmed, without duplicates (ignoring case), joined by ", ".
PageProperties CollectPageProperties(const clsPage &page, bool inherits);

// The italic, bold, underline or strike-through declarations of a text
// input's or button's font.
QString ControlFontStyles(const clsSpecFormControl &spec);

// The CSS overflow of an HTML block's iOverflow ("" for 0, the default).
QString OverflowStyle(qint32 overflow);

// ---- script -----------------------------------------------------------------

// The seven functions of the client script library, one line each.
const QStringList &ClientScriptLibrary();
// The modern page's library: the same functions on the standard DOM, and
// those that attach the listeners.
const QStringList &ModernScriptLibrary();

// The include directive of a server page type, each line ended by CR LF; ""
// for an unknown type. `name` must pass CheckExportName (ExportNames.h), else
// QobError is thrown; a "$" in a PHP include and a "#" in a Cold Fusion
// include are escaped, so that the server takes them as part of the name.
QString IncludeDirective(int pageType, const QString &name);

// The file name under which the page of an imported page file object is
// included by a dynamic export, in the additional-files folder: the file
// name of its stored include file, else its base name + ".inc".
QString IncludedPageFileName(const clsSpecQOBFile &spec);

// "qobroll_" + the file name with "-" as "_" and only letters, digits and "_" kept.
QString RollArrayName(const QString &fileName);

// Text escaped for a double-quoted event attribute: & and " become entities.
QString EscapeEventCode(const QString &code);

// Text inside a quoted script string, whichever the quote: "\", both quotes,
// line breaks and control characters escaped, and "</" written as "<\/" so
// that the text cannot end the script block. Letters and digits are kept.
QString ScriptString(const QString &text);

// ---- the generator ------------------------------------------------------------

// The state of one HTML export: output buffer, top page, page and file-name
// stacks, roll-over table and exported-picture list.
class HtmlGenerator {
public:
    // `topPage` is the page passed to the export. `env` must outlive the
    // generator.
    HtmlGenerator(clsPage &topPage, ExportEnvironment &env);
    ~HtmlGenerator();

    // Writes the modern (HTML5, UTF-8) format, whose <html lang> is
    // `language`, instead of the classic one.
    void SetModern(const QString &language)
    {
        m_modern = true;
        m_language = language;
    }
    bool Modern() const { return m_modern; }
    HtmlGenerator(const HtmlGenerator &) = delete;
    HtmlGenerator &operator=(const HtmlGenerator &) = delete;

    // Appends the page document to the output buffer (a dynamic included
    // page: its body part only).
    void GeneratePageHTML(clsPage &page, const QString &pageFileName, const QString &filesDir,
                          const QString &filesUrl, bool dynamicPage, bool regenerate,
                          bool mainPage, bool cssFile, int pageType, bool jsFile);

    // The script of each event of an events string that has any (with the
    // roll-over code of `object` when it is a picture), in event order;
    // `event` indexes the eleven events from onLoad to onMouseUp.
    struct EventHandler {
        int event;
        QString code;
    };
    std::vector<EventHandler> EventHandlers(const QString &events, const clsObjInfo *object);
    // The event attributes of an events string (each starting with a space).
    QString EventAttributes(const QString &events, const clsObjInfo *object);
    // A modern page: the events become listeners that the current file's
    // script attaches to the element `elementId` ("" for the page).
    void AttachEvents(const QString &elementId, const QString &events, const clsObjInfo *object);
    // The script of all entries of one event, in entry order.
    QString EventCode(const QString &eventName, const QString &events);
    // The script of one entry (fields split at the character 6).
    QString ActionCode(const QString &action, const QStringList &fields);
    // Roll-over index of a qualified id in the current file's list (added when new).
    int RollImageIndex(const QString &qualifiedId);
    // Replaces the current file's roll-over placeholder.
    void FillRollCode();

    void AppendLine(const QString &text, bool newLine = true);
    // The output buffer's text.
    QString Output() const;

    // The pages and file names being written (top last). Callers of the
    // event functions outside an export push them themselves.
    void PushPage(clsPage &page) { m_pages.push_back(&page); }
    void PopPage() { m_pages.pop_back(); }
    void PushFile(const QString &name) { m_files.push_back(name); }
    void PopFile() { m_files.pop_back(); }

    // Layer id of an object on the page on top: kind 0 bare, 1 "lqob", 2
    // "lqobi", 3 "lqobsh".
    QString LayerId(const clsObjInfo &object, int kind) const;

private:
    struct RollList {
        QStringList ids;
        QHash<QString, int> index;
    };
    struct Where {
        QString filesDir, filesUrl, picturePrefix, pageFileName;
        bool dynamicPage = false, regenerate = false, mainPage = true, cssFile = false;
        int pageType = 0;
    };

    void WriteScriptBlock(const QString &filesDir, const QString &filesUrl, bool jsFile);
    QString StylePart(clsPage &page, const QString &baseName, const QString &filesDir,
                      const QString &filesUrl, bool cssFile, bool includeImported);
    QString WriteDependencyFile(clsPage &page, const QString &pageFileName, const QString &filesDir,
                                const QString &filesUrl, bool cssFile, bool mainPage, int pageType);
    QString BodyTag(clsPage &page, const QString &filesDir, const QString &filesUrl,
                    const QString &picturePrefix);

    void GenerateObjects(clsPage &page, const Where &where, qint64 offsetX, qint64 offsetY, bool pushPage);
    void GenerateShadowBox(const clsObjInfo &o, const LayerBox &box, const QString &url);
    void GenerateLabel(const clsObjInfo &o, const LayerBox &box);
    void GenerateRectangle(const clsObjInfo &o, const LayerBox &box, const QString &url);
    void GeneratePicture(clsObjInfo &o, const LayerBox &box, const QString &url, const QString &pictureUrl);
    void GenerateInput(const clsObjInfo &o, const LayerBox &box, const QString &url, bool button);
    void GenerateHTMLBlock(const clsObjInfo &o, const LayerBox &box, const QString &url);
    void GenerateImportedPage(clsObjInfo &o, const Where &where, const LayerBox &box);

    // The modern page and its objects (ModernPage.cpp, ModernObjects.cpp).
    void GenerateModernPage(clsPage &page, const QString &pageFileName, const QString &filesDir,
                            const QString &filesUrl, bool dynamicPage, bool regenerate, bool mainPage, bool cssFile,
                            int pageType, bool jsFile);
    void ModernLabel(const clsObjInfo &o, const LayerBox &box);
    void ModernRectangle(const clsObjInfo &o, const LayerBox &box);
    void ModernPicture(const clsObjInfo &o, const LayerBox &box, const QString &pictureUrl);
    void ModernInput(const clsObjInfo &o, const LayerBox &box, bool button);
    void ModernHTMLBlock(const clsObjInfo &o, const LayerBox &box);
    // Fills the current file's placeholder with its script: a file of its
    // own (referenced there) or a script element.
    void FillModernScript();
    // Where the current file's script goes.
    struct ScriptPlace {
        QString filesDir, filesUrl, baseName;
        bool jsFile = false;
    };
    std::vector<ScriptPlace> m_scriptPlaces;
    // The place of an object's element: the style attribute, or, for the
    // elements of the page's own file, an id rule of the style element in
    // its head (a browser reads one style sheet faster than a style
    // attribute per element). Returns the attribute text, "" for a rule.
    QString PlaceStyle(const QString &elementId, const QString &style);
    QString m_ruleFile;     // the file whose head gathers the id rules
    qsizetype m_rulePlace = -1; // its piece for the style element
    QString m_objectRules;
    QSet<QString> m_ruleIds; // a repeated id keeps its style attribute
    // Writes a file of the export in the page's encoding.
    void WriteFile(const QString &path, const QString &text);

    QString RollArraySuffix() const;
    const clsPage &TopOfStack() const;
    TextSurface &MeasureSurface();

    ExportEnvironment &m_env;
    clsPage &m_topPage;
    bool m_modern = false;
    QString m_language;
    std::vector<clsPage *> m_pages;
    QStringList m_files;
    // The output buffer, kept in pieces so that a large page is never moved
    // as a whole while it grows: finished pieces, then the piece being
    // written. A roll-over placeholder is a piece of its own, so that filling
    // it moves nothing else.
    struct Buffer {
        std::vector<QString> pieces;
        QString current;
    };
    void CutPiece();
    Buffer m_buffer;
    // The piece of each open file's roll-over placeholder.
    std::vector<std::size_t> m_placeholders;
    QHash<QString, RollList> m_roll;
    // A modern page's listeners, by file.
    QHash<QString, QStringList> m_scripts;
    // Lower-cased qualified id -> URL of the first picture exported under it.
    QHash<QString, QString> m_exported;
    std::unique_ptr<QualifiedIdIndex> m_editorIndex;
    std::unique_ptr<QualifiedIdIndex> m_topIndex;
    std::unique_ptr<TextSurface> m_offscreen;
};

} // namespace qob
