/*
 * Reads dot-bracket text into a StructureRead. SplitRecords cuts the lines into records at each
 * '>' name line. ReadRecord then takes a record's sequence, which may be wrapped over several
 * lines of letters, and the structure lines that follow until their length matches the sequence or
 * an energy ends them. Pairs come from one stack per bracket kind, so different kinds may cross,
 * and each error names the line and column of the offending character. ReadDotBracket reads every
 * record, so a fault anywhere is reported, and keeps the chosen one. LooksLikeDotBracket detects
 * the format from the first character of the line after the sequence.
 */
#include "formats/dot_bracket.h"

#include <array>

#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/pair_table.h"
#include "formats/structure_pick.h"

namespace zenphal {
namespace {

using formats::AtLine;
using formats::Quoted;
using formats::TextLine;

// Index k in kOpeners matches index k in kClosers, so '(' pairs only with ')', '[' only with ']',
// and so on. The shared index also selects a stack in ReadRecord.
constexpr std::string_view kOpeners = "([{<";
constexpr std::string_view kClosers = ")]}>";

bool IsDotBracketChar(char c) {
  return c == '.' || kOpeners.find(c) != std::string_view::npos || kClosers.find(c) != std::string_view::npos;
}

// A name line begins with '>' after leading white space is trimmed.
bool IsNameLine(std::string_view line) {
  const std::string_view t = formats::Trim(line);
  return !t.empty() && t.front() == '>';
}

// A number at the start of s: [-+]digits[.digits]. Returns its length, 0 when
// there is none.
size_t NumberLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t digitsFrom = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  // Only digits are counted, so a lone sign or a lone '.' gives 0. For example, "-12.30" gives 6,
  // "12." gives 3 and ".5" gives 2.
  size_t digits = i - digitsFrom;
  if (i < s.size() && s[i] == '.') {
    const size_t fractionFrom = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    digits += i - fractionFrom;
  }
  return digits == 0 ? 0 : i;
}

// "(-12.30)", "( -1.20)", "[-1.50]", "{-1.20 d=2.30}" or a bare "-12.30".
bool IsEnergy(std::string_view s) {
  // An empty s looks for ' ', which is not among the openers, so it falls to the bare-number
  // branch, where the !s.empty() test rejects it.
  const size_t open = std::string_view("([{").find(s.empty() ? ' ' : s.front());
  if (open == std::string_view::npos) return NumberLength(s) == s.size() && !s.empty();
  // ")]}"[open] is the closer matching the opener found. Inside the brackets, only the start must
  // be a number, so "{-1.20 d=2.30}" passes while "(-)" fails.
  if (s.size() < 2 || s.back() != ")]}"[open]) return false;
  return NumberLength(formats::Trim(s.substr(1, s.size() - 2))) > 0;
}

// One structure: its optional name line and the lines up to the next name line.
struct Record {
  int nameLine = 0;  // 0 when the first structure has no name line
  std::string name;  // the name line's text after '>', trimmed
  std::vector<TextLine> body;  // lines that are neither blank nor comments
};

// Lines before the first name line go into an unnamed record with nameLine 0. A name line that is
// followed only by another name line gets an empty body, which ReadRecord rejects.
std::vector<Record> SplitRecords(const std::vector<TextLine>& lines) {
  std::vector<Record> records;
  for (const TextLine& line : lines) {
    if (formats::IsBlank(line.text) || formats::IsCommentLine(line.text)) continue;
    if (IsNameLine(line.text)) {
      records.push_back({line.number, std::string(formats::Trim(formats::Trim(line.text).substr(1))), {}});
    } else {
      if (records.empty()) records.push_back({0, {}, {}});
      records.back().body.push_back(line);
    }
  }
  return records;
}

// A line that continues a wrapped sequence: one word of letters.
bool IsSequenceContinuation(std::string_view line) {
  const std::string_view t = formats::Trim(line);
  if (t.empty()) return false;
  for (char c : t) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

bool BeginsStructure(std::string_view line) {
  const std::string_view t = formats::Trim(line);
  return !t.empty() && IsDotBracketChar(t.front());
}

StructureRead ReadRecord(const Record& record) {
  if (record.body.empty()) throw InputError(AtLine(record.nameLine, "no sequence line follows the name line"));
  const TextLine& sequenceLine = record.body[0];
  // Only the first sequence line is checked for white space. Continuation lines are single words
  // by IsSequenceContinuation.
  if (formats::Fields(formats::Trim(sequenceLine.text)).size() != 1) {
    throw InputError(AtLine(sequenceLine.number, "the sequence holds white space; it must be one word"));
  }
  // A sequence wrapped over several lines (as FASTA writers do) goes on
  // while lines are words of letters; its structure then follows, wrapped
  // the same way.
  std::string sequenceText(formats::Trim(sequenceLine.text));
  size_t next = 1;
  // A record with a single sequence line followed by a line of letters would have that line joined
  // to the sequence as well.
  while (next < record.body.size() && IsSequenceContinuation(record.body[next].text)) {
    sequenceText += formats::Trim(record.body[next].text);
    ++next;
  }
  const std::string_view sequence = sequenceText;
  const std::string sequenceLines =
      next == 1 ? "line " + std::to_string(sequenceLine.number)
                : "lines " + std::to_string(sequenceLine.number) + " to " + std::to_string(record.body[next - 1].number);
  if (sequence.size() > static_cast<size_t>(CRnaStructure::kMaxLength)) {
    throw InputError(AtLine(sequenceLine.number, "the sequence has " + std::to_string(sequence.size()) +
                                                     " bases; at most " +
                                                     std::to_string(CRnaStructure::kMaxLength) + " are supported"));
  }
  if (record.body.size() <= next) {
    throw InputError(AtLine(record.body[next - 1].number, "no structure line follows the sequence"));
  }

  // The structure's lines, each character with where it stands.
  std::string structureText;
  std::vector<std::pair<int, size_t>> where;  // line number and column (from 0) of each character
  size_t used = next;
  int lastStructureLine = 0;
  do {
    const TextLine& structureLine = record.body[used];
    const std::string_view line = structureLine.text;
    // Only the first run of dot-bracket characters counts. A space or tab after it starts the
    // trailing text; any other character is an error at its column.
    const size_t from = line.find_first_not_of(" \t\v\f");  // not npos: the line is not blank
    size_t to = from;
    while (to < line.size() && IsDotBracketChar(line[to])) ++to;
    const auto column = [&](size_t at) { return ", column " + std::to_string(at + 1); };
    if (to < line.size() && line[to] != ' ' && line[to] != '\t') {
      std::string problem = Quoted(line.substr(to, 1)) + " is not a dot-bracket character (. ( ) [ ] { } < >)";
      // This special wording applies only when the very first structure line starts with a foreign
      // character, which most likely means the line is not a structure at all.
      if (to == from && used == next) problem = "the line after the sequence is not a dot-bracket structure: " + problem;
      throw InputError("line " + std::to_string(structureLine.number) + column(to) + ": " + problem);
    }
    for (size_t c = from; c < to; ++c) {
      structureText.push_back(line[c]);
      where.emplace_back(structureLine.number, c);
    }
    const std::string_view after = formats::Trim(line.substr(to));
    if (!after.empty() && !IsEnergy(after)) {
      throw InputError(AtLine(structureLine.number, "unexpected text " + Quoted(after) +
                                                        " after the structure; only an energy such as (-12.30) "
                                                        "may follow it"));
    }
    lastStructureLine = structureLine.number;
    ++used;
    // An energy ends the structure; so does reaching the sequence's length.
    if (!after.empty()) break;
  } while (structureText.size() < sequence.size() && used < record.body.size() && BeginsStructure(record.body[used].text));
  const std::string_view structure = structureText;
  // A structure that is longer also lands here, when one line overshoots the sequence's length.
  if (structure.size() != sequence.size()) {
    throw InputError(AtLine(lastStructureLine, "the structure has " + std::to_string(structure.size()) +
                                                   " characters but the sequence (" + sequenceLines + ") has " +
                                                   std::to_string(sequence.size())));
  }
  // This converts a structure position back to the text line and the 1-based column of that
  // character.
  const auto at = [&](size_t i) {
    return "line " + std::to_string(where[i].first) + ", column " + std::to_string(where[i].second + 1);
  };

  formats::PairTable partner(structure.size(), -1);
  std::array<std::vector<int>, 4> open;  // one stack of positions per bracket kind
  for (size_t i = 0; i < structure.size(); ++i) {
    const char c = structure[i];
    // For "([)]", '(' at 0 and '[' at 1 are pushed; ')' pops 0, giving pair 0-2, and ']' pops 1,
    // giving pair 1-3. The crossing pairs are kept.
    if (const size_t kind = kOpeners.find(c); kind != std::string_view::npos) {
      open[kind].push_back(static_cast<int>(i));
    } else if (const size_t closeKind = kClosers.find(c); closeKind != std::string_view::npos) {
      if (open[closeKind].empty()) {
        throw InputError(at(i) + ": " + Quoted({&c, 1}) + " closes no " + Quoted(kOpeners.substr(closeKind, 1)));
      }
      const int j = open[closeKind].back();
      open[closeKind].pop_back();
      partner[static_cast<size_t>(j)] = static_cast<int>(i);
      partner[i] = j;
    }
  }
  // Report the unclosed bracket that stands first in the structure.
  int unclosed = -1;
  for (const auto& stack : open) {
    // The front of each stack is the earliest opener of that kind still open. Taking the smallest
    // front over all four stacks finds the first unclosed bracket in the structure.
    if (!stack.empty() && (unclosed < 0 || stack.front() < unclosed)) unclosed = stack.front();
  }
  if (unclosed >= 0) {
    throw InputError(at(static_cast<size_t>(unclosed)) + ": " +
                     Quoted(structure.substr(static_cast<size_t>(unclosed), 1)) + " is never closed");
  }

  StructureRead read;
  read.format = StructureFormat::kDotBracket;
  read.name = record.name;
  read.bases = std::string(sequence);
  read.pairs = std::move(partner);
  // Lines left in the record after the structure produce a note rather than an error, in the
  // singular or plural form by their count.
  if (record.body.size() > used) {
    const int first = record.body[used].number, last = record.body.back().number;
    read.notes.push_back(record.body.size() == used + 1
                             ? "line " + std::to_string(first) + " after the structure line is ignored"
                             : "lines " + std::to_string(first) + " to " + std::to_string(last) +
                                   " after the structure line are ignored");
  }
  return read;
}

}  // namespace

// The choice is checked against the record count before any record is read. Every record is still
// parsed in full.
StructureRead ReadDotBracket(std::string_view text, int structureNumber) {
  const std::vector<Record> records = SplitRecords(formats::SplitLines(text));
  if (records.empty()) throw InputError("no sequence line: the text is empty or holds only comments");
  const int chosen = formats::ChosenStructure(structureNumber, static_cast<int>(records.size()));
  StructureRead result;
  for (size_t k = 0; k < records.size(); ++k) {
    StructureRead read = ReadRecord(records[k]);
    if (static_cast<int>(k) + 1 == chosen) result = std::move(read);
  }
  result.structureCount = static_cast<int>(records.size());
  result.structureUsed = chosen;
  return result;
}

namespace formats {

// The optional name line is skipped only before the sequence. Continuation lines are skipped only
// when the sequence's first line is a single word. The decision rests on whether the second
// meaningful line starts with '.' or an opener; a structure starting with a closer is not
// recognised.
bool LooksLikeDotBracket(const std::vector<TextLine>& lines) {
  std::vector<std::string_view> meaningful;
  for (const TextLine& line : lines) {
    if (IsBlank(line.text) || formats::IsCommentLine(line.text)) continue;
    if (meaningful.empty() && IsNameLine(line.text)) continue;  // the optional name line
    // A wrapped sequence's further lines.
    if (meaningful.size() == 1 && IsSequenceContinuation(line.text) &&
        Fields(Trim(meaningful.front())).size() == 1) {
      continue;
    }
    meaningful.push_back(line.text);
    if (meaningful.size() == 2) break;
  }
  if (meaningful.size() < 2) return false;
  const char first = Trim(meaningful[1]).front();
  return first == '.' || kOpeners.find(first) != std::string_view::npos;
}

}  // namespace formats
}  // namespace zenphal
