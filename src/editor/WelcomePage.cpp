/*
 * Builds the welcome page and the sample page in code and saves either one as a project file. Add
 * creates an object of a type, gives it a new widget id and its bounds, and appends it to the
 * page. Rect and Label then fill in its spec. Label turns a list of runs into both plain and
 * formatted text. WritePage builds the chosen page on a 1024×768 page and saves it with a silent
 * interaction, returning what SaveProjectFile returns.
 */
#include "editor/WelcomePage.h"

#include "generate/modText.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"

#include <memory>

namespace qob {
namespace {

// Colours are 0x00BBGGRR.
constexpr qint32 kNavy = 0x7A4A24;      // #244A7A
constexpr qint32 kPaleBlue = 0xFBF3EA;  // #EAF3FB
constexpr qint32 kLine = 0xD8C8B8;      // #B8C8D8
constexpr qint32 kInk = 0x383030;       // #303038
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kAccent = 0x3DC0F2;    // #F2C03D

// Bounds are edges, not sizes: Add(page, type, 24, 404, 184, 430) is 160 wide and 26 high. The
// object goes into CollObjects through a unique_ptr, so the returned reference stays valid when
// more objects are added later.
clsObjInfo &Add(clsPage &page, qint32 type, int left, int top, int right, int bottom)
{
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(type);
    object->AssignNewWidgetID(page);
    object->lLeft = left;
    object->lTop = top;
    object->lRight = right;
    object->lBottom = bottom;
    page.CollObjects.push_back(std::move(object));
    return *page.CollObjects.back();
}

// Used with borderWidth 0 for bands whose border colour equals the fill, and 1 for outlined boxes.
void Rect(clsPage &page, int left, int top, int right, int bottom, qint32 fill, qint32 border, qint16 borderWidth)
{
    clsSpecRect *rect = Add(page, kTypeRect, left, top, right, bottom).Rect();
    rect->lBackColor = fill;
    rect->lBorderColor = border;
    rect->iBorderWidth = borderWidth;
}

// One stretch of label text with its own size, colour and weight; all runs get the Verdana face in
// Label.
struct Run {
    QString text;
    int size;
    qint32 colour;
    bool bold;
};

// The plain text is the runs joined in order; the formatted text carries the same characters with
// each run's format.
void Label(clsPage &page, int left, int top, int right, int bottom, const QList<Run> &runs, qint32 align = 0)
{
    FormattedTextWriter writer;
    QString plain;
    for (const Run &run : runs) {
        TextFormat format;
        format.sFace = QStringLiteral("Verdana");
        format.iSize = run.size;
        format.lColor = run.colour;
        format.bBold = run.bold;
        writer.Append(format, run.text);
        plain += run.text;
    }
    clsSpecLabel *label = Add(page, kTypeLabel, left, top, right, bottom).Label();
    label->sText = plain;
    label->sFormattedText = writer.Text();
    label->iTextAlign = align;
}

// Line break used in label texts. A run ending in kBreak followed by one starting with kBreak
// leaves an empty line, as under the "Getting started" heading.
const QString kBreak = QStringLiteral("\r\n");

} // namespace

void BuildWelcomePage(clsPage &page)
{
    page.sPageTitle = QStringLiteral("Welcome to QOB Editor");
    page.sPageDescription = QStringLiteral("The welcome page of QOB Editor.");
    page.sPageAuthor = QStringLiteral("QOB Editor");
    page.lPageBackColor = kWhite;
    page.lPageForeColor = kInk;

    // Heading band.
    Rect(page, 0, 0, 640, 90, kNavy, kNavy, 0);
    // The heading and its subtitle share the band from top 0 to 90; the 4-pixel accent strip below
    // it spans 90 to 94.
    Label(page, 24, 18, 620, 50, {{QStringLiteral("Welcome to QOB Editor"), 18, kWhite, true}});
    Label(page, 24, 52, 620, 76, {{QStringLiteral("Web pages laid out visually, one object at a time."), 10, 0xECD8C8, false}});
    Rect(page, 0, 90, 640, 94, kAccent, kAccent, 0);

    // How to begin.
    Rect(page, 24, 116, 312, 330, kPaleBlue, kLine, 1);
    // The label sits inside the box from 116 to 330, inset 16 to the left and 12 at the top.
    Label(page, 40, 128, 300, 320,
          {{QStringLiteral("Getting started") + kBreak, 12, kNavy, true},
           {kBreak + QStringLiteral("1. Choose a tool in the tool box on the left.") + kBreak + kBreak
                + QStringLiteral("2. Drag on the page to draw the object.") + kBreak + kBreak
                + QStringLiteral("3. Set its look in the properties panel (F4).") + kBreak + kBreak
                + QStringLiteral("4. Press F11 to preview the page in your browser.") + kBreak + kBreak
                + QStringLiteral("5. Press F12 to export it as a web page."),
            9, kInk, false}});

    // What a page holds.
    Rect(page, 328, 116, 616, 330, kPaleBlue, kLine, 1);
    Label(page, 344, 128, 604, 152, {{QStringLiteral("What you can place"), 12, kNavy, true}});
    // A raw HTML block whose list carries its own inline style, since the labels' Verdana format
    // does not apply to it.
    clsSpecHTML *list = Add(page, kTypeHTML, 344, 156, 604, 320).HTML();
    list->sText = QStringLiteral(
        "<ul style=\"font-family: Verdana, sans-serif; font-size: 12px; color: #303038; margin: 0; padding-left: 18px;\">"
        "<li>Rectangles and labels of formatted text</li>"
        "<li>Pictures, with effects</li>"
        "<li>Blocks of your own HTML</li>"
        "<li>Text inputs and form buttons</li>"
        "<li>Other pages, imported as objects</li>"
        "</ul>");

    // A last word and a button to try the events on.
    Label(page, 24, 350, 616, 390,
          {{QStringLiteral("Open the samples from the Help menu to see finished pages. ")
                + QStringLiteral("This page is a project like any other: change it and save it under a new name."),
            9, kInk, false}});
    // The button's look is set on its spec: navy fill and border, white bold text.
    clsSpecButton *button = Add(page, kTypeButton, 24, 404, 184, 430).Button();
    button->sText = QStringLiteral("Have fun!");
    button->lBackColor = kNavy;
    button->lForeColor = kWhite;
    button->lBorderColor = kNavy;
    button->bFontBold = true;
}

void BuildSamplePage(clsPage &page)
{
    page.sPageTitle = QStringLiteral("Lighthouse Tea - Sample page");
    page.sPageDescription = QStringLiteral("A sample page made with QOB Editor.");
    page.lPageBackColor = 0xF2F6F8; // #F8F6F2
    page.lPageForeColor = kInk;

    // Page-width layout from left 40 to right 600: a green band, then two boxes side by side, then
    // a footer line.
    Rect(page, 40, 30, 600, 110, 0x4A6E2E, 0x4A6E2E, 0); // #2E6E4A
    Label(page, 60, 44, 580, 76, {{QStringLiteral("Lighthouse Tea"), 20, kWhite, true}});
    Label(page, 60, 78, 580, 100, {{QStringLiteral("Green teas from the coast, packed by hand."), 10, 0xD8ECDF, false}});

    Rect(page, 40, 130, 320, 300, kWhite, 0xC8D0C8, 1);
    Label(page, 56, 144, 304, 290,
          {{QStringLiteral("Sea Breeze") + kBreak, 12, 0x4A6E2E, true},
           {kBreak + QStringLiteral("A light green tea with a hint of salt and lemon peel. ")
                + QStringLiteral("Steep two minutes at 75 degrees.") + kBreak + kBreak,
            9, kInk, false},
           {QStringLiteral("100 g - 8.50"), 10, kInk, true}});

    Rect(page, 340, 130, 600, 300, kWhite, 0xC8D0C8, 1);
    Label(page, 356, 144, 584, 168, {{QStringLiteral("Stay in touch"), 12, 0x4A6E2E, true}});
    Label(page, 356, 176, 584, 196, {{QStringLiteral("Your e-mail address:"), 9, kInk, false}});
    // An empty text input; only its border colour is set.
    clsSpecText *mail = Add(page, kTypeText, 356, 200, 584, 222).Text();
    mail->lBorderColor = 0xC8D0C8;
    clsSpecButton *subscribe = Add(page, kTypeButton, 356, 236, 476, 262).Button();
    subscribe->sText = QStringLiteral("Subscribe");
    subscribe->iType = 1;
    subscribe->lBackColor = 0x4A6E2E;
    subscribe->lForeColor = kWhite;
    subscribe->lBorderColor = 0x4A6E2E;
    subscribe->bFontBold = true;

    // The only label here given align 1; the others keep the default 0.
    Label(page, 40, 320, 600, 340,
          {{QStringLiteral("Made with QOB Editor. Every object of this page sits at its own place."), 8, 0x666666, false}},
          1);
}

namespace {

QString WritePage(const QString &path, void (*build)(clsPage &))
{
    // Every built-in page starts from a new 1024×768 page, so nothing carries over between calls.
    clsPage page(QSize(1024, 768));
    build(page);
    // Saving through SilentInteraction shows nothing while the file is written.
    SilentInteraction ui;
    return SaveProjectFile(path, page, false, ui);
}

} // namespace

// Returns SaveProjectFile's result for `path` unchanged.
QString WriteWelcomePage(const QString &path)
{
    return WritePage(path, BuildWelcomePage);
}

QString WriteSamplePage(const QString &path)
{
    return WritePage(path, BuildSamplePage);
}

} // namespace qob
