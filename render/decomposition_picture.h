#pragma once
// The decomposition picture: the plot frame with its fill, the two axis
// arrows, the captions, the "Attention:" note and the edges of every polygon;
// on request also the regions' numbers and colours and the axis values.
// Needs only QtGui, so it can draw onto a widget, an image or an SVG file.
#include <QColor>
#include <QSize>
#include <vector>

#include "decomposition/decomposition.h"
#include "decomposition/regions.h"
#include "output/picture_options.h"

class QPainter;
class QFontMetrics;

namespace zenphal {

// The frame fill; also the colour in which old edges are painted over.
inline const QColor kFrameFillColour{220, 220, 220};

// The whole picture in the painter's current font, texts in black, edges in
// black, in this order: captions (the corner caption gives the ranges' lower
// ends), arrows, the frame, the regions' colours (or agreement fills), the
// unused part of the frame, the edges, the tick marks, the agreement legend
// and the labels. Draws nothing behind the
// picture: the caller provides the background (the view's is the window
// colour, white). regions, when given, are the run's (Computation::Result;
// RegionsOf the decomposition otherwise, when the options need them). Leaves
// the painter as it was.
void DrawDecompositionPicture(QPainter& painter, const CDecomposition& decomposition,
                              const PictureOptions& options = {}, const std::vector<Region>* regions = nullptr);

// Every edge of every polygon, in list order, as a solid 2-pixel line in the
// given colour, mapped with the decomposition's own rectangle. Draws nothing
// when the rectangle gives no frame scale.
void DrawPolygonEdges(QPainter& painter, const QColor& colour, const CDecomposition& decomposition);

// The outline of one region (an index in list order), thick, in
// kRegionHighlightColour over a white line; the view's mark of the region
// whose Result is open.
void DrawRegionOutline(QPainter& painter, const CDecomposition& decomposition, const std::vector<Region>& regions,
                       int region);

// The size, from the top left corner (0, 0), that holds the whole picture
// when its texts are drawn with the given font metrics; with valueRow, also
// the row of mismatch values under the frame (PictureOptions::HasValueRow).
QSize DecompositionPictureSize(const QFontMetrics& metrics, bool valueRow = false);

// The size of the picture the options draw: DecompositionPictureSize above,
// or without the "Attention:" note (PictureOptions::noInstructions) the plot
// with its captions, the value row and the agreement legend.
QSize DecompositionPictureSize(const QFontMetrics& metrics, const PictureOptions& options);

// The width that holds the frame, the arrows, the axis captions and the
// values left of the frame: the picture without the "Attention:" note.
int DecompositionPlotWidth(const QFontMetrics& metrics);

}  // namespace zenphal
