#include "render/decomposition_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <optional>

#include "render/agreement_scale.h"
#include "render/frame_mapping.h"
#include "render/number_placement.h"
#include "render/picture_labels.h"
#include "render/regions.h"

namespace zenphal {
namespace {

struct Caption {
  int x;
  int y;
  const char* text;
};

// Each caption's top left corner in view pixels. The corner caption (the
// third) shows the ranges' lower ends: "(0,0)" for ranges that start at 0.
constexpr int kOriginCaption = 2;
// The captions of the vertical and the horizontal axis: the plane's scores.
constexpr int kYCaption = 0;
constexpr int kXCaption = 1;
// The "Attention:" note with the click instructions: the captions from here on.
constexpr size_t kFirstInstruction = 3;
constexpr Caption kCaptions[] = {
    {20, 20, "Gap Score"},
    {630, 550, "Mismatch Score"},
    {85, 558, "(0,0)"},
    {630, 50, "Attention:"},
    {630, 80, "1.If you click on a point in the"},
    {630, 100, "polygonal decomposition,Zenphal"},
    {630, 120, "will compute and output an optimal"},
    {630, 140, "alignment on this point."},
    {630, 180, "2.And you can click the \"View\""},
    {630, 200, "button to get all the optimal"},
    {630, 220, "alignments in the parametric space."},
};

// The hatching of the unused part of the frame, and the tick marks.
const QColor kHatchColour{150, 150, 150};
constexpr int kHatchSpacing = 8;
constexpr int kTickLength = 4;

// "Mismatch Score", "Gap Score": an axis's caption.
QString AxisCaption(ScoreKind kind) {
  QString name = QString::fromLatin1(ScoreKindName(kind));
  name[0] = name[0].toUpper();
  return name + QStringLiteral(" Score");
}

QPen SolidPen(const QColor& colour, int width) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The hull of a region in picture pixels, mapped as the edges are.
QPolygon HullPixels(const ParameterRectangle& r, const std::vector<Point>& hull) {
  QPolygon polygon;
  for (const Point& p : hull) {
    const PixelPoint q = ParameterToPixel(r, p.x, p.y);
    polygon << QPoint(q.x, q.y);
  }
  return polygon;
}

// The fill of region i: its palette colour, or its agreement's colour.
// The agreement scale's ends: 0 and 1, or the data's range.
std::pair<double, double> ScaleEnds(const PictureOptions& options) {
  return options.agreementSpansData ? AgreementDataRange(options.agreement) : std::pair<double, double>{0.0, 1.0};
}

// A region's agreement as a place on the scale (below 0: not defined).
double ScaledAgreement(const PictureOptions& options, size_t i) {
  const double value = i < options.agreement.size() ? options.agreement[i] : -1.0;
  if (!options.agreementSpansData) return value;
  const auto [from, to] = ScaleEnds(options);
  return OnAgreementScale(value, from, to);
}

QColor RegionFill(const std::vector<int>& colours, const PictureOptions& options, int i) {
  if (options.agreement.empty()) return RegionFillColour(colours[static_cast<size_t>(i)]);
  const double value = ScaledAgreement(options, static_cast<size_t>(i));
  return value < 0.0 ? UndefinedAgreementColour() : AgreementColour(value);
}

void FillRegions(QPainter& painter, const CDecomposition& d, const std::vector<Region>& regions,
                 const PictureOptions& options) {
  const ParameterRectangle r = d.Rectangle();
  // Colouring is a choice of the picture: the palette by borders.
  const std::vector<int> colours = options.agreement.empty() ? RegionColours(regions) : std::vector<int>{};
  painter.save();
  painter.setPen(Qt::NoPen);
  for (size_t i = 0; i < regions.size(); ++i) {
    if (regions[i].vertices.size() < 3) continue;
    painter.setBrush(RegionFill(colours, options, static_cast<int>(i)));
    painter.drawPolygon(HullPixels(r, regions[i].vertices));
  }
  painter.restore();
}

// Region numbers on dark agreement fills are written in white.
void LightenNumbersOnDarkFills(std::vector<PictureLabel>& labels, const PictureOptions& options) {
  for (PictureLabel& label : labels) {
    const size_t i = static_cast<size_t>(label.text.toInt() - 1);
    const double value = ScaledAgreement(options, i);
    label.light = i < options.agreement.size() && value >= 0.0 && NeedsLightText(AgreementColour(value));
  }
}

// Diagonal lines ("/") across the rect, each cut to it, and its name in the
// middle when it fits.
void MarkUnusedPart(QPainter& painter, const QRect& area) {
  painter.save();
  painter.setPen(SolidPen(kHatchColour, 1));
  const int x0 = area.left(), x1 = area.right(), y0 = area.top(), y1 = area.bottom();
  for (int c = x0 + y0 + kHatchSpacing / 2; c <= x1 + y1; c += kHatchSpacing) {
    // The line x + y = c, from its lowest x inside the rect to its highest.
    const int lo = std::max(x0, c - y1);
    const int hi = std::min(x1, c - y0);
    if (lo <= hi) painter.drawLine(lo, c - lo, hi, c - hi);
  }
  const QString text = QString::fromLatin1(kUnusedFrameText);
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect box(0, 0, metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
  if (box.width() <= area.width() - 4 && box.height() <= area.height() - 4) {
    const QRect placed = box.translated(area.center() - box.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFrameFillColour);
    painter.drawRect(placed);
    painter.setPen(Qt::black);
    painter.drawText(placed, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
  painter.restore();
}

// Short marks outside the frame at the range ends and at every tick.
void DrawTickMarks(QPainter& painter, const CDecomposition& d, const std::vector<AxisTick>& ticks) {
  const ParameterRectangle r = d.Rectangle();
  const PixelPoint lowerLeft = ParameterToPixel(r, r.mismatchFrom, r.gapFrom);
  const PixelPoint upperRight = ParameterToPixel(r, r.mismatchTo, r.gapTo);
  std::vector<int> gapMarks = {lowerLeft.y, upperRight.y};
  std::vector<int> mismatchMarks = {lowerLeft.x, upperRight.x};
  for (const AxisTick& t : ticks) (t.gapAxis ? gapMarks : mismatchMarks).push_back(t.pixel);
  painter.save();
  painter.setPen(SolidPen(Qt::black, 1));
  for (int y : gapMarks) painter.drawLine(kFrameLeft - 2 - kTickLength, y, kFrameLeft - 2, y);
  for (int x : mismatchMarks) painter.drawLine(x, kFrameBottom + 2, x, kFrameBottom + 2 + kTickLength);
  painter.restore();
}

// The edges with the painter's render hints; cosmetic: 2 device pixels wide.
void DrawEdges(QPainter& painter, const QColor& colour, const CDecomposition& d, bool cosmetic = false) {
  const ParameterRectangle r = d.Rectangle();
  if (!HasFrameScale(r)) return;
  painter.save();
  // Set again as it stands: an SVG then starts a group for the edges, as it always has.
  painter.setRenderHint(QPainter::Antialiasing, painter.testRenderHint(QPainter::Antialiasing));
  QPen pen = SolidPen(colour, 2);
  if (cosmetic) pen.setCosmetic(true);
  painter.setPen(pen);
  for (int i = 0; i < d.PolygonCount(); ++i) {
    for (const Edge& e : d.Polygon(i).edges) {
      const PixelPoint a = ParameterToPixel(r, e.x1, e.y1);
      const PixelPoint b = ParameterToPixel(r, e.x2, e.y2);
      painter.drawLine(a.x, a.y, b.x, b.y);
    }
  }
  painter.restore();
}

}  // namespace

void DrawPolygonEdges(QPainter& painter, const QColor& colour, const CDecomposition& d) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawEdges(painter, colour, d);
  painter.restore();
}

void DrawRegionOutline(QPainter& painter, const CDecomposition& d, const std::vector<Region>& regions, int region) {
  if (region < 0 || static_cast<size_t>(region) >= regions.size() ||
      regions[static_cast<size_t>(region)].vertices.size() < 2) {
    return;
  }
  const QPolygon outline = HullPixels(d.Rectangle(), regions[static_cast<size_t>(region)].vertices);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(SolidPen(Qt::white, 6));
  painter.drawPolygon(outline);
  painter.setPen(SolidPen(kRegionHighlightColour, 4));
  painter.drawPolygon(outline);
  painter.restore();
}

void DrawDecompositionPicture(QPainter& painter, const CDecomposition& d, const PictureOptions& options,
                              const std::vector<Region>* givenRegions) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, options.antialiased);

  painter.setPen(Qt::black);
  const size_t captions = options.noInstructions ? kFirstInstruction : std::size(kCaptions);
  for (size_t i = 0; i < captions; ++i) {
    const Caption& c = kCaptions[i];
    const QString text = i == kOriginCaption ? OriginLabelText(d)
                         : i == kYCaption      ? AxisCaption(options.plane.y)
                         : i == kXCaption      ? AxisCaption(options.plane.x)
                                               : QString::fromLatin1(c.text);
    painter.drawText(QRect(c.x, c.y, 100000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }

  painter.setPen(SolidPen(Qt::black, 2));
  // Gap axis arrow, pointing up.
  painter.drawLine(100, 50, 100, 25);
  painter.drawLine(100, 25, 95, 30);
  painter.drawLine(100, 25, 105, 30);
  // Mismatch axis arrow, pointing right.
  painter.drawLine(600, 550, 625, 550);
  painter.drawLine(625, 550, 620, 545);
  painter.drawLine(625, 550, 620, 555);

  painter.setBrush(kFrameFillColour);
  painter.drawRect(QRect(kFrameLeft, kFrameTop, kFrameSide, kFrameSide));
  painter.setBrush(Qt::NoBrush);

  const bool scaled = HasFrameScale(d.Rectangle());
  const bool byAgreement = !options.agreement.empty();
  const bool fitted = options.numbers && options.fitNumbers;
  std::optional<std::vector<Region>> own;
  if (scaled && !givenRegions && (options.colours || byAgreement || fitted)) own = RegionsOf(d);
  const std::vector<Region>* regions = givenRegions ? givenRegions : (own ? &*own : nullptr);
  if (scaled && (options.colours || byAgreement)) FillRegions(painter, d, *regions, options);
  if (scaled && options.axisValues) {
    const QRect unused = UnusedFrameRect(d);
    if (!unused.isEmpty()) MarkUnusedPart(painter, unused);
  }

  DrawEdges(painter, Qt::black, d, options.thinEdges);

  std::vector<PictureLabel> labels;
  if (scaled) {
    const QFontMetrics metrics = painter.fontMetrics();
    if (options.numbers && !fitted) labels = RegionNumberLabels(metrics, d);
    if (byAgreement) LightenNumbersOnDarkFills(labels, options);
    if (options.axisValues) {
      DrawTickMarks(painter, d, AxisTicks(metrics, d));
      for (PictureLabel& label : AxisValueLabels(metrics, d)) labels.push_back(std::move(label));
    } else if (options.rangeValues) {
      for (PictureLabel& label : RangeValueLabels(metrics, d)) labels.push_back(std::move(label));
    }
    if (byAgreement) {
      const auto [from, to] = ScaleEnds(options);
      DrawAgreementLegend(painter, HasUndefinedAgreement(options.agreement), from, to);
    }
  }
  painter.restore();
  // Outside the picture's saved state, as `--label` has always drawn them.
  if (!labels.empty()) DrawPictureLabels(painter, labels);
  if (scaled && fitted) {
    const QTransform toDevice = painter.combinedTransform();
    QRectF area = toDevice.mapRect(QRectF(kFrameLeft, kFrameTop, kFrameSide, kFrameSide));
    if (const QPaintDevice* device = painter.device()) area &= QRectF(0, 0, device->width(), device->height());
    std::vector<bool> light;
    for (size_t i = 0; i < options.agreement.size(); ++i) {
      const double value = ScaledAgreement(options, i);
      light.push_back(value >= 0.0 && NeedsLightText(AgreementColour(value)));
    }
    DrawPlacedNumbers(painter, PlaceRegionNumbers(painter.fontMetrics(), d, *regions, toDevice, area), light);
  }
}

QSize DecompositionPictureSize(const QFontMetrics& metrics, bool valueRow) {
  int right = kFrameRight + 26;  // the mismatch arrow's head
  int bottom = kFrameBottom + 6;
  for (const Caption& c : kCaptions) {
    right = std::max(right, c.x + metrics.horizontalAdvance(QString::fromLatin1(c.text)));
    bottom = std::max(bottom, c.y + metrics.height());
  }
  if (valueRow) bottom = std::max(bottom, RangeLabelRowTop(metrics) + metrics.height());
  return {right + 10, bottom + 10};
}

QSize DecompositionPictureSize(const QFontMetrics& metrics, const PictureOptions& options) {
  const QSize full = DecompositionPictureSize(metrics, options.HasValueRow());
  if (!options.noInstructions) return full;
  // The note stands high on the right: only the width changes.
  int right = DecompositionPlotWidth(metrics) - 10;
  if (!options.agreement.empty()) {
    const auto [from, to] = ScaleEnds(options);
    right = std::max(right, AgreementLegendRect(metrics, HasUndefinedAgreement(options.agreement), from, to).right());
  }
  return {right + 10, full.height()};
}

int DecompositionPlotWidth(const QFontMetrics& metrics) {
  const Caption& mismatch = kCaptions[1];
  return std::max(kFrameRight + 26, mismatch.x + metrics.horizontalAdvance(QString::fromLatin1(mismatch.text))) + 10;
}

}  // namespace zenphal
