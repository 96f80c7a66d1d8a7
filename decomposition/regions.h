#pragma once
// The polygons of a finished decomposition as regions of the plane: each
// one's outline (the convex hull of its edges' ends), its area and share of
// the rectangle, and which regions border on which. The computation keeps
// them once per run; the pictures, the view, the robustness figure and the
// Python module read them. The numbers of the regions are the polygons'
// places in the list (region k is polygon k - 1).
#include <vector>

#include "decomposition/decomposition.h"

namespace zenphal {

struct Region {
  // The convex hull of the edges' ends, counter-clockwise, without repeated
  // or collinear corners; fewer than three points when the edges enclose no
  // area, empty for a polygon without edges.
  std::vector<Point> vertices;
  double area = 0.0;   // of vertices
  double share = 0.0;  // area / the rectangle's area, from 0 to 1
  // The regions that share a stretch of border with this one, ascending: at
  // least kBorderPixels long on the picture's scale (FrameScale), their
  // sides within kBorderSlackPixels of one line (the search places corners
  // to its tolerance).
  std::vector<int> neighbours;
};
inline constexpr double kBorderPixels = 3.0;
inline constexpr double kBorderSlackPixels = 1.5;

// The regions of the decomposition's polygons, in list order. Borders are
// measured on the picture's scale; without one (no run) no region has
// neighbours. Quadratic in the polygons (boxes rule out most pairs).
std::vector<Region> RegionsOf(const CDecomposition& decomposition);

// A colouring of a map with colourCount colours (neighbours[i]: the regions
// that border on region i): the greedy colouring in smallest-last order, each
// region taking the least used colour that none of its coloured neighbours
// has; bordering regions differ whenever colourCount is at least 6 and the
// map is planar. Per region, its colour from 0.
std::vector<int> ColourRegions(const std::vector<std::vector<int>>& neighbours, int colourCount);

// The convex hull of the edges' ends (Andrew's monotone chain), as
// Region::vertices.
std::vector<Point> ConvexHull(const std::vector<Edge>& edges);
// The area a hull encloses (0 for fewer than three corners).
double HullArea(const std::vector<Point>& hull);
// The distance from p to a hull (counter-clockwise); 0 inside, infinite for
// an empty hull.
double HullDistance(const std::vector<Point>& hull, Point p);

// The area of a polygon: that of the convex hull of its edges' ends (a
// polygon of optimality is convex; its edges may be listed more than once
// and in any order). 0 for fewer than three distinct ends.
double PolygonArea(const PolygonRecord& polygon);
// The area of the decomposition's rectangle.
double RectangleArea(const CDecomposition& decomposition);
// The share of the rectangle that an area covers, from 0 to 1 (0 for an
// empty rectangle).
double PolygonShare(double polygonArea, const CDecomposition& decomposition);

// The index of the polygon whose alignment is this record's (the same four
// counts the decomposition tells alignments apart by), or -1 if none is.
int RegionOfAlignment(const CDecomposition& decomposition, const CAlignment& record);

}  // namespace zenphal
