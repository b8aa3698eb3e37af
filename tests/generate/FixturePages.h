#pragma once
// The pages that the generation tests export, built in code: each is small
// and stands for one group of what a page can hold. The checks that run
// over every page (validity, same look in both formats) take them as rows.
#include "ExportFixture.h"
#include "model/LabelTextFormat.h"
#include "project/ProjectReader.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QList>

namespace qobtest {

// An entry of an events string: its fields, then the end of the entry.
inline QString EventEntry(const QStringList &fields)
{
    return fields.join(QChar(6)) + QChar(5);
}

// A page with one object of every kind and the awkward cases next to them.
inline void BuildShowcase(qob::clsPage &page)
{
    using namespace qob;
    clsObjInfo &r1 = AddObject(page, kTypeRect, QStringLiteral("r1"), 10, 20, 100, 50);
    r1.Rect()->iBorderWidth = 2;
    r1.Rect()->lBorderColor = 0x0000FF;
    r1.Rect()->lBackColor = 0x00FF00;

    clsObjInfo &r2 = AddObject(page, kTypeRect, QStringLiteral("r2"), 0, 100, 40, 30);
    r2.Rect()->bTransparent = true;
    r2.oShadow.iShadowWidth = 3;

    clsObjInfo &r3 = AddObject(page, kTypeRect, QStringLiteral("r3"), 0, 0, 10, 10);
    r3.Rect()->bTransparent = true;
    r3.Rect()->iBorderWidth = 0;
    r3.oShadow.iShadowWidth = 5;

    clsObjInfo &r4 = AddObject(page, kTypeRect, QStringLiteral("r4"), 50, 60, 20, 10);
    r4.Rect()->iBorderWidth = 0;
    r4.oShadow.iShadowWidth = 4;
    r4.oShadow.iShadowGrade = 135;

    clsObjInfo &lab = AddObject(page, kTypeLabel, QStringLiteral("lab"), 200, 10, 120, 30);
    lab.Label()->sFormattedText = QStringLiteral("Hello");
    lab.Label()->iTextAlign = 1;
    lab.oShadow.iShadowWidth = 2;
    lab.oShadow.lShadowColor = 8421504;

    AddObject(page, kTypeLabel, QStringLiteral("empty"), 0, 0, 10, 10).oShadow.iShadowWidth = 2;

    clsObjInfo &pic = AddPicture(page, QStringLiteral("pic"), 300, 200, 40, 30);
    pic.Picture()->sAName = QStringLiteral("top");
    pic.Picture()->sAltText = QStringLiteral("A photo");
    pic.oShadow.iShadowWidth = 1;

    clsObjInfo &nopic = AddObject(page, kTypePicture, QStringLiteral("nopic"), 0, 0, 10, 10);
    nopic.oShadow.iShadowWidth = 2;

    clsObjInfo &txt = AddObject(page, kTypeText, QStringLiteral("txt"), 10, 300, 150, 22);
    clsSpecText *t = txt.Text();
    t->iType = 2;
    t->sText = QStringLiteral("secret");
    t->bFontBold = t->bFontItalic = t->bFontUnderline = t->bFontStrikeout = true;
    t->bDisabled = true;
    t->iFontSize = 12;
    t->sFontName = QStringLiteral("Arial");

    clsObjInfo &btn = AddObject(page, kTypeButton, QStringLiteral("btn"), 10, 330, 80, 24);
    btn.Button()->iType = 1;
    btn.Button()->sText = QStringLiteral("Send");
    btn.Button()->bFontStrikeout = true;
    btn.oShadow.iShadowWidth = 2;
    btn.oShadow.iShadowGrade = 0;

    clsObjInfo &html = AddObject(page, kTypeHTML, QStringLiteral("html"), 400, 0, 100, 100);
    html.HTML()->sText = QStringLiteral("<b>raw \"HTML\" & more</b>");
    html.HTML()->iOverflow = 3;
    html.bVisibleForHTML = false;

    auto inner = std::make_shared<clsPage>();
    inner->sPrefix = QStringLiteral("p1");
    clsObjInfo &box = AddObject(*inner, kTypeRect, QStringLiteral("box"), 20, 30, 10, 10);
    box.Rect()->iBorderWidth = 0;
    AddPicture(*inner, QStringLiteral("pic"), 50, 30, 10, 10);
    AddImport(page, QStringLiteral("imp"), 100, 100, inner, 20, 30);
}

// A format in a face installed on the test machines.
inline qob::TextFormat Face(const QString &face, int size, qint32 colour = 0)
{
    qob::TextFormat f;
    f.sFace = face;
    f.iSize = size;
    f.lColor = colour;
    return f;
}

// Labels: several faces, sizes, colours and styles, the three alignments,
// links, shadows, a background colour, line breaks, and both ways of
// writing a label (laid out line by line, and as plain runs).
inline void BuildLabels(qob::clsPage &page)
{
    using namespace qob;
    const QString sans = QStringLiteral("DejaVu Sans");
    const QString serif = QStringLiteral("Liberation Serif");

    FormattedTextWriter mixed;
    TextFormat bold = Face(sans, 12, 0x0000C0);
    bold.bBold = true;
    mixed.Append(bold, u"Bold red title");
    mixed.Append(Face(serif, 10), u"\r\nand a second line in a serif face that wraps");
    TextFormat italic = Face(serif, 14, 0x008000);
    italic.bItalic = true;
    mixed.Append(italic, u" green italic");
    for (int exportType : {0, 1}) {
        clsObjInfo &o = AddObject(page, kTypeLabel, exportType == 0 ? QStringLiteral("complex") : QStringLiteral("simple"),
                                  10, 10 + 90 * exportType, 220, 80);
        o.Label()->sFormattedText = mixed.Text();
        o.Label()->iExportType = exportType;
    }

    FormattedTextWriter linked;
    linked.Append(Face(sans, 10), u"See ");
    TextFormat link = Face(sans, 10, 0xFF0000);
    link.sHref = QStringLiteral("next.htm");
    link.sTarget = QStringLiteral("_blank");
    link.bUnderline = true;
    linked.Append(link, u"the next page");
    linked.Append(Face(sans, 10), u" now");
    for (int align : {1, 2}) {
        clsObjInfo &o = AddObject(page, kTypeLabel, QStringLiteral("align%1").arg(align), 250, 10 + 40 * align, 200, 30);
        o.Label()->sFormattedText = linked.Text();
        o.Label()->iTextAlign = align;
        o.Label()->iExportType = align - 1;
        o.oShadow.iShadowWidth = qint16(align + 1);
        o.oShadow.iShadowGrade = qint16(align == 1 ? 315 : 135);
        o.oShadow.lShadowColor = 0x808080;
        o.Label()->sShadowedText = BuildShadowedText(o.Label()->sFormattedText, o.oShadow);
    }

    FormattedTextWriter marked;
    TextFormat struck = Face(serif, 16, 0x804000);
    struck.bStrike = true;
    struck.bTransparent = false;
    struck.lBackColor = 0x80FFFF;
    marked.Append(struck, u"Struck on yellow");
    clsObjInfo &o = AddObject(page, kTypeLabel, QStringLiteral("marked"), 250, 150, 200, 40);
    o.Label()->sFormattedText = marked.Text();
}

// Events: the page's own, those of pictures (with roll-over and roll-click
// images), of text inputs and buttons, and of a link inside a label; every
// action kind, hidden objects that events show.
inline void BuildEvents(qob::clsPage &page)
{
    using namespace qob;
    const QString sans = QStringLiteral("DejaVu Sans");
    clsObjInfo &box = AddObject(page, kTypeRect, QStringLiteral("box"), 10, 10, 60, 40);
    box.oShadow.iShadowWidth = 3;
    clsObjInfo &note = AddObject(page, kTypeLabel, QStringLiteral("note"), 100, 10, 150, 20);
    FormattedTextWriter text;
    TextFormat link = Face(sans, 10);
    link.sEvents = EventEntry({"onClick", "Hide", "note"});
    text.Append(Face(sans, 10), u"Shown on ");
    text.Append(link, u"load");
    note.Label()->sFormattedText = text.Text();
    note.bVisibleForHTML = false;

    clsObjInfo &pic = AddPicture(page, QStringLiteral("pic"), 10, 80, 40, 30);
    pic.Picture()->sRollOverImage = QStringLiteral("over");
    pic.Picture()->sRollClickImage = QStringLiteral("click");
    pic.Picture()->sALinkTo = QStringLiteral("next.htm");
    pic.Picture()->sAltText = QStringLiteral("Roll over me");
    pic.Picture()->sEvents = EventEntry({"onMouseOver", "Show", "box"});
    AddPicture(page, QStringLiteral("over"), 60, 80, 40, 30, qRgb(0, 0, 255)).bVisibleForHTML = false;
    AddPicture(page, QStringLiteral("click"), 110, 80, 40, 30, qRgb(0, 160, 0)).bVisibleForHTML = false;

    clsObjInfo &txt = AddObject(page, kTypeText, QStringLiteral("name"), 10, 130, 160, 22);
    txt.Text()->sText = QStringLiteral("Your name");
    txt.Text()->sFontName = sans;
    txt.Text()->sEvents = EventEntry({"onFocus", "Hide", "box"}) + EventEntry({"onBlur", "Show", "box"});
    clsObjInfo &go = AddObject(page, kTypeButton, QStringLiteral("go"), 180, 130, 80, 24);
    go.Button()->sText = QStringLiteral("Go");
    go.Button()->sFontName = sans;
    go.Button()->sEvents = EventEntry({"onClick", "Move", "box", "200", "10"}) +
                           EventEntry({"onClick", "SetImage", "over", "pic"}) +
                           EventEntry({"onClick", "JavaCall", "document.title='clicked'"});
    AddObject(page, kTypeText, QStringLiteral("token"), 0, 0, 10, 10).Text()->iType = 1;

    page.sEvents = EventEntry({"onLoad", "Show", "note"}) + EventEntry({"onLoad", "Move", "box", "20", "200"});
}

// An imported page file with its prefix: its objects are placed by the
// import's position less the page's top-left corner, and the events of the
// page reach them through their qualified ids.
inline void BuildImported(qob::clsPage &page)
{
    using namespace qob;
    const QString sans = QStringLiteral("DejaVu Sans");
    auto inner = std::make_shared<clsPage>();
    inner->sPrefix = QStringLiteral("part");
    clsObjInfo &frame = AddObject(*inner, kTypeRect, QStringLiteral("frame"), 40, 20, 120, 60);
    frame.Rect()->iBorderWidth = 3;
    frame.Rect()->lBorderColor = 0x404080;
    frame.Rect()->lBackColor = 0xE0F0FF;
    frame.oShadow.iShadowWidth = 4;
    clsObjInfo &title = AddObject(*inner, kTypeLabel, QStringLiteral("title"), 50, 30, 100, 20);
    FormattedTextWriter text;
    text.Append(Face(sans, 10, 0x800000), u"Imported");
    title.Label()->sFormattedText = text.Text();
    clsObjInfo &pic = AddPicture(*inner, QStringLiteral("pic"), 170, 20, 30, 30);
    pic.Picture()->sALinkTo = QStringLiteral("inner.htm");
    pic.Picture()->sAltText = QStringLiteral("Inner picture");
    clsObjInfo &field = AddObject(*inner, kTypeText, QStringLiteral("field"), 40, 90, 120, 22);
    field.Text()->sFontName = sans;

    AddImport(page, QStringLiteral("imp"), 200, 100, inner, 40, 20);
    clsObjInfo &show = AddObject(page, kTypeButton, QStringLiteral("show"), 10, 10, 120, 24);
    show.Button()->sText = QStringLiteral("Move frame");
    show.Button()->sFontName = sans;
    show.Button()->sEvents = EventEntry({"onClick", "Move", "[part]frame", "10", "50"});
    clsObjInfo &block = AddObject(page, kTypeHTML, QStringLiteral("block"), 10, 50, 150, 40);
    block.HTML()->sText = QStringLiteral("<p style='margin:0;font-family:\"DejaVu Sans\"'>An HTML block</p>");
}

struct FixturePage {
    const char *name;
    void (*build)(qob::clsPage &);
};

// Every fixture page, by name.
inline QList<FixturePage> FixturePages()
{
    return {{"showcase", BuildShowcase}, {"labels", BuildLabels}, {"events", BuildEvents}, {"imported", BuildImported}};
}

// The project files shipped with the program: the samples and the welcome
// page.
inline QStringList ShippedPages()
{
    const QDir share(QStringLiteral(QOB_TEST_DATA "/../../share"));
    QStringList paths;
    for (const QString &name : share.entryList({QStringLiteral("*.qob")}, QDir::Files, QDir::Name))
        paths << share.absoluteFilePath(name);
    const QDir samples(share.filePath(QStringLiteral("samples")));
    for (const QString &name : samples.entryList({QStringLiteral("*.qob")}, QDir::Files, QDir::Name))
        paths << samples.absoluteFilePath(name);
    return paths;
}

// Reads a shipped project file for an export from `fx`: its pictures go to
// a temporary folder inside the fixture's, its complex labels are laid out
// with the real fonts, as the command-line tool does. Returns the error.
inline QString ReadShippedPage(const QString &path, qob::clsPage &page, ExportFixture &fx,
                               std::unique_ptr<qob::TempFolder> &temp)
{
    temp = std::make_unique<qob::TempFolder>(fx.Path(QStringLiteral("temp")));
    if (!temp->CreateTempFolder())
        return QStringLiteral("cannot create ") + temp->ProgramTempFolder();
    fx.env.measureSurface = nullptr;
    fx.env.temp = temp.get();
    return qob::OpenProjectDocument(path, page, fx.ui, *temp);
}

} // namespace qobtest
