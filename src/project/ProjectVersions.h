#pragma once
// Version texts of the project file and the state that one top-level read
// shares with the reads nested in it (imported page files).
#include <QSet>
#include <QString>
#include <QStringList>

namespace qob {

class Interaction;
class TempFolder;
class clsObjInfo;

// The version the writer always writes.
inline constexpr const char kVersionCurrent[] = "01.06.090";
inline constexpr const char kVersion0101050[] = "01.01.050";
inline constexpr const char kVersion0100280[] = "01.00.280";
inline constexpr const char kVersion01010000[] = "01.01.00.00";

// Exactly one of the four accepted texts, compared case-sensitively.
bool IsKnownVersion(const QString &version);

// Limits that keep a hostile file from exhausting the stack: how deeply
// previous objects may nest inside one another, and how deeply imported page
// files may import further files.
inline constexpr int kMaxObjectNesting = 32;
inline constexpr int kMaxFileNesting = 16;

// What a read works with: the interaction for status, progress and error
// boxes, the temporary folder that receives the embedded pictures, and the
// read-file list and the version stack of one top-level read. A top-level
// read (of a document, or a fresh read of one imported page) starts them
// empty; the nested reads of imported page files share them.
class ProjectReadState {
public:
    ProjectReadState(Interaction &ui, TempFolder &temp) : m_ui(ui), m_temp(temp) {}

    Interaction &ui() const { return m_ui; }
    TempFolder &temp() const { return m_temp; }
    // The version of the last file read at the top level ("" before).
    const QString &documentVersion() const { return m_documentVersion; }

    // The version on top of the stack, or "" when the stack is empty.
    QString CurrentReadVersion() const { return m_versions.isEmpty() ? QString() : m_versions.last(); }
    // The layout tests of the tables, against the version on top.
    bool HasPageCode() const;        // sPageTopCode, sPageBottomCode
    bool HasSorting() const;         // bSorting
    bool HasJSFileSlot() const;      // a 4-byte value after bSorting
    bool HasJSFile() const;          // that value is bJSFile
    bool HasPrefix() const;          // sPrefix
    bool HasShadow() const;          // the four shadow fields of a record
    bool HasPictureExtras() const;   // picture fields 12 to 18

    // Starts a new top-level read: both lists empty.
    void Reset();
    // The read-file list; paths are compared without regard to case.
    bool IsRead(const QString &key) const;
    void AddRead(const QString &key) { m_readFiles << key; }
    void PushVersion(const QString &v)
    {
        if (m_versions.isEmpty())
            m_documentVersion = v;
        m_versions << v;
    }
    void PopVersion()
    {
        if (!m_versions.isEmpty())
            m_versions.removeLast();
    }
    int FileDepth() const { return int(m_versions.size()); }

    // Nesting of object records inside one another (previous objects).
    int objectDepth = 0;

    // Whether the reader turns embedded image data into bitmaps while it
    // reads (the editor does); without it pictures load when first drawn.
    bool decodeImages = true;

    // Imported page file objects whose page could not be loaded during the
    // reads made with this state (kept across Reset; for reporting only).
    QSet<const clsObjInfo *> unloadedImports;

private:
    Interaction &m_ui;
    TempFolder &m_temp;
    QString m_documentVersion;
    QStringList m_readFiles;
    QStringList m_versions;
};

} // namespace qob
