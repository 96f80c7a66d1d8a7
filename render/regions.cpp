#include "render/regions.h"

#include <array>

namespace zenphal {

QColor RegionFillColour(int paletteIndex) {
  // The Okabe-Ito hues, then mixed with white.
  static constexpr std::array<std::array<int, 3>, kRegionPaletteSize> kHues = {{
      {230, 159, 0},    // orange
      {86, 180, 233},   // sky blue
      {0, 158, 115},    // bluish green
      {240, 228, 66},   // yellow
      {0, 114, 178},    // blue
      {213, 94, 0},     // vermillion
      {204, 121, 167},  // reddish purple
  }};
  const auto& h = kHues[static_cast<size_t>(((paletteIndex % kRegionPaletteSize) + kRegionPaletteSize) %
                                            kRegionPaletteSize)];
  return QColor((h[0] + 255) / 2, (h[1] + 255) / 2, (h[2] + 255) / 2);
}

std::vector<int> RegionColours(const std::vector<Region>& regions) {
  std::vector<std::vector<int>> neighbours;
  neighbours.reserve(regions.size());
  for (const Region& region : regions) neighbours.push_back(region.neighbours);
  return ColourRegions(neighbours, kRegionPaletteSize);
}

}  // namespace zenphal
