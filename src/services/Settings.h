#pragma once
// The user's preferences and remembered folders and files.
//
// They are stored as text values in an INI file (QSettings, INI format),
// application "QOB Editor", section "Settings", one key per value: a flag is
// "1" or "0" and is true exactly when the stored text is "1"; numbers and
// colours (0x00BBGGRR) are decimal text. A missing value gives the default.
//
// `Settings` is the in-memory copy the application context holds: the frame
// fills it with LoadSettings when it starts and writes it back with
// SaveSettings when it closes; everything in between reads and changes it.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QSettings;

namespace qob {

inline constexpr const char *kBuiltInLanguage = "English - Built In";

// Number of remembered project files ("RECENT1" ... "RECENT4").
inline constexpr int kRecentFileCount = 4;

struct Settings {
    bool bGridAlign = true;          // "GRIDALIGN"
    bool bGridShow = true;           // "GRIDSHOW"
    std::int32_t lGridWidth = 5;     // "GRIDWIDTH", pixels, kept within 2..50
    std::int32_t lGridColor = 0xCCCCCC;    // "GRIDCOLOR"
    bool bOnFlySelection = true;     // "ONFLYSELECTION"
    std::int32_t lDefForeColor = 0xFF8080; // "DEFFORECOLOR"
    std::int32_t lDefBackColor = 0;        // "DEFBACKCOLOR"
    bool bProperties = false;        // "PROPERTIES": the properties panel is pinned
    bool bShowPropAfterDraw = true;  // "SHOWPROPAFTERDRAW"
    bool bUseBackup = false;         // "USEBACKUP"
    // "CHECKBEFOREEXPORT": Export and Export Fast check the page first and
    // show what they find before anything is written.
    bool bCheckBeforeExport = false;
    // "SMARTGUIDES": objects moved or resized with the mouse snap to the
    // edges and centres of the others (Alt held turns it off for a drag).
    bool bSmartGuides = true;
    bool bDblCustom = true;          // "DBLCUSTOM"
    QString sLanguage = QString::fromLatin1(kBuiltInLanguage); // "LANGUAGE"
    QString sAltBrowser;             // "ALTBROWSER"
    bool bUseAltBrowser = false;     // "USEALTBROWSER"
    bool bMax = true;                // "MAX": the frame is maximised
    // "AUTOSAVE": minutes from a change to the autosave of a page with
    // changes not yet saved, kept within 0..60; 0 turns autosave off.
    std::int32_t lAutosave = 2;
    // "PAGEFORMAT": the page format of a page not yet exported in this
    // session, 0 classic (HTML 4) or 1 modern (HTML5), as clsExport's
    // kFormatClassic and kFormatModern; any other stored value reads as 0.
    std::int32_t iPageFormat = 0;
    // "PAGELANGUAGE": the language tag of modern pages ("en", "pt-BR");
    // empty: the user's locale.
    QString sPageLanguage;
    // "RECENT1" ... "RECENT4": most recent first, no empty entries, at most four.
    QStringList sRecentFiles;
    // Last folders of the dialogs; a new user's start in the documents folder.
    QString sRecentOpen;             // "RECENT_OPEN"
    QString sRecentSave;             // "RECENT_SAVE"
    QString sRecentImages;           // "RECENT_IMAGES"
    QString sRecentExport;           // "RECENT_EXPORT"
};

// The defaults of a fresh user account; the remembered folders are dialogFolder.
Settings DefaultSettings(const QString &dialogFolder);

// Where the file dialogs of a new user start: the user's documents folder,
// or the home folder when there is no documents folder. Never the
// program's own folder, which is no place for the user's files.
QString UserDocumentsFolder();

// The grid width the options dialog stores for a typed number: rounded (halves
// to even), then kept within 2..50.
std::int32_t ClampGridWidth(double typed);

// The autosave interval the options dialog stores for a typed number of
// minutes: rounded (halves to even), then kept within 0..60.
std::int32_t ClampAutosave(double typed);

// The properties panel's width ("PROPDIM"), kept within 168..300.
std::int32_t ClampPropDim(std::int32_t width);

// Where the values are stored.
class SettingsStore {
public:
    // The user's settings file: "QOB Editor/QOB Editor.ini" in the user's
    // configuration folder.
    SettingsStore();
    // Any INI file (tests, portable installs).
    explicit SettingsStore(const QString &iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString FileName() const;

    // The stored text, or `fallback` when the key is missing.
    QString ReadText(const QString &key, const QString &fallback) const;
    // True exactly when the stored text is "1"; `fallback` when missing.
    bool ReadFlag(const QString &key, bool fallback) const;
    // The stored number; `fallback` when missing or not a number in the 32-bit
    // range (a real number is rounded, halves to even).
    std::int32_t ReadNumber(const QString &key, std::int32_t fallback) const;

    void WriteText(const QString &key, const QString &value);
    void WriteFlag(const QString &key, bool value);
    void WriteNumber(const QString &key, std::int32_t value);

    // Writes pending changes to disk; false when the file could not be written.
    bool Flush();

private:
    std::unique_ptr<QSettings> m_settings;
};

// Reads the keys "GRIDALIGN" to "RECENT_EXPORT" and "RECENT1" ... "RECENT4"
// (empty values skipped). The grid width is kept within 2..50. The caller
// maximises the frame when bMax is set.
Settings LoadSettings(const SettingsStore &store, const QString &dialogFolder);

// Writes the same keys; bMax must hold the frame's current state. "RECENT1" ...
// take the first four recent files and "" fills the remaining slots.
// Returns false when the file could not be written.
bool SaveSettings(SettingsStore &store, const Settings &settings);

// The options dialog's "Reset": every value the dialog shows, and the default
// fore and back colours, go back to their defaults.
void ResetSettings(Settings &settings);

// "FIRST_1_6_0_90_ENH": true while it is "1" or missing (first start of this
// version); MarkFirstStartDone stores "0".
bool IsFirstStartOfVersion(const SettingsStore &store);
void MarkFirstStartDone(SettingsStore &store);

// Values kept by single windows, read when they load and written when they close.
inline constexpr const char *kKeyPropDim = "PROPDIM";           // default 168, 168..300
inline constexpr const char *kKeyLabelBackColor = "LBL_BACKCOLOR"; // default white
inline constexpr const char *kKeyLabelSelColor = "LBL_SELCOLOR";   // default yellow
inline constexpr std::int32_t kDefaultPropDim = 168;
inline constexpr std::int32_t kDefaultLabelBackColor = 16777215;
inline constexpr std::int32_t kDefaultLabelSelColor = 65535;

// "PROPDIM" as the properties panel reads it: default 168, kept within 168..300.
std::int32_t LoadPropDim(const SettingsStore &store);

} // namespace qob
