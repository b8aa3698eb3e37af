/*
 * Answers which optional fields the file now being read carries, by testing the version on top of
 * the read state's stack against the accepted version texts. Several tests reuse another test's
 * answer, and an empty stack makes every test false.
 */
#include "project/ProjectVersions.h"

namespace qob {
namespace {
bool Is(const QString &v, const char *text) { return v == QLatin1String(text); }
} // namespace

bool IsKnownVersion(const QString &version)
{
    return Is(version, kVersionCurrent) || Is(version, kVersion0101050) || Is(version, kVersion0100280)
           || Is(version, kVersion01010000);
}

bool ProjectReadState::HasPageCode() const { return Is(CurrentReadVersion(), kVersionCurrent); }

bool ProjectReadState::HasSorting() const
{
    const QString v = CurrentReadVersion();
    return Is(v, kVersionCurrent) || Is(v, kVersion0101050) || Is(v, kVersion0100280);
}

bool ProjectReadState::HasJSFileSlot() const { return HasSorting(); }

bool ProjectReadState::HasJSFile() const
{
    const QString v = CurrentReadVersion();
    return Is(v, kVersionCurrent) || Is(v, kVersion0101050);
}

bool ProjectReadState::HasPrefix() const { return HasJSFile(); }
bool ProjectReadState::HasShadow() const { return HasJSFile(); }
bool ProjectReadState::HasPictureExtras() const { return HasJSFile(); }

// Leaves documentVersion, decodeImages and unloadedImports as they are.
void ProjectReadState::Reset()
{
    m_readFiles.clear();
    m_versions.clear();
    objectDepth = 0;
}

bool ProjectReadState::IsRead(const QString &key) const { return m_readFiles.contains(key, Qt::CaseInsensitive); }

} // namespace qob
