/*
 * Turns Windows metafile bytes into SVG text, WMF through libwmf and EMF through libemf2svg, then
 * draws that SVG with QSvgRenderer onto a white Format_RGB32 image. Each Render function checks
 * the header with its LooksLike test and works out the natural size at 96 dpi. It rejects sides
 * outside 1..kMaxMetafileSide, then hands the SVG and size to DrawSvg. Every failure returns a
 * null image and, when the caller passed an error pointer, a reason.
 */
#include "Metafiles.h"

#include "services/Numbers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstring>
#include <libwmf/api.h>
#include <libwmf/svg.h>

extern "C" {
#include <emf2svg.h>
}

namespace qob {

namespace {

// Largest side we draw a metafile at; anything larger is a broken header.
constexpr int kMaxMetafileSide = 16384;

// The readers do no bounds checks; callers first make sure the bytes reach at + 4 (or at + 2), as
// the size tests in LooksLikeWmf and LooksLikeEmf do.
quint32 U32At(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}
quint16 U16At(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}
qint32 I32At(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<qint32>(d.constData() + at);
}

// The error pointer is optional throughout, so every report goes through here.
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Text needs the font database, which only a QGuiApplication has; shapes
// draw anywhere (the command-line tool runs without one).
bool CanDraw(const QByteArray &svg, QString *error)
{
    // With any QGuiApplication every SVG is drawn; only without one is the text scan needed.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    // Matches a text, tspan or textPath start tag, with or without a namespace prefix; compiled
    // once.
    static const QRegularExpression text(QStringLiteral("<([A-Za-z_][\\w.-]*:)?(text|tspan|textPath)\\b"));
    if (!text.match(QString::fromUtf8(svg)).hasMatch())
        return true;
    SetError(error, QStringLiteral("A metafile with text can only be drawn inside a GUI application"));
    return false;
}

QImage DrawSvg(const QByteArray &svg, int w, int h, QString *error)
{
    // Checked here too, as both metafile paths end in this function.
    if (w <= 0 || h <= 0 || w > kMaxMetafileSide || h > kMaxMetafileSide) {
        SetError(error, QStringLiteral("Metafile size %1 x %2 is not usable").arg(w).arg(h));
        return {};
    }
    if (!CanDraw(svg, error))
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        SetError(error, QStringLiteral("The metafile could not be converted"));
        return {};
    }
    QImage out(w, h, QImage::Format_RGB32);
    // A null QImage here means the pixel buffer could not be allocated.
    if (out.isNull()) {
        SetError(error, QStringLiteral("Out of memory"));
        return {};
    }
    // Filled first, so areas the SVG leaves transparent end up white.
    out.fill(Qt::white);
    QPainter p(&out);
    renderer.render(&p, QRectF(0, 0, w, h));
    return out;
}

// Destroys the libwmf API on every return after a successful create.
struct WmfApi {
    wmfAPI *api = nullptr;
    ~WmfApi()
    {
        if (api)
            wmf_api_destroy(api);
    }
};

} // namespace

bool LooksLikeWmf(const QByteArray &data)
{
    // A placeable header needs 22 bytes and its 32-bit key; a plain header needs 18 bytes.
    if (data.size() >= 22 && U32At(data, 0) == 0x9AC6CDD7u)
        return true;
    // Plain metafile header: type 1 (memory) or 2 (disk), 9 words long.
    return data.size() >= 18 && (U16At(data, 0) == 1 || U16At(data, 0) == 2)
           && U16At(data, 2) == 9;
}

bool LooksLikeEmf(const QByteArray &data)
{
    // Needs the whole 88-byte header, record type 1 at offset 0 and the signature word at offset
    // 40.
    return data.size() >= 88 && U32At(data, 0) == 1 && U32At(data, 40) == 0x464D4520u;
}

QImage RenderWmf(const QByteArray &data, QString *error)
{
    if (!LooksLikeWmf(data)) {
        SetError(error, QStringLiteral("Not a Windows metafile"));
        return {};
    }
    wmfAPI_Options options;
    // Zeroed, so every option field not set below is zero.
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    // Makes libwmf skip nonfatal errors and print no error or debug text.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR
                                | WMF_OPT_NO_DEBUG;
    WmfApi holder;
    if (wmf_api_create(&holder.api, flags, &options) != wmf_E_None || !holder.api) {
        SetError(error, QStringLiteral("The metafile library cannot start"));
        return {};
    }
    wmfAPI *api = holder.api;
    // libwmf reads but does not keep the buffer: a private copy keeps the
    // caller's bytes untouched.
    QByteArray copy = data;
    wmfD_Rect bbox;
    unsigned int w = 0, h = 0;
    // The order matters: scan fills the bounding box that display_size and play use.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(copy.data()), copy.size()) != wmf_E_None
        || wmf_scan(api, 0, &bbox) != wmf_E_None
        || wmf_display_size(api, &w, &h, 96, 96) != wmf_E_None) {
        SetError(error, QStringLiteral("The metafile is damaged"));
        return {};
    }
    if (w == 0 || h == 0 || w > unsigned(kMaxMetafileSide) || h > unsigned(kMaxMetafileSide)) {
        SetError(error, QStringLiteral("Metafile size %1 x %2 is not usable").arg(w).arg(h));
        return {};
    }
    wmf_svg_t *svg = WMF_SVG_GetData(api);
    svg->out = wmf_stream_create(api, nullptr);
    svg->Description = const_cast<char *>("qob");
    svg->bbox = bbox;
    svg->width = w;
    svg->height = h;
    // The stream is destroyed before the result is checked, so its buffer is handed back even when
    // playing failed.
    const wmf_error_t played = wmf_play(api, 0, &bbox);
    char *buffer = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, svg->out, &buffer, &length);
    if (played != wmf_E_None || !buffer || length == 0) {
        SetError(error, QStringLiteral("The metafile is damaged"));
        return {};
    }
    const QByteArray text(buffer, static_cast<qsizetype>(length));
    return DrawSvg(text, static_cast<int>(w), static_cast<int>(h), error);
}

QImage RenderEmf(const QByteArray &data, QString *error)
{
    if (!LooksLikeEmf(data)) {
        SetError(error, QStringLiteral("Not an enhanced metafile"));
        return {};
    }
    const quint32 headerSize = U32At(data, 4);
    // The header must lie inside the data and be at least the fixed 88 bytes.
    if (headerSize < 88 || headerSize > quint32(data.size())) {
        SetError(error, QStringLiteral("The metafile is damaged"));
        return {};
    }
    // The natural size is the picture frame, in 0.01 mm, at 96 dpi.
    const qint64 frameW = qint64(I32At(data, 32)) - I32At(data, 24);
    const qint64 frameH = qint64(I32At(data, 36)) - I32At(data, 28);
    // Example: a frame 5000 units wide gives 5000 * 96 / 2540 = 188.98, rounded to 189 pixels. A
    // frame with right below left gives a negative size, which is rejected.
    const int w = RoundHalfEven(double(frameW) * 96.0 / 2540.0);
    const int h = RoundHalfEven(double(frameH) * 96.0 / 2540.0);
    if (w <= 0 || h <= 0 || w > kMaxMetafileSide || h > kMaxMetafileSide) {
        SetError(error, QStringLiteral("Metafile size %1 x %2 is not usable").arg(w).arg(h));
        return {};
    }
    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    options.svgDelimiter = true;
    options.emfplus = true;
    options.imgWidth = w;
    options.imgHeight = h;
    QByteArray copy = data;
    char *out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(copy.data(), static_cast<size_t>(copy.size()), &out, &outLength, &options);
    // The output is copied before std::free releases the library's buffer.
    const QByteArray svg = out ? QByteArray(out, static_cast<qsizetype>(outLength)) : QByteArray();
    std::free(out);
    if (!ok || svg.isEmpty()) {
        SetError(error, QStringLiteral("The metafile is damaged"));
        return {};
    }
    return DrawSvg(svg, w, h, error);
}

} // namespace qob
