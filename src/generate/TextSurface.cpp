#include "generate/TextSurface.h"

#include "services/Numbers.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace qob {

void TextSurface::ApplyFont(const SurfaceFont &font, bool full)
{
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

QColor ToQColor(qint32 color)
{
    const auto c = static_cast<quint32>(color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QString WithoutLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

} // namespace

namespace {

int PixelSizeOf(const SurfaceFont &font)
{
    // Points at 96 pixels per inch; absurd sizes from a damaged text are kept
    // within what the rasteriser handles without trouble.
    return std::clamp(RoundHalfEven(font.iSize * 96.0 / 72.0), 1, 1000);
}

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

size_t qHash(const FontKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.sFace, key.iPixels, key.iStyles, key.iDpiX, key.iDpiY);
}

using WidthTable = QHash<QString, int>;

// A font table holds at most this many strings and a thread at most this
// many tables; past that they start again empty.
constexpr qsizetype kMaxWidthsPerFont = 20000;
constexpr qsizetype kMaxFontTables = 64;
// Fonts kept by one surface.
constexpr std::size_t kMaxSurfaceFonts = 32;

// Bumped when the installed fonts change: every width measured before may
// be wrong then.
std::atomic<quint64> g_fontGeneration{1};

void WatchFontDatabase()
{
    static std::mutex mutex;
    static QPointer<QGuiApplication> watched;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const std::lock_guard<std::mutex> lock(mutex);
    if (!app || watched == app)
        return;
    watched = app;
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { ++g_fontGeneration; });
    ++g_fontGeneration;
}

struct ThreadWidths {
    quint64 generation = 0;
    QHash<FontKey, std::shared_ptr<WidthTable>> tables;
};

std::shared_ptr<WidthTable> WidthTableFor(const FontKey &key, quint64 generation)
{
    thread_local ThreadWidths widths;
    if (widths.generation != generation || widths.tables.size() >= kMaxFontTables) {
        widths.tables.clear();
        widths.generation = generation;
    }
    std::shared_ptr<WidthTable> &table = widths.tables[key];
    if (!table)
        table = std::make_shared<WidthTable>();
    return table;
}

} // namespace

struct QtTextSurface::FontEntry {
    FontKey key;
    QFont qfont;
    QFontMetrics metrics;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    std::shared_ptr<WidthTable> widths;
    quint64 generation = 0;

    FontEntry(FontKey fontKey, const QFont &font, const QPaintDevice *device)
        : key(std::move(fontKey)), qfont(font), metrics(qfont, device), ascent(metrics.ascent()),
          descent(metrics.descent()), height(metrics.height())
    {
    }
};

QtTextSurface::QtTextSurface(QPainter &painter, int height) : m_painter(&painter)
{
    m_height = height;
    if (m_height < 0)
        m_height = painter.device() ? painter.device()->height() : 0;
    if (const QPaintDevice *device = painter.device()) {
        m_dpiX = device->logicalDpiX();
        m_dpiY = device->logicalDpiY();
    }
    WatchFontDatabase();
}

QtTextSurface::QtTextSurface() : m_offscreen(1, 1, QImage::Format_RGB32)
{
    m_dpiX = m_offscreen.logicalDpiX();
    m_dpiY = m_offscreen.logicalDpiY();
    WatchFontDatabase();
}

QtTextSurface::~QtTextSurface() = default;

QFont QtTextSurface::MakeFont(const SurfaceFont &font)
{
    QFont f(font.sFace);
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
    if (changes & kColor)
        m_textColor = font.lColor;
    if ((changes & ~unsigned(kColor)) == 0 && m_current)
        return;
    FontKey key{font.sFace, PixelSizeOf(font), StylesOf(font), m_dpiX, m_dpiY};
    for (const auto &entry : m_fonts) {
        if (entry->key == key) {
            m_current = entry.get();
            return;
        }
    }
    if (m_fonts.size() >= kMaxSurfaceFonts) {
        m_current = nullptr;
        m_fonts.clear();
    }
    QPaintDevice *device = m_painter ? m_painter->device() : &m_offscreen;
    m_fonts.push_back(std::make_unique<FontEntry>(std::move(key), MakeFont(font), device));
    m_current = m_fonts.back().get();
}

void QtTextSurface::EnsureFont()
{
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

int QtTextSurface::Advance(const QString &text)
{
    FontEntry &font = *m_current;
    const quint64 generation = g_fontGeneration.load(std::memory_order_relaxed);
    if (!font.widths || font.generation != generation) {
        font.widths = WidthTableFor(font.key, generation);
        font.generation = generation;
    }
    WidthTable &widths = *font.widths;
    if (const auto it = widths.constFind(text); it != widths.cend())
        return *it;
    const int width = font.metrics.horizontalAdvance(text);
    if (widths.size() >= kMaxWidthsPerFont)
        widths.clear();
    widths.insert(text, width);
    return width;
}

TextExtent QtTextSurface::Measure(const QString &text)
{
    if (text.isEmpty())
        return {};
    EnsureFont();
    // Scalable fonts have no overhang: the advance is the width.
    return {Advance(WithoutLineBreaks(text)), m_current->height, m_current->descent};
}

void QtTextSurface::DrawText(int x, int y, const QString &text)
{
    if (!m_painter || text.isEmpty())
        return;
    EnsureFont();
    const FontEntry &metrics = *m_current;
    const QString s = WithoutLineBreaks(text);
    const int width = Advance(s);
    const int mode = TextAlignMode();
    int left = x;
    if ((mode & TextAlign::kCenter) == TextAlign::kCenter)
        left = x - width / 2;
    else if (mode & TextAlign::kRight)
        left = x - width;
    int baseline = y + metrics.ascent;
    if ((mode & TextAlign::kBaseline) == TextAlign::kBaseline)
        baseline = y;
    else if (mode & TextAlign::kBottom)
        baseline = y - metrics.descent;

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
