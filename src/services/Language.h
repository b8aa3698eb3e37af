#pragma once
// Language files and message lookup.
//
// A language file ("*.lng" in the language folder) is an INI file in
// Windows-1252: section "GLOBAL" holds the messages by four-digit id, a
// section per form holds its captions and tool tips ("<control>.Caption",
// "<control>.ToolTipText", "<name>(<index>)" for a member of a control
// array), and section "QOB Editor" holds "Version" (must be "1.6") and
// "TranslatedBy". In every value "[CR]" stands for a line break (CR LF).
//
// LanguageDictionary is the loaded file. Callers that have one at hand pass
// it; the rest of the program reaches the language of this run through
// ActiveLanguage() (see the end of this file).
#include <QHash>
#include <QString>
#include <QStringList>

namespace qob {

class Interaction;

// The texts the property editors use again and again, looked up once after loading.
struct CommonWords {
    QString sEvents = QStringLiteral("(Events)");   // 9000
    QString sNothing = QStringLiteral("(Nothing)"); // 9001
    QString sTrue = QStringLiteral("True");         // 9004
    QString sFalse = QStringLiteral("False");       // 9005
};

class LanguageDictionary {
public:
    // Reading limits: section names beyond this many characters in all
    // (counting one separator per name), and the lines of a section beyond
    // this many characters (one separator per line), are ignored. Files
    // larger than kMaxFileBytes are treated as unreadable.
    static constexpr qsizetype kMaxSectionNameChars = 2000;
    static constexpr qsizetype kMaxSectionChars = 20000;
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // The built-in English: an empty dictionary.
    LanguageDictionary() = default;

    // LoadLanguageFile: empties the dictionary; unless `name` is "English -
    // Built In", reads folder + "/" + name. `name` is a bare file name as the
    // options dialog lists it; a name with a folder part, a missing file or an
    // unreadable one gives an empty dictionary. When a file was asked for and
    // its "Version" is not exactly "1.6", message 9018 goes to an error box
    // through `ui`, and the dictionary is used all the same.
    // Returns false when message 9018 was shown.
    bool LoadLanguageFile(const QString &folder, const QString &name, Interaction &ui);

    // Fills the dictionary from the bytes of a language file (no version check).
    void LoadFromBytes(const QByteArray &fileBytes);

    // The value of section/key (both without regard to case); `fallback` when
    // it is missing or empty. "[CR]" becomes CR LF.
    QString LanguageValue(const QString &section, const QString &key, const QString &fallback) const;

    // The message with this id from section "GLOBAL", or the English text.
    QString TranslateMessage(const QString &id, const QString &english) const;

    // TranslateMessage with "%1" ... "%4" replaced by p1 ... p4. The
    // replacement is a single pass: a "%2" inside p1 stays as it is.
    QString TranslateMessageWith(const QString &id, const QString &english, const QString &p1,
                                 const QString &p2 = QString(), const QString &p3 = QString(),
                                 const QString &p4 = QString()) const;

    // For translating forms: the caption / tool tip of a control (or of the
    // form itself with keyName = the form's name) in the form's section; ""
    // when the file gives none, and the designed text stays.
    QString FormCaption(const QString &formName, const QString &keyName) const;
    QString FormToolTip(const QString &formName, const QString &keyName) const;

    const CommonWords &Words() const { return m_words; }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    qsizetype EntryCount() const { return m_entries.size(); }

private:
    QHash<QString, QString> m_entries; // upper-case(section + "." + key) -> value
    CommonWords m_words;
};

// The language files the options dialog offers: the names of the "*.lng"
// files in `folder`, by name (as the system lists them where the program
// comes from). "English - Built In" is not among them.
QStringList LanguageFileNames(const QString &folder);

// The key of a control in its form's section: its name, or name + "(" +
// index + ")" for a member of a control array (index >= 0).
QString ControlArrayKeyName(const QString &name, int index);

// ---------------------------------------------------------------------------
// The active language: the one program-wide language of this run. The frame
// loads the dictionary at start (held by the application context) and
// installs it here; until then, and in programs that never install one (the
// command-line tool, most tests), the built-in English is active. Installing
// nullptr returns to the built-in English. The dictionary must outlive its
// installation.
void SetActiveLanguage(const LanguageDictionary *dictionary);
const LanguageDictionary &ActiveLanguage();

// The lookups above in the active language.
QString TranslateMessage(const QString &id, const QString &english);
QString TranslateMessageWith(const QString &id, const QString &english, const QString &p1,
                             const QString &p2 = QString(), const QString &p3 = QString(),
                             const QString &p4 = QString());
QString LanguageValue(const QString &section, const QString &key, const QString &fallback);

} // namespace qob
