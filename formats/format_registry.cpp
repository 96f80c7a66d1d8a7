/*
 * Keeps one static table of structure formats, giving each its names, file patterns, two ranks,
 * detector and reader. Everything else here is derived from that table: the detection and dialog
 * orders are stable sorts of pointers into it by one rank, and the name list, the sentence of
 * titles and the option help follow its listing order. The layout format is adapted here from
 * SplitStructureText. It reads only bases and typed stems and has no pair table.
 */
#include "formats/format_registry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/errors.h"
#include "formats/bpseq.h"
#include "formats/ct.h"
#include "formats/dot_bracket.h"
#include "formats/layout.h"
#include "formats/stockholm.h"
#include "formats/structure_pick.h"

namespace zenphal {
namespace {

// An empty string also counts as all digits and spaces.
bool OnlyDigitsAndSpaces(std::string_view s) { return s.find_first_not_of("0123456789 ") == std::string_view::npos; }

// The layout is told first only when its stem text is numbers: so every text
// the input dialog reads is read as it always was. (A text that splits but
// holds other stems is taken as the layout last, when nothing else fits.)
bool LooksLikeLayout(std::string_view text, const std::vector<formats::TextLine>&) {
  const auto split = SplitStructureText(text);
  return split && OnlyDigitsAndSpaces(split->stems);
}

// The layout holds a single structure, so ChosenStructure is called with a count of 1 only to
// check structureNumber. Its return value is not used.
StructureRead ReadLayout(std::string_view text, int structureNumber) {
  formats::ChosenStructure(structureNumber, 1);
  std::string why;
  auto split = SplitStructureText(text, &why);
  if (!split) throw InputError("not a structure text: " + why);
  StructureRead read;
  read.format = StructureFormat::kLayout;
  read.bases = std::move(split->bases);
  read.typedStems = std::move(split->stems);
  return read;
}

// This adapts a line-only detector to the looksLike signature, which also passes the raw text.
template <bool (*Looks)(const std::vector<formats::TextLine>&)>
bool ByLines(std::string_view, const std::vector<formats::TextLine>& lines) {
  return Looks(lines);
}

}  // namespace

const std::vector<StructureFormatEntry>& StructureFormats() {
  // Detection tries the lowest rank first: layout, Stockholm, CT, BPSEQ, then dot-bracket. The
  // dialog order is layout, Stockholm, dot-bracket, CT, BPSEQ. The layout's empty fileTitle gives
  // it no filter of its own.
  static const std::vector<StructureFormatEntry> formats = {
      {StructureFormat::kLayout, "layout", "the input dialog's layout", "the input dialog's structure text", "",
       "*.txt", 1, 0, &LooksLikeLayout, &ReadLayout},
      {StructureFormat::kDotBracket, "dot-bracket", "dot-bracket",
       "[>name], sequence, structure such as ((..)).. with [] {} <> for crossing pairs, optional energy",
       "Dot-bracket", "*.dbn *.db *.dot", 5, 2, &ByLines<formats::LooksLikeDotBracket>, &ReadDotBracket},
      {StructureFormat::kCt, "ct", "CT", "header with the base count, then index base previous next partner natural",
       "CT", "*.ct", 3, 3, &ByLines<formats::LooksLikeCt>, &ReadCt},
      {StructureFormat::kBpseq, "bpseq", "BPSEQ", "position base partner, from 1", "BPSEQ", "*.bpseq", 4, 4,
       &ByLines<formats::LooksLikeBpseq>, &ReadBpseq},
      {StructureFormat::kStockholm, "stockholm", "Stockholm", "an alignment with #=GC SS_cons or #=GR NAME SS lines",
       "Stockholm", "*.sto *.stk *.stockholm", 2, 1, &ByLines<formats::LooksLikeStockholm>,
       &ReadStockholmText},
  };
  return formats;
}

// kAuto has no entry, so it always reaches the throw.
const StructureFormatEntry& StructureFormatEntryOf(StructureFormat format) {
  for (const StructureFormatEntry& e : StructureFormats()) {
    if (e.format == format) return e;
  }
  throw std::invalid_argument("no entry for this structure format");
}

namespace {

// The sort orders pointers by the chosen rank member. Because it is stable, equal ranks keep their
// table order. The pointers point into the static table and so stay valid.
std::vector<const StructureFormatEntry*> SortedBy(int StructureFormatEntry::*rank) {
  std::vector<const StructureFormatEntry*> entries;
  for (const StructureFormatEntry& e : StructureFormats()) entries.push_back(&e);
  std::stable_sort(entries.begin(), entries.end(), [rank](const auto* a, const auto* b) { return a->*rank < b->*rank; });
  return entries;
}

}  // namespace

std::vector<const StructureFormatEntry*> StructureFormatsByDetection() {
  return SortedBy(&StructureFormatEntry::detectionRank);
}

std::vector<const StructureFormatEntry*> StructureFormatsByDialog() { return SortedBy(&StructureFormatEntry::dialogRank); }

std::vector<std::string> StructureFormatNames() {
  std::vector<std::string> names = {"auto"};
  for (const StructureFormatEntry& e : StructureFormats()) names.emplace_back(e.name);
  return names;
}

// Titles are joined with ", " and the last with " or ": three titles give "A, B or C", two give "A
// or B", and one is returned alone.
std::string StructureFormatTitles(bool withLayout) {
  std::vector<std::string_view> titles;
  for (const StructureFormatEntry& e : StructureFormats()) {
    if (withLayout || e.format != StructureFormat::kLayout) titles.push_back(e.title);
  }
  std::string text;
  for (size_t i = 0; i < titles.size(); ++i) {
    if (i > 0) text += i + 1 == titles.size() ? " or " : ", ";
    text += titles[i];
  }
  return text;
}

std::string StructureFormatOptionHelp() {
  std::string text = "Read both structure files as FORMAT: auto (tell from the content)";
  for (const StructureFormatEntry& e : StructureFormats()) {
    text += ", " + std::string(e.name) + " (" + std::string(e.description) + ")";
  }
  return text;
}

}  // namespace zenphal
