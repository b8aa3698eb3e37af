/*
 * Pins the default locale to C through a static object built at program start, before any test
 * function runs. It also builds fixture paths from the QOB_TEST_DATA root and compares images
 * pixel by pixel. When images differ, both are saved to the temporary folder and a reason is
 * returned; an empty string means the images match.
 */
#include "TestSupport.h"

#include <QDir>
#include <QLocale>

namespace qobtest {
namespace {
// Tests run in the C locale whatever the machine's settings are.
struct PinLocale {
    PinLocale() { QLocale::setDefault(QLocale::c()); }
} pinLocale;
} // namespace

QString DataPath(const QString &relative)
{
    // The root comes from the QOB_TEST_DATA macro, and one slash is put between it and the
    // relative path, so "pics/a.png" becomes "<root>/pics/a.png".
    return QStringLiteral(QOB_TEST_DATA) + QLatin1Char('/') + relative;
}

QString CompareImages(const QImage &actual, const QImage &expected, const QString &name,
                      int tolerance, int maxBadPixels)
{
    // Saves both images under the temporary folder with `name` as prefix, then returns the reason
    // together with the path of the actual image.
    auto fail = [&](const QString &why) {
        const QString out = QDir::tempPath() + QLatin1Char('/') + name;
        actual.save(out + QStringLiteral(".actual.png"));
        expected.save(out + QStringLiteral(".expected.png"));
        return why + QStringLiteral(" (saved %1.actual.png)").arg(out);
    };
    // The size is checked first because the loop below reads both images at the same coordinates.
    if (actual.size() != expected.size())
        return fail(QStringLiteral("size %1x%2, expected %3x%4")
                        .arg(actual.width()).arg(actual.height())
                        .arg(expected.width()).arg(expected.height()));
    // Converting both images to RGB32 lets each scan line be read as a QRgb array whatever the
    // source format is.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    int bad = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pe = reinterpret_cast<const QRgb *>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // Takes the largest channel difference: (10,200,30) against (12,195,30) gives 5.
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pe[x])),
                                    std::abs(qGreen(pa[x]) - qGreen(pe[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pe[x]))});
            // `bad++ == 0` is true only for the first pixel over the tolerance, so only that pixel
            // is described.
            if (d > tolerance && bad++ == 0)
                first = QStringLiteral("first at (%1,%2): %3 vs %4")
                            .arg(x).arg(y)
                            .arg(pa[x] & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                            .arg(pe[x] & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    }
    // Up to maxBadPixels differing pixels still pass.
    if (bad > maxBadPixels)
        return fail(QStringLiteral("%1 pixels differ, %2").arg(bad).arg(first));
    return {};
}

} // namespace qobtest
