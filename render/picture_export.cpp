#include "render/picture_export.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <functional>

#include "decomposition/decomposition.h"
#include "engine/errors.h"
#include "render/decomposition_picture.h"

namespace zenphal {
namespace {

bool IsScaled(const PictureOptions& options) { return options.scale != 1.0; }

// The picture's size at the given scale, the whole of it covered.
QSize Scaled(const QSize& size, double scale) {
  return {static_cast<int>(std::ceil(size.width() * scale - 1e-9)),
          static_cast<int>(std::ceil(size.height() * scale - 1e-9))};
}

void Paint(QPainter& painter, const QSize& size, const CDecomposition& d, const QFont& font,
           const PictureOptions& options, const std::vector<Region>* regions) {
  painter.setFont(font);
  if (IsScaled(options)) {
    painter.fillRect(painter.viewport(), Qt::white);  // to the last pixel of the rounded-up size
    painter.scale(options.scale, options.scale);
  }
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  PictureOptions drawn = options;
  // The view's pixels at 1:1; smooth lines on a picture drawn scaled.
  drawn.antialiased = IsScaled(options);
  DrawDecompositionPicture(painter, d, drawn, regions);
}

// A new image has the screen's resolution, so the font's point size gives
// the same pixels as on the view; the SVG generator is set to it too.
QImage BlankImage(const QSize& size) { return QImage(size, QImage::Format_RGB32); }

int ScreenDpi() { return BlankImage(QSize(1, 1)).logicalDpiY(); }

QSize PictureSize(const QFont& pictureFont, const PictureOptions& options) {
  const QImage probe = BlankImage(QSize(1, 1));
  return DecompositionPictureSize(QFontMetrics(pictureFont, &probe), options);
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfPath(const QString& path) {
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return PictureFormat::kSvg;
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return PictureFormat::kPng;
  return std::nullopt;
}

QFont PictureFont(const QFont& font) {
  QFont resolved = font;
  resolved.setFamily(QFontInfo(font).family());
  return resolved;
}

QFont PictureFont(const QFont& font, const PictureOptions& options) {
  QFont resolved = PictureFont(font);
  if (options.fontSize > 0.0) resolved.setPointSizeF(options.fontSize);
  return resolved;
}

QImage DecompositionImage(const CDecomposition& d, const QFont& font, const PictureOptions& options,
                          const std::vector<Region>* regions) {
  const QFont pictureFont = PictureFont(font, options);
  const QSize size = PictureSize(pictureFont, options);
  QImage image = BlankImage(Scaled(size, options.scale));
  QPainter painter(&image);
  Paint(painter, size, d, pictureFont, options, regions);
  painter.end();
  return image;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An image the encoder refuses would otherwise become an empty file.
  if (!image.save(&buffer, "PNG")) throw InternalError("the picture could not be encoded as PNG");
  return bytes;
}

QByteArray SvgBytes(const QSize& size, const QSize& shownSize, const QString& title, const QString& description,
                    const std::function<void(QPainter&)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(ScreenDpi());  // texts as large as on the image; the size in mm to match
  generator.setSize(shownSize);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(title);
  generator.setDescription(description);
  QPainter painter(&generator);
  paint(painter);
  painter.end();
  return bytes;
}

QByteArray DecompositionPng(const CDecomposition& d, const QFont& font, const PictureOptions& options,
                            const std::vector<Region>* regions) {
  return PngBytes(DecompositionImage(d, font, options, regions));
}

QByteArray DecompositionSvg(const CDecomposition& d, const QFont& font, const PictureOptions& options,
                            const std::vector<Region>* regions) {
  const QFont pictureFont = PictureFont(font, options);
  const QSize size = PictureSize(pictureFont, options);
  PictureOptions unscaled = options;
  unscaled.scale = 1.0;
  // Scaled: the same view box shown larger; the drawing itself unscaled.
  return SvgBytes(size, Scaled(size, options.scale), QStringLiteral("Parametric decomposition"),
                  QStringLiteral("Polygons of optimal alignments in the (%1 score, %2 score) plane, drawn by Zenphal")
                      .arg(QString::fromLatin1(ScoreKindName(options.plane.x)),
                           QString::fromLatin1(ScoreKindName(options.plane.y))),
                  [&](QPainter& painter) { Paint(painter, size, d, pictureFont, unscaled, regions); });
}

QByteArray DecompositionPicture(PictureFormat format, const CDecomposition& d, const QFont& font,
                                const PictureOptions& options, const std::vector<Region>* regions) {
  return format == PictureFormat::kSvg ? DecompositionSvg(d, font, options, regions)
                                       : DecompositionPng(d, font, options, regions);
}

}  // namespace zenphal
