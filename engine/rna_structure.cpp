/*
 * Builds CRnaStructure's partner and pair-number tables from either a typed stem text or a checked
 * pair table, and checks stem texts and combined lengths. Stem texts pass through ReadStemNumbers,
 * which keeps the raw tokens so StemName can quote them in messages. The stem constructor then
 * applies each triple in order against a snapshot of the earlier stems. Pair tables pass through
 * PartnersOf before the private constructor runs, so every length that reaches an int16_t cast has
 * passed CheckLength. StemTextProblem lets callers reject tokens that the 16-bit reading would
 * wrap.
 */
#include "engine/rna_structure.h"

#include <string>

#include "engine/errors.h"

namespace zenphal {
namespace {

// Splits on runs of spaces only and reads each token digit by digit, wrapping
// to 16 bits as the stem notation has always been read. The tokens are kept
// as written, for messages: a wrapped value would name a number nobody typed.
struct StemNumbers {
  std::vector<int16_t> values;
  std::vector<std::string_view> tokens;
};

StemNumbers ReadStemNumbers(std::string_view text) {
  StemNumbers numbers;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const size_t start = i;
    uint16_t value = 0;
    while (i < text.size() && text[i] != ' ') {
      // Each character adds its code minus that of '0', so "123" goes 1, 12, 123; the uint16_t
      // cast makes a value past 65535 wrap instead of overflowing.
      value = static_cast<uint16_t>(value * 10u + static_cast<uint16_t>(static_cast<unsigned char>(text[i]) - 48u));
      ++i;
    }
    // Values above 32767 turn negative here (65535 becomes -1), so the constructor's range checks
    // catch them.
    numbers.values.push_back(static_cast<int16_t>(value));
    numbers.tokens.push_back(text.substr(start, i - start));
  }
  return numbers;
}

// "stem 2 (10 23 5)", the numbers as written (control characters as '?').
std::string StemName(const StemNumbers& numbers, size_t s) {
  // s is the index of a triple's first token, so s = 3 gives "stem 2"; tokens s to s + 2 must
  // exist.
  std::string name = "stem " + std::to_string(s / 3 + 1) + " (";
  for (size_t t = s; t < s + 3; ++t) {
    if (t > s) name += ' ';
    for (char c : numbers.tokens[t]) name += static_cast<unsigned char>(c) < 32 ? '?' : c;
  }
  return name + ")";
}

void CheckLength(size_t bases) {
  if (bases > static_cast<size_t>(CRnaStructure::kMaxLength)) {
    throw InputError("structure has " + std::to_string(bases) + " bases; at most " +
                     std::to_string(CRnaStructure::kMaxLength) + " are supported");
  }
}

// The pair table's partner table (the position itself where unpaired), after
// checking that it fits and is symmetric.
std::vector<int16_t> PartnersOf(const SecondaryStructure& s) {
  CheckLength(s.bases.size());
  const size_t n = s.bases.size();
  // An empty table means nothing pairs; any other size must equal the number of bases.
  if (!s.pairs.empty() && s.pairs.size() != n) {
    throw InputError("the pair table has " + std::to_string(s.pairs.size()) + " entries for " + std::to_string(n) +
                     " bases");
  }
  std::vector<int16_t> partner(n);
  for (size_t i = 0; i < n; ++i) {
    const int j = s.pairs.empty() ? -1 : s.pairs[i];
    const auto u = static_cast<size_t>(j);
    // u is read only when j >= 0, so an unpaired -1 never indexes the table; this rejects partners
    // past the end, self-pairs and one-sided pairs.
    if (j >= 0 && (u >= n || u == i || s.pairs[u] != static_cast<int>(i))) {
      throw InputError("base " + std::to_string(i) + " pairs with " + std::to_string(j) +
                       ", which does not pair with it (positions from 0)");
    }
    partner[i] = static_cast<int16_t>(j >= 0 ? j : static_cast<int>(i));
  }
  return partner;
}

}  // namespace

// A typed stem text takes precedence over the pair table; otherwise PartnersOf throws before any
// member is built.
CRnaStructure::CRnaStructure(const SecondaryStructure& s)
    : CRnaStructure(s.typedStems ? CRnaStructure(s.bases, *s.typedStems) : CRnaStructure(PartnersOf(s), s)) {}

CRnaStructure::CRnaStructure(std::vector<int16_t> partner_, const SecondaryStructure& s)
    : sequence(s.bases), stemText(StemTextFromPairs(s.pairs)), partner(std::move(partner_)) {
  length = static_cast<int16_t>(sequence.size());
  pairIndex.assign(length, -1);
  for (int i = 0; i < length; ++i) {
    // Pairs are numbered at their right ends, left to right: with partner {4, 3, 2, 1, 0},
    // position 3 gets 0, position 4 gets 1, and the rest stay -1.
    if (partner[i] < i) pairIndex[i] = pairCount++;
  }
}

CRnaStructure::CRnaStructure(std::string_view sequenceText, std::string_view stemText_) : stemText(stemText_) {
  for (char c : sequenceText) {
    if (c != ' ') sequence.push_back(c);
  }
  // Spaces are already dropped, and the count is checked before the int16_t cast.
  CheckLength(sequence.size());
  length = static_cast<int16_t>(sequence.size());
  partner.resize(length);
  pairIndex.assign(length, -1);
  for (int i = 0; i < length; ++i) partner[i] = static_cast<int16_t>(i);

  const StemNumbers stems = ReadStemNumbers(stemText);
  const std::vector<int16_t>& numbers = stems.values;
  // The triple count is checked on all numbers before any stem is applied.
  if (numbers.size() % 3 != 0) {
    throw InputError("stem text holds " + std::to_string(numbers.size()) +
                     " numbers, not a multiple of 3 (left end, right end, number of pairs)");
  }
  // A stem may pair each base only where no earlier stem has paired it
  // differently; rewriting its own pairs (k beyond half the span) is fine.
  for (size_t s = 0; s < numbers.size(); s += 3) {
    const int l = numbers[s], r = numbers[s + 1], k = numbers[s + 2];
    // This runs before the k <= 0 skip, so a pairless triple whose ends are inverted by more than
    // one still throws (l = 5, r = 2, k = 0: 0 > -2); for k > 0 it guarantees l <= r.
    if (k > r - l + 1) {
      throw InputError(StemName(stems, s) + " has more pairs than bases between its ends");
    }
    if (k <= 0) continue;
    // With l <= r already certain, these two checks keep every a and b inside the sequence.
    if (l < 0 || r >= length) {
      throw InputError(StemName(stems, s) + " lies outside the sequence of " + std::to_string(length) +
                       " bases (positions 0 to " + std::to_string(length - 1) + ")");
    }
    // The snapshot makes the clash test compare only against earlier stems, so this stem's own
    // writes never count as clashes.
    std::vector<int16_t> before(partner.begin() + l, partner.begin() + r + 1);
    for (int t = 0; t < k; ++t) {
      // With an odd span, the middle t gives a == b, which leaves that base as its own partner,
      // unpaired.
      const int a = l + t, b = r - t;
      const auto pairedElsewhere = [&](int pos, int want) {
        const int16_t old = before[pos - l];
        return old != pos && old != want;
      };
      if (pairedElsewhere(a, b) || pairedElsewhere(b, a)) {
        const int clash = pairedElsewhere(a, b) ? a : b;
        throw InputError(StemName(stems, s) + " pairs base " + std::to_string(clash) +
                         ", which an earlier stem pairs with base " + std::to_string(before[clash - l]));
      }
      partner[a] = static_cast<int16_t>(b);
      partner[b] = static_cast<int16_t>(a);
    }
  }
  for (int i = 0; i < length; ++i) {
    if (partner[i] < i) pairIndex[i] = pairCount++;
  }
}

std::optional<std::string> StemTextProblem(std::string_view stemText) {
  const StemNumbers stems = ReadStemNumbers(stemText);
  for (size_t t = 0; t < stems.tokens.size(); ++t) {
    const std::string_view token = stems.tokens[t];
    // Index of the first token of this token's triple; an incomplete trailing triple is named by
    // number only, because StemName reads three tokens.
    const size_t s = t - t % 3;
    const std::string name = s + 3 <= stems.tokens.size() ? StemName(stems, s) : "stem " + std::to_string(s / 3 + 1);
    std::string shown;
    for (char c : token) shown += static_cast<unsigned char>(c) < 32 ? '?' : c;
    if (token.find_first_not_of("0123456789") != std::string_view::npos) {
      return name + ": '" + shown + "' is not a whole number";
    }
    // Leading zeros are dropped so "00007" counts as 7; a token of only zeros becomes "0".
    const size_t first = token.find_first_not_of('0');
    const std::string_view digits = first == std::string_view::npos ? std::string_view("0") : token.substr(first);
    // Six or more significant digits already exceed 32767, and five digits fit in an int, so stoi
    // never overflows here.
    if (digits.size() > 5 || std::stoi(std::string(digits)) > CRnaStructure::kMaxLength) {
      return name + ": " + shown + " is larger than " + std::to_string(CRnaStructure::kMaxLength) +
             ", the largest position or number of pairs";
    }
  }
  // The token count is not checked here; the constructor rejects a count that is not a multiple of
  // 3.
  return std::nullopt;
}

void CheckAlignableLengths(const CRnaStructure& first, const CRnaStructure& second) {
  // For example, 20000 and 15000 bases give 35000, which throws.
  const long combined = static_cast<long>(first.length) + second.length;
  if (combined > CRnaStructure::kMaxLength) {
    throw InputError("the two structures hold " + std::to_string(combined) + " bases together; at most " +
                     std::to_string(CRnaStructure::kMaxLength) + " can be aligned");
  }
}

}  // namespace zenphal
