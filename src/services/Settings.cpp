/*
 * Moves the editor's Settings to and from an INI file through SettingsStore, which wraps one
 * QSettings and puts every key in the "Settings" group. Flags are stored as "1" or "0" and numbers
 * as decimal text. When reading, missing or unreadable values become the caller's fallback.
 * LoadSettings takes its fallbacks from DefaultSettings and clamps the values that have a range.
 * SaveSettings writes every field, and its final Flush reports whether the file could be written.
 */
#include "services/Settings.h"

#include "services/Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace qob {
namespace {

// The "Settings/" prefix puts every key into the [Settings] section of the INI file.
const QString kGroup = QStringLiteral("Settings/");

QString Key(const QString &key)
{
    return kGroup + key;
}

QString RecentKey(int n)
{
    // RECENT1, RECENT2, and so on: one key per recent-files slot.
    return QStringLiteral("RECENT") + QString::number(n);
}

} // namespace

// Fills only the four dialog folders; every other field keeps the value a fresh Settings has.
Settings DefaultSettings(const QString &dialogFolder)
{
    Settings s;
    s.sRecentOpen = dialogFolder;
    s.sRecentSave = dialogFolder;
    s.sRecentImages = dialogFolder;
    s.sRecentExport = dialogFolder;
    return s;
}

QString UserDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder only when the system names one that exists; otherwise the home folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

std::int32_t ClampGridWidth(double typed)
{
    // Rounds first, then clamps: 7.5 gives 8, 1.2 gives 2, 60 gives 50.
    return std::clamp(RoundHalfEven(typed), 2, 50);
}

std::int32_t ClampAutosave(double typed)
{
    // 0 to 60 after half-to-even rounding: 2.5 gives 2, -3 gives 0.
    return std::clamp(RoundHalfEven(typed), 0, 60);
}

std::int32_t ClampPropDim(std::int32_t width)
{
    return std::clamp(width, 168, 300);
}

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("QOB Editor"), QStringLiteral("QOB Editor")))
{
    // With fallbacks off, only this one file is read, not the system-wide or organisation-wide
    // ones QSettings would otherwise consult.
    m_settings->setFallbacksEnabled(false);
}

// Reads and writes the given INI file instead of the user's default one.
SettingsStore::SettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    m_settings->setFallbacksEnabled(false);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::FileName() const
{
    return m_settings->fileName();
}

QString SettingsStore::ReadText(const QString &key, const QString &fallback) const
{
    const QVariant v = m_settings->value(Key(key));
    if (!v.isValid())
        return fallback;
    // An unquoted value with commas, written by hand, reads as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool SettingsStore::ReadFlag(const QString &key, bool fallback) const
{
    const QVariant v = m_settings->value(Key(key));
    if (!v.isValid())
        return fallback;
    // A present value is true only when its text is exactly "1": "0", "true" and "" all give
    // false. The fallback is used only when the key is missing.
    return ReadText(key, QString()) == QStringLiteral("1");
}

std::int32_t SettingsStore::ReadNumber(const QString &key, std::int32_t fallback) const
{
    const QString text = ReadText(key, QString()).trimmed();
    bool ok = false;
    // Whole numbers are tried first: "3000000000" lies outside 32 bits and gives the fallback, not
    // a saturated value.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole >= INT32_MIN && whole <= INT32_MAX ? static_cast<std::int32_t>(whole) : fallback;
    // Otherwise a real is rounded half to even ("12.5" gives 12, "13.5" gives 14). Text that is
    // neither, the empty text included, gives the fallback.
    const double real = text.toDouble(&ok);
    if (ok && std::isfinite(real) && real > -2147483648.5 && real < 2147483647.5)
        return RoundHalfEven(real);
    return fallback;
}

void SettingsStore::WriteText(const QString &key, const QString &value)
{
    m_settings->setValue(Key(key), value);
}

void SettingsStore::WriteFlag(const QString &key, bool value)
{
    WriteText(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::WriteNumber(const QString &key, std::int32_t value)
{
    WriteText(key, QString::number(value));
}

bool SettingsStore::Flush()
{
    // sync writes pending changes and rereads the file; the status tells whether that worked.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

Settings LoadSettings(const SettingsStore &store, const QString &dialogFolder)
{
    // d only supplies fallbacks; s starts from a fresh Settings, so any field not read here keeps
    // its value.
    const Settings d = DefaultSettings(dialogFolder);
    Settings s;
    s.bGridAlign = store.ReadFlag(QStringLiteral("GRIDALIGN"), d.bGridAlign);
    s.bGridShow = store.ReadFlag(QStringLiteral("GRIDSHOW"), d.bGridShow);
    // Grid width is clamped to 2..50 and autosave to 0..60 however the file was edited; colours
    // are taken as stored.
    s.lGridWidth = std::clamp(store.ReadNumber(QStringLiteral("GRIDWIDTH"), d.lGridWidth), 2, 50);
    s.lGridColor = store.ReadNumber(QStringLiteral("GRIDCOLOR"), d.lGridColor);
    s.bOnFlySelection = store.ReadFlag(QStringLiteral("ONFLYSELECTION"), d.bOnFlySelection);
    s.lDefForeColor = store.ReadNumber(QStringLiteral("DEFFORECOLOR"), d.lDefForeColor);
    s.lDefBackColor = store.ReadNumber(QStringLiteral("DEFBACKCOLOR"), d.lDefBackColor);
    s.bProperties = store.ReadFlag(QStringLiteral("PROPERTIES"), d.bProperties);
    s.bShowPropAfterDraw = store.ReadFlag(QStringLiteral("SHOWPROPAFTERDRAW"), d.bShowPropAfterDraw);
    s.bUseBackup = store.ReadFlag(QStringLiteral("USEBACKUP"), d.bUseBackup);
    s.bCheckBeforeExport = store.ReadFlag(QStringLiteral("CHECKBEFOREEXPORT"), d.bCheckBeforeExport);
    s.bSmartGuides = store.ReadFlag(QStringLiteral("SMARTGUIDES"), d.bSmartGuides);
    s.bDblCustom = store.ReadFlag(QStringLiteral("DBLCUSTOM"), d.bDblCustom);
    s.sLanguage = store.ReadText(QStringLiteral("LANGUAGE"), d.sLanguage);
    s.sAltBrowser = store.ReadText(QStringLiteral("ALTBROWSER"), d.sAltBrowser);
    s.bUseAltBrowser = store.ReadFlag(QStringLiteral("USEALTBROWSER"), d.bUseAltBrowser);
    s.bMax = store.ReadFlag(QStringLiteral("MAX"), d.bMax);
    s.lAutosave = ClampAutosave(store.ReadNumber(QStringLiteral("AUTOSAVE"), d.lAutosave));
    // Any page format other than 1 reads as 0.
    s.iPageFormat = store.ReadNumber(QStringLiteral("PAGEFORMAT"), d.iPageFormat) == 1 ? 1 : 0;
    s.sPageLanguage = store.ReadText(QStringLiteral("PAGELANGUAGE"), d.sPageLanguage).trimmed();
    for (int n = 1; n <= kRecentFileCount; ++n) {
        // Empty slots are skipped, so the list closes its gaps: RECENT1 "a", RECENT2 "", RECENT3
        // "b" give ["a", "b"].
        const QString file = store.ReadText(RecentKey(n), QString());
        if (!file.isEmpty())
            s.sRecentFiles << file;
    }
    s.sRecentOpen = store.ReadText(QStringLiteral("RECENT_OPEN"), d.sRecentOpen);
    s.sRecentSave = store.ReadText(QStringLiteral("RECENT_SAVE"), d.sRecentSave);
    s.sRecentImages = store.ReadText(QStringLiteral("RECENT_IMAGES"), d.sRecentImages);
    s.sRecentExport = store.ReadText(QStringLiteral("RECENT_EXPORT"), d.sRecentExport);
    return s;
}

bool SaveSettings(SettingsStore &store, const Settings &s)
{
    store.WriteFlag(QStringLiteral("GRIDALIGN"), s.bGridAlign);
    store.WriteFlag(QStringLiteral("GRIDSHOW"), s.bGridShow);
    store.WriteNumber(QStringLiteral("GRIDWIDTH"), s.lGridWidth);
    store.WriteNumber(QStringLiteral("GRIDCOLOR"), s.lGridColor);
    store.WriteFlag(QStringLiteral("ONFLYSELECTION"), s.bOnFlySelection);
    store.WriteNumber(QStringLiteral("DEFFORECOLOR"), s.lDefForeColor);
    store.WriteNumber(QStringLiteral("DEFBACKCOLOR"), s.lDefBackColor);
    store.WriteFlag(QStringLiteral("PROPERTIES"), s.bProperties);
    store.WriteFlag(QStringLiteral("SHOWPROPAFTERDRAW"), s.bShowPropAfterDraw);
    store.WriteFlag(QStringLiteral("USEBACKUP"), s.bUseBackup);
    store.WriteFlag(QStringLiteral("CHECKBEFOREEXPORT"), s.bCheckBeforeExport);
    store.WriteFlag(QStringLiteral("SMARTGUIDES"), s.bSmartGuides);
    store.WriteFlag(QStringLiteral("DBLCUSTOM"), s.bDblCustom);
    store.WriteText(QStringLiteral("LANGUAGE"), s.sLanguage);
    store.WriteText(QStringLiteral("ALTBROWSER"), s.sAltBrowser);
    store.WriteFlag(QStringLiteral("USEALTBROWSER"), s.bUseAltBrowser);
    store.WriteFlag(QStringLiteral("MAX"), s.bMax);
    store.WriteNumber(QStringLiteral("AUTOSAVE"), s.lAutosave);
    store.WriteNumber(QStringLiteral("PAGEFORMAT"), s.iPageFormat);
    store.WriteText(QStringLiteral("PAGELANGUAGE"), s.sPageLanguage);
    // Every slot is written, those past the list's end as "", so a shorter list clears the entries
    // a longer one left.
    for (int n = 1; n <= kRecentFileCount; ++n)
        store.WriteText(RecentKey(n), n <= s.sRecentFiles.size() ? s.sRecentFiles.at(n - 1) : QString());
    store.WriteText(QStringLiteral("RECENT_OPEN"), s.sRecentOpen);
    store.WriteText(QStringLiteral("RECENT_SAVE"), s.sRecentSave);
    store.WriteText(QStringLiteral("RECENT_IMAGES"), s.sRecentImages);
    store.WriteText(QStringLiteral("RECENT_EXPORT"), s.sRecentExport);
    // The result comes only from the final sync; the writes before it report nothing.
    return store.Flush();
}

void ResetSettings(Settings &s)
{
    // A fresh Settings, not DefaultSettings: recent files, recent folders, bProperties and bMax
    // are left as they are.
    const Settings d;
    s.bGridAlign = d.bGridAlign;
    s.bGridShow = d.bGridShow;
    s.bOnFlySelection = d.bOnFlySelection;
    s.bShowPropAfterDraw = d.bShowPropAfterDraw;
    s.lGridWidth = d.lGridWidth;
    s.lGridColor = d.lGridColor;
    s.bUseBackup = d.bUseBackup;
    s.bCheckBeforeExport = d.bCheckBeforeExport;
    s.bSmartGuides = d.bSmartGuides;
    s.bDblCustom = d.bDblCustom;
    s.sAltBrowser = d.sAltBrowser;
    s.bUseAltBrowser = d.bUseAltBrowser;
    s.sLanguage = d.sLanguage;
    s.lAutosave = d.lAutosave;
    s.iPageFormat = d.iPageFormat;
    s.sPageLanguage = d.sPageLanguage;
    s.lDefForeColor = d.lDefForeColor;
    s.lDefBackColor = d.lDefBackColor;
}

bool IsFirstStartOfVersion(const SettingsStore &store)
{
    // A missing key reads as "1", so a first start is seen until MarkFirstStartDone writes "0";
    // any other stored text means not the first start.
    return store.ReadText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("1")) == QStringLiteral("1");
}

void MarkFirstStartDone(SettingsStore &store)
{
    store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
}

std::int32_t LoadPropDim(const SettingsStore &store)
{
    // Falls back to kDefaultPropDim when the value is missing, then keeps the width within
    // 168..300.
    return ClampPropDim(store.ReadNumber(QString::fromLatin1(kKeyPropDim), kDefaultPropDim));
}

} // namespace qob
