/*
 * Reads CT text into a StructureRead. ReadCt keeps only lines that are neither blank nor comments.
 * ReadOne then consumes one header and exactly as many base lines as the header's count, again and
 * again until the lines run out, so structures stand back to back with no separator. Every
 * structure is checked even when only one is wanted, and the structureNumber-th (the first when 0)
 * is returned with the total count. ReadOne turns each 1-based partner field into a 0-based
 * PairTable entry, with -1 for unpaired, and passes the symmetry check to
 * formats::CheckPairsSymmetric. LooksLikeCt detects the format from the first two meaningful lines
 * alone.
 */
#include "formats/ct.h"

#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/pair_table.h"
#include "formats/structure_pick.h"

namespace zenphal {
namespace {

using formats::AtLine;
using formats::Number;
using formats::Quoted;
using formats::ReadInteger;
using formats::TextLine;

// A line that reads as a base line: index, base, previous, next, partner.
bool IsBaseLine(const std::vector<std::string_view>& f) {
  // Only fields 0, 2, 3 and 4 must be whole numbers; the base in field 1 may be any text, and
  // fields past the fifth are ignored.
  return f.size() >= 5 && ReadInteger(f[0]) && ReadInteger(f[2]) && ReadInteger(f[3]) && ReadInteger(f[4]);
}

// The title of a CT header: what follows the base count, without the
// energy RNAstructure and mfold put before it ("ENERGY = -21.5",
// "dG = -21.5 [initially -22.0]"); empty when nothing else is there.
std::string HeaderTitle(std::string_view header) {
  // The count is skipped as one word; for "76 dG = -21.5 [initially -22.0] yeast" the result is
  // "yeast". If ENERGY or dG is not followed by '=', the loop breaks and the title keeps that
  // word.
  std::string_view rest = formats::Trim(header);
  const auto skipWord = [&rest] {
    const size_t end = rest.find_first_of(" \t");
    rest = end == std::string_view::npos ? std::string_view() : formats::Trim(rest.substr(end));
  };
  skipWord();  // the count
  for (const std::string_view energy : {std::string_view("ENERGY"), std::string_view("dG")}) {
    if (!rest.starts_with(energy)) continue;
    std::string_view after = formats::Trim(rest.substr(energy.size()));
    // A word that merely starts with ENERGY or dG but has no '=' after it is part of the title, so
    // the scan stops without removing anything.
    if (!after.starts_with('=')) break;
    rest = formats::Trim(after.substr(1));
    skipWord();  // the value
    if (rest.starts_with('[')) {
      const size_t close = rest.find(']');
      // An unclosed '[' swallows the rest of the header, which leaves the title empty.
      rest = close == std::string_view::npos ? std::string_view() : formats::Trim(rest.substr(close + 1));
    }
    break;
  }
  return std::string(rest);
}

// Reads one structure from lines[at], advancing at past it.
StructureRead ReadOne(const std::vector<TextLine>& lines, size_t& at) {
  // The caller passes only lines that are neither blank nor comments, so the header has at least
  // one field.
  const TextLine& header = lines[at++];
  const std::vector<std::string_view> headerFields = formats::Fields(header.text);
  const auto count = ReadInteger(headerFields.front());
  if (!count) {
    throw InputError(AtLine(header.number, "a CT header must begin with the number of bases, not " +
                                               Quoted(headerFields.front())));
  }
  // After this range check the count fits in an int, which makes the cast below lossless.
  if (*count < 1 || *count > CRnaStructure::kMaxLength) {
    throw InputError(AtLine(header.number, "the header gives " + Quoted(headerFields.front()) + " bases; 1 to " +
                                               Number(CRnaStructure::kMaxLength) + " are supported"));
  }
  const int n = static_cast<int>(*count);
  // This suffix is appended to index errors so the message points back to the header that set the
  // expected count.
  const std::string ofHeader = " (the header on line " + Number(header.number) + " gives " + Number(n) + " bases)";

  StructureRead read;
  read.format = StructureFormat::kCt;
  read.name = HeaderTitle(header.text);
  // Positions are 0-based and -1 means unpaired. A CT partner of 0 becomes -1, and a partner of 12
  // on base 3 becomes partner[2] = 11.
  formats::PairTable partner(static_cast<size_t>(n), -1);
  // This holds the text line of each base, passed with the pairs to the symmetry check.
  std::vector<int> lineOf(static_cast<size_t>(n));
  for (int index = 1; index <= n; ++index) {
    if (at >= lines.size()) {
      throw InputError(AtLine(header.number, "the text ends after " + Number(index - 1) + " of the " + Number(n) +
                                                 " bases the header gives"));
    }
    const TextLine& line = lines[at++];
    const std::vector<std::string_view> f = formats::Fields(line.text);
    if (f.size() < 5) {
      throw InputError(AtLine(line.number, "a CT base line needs index, base, previous, next and partner; found " +
                                               Number(static_cast<int64_t>(f.size())) +
                                               (f.size() == 1 ? " field" : " fields")));
    }
    const auto got = ReadInteger(f[0]);
    if (!got || *got != index) {
      throw InputError(AtLine(line.number, "index " + Quoted(f[0]) + " where " + Number(index) + " was expected" +
                                               ofHeader));
    }
    if (f[1].size() != 1) throw InputError(AtLine(line.number, "the base " + Quoted(f[1]) + " is not one character"));
    // The first two names stay empty because the loop below only checks fields 2 to 4. The
    // previous and next values are checked for form only and are never used.
    static constexpr const char* kFieldNames[] = {"", "", "previous", "next", "partner"};
    for (size_t k = 2; k <= 4; ++k) {
      if (!ReadInteger(f[k])) {
        throw InputError(AtLine(line.number, std::string("the ") + kFieldNames[k] + " field " + Quoted(f[k]) +
                                                 " is not a whole number"));
      }
    }
    const int64_t p = *ReadInteger(f[4]);
    // A partner above n would index past the table; 0 is allowed and means unpaired.
    if (p < 0 || p > n) {
      throw InputError(AtLine(line.number, "partner " + Number(p) + " of base " + Number(index) +
                                               " is outside 0 to " + Number(n)));
    }
    if (p == index) throw InputError(AtLine(line.number, "base " + Number(index) + " pairs with itself"));
    read.bases.push_back(f[1][0]);
    partner[static_cast<size_t>(index - 1)] = static_cast<int>(p) - 1;
    lineOf[static_cast<size_t>(index - 1)] = line.number;
  }
  // The line after the last base is normally the next structure's header. A line that reads as
  // base n+1 instead shows that the header's count was too small, so it is reported here rather
  // than misread as a header.
  if (at < lines.size()) {
    const std::vector<std::string_view> f = formats::Fields(lines[at].text);
    if (IsBaseLine(f) && *ReadInteger(f[0]) == n + 1) {
      throw InputError(AtLine(lines[at].number, "a line for base " + Number(n + 1) + ofHeader));
    }
  }
  formats::CheckPairsSymmetric(partner, lineOf);
  read.pairs = std::move(partner);
  return read;
}

// Blank lines and '#' comments (as RNA STRAND puts before the header) are
// passed over.
bool IsPassedOver(std::string_view line) { return formats::IsBlank(line) || formats::IsCommentLine(line); }

// Filtering once up front lets ReadOne treat every remaining line as either a header or a base
// line.
std::vector<TextLine> MeaningfulLines(std::string_view text) {
  std::vector<TextLine> lines;
  for (const TextLine& line : formats::SplitLines(text)) {
    if (!IsPassedOver(line.text)) lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Returns the chosen structure, together with how many structures the text holds and which one was
// used.
StructureRead ReadCt(std::string_view text, int structureNumber) {
  const std::vector<TextLine> lines = MeaningfulLines(text);
  if (lines.empty()) throw InputError("no CT header: the text is empty or holds only comments");
  formats::ChosenStructure(structureNumber, structureNumber);  // rejects negative numbers
  // Structure number 0 means the first structure.
  const int wanted = structureNumber == 0 ? 1 : structureNumber;
  // Every structure is read, so that a fault anywhere in the text is reported.
  StructureRead result;
  int count = 0;
  size_t at = 0;
  while (at < lines.size()) {
    // ReadOne advances at past the header and its n base lines, so each turn starts at the next
    // header.
    StructureRead read = ReadOne(lines, at);
    // If wanted exceeds the number of structures, result stays default-constructed. The
    // ChosenStructure call that follows then judges structureNumber against the real count.
    if (++count == wanted) result = std::move(read);
  }
  result.structureUsed = formats::ChosenStructure(structureNumber, count);
  result.structureCount = count;
  return result;
}

namespace formats {

// Only the first two meaningful lines decide: a header starting with a whole number, then a base
// line whose index is 1. Text with a single meaningful line is not taken as CT.
bool LooksLikeCt(const std::vector<TextLine>& lines) {
  const TextLine* first = nullptr;
  for (const TextLine& line : lines) {
    if (IsPassedOver(line.text)) continue;
    if (!first) {
      first = &line;
      if (!ReadInteger(Fields(line.text).front())) return false;
      continue;
    }
    const std::vector<std::string_view> f = Fields(line.text);
    return IsBaseLine(f) && *ReadInteger(f[0]) == 1;
  }
  return false;
}

}  // namespace formats
}  // namespace zenphal
