#pragma once
// The pair list of zenphal-cli batch: one pair of structure operands a line,
// with an optional name for the pair's files.
//
//   # pairs of two tRNA families
//   trna-2.sto#DF6280    trna-2.sto#DE6280
//   example:5            my-trna.ct             yeast-vs-mine
//
// Fields are separated by tabs; a line without a tab is split at runs of
// spaces instead. Blank lines and lines starting with '#' are passed over,
// and so is a first line "rna1 rna2 [name]" (a header).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenphal {

struct PairListEntry {
  std::string rna1;
  std::string rna2;
  std::string name;  // empty when the line gives none
  int line = 0;
};

// Throws InputError naming the line: a line with fewer than two or more than
// three fields, a name that cannot name files (PairNameProblem). Duplicate
// pairs and names are left to the caller, which knows the names it derives.
// Linear in the length of the text.
std::vector<PairListEntry> ReadPairList(std::string_view text);

// Why name cannot be the stem of a pair's file names in an output folder,
// or nullopt when it can: empty, longer than 200 bytes, beginning with '.',
// or holding '/' or a control character.
std::optional<std::string> PairNameProblem(std::string_view name);

// A name made from any text for use as such a stem: every character other
// than letters, digits and ". _ + -" becomes '_', a leading '.' too, and the
// result is cut to 100 bytes.
std::string FileNameToken(std::string_view text);

// The tokens of a family's members for their pairs' file names
// ("TOKEN1~TOKEN2"), given the members' names and their positions in the
// alignment (from 0), each token different from every other by
// construction:
//  - FileNameToken of the name; tokens that clash get "_" and the
//    position from 1 ("x_3"), as they always have;
//  - tokens that still clash after that (members "s/1", "s_1" and "s_1_1"),
//    and a token that is another's with ".summary" added (its pairs' NAME.json
//    would be the other's NAME.summary.json), become the FileNameToken with
//    "@" and the position from 1 ("s_1@3"): '@' appears in no other token,
//    and positions differ.
// Every family whose tokens were unique before keeps them as they were.
std::vector<std::string> MemberFileTokens(const std::vector<std::string>& names, const std::vector<size_t>& positions);

}  // namespace zenphal
