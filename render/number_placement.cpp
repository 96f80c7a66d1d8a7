/*
 * Places region numbers in device pixels in two passes. First each number goes inside its region,
 * at the centroid or at the nearest grid point where its box fits. Then numbers that did not fit
 * are tried on rings around the centroid and joined to it by a leader line. A shared list of taken
 * boxes keeps led boxes apart. DrawPlacedNumbers draws the result with the painter's transform
 * reset.
 */
#include "render/number_placement.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "decomposition/decomposition.h"
#include "render/frame_mapping.h"
#include "render/regions.h"

namespace zenphal {
namespace {

constexpr double kMargin = 1.5;       // kept clear around a number inside its region
constexpr double kLeaderReach = 70.0;  // how far a led number may stand from its region
const QColor kLeaderColour{90, 90, 90};

// The hull in picture pixels, unrounded.
QPolygonF HullInPicture(const ParameterRectangle& r, const std::vector<Point>& hull) {
  const double s = FrameScale(r);
  QPolygonF polygon;
  for (const Point& p : hull) {
    polygon << QPointF(kFrameLeft + s * (static_cast<double>(p.x) - r.mismatchFrom),
                       kFrameBottom - s * (static_cast<double>(p.y) - r.gapFrom));
  }
  return polygon;
}

// Whether p lies inside the convex polygon at least `inset` from each edge.
bool InsideConvex(const QPolygonF& polygon, const QPointF& p, double inset) {
  const int n = static_cast<int>(polygon.size());
  // Fewer than three vertices enclose no area, so nothing counts as inside.
  if (n < 3) return false;
  double orientation = 0;
  for (int i = 0; i < n; ++i) {
    const QPointF& a = polygon[i];
    const QPointF& b = polygon[(i + 1) % n];
    // The sign of this sum gives the winding direction, so the signed edge distances below come
    // out positive inside whichever way the hull runs.
    orientation += (b.x() - a.x()) * (b.y() + a.y());
  }
  const double sign = orientation < 0 ? 1.0 : -1.0;
  for (int i = 0; i < n; ++i) {
    const QPointF& a = polygon[i];
    const QPointF& b = polygon[(i + 1) % n];
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    // Zero-length edges from repeated vertices have no direction and are skipped.
    if (len == 0) continue;
    // Dividing the cross product by the edge length gives p's signed distance from the edge's
    // line; e.g. edge (0,0)-(10,0) and p (5,3) give 30 / 10 = 3.
    const double cross = ((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x())) / len;
    if (sign * cross < inset) return false;
  }
  return true;
}

// Checking the four corners is enough because the inset polygon is still convex, so it holds the
// whole box once it holds its corners.
bool BoxInside(const QPolygonF& polygon, const QRectF& box) {
  return InsideConvex(polygon, box.topLeft(), kMargin) && InsideConvex(polygon, box.topRight(), kMargin) &&
         InsideConvex(polygon, box.bottomLeft(), kMargin) && InsideConvex(polygon, box.bottomRight(), kMargin);
}

QPointF Centroid(const QPolygonF& polygon) {
  double a = 0, cx = 0, cy = 0;
  const int n = static_cast<int>(polygon.size());
  for (int i = 0; i < n; ++i) {
    const QPointF& p = polygon[i];
    const QPointF& q = polygon[(i + 1) % n];
    // a sums to twice the signed area, hence the division by 3a in place of six times the area.
    const double c = p.x() * q.y() - q.x() * p.y();
    a += c;
    cx += (p.x() + q.x()) * c;
    cy += (p.y() + q.y()) * c;
  }
  // A degenerate or collinear hull would divide by almost zero, so the vertex mean is used; an
  // empty polygon gives (0, 0).
  if (std::abs(a) < 1e-9) {
    QPointF m;
    for (const QPointF& p : polygon) m += p;
    return n > 0 ? m / n : m;
  }
  return {cx / (3 * a), cy / (3 * a)};
}

bool Overlaps(const QRectF& box, const std::vector<QRectF>& taken) {
  return std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(box); });
}

}  // namespace

std::vector<PlacedNumber> PlaceRegionNumbers(const QFontMetrics& metrics, const CDecomposition& d,
                                             const std::vector<Region>& outlines, const QTransform& toDevice,
                                             const QRectF& area) {
  std::vector<PlacedNumber> placed;
  const ParameterRectangle r = d.Rectangle();
  if (!HasFrameScale(r)) return placed;
  // Only indices present in both the decomposition and the outline list are numbered.
  const int n = std::min(d.PolygonCount(), static_cast<int>(outlines.size()));
  std::vector<QPolygonF> regions(static_cast<size_t>(n));
  std::vector<QPointF> centres(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Hulls are mapped to device pixels first, so they compare with font-metric box sizes at their
    // on-screen size.
    regions[i] = toDevice.map(HullInPicture(r, outlines[static_cast<size_t>(i)].vertices));
    centres[i] = Centroid(regions[i]);
  }
  const auto boxAt = [&](int i, const QPointF& c) {
    const QString text = QString::number(i + 1);
    // The box is the text's advance plus 2 pixels wide and one line high, centred on c.
    const double w = metrics.horizontalAdvance(text) + 2;
    const double h = metrics.height();
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
  };

  std::vector<QRectF> taken;
  std::vector<int> unplaced;
  for (int i = 0; i < n; ++i) {
    if (regions[i].size() < 3) continue;
    const QRectF bounds = regions[i].boundingRect();
    QRectF box = boxAt(i, centres[i]);
    bool fits = box.width() < bounds.width() && box.height() < bounds.height() && BoxInside(regions[i], box);
    // 13 x 13 points across the bounding box, edges included, are tried; points where the box does
    // not fit are skipped, and the one nearest the centroid wins.
    if (!fits && box.width() < bounds.width() && box.height() < bounds.height()) {
      // The inside point nearest the centroid where the box fits, on a grid.
      constexpr int kSteps = 12;
      double best = 1e300;
      for (int gx = 0; gx <= kSteps; ++gx) {
        for (int gy = 0; gy <= kSteps; ++gy) {
          const QPointF c(bounds.left() + bounds.width() * gx / kSteps, bounds.top() + bounds.height() * gy / kSteps);
          const QRectF candidate = boxAt(i, c);
          if (!BoxInside(regions[i], candidate)) continue;
          const double dist = std::hypot(c.x() - centres[i].x(), c.y() - centres[i].y());
          if (dist < best) {
            best = dist;
            box = candidate;
            fits = true;
          }
        }
      }
    }
    if (fits) {
      // Recorded in taken so that led boxes keep clear of it; inside boxes are not checked against
      // one another.
      placed.push_back({i, box, true, {}});
      taken.push_back(box);
    } else {
      unplaced.push_back(i);
    }
  }
  // The rest beside their regions, each led by a line, where a place is free.
  for (int i : unplaced) {
    const QPointF from = centres[i];
    const QRectF own = boxAt(i, from);
    // A number that finds no free place on any ring gets no entry.
    bool done = false;
    // Radii start at 1.2 box heights and grow by 0.8 heights; e.g. a 15-pixel line height gives
    // 18, 30, 42, 54 and 66.
    for (double reach = own.height() * 1.2; reach <= kLeaderReach && !done; reach += own.height() * 0.8) {
      for (int k = 0; k < 16 && !done; ++k) {
        const double angle = -M_PI / 4 + k * M_PI / 8;  // up and right first
        const QPointF c(from.x() + reach * std::cos(angle), from.y() - reach * std::sin(angle));
        const QRectF box = boxAt(i, c);
        // A box must lie wholly within area and stay a pixel clear of every taken box.
        if (!area.contains(box) || Overlaps(box.adjusted(-1, -1, 1, 1), taken)) continue;
        // Clear of every small region's own point, so that no other region is hidden.
        bool hides = false;
        for (int j : unplaced) hides |= j != i && box.contains(centres[j]);
        if (hides) continue;
        // The line ends at the box's edge.
        QLineF line(from, c);
        // t is the fraction of the offset lying inside the box, set by whichever half-side is
        // reached first. The 1e-9 keeps it finite for straight offsets. E.g. c = (30,0) from (0,0)
        // with a 20-pixel-wide box gives t = 1/3, ending the line at x = 20.
        const double t = std::min(std::abs(box.width() / 2 / (c.x() - from.x() + 1e-9)),
                                  std::abs(box.height() / 2 / (c.y() - from.y() + 1e-9)));
        line.setP2(c - (c - from) * std::min(1.0, t));
        placed.push_back({i, box, false, line});
        taken.push_back(box);
        done = true;
      }
    }
  }
  return placed;
}

void DrawPlacedNumbers(QPainter& painter, const std::vector<PlacedNumber>& numbers, const std::vector<bool>& light) {
  painter.save();
  // Boxes and leaders are already in device pixels; restore brings the transform back.
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const PlacedNumber& p : numbers) {
    const QString text = QString::number(p.region + 1);
    if (p.inside) {
      // Regions beyond light's length are written in black.
      const bool white = static_cast<size_t>(p.region) < light.size() && light[static_cast<size_t>(p.region)];
      painter.setPen(white ? Qt::white : Qt::black);
      painter.drawText(p.box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
      continue;
    }
    painter.setPen(QPen(kLeaderColour, 1));
    painter.drawLine(p.leader);
    painter.setBrush(kLeaderColour);
    // A dot marks where the leader starts, at the region's centroid.
    painter.drawEllipse(p.leader.p1(), 1.5, 1.5);
    painter.setBrush(Qt::white);
    // The box is filled white and edged with the grey leader pen, covering what lies under the led
    // number.
    painter.drawRect(p.box);
    painter.setPen(Qt::black);
    painter.drawText(p.box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
  }
  painter.restore();
}

}  // namespace zenphal
