#pragma once
// Region numbers placed where they fit: inside the region when the number's
// box fits there (at the centroid, else at the inside point nearest it where
// it fits); otherwise beside the region, led to it by a line, where a free
// place is near; otherwise left out. Placed in device pixels (the picture
// mapped by a transform), so a magnified view gets its numbers at their
// usual size with more of them inside their regions.
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <vector>

#include "decomposition/regions.h"

class QFontMetrics;
class QPainter;

namespace zenphal {

class CDecomposition;

struct PlacedNumber {
  int region = -1;   // index in list order; the text is region + 1
  QRectF box;        // device pixels
  bool inside = true;  // in its region; else led by `leader`
  QLineF leader;     // from a point of the region to the box (when !inside)
};

// One entry per region that gets its number (regions left out have none).
// toDevice maps picture pixels to device pixels; area is where boxes may
// stand (device pixels, usually the frame's image cut to the device).
std::vector<PlacedNumber> PlaceRegionNumbers(const QFontMetrics& metrics, const CDecomposition& decomposition,
                                             const std::vector<Region>& regions, const QTransform& toDevice,
                                             const QRectF& area);

// Draws them in the painter's font, in device pixels (the painter's
// transform is set aside meanwhile): inside numbers in black (white where
// light[region] is set), led numbers on a white box with a thin grey line.
void DrawPlacedNumbers(QPainter& painter, const std::vector<PlacedNumber>& numbers,
                       const std::vector<bool>& light = {});

}  // namespace zenphal
