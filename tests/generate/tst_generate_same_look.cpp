// The two page formats look the same in headless Chromium: every object's
// box has the same place and size, and the screenshots differ in at most one
// pixel in a thousand once both draw their text with faces installed here.
#include "BrowserRun.h"
#include "FixturePages.h"
#include "generate/FontFaces.h"
#include "generate/modGenHTM_Label.h"
#include "model/ObjectOperations.h"

#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <functional>
#include <set>

using namespace qob;
using namespace qobtest;

namespace {

// An object that has a box in the exported page: its plain qualified id and
// the elements that hold its box in each format, in the order looked for.
struct BoxedObject {
    // The qualified id that keys the box read from the page.
    QString id;
    // Candidates in the classic page: the layer, then "lqobi" + id, then the bare id.
    QStringList classic;
    // Candidates in the modern page: the layer, then the bare id.
    QStringList modern;
};

// Walks embedded pages depth first. seen stops a page that is embedded twice, or embeds itself,
// from being listed again or recursing forever. The embedding object gets no entry of its own.
void ListObjects(const clsPage &page, std::set<const clsPage *> &seen, QList<BoxedObject> &out)
{
    // insert's second member is false when the page was already visited.
    if (!seen.insert(&page).second)
        return;
    for (const auto &object : page.CollObjects) {
        if (object->iObjectType() == kTypeQOBFile) {
            if (object->QOBFile() && object->QOBFile()->oPage)
                ListObjects(*object->QOBFile()->oPage, seen, out);
            continue;
        }
        const QString id = PlainQualifiedId(page.sPrefix, object->sId);
        const QString layer = QStringLiteral("lqob") + id;
        // The order matters: the reader script takes the first element it finds.
        out << BoxedObject{id, {layer, QStringLiteral("lqobi") + id, id}, {layer, id}};
    }
}

QList<BoxedObject> ObjectsOf(const clsPage &page)
{
    std::set<const clsPage *> seen;
    QList<BoxedObject> out;
    ListObjects(page, seen, out);
    return out;
}

// The faces that the page's labels, text inputs and buttons ask for. HTML
// blocks use the browser's own face, the same in both formats.
void FacesOf(const clsPage &page, std::set<const clsPage *> &seen, QSet<QString> &faces)
{
    // The same visited-page guard as ListObjects.
    if (!seen.insert(&page).second)
        return;
    for (const auto &object : page.CollObjects) {
        switch (object->iObjectType()) {
        case kTypeLabel: {
            const QString &text = object->Label()->sFormattedText;
            TextFormat format;
            // pos is 1-based. ParseFormatCode must move pos past the code, or the loop never ends.
            // The format it leaves behind applies to the characters that follow.
            int pos = 1;
            try {
                while (pos <= text.size()) {
                    const QChar c = text.at(pos - 1);
                    if (c == kCodeStart) {
                        ParseFormatCode(text, pos, format);
                        continue;
                    }
                    // Only characters that draw something count, so a face used only for spaces or
                    // line breaks is never reported as missing.
                    if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char(' '))
                        faces.insert(format.sFace);
                    ++pos;
                }
            } catch (const std::exception &) {
                // An unparsable label adds a name that no installed family has, so it shows up
                // among the missing faces and in the info line.
                faces.insert(QStringLiteral("(unreadable label text)"));
            }
            break;
        }
        case kTypeText:
            // Text inputs of type 1 add no face.
            if (object->Text()->iType != 1)
                faces.insert(object->Text()->sFontName);
            break;
        case kTypeButton: faces.insert(object->Button()->sFontName); break;
        case kTypeQOBFile:
            if (object->QOBFile() && object->QOBFile()->oPage)
                FacesOf(*object->QOBFile()->oPage, seen, faces);
            break;
        default: break;
        }
    }
}

// The font families that fontconfig, which Chromium asks, knows by name.
QSet<QString> InstalledFamilies()
{
    QProcess p;
    // "fc-list : family" prints one line per font, with several names for the same family
    // separated by commas.
    p.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    QSet<QString> families;
    // If fc-list does not finish within 60 s, the set is empty and initTestCase then fails its
    // check for the required faces.
    if (!p.waitForFinished(60000))
        return families;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        for (const QString &family : line.split(QLatin1Char(',')))
            if (!family.trimmed().isEmpty())
                families.insert(family.trimmed().toLower());
    return families;
}

// The size of the screenshot: the page's objects with room for shadows.
QSize WindowFor(const clsPage &page)
{
    // Embedded pages are walked with an offset: the host object's corner minus the embedded page's
    // lMinX and lMinY.
    qint64 right = 0, bottom = 0;
    std::set<const clsPage *> seen;
    std::function<void(const clsPage &, qint64, qint64)> walk = [&](const clsPage &p, qint64 dx, qint64 dy) {
        if (!seen.insert(&p).second)
            return;
        for (const auto &o : p.CollObjects) {
            if (o->iObjectType() == kTypeQOBFile && o->QOBFile() && o->QOBFile()->oPage) {
                walk(*o->QOBFile()->oPage, dx + o->lLeft - o->QOBFile()->lMinX, dy + o->lTop - o->QOBFile()->lMinY);
                continue;
            }
            // max of left and right (and of top and bottom) covers objects whose corners are
            // reversed.
            right = std::max<qint64>(right, std::max(o->lLeft, o->lRight) + dx);
            bottom = std::max<qint64>(bottom, std::max(o->lTop, o->lBottom) + dy);
        }
    };
    walk(page, 0, 0);
    // A 40 px margin, then clamped. For example, objects reaching (500, 200) give a 540 x 300
    // window, with 240 raised to the minimum 300.
    return QSize(int(std::clamp<qint64>(right + 40, 400, 2000)), int(std::clamp<qint64>(bottom + 40, 300, 2000)));
}

// A script string for ids, any character escaped.
QString ScriptText(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char('\'');
}

// A copy of the exported page, beside it, that writes the boxes of the
// objects into the root element once the page's load handlers and timers of
// 0 ms have run: id -> [element id, left, top, width, height]. Faces not
// installed here are replaced by one that is, in both formats alike, so
// that their pixels can be compared too.
QString WriteBoxReader(const QString &page, const QList<BoxedObject> &objects, bool modern,
                       const QStringList &missingFaces)
{
    // Builds entries of the form [id,[candidates]]; the trailing comma is allowed in a JavaScript
    // array literal.
    QString list;
    for (const BoxedObject &o : objects) {
        QStringList candidates;
        for (const QString &element : modern ? o.modern : o.classic)
            candidates << ScriptText(element);
        list += QStringLiteral("[%1,[%2]],").arg(ScriptText(o.id), candidates.join(QLatin1Char(',')));
    }
    // The zero-delay timeout is queued from the load handler, so it runs after the page's own load
    // handlers and any 0 ms timers they set. The boxes are URI-encoded into an attribute so they
    // can be read from the dumped DOM without quotes breaking it.
    const QString script =
        QStringLiteral("\r\n<script>window.addEventListener('load',function(){setTimeout(function(){"
                       "var objects=[%1];var out={};"
                       "objects.forEach(function(o){for(var i=0;i<o[1].length;i++){"
                       "var e=document.getElementById(o[1][i]);if(e){var r=e.getBoundingClientRect();"
                       "out[o[0]]=[o[1][i],r.left,r.top,r.width,r.height];return;}}});"
                       "document.documentElement.setAttribute('data-qob-boxes',encodeURIComponent(JSON.stringify(out)));"
                       "},0);});</script>\r\n")
            .arg(list);
    QFile in(page);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    // Reading as Latin-1 and writing back with toLatin1 keeps every byte of the page unchanged.
    // The appended script is pure ASCII because of ScriptText.
    QString text = QString::fromLatin1(in.readAll());
    // Every occurrence is replaced, case-sensitively, in both formats alike, so their pixels stay
    // comparable.
    for (const QString &face : missingFaces)
        text.replace(face, QStringLiteral("DejaVu Sans")); // the face, not the class names made of it
    const QByteArray html = (text + script).toLatin1();
    // Written beside the export so that the page's relative links to images and scripts still
    // resolve.
    const QString copy = QFileInfo(page).absolutePath() + QStringLiteral("/boxes_of_page.htm");
    QFile out(copy);
    // A short write counts as failure; an empty result tells the caller the copy could not be
    // made.
    if (!out.open(QIODevice::WriteOnly) || out.write(html) != html.size())
        return QString();
    return copy;
}

QJsonObject BoxesIn(const QString &dom)
{
    // encodeURIComponent leaves no double quote in the value, so the match ends at the attribute's
    // closing quote.
    static const QRegularExpression re(QStringLiteral("data-qob-boxes=\"([^\"]*)\""));
    // No match gives an empty capture and so an empty JSON object.
    const QString encoded = re.match(dom).captured(1);
    return QJsonDocument::fromJson(QUrl::fromPercentEncoding(encoded.toLatin1()).toUtf8()).object();
}

// How many pixels differ; -1 when the sizes differ or a file is unreadable.
qint64 DifferingPixels(const QImage &a, const QImage &b)
{
    // Different sizes give -1 rather than a count.
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            n += (p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

} // namespace

class TestGenerateSameLook : public QObject {
    Q_OBJECT

    QString m_browser;
    // Lower-cased family names from fc-list.
    QSet<QString> m_families;

private slots:
    void initTestCase()
    {
        // Without a browser the whole test case is skipped, not failed.
        m_browser = BrowserProgram();
        if (m_browser.isEmpty())
            QSKIP("chromium is not installed");
        m_families = InstalledFamilies();
        // The fixture pages use these faces, and WriteBoxReader swaps missing faces for DejaVu
        // Sans.
        QVERIFY2(m_families.contains(QStringLiteral("dejavu sans")) &&
                     m_families.contains(QStringLiteral("liberation serif")),
                 "the fixture pages' faces DejaVu Sans and Liberation Serif are not installed");
    }

    // The canvas draws a face with the font that the browser takes for the
    // modern page's font list, so a line of text has the same width in both
    // (the fonts differ by 5% and more between the candidates).
    void canvasResolvesFacesAsTheBrowser()
    {
        // Includes a face that no system has and an empty name, to cover the fallback path.
        const QStringList faces{QStringLiteral("Verdana"),      QStringLiteral("Arial"),
                                QStringLiteral("Helvetica"),    QStringLiteral("Tahoma"),
                                QStringLiteral("Times New Roman"), QStringLiteral("Georgia"),
                                QStringLiteral("Courier New"),  QStringLiteral("Lucida Console"),
                                QStringLiteral("DejaVu Sans"),  QStringLiteral("DejaVu Serif"),
                                QStringLiteral("No Such Face"), QString()};
        const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789");
        QString spans;
        for (int i = 0; i < faces.size(); ++i)
            spans += QStringLiteral("<div><span id=\"f%1\" style=\"font-family:%2\">%3</span></div>\n")
                         .arg(i)
                         .arg(ModernFontList(faces[i]).toHtmlEscaped(), text);
        const QString page =
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>x</title>"
                           "<style>span{font-size:20px;font-kerning:none;white-space:nowrap}</style></head><body>%1"
                           "<script>var w=[];for(var i=0;i<%2;i++)"
                           "w.push(document.getElementById('f'+i).getBoundingClientRect().width);"
                           "document.documentElement.setAttribute('data-widths',w.join(' '));</script>"
                           "</body></html>")
                .arg(spans)
                .arg(faces.size());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("faces.htm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page.toUtf8());
        file.close();
        const BrowserRun run = LoadPageInBrowser(m_browser, file.fileName());
        static const QRegularExpression re(QStringLiteral("data-widths=\"([^\"]*)\""));
        // The script joins the widths with spaces, so there must be one width per face.
        const QStringList widths = re.match(run.dom).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(widths.size(), faces.size());
        QStringList faults;
        for (int i = 0; i < faces.size(); ++i) {
            QFont font;
            ApplyFace(font, faces[i]);
            font.setPixelSize(20);
            font.setKerning(false);
            const double canvas = QFontMetricsF(font).horizontalAdvance(text);
            const double browser = widths[i].toDouble();
            // A 1% tolerance: a browser width of 500 px accepts 495 to 505 on the canvas.
            if (std::abs(canvas - browser) > browser * 0.01)
                faults << QStringLiteral("\"%1\": %2 px on the canvas (%3), %4 px in the browser")
                              .arg(faces[i])
                              .arg(canvas)
                              .arg(ResolvedFontFamily(faces[i]))
                              .arg(browser);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Fixture rows carry their index and an empty path; shipped pages carry -1 and their file
    // path.
    void sameBoxesAndPixels_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QString>("shipped");
        const QList<FixturePage> pages = FixturePages();
        for (int i = 0; i < pages.size(); ++i)
            QTest::newRow(pages[i].name) << i << QString();
        for (const QString &path : ShippedPages())
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << -1 << path;
    }
    void sameBoxesAndPixels()
    {
        QFETCH(int, fixture);
        QFETCH(QString, shipped);
        ExportFixture fx;
        clsPage page;
        // Holds the shipped page's temporary folder for as long as the page is used.
        std::unique_ptr<TempFolder> temp;
        if (fixture >= 0)
            FixturePages().at(fixture).build(page);
        else
            QCOMPARE(ReadShippedPage(shipped, page, fx, temp), QString());

        const QList<BoxedObject> objects = ObjectsOf(page);
        QSet<QString> faces;
        std::set<const clsPage *> seen;
        FacesOf(page, seen, faces);
        QStringList missingFaces;
        // Compared lower-cased against m_families.
        for (const QString &face : faces)
            if (!m_families.contains(face.toLower()))
                missingFaces << face;
        const QSize window = WindowFor(page);

        // Index 0 is the classic export and index 1 the modern one.
        QJsonObject boxes[2];
        QImage shots[2];
        QString shotFiles[2];
        for (int modern = 0; modern < 2; ++modern) {
            const QString folder = modern ? QStringLiteral("modern") : QStringLiteral("classic");
            ExportOptions o;
            o.modern = modern == 1;
            // An empty string means the export succeeded.
            QCOMPARE(fx.Export(page, folder + QStringLiteral("/index.htm"), o), QString());
            const QString reader = WriteBoxReader(fx.Path(folder + QStringLiteral("/index.htm")), objects, modern,
                                                  missingFaces);
            QVERIFY2(!reader.isEmpty(), "cannot copy the exported page");
            shotFiles[modern] = fx.Path(folder + QStringLiteral(".png"));
            // The screenshot is written to shotFiles[modern] at the window size computed for this
            // page.
            const BrowserRun run = LoadPageInBrowser(m_browser, reader, {shotFiles[modern], window});
            QVERIFY2(run.finished, "the browser did not finish");
            QVERIFY2(!run.log.contains(QStringLiteral("Uncaught")), qPrintable(folder + QLatin1Char('\n') + run.log));
            boxes[modern] = BoxesIn(run.dom);
            QVERIFY2(run.dom.contains(QStringLiteral("data-qob-boxes=")), qPrintable(folder + QStringLiteral(": no boxes read\n") + run.log));
            shots[modern] = QImage(shotFiles[modern]);
        }

        QStringList faults;
        int compared = 0;
        for (const BoxedObject &o : objects) {
            // Missing ids give empty arrays.
            const QJsonArray c = boxes[0].value(o.id).toArray(), m = boxes[1].value(o.id).toArray();
            // An object with no element in either format has nothing to compare.
            if (c.isEmpty() && m.isEmpty())
                continue;
            auto describe = [](const QJsonArray &b) {
                if (b.isEmpty())
                    return QStringLiteral("no element");
                return QStringLiteral("#%1 at %2,%3 size %4x%5")
                    .arg(b[0].toString())
                    .arg(b[1].toDouble())
                    .arg(b[2].toDouble())
                    .arg(b[3].toDouble())
                    .arg(b[4].toDouble());
            };
            ++compared;
            // Compares left, top, width and height exactly; which element carried the box (index
            // 0) may differ between formats.
            if (c.isEmpty() || m.isEmpty() || c[1] != m[1] || c[2] != m[2] || c[3] != m[3] || c[4] != m[4])
                faults << QStringLiteral("%1: classic %2, modern %3").arg(o.id, describe(c), describe(m));
        }
        // Guards against a reader that found nothing, which would otherwise pass silently.
        QVERIFY2(compared > 0, "no object of the page has a box in either format");

        QString pixels;
        {
            const qint64 differing = DifferingPixels(shots[0], shots[1]);
            // At most one differing pixel in a thousand passes: for 800 x 600, that is up to 480
            // pixels.
            const qint64 all = qint64(shots[0].width()) * shots[0].height();
            if (differing < 0)
                pixels = QStringLiteral("screenshots of %1x%2 and %3x%4 pixels")
                             .arg(shots[0].width())
                             .arg(shots[0].height())
                             .arg(shots[1].width())
                             .arg(shots[1].height());
            else if (differing * 1000 > all)
                pixels = QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(all);
        }
        if (!missingFaces.isEmpty())
            qInfo("faces not installed, drawn with DejaVu Sans: %s", qPrintable(missingFaces.join(QStringLiteral(", "))));
        if (!pixels.isEmpty() || !faults.isEmpty()) {
            // Failing screenshots are copied to the system temp folder under the row's data tag.
            const QString base = QDir::tempPath() + QStringLiteral("/same_look_") + QLatin1String(QTest::currentDataTag());
            for (int modern = 0; modern < 2; ++modern) {
                const QString kept = base + (modern ? QStringLiteral("_modern.png") : QStringLiteral("_classic.png"));
                // The old file is removed first, because QFile::copy does not overwrite an
                // existing file.
                QFile::remove(kept);
                QFile::copy(shotFiles[modern], kept);
            }
            if (!pixels.isEmpty())
                faults << pixels;
            faults << QStringLiteral("screenshots kept as %1_classic.png and %1_modern.png").arg(base);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestGenerateSameLook)
#include "tst_generate_same_look.moc"
