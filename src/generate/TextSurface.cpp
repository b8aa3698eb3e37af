/*
 * Measures and draws text through Qt for the label layout, keeping QFonts and measured widths in a
 * shared cache so that repeated layout looks them up instead of building them again. ApplyFont
 * works out which attributes changed and calls the surface's FontChanged, which records the colour
 * and takes a cache entry for any other change. Entries are keyed by face, pixel size, styles and
 * device resolution, and are held through shared pointers. Measuring and drawing both take widths
 * from the current entry, so a drawn line has the width that layout measured for it.
 */
#include "generate/TextSurface.h"
#include "generate/FontFaces.h"

#include "services/Numbers.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <algorithm>

namespace qob {

void TextSurface::ApplyFont(const SurfaceFont &font, bool full)
{
    // Each differing attribute sets its FontChange bit; a font identical to the remembered one
    // gives no bits and returns without calling FontChanged.
    unsigned changes = 0;
    if (full || !m_fontValid) {
        changes = kAll;
    } else {
        if (font.sFace != m_font.sFace)
            changes |= kFace;
        if (font.iSize != m_font.iSize)
            changes |= kSize;
        if (font.bBold != m_font.bBold)
            changes |= kBold;
        if (font.bItalic != m_font.bItalic)
            changes |= kItalic;
        if (font.bUnderline != m_font.bUnderline)
            changes |= kUnderline;
        if (font.bStrike != m_font.bStrike)
            changes |= kStrike;
        if (font.lColor != m_font.lColor)
            changes |= kColor;
    }
    if (changes == 0)
        return;
    m_font = font;
    m_fontValid = true;
    FontChanged(m_font, changes);
}

namespace {

// Colours are 0x00BBGGRR, so red is the low byte: 0x0000FF gives red 255, and 0xFF0000 gives blue
// 255. The top byte is ignored.
QColor ToQColor(qint32 color)
{
    const auto c = static_cast<quint32>(color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QString WithoutLineBreaks(const QString &text)
{
    // Text without CR or LF is returned as it is; otherwise both are removed, so "a\r\nb" measures
    // and draws as "ab".
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

} // namespace

namespace {

// For example 10 points gives 10 * 96 / 72 = 13.33, rounded to 13 pixels, and 12 points gives 16.
// A size of 0 or below becomes 1.
int PixelSizeOf(const SurfaceFont &font)
{
    // Points at 96 pixels per inch; absurd sizes from a damaged text are kept
    // within what the rasteriser handles without trouble.
    return std::clamp(RoundHalfEven(font.iSize * 96.0 / 72.0), 1, 1000);
}

// One bit per style for the cache key; colour is left out, so fonts differing only in colour share
// one entry.
unsigned StylesOf(const SurfaceFont &font)
{
    return (font.bBold ? 1u : 0u) | (font.bItalic ? 2u : 0u) | (font.bUnderline ? 4u : 0u)
           | (font.bStrike ? 8u : 0u);
}

// What makes a QFont and its metrics different: everything but the colour,
// and the resolution of the device measured on.
struct FontKey {
    QString sFace;
    int iPixels = 0;
    unsigned iStyles = 0;
    int iDpiX = 0;
    int iDpiY = 0;

    friend bool operator==(const FontKey &, const FontKey &) = default;
};

// Hashes every field that operator== compares, so keys that are equal always hash the same.
size_t qHash(const FontKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.sFace, key.iPixels, key.iStyles, key.iDpiX, key.iDpiY);
}

// A font holds at most this many measured strings and a cache at most this
// many fonts; past that they start again empty.
constexpr qsizetype kMaxWidthsPerFont = 20000;
// When either limit is reached, the whole table is emptied rather than trimmed. Entries that a
// surface still holds through its shared pointer stay usable after that.
constexpr qsizetype kMaxCachedFonts = 64;

} // namespace

struct TextMetricsCache::FontEntry {
    QFont qfont;
    QFontMetrics metrics;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    QHash<QString, int> widths;

    // The members are initialised in declaration order, so metrics is built from the already set
    // qfont, and ascent, descent and height are read from metrics once.
    FontEntry(const QFont &font, const QPaintDevice *device)
        : qfont(font), metrics(qfont, device), ascent(metrics.ascent()), descent(metrics.descent()),
          height(metrics.height())
    {
    }

    // Advance width of `text` (no line breaks).
    int Advance(const QString &text)
    {
        if (const auto it = widths.constFind(text); it != widths.cend())
            return *it;
        const int width = metrics.horizontalAdvance(text);
        // The table is emptied before the new width is inserted, so after a clear it holds exactly
        // the one string just measured.
        if (widths.size() >= kMaxWidthsPerFont)
            widths.clear();
        widths.insert(text, width);
        return width;
    }
};

struct TextMetricsCache::Fonts {
    QHash<FontKey, std::shared_ptr<FontEntry>> byKey;
};

TextMetricsCache::TextMetricsCache() : m_fonts(std::make_unique<Fonts>()) {}

TextMetricsCache::~TextMetricsCache() = default;

void TextMetricsCache::Clear()
{
    m_fonts->byKey.clear();
}

std::shared_ptr<TextMetricsCache::FontEntry> TextMetricsCache::Font(const SurfaceFont &font,
                                                                    const QPaintDevice *device)
{
    // The device must not be null: its logical resolution is part of the key. QtTextSurface passes
    // its off-screen image when the painter has no device.
    const FontKey key{font.sFace, PixelSizeOf(font), StylesOf(font), device->logicalDpiX(),
                      device->logicalDpiY()};
    if (const auto it = m_fonts->byKey.constFind(key); it != m_fonts->byKey.cend())
        return *it;
    if (m_fonts->byKey.size() >= kMaxCachedFonts)
        m_fonts->byKey.clear();
    auto entry = std::make_shared<FontEntry>(QtTextSurface::MakeFont(font), device);
    m_fonts->byKey.insert(key, entry);
    return entry;
}

QtTextSurface::QtTextSurface(QPainter &painter, int height, TextMetricsCache *cache)
    : m_painter(&painter), m_cache(cache)
{
    m_height = height;
    // Any negative height, not only the default -1, takes the device's height, or 0 when the
    // painter has no device.
    if (m_height < 0)
        m_height = painter.device() ? painter.device()->height() : 0;
    // A painter without a device still needs something to measure on, so a 1x1 image stands in for
    // measuring.
    if (!painter.device())
        m_offscreen = QImage(1, 1, QImage::Format_RGB32);
    UseCache();
}

// No painter is set here, so DrawText and DrawTextInRect return at once and only Measure does
// anything.
QtTextSurface::QtTextSurface(TextMetricsCache *cache) : m_offscreen(1, 1, QImage::Format_RGB32), m_cache(cache)
{
    UseCache();
}

void QtTextSurface::UseCache()
{
    // A cache passed in is used but not owned; without one, the surface owns a private cache that
    // lives exactly as long as the surface.
    if (!m_cache) {
        m_ownCache = std::make_unique<TextMetricsCache>();
        m_cache = m_ownCache.get();
    }
}

QtTextSurface::~QtTextSurface() = default;

QFont QtTextSurface::MakeFont(const SurfaceFont &font)
{
    QFont f;
    ApplyFace(f, font.sFace);
    f.setPixelSize(PixelSizeOf(font));
    f.setBold(font.bBold);
    f.setItalic(font.bItalic);
    f.setUnderline(font.bUnderline);
    f.setStrikeOut(font.bStrike);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

void QtTextSurface::FontChanged(const SurfaceFont &font, unsigned changes)
{
    // Only the colour is recorded here. It is used as the pen colour and is not part of the cache
    // key.
    if (changes & kColor)
        m_textColor = font.lColor;
    // A change of colour alone keeps the current entry. Any other change, or no entry yet, looks
    // the font up in the cache, and the lookup may return the same entry.
    if ((changes & ~unsigned(kColor)) == 0 && m_current)
        return;
    const QPaintDevice *device = m_painter && m_painter->device() ? m_painter->device() : &m_offscreen;
    m_current = m_cache->Font(font, device);
}

void QtTextSurface::EnsureFont()
{
    // Before any ApplyFont this takes the defaults of SurfaceFont, and kAll also sets the text
    // colour from them.
    if (!m_current)
        FontChanged(AppliedFont(), kAll);
}

void QtTextSurface::SetPainterFont()
{
    // Setting a font gives the painter a fresh copy whose glyph engine is
    // looked up again on the next text; the same font set again keeps the
    // one it has. Whatever else changed the painter's font (a restore, a new
    // begin) makes it compare different.
    if (!(m_painter->font() == m_current->qfont))
        m_painter->setFont(m_current->qfont);
}

const QFont &QtTextSurface::CurrentFont()
{
    EnsureFont();
    return m_current->qfont;
}

TextExtent QtTextSurface::Measure(const QString &text)
{
    // An empty string returns 0, 0, 0 without creating a font.
    if (text.isEmpty())
        return {};
    EnsureFont();
    // Scalable fonts have no overhang: the advance is the width.
    return {m_current->Advance(WithoutLineBreaks(text)), m_current->height, m_current->descent};
}

void QtTextSurface::DrawText(int x, int y, const QString &text)
{
    if (!m_painter || text.isEmpty())
        return;
    EnsureFont();
    const TextMetricsCache::FontEntry &metrics = *m_current;
    const QString s = WithoutLineBreaks(text);
    const int width = m_current->Advance(s);
    const int mode = TextAlignMode();
    int left = x;
    // kCenter (6) contains the kRight bit (2), so centring is tested as the full value first. For
    // example, x = 100 and a width of 40 give left = 80 when centred and 60 when right-aligned.
    if ((mode & TextAlign::kCenter) == TextAlign::kCenter)
        left = x - width / 2;
    else if (mode & TextAlign::kRight)
        left = x - width;
    // kBaseline (24) contains the kBottom bit (8) and is tested first. With top alignment y is the
    // top of the text, so the baseline lies one ascent below it.
    int baseline = y + metrics.ascent;
    if ((mode & TextAlign::kBaseline) == TextAlign::kBaseline)
        baseline = y;
    else if (mode & TextAlign::kBottom)
        baseline = y - metrics.descent;

    // The opaque background covers the line's full font height, starting one ascent above the
    // baseline and running for the advance width.
    if (BackgroundOpaque())
        m_painter->fillRect(left, baseline - metrics.ascent, width, metrics.height,
                            ToQColor(BackgroundColor()));
    SetPainterFont();
    m_painter->setPen(ToQColor(m_textColor));
    m_painter->drawText(left, baseline, s);
}

void QtTextSurface::DrawTextInRect(int left, int top, int right, int bottom, const QString &text,
                                   unsigned flags)
{
    if (!m_painter || text.isEmpty())
        return;
    EnsureFont();
    int qtFlags = 0;
    // If the flags set both, the centre flag wins over right and the vertical centre over bottom.
    // kSingleLine likewise wins over kWordBreak.
    if (flags & DrawFlags::kCenter)
        qtFlags |= Qt::AlignHCenter;
    else if (flags & DrawFlags::kRight)
        qtFlags |= Qt::AlignRight;
    else
        qtFlags |= Qt::AlignLeft;
    if (flags & DrawFlags::kVCenter)
        qtFlags |= Qt::AlignVCenter;
    else if (flags & DrawFlags::kBottom)
        qtFlags |= Qt::AlignBottom;
    else
        qtFlags |= Qt::AlignTop;
    if (flags & DrawFlags::kSingleLine)
        qtFlags |= Qt::TextSingleLine;
    else if (flags & DrawFlags::kWordBreak)
        qtFlags |= Qt::TextWordWrap;
    // Without Qt::TextShowMnemonic an & is drawn as it is.

    const QRect rect(left, top, right - left, bottom - top);
    // save and restore keep the clip, background mode and pen set below from reaching later
    // painting. The restore also puts back the painter's earlier font.
    m_painter->save();
    if (!(flags & DrawFlags::kNoClip))
        m_painter->setClipRect(rect, Qt::IntersectClip);
    if (BackgroundOpaque()) {
        m_painter->setBackgroundMode(Qt::OpaqueMode);
        m_painter->setBackground(ToQColor(BackgroundColor()));
    } else {
        m_painter->setBackgroundMode(Qt::TransparentMode);
    }
    SetPainterFont();
    m_painter->setPen(ToQColor(m_textColor));
    m_painter->drawText(rect, qtFlags, text);
    m_painter->restore();
}

} // namespace qob
