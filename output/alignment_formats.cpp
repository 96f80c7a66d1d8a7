/*
 * Writes a pairwise alignment of two structures as Stockholm, aligned FASTA, Clustal or an
 * annotated side-by-side text. RowOf turns each of the aligner's reading-order rows ('_' for gaps)
 * into a '-'-gapped text and a table of each column's partner column, checking that the row spells
 * its structure's bases. The format writers then append headers, rows and, for Stockholm, the WUSS
 * lines that BracketLine builds. A constant table of names and extensions drives name lookup,
 * extension detection and the help list. AlignmentText sanitises the row names once and uses them
 * for every block.
 */
#include "output/alignment_formats.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/errors.h"

namespace zenphal {
namespace {

constexpr char kGap = '-';
constexpr size_t kClustalWidth = 60;

struct FormatEntry {
  AlignmentFormat format;
  std::string_view name;
  std::array<std::string_view, 4> extensions;  // empty ones unused
};

// Extensions are matched in entry order, and AlignmentFormatList names the formats in this order.
constexpr std::array<FormatEntry, 3> kFormats = {{
    {AlignmentFormat::kStockholm, "stockholm", {".sto", ".stk", "", ""}},
    {AlignmentFormat::kFasta, "fasta", {".fa", ".fasta", ".afa", ".fas"}},
    {AlignmentFormat::kClustal, "clustal", {".aln", ".clustal", "", ""}},
}};

bool IsGapCharacter(char c) { return c == '-' || c == '.' || c == '_' || c == '~'; }

// Bytes above space other than DEL pass, so bytes from 0x80 up count as word characters, while
// space, tab and other controls do not.
bool IsWordCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > ' ' && u != 0x7f;
}

// One row of one alignment, ready to write: its text with '-' for gaps and
// the column paired with each column (-1 where none).
struct Row {
  std::string text;
  std::vector<int> partner;
};

Row RowOf(const std::string& readingOrder, const AlignmentMember& member, const std::string& name) {
  const CRnaStructure& s = *member.structure;
  Row row;
  row.text.reserve(readingOrder.size());
  // columnOf[base] is the column the base lands in; partners are mapped through it after the walk,
  // since a partner may lie in a later column.
  std::vector<int> columnOf(static_cast<size_t>(s.length), -1);
  size_t base = 0;
  for (size_t c = 0; c < readingOrder.size(); ++c) {
    const char ch = readingOrder[c];
    if (ch == '_') {
      row.text.push_back(kGap);
      continue;
    }
    if (base >= s.sequence.size() || s.sequence[base] != ch) {
      throw InputError("the alignment's row of " + name + " does not spell its bases at column " +
                       std::to_string(c + 1));
    }
    if (!IsWordCharacter(ch) || IsGapCharacter(ch)) {
      throw InputError("base " + std::to_string(base + 1) + " of " + name +
                       " is a white-space, control or gap character, which an alignment file cannot carry");
    }
    columnOf[base++] = static_cast<int>(c);
    row.text.push_back(ch);
  }
  // Catches rows that stop before every base is used; extra characters were already refused by the
  // base >= size test.
  if (base != s.sequence.size()) {
    throw InputError("the alignment's row of " + name + " holds " + std::to_string(base) + " of its " +
                     std::to_string(s.sequence.size()) + " bases");
  }
  // Example: sequence "GC" with base 0 paired to base 1 and reading order "G_C" gives text "G-C",
  // columnOf {0, 2}, and partner -1 everywhere except partner[0] = 2 and partner[2] = 0.
  row.partner.assign(readingOrder.size(), -1);
  for (size_t i = 0; i < columnOf.size(); ++i) {
    if (s.IsPaired(static_cast<int>(i))) {
      row.partner[static_cast<size_t>(columnOf[i])] = columnOf[static_cast<size_t>(s.partner[i])];
    }
  }
  return row;
}

std::vector<int> AgreedPairs(const Row& a, const Row& b) {
  std::vector<int> agreed(a.partner.size(), -1);
  for (size_t c = 0; c < agreed.size(); ++c) {
    // A column keeps its partner only when both rows pair it with the very same column; anything
    // else is '.' in SS_cons.
    if (a.partner[c] >= 0 && a.partner[c] == b.partner[c]) agreed[c] = a.partner[c];
  }
  return agreed;
}

std::string Padded(std::string text, size_t width) {
  // Pads with spaces but never cuts, so a longer text is returned as it is.
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

void AppendStockholm(std::string& out, const std::pair<std::string, std::string>& names, const Row& top,
                     const Row& bottom, const AlignmentBlock& block) {
  out += "# STOCKHOLM 1.0\n";
  if (!block.title.empty()) out += "#=GF ID   " + block.title + "\n";
  if (!block.description.empty()) out += "#=GF DE   " + block.description + "\n";
  out += "\n";
  const std::string gr1 = "#=GR " + names.first + " SS";
  const std::string gr2 = "#=GR " + names.second + " SS";
  const std::string cons = "#=GC SS_cons";
  // Each "#=GR" label contains its name, so every name fits. Example: names "a" and "b" give
  // labels of 9, 9 and 12 characters, so width 14.
  const size_t width = std::max({gr1.size(), gr2.size(), cons.size()}) + 2;
  out += Padded(names.first, width) + top.text + "\n";
  out += Padded(gr1, width) + WussLine(top.partner) + "\n";
  out += Padded(names.second, width) + bottom.text + "\n";
  out += Padded(gr2, width) + WussLine(bottom.partner) + "\n";
  out += Padded(cons, width) + WussLine(AgreedPairs(top, bottom)) + "\n";
  out += "//\n";
}

void AppendFasta(std::string& out, const std::pair<std::string, std::string>& names, const Row& top,
                 const Row& bottom, const AlignmentBlock& block) {
  std::string about;
  // The title and the description, each led by one space, go on both headers; empty parts are
  // skipped.
  for (const std::string* part : {&block.title, &block.description}) {
    if (part->empty()) continue;
    about += ' ';
    about += *part;
  }
  out += ">" + names.first + about + "\n" + top.text + "\n";
  out += ">" + names.second + about + "\n" + bottom.text + "\n";
}

void AppendClustal(std::string& out, const std::pair<std::string, std::string>& names, const Row& top,
                   const Row& bottom, const AlignmentBlock& block) {
  out += "CLUSTAL multiple sequence alignment by Zenphal";
  if (!block.title.empty()) out += ", " + block.title;
  out += "\n\n\n";
  const size_t width = std::max(names.first.size(), names.second.size()) + 6;
  const size_t columns = top.text.size();
  // The "from == 0" test lets an alignment with no columns still write one block of empty rows.
  // Example: 130 columns give blocks at 0, 60 and 120, the last of 10 columns.
  for (size_t from = 0; from < columns || from == 0; from += kClustalWidth) {
    const size_t n = std::min(kClustalWidth, columns - from);
    std::string stars;
    for (size_t c = from; c < from + n; ++c) {
      // '*' needs the same character in both rows, compared case-sensitively, and is never put
      // under a gap.
      stars.push_back(top.text[c] != kGap && top.text[c] == bottom.text[c] ? '*' : ' ');
    }
    out += Padded(names.first, width) + top.text.substr(from, n) + "\n";
    out += Padded(names.second, width) + bottom.text.substr(from, n) + "\n";
    out += std::string(width, ' ') + stars + "\n\n";
    if (columns == 0) break;
  }
}

std::string SanitisedName(std::string_view name, const char* otherwise) {
  std::string out;
  for (char c : name) out.push_back(IsWordCharacter(c) ? c : '_');
  // A leading '#' would start a Stockholm markup line and '>' a FASTA header, so either becomes
  // '_'.
  if (!out.empty() && (out.front() == '#' || out.front() == '>')) out.front() = '_';
  return out.empty() ? otherwise : out;
}

}  // namespace

std::string_view AlignmentFormatName(AlignmentFormat format) {
  for (const FormatEntry& e : kFormats) {
    if (e.format == format) return e.name;
  }
  return {};
}

std::optional<AlignmentFormat> AlignmentFormatFromName(std::string_view name) {
  for (const FormatEntry& e : kFormats) {
    if (e.name == name) return e.format;
  }
  return std::nullopt;
}

std::optional<AlignmentFormat> AlignmentFormatOfPath(std::string_view path) {
  // Only '/' separates directories. A name whose only dot leads it, such as ".sto", has no
  // extension here.
  const size_t slash = path.find_last_of('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  // Example: "out/Pair.STO" gives ".sto", which is Stockholm; "a.tar.gz" gives ".gz", which
  // matches nothing.
  std::string extension(file.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const FormatEntry& e : kFormats) {
    for (std::string_view x : e.extensions) {
      if (!x.empty() && x == extension) return e.format;
    }
  }
  return std::nullopt;
}

std::string AlignmentFormatList() {
  std::string list;
  for (const FormatEntry& e : kFormats) {
    if (!list.empty()) list += ", ";
    list += std::string(e.name) + " (";
    bool first = true;
    for (std::string_view x : e.extensions) {
      if (x.empty()) continue;
      list += (first ? "" : ", ") + std::string(x);
      first = false;
    }
    list += ")";
  }
  return list;
}

std::pair<std::string, std::string> AlignmentRowNames(std::string_view first, std::string_view second) {
  std::pair<std::string, std::string> names{SanitisedName(first, "RNA1"), SanitisedName(second, "RNA2")};
  // Compared after sanitising, so "my rna" and "my_rna" collide and become "my_rna_1" and
  // "my_rna_2"; two empty names become "RNA1" and "RNA2", which differ.
  if (names.first == names.second) {
    names.first += "_1";
    names.second += "_2";
  }
  return names;
}

namespace {

// Pairs by their left ends; each goes to the first kind of bracket in which
// it crosses no pair: with the pairs of a kind opened and not yet closed on
// a stack, innermost on top, it fits when that top closes after it.
std::string BracketLine(const std::vector<int>& partner, std::string_view opening, std::string_view closing,
                        char unpaired = '.') {
  std::string line(partner.size(), unpaired);
  std::vector<std::vector<int>> open;  // per kind, the right ends of its open pairs
  for (size_t i = 0; i < partner.size(); ++i) {
    const int j = partner[i];
    // Each pair is handled once, at its left end; right ends, unpaired columns (-1) and
    // self-paired positions are skipped.
    if (j <= static_cast<int>(i)) continue;
    size_t kind = 0;
    // Kinds are tried in order, adding an empty one once all are tried, so the loop always ends on
    // a kind that fits.
    for (;; ++kind) {
      if (kind == open.size()) open.emplace_back();
      std::vector<int>& stack = open[kind];
      while (!stack.empty() && stack.back() < static_cast<int>(i)) stack.pop_back();
      // Within a kind pairs nest, so the top is the innermost open pair; closing after j puts the
      // new pair inside all of them. Example: pairs (0,5) and (2,7): at 2 the top of kind 0 is 5,
      // before 7, so the pair takes kind 1, giving "<.A..>.a" in WUSS.
      if (stack.empty() || stack.back() > j) break;
    }
    // A kind may be added past the bracket list above, so running out is only found here.
    if (kind >= opening.size()) {
      throw InputError("the structure's pairs cross too often to be written with brackets (more than " +
                       std::to_string(opening.size()) + " kinds)");
    }
    open[kind].push_back(j);
    line[i] = opening[kind];
    line[static_cast<size_t>(j)] = closing[kind];
  }
  return line;
}

}  // namespace

std::string WussLine(const std::vector<int>& partner) {
  return BracketLine(partner, "<ABCDEFGHIJKLMNOPQRSTUVWXYZ", ">abcdefghijklmnopqrstuvwxyz");
}

namespace {
// 30 kinds: "()", "[]", "{}", "<>", then the 26 letter pairs.
constexpr std::string_view kAnnotatedOpening = "([{<ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kAnnotatedClosing = ")]}>abcdefghijklmnopqrstuvwxyz";
}  // namespace

std::string AnnotatedPairsLine(const CRnaStructure& structure) {
  std::vector<int> partner(static_cast<size_t>(structure.length), -1);
  for (int i = 0; i < structure.length; ++i) {
    if (structure.IsPaired(i)) partner[static_cast<size_t>(i)] = structure.partner[static_cast<size_t>(i)];
  }
  return BracketLine(partner, kAnnotatedOpening, kAnnotatedClosing);
}

std::string AnnotatedAlignmentText(const AlignmentMember& first, const AlignmentMember& second,
                                   const AlignedRows& rows, size_t width) {
  // Unlike AlignmentText, names are used as given, only defaulted when empty.
  const std::string firstName = first.name.empty() ? "RNA1" : first.name;
  const std::string secondName = second.name.empty() ? "RNA2" : second.name;
  const Row top = RowOf(rows.TopInReadingOrder(), first, firstName);
  const Row bottom = RowOf(rows.BottomInReadingOrder(), second, secondName);
  if (top.text.size() != bottom.text.size()) throw InputError("the alignment's rows differ in length");
  std::string topPairs = BracketLine(top.partner, kAnnotatedOpening, kAnnotatedClosing);
  std::string bottomPairs = BracketLine(bottom.partner, kAnnotatedOpening, kAnnotatedClosing);
  std::string marks(top.text.size(), ' ');
  for (size_t c = 0; c < top.text.size(); ++c) {
    // Gap columns show '-' in the pair lines too, replacing the '.' that BracketLine wrote.
    if (top.text[c] == kGap) topPairs[c] = kGap;
    if (bottom.text[c] == kGap) bottomPairs[c] = kGap;
    if (top.text[c] != kGap && bottom.text[c] != kGap) marks[c] = top.text[c] == bottom.text[c] ? '|' : '.';
  }
  const size_t label = std::max(firstName.size(), secondName.size()) + 2;
  // Width 0 makes one block of every column; with no columns the loop does not run and the text is
  // empty.
  if (width == 0) width = top.text.size();
  std::string out;
  for (size_t from = 0; from < top.text.size(); from += width) {
    if (from > 0) out += "\n";
    const auto line = [&](const std::string& name, const std::string& text) {
      std::string l = Padded(name, label) + text.substr(from, width);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      out += l + "\n";
    };
    line(firstName, topPairs);
    line(firstName, top.text);
    line("", marks);
    line(secondName, bottom.text);
    line(secondName, bottomPairs);
  }
  return out;
}

std::string AlignmentText(AlignmentFormat format, const AlignmentMember& first, const AlignmentMember& second,
                          const std::vector<AlignmentBlock>& blocks) {
  const std::pair<std::string, std::string> names = AlignmentRowNames(first.name, second.name);
  std::string out;
  for (const AlignmentBlock& block : blocks) {
    const Row top = RowOf(block.rows->TopInReadingOrder(), first, names.first);
    const Row bottom = RowOf(block.rows->BottomInReadingOrder(), second, names.second);
    if (top.text.size() != bottom.text.size()) {
      throw InputError("the alignment's rows have " + std::to_string(top.text.size()) + " and " +
                       std::to_string(bottom.text.size()) + " columns");
    }
    switch (format) {
      case AlignmentFormat::kStockholm:
        AppendStockholm(out, names, top, bottom, block);
        break;
      case AlignmentFormat::kFasta:
        AppendFasta(out, names, top, bottom, block);
        break;
      case AlignmentFormat::kClustal:
        // Clustal blocks are separated by a blank line; each Stockholm block already ends with
        // "//", and FASTA records follow each other directly.
        if (!out.empty()) out += "\n";
        AppendClustal(out, names, top, bottom, block);
        break;
    }
  }
  return out;
}

}  // namespace zenphal
