// Translating forms by control name, control arrays, and the shipped
// English language file against the built-in captions of every form.
#include "TestSupport.h"
#include "../editor/EditorFixture.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "editor/frmAbout.h"
#include "editor/frmEditor.h"
#include "editor/frmRecovery.h"
#include "properties/frmProperties.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmColors.h"
#include "services/ui/frmSettings.h"
#include "services/ui/frmShowMessage.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace qob;

namespace {

// Builds the path to the shipped English language file under the share directory compiled in as
// QOB_SHARE_DIR.
QString EnglishFile()
{
    return QStringLiteral(QOB_SHARE_DIR) + QStringLiteral("/lang/English.lng");
}

// Returns an empty array when the file cannot be opened, so a missing file reaches LoadFromBytes
// as empty input and is caught only by a later IsEmpty check.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A form with one control of every kind, built as designed: each caption
// and tool tip is "designed".
struct TestForm {
    // The form is the Qt parent of every control made below, so destroying this pointer also
    // destroys all of them when the TestForm goes out of scope.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();

    // Creates a child of the form, names it and sets its control-array index; the default of -1
    // marks a control outside any array, whose key then carries no "(n)" suffix.
    template <typename T>
    T *Add(const char *name, int index = -1)
    {
        auto *w = new T(form.get());
        w->setObjectName(QLatin1String(name));
        SetControlIndex(w, index);
        return w;
    }

    // Both optKind buttons share one name and differ only by index 0 and 1, so a lookup must match
    // the index as well as the name; the QDialog and its label exist to check that translation
    // stops at another window.
    TestForm()
    {
        form->setObjectName(QStringLiteral("frmTest"));
        form->setWindowTitle(QStringLiteral("designed"));
        Add<QLabel>("lblPlain")->setText(QStringLiteral("designed"));
        Add<QCheckBox>("chkOption")->setText(QStringLiteral("designed"));
        Add<QRadioButton>("optKind", 0)->setText(QStringLiteral("designed"));
        Add<QRadioButton>("optKind", 1)->setText(QStringLiteral("designed"));
        Add<QGroupBox>("fraGroup")->setTitle(QStringLiteral("designed"));
        Add<ctlButton>("btnGo")->SetCaption(QStringLiteral("designed"));
        Add<ctlButtonImage>("picSpec", 2);
        Add<ctlFlatCombo>("cmbList");
        Add<ctlNumInc>("txtNumber");
        Add<QLineEdit>("txtLine")->setText(QStringLiteral("designed"));
        Add<QWidget>("picBox");
        auto *bar = new QMenuBar(form.get());
        QMenu *menu = bar->addMenu(QStringLiteral("designed"));
        menu->setObjectName(QStringLiteral("mnuFile"));
        QAction *open = menu->addAction(QStringLiteral("designed"));
        open->setObjectName(QStringLiteral("mnuOpen"));
        // Another window owned by the form is a form of its own.
        auto *child = new QDialog(form.get());
        auto *inner = new QLabel(QStringLiteral("designed"), child);
        inner->setObjectName(QStringLiteral("lblInner"));
        // The search is recursive, so the dialog's label and the inner parts of composite controls
        // also get a "designed" tip; QActions are not widgets and get none.
        for (QWidget *w : form->findChildren<QWidget *>())
            w->setToolTip(QStringLiteral("designed"));
    }

    // Linear search over all descendants, the dialog's children included, matching both object
    // name and control index; returns the first match, or nullptr when nothing matches.
    QObject *Find(const QString &name, int index) const
    {
        for (QObject *o : form->findChildren<QObject *>()) {
            if (o->objectName() == name && ControlIndex(o) == index)
                return o;
        }
        return nullptr;
    }
};

// Reads the visible text by trying each kind in turn; a kind with no caption reports "designed",
// the same placeholder the data table uses for "unchanged".
QString CaptionOf(QObject *o)
{
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return g->title();
    if (auto *b = qobject_cast<ctlButton *>(o))
        return b->Caption();
    if (auto *m = qobject_cast<QMenu *>(o))
        return m->title();
    if (auto *a = qobject_cast<QAction *>(o))
        return a->text();
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    return QStringLiteral("designed");
}

// Non-widgets such as a menu action report "designed", so their expected tip in the table checks
// nothing about the action itself.
QString ToolTipOf(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    return w ? w->toolTip() : QStringLiteral("designed");
}

} // namespace

class TestTranslate : public QObject {
    Q_OBJECT
private slots:
    void controlKeyName();
    void translateByName_data();
    void translateByName();
    void formCaptionAndBlankValues();
    void hostileFileChangesNothing();
    void englishFileRoundTripsEveryForm();
    void capitalsLanguageTranslatesOptions();
};

// The key is the object name, plus "(n)" for any index n of 0 or more; index 0 still gets its
// suffix, and setting -1 removes it again.
void TestTranslate::controlKeyName()
{
    QLabel plain;
    plain.setObjectName(QStringLiteral("lblShowGrid"));
    QCOMPARE(ControlKeyName(&plain), QStringLiteral("lblShowGrid"));
    QWidget member;
    member.setObjectName(QStringLiteral("picSpec"));
    SetControlIndex(&member, 2);
    QCOMPARE(ControlIndex(&member), 2);
    QCOMPARE(ControlKeyName(&member), QStringLiteral("picSpec(2)"));
    SetControlIndex(&member, 0);
    QCOMPARE(ControlKeyName(&member), QStringLiteral("picSpec(0)"));
    SetControlIndex(&member, -1);
    QCOMPARE(ControlKeyName(&member), QStringLiteral("picSpec"));
}

// Each row names a control and its index and gives the caption and tip expected after translation;
// "designed" means the text must stay as built.
void TestTranslate::translateByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("label") << "lblPlain" << -1 << "Caption lblPlain" << "Tip lblPlain";
    QTest::newRow("check box") << "chkOption" << -1 << "Caption chkOption" << "Tip chkOption";
    QTest::newRow("array member 0") << "optKind" << 0 << "Caption optKind(0)" << "Tip optKind(0)";
    QTest::newRow("array member 1") << "optKind" << 1 << "Caption optKind(1)" << "Tip optKind(1)";
    QTest::newRow("frame") << "fraGroup" << -1 << "Caption fraGroup" << "Tip fraGroup";
    QTest::newRow("flat button") << "btnGo" << -1 << "Caption btnGo" << "Tip btnGo";
    QTest::newRow("image button in an array: tip only") << "picSpec" << 2 << "designed" << "Tip picSpec(2)";
    QTest::newRow("flat combo: tip only") << "cmbList" << -1 << "designed" << "Tip cmbList";
    QTest::newRow("number spinner: tip only") << "txtNumber" << -1 << "designed" << "Tip txtNumber";
    QTest::newRow("picture box: tip only") << "picBox" << -1 << "designed" << "Tip picBox";
    QTest::newRow("text box: nothing") << "txtLine" << -1 << "designed" << "designed";
    QTest::newRow("menu") << "mnuFile" << -1 << "Caption mnuFile" << "designed";
    QTest::newRow("menu entry") << "mnuOpen" << -1 << "Caption mnuOpen" << "designed";
    QTest::newRow("inside of a spinner: nothing") << "btnUp" << -1 << "designed" << "designed";
}

void TestTranslate::translateByName()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);

    TestForm t;
    // Every key the file could name, in mixed case; the section name too.
    QByteArray file = "[FRMTEST]\r\n";
    for (const char *key : {"lblPlain", "chkOption", "optKind(0)", "optKind(1)", "fraGroup", "btnGo", "picSpec(2)",
                            "cmbList", "txtNumber", "picBox", "txtLine", "mnuFile", "mnuOpen", "btnUp", "lblInner"}) {
        file += QByteArray(key).toUpper() + ".caption=Caption " + key + "\r\n";
        file += QByteArray(key) + ".ToolTipText=Tip " + key + "\r\n";
    }
    LanguageDictionary dict;
    dict.LoadFromBytes(file);

    // btnUp is looked up inside the number spinner rather than through Find; the file names it,
    // yet the table expects it untouched.
    QObject *o = name == QStringLiteral("btnUp") ? t.form->findChild<ctlNumInc *>()->findChild<QObject *>(name)
                                                 : t.Find(name, index);
    QVERIFY2(o, qPrintable(name));
    // Taken before translation so that "designed" rows compare with whatever the control was built
    // with.
    const QString designedCaption = CaptionOf(o);
    TranslateForm(t.form.get(), dict);
    // "designed" in the table: the caption stays as it was built.
    QCOMPARE(CaptionOf(o), caption == QStringLiteral("designed") ? designedCaption : caption);
    QCOMPARE(ToolTipOf(o), toolTip);
    // The window the form owns is left alone.
    QCOMPARE(t.form->findChild<QLabel *>(QStringLiteral("lblInner"))->text(), QStringLiteral("designed"));
}

// Checks four rules: "[CR]" in a value becomes a line break, an empty value leaves the built
// caption, the first of two entries for one key wins, and entries under another section are
// ignored.
void TestTranslate::formCaptionAndBlankValues()
{
    TestForm t;
    LanguageDictionary dict;
    dict.LoadFromBytes("[frmTest]\r\nfrmTest.Caption=First[CR]Second\r\n"
                       "lblPlain.Caption=\r\n"
                       "chkOption.Caption=Two[CR]lines\r\n"
                       "chkOption.Caption=Second entry loses\r\n"
                       "[OTHER]\r\nbtnGo.Caption=wrong section\r\n");
    TranslateForm(t.form.get(), dict);
    QCOMPARE(t.form->windowTitle(), QStringLiteral("First\nSecond"));
    QCOMPARE(CaptionOf(t.Find(QStringLiteral("lblPlain"), -1)), QStringLiteral("designed"));
    QCOMPARE(CaptionOf(t.Find(QStringLiteral("chkOption"), -1)), QStringLiteral("Two\nlines"));
    QCOMPARE(CaptionOf(t.Find(QStringLiteral("btnGo"), -1)), QStringLiteral("designed"));

    // The texts come back in language-file form.
    const QList<FormText> texts = CollectFormTexts(t.form.get());
    QCOMPARE(texts.first().key, QStringLiteral("frmTest.Caption"));
    QCOMPARE(texts.first().text, QStringLiteral("First[CR]Second"));
    bool found = false;
    for (const FormText &ft : texts)
        found = found || (ft.key == QStringLiteral("optKind(1).ToolTipText") && ft.text == QStringLiteral("designed"));
    QVERIFY(found);
}

// Feeds 70000 bytes made by the formula (i * 7919) mod 256, then an unclosed section header, a
// line with no key, an empty section name and a key made of an index alone; the form's texts must
// be identical afterwards, entry for entry in the same order.
void TestTranslate::hostileFileChangesNothing()
{
    TestForm t;
    const QList<FormText> before = CollectFormTexts(t.form.get());
    QByteArray junk;
    for (int i = 0; i < 70000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    junk += "\n[frmTest\n=novalue\n[]\n(0).Caption=x\n";
    LanguageDictionary dict;
    dict.LoadFromBytes(junk);
    TranslateForm(t.form.get(), dict);
    const QList<FormText> after = CollectFormTexts(t.form.get());
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        QCOMPARE(after.at(i).text, before.at(i).text);
}

// The form's built-in texts all stand in the dictionary word for word, and
// translating the form with it changes none of them. The texts named in
// `computed` are made at run time and must have no entry.
static void RoundTrip(QWidget *form, const LanguageDictionary &dict, const QStringList &computed = {})
{
    // The form's object name is the section in which its keys are looked up.
    const QString section = form->objectName();
    const QList<FormText> builtIn = CollectFormTexts(form);
    int covered = 0;
    for (const FormText &ft : builtIn) {
        // A missing entry comes back as the empty default, which the checks below treat as "no
        // entry".
        const QString value = dict.LanguageValue(section, ft.key, QString());
        // Texts made at run time must have no entry, or translating would overwrite them with a
        // fixed string.
        if (computed.contains(ft.key)) {
            QVERIFY2(value.isEmpty(), qPrintable(section + QLatin1Char(' ') + ft.key));
            continue;
        }
        // Empty built-in texts need no entry and are not counted.
        if (ft.text.isEmpty())
            continue;
        QVERIFY2(!value.isEmpty(), qPrintable(section + QLatin1Char(' ') + ft.key));
        // Any "\r\n" in the dictionary value is turned into "[CR]" so a multi-line entry compares
        // equal to the collected text.
        QCOMPARE(QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("[CR]")), ft.text);
        ++covered;
    }
    // Requiring at least two checked texts makes a form whose section is absent, or which yields
    // no texts at all, fail instead of passing with nothing checked.
    QVERIFY2(covered >= 2, qPrintable(section));
    TranslateForm(form, dict);
    const QList<FormText> translated = CollectFormTexts(form);
    // Translating with the file's own texts must change neither the list of keys, its order, nor
    // any text.
    QCOMPARE(translated.size(), builtIn.size());
    for (qsizetype i = 0; i < translated.size(); ++i) {
        QCOMPARE(translated.at(i).key, builtIn.at(i).key);
        QCOMPARE(translated.at(i).text, builtIn.at(i).text);
    }
}

void TestTranslate::englishFileRoundTripsEveryForm()
{
    LanguageDictionary dict;
    qobtest::RecordingInteraction ui;
    // The directory and the file name are passed separately; any problem reported through the
    // recording interaction fails the test.
    QVERIFY(dict.LoadLanguageFile(QFileInfo(EnglishFile()).absolutePath(), QStringLiteral("English.lng"), ui));
    QVERIFY(ui.errors.isEmpty());
    // Looks up message "0004" with "?" as the fallback when the entry is missing.
    QCOMPARE(dict.TranslateMessage(QStringLiteral("0004"), QStringLiteral("?")), QStringLiteral("Attention"));

    Settings settings = DefaultSettings(QStringLiteral("/tmp"));
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.push_back(std::make_unique<frmSettings>(settings, QString()));
    forms.push_back(std::make_unique<frmColors>(255));
    forms.push_back(std::make_unique<frmShowMessage>(QStringLiteral("report")));
    forms.push_back(std::make_unique<frmRecovery>(std::vector<RecoveryEntry>{}));
    for (const auto &form : forms) {
        RoundTrip(form.get(), dict);
        // A failed check inside RoundTrip returns only from RoundTrip, so the test must stop here
        // itself instead of going on to the next form.
        if (QTest::currentTestFailed())
            return;
    }

    // The frame as it is translated at start, in the built-in language and
    // with no editor window yet; then an editor window and the about box.
    EditorFixture f;
    // Loading with an empty path leaves the built-in language active and opens no editor window,
    // which the next two checks confirm.
    QVERIFY(f.frame->Load(QString()));
    QVERIFY(f.context->language.IsEmpty());
    QVERIFY(f.frame->EditorWindows().isEmpty());
    RoundTrip(f.frame.get(), dict);
    if (QTest::currentTestFailed())
        return;
    RoundTrip(f.frame->Properties(), dict);
    if (QTest::currentTestFailed())
        return;
    frmEditor *editor = f.frame->NewEditorWindow();
    QVERIFY(editor);
    // The editor window's caption is made at run time, so it must have no entry in the file.
    RoundTrip(editor, dict, {QStringLiteral("frmEditor.Caption")});
    if (QTest::currentTestFailed())
        return;
    // Version line, translator and web address are not designed texts.
    frmAbout about(*f.context);
    // Passed as computed keys so that the file must hold no entries for them.
    RoundTrip(&about, dict,
              {QStringLiteral("lblVersion.Caption"), QStringLiteral("lblTranslatedBy.Caption"),
               QStringLiteral("imgLogo.ToolTipText")});
}

void TestTranslate::capitalsLanguageTranslatesOptions()
{
    LanguageDictionary dict;
    // The capitals file comes from the test data tree; an unreadable file gives empty bytes and an
    // empty dictionary.
    dict.LoadFromBytes(ReadAll(qobtest::DataPath(QStringLiteral("ui/lang/English (capitals).lng"))));
    QVERIFY(!dict.IsEmpty());
    Settings settings = DefaultSettings(QStringLiteral("/tmp"));
    frmSettings form(settings, QString());
    TranslateForm(&form, dict);
    QCOMPARE(form.windowTitle(), QStringLiteral("OPTIONS & SETTINGS"));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("lblShowGrid"))->text(), QStringLiteral("SHOW GRID"));
    QCOMPARE(form.btnOk()->Caption(), QStringLiteral("OK"));
    // Besides control captions, the dictionary's word list must also be loaded from this file.
    QCOMPARE(dict.Words().sTrue, QStringLiteral("TRUE"));
}

QTEST_MAIN(TestTranslate)
#include "tst_ui_translate.moc"
