#pragma once
// One RNA secondary structure as a value: what every reader gives back,
// every front end hands on and CRnaStructure is built from.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zenphal {

// partner[i] is the position paired with i, or -1; positions from 0.
using PairTable = std::vector<int>;

// The bases and their pairs, in one of two notations:
//  - a pair table (the file formats: dot-bracket, CT, BPSEQ, Stockholm, and
//    pairs given in Python), one entry per base; or
//  - a stem text as the user typed it (the input dialog's layout, the
//    example table, the Help page's form, documents, stems given in
//    Python): kept as typed, so that the reports print it unchanged, and
//    read by CRnaStructure with the stem notation's rules (which may still
//    refuse it: a typed text is checked where the structure is built, and
//    the message names the structure then).
// When typedStems holds a text, pairs is not used.
struct SecondaryStructure {
  std::string bases;  // one character per base, as written (a typed text's spaces are dropped when built)
  PairTable pairs;    // partner of each base, or -1; empty when nothing pairs
  std::optional<std::string> typedStems;  // the stem text as typed; nullopt for a pair table
  std::string name;   // the structure's name where its file gives one (a Stockholm member); may be empty

  // The stem text a report shows: as typed, else StemTextFromPairs(pairs).
  std::string StemText() const;

  bool operator==(const SecondaryStructure&) const = default;
};

// A structure from a base text and a stem text as typed.
SecondaryStructure StructureFromTexts(std::string bases, std::string stemText, std::string name = {});
// A structure from its bases and a pair table of as many entries.
SecondaryStructure StructureFromPairs(std::string bases, PairTable pairs, std::string name = {});

// One stem: left end, right end, number of stacked pairs, positions from 0.
struct Stem {
  int left = 0;
  int right = 0;
  int pairs = 0;
  bool operator==(const Stem&) const = default;
};

// The stems of a symmetric table: maximal runs of nested consecutive pairs
// (i, j), (i+1, j-1), ... in increasing order of their left ends. Crossing
// pairs become separate stems. Empty when nothing pairs. Linear.
std::vector<Stem> StemsFromPairs(const PairTable& partner);

// The same stems written as "l r k" triples separated by single spaces.
std::string StemTextFromPairs(const PairTable& partner);

}  // namespace zenphal
