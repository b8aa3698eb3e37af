#pragma once
// Windows metafiles (WMF through libwmf, EMF through libemf2svg), turned
// into SVG and drawn with Qt Svg at the metafile's natural size at 96 dpi.
// Text needs a QGuiApplication (fonts): without one, a metafile with text
// fails cleanly and one of shapes only is drawn.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace qob {

// True when the bytes start like a Windows metafile (placeable or plain) /
// an enhanced metafile.
bool LooksLikeWmf(const QByteArray &data);
bool LooksLikeEmf(const QByteArray &data);

// Renders the metafile on white at its natural size. A null image on any
// failure; `error` then says why.
QImage RenderWmf(const QByteArray &data, QString *error = nullptr);
QImage RenderEmf(const QByteArray &data, QString *error = nullptr);

} // namespace qob
