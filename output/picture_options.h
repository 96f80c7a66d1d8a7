#pragma once
// What a decomposition picture shows besides the plain picture: a plain
// value, so that the front ends can say what they want drawn without Qt (a
// build without Qt refuses to draw, cli/picture_output.h).
#include <vector>

#include "engine/scoring_model.h"

namespace zenphal {

// The ranges the front ends accept for PictureOptions::scale and
// PictureOptions::fontSize (a larger picture would take hundreds of MB).
inline constexpr double kMinPictureScale = 0.25;
inline constexpr double kMaxPictureScale = 8.0;
inline constexpr double kMinPictureFontSize = 4.0;
inline constexpr double kMaxPictureFontSize = 72.0;

// What is drawn besides the plain picture. All off: the plain picture,
// pixel for pixel.
struct PictureOptions {
  bool numbers = false;      // each region's number (its block in the report) at its centroid
  bool colours = false;      // regions filled in RegionFillColour, bordering regions apart
  bool rangeValues = false;  // the four range values at the rectangle's corners, a row under the frame
  bool axisValues = false;   // range values, tick values and marks along both axes, and the part of
                             // the frame outside a non-square rectangle hatched and named (in place
                             // of rangeValues)
  bool antialiased = false;  // smooth lines, for a picture drawn scaled
  // With `numbers`: each number inside its region where it fits, else beside
  // it led by a line, else left out (number_placement.h), at the font's size
  // on the device whatever the painter's scale. Off: at the centroids, as
  // `zenphal-cli --label` writes them.
  bool fitNumbers = false;
  // The polygon edges 2 device pixels wide whatever the painter's scale (a
  // magnified view); off, they scale with the picture.
  bool thinEdges = false;
  // "Colour by Agreement": per polygon in list order, its agreement with a
  // reference alignment from 0 to 1 (below 0: not defined). When given, the
  // regions are filled on the agreement scale (agreement_scale.h) in place
  // of `colours`, region numbers on dark fills are written in white, and
  // the scale's legend stands right of the frame. Empty: none of it.
  std::vector<double> agreement{};
  // With `agreement`: the scale runs from the lowest to the highest value
  // the regions have (AgreementDataRange), and the legend says so and gives
  // those values; off, it runs from 0 to 1.
  bool agreementSpansData = false;
  // For publication: leaves out the view's "Attention:" note with its click
  // instructions; the picture then ends right of the plot (and of the
  // agreement legend when there is one).
  bool noInstructions = false;
  // A file's picture drawn at this many times its own size (1: pixel for
  // pixel what the view shows; another scale draws smooth lines). Between
  // kMinPictureScale and kMaxPictureScale.
  double scale = 1.0;
  // The texts' size in points; 0: the font the picture is drawn in, as it
  // is. Between kMinPictureFontSize and kMaxPictureFontSize otherwise.
  double fontSize = 0.0;
  // The plane the decomposition spans: the axis captions name its scores
  // ("Mismatch Score" to the right, "Gap Score" upwards on the default).
  Plane plane{};

  bool operator==(const PictureOptions&) const = default;
  // The publication labels of `zenphal-cli --label`: numbers and range values.
  static PictureOptions Labels(bool on) {
    PictureOptions o;
    o.numbers = on;
    o.rangeValues = on;
    return o;
  }
  // Whether the row of mismatch values under the corner caption is drawn
  // (the range values; the axis values take the caption's row instead).
  bool HasValueRow() const { return rangeValues && !axisValues; }
};

}  // namespace zenphal
