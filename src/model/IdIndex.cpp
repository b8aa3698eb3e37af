/*
 * Keeps, per page, a record of every object id in the page and in the pages its imported QOB files
 * bring in, so NextFreeId can return a stem plus the lowest number still unused without re-reading
 * the tree each time. The records form one flat list in tree order: PageBegin with the prefix, one
 * Object record per object with a nested page's records right after the object that imports it,
 * then PageEnd. Validate walks the live tree against that list and fails when ids, prefixes, the
 * object count or the nesting no longer match, after which Rebuild re-reads everything; objects
 * appended to the top page are spliced in instead. A global import epoch, raised by
 * BumpImportEpoch, makes the next validation re-read types and imports.
 */
#include "model/IdIndex.h"

#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecQOBFile.h"

#include <algorithm>
#include <atomic>

namespace qob::detail {

namespace {

// Numbers with more digits can never be the answer: it is at most the number
// of objects plus one.
constexpr qsizetype kMaxDigits = 9;

// Shared by every index and only compared for equality with the value an index saw at its last
// Rebuild or successful Validate.
std::atomic<std::uint64_t> g_importEpoch{1};

} // namespace

void BumpImportEpoch() noexcept
{
    g_importEpoch.fetch_add(1, std::memory_order_relaxed);
}

void IdIndex::Push(std::vector<Record> &records, std::vector<QString> &texts, Kind kind, const void *key,
                   const QString &text, bool import, bool descended)
{
    Record r;
    r.key = key;
    r.kind = kind;
    r.import = import;
    r.descended = descended;
    // An allocated buffer is held by a shallow copy: implicit sharing keeps it alive and makes any
    // later change to the live string detach to a new buffer, so the same address and size later
    // prove the same text. Strings without such a buffer get a deep copy and are compared by
    // content.
    r.shared = text.data_ptr().isMutable();
    // Literal or raw data: the buffer is not ours to hold; keep a copy of the
    // content and compare by content.
    texts.push_back(r.shared ? text : QString(text.constData(), text.size()));
    r.text = text.constData();
    r.size = text.size();
    records.push_back(r);
}

bool IdIndex::SameText(std::size_t at, const QString &live)
{
    Record &record = m_records[at];
    // Fast path: the live string still uses the buffer held for this record.
    if (record.shared && live.constData() == record.text && live.size() == record.size)
        return true;
    QString &kept = m_texts[at];
    if (live != kept)
        return false;
    // Equal content in another buffer: hold that one, so the next test is quick.
    record.shared = live.data_ptr().isMutable();
    kept = record.shared ? live : QString(live.constData(), live.size());
    record.text = live.constData();
    record.size = live.size();
    return true;
}

const clsPage *IdIndex::Descend(const clsObjInfo &object, const PagePath &path)
{
    if (object.iObjectType() != kTypeQOBFile)
        return nullptr;
    const clsSpecQOBFile *spec = object.QOBFile();
    const clsPage *inner = spec ? spec->oPage.get() : nullptr;
    // A page already on the path, one that imports itself directly or through others, is not
    // entered, which keeps the walk finite.
    if (!inner || std::find(path.begin(), path.end(), inner) != path.end())
        return nullptr;
    return inner;
}

void IdIndex::NoteQualifiedId(const QString &qualified)
{
    const auto isAsciiDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype digits = 0;
    // Example: "Btn12" has two trailing digits, so the base "Btn" gets number 12; "Btn" has no
    // digits and "Btn012" has a leading zero, so neither records anything.
    while (digits < qualified.size() && isAsciiDigit(qualified.at(qualified.size() - 1 - digits)))
        ++digits;
    if (digits == 0 || digits > kMaxDigits)
        return;
    const qsizetype baseLength = qualified.size() - digits;
    if (qualified.at(baseLength) == u'0')
        return; // leading zero: never a generated candidate
    // At most nine digits, so n stays below 10^9 and fits in quint32.
    quint32 n = 0;
    for (qsizetype i = baseLength; i < qualified.size(); ++i)
        n = n * 10 + quint32(qualified.at(i).unicode() - u'0');
    m_used[qualified.left(baseLength)].numbers.insert(n);
}

void IdIndex::AddObject(const clsObjInfo &object, const QString &prefix, PagePath &path,
                        std::vector<Record> &records, std::vector<QString> &texts)
{
    const clsPage *inner = Descend(object, path);
    // import marks every QOBFile object, so MatchPage re-checks it on each validation; descended
    // records whether an inner page followed, which a match must find again.
    Push(records, texts, Kind::Object, &object, object.sId, object.iObjectType() == kTypeQOBFile, inner != nullptr);
    NoteQualifiedId(QualifiedId(prefix, object.sId));
    if (inner)
        AddPage(*inner, path, records, texts);
}

void IdIndex::AddPage(const clsPage &page, PagePath &path, std::vector<Record> &records,
                      std::vector<QString> &texts)
{
    path.push_back(&page);
    Push(records, texts, Kind::PageBegin, &page, page.sPrefix);
    for (const auto &object : page.CollObjects)
        AddObject(*object, page.sPrefix, path, records, texts);
    Push(records, texts, Kind::PageEnd, &page, QString());
    path.pop_back();
}

void IdIndex::Rebuild(const clsPage &page)
{
    m_records.clear();
    m_texts.clear();
    m_used.clear();
    m_epoch = g_importEpoch.load(std::memory_order_relaxed);
    PagePath path;
    AddPage(page, path, m_records, m_texts);
}

bool IdIndex::MatchPage(const clsPage &page, std::size_t &cursor, PagePath &path, bool readTypes)
{
    // cursor walks m_records in the order AddPage wrote them and stops at the first difference;
    // records updated before that point are discarded when the caller rebuilds.
    if (cursor >= m_records.size() || m_records[cursor].kind != Kind::PageBegin || !SameText(cursor, page.sPrefix))
        return false;
    ++cursor;
    path.push_back(&page);
    const std::size_t count = page.CollObjects.size();
    const std::size_t records = m_records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (cursor >= records)
            return false;
        Record &record = m_records[cursor];
        if (record.kind != Kind::Object) {
            // The snapshot of this page ends here. For the page asked about
            // (the only one on the path), objects appended since are added.
            if (record.kind != Kind::PageEnd || path.size() != 1 || cursor + 1 != records)
                return false;
            // The added records go before that PageEnd, and AddObject also notes their numbers in
            // m_used, so adding an object needs no rebuild.
            std::vector<Record> addedRecords;
            std::vector<QString> addedTexts;
            for (std::size_t j = i; j < count; ++j)
                AddObject(*page.CollObjects[j], page.sPrefix, path, addedRecords, addedTexts);
            const auto at = std::ptrdiff_t(cursor);
            m_records.insert(m_records.begin() + at, addedRecords.begin(), addedRecords.end());
            m_texts.insert(m_texts.begin() + at, std::make_move_iterator(addedTexts.begin()),
                           std::make_move_iterator(addedTexts.end()));
            cursor += addedRecords.size();
            break;
        }
        const clsObjInfo &object = *page.CollObjects[i];
        // The usual case first, kept tight: the same object with the same text.
        if (!readTypes && record.key == &object && !record.import && record.shared
            && object.sId.constData() == record.text && object.sId.size() == record.size) {
            ++cursor;
            continue;
        }
        if (!SameText(cursor, object.sId))
            return false;
        // An object at a new address or an import is re-read, because its inner page may differ; a
        // change in whether it descends fails the match.
        if (readTypes || record.key != &object || record.import) {
            const bool import = object.iObjectType() == kTypeQOBFile;
            const clsPage *inner = Descend(object, path);
            if (record.descended != (inner != nullptr))
                return false;
            record.key = &object;
            record.import = import;
            ++cursor;
            if (inner && !MatchPage(*inner, cursor, path, readTypes))
                return false;
        } else {
            ++cursor;
        }
    }
    path.pop_back();
    // Fewer objects than recorded leave an Object record here instead of PageEnd.
    if (cursor >= m_records.size() || m_records[cursor].kind != Kind::PageEnd)
        return false;
    ++cursor;
    return true;
}

bool IdIndex::Validate(const clsPage &page)
{
    if (m_records.empty())
        return false;
    const std::uint64_t epoch = g_importEpoch.load(std::memory_order_relaxed);
    std::size_t cursor = 0;
    PagePath path;
    // Types are re-read when the epoch has moved since this index last matched or was built; every
    // record must be consumed, so leftover records fail.
    if (!MatchPage(page, cursor, path, epoch != m_epoch) || cursor != m_records.size())
        return false;
    m_epoch = epoch;
    return true;
}

QString IdIndex::NextFreeId(const clsPage &page, const QString &stem)
{
    // Created on first use and kept on the page; m_idIndex is changed even through a const page.
    if (!page.m_idIndex)
        page.m_idIndex = std::make_unique<IdIndex>();
    IdIndex &index = *page.m_idIndex;
    if (!index.Validate(page))
        index.Rebuild(page);

    Used &used = index.m_used[QualifiedId(page.sPrefix, stem)];
    // firstFree only moves up until a rebuild. The number returned is not recorded, so asking
    // twice before an object carrying it exists gives the same id. Example: with 1, 2 and 4 used
    // and firstFree at 1, the loop stops at 3.
    while (used.numbers.contains(used.firstFree))
        ++used.firstFree;
    return stem + QString::number(used.firstFree);
}

} // namespace qob::detail
