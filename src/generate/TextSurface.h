#pragma once
// A device on which text is measured and drawn with a current font: the
// canvas, the label editor's work area, an off-screen bitmap. Label layout
// (modText) runs against this interface only, so it can be exercised with
// the deterministic FixedTextSurface as well as with Qt's font metrics.
//
// Units: pixels; colours 0x00BBGGRR; font sizes in points.
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QFont;
class QFontMetrics;

namespace qob {

// The font attributes a surface draws with.
struct SurfaceFont {
    QString sFace = QStringLiteral("Verdana");
    qint32 iSize = 10;
    qint32 lColor = 0;
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrike = false;

    friend bool operator==(const SurfaceFont &, const SurfaceFont &) = default;
};

// Measured size of a string in the current font. The width is the advance
// width minus the font's overhang, the height the extent height (ascent plus
// descent), the descent that of the font. An empty string measures 0, 0, 0.
struct TextExtent {
    int iWidth = 0;
    int iHeight = 0;
    int iDescent = 0;
};

// Text alignment modes: where the point given to DrawText lies on the text.
// Combine one horizontal and one vertical value.
namespace TextAlign {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 2;
inline constexpr int kCenter = 6;
inline constexpr int kTop = 0;
inline constexpr int kBottom = 8;
inline constexpr int kBaseline = 24;
} // namespace TextAlign

// Flags of DrawTextInRect. The character & is always drawn as it is.
namespace DrawFlags {
inline constexpr unsigned kLeft = 0x0;
inline constexpr unsigned kCenter = 0x1;
inline constexpr unsigned kRight = 0x2;
inline constexpr unsigned kTop = 0x0;
inline constexpr unsigned kVCenter = 0x4;
inline constexpr unsigned kBottom = 0x8;
inline constexpr unsigned kWordBreak = 0x10;
inline constexpr unsigned kSingleLine = 0x20;
inline constexpr unsigned kNoClip = 0x100;
} // namespace DrawFlags

class TextSurface {
public:
    virtual ~TextSurface() = default;

    // Makes `font` the current font. The surface remembers what was applied
    // last and passes on only the attributes that differ, unless `full` is
    // set or nothing has been applied yet (font changes are costly).
    void ApplyFont(const SurfaceFont &font, bool full = false);
    // The font last applied (the defaults before any application).
    const SurfaceFont &AppliedFont() const noexcept { return m_font; }
    // Forgets the remembered font: the next ApplyFont applies everything.
    // Call it when something else changed the device's font behind our back.
    void ForgetFont() noexcept { m_fontValid = false; }

    // Text alignment mode (TextAlign values) used by DrawText.
    int TextAlignMode() const noexcept { return m_alignMode; }
    void SetTextAlignMode(int mode) noexcept { m_alignMode = mode; }

    // Background of drawn text: transparent, or opaque in `color`.
    bool BackgroundOpaque() const noexcept { return m_opaque; }
    qint32 BackgroundColor() const noexcept { return m_backColor; }
    void SetBackground(bool opaque, qint32 color) noexcept
    {
        m_opaque = opaque;
        m_backColor = color;
    }

    // Measures `text` in the current font. CR and LF have no width.
    virtual TextExtent Measure(const QString &text) = 0;
    // Draws one line of text in the current font and text colour, with the
    // point (x, y) placed as the text alignment mode says.
    virtual void DrawText(int x, int y, const QString &text) = 0;
    // Draws text inside (left, top)-(right, bottom), right and bottom
    // excluded, laid out by DrawFlags. Clipped to the rectangle unless kNoClip.
    virtual void DrawTextInRect(int left, int top, int right, int bottom, const QString &text,
                                unsigned flags) = 0;
    // Height of the surface in pixels (for drawing that stops below it).
    virtual int SurfaceHeight() const = 0;

    // Which attributes FontChanged is told about.
    enum FontChange : unsigned {
        kFace = 1,
        kSize = 2,
        kBold = 4,
        kItalic = 8,
        kUnderline = 16,
        kStrike = 32,
        kColor = 64,
        kAll = 127,
    };

protected:
    // `font` is now current; `changes` (FontChange bits) says what differs
    // from the font applied before.
    virtual void FontChanged(const SurfaceFont &font, unsigned changes) = 0;

private:
    SurfaceFont m_font;
    bool m_fontValid = false;
    int m_alignMode = TextAlign::kLeft | TextAlign::kTop;
    bool m_opaque = false;
    qint32 m_backColor = 0xFFFFFF;
};

// Fonts and measured widths kept from one text surface to the next: layout
// measures the same words again and again (each label, each redraw), and
// building a QFont or shaping a word costs far more than looking it up.
// Whoever draws or measures often keeps one and hands it to its surfaces
// (the canvas keeps one per editor window), and clears it when the
// installed fonts change. A surface given none keeps its own.
class TextMetricsCache {
public:
    TextMetricsCache();
    ~TextMetricsCache();
    TextMetricsCache(const TextMetricsCache &) = delete;
    TextMetricsCache &operator=(const TextMetricsCache &) = delete;

    void Clear();

    struct FontEntry;
    // The font and its metrics for `font` on devices of `device`'s resolution.
    std::shared_ptr<FontEntry> Font(const SurfaceFont &font, const QPaintDevice *device);

private:
    struct Fonts;
    std::unique_ptr<Fonts> m_fonts;
};

// Qt's font metrics and painter. A point size becomes a pixel size at 96
// pixels per inch, so measurements do not depend on the screen: the editor's
// canvas and an off-screen measuring surface break lines identically.
// Needs a QGuiApplication (fonts).
class QtTextSurface : public TextSurface {
public:
    // Draws with `painter` (which must stay active for the surface's life) and
    // measures on its device. `height` is the surface height; -1 takes the
    // painter device's height.
    explicit QtTextSurface(QPainter &painter, int height = -1, TextMetricsCache *cache = nullptr);
    // Measures only, on an off-screen image; drawing does nothing.
    explicit QtTextSurface(TextMetricsCache *cache = nullptr);
    ~QtTextSurface() override;
    QtTextSurface(const QtTextSurface &) = delete;
    QtTextSurface &operator=(const QtTextSurface &) = delete;

    TextExtent Measure(const QString &text) override;
    void DrawText(int x, int y, const QString &text) override;
    void DrawTextInRect(int left, int top, int right, int bottom, const QString &text,
                        unsigned flags) override;
    int SurfaceHeight() const override { return m_height; }

    // The QFont the surface draws with (for callers that draw other things).
    const QFont &CurrentFont();

    // The QFont used for a surface font: pixel size from points at 96 dpi,
    // clamped to 1..1000 pixels; no kerning or ligatures, so a string
    // measures as the sum of its parts.
    static QFont MakeFont(const SurfaceFont &font);

protected:
    void FontChanged(const SurfaceFont &font, unsigned changes) override;

private:
    void UseCache();
    void EnsureFont();
    // Makes the current font the painter's, unless it is already.
    void SetPainterFont();

    QPainter *m_painter = nullptr;
    QImage m_offscreen;
    int m_height = 0;
    TextMetricsCache *m_cache = nullptr;
    std::unique_ptr<TextMetricsCache> m_ownCache;
    std::shared_ptr<TextMetricsCache::FontEntry> m_current;
    qint32 m_textColor = 0;
};

} // namespace qob
