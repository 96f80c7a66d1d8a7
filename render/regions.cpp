#include "render/regions.h"

#include <algorithm>
#include <array>

namespace zenphal {
namespace {

// The greedy colouring in smallest-last order: regions are taken off the map
// fewest-neighbours first and coloured in the reverse order, each with the
// least used colour that none of its coloured neighbours has.
std::vector<int> ColourRegions(const std::vector<std::vector<int>>& neighbours) {
  const int n = static_cast<int>(neighbours.size());
  std::vector<int> degree(n), order;
  std::vector<bool> removed(n, false);
  for (int i = 0; i < n; ++i) degree[i] = static_cast<int>(neighbours[i].size());
  order.reserve(n);
  for (int step = 0; step < n; ++step) {
    int pick = -1;
    for (int i = 0; i < n; ++i) {
      if (!removed[i] && (pick < 0 || degree[i] < degree[pick])) pick = i;
    }
    removed[pick] = true;
    order.push_back(pick);
    for (int j : neighbours[pick]) {
      if (!removed[j]) --degree[j];
    }
  }
  std::vector<int> colours(n, -1);
  std::array<int, kRegionPaletteSize> used{};
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    std::array<bool, kRegionPaletteSize> taken{};
    for (int j : neighbours[*it]) {
      if (colours[j] >= 0) taken[colours[j]] = true;
    }
    int best = -1;
    for (int c = 0; c < kRegionPaletteSize; ++c) {
      if (!taken[c] && (best < 0 || used[c] < used[best])) best = c;
    }
    if (best < 0) {  // only for a map that is not planar: any colour, least used
      best = static_cast<int>(std::min_element(used.begin(), used.end()) - used.begin());
    }
    colours[*it] = best;
    ++used[best];
  }
  return colours;
}

}  // namespace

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
  return ColourRegions(neighbours);
}

}  // namespace zenphal
