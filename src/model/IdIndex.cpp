#include "model/IdIndex.h"

#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecQOBFile.h"

#include <algorithm>

namespace qob::detail {

namespace {

// Numbers with more digits can never be the answer: it is at most the number
// of objects plus one.
constexpr qsizetype kMaxDigits = 9;

} // namespace

void IdIndex::Keep(Record &record, const QString &live)
{
    record.shared = live.data_ptr().isMutable();
    if (record.shared) {
        record.text = live;
    } else {
        // Literal or raw data: the buffer is not ours to hold, keep a copy of
        // the content and compare by content.
        record.text = QString(live.constData(), live.size());
    }
}

IdIndex::Record IdIndex::MakeRecord(Kind kind, const QString &text, qint32 type, bool descended)
{
    Record r;
    r.kind = kind;
    r.type = type;
    Keep(r, text);
    r.descended = descended;
    return r;
}

bool IdIndex::SameText(Record &record, const QString &live)
{
    if (record.shared && live.constData() == record.text.constData() && live.size() == record.text.size())
        return true;
    if (live != record.text)
        return false;
    // Equal content in another buffer: share it, so the next test is quick.
    Keep(record, live);
    return true;
}

const clsPage *IdIndex::Descend(const clsObjInfo &object, const PagePath &path)
{
    if (object.iObjectType() != kTypeQOBFile)
        return nullptr;
    const clsSpecQOBFile *spec = object.QOBFile();
    const clsPage *inner = spec ? spec->oPage.get() : nullptr;
    if (!inner || std::find(path.begin(), path.end(), inner) != path.end())
        return nullptr;
    return inner;
}

void IdIndex::NoteQualifiedId(const QString &qualified)
{
    qsizetype digits = 0;
    while (digits < qualified.size() && qualified.at(qualified.size() - 1 - digits).isDigit()
           && qualified.at(qualified.size() - 1 - digits).unicode() < 128)
        ++digits;
    if (digits == 0 || digits > kMaxDigits)
        return;
    const qsizetype baseLength = qualified.size() - digits;
    if (qualified.at(baseLength) == u'0')
        return; // leading zero: never a generated candidate
    quint32 n = 0;
    for (qsizetype i = baseLength; i < qualified.size(); ++i)
        n = n * 10 + quint32(qualified.at(i).unicode() - u'0');
    m_used[qualified.left(baseLength)].numbers.insert(n);
}

void IdIndex::AddObject(const clsObjInfo &object, const QString &prefix, PagePath &path, std::vector<Record> &out)
{
    const clsPage *inner = Descend(object, path);
    out.push_back(MakeRecord(Kind::Object, object.sId, object.iObjectType(), inner != nullptr));
    NoteQualifiedId(QualifiedId(prefix, object.sId));
    if (inner)
        AddPage(*inner, path, out);
}

void IdIndex::AddPage(const clsPage &page, PagePath &path, std::vector<Record> &out)
{
    path.push_back(&page);
    out.push_back(MakeRecord(Kind::PageBegin, page.sPrefix));
    for (const auto &object : page.CollObjects)
        AddObject(*object, page.sPrefix, path, out);
    out.push_back(MakeRecord(Kind::PageEnd, QString()));
    path.pop_back();
}

void IdIndex::Rebuild(const clsPage &page)
{
    m_records.clear();
    m_used.clear();
    PagePath path;
    AddPage(page, path, m_records);
}

bool IdIndex::MatchPage(const clsPage &page, std::size_t &cursor, PagePath &path)
{
    if (cursor >= m_records.size() || m_records[cursor].kind != Kind::PageBegin
        || !SameText(m_records[cursor], page.sPrefix))
        return false;
    ++cursor;
    path.push_back(&page);
    const std::size_t count = page.CollObjects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (cursor >= m_records.size())
            return false;
        Record &record = m_records[cursor];
        if (record.kind != Kind::Object) {
            // The snapshot of this page ends here. For the page asked about
            // (the only one on the path), objects appended since are added.
            if (record.kind != Kind::PageEnd || path.size() != 1 || cursor + 1 != m_records.size())
                return false;
            std::vector<Record> added;
            for (std::size_t j = i; j < count; ++j)
                AddObject(*page.CollObjects[j], page.sPrefix, path, added);
            m_records.insert(m_records.begin() + std::ptrdiff_t(cursor), std::make_move_iterator(added.begin()),
                             std::make_move_iterator(added.end()));
            cursor += added.size();
            break;
        }
        const clsObjInfo &object = *page.CollObjects[i];
        if (record.type != object.iObjectType() || !SameText(record, object.sId))
            return false;
        const clsPage *inner = Descend(object, path);
        if (record.descended != (inner != nullptr))
            return false;
        ++cursor;
        if (inner && !MatchPage(*inner, cursor, path))
            return false;
    }
    path.pop_back();
    if (cursor >= m_records.size() || m_records[cursor].kind != Kind::PageEnd)
        return false;
    ++cursor;
    return true;
}

bool IdIndex::Validate(const clsPage &page)
{
    if (m_records.empty())
        return false;
    std::size_t cursor = 0;
    PagePath path;
    return MatchPage(page, cursor, path) && cursor == m_records.size();
}

QString IdIndex::NextFreeId(const clsPage &page, const QString &stem)
{
    if (!page.m_idIndex)
        page.m_idIndex = std::make_unique<IdIndex>();
    IdIndex &index = *page.m_idIndex;
    if (!index.Validate(page))
        index.Rebuild(page);

    Used &used = index.m_used[QualifiedId(page.sPrefix, stem)];
    while (used.numbers.contains(used.firstFree))
        ++used.firstFree;
    return stem + QString::number(used.firstFree);
}

} // namespace qob::detail
