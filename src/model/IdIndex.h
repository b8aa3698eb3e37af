#pragma once
// Internal to the model: the cache behind clsObjInfo::AssignNewWidgetID.
//
// The literal rule (try stem + 1, stem + 2, ... until the qualified id is not
// found on the page) costs a walk of the page per candidate. The index keeps
// a snapshot of everything the lookup depends on - the prefix of every page in
// the import tree, the id of every object and which objects are imported page
// files - together with the numbers already used after each qualified stem.
// Fields are public and anyone may change them, so the snapshot is compared
// with the live page on every use and rebuilt when anything differs; objects
// appended at the end, the usual case, are added without a rebuild.
//
// The comparison is exact and cheap:
// - Texts: the snapshot keeps a copy of each text that shares its buffer with
//   the page's text. While the snapshot holds it, that buffer can be neither
//   changed in place (QString detaches a shared buffer before writing) nor
//   freed and reused, so a live text pointing at the same buffer with the same
//   length has the same content. Texts without a heap buffer (literals, raw
//   data) are copied and compared by content.
// - Imported page files: an object can become or stop being of type 9 only
//   through CreateType or its destruction, which count a program-wide epoch.
//   While the epoch is unchanged, an object at an address where the snapshot
//   saw an object of another type is still not of type 9; every other object
//   has its type, specification and imported page read again.
#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace qob {

class clsPage;
class clsObjInfo;

namespace detail {

// Counted whenever an object becomes or stops being an imported page file.
void BumpImportEpoch() noexcept;

class IdIndex {
public:
    // The first of stem + "1", stem + "2", ... whose qualified id (with page's
    // prefix) FindObjectByQualifiedId does not find on page. stem must not end
    // with a digit (no id stem does).
    static QString NextFreeId(const clsPage &page, const QString &stem);

private:
    enum class Kind : quint8 { Object, PageBegin, PageEnd };

    // Kept small: the validation walks one of these per object.
    struct Record {
        const void *key = nullptr;     // Object: the object seen there
        const QChar *text = nullptr;   // buffer of the text seen (sId or sPrefix)
        qsizetype size = 0;
        Kind kind = Kind::Object;
        bool shared = false;    // texts[i] shares the buffer: pointer test is exact
        bool import = false;    // Object of type 9 (its page may come and go)
        bool descended = false; // Object of type 9 whose page follows
    };

    struct Used {
        QSet<quint32> numbers;
        // Every number below it is in numbers (numbers only grow until a rebuild).
        quint32 firstFree = 1;
    };

    using PagePath = std::vector<const clsPage *>;

    static const clsPage *Descend(const clsObjInfo &object, const PagePath &path);

    void Push(std::vector<Record> &records, std::vector<QString> &texts, Kind kind, const void *key,
              const QString &text, bool import = false, bool descended = false);
    bool SameText(std::size_t at, const QString &live);
    void Rebuild(const clsPage &page);
    void AddPage(const clsPage &page, PagePath &path, std::vector<Record> &records, std::vector<QString> &texts);
    void AddObject(const clsObjInfo &object, const QString &prefix, PagePath &path, std::vector<Record> &records,
                   std::vector<QString> &texts);
    bool Validate(const clsPage &page);
    bool MatchPage(const clsPage &page, std::size_t &cursor, PagePath &path, bool readTypes);
    void NoteQualifiedId(const QString &qualified);

    std::vector<Record> m_records;
    std::vector<QString> m_texts; // parallel to m_records
    std::uint64_t m_epoch = 0;
    QHash<QString, Used> m_used;
};

} // namespace detail
} // namespace qob
