/*
 * Checks that a pair table is symmetric and reports the first one-sided pair together with the
 * input lines of both bases. FirstOneSidedPair scans positions in order, and CheckPairsSymmetric
 * turns its answer into an InputError.
 */
#include "formats/pair_table.h"

#include "engine/errors.h"
#include "formats/text_lines.h"

namespace zenphal::formats {

std::optional<int> FirstOneSidedPair(const PairTable& partner) {
  for (size_t i = 0; i < partner.size(); ++i) {
    const int j = partner[i];
    // j is used as an index without a range check, so every entry must be -1 or a valid position.
    if (j >= 0 && partner[static_cast<size_t>(j)] != static_cast<int>(i)) return static_cast<int>(i);
  }
  return std::nullopt;
}

void CheckPairsSymmetric(const PairTable& partner, const std::vector<int>& lineOf) {
  const auto i = FirstOneSidedPair(partner);
  if (!i) return;
  const int j = partner[static_cast<size_t>(*i)];
  const int back = partner[static_cast<size_t>(j)];
  const auto base = [](int position) { return std::to_string(position + 1); };
  // Example: partner[2] = 5 and partner[5] = -1 give "base 3 pairs with 6, but base 6 (line L)
  // pairs with nothing", reported at the line of base 3.
  throw InputError(AtLine(lineOf[static_cast<size_t>(*i)],
                          "base " + base(*i) + " pairs with " + base(j) + ", but base " + base(j) + " (line " +
                              std::to_string(lineOf[static_cast<size_t>(j)]) + ") pairs with " +
                              (back < 0 ? std::string("nothing") : base(back))));
}

}  // namespace zenphal::formats
