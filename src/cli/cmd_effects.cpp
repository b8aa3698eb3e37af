// qob effects IN OUT EFFECTS [--size WxH] [--tile] [--border N] [--border-color HEX]
//   Loads IN as the editor loads a picture file, builds the object-sized
//   bitmap (at WxH, default the image's own size; tiled instead of stretched
//   with --tile) with the effects list EFFECTS (stored format, for example
//   "Blur,Brighten/Darken(20),"), then N border rings in the colour HEX
//   (0xBBGGRR in hexadecimal as in effects lists, or "#RRGGBB"), and writes
//   OUT as a 24-bit PNG.
#include "cli/cmd_effects.h"

#include "model/ObjectOperations.h"
#include "pictures/EffectsPicture.h"
#include "pictures/FreeImageBinding.h"
#include "services/Interaction.h"

#include <QRegularExpression>
#include <QTextStream>

namespace qob {

namespace {

int EffectsUsage(const QString &why = QString())
{
    QTextStream err(stderr);
    if (!why.isEmpty())
        err << "qob effects: " << why << '\n';
    err << EffectsUsageText();
    return 2;
}

bool ParseColour(const QString &text, qint32 &colour)
{
    if (text.startsWith(u'#')) {
        static const QRegularExpression html(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!html.match(text).hasMatch())
            return false;
        colour = HTMLToColor(text);
        return true;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || value > 0xFFFFFFu)
        return false;
    colour = static_cast<qint32>(value);
    return true;
}

} // namespace

QString EffectsUsageText()
{
    return QStringLiteral(
        "usage: qob effects IN OUT EFFECTS [--size WxH] [--tile] [--border N] [--border-color HEX]\n"
        "Loads the picture IN, sizes it to WxH (default its own size; tiled with --tile), applies the\n"
        "effects list EFFECTS (for example \"Blur,Brighten/Darken(20),\"), adds N border rings in the\n"
        "colour HEX (0xBBGGRR in hexadecimal, or #RRGGBB) and writes OUT as a 24-bit PNG.\n");
}

int RunEffectsCommand(const QStringList &arguments)
{
    QStringList positional;
    EffectsPictureOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == u"--tile") {
            options.tile = true;
        } else if (a == u"--size") {
            static const QRegularExpression wxh(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
            const auto m = hasValue ? wxh.match(arguments[++i]) : QRegularExpressionMatch();
            if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1)
                return EffectsUsage(QStringLiteral("--size needs WIDTHxHEIGHT, both at least 1"));
            options.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        } else if (a == u"--border") {
            bool ok = false;
            options.borderWidth = hasValue ? arguments[++i].toInt(&ok) : 0;
            if (!ok || options.borderWidth < 0 || options.borderWidth > 32767)
                return EffectsUsage(QStringLiteral("--border needs a width from 0 to 32767"));
        } else if (a == u"--border-color") {
            if (!hasValue || !ParseColour(arguments[++i], options.borderColor))
                return EffectsUsage(QStringLiteral("--border-color needs a colour BBGGRR or #RRGGBB"));
        } else if (a.startsWith(QLatin1String("--"))) {
            return EffectsUsage(QStringLiteral("unknown option ") + a);
        } else {
            positional << a;
        }
    }
    if (positional.size() != 3)
        return EffectsUsage();
    options.effects = positional[2];

    SilentInteraction ui;
    QString error;
    const QImage result = BuildEffectsPicture(positional[0], options, ui, &error);
    QTextStream err(stderr);
    if (result.isNull()) {
        err << error << '\n';
        return 1;
    }
    if (!SavePictureAsPNG(result, positional[1])) {
        err << positional[1] << ": the picture cannot be written\n";
        return 1;
    }
    return 0;
}

} // namespace qob
