/*
 * Turns the bytes of a language file into one table of upper-cased section.key values and answers
 * lookups from it. ReadSections cuts the decoded text into sections within the reading limits.
 * LoadFromBytes keeps the first value of each key and then fills the common words, and
 * LoadLanguageFile adds the choice of file and the version check. The free functions at the end
 * ask whichever dictionary SetActiveLanguage installed, or a static empty one.
 */
#include "services/Language.h"

#include "services/Codec.h"
#include "services/Interaction.h"
#include "services/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace qob {
namespace {

const QString kGlobal = QStringLiteral("GLOBAL");

// Upper-casing the joined name makes lookups ignore case: ("Form1", "cmdOK.Caption") gives
// "FORM1.CMDOK.CAPTION".
QString DictKey(const QString &section, const QString &key)
{
    return (section + QLatin1Char('.') + key).toUpper();
}

QString ExpandLineBreaks(QString text)
{
    return text.replace(QStringLiteral("[CR]"), QStringLiteral("\r\n"));
}

// One section while it is read. used counts its kept characters plus one per line. Once a line
// would pass kMaxSectionChars, full is set and every later line of the section is dropped, short
// ones too.
struct Section {
    QString name;
    QList<QString> lines;
    qsizetype used = 0;
    bool full = false;
};

// The sections of an INI text in file order, each with its non-blank lines
// (trimmed), within the reading limits. A section name that appears again
// (without regard to case) adds nothing: the first section of a name counts.
QList<Section> ReadSections(const QString &text)
{
    QList<Section> sections;
    QHash<QString, qsizetype> seen;
    qsizetype namesUsed = 0;
    bool namesFull = false;
    Section *current = nullptr;

    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        // Lines are cut at LF only; the trim below also removes a CR before it, so CR LF files
        // read the same.
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = n;
        const QString line = QStringView(text).mid(start, end - start).trimmed().toString();
        start = end + 1;
        if (line.isEmpty())
            continue;
        // The name is the text between "[" and the first "]" (or the end of the line): "[Form1] x"
        // names Form1.
        if (line.startsWith(u'[')) {
            qsizetype close = line.indexOf(u']');
            if (close < 0)
                close = line.size();
            const QString name = line.mid(1, close - 1).trimmed();
            // Cleared first, so lines after an ignored header never join the previous section, and
            // no pointer into the list is kept across the append below, which may move its items.
            current = nullptr;
            if (name.isEmpty() || seen.contains(name.toUpper()))
                continue;
            seen.insert(name.toUpper(), sections.size());
            // Each name costs its length plus one: "GLOBAL" uses 7 of the 2000. Once one name does
            // not fit, no later name is taken.
            if (namesFull || namesUsed + name.size() + 1 > LanguageDictionary::kMaxSectionNameChars) {
                namesFull = true;
                continue;
            }
            namesUsed += name.size() + 1;
            sections.append(Section{name, {}, 0, false});
            current = &sections.last();
            continue;
        }
        // Lines before the first header, under an ignored header or in a full section are dropped.
        if (!current || current->full)
            continue;
        if (current->used + line.size() + 1 > LanguageDictionary::kMaxSectionChars) {
            current->full = true;
            continue;
        }
        current->used += line.size() + 1;
        current->lines.append(line);
    }
    return sections;
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QStringLiteral(".")
           && name != QStringLiteral("..");
}

// The file's bytes, or an empty array when it is missing, not a regular file,
// too large or unreadable.
QByteArray ReadLanguageBytes(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() > LanguageDictionary::kMaxFileBytes)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Reading at most one byte over the limit catches a file that grew after the size check.
    QByteArray data = f.read(LanguageDictionary::kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError || data.size() > LanguageDictionary::kMaxFileBytes)
        return {};
    return data;
}

const LanguageDictionary *g_activeLanguage = nullptr;

} // namespace

void LanguageDictionary::LoadFromBytes(const QByteArray &fileBytes)
{
    m_entries.clear();
    const QList<Section> sections = ReadSections(FromAnsi(fileBytes));
    for (const Section &section : sections) {
        for (const QString &line : section.lines) {
            const qsizetype eq = line.indexOf(u'=');
            // Skips lines with no "=" and lines that start with "=" (an empty key); "Version =
            // 1.6" gives key Version and value 1.6.
            if (eq < 1)
                continue;
            const QString key = DictKey(section.name, line.left(eq).trimmed());
            // The first value of a key wins, as the first section of a name does in ReadSections.
            if (!m_entries.contains(key))
                m_entries.insert(key, line.mid(eq + 1).trimmed());
        }
    }
    // Looked up in this dictionary after it is filled; an empty one leaves the English texts.
    m_words.sEvents = TranslateMessage(QStringLiteral("9000"), QStringLiteral("(Events)"));
    m_words.sNothing = TranslateMessage(QStringLiteral("9001"), QStringLiteral("(Nothing)"));
    m_words.sTrue = TranslateMessage(QStringLiteral("9004"), QStringLiteral("True"));
    m_words.sFalse = TranslateMessage(QStringLiteral("9005"), QStringLiteral("False"));
}

bool LanguageDictionary::LoadLanguageFile(const QString &folder, const QString &name, Interaction &ui)
{
    if (name == QLatin1String(kBuiltInLanguage)) {
        LoadFromBytes(QByteArray());
        return true;
    }
    QByteArray bytes;
    // A name with a folder part leaves bytes empty, so it loads like a missing file and then fails
    // the version check.
    if (IsPlainFileName(name))
        bytes = ReadLanguageBytes(folder + QLatin1Char('/') + name);
    LoadFromBytes(bytes);
    if (LanguageValue(QStringLiteral("QOB Editor"), QStringLiteral("Version"), QString()) == QStringLiteral("1.6"))
        return true;
    // The warning itself is looked up in the dictionary just loaded.
    ui.ShowError(TranslateMessage(QStringLiteral("9018"),
                                  QStringLiteral("The current language file is not compatible with this version "
                                                 "of QOB Editor.[CR]You may have some problems or errors!")));
    return false;
}

QString LanguageDictionary::LanguageValue(const QString &section, const QString &key, const QString &fallback) const
{
    // An empty value counts as missing, and "[CR]" is expanded in the fallback too.
    const QString value = m_entries.value(DictKey(section, key));
    return ExpandLineBreaks(value.isEmpty() ? fallback : value);
}

QString LanguageDictionary::TranslateMessage(const QString &id, const QString &english) const
{
    return LanguageValue(kGlobal, id, english);
}

QString LanguageDictionary::TranslateMessageWith(const QString &id, const QString &english, const QString &p1,
                                                 const QString &p2, const QString &p3, const QString &p4) const
{
    const QString text = TranslateMessage(id, english);
    const QString *values[] = {&p1, &p2, &p3, &p4};
    QString out;
    out.reserve(text.size() + p1.size() + p2.size() + p3.size() + p4.size());
    // A "%" followed by 1 to 4 takes that parameter and skips the digit; anything else is copied,
    // so "%5" and a final "%" stay. "%1 of %2" with "3" and "7" gives "3 of 7".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'4') {
            out += *values[text.at(i + 1).unicode() - u'1'];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Key example: ControlArrayKeyName("optSize", 2) gives "optSize(2).Caption" in the form's section.
QString LanguageDictionary::FormCaption(const QString &formName, const QString &keyName) const
{
    return LanguageValue(formName, keyName + QStringLiteral(".Caption"), QString());
}

QString LanguageDictionary::FormToolTip(const QString &formName, const QString &keyName) const
{
    return LanguageValue(formName, keyName + QStringLiteral(".ToolTipText"), QString());
}

QStringList LanguageFileNames(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString ControlArrayKeyName(const QString &name, int index)
{
    if (index < 0)
        return name;
    return name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void SetActiveLanguage(const LanguageDictionary *dictionary)
{
    g_activeLanguage = dictionary;
}

const LanguageDictionary &ActiveLanguage()
{
    // An empty dictionary made on first use, so every lookup through it returns its fallback.
    static const LanguageDictionary builtIn;
    return g_activeLanguage ? *g_activeLanguage : builtIn;
}

QString TranslateMessage(const QString &id, const QString &english)
{
    return ActiveLanguage().TranslateMessage(id, english);
}

QString TranslateMessageWith(const QString &id, const QString &english, const QString &p1, const QString &p2,
                             const QString &p3, const QString &p4)
{
    return ActiveLanguage().TranslateMessageWith(id, english, p1, p2, p3, p4);
}

QString LanguageValue(const QString &section, const QString &key, const QString &fallback)
{
    return ActiveLanguage().LanguageValue(section, key, fallback);
}

} // namespace qob
