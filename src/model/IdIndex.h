#pragma once
// Internal to the model: the cache behind clsObjInfo::AssignNewWidgetID.
//
// The literal rule (try stem + 1, stem + 2, ... until the qualified id is not
// found on the page) costs a walk of the page per candidate. The index keeps
// a snapshot of everything the lookup depends on - the prefix of every page in
// the import tree, and the id and type of every object - together with the
// numbers already used after each qualified stem. Since fields are public and
// anyone may change them, the snapshot is compared with the live page on every
// use and rebuilt when anything differs; objects appended at the end, the
// usual case, are added without a rebuild.
//
// The comparison of texts is exact and cheap: the snapshot keeps a copy of
// each text that shares its buffer with the page's text. While the snapshot
// holds it, that buffer can be neither changed in place (QString detaches a
// shared buffer before writing) nor freed and reused, so a live text pointing
// at the same buffer with the same length has the same content. Texts without
// a heap buffer (literals, raw data) are compared by content.
#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace qob {

class clsPage;
class clsObjInfo;

namespace detail {

class IdIndex {
public:
    // The first of stem + "1", stem + "2", ... whose qualified id (with page's
    // prefix) FindObjectByQualifiedId does not find on page. stem must not end
    // with a digit (no id stem does).
    static QString NextFreeId(const clsPage &page, const QString &stem);

private:
    enum class Kind : quint8 { Object, PageBegin, PageEnd };

    struct Record {
        Kind kind = Kind::Object;
        // The text has a heap buffer, so the pointer test is exact.
        bool shared = false;
        // Object of type 9 whose imported page follows as PageBegin..PageEnd.
        bool descended = false;
        qint32 type = 0;
        // Object: sId; PageBegin: the page's sPrefix.
        QString text;
    };

    struct Used {
        QSet<quint32> numbers;
        // Every number below it is in numbers (numbers only grow until a rebuild).
        quint32 firstFree = 1;
    };

    using PagePath = std::vector<const clsPage *>;

    static Record MakeRecord(Kind kind, const QString &text, qint32 type = 0, bool descended = false);
    static void Keep(Record &record, const QString &live);
    static bool SameText(Record &record, const QString &live);
    static const clsPage *Descend(const clsObjInfo &object, const PagePath &path);

    void Rebuild(const clsPage &page);
    void AddPage(const clsPage &page, PagePath &path, std::vector<Record> &out);
    void AddObject(const clsObjInfo &object, const QString &prefix, PagePath &path, std::vector<Record> &out);
    bool Validate(const clsPage &page);
    bool MatchPage(const clsPage &page, std::size_t &cursor, PagePath &path);
    void NoteQualifiedId(const QString &qualified);

    std::vector<Record> m_records;
    QHash<QString, Used> m_used;
};

} // namespace detail
} // namespace qob
