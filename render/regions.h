#pragma once
// The colours of the regions of a decomposition (their outlines and borders:
// decomposition/regions.h): a colouring in which bordering regions differ.
// The numbers of the regions are the polygons' places in the list (region k
// is polygon k - 1, the block "The k optimal alignment is:" of the
// all-alignments report).
#include <QColor>
#include <vector>

#include "decomposition/regions.h"

namespace zenphal {

// The fill colours of "Colour Regions": the Okabe-Ito palette (Okabe and Ito,
// "Color Universal Design", 2002) without its black, each mixed half and half
// with white so that black edges and numbers stay readable on it. The seven
// hues stay apart for the common forms of colour blindness.
inline constexpr int kRegionPaletteSize = 7;
QColor RegionFillColour(int paletteIndex);

// The outline of the region whose Result dialog is open.
inline const QColor kRegionHighlightColour{213, 94, 0};  // Okabe-Ito vermillion

// Per region of the run's result (decomposition/regions.h), in list order:
// its palette index; regions that share a border never share a colour (six
// colours suffice for any map: the greedy colouring in smallest-last order
// needs at most one more than the fewest neighbours left at each step, at
// most five for a planar map).
std::vector<int> RegionColours(const std::vector<Region>& regions);

}  // namespace zenphal
