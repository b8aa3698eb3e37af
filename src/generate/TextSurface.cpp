#include "generate/TextSurface.h"

#include "services/Numbers.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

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

QtTextSurface::QtTextSurface(QPainter &painter, int height) : m_painter(&painter)
{
    m_height = height;
    if (m_height < 0)
        m_height = painter.device() ? painter.device()->height() : 0;
}

QtTextSurface::QtTextSurface() : m_offscreen(1, 1, QImage::Format_RGB32) {}

QtTextSurface::~QtTextSurface() = default;

QFont QtTextSurface::MakeFont(const SurfaceFont &font)
{
    QFont f(font.sFace);
    // Points at 96 pixels per inch; absurd sizes from a damaged text are kept
    // within what the rasteriser handles without trouble.
    const int px = std::clamp(RoundHalfEven(font.iSize * 96.0 / 72.0), 1, 1000);
    f.setPixelSize(px);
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
    if ((changes & ~unsigned(kColor)) == 0 && m_qfont)
        return;
    if (!m_qfont) {
        m_qfont = std::make_unique<QFont>(MakeFont(font));
    } else {
        if (changes & kFace)
            m_qfont->setFamily(font.sFace);
        if (changes & kSize)
            m_qfont->setPixelSize(std::clamp(RoundHalfEven(font.iSize * 96.0 / 72.0), 1, 1000));
        if (changes & kBold)
            m_qfont->setBold(font.bBold);
        if (changes & kItalic)
            m_qfont->setItalic(font.bItalic);
        if (changes & kUnderline)
            m_qfont->setUnderline(font.bUnderline);
        if (changes & kStrike)
            m_qfont->setStrikeOut(font.bStrike);
    }
    QPaintDevice *device = m_painter ? m_painter->device() : &m_offscreen;
    m_metrics = std::make_unique<QFontMetrics>(*m_qfont, device);
}

void QtTextSurface::EnsureFont()
{
    if (!m_metrics)
        FontChanged(AppliedFont(), kAll);
}

const QFont &QtTextSurface::CurrentFont()
{
    EnsureFont();
    return *m_qfont;
}

TextExtent QtTextSurface::Measure(const QString &text)
{
    if (text.isEmpty())
        return {};
    EnsureFont();
    // Scalable fonts have no overhang: the advance is the width.
    return {m_metrics->horizontalAdvance(WithoutLineBreaks(text)), m_metrics->height(),
            m_metrics->descent()};
}

void QtTextSurface::DrawText(int x, int y, const QString &text)
{
    if (!m_painter || text.isEmpty())
        return;
    EnsureFont();
    const QString s = WithoutLineBreaks(text);
    const int width = m_metrics->horizontalAdvance(s);
    const int mode = TextAlignMode();
    int left = x;
    if ((mode & TextAlign::kCenter) == TextAlign::kCenter)
        left = x - width / 2;
    else if (mode & TextAlign::kRight)
        left = x - width;
    int baseline = y + m_metrics->ascent();
    if ((mode & TextAlign::kBaseline) == TextAlign::kBaseline)
        baseline = y;
    else if (mode & TextAlign::kBottom)
        baseline = y - m_metrics->descent();

    if (BackgroundOpaque())
        m_painter->fillRect(left, baseline - m_metrics->ascent(), width, m_metrics->height(),
                            ToQColor(BackgroundColor()));
    m_painter->setFont(*m_qfont);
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
    m_painter->setFont(*m_qfont);
    m_painter->setPen(ToQColor(m_textColor));
    m_painter->drawText(rect, qtFlags, text);
    m_painter->restore();
}

} // namespace qob
