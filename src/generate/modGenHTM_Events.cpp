// Event attributes, the script of event actions and the roll-over code.
#include "generate/modExport.h"
#include "generate/modGenHTM.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"

namespace qob {

namespace {

// Line end of the script block written into the roll-over placeholder.
const QString kCrLf = QStringLiteral("\r\n");
// In an events string, each entry ends with this character and its fields are separated by
// kFieldSep. Field 0 is the event name, 1 the action and 2 the target; 3 and 4 are a Move's
// coordinates or the second id of a SetImage.
constexpr QChar kEntryEnd{5};
constexpr QChar kFieldSep{6};

struct EventName {
    const char *name;
    const char *attribute;
    // The event a modern page listens to: "pagehide" stands for "unload",
    // which browsers no longer fire reliably.
    const char *dom;
};

// Indexed by EventHandler::event, so the order matters. Indexes 0 to 2 are the page events that
// AttachEvents gives to window, and indexes 7 to 10 (mouseover, mouseout, mousedown, mouseup)
// receive the roll-over code.
const EventName kEvents[] = {
    {"onLoad", " onload=\"", "load"},                {"onUnload", " onunload=\"", "pagehide"},
    {"onResize", " onresize=\"", "resize"},          {"onClick", " onclick=\"", "click"},
    {"onDblClick", " ondblclick=\"", "dblclick"},    {"onBlur", " onblur=\"", "blur"},
    {"onChange", " onchange=\"", "change"},          {"onMouseOver", " onmouseover=\"", "mouseover"},
    {"onMouseOut", " onmouseout=\"", "mouseout"},    {"onMouseDown", " onmousedown=\"", "mousedown"},
    {"onMouseUp", " onmouseup=\"", "mouseup"},
};
constexpr int kEventCount = int(std::size(kEvents));

// A coordinate of a Move entry: a whole number, or nothing.
bool ReadCoordinate(const QString &field, qint64 &value)
{
    // An empty or non-numeric field fails toLongLong, and so does a number outside the 32-bit
    // range. " 12 " gives 12 and true; "3.5" and "3000000000" give false.
    bool ok = false;
    value = field.trimmed().toLongLong(&ok);
    return ok && value >= -2147483648LL && value <= 2147483647LL;
}

} // namespace

QString HtmlGenerator::RollArraySuffix() const
{
    // Drops the 8-character "qobroll_" prefix: "my-page.htm" gives the array name
    // "qobroll_my_pagehtm" and the suffix "my_pagehtm". With no file pushed the suffix is "".
    return RollArrayName(m_files.isEmpty() ? QString() : m_files.last()).mid(8);
}

std::vector<HtmlGenerator::EventHandler> HtmlGenerator::EventHandlers(const QString &events,
                                                                      const clsObjInfo *object)
{
    QString rollCode[4];
    const clsSpecPicture *picture = object ? object->Picture() : nullptr;
    // Only a picture gets roll-over code. Its roll ids are looked up in the top page's index,
    // which is built on first use and then kept.
    if (picture) {
        if (!m_topIndex)
            m_topIndex = std::make_unique<QualifiedIdIndex>(m_topPage);
        const QString bare = ScriptString(LayerId(*object, 0));
        const QString own = QualifiedId(TopOfStack().sPrefix, object->sId);
        const QString suffix = RollArraySuffix();
        // For a field naming an existing object, enter shows that image's index in the current
        // file's roll list, and leave shows the picture's own image again. Both ids are
        // registered, so FillRollCode preloads them. An empty or unknown id leaves both texts
        // empty.
        auto roll = [&](const QString &field, QString &enter, QString &leave) {
            const QString id = StripIdSuffix(field);
            if (id.isEmpty() || !m_topIndex->Find(id))
                return;
            enter = QStringLiteral("jsRoll('") + bare + QStringLiteral("',") + QString::number(RollImageIndex(id)) +
                    QStringLiteral(",'") + suffix + QStringLiteral("');");
            leave = QStringLiteral("jsRoll('") + bare + QStringLiteral("',") + QString::number(RollImageIndex(own)) +
                    QStringLiteral(",'") + suffix + QStringLiteral("');");
        };
        // rollCode[0..3] feed events 7 to 10: the roll-over image on mouse over and mouse out, and
        // the roll-click image on mouse down and mouse up.
        roll(picture->sRollOverImage, rollCode[0], rollCode[1]);
        roll(picture->sRollClickImage, rollCode[2], rollCode[3]);
    }

    // The entries are read once; each event then takes its own, in order.
    QList<QStringList> entries;
    if (!events.isEmpty()) {
        for (const QString &entry : events.split(kEntryEnd, Qt::SkipEmptyParts))
            entries << entry.split(kFieldSep);
    }
    std::vector<EventHandler> handlers;
    for (int i = 0; i < kEventCount; ++i) {
        // The roll-over code comes before the entries' code for the same event. split always
        // yields field 0, and an event that ends up with no code gets no handler.
        QString code = i >= 7 ? rollCode[i - 7] : QString();
        const QLatin1String name(kEvents[i].name);
        for (const QStringList &fields : entries)
            if (fields.at(0) == name)
                code += ActionCode(fields.value(1), fields);
        if (!code.isEmpty())
            handlers.push_back({i, code});
    }
    return handlers;
}

QString HtmlGenerator::EventAttributes(const QString &events, const clsObjInfo *object)
{
    QString out;
    // Each handler ends in "return false;", which cancels the browser's default action for the
    // event.
    for (const EventHandler &handler : EventHandlers(events, object))
        out += QLatin1String(kEvents[handler.event].attribute) + EscapeEventCode(handler.code) +
               QStringLiteral("return false;\"");
    return out;
}

void HtmlGenerator::AttachEvents(const QString &elementId, const QString &events, const clsObjInfo *object)
{
    const std::vector<EventHandler> handlers = EventHandlers(events, object);
    if (handlers.empty())
        return;
    // Listeners are gathered under the current file name, or "" when none is pushed.
    QStringList &lines = m_scripts[m_files.isEmpty() ? QString() : m_files.last()];
    for (const EventHandler &handler : handlers) {
        // The page's load, unload and resize are the window's; its other
        // events the body's.
        QString target;
        if (!elementId.isEmpty())
            target = QLatin1Char('\'') + ScriptString(elementId) + QLatin1Char('\'');
        else if (handler.event <= 2)
            target = QStringLiteral("window");
        else
            target = QStringLiteral("document.body");
        lines << QStringLiteral("qobOn(") + target + QStringLiteral(",'") + QLatin1String(kEvents[handler.event].dom) +
                     QStringLiteral("',function(event){") + handler.code + QStringLiteral("return false;});");
    }
}

QString HtmlGenerator::EventCode(const QString &eventName, const QString &events)
{
    // Unlike EventHandlers, this splits the string again on every call and adds no roll-over code.
    QString code;
    for (const QString &entry : events.split(kEntryEnd, Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(kFieldSep);
        if (fields.at(0) == eventName)
            code += ActionCode(fields.value(1), fields);
    }
    return code;
}

QString HtmlGenerator::ActionCode(const QString &action, const QStringList &fields)
{
    const QString target = fields.value(2);
    const bool show = action == QLatin1String("Show");
    const bool hide = action == QLatin1String("Hide");
    const bool move = action == QLatin1String("Move");
    if (show || hide || move) {
        // Targets are looked up on the editor page when the environment has one, else on the top
        // page. The index is built on the first call and reused afterwards. An entry whose target
        // is not found gives no code.
        if (!m_editorIndex)
            m_editorIndex = std::make_unique<QualifiedIdIndex>(m_env.editorPage ? *m_env.editorPage : m_topPage);
        const clsObjInfo *object = m_editorIndex->Find(StripIdSuffix(target));
        if (!object)
            return QString();
        // The id as script text: a quote in it cannot end the string.
        const QString id = ScriptString(PlainId(target));
        const int shadow = object->oShadow.iShadowWidth;
        const clsSpecRect *rect = object->iObjectType() == kTypeRect ? object->Rect() : nullptr;
        QString code;
        if (m_modern) {
            // One element per object: the library shows, hides and moves its
            // shadow element with it.
            if (show || hide)
                return QStringLiteral("jsShow('") + id + (show ? QStringLiteral("',1);") : QStringLiteral("',0);"));
            qint64 x = 0, y = 0;
            if (!ReadCoordinate(fields.value(3), x) || !ReadCoordinate(fields.value(4), y))
                return QString();
            return QStringLiteral("jsMove('") + id + QStringLiteral("',") + QString::number(x) + QLatin1Char(',') +
                   QString::number(y) + QStringLiteral(");");
        }
        if (show || hide) {
            const QString flag = show ? QStringLiteral(",1);") : QStringLiteral(",0);");
            // In the classic format, a rectangle has its plain layer only when its border is wider
            // than 0, and its "i" layer only when it is not transparent; any other object has one
            // layer. A shadow width above 0 adds the "sh" layer.
            if (rect) {
                if (rect->iBorderWidth > 0)
                    code += QStringLiteral("jsShow('") + id + QLatin1Char('\'') + flag;
                if (!rect->bTransparent)
                    code += QStringLiteral("jsShow('i") + id + QLatin1Char('\'') + flag;
            } else {
                code += QStringLiteral("jsShow('") + id + QLatin1Char('\'') + flag;
            }
            if (shadow > 0)
                code += QStringLiteral("jsShow('sh") + id + QLatin1Char('\'') + flag;
            return code;
        }
        // Coordinates that are not whole numbers would put arbitrary text
        // into the script: such an entry gives no code.
        qint64 x = 0, y = 0;
        if (!ReadCoordinate(fields.value(3), x) || !ReadCoordinate(fields.value(4), y))
            return QString();
        auto call = [&](const QString &layer, qint64 l, qint64 t) {
            return QStringLiteral("jsMove('") + layer + QStringLiteral("',") + QString::number(l) +
                   QLatin1Char(',') + QString::number(t) + QStringLiteral(");");
        };
        // The "i" layer sits inside the border: with border 2, a move to (10,20) gives
        // jsMove('<id>',10,20) and jsMove('i<id>',12,22).
        if (rect) {
            if (rect->iBorderWidth > 0)
                code += call(id, x, y);
            if (!rect->bTransparent)
                code += call(QLatin1Char('i') + id, rect->iBorderWidth + x, rect->iBorderWidth + y);
        } else {
            code += call(id, x, y);
        }
        if (shadow > 0) {
            // The shadow layer follows at the offset ShadowOffset derives from the shadow's width
            // and grade.
            const QPoint d = ShadowOffset(shadow, object->oShadow.iShadowGrade);
            code += call(QStringLiteral("sh") + id, x + d.x(), y + d.y());
        }
        return code;
    }
    // Both the target and field 3 are reduced by PlainId and quoted as script strings.
    if (action == QLatin1String("SetImage"))
        return QStringLiteral("jsCngPic('") + ScriptString(PlainId(target)) + QStringLiteral("','") +
               ScriptString(PlainId(fields.value(3))) +
               QStringLiteral("');");
    if (action == QLatin1String("JavaCall")) {
        // Stored with its quotes as \" (the events string is saved that way);
        // the browser gets the quote the user typed.
        QString code = target;
        code.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        // The ';' is added when missing, so that the code of the next entry in the same handler
        // starts a new statement.
        if (!code.endsWith(QLatin1Char(';')))
            code += QLatin1Char(';');
        return code;
    }
    return QString();
}

int HtmlGenerator::RollImageIndex(const QString &qualifiedId)
{
    // Indexes are per current file and ignore case: "Page.Pic1" gets 0, "page.pic1" again 0, then
    // "Page.Pic2" gets 1. The lower-cased key is what FillRollCode looks up in m_exported.
    RollList &list = m_roll[m_files.isEmpty() ? QString() : m_files.last()];
    const QString key = qualifiedId.toLower();
    const auto it = list.index.constFind(key);
    if (it != list.index.cend())
        return *it;
    list.ids << key;
    const int at = int(list.ids.size() - 1);
    list.index.insert(key, at);
    return at;
}

void HtmlGenerator::FillRollCode()
{
    const QString file = m_files.isEmpty() ? QString() : m_files.last();
    // Nothing happens when no placeholder is open, its piece is missing, or it was already filled;
    // once filled, the text no longer starts with the marker.
    if (m_placeholders.empty() || m_placeholders.back() >= m_buffer.pieces.size())
        return;
    QString &placeholder = m_buffer.pieces[m_placeholders.back()];
    if (!placeholder.startsWith(QStringLiteral("<!-- ***ROLLCODEHERE*** ")))
        return;

    QString code;
    const auto it = m_roll.constFind(file);
    if (it != m_roll.cend() && !it->ids.isEmpty()) {
        const QString array = RollArrayName(file);
        QString urls;
        // One URL per roll id in index order, each followed by ';', as in
        // "files/a.gif;files/b.gif;". An id with no exported picture gives an empty URL but keeps
        // its place, so every URL stays at its index.
        for (const QString &id : it->ids)
            urls += m_exported.value(id) + QLatin1Char(';');
        code = QStringLiteral("<SCRIPT LANGUAGE=javascript>") + kCrLf + QStringLiteral("<!--") + kCrLf +
               QStringLiteral("var ") + array + QStringLiteral("=new Array();") + kCrLf +
               QStringLiteral("qobPreloadImgs(") + array + QStringLiteral(",\"") + ScriptString(urls) +
               QStringLiteral("\");") + kCrLf + QStringLiteral("//-->") + kCrLf + QStringLiteral("</SCRIPT>") + kCrLf;
    }
    // With no roll ids the placeholder becomes "" and leaves no text in the output.
    placeholder = code;
}

} // namespace qob
