// The language file that comes with the program lists every caption and tool
// tip of the property dialogs, word for word as the dialogs show them.
#include "PageBuilder.h"
#include "TestSupport.h"

#include "generate/modExport.h"
#include "model/clsSpecPicture.h"
#include "properties/frmEvents.h"
#include "properties/frmExport.h"
#include "properties/frmHTMLEditor.h"
#include "properties/frmPageProp.h"
#include "properties/frmPicEffect.h"
#include "properties/frmPicture.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/TempFolder.h"
#include "services/ui/TranslateForm.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qob;

class TestDialogLanguage : public QObject {
    Q_OBJECT
private slots:
    void englishFileListsEveryDialog_data();
    void englishFileListsEveryDialog();
};

// One row per dialog, and the row tag is the form name. The test body uses that name as the
// language-file section to look in, and it also compares it with the dialog's objectName.
void TestDialogLanguage::englishFileListsEveryDialog_data()
{
    QTest::addColumn<QString>("form");
    for (const char *form : {"frmPicEffect", "frmPicture", "frmEvents", "frmPageProp", "frmHTMLEditor", "frmExport"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

// Each text that CollectFormTexts finds on the built dialog is looked up under the form's section.
// Keys listed in computed must have no entry. Keys whose built-in text is empty are skipped. Every
// other key needs an entry equal to its trimmed text.
void TestDialogLanguage::englishFileListsEveryDialog()
{
    QFETCH(QString, form);
    qobtest::RecordingInteraction ui;
    LanguageDictionary dict;
    const QString folder = QStringLiteral(QOB_SHARE_DIR) + QStringLiteral("/lang");
    // Loading must succeed and must report no errors through ui. Otherwise later empty lookups
    // would show up as missing keys rather than a missing file.
    QVERIFY(dict.LoadLanguageFile(folder, QStringLiteral("English.lng"), ui));
    QVERIFY(ui.errors.isEmpty());

    QTemporaryDir dir;
    TempFolder temp(dir.filePath(QStringLiteral("tmp")));
    Settings settings;
    clsPage page;
    // The picture object at 0,0, sized 10 by 10, gives the picture, effect and events dialogs
    // something to edit.
    clsObjInfo &picture = qobtest::AddObject(page, kTypePicture, QStringLiteral("pic1"), 0, 0, 10, 10);
    ExportEnvironment env{ui};
    // Texts the dialogs make at run time from the object they edit: they
    // must have no entry.
    QStringList computed;
    std::unique_ptr<QWidget> dialog;
    if (form == QLatin1String("frmPicEffect")) {
        dialog = std::make_unique<frmPicEffect>(picture, ui);
        computed = {"lblSource.Caption", "lblPerc1.Caption", "lblPerc2.Caption"};
    } else if (form == QLatin1String("frmPicture")) {
        dialog = std::make_unique<frmPicture>(picture, settings, temp, ui);
        computed = {"lblId.Caption"};
    } else if (form == QLatin1String("frmEvents")) {
        dialog = std::make_unique<frmEvents>(page, &picture, *EventsOf(picture), ui);
        computed = {"lblSource.Caption"};
    } else if (form == QLatin1String("frmPageProp")) {
        dialog = std::make_unique<frmPageProp>(page, settings, temp, ui);
    } else if (form == QLatin1String("frmHTMLEditor")) {
        dialog = std::make_unique<frmHTMLEditor>(QString());
    } else {
        dialog = std::make_unique<frmExport>(page, settings, env);
    }
    // The objectName must match the row name, because the lookups below use it as the section
    // name.
    QCOMPARE(dialog->objectName(), form);

    const QList<FormText> builtIn = CollectFormTexts(dialog.get());
    int covered = 0;
    for (const FormText &ft : builtIn) {
        const QString value = dict.LanguageValue(form, ft.key, QString());
        if (computed.contains(ft.key)) {
            QVERIFY2(value.isEmpty(), qPrintable(ft.key));
            continue;
        }
        if (ft.text.isEmpty())
            continue;
        QVERIFY2(!value.isEmpty(), qPrintable(ft.key));
        // A language file cannot keep blanks around a value (" Parameters ").
        QCOMPARE(QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("[CR]")), ft.text.trimmed());
        ++covered;
    }
    // At least three texts must really be compared. Without this, a dialog whose texts were all
    // skipped or computed would pass.
    QVERIFY(covered >= 3);
}

QTEST_MAIN(TestDialogLanguage)
#include "tst_dialog_language.moc"
