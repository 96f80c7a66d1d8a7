#pragma once
// From a table of base pairs to the stem text CRnaStructure reads.
#include <optional>
#include <string>
#include <vector>

#include "engine/secondary_structure.h"

namespace zenphal::formats {

// partner[i] is the position paired with i, or -1; positions from 0.
using zenphal::PairTable;

// The first position i whose partner j does not name i back (partner[j] != i),
// or nullopt when the table is symmetric. Assumes every entry is -1 or a
// position of the table other than i itself.
std::optional<int> FirstOneSidedPair(const PairTable& partner);

// Throws InputError when FirstOneSidedPair finds a position, naming the line
// of that base (lineOf[i] is the line of position i) and both partners.
void CheckPairsSymmetric(const PairTable& partner, const std::vector<int>& lineOf);

// The stems of a symmetric table as "l r k" triples (engine/secondary_structure.h).
using zenphal::StemTextFromPairs;

}  // namespace zenphal::formats
