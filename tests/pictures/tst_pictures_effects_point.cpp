// The per-pixel effects, the colour slides and "Aqua" work on several
// pixels at once with integer arithmetic where the plain formulas use
// floating point. These tests run them over every one of the 2^24 colours
// (or over pictures of many sizes) and compare each byte with the plain
// formula, so the faster arithmetic is proven equal, not assumed.
#include "pictures/PicEffectCore.h"

#include <QtTest>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace qob;

namespace {

int Round(double v)
{
    return static_cast<int>(std::nearbyint(v)); // default mode: halves to even
}

// A picture holding every colour once (and a few twice) inside a rectangle
// one pixel in from the left and right edges, so that rows start off any
// vector alignment and end in a remainder. Fourth bytes vary; the pixels
// outside the rectangle carry a marker.
struct AllColours {
    static constexpr int kWidth = 4099;
    static constexpr int kHeight = 4096;
    static constexpr std::uint32_t kOutside = 0x5A123456u;
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(size_t(kWidth) * kHeight, kOutside);
    PicEffectArea area{1, 0, kWidth - 1, kHeight};

    AllColours()
    {
        std::uint32_t k = 0;
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x, ++k)
                At(x, y) = (k & 0xFFFFFFu) | ((k * 37u) & 0xFFu) << 24;
    }
    std::uint32_t &At(int x, int y) { return px[size_t(y) * kWidth + size_t(x)]; }
    std::uint32_t At(int x, int y) const { return px[size_t(y) * kWidth + size_t(x)]; }
    PicEffectPixels Pixels()
    {
        return {reinterpret_cast<uchar *>(px.data()), qsizetype(kWidth) * 4, kWidth, kHeight};
    }
};

// Runs effect over every colour and checks each pixel against expected,
// which maps (blue, green, red) to the new 0x00RRGGBB.
void CheckEveryColour(const std::function<void(const PicEffectPixels &, const PicEffectArea &)> &effect,
                      const std::function<std::uint32_t(int, int, int)> &expected, const char *what)
{
    AllColours pic;
    const AllColours before;
    effect(pic.Pixels(), pic.area);
    for (int y = 0; y < AllColours::kHeight; ++y)
        for (int x = 0; x < AllColours::kWidth; ++x) {
            const std::uint32_t old = before.At(x, y);
            const bool inside = x >= pic.area.x0 && x < pic.area.x1;
            const std::uint32_t want = inside ? (old & 0xFF000000u)
                                                    | expected(int(old & 0xFF), int((old >> 8) & 0xFF),
                                                               int((old >> 16) & 0xFF))
                                              : old;
            if (pic.At(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("%1: pixel %2 became %3, expected %4")
                                     .arg(QLatin1String(what))
                                     .arg(old, 8, 16, QLatin1Char('0'))
                                     .arg(pic.At(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(want, 8, 16, QLatin1Char('0'))));
        }
}

std::uint32_t Bgr(int b, int g, int r)
{
    return std::uint32_t(b) | std::uint32_t(g) << 8 | std::uint32_t(r) << 16;
}

// A small picture for the tests of whole areas: random pixels, or runs of
// few values that make equal spreads (ties between windows) common.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    Picture(int width, int height, std::uint32_t seed, bool fewValues) : w(width), h(height), px(size_t(w) * h)
    {
        for (std::uint32_t &p : px) {
            seed = seed * 1664525u + 1013904223u;
            p = fewValues ? (seed >> 8) & 0x03030303u : seed;
            if (fewValues)
                p *= 0x40u;
        }
    }
    int P(int x, int y, int c) const { return int((px[size_t(y) * w + x] >> (8 * c)) & 0xFF); }
    void Set(int x, int y, int c, int v)
    {
        std::uint32_t &p = px[size_t(y) * w + x];
        p = (p & ~(0xFFu << (8 * c))) | std::uint32_t(v) << (8 * c);
    }
    PicEffectPixels Pixels() { return {reinterpret_cast<uchar *>(px.data()), qsizetype(w) * 4, w, h}; }
};

QString Describe(const Picture &p, const PicEffectArea &a)
{
    return QStringLiteral("%1 x %2, area (%3,%4,%5,%6)").arg(p.w).arg(p.h).arg(a.x0).arg(a.y0).arg(a.x1).arg(a.y1);
}

} // namespace

class TestPictureEffectsPoint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(std::fegetround(), FE_TONEAREST); }
    void grayedEveryColour();
    void charcoalEveryColour();
    void flameEveryColour();
    void freezeEveryColour_data();
    void freezeEveryColour();
    void slidesMatchFormula_data();
    void slidesMatchFormula();
    void aquaMatchesFormula();
};

void TestPictureEffectsPoint::grayedEveryColour()
{
    CheckEveryColour(EffectGrayed,
                     [](int B, int G, int R) {
                         const int g = std::min(255, Round(0.3 * R + 0.59 * G + 0.11 * B));
                         return Bgr(g, g, g);
                     },
                     "Grayed");
}

void TestPictureEffectsPoint::charcoalEveryColour()
{
    CheckEveryColour(EffectCharcoal,
                     [](int B, int G, int R) {
                         const int r = std::min(255, Round(std::abs(R * (2 * G + R - B)) / 256.0));
                         const int g = std::min(255, Round(std::abs(R * (2 * B + R - G)) / 256.0));
                         const int b = std::min(255, Round(std::abs(G * (2 * B + R - G)) / 256.0));
                         return Bgr(b, g, Round((r + g + b) / 3.0));
                     },
                     "Charcoal");
}

void TestPictureEffectsPoint::flameEveryColour()
{
    CheckEveryColour(EffectFlame,
                     [](int B, int G, int R) {
                         if (B >= R)
                             return Bgr(B, G, R);
                         const int avg = Round((R + G + B) / 3.0);
                         return Bgr(std::min(255, std::abs(B - avg)), G, std::min(255, avg + R));
                     },
                     "Flame");
}

void TestPictureEffectsPoint::freezeEveryColour_data()
{
    QTest::addColumn<double>("percent");
    // Whole factors (20, 30, 150, 1000, 0) take a fixed-point form of the
    // table; the others, and factors that make halves (2.5), the table.
    for (const double p : {20.0, 30.0, 33.0, -7.0, 150.0, 1000.0, 2.5, 25.0, 0.0})
        QTest::newRow(qPrintable(QString::number(p))) << p;
}

void TestPictureEffectsPoint::freezeEveryColour()
{
    QFETCH(double, percent);
    const float k = float(percent / 100 * 10);
    const auto f = [k](int d) { return std::min(255, Round(std::abs(d * double(k)))); };
    CheckEveryColour([percent](const PicEffectPixels &w, const PicEffectArea &a) { EffectFreeze(w, a, percent); },
                     [f](int B, int G, int R) { return Bgr(f(B - R - G), f(G - B - R), f(R - G - B)); },
                     "Freeze");
}

void TestPictureEffectsPoint::slidesMatchFormula_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("percent");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("inset");
    struct Row {
        SlideEdge edge;
        int percent;
        uint colour;
        int width, height, inset;
    };
    // Widths around the bands of lines; colours with equal and different
    // channels; bands wider than the rectangle; an inset rectangle.
    const Row rows[] = {
        {SlideEdge::Left, 50, 0xFFFFFF, 70, 5, 0},   {SlideEdge::Right, 50, 0xFFFFFF, 70, 5, 0},
        {SlideEdge::Left, 100, 0x00CC33, 33, 4, 0},  {SlideEdge::Right, 100, 0x00CC33, 33, 4, 0},
        {SlideEdge::Left, 250, 0x808080, 65, 3, 1},  {SlideEdge::Right, 250, 0x123456, 65, 3, 1},
        {SlideEdge::Left, 7, 0xFF, 129, 3, 2},       {SlideEdge::Right, 63, 0xFF00FF, 97, 6, 3},
        {SlideEdge::Top, 50, 0xFFFFFF, 9, 70, 0},    {SlideEdge::Bottom, 100, 0x00CC33, 5, 33, 1},
        {SlideEdge::Bottom, 300, 0x808080, 7, 40, 0}, {SlideEdge::Top, 1, 0x10, 3, 200, 0},
        {SlideEdge::Top, 50, 0x123456, 45, 20, 1},   {SlideEdge::Bottom, 80, 0xFFFFFF, 40, 9, 0},
    };
    const char *names[] = {"left", "right", "top", "bottom"};
    for (const Row &r : rows)
        QTest::addRow("%s %d%% %06x %dx%d inset %d", names[int(r.edge)], r.percent, r.colour, r.width, r.height,
                      r.inset)
            << int(r.edge) << r.percent << r.colour << r.width << r.height << r.inset;
}

void TestPictureEffectsPoint::slidesMatchFormula()
{
    QFETCH(int, edge);
    QFETCH(int, percent);
    QFETCH(uint, colour);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, inset);
    Picture pic(width, height, uint(width * 7 + height), false);
    const Picture before = pic;
    const PicEffectArea a{inset, inset / 2, width - inset, height - (inset + 1) / 2};
    const auto e = SlideEdge(edge);
    // The colour is written red first: 0xBBGGRR.
    QVERIFY(EffectSlide(pic.Pixels(), a, e, percent, colour));

    Picture want = before;
    const bool horizontal = e == SlideEdge::Left || e == SlideEdge::Right;
    const int hh = Round((horizontal ? a.x1 - a.x0 : a.y1 - a.y0) / (100.0 / percent));
    float wt = 1;
    for (int i = 0; i < std::min(hh, horizontal ? a.x1 - a.x0 : a.y1 - a.y0); ++i) {
        const auto blend = [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                const double v = want.P(x, y, c) * (1 - double(wt)) + int((colour >> (16 - 8 * c)) & 0xFF) * double(wt);
                want.Set(x, y, c, std::clamp(Round(v), 0, 255));
            }
        };
        for (int t = horizontal ? a.y0 : a.x0; t < (horizontal ? a.y1 : a.x1); ++t)
            switch (e) {
            case SlideEdge::Left: blend(a.x0 + i, t); break;
            case SlideEdge::Right: blend(a.x1 - 1 - i, t); break;
            case SlideEdge::Top: blend(t, a.y0 + i); break;
            case SlideEdge::Bottom: blend(t, a.y1 - 1 - i); break;
            }
        wt = float(wt - 1.0 / hh);
    }
    QVERIFY2(pic.px == want.px, qPrintable(Describe(pic, a)));
}

void TestPictureEffectsPoint::aquaMatchesFormula()
{
    // Each channel takes the mean of the 3 x 3 window with the smallest sum
    // of distances to its mean among the four windows around the pixel (the
    // first of equal ones in the order upper-left, upper-right, lower-left,
    // lower-right), all read from the picture as it was.
    struct Case {
        int w, h;
        bool fewValues;
        PicEffectArea a;
    };
    const Case cases[] = {
        {40, 9, false, {0, 0, 40, 9}},  {41, 12, true, {0, 0, 41, 12}}, {37, 10, false, {3, 1, 36, 10}},
        {70, 8, true, {5, 2, 66, 8}},    {6, 6, false, {0, 0, 6, 6}},     {12, 7, true, {1, 0, 12, 7}},
    };
    for (const Case &c : cases) {
        Picture pic(c.w, c.h, uint(c.w * 31 + c.h), c.fewValues);
        const Picture before = pic;
        EffectAqua(pic.Pixels(), c.a);
        Picture want = before;
        for (int y = c.a.y0 + 2; y <= c.a.y1 - 3; ++y)
            for (int x = c.a.x0 + 2; x <= c.a.x1 - 3; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    int best = 1 << 30, value = 0;
                    for (const auto &[left, top] : {std::pair{x - 2, y - 2}, {x, y - 2}, {x - 2, y}, {x, y}}) {
                        int sum = 0, spread = 0;
                        for (int j = 0; j < 3; ++j)
                            for (int i = 0; i < 3; ++i)
                                sum += before.P(left + i, top + j, ch);
                        for (int j = 0; j < 3; ++j)
                            for (int i = 0; i < 3; ++i)
                                spread += std::abs(before.P(left + i, top + j, ch) - sum / 9);
                        if (spread < best) {
                            best = spread;
                            value = sum / 9;
                        }
                    }
                    want.Set(x, y, ch, value);
                }
        QVERIFY2(pic.px == want.px, qPrintable(Describe(pic, c.a)));
    }
}

QTEST_GUILESS_MAIN(TestPictureEffectsPoint)
#include "tst_pictures_effects_point.moc"
