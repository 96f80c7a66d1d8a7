/*
 * Converts between the two notations of a SecondaryStructure: the factory functions fill either
 * the pair table or the typed text, and StemsFromPairs scans a symmetric table once for the stems
 * that StemTextFromPairs writes out.
 */
#include "engine/secondary_structure.h"

#include <utility>

namespace zenphal {

std::string SecondaryStructure::StemText() const { return typedStems ? *typedStems : StemTextFromPairs(pairs); }

SecondaryStructure StructureFromTexts(std::string bases, std::string stemText, std::string name) {
  return {std::move(bases), {}, std::move(stemText), std::move(name)};
}

SecondaryStructure StructureFromPairs(std::string bases, PairTable pairs, std::string name) {
  return {std::move(bases), std::move(pairs), std::nullopt, std::move(name)};
}

std::vector<Stem> StemsFromPairs(const PairTable& partner) {
  std::vector<Stem> stems;
  const int n = static_cast<int>(partner.size());
  int i = 0;
  while (i < n) {
    const int r = partner[static_cast<size_t>(i)];
    // r <= i skips unpaired bases (-1) and right ends; partner {5, 4, -1, -1, 1, 0} gives the
    // single stem (0, 5, 2).
    if (r <= i) {
      ++i;
      continue;
    }
    // The stem goes on while the next pair sits directly inside this one.
    int k = 1;
    while (i + k < r - k && partner[static_cast<size_t>(i + k)] == r - k) ++k;
    stems.push_back({i, r, k});
    // Skipping k positions passes over the stem's left ends.
    i += k;
  }
  return stems;
}

std::string StemTextFromPairs(const PairTable& partner) {
  std::string text;
  for (const Stem& s : StemsFromPairs(partner)) {
    if (!text.empty()) text.push_back(' ');
    text += std::to_string(s.left) + " " + std::to_string(s.right) + " " + std::to_string(s.pairs);
  }
  return text;
}

}  // namespace zenphal
