#include "pictures/modPicEffect.h"

#include "model/Surface.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/PicEffectCore.h"
#include "pictures/PicEffectRandom.h"
#include "services/Interaction.h"
#include "services/Language.h"

#include <QStringView>
#include <algorithm>

namespace qob {

namespace {

// The working buffer (the bitmap's own pixels) of one application of a
// list. No effect needs a copy of the whole picture: those that read old
// values keep the few rows they still need or read rows before changing them.
class EffectRun {
public:
    EffectRun(QImage &image, uchar *bits, const PicEffectArea &area) : m_area(area)
    {
        m_work.bits = bits;
        m_work.stride = image.bytesPerLine();
        m_work.width = image.width();
        m_work.height = image.height();
    }

    const PicEffectPixels &Work() const { return m_work; }
    const PicEffectArea &Area() const { return m_area; }

private:
    PicEffectPixels m_work;
    PicEffectArea m_area;
};

using EffectHandler = void (*)(EffectRun &run, const QString &entry);

// Each handler reads its parameters and returns without change when they
// cannot be read.
template <void (*F)(const PicEffectPixels &, const PicEffectArea &)>
void Plain(EffectRun &run, const QString &)
{
    F(run.Work(), run.Area());
}

template <int Mask>
void Negative(EffectRun &run, const QString &)
{
    EffectNegative(run.Work(), run.Area(), Mask);
}

template <SlideEdge Edge>
void Slide(EffectRun &run, const QString &entry)
{
    const std::optional<int> percent = EffectInt16(EffectParameter(entry, 1));
    const std::optional<std::uint32_t> colour = ReadEffectColour(EffectParameter(entry, 2));
    if (percent && colour)
        EffectSlide(run.Work(), run.Area(), Edge, *percent, *colour);
}

template <void (*F)(const PicEffectPixels &, const PicEffectArea &, std::uint32_t)>
void WithColour(EffectRun &run, const QString &entry)
{
    if (const std::optional<std::uint32_t> colour = ReadEffectColour(EffectParameter(entry, 1)))
        F(run.Work(), run.Area(), *colour);
}

void BrightenDarken(EffectRun &run, const QString &entry)
{
    if (const std::optional<int> p = EffectInt16(EffectParameter(entry, 1)))
        EffectBrightenDarken(run.Work(), run.Area(), *p);
}

void Contrast(EffectRun &run, const QString &entry)
{
    if (const std::optional<double> p = ReadEffectNumber(EffectParameter(entry, 1)))
        EffectContrast(run.Work(), run.Area(), *p);
}

void EdgeEnhance(EffectRun &run, const QString &entry)
{
    if (const std::optional<int> p = EffectInt32(EffectParameter(entry, 1)))
        EffectEdgeEnhance(run.Work(), run.Area(), *p);
}

void Blow(EffectRun &run, const QString &entry)
{
    if (const std::optional<double> p = ReadEffectNumber(EffectParameter(entry, 1)))
        EffectBlow(run.Work(), run.Area(), *p);
}

void ChangeColor(EffectRun &run, const QString &entry)
{
    const std::optional<std::uint32_t> from = ReadEffectColour(EffectParameter(entry, 1));
    const std::optional<std::uint32_t> to = ReadEffectColour(EffectParameter(entry, 2));
    if (from && to)
        EffectChangeColor(run.Work(), run.Area(), *from, *to);
}

void Diffuse(EffectRun &run, const QString &entry)
{
    if (const std::optional<int> p = EffectInt32(EffectParameter(entry, 1))) {
        const std::lock_guard lock(EffectsRandomLock());
        EffectDiffuse(run.Work(), run.Area(), *p, EffectsRandom());
    }
}

void Erode(EffectRun &run, const QString &entry)
{
    if (const std::optional<int> p = EffectInt16(EffectParameter(entry, 1)))
        EffectErode(run.Work(), run.Area(), *p);
}

void Noise(EffectRun &run, const QString &entry)
{
    if (const std::optional<int> p = EffectInt32(EffectParameter(entry, 1))) {
        const std::lock_guard lock(EffectsRandomLock());
        EffectNoise(run.Work(), run.Area(), *p, EffectsRandom());
    }
}

void Freeze(EffectRun &run, const QString &entry)
{
    if (const std::optional<double> p = ReadEffectNumber(EffectParameter(entry, 1)))
        EffectFreeze(run.Work(), run.Area(), *p);
}

void Pixelize(EffectRun &run, const QString &entry)
{
    const std::optional<int> p = EffectInt32(EffectParameter(entry, 1));
    if (!p || *p == 0)
        return;
    EffectPixelize(run.Work(), run.Area(), *p);
}

struct EffectName {
    const char *name;
    EffectHandler handler;
};

const EffectName kEffects[] = {
    {"Antialiasing", Plain<EffectAntialiasing>},
    {"Soften", Plain<EffectSoften>},
    {"Blur", Plain<EffectBlur>},
    {"Sharpen", Plain<EffectSharpen>},
    {"SharpenMore", Plain<EffectSharpenMore>},
    {"FlipH", Plain<EffectFlipH>},
    {"FlipV", Plain<EffectFlipV>},
    {"Brighten/Darken", BrightenDarken},
    {"Contrast", Contrast},
    {"Grayed", Plain<EffectGrayed>},
    {"Negative", Negative<7>},
    // These three names do not match the channel they invert; lists saved
    // with them rely on it.
    {"Negative Blue", Negative<1>},
    {"Negative Red", Negative<2>},
    {"Negative Green", Negative<4>},
    {"Left C.Slide", Slide<SlideEdge::Left>},
    {"Right C.Slide", Slide<SlideEdge::Right>},
    {"Top C.Slide", Slide<SlideEdge::Top>},
    {"Bottom C.Slide", Slide<SlideEdge::Bottom>},
    {"Contour", WithColour<EffectContour>},
    {"Emboss", WithColour<EffectEmboss>},
    {"Relief", Plain<EffectRelief>},
    {"Engrave", WithColour<EffectEngrave>},
    {"Edge Enhance", EdgeEnhance},
    {"Aqua", Plain<EffectAqua>},
    {"Blow", Blow},
    {"Change Color", ChangeColor},
    {"Charcoal", Plain<EffectCharcoal>},
    {"Diffuse", Diffuse},
    {"Dilate", Plain<EffectDilate>},
    {"Erode", Erode},
    {"Noise", Noise},
    {"Flame", Plain<EffectFlame>},
    {"Freeze", Freeze},
    {"Pixelize", Pixelize},
    {"PurpleRain", Plain<EffectPurpleRain>},
    {"Spooky", Plain<EffectSpooky>},
};

EffectHandler FindEffect(QStringView name)
{
    for (const EffectName &e : kEffects)
        if (name == QLatin1String(e.name))
            return e.handler;
    return nullptr;
}

// Formats whose pixels are 32-bit values 0xAARRGGBB: bytes blue, green, red
// and a fourth in memory.
bool IsBgrx(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void ApplyEffectsList(QImage &image, const QString &effects, int x0, int y0, int x1, int y1)
{
    const QString list = effects.trimmed();
    if (list.isEmpty() || image.isNull())
        return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width());
    y1 = std::min(y1, image.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    if (!IsBgrx(image.format())) {
        image.convertTo(QImage::Format_RGB32);
        if (image.isNull() || !IsBgrx(image.format()))
            return;
    }

    // The working buffer is the bitmap's own memory (detached here once).
    uchar *bits = image.bits();
    if (!bits)
        return;
    EffectRun run(image, bits, PicEffectArea{x0, y0, x1, y1});
    for (const QStringView piece : QStringView(list).split(QLatin1Char(','))) {
        const QString entry = piece.trimmed().toString();
        if (entry.isEmpty())
            continue;
        const qsizetype open = entry.indexOf(QLatin1Char('('));
        const QStringView name = open < 0 ? QStringView(entry) : QStringView(entry).left(open);
        if (const EffectHandler handler = FindEffect(name))
            handler(run, entry);
    }
}

void ApplyEffectsList(Surface &surface, const QString &effects, int x0, int y0, int x1, int y1)
{
    if (!surface.isNull())
        ApplyEffectsList(surface.image(), effects, x0, y0, x1, y1);
}

QString ApplyingEffectMessage(const QString &objectId)
{
    return TranslateMessageWith(QStringLiteral("0025"), QStringLiteral("Applying effect to %1 ..."), objectId);
}

void ApplyPictureEffects(const clsObjInfo &object, Surface &surface, int x0, int y0, int x1, int y1,
                         Interaction *interaction)
{
    if (object.iObjectType() != kTypePicture)
        return;
    const clsSpecPicture *picture = object.Picture();
    if (!picture || picture->sEffects.trimmed().isEmpty())
        return;
    if (interaction)
        interaction->SetStatusText(ApplyingEffectMessage(object.sId));
    ApplyEffectsList(surface, picture->sEffects, x0, y0, x1, y1);
}

} // namespace qob
