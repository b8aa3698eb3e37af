/*
 * Implements a test surface with fixed metrics that records each draw call along with the font,
 * alignment and background state current at that moment, so that tests can inspect them
 * afterwards.
 */
#include "generate/FixedTextSurface.h"

#include <algorithm>

namespace qob {

int FixedTextSurface::CharWidth(const SurfaceFont &font, QChar c)
{
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return 0;
    return std::max(1, font.iSize / 2 + (font.bBold ? 1 : 0));
}

TextExtent FixedTextSurface::Measure(const QString &text)
{
    if (text.isEmpty())
        return {};
    const SurfaceFont &font = AppliedFont();
    int width = 0;
    for (const QChar c : text)
        width += CharWidth(font, c);
    return {width, 3 * font.iSize / 2, font.iSize / 4};
}

void FixedTextSurface::DrawText(int x, int y, const QString &text)
{
    drawn.append({x, y, text, AppliedFont(), TextAlignMode(), BackgroundOpaque(), BackgroundColor()});
}

void FixedTextSurface::DrawTextInRect(int left, int top, int right, int bottom, const QString &text,
                                      unsigned flags)
{
    drawnInRect.append({left, top, right, bottom, text, AppliedFont(), flags});
}

void FixedTextSurface::FontChanged(const SurfaceFont &, unsigned changes)
{
    // Any bit besides kColor counts as a font change, even when kColor is also set; only a change
    // of colour alone counts as a colour change.
    if (changes & ~unsigned(kColor))
        ++fontChanges;
    else
        ++colorChanges;
}

} // namespace qob
