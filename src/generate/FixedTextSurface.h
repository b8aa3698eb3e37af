#pragma once
// A text surface with fixed, font-independent metrics that records what is
// drawn on it: layout and rendering can be tested without installed fonts.
//
// Metrics for a font of size s points (integer division):
//   every character but CR and LF advances s / 2 pixels, 1 more when bold
//   (at least 1); CR and LF advance 0;
//   a non-empty string is 3 * s / 2 high with descent s / 4.
// So the default 10-point font gives 5 px per character, height 15, descent 2.
#include "generate/TextSurface.h"

#include <QList>
#include <QString>

namespace qob {

class FixedTextSurface : public TextSurface {
public:
    struct Drawn {
        int x = 0;
        int y = 0;
        QString text;
        SurfaceFont font;
        int alignMode = 0;
        bool opaque = false;
        qint32 backColor = 0;
    };
    struct DrawnInRect {
        int left = 0, top = 0, right = 0, bottom = 0;
        QString text;
        SurfaceFont font;
        unsigned flags = 0;
    };

    explicit FixedTextSurface(int height = 100000) : m_height(height) {}

    TextExtent Measure(const QString &text) override;
    void DrawText(int x, int y, const QString &text) override;
    void DrawTextInRect(int left, int top, int right, int bottom, const QString &text,
                        unsigned flags) override;
    int SurfaceHeight() const override { return m_height; }

    // Width of one character in a font, by the rule above.
    static int CharWidth(const SurfaceFont &font, QChar c);

    QList<Drawn> drawn;
    QList<DrawnInRect> drawnInRect;
    // How often a face, size or style change reached the surface, and how
    // often the text colour alone changed.
    int fontChanges = 0;
    int colorChanges = 0;

protected:
    void FontChanged(const SurfaceFont &font, unsigned changes) override;

private:
    int m_height;
};

} // namespace qob
