/*
 * Parses Stockholm text into alignments and turns one member into a structure read. ReadStockholm
 * feeds each line to an AlignmentBuild, which gathers rows and SS lines per sequence into Joined
 * buffers that remember where each stretch stood in the file. It checks block widths as lines
 * arrive, and on "//" it checks total lengths and pairs the WUSS structures. StockholmStructure
 * drops a row's gap columns and maps column pairs onto base indices. Resolve collects every
 * reading of a selector without duplicates; the Pick functions turn zero or several readings into
 * errors, and StockholmSelector searches for text that Resolve reads back to one pick.
 */
#include "formats/stockholm.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/structure_pick.h"

namespace zenphal {
namespace {

using formats::AtLine;
using formats::Quoted;
using formats::TextLine;

// '.', '-', '_' and '~' are gaps in rows and also unpaired marks in structures; kUnpaired adds ','
// and ':' for structures only.
constexpr std::string_view kGaps = ".-_~";
// kOpeners and kClosers are index-aligned: the k-th opener matches the k-th closer, and WussPairs
// uses k as the stack number, so both must change together.
constexpr std::string_view kOpeners = "<([{";
constexpr std::string_view kClosers = ">)]}";
constexpr std::string_view kUnpaired = ".,:_-~";

// ASCII ranges only, independent of locale; only A-Z and a-z count as pseudoknot letters.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Only the prefix is checked, so any version text after "# STOCKHOLM" is accepted; callers pass
// trimmed lines.
bool IsHeader(std::string_view line) { return line.starts_with("# STOCKHOLM"); }

// Only digits, at most 9 of them: a position or an alignment number.
std::optional<size_t> Position(std::string_view s) {
  // The nine-digit cap keeps the value under 1e9. Leading zeros are allowed, so "007" reads as 7.
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return static_cast<size_t>(*formats::ReadInteger(s));
}

// Annotated text joined from the blocks, with where each stretch stands in
// the file, so that a column can be named by its line and column.
class Joined {
 public:
  // The stretch records the offset into text before the part is appended, so stretches_ stays
  // sorted by from, which Where's binary search needs.
  void Append(int line, size_t columnInLine, std::string_view part) {
    stretches_.push_back({line, columnInLine, text.size()});
    text.append(part);
  }
  // Zero when nothing has been appended.
  int FirstLine() const { return stretches_.empty() ? 0 : stretches_.front().line; }
  // "line 12, column 30" for a column of the joined text.
  std::string Where(size_t column) const {
    auto s = std::upper_bound(stretches_.begin(), stretches_.end(), column,
                              [](size_t c, const Stretch& stretch) { return c < stretch.from; });
    --s;  // the first stretch starts at 0, and column is within the text
    return "line " + std::to_string(s->line) + ", column " + std::to_string(s->columnInLine + column - s->from + 1);
  }

  std::string text;

 private:
  struct Stretch {
    int line;
    size_t columnInLine;  // from 0
    size_t from;          // its first column in text
  };
  std::vector<Stretch> stretches_;
};

// The pairs of a WUSS structure over its columns.
formats::PairTable WussPairs(const Joined& ss) {
  const std::string& s = ss.text;
  // -1 marks an unpaired column; a pair is stored at both ends.
  formats::PairTable partner(s.size(), -1);
  // One stack per bracket kind, so each kind is matched on its own and different kinds may cross,
  // as pseudoknots do. Example: 'C' pushes onto stack 6 (4 + 2), and 'c' pops from it.
  std::array<std::vector<int>, 4 + 26> open;  // the four brackets, then the letters
  const auto fail = [&](size_t at, const std::string& problem) {
    throw InputError(ss.Where(at) + ": " + Quoted(s.substr(at, 1)) + " " + problem);
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    size_t kind = kOpeners.find(c);
    // Openers are tried first, then closers; anything else must be an unpaired mark.
    if (kind != std::string_view::npos || IsUpper(c)) {
      open[kind != std::string_view::npos ? kind : 4 + static_cast<size_t>(c - 'A')].push_back(static_cast<int>(i));
      continue;
    }
    kind = kClosers.find(c);
    if (kind == std::string_view::npos && IsLower(c)) kind = 4 + static_cast<size_t>(c - 'a');
    if (kind == std::string_view::npos) {
      if (kUnpaired.find(c) == std::string_view::npos) {
        // fail throws, so the continue below is reached only for valid unpaired marks.
        fail(i, "is not a WUSS structure character (<> () [] {} Aa Bb ... pair; . , : _ - ~ do not)");
      }
      continue;
    }
    if (open[kind].empty()) {
      // Rebuilds the opener that this closer's kind expects, just for the message.
      const char opener = kind < 4 ? kOpeners[kind] : static_cast<char>('A' + (kind - 4));
      fail(i, "closes no " + Quoted({&opener, 1}));
    }
    // The most recent opener of the same kind closes first, which gives nesting within each kind.
    const int j = open[kind].back();
    open[kind].pop_back();
    partner[static_cast<size_t>(j)] = static_cast<int>(i);
    partner[i] = j;
  }
  // Report the unclosed one that stands first.
  int unclosed = -1;
  // Indices are pushed in increasing order, so each stack's front is its earliest unclosed column,
  // and the minimum over all stacks is the leftmost unclosed one.
  for (const auto& stack : open) {
    if (!stack.empty() && (unclosed < 0 || stack.front() < unclosed)) unclosed = stack.front();
  }
  if (unclosed >= 0) fail(static_cast<size_t>(unclosed), "is never closed");
  return partner;
}

struct SequenceBuild {
  std::string name;
  Joined row;
  Joined ss;
};

// One alignment while it is read.
class AlignmentBuild {
 public:
  explicit AlignmentBuild(int line) : line_(line) {}

  // A blank line ends a block: the next block sets its own width and may reuse every name. Several
  // blank lines in a row are harmless.
  void EndBlock() {
    blockWidth_ = 0;
    blockWidthLine_ = 0;
    namesInBlock_.clear();
  }

  void Read(const TextLine& line) {
    const std::string_view text = line.text;
    const std::vector<std::string_view> f = formats::Fields(text);
    // Fields are views into text, so the pointer difference is the 0-based column in the line,
    // which Joined keeps for messages.
    const auto columnOf = [&](std::string_view field) { return static_cast<size_t>(field.data() - text.data()); };
    if (f[0] == "#=GF") {
      if (f.size() < 3) return;  // a tag without text says nothing
      // The value is the rest of the line from the third field, trimmed, so an ID or AC holding
      // spaces is kept whole.
      const std::string value(formats::Trim(text.substr(columnOf(f[2]))));
      // The first ID and the first AC win; later ones are ignored.
      if (f[1] == "ID" && id_.empty()) id_ = value;
      if (f[1] == "AC" && accession_.empty()) accession_ = value;
    } else if (f[0] == "#=GC") {
      if (f.size() < 2 || f[1] != "SS_cons") return;
      // A structure holding spaces would show up as several words and is refused.
      if (f.size() != 3) Fail(line.number, "a #=GC SS_cons line is the tag and one word of structure; found " +
                                               std::to_string(f.size() - 2) + " words");
      // SS_cons counts toward the block's width like any row.
      CheckWidth(line.number, f[2].size(), "SS_cons");
      ssCons_.Append(line.number, columnOf(f[2]), f[2]);
    } else if (f[0] == "#=GR") {
      if (f.size() < 2) Fail(line.number, "a #=GR line names a sequence");
      // The name is checked before the tag, so a #=GR line of any tag must name a sequence whose
      // row has already appeared in this alignment.
      const auto it = index_.find(std::string(f[1]));
      if (it == index_.end()) {
        Fail(line.number, "#=GR names " + Quoted(f[1]) + ", which is no sequence of the alignment above it");
      }
      if (f.size() < 3 || f[2] != "SS") return;
      if (f.size() != 4) {
        Fail(line.number, "a #=GR SS line is the name, the tag and one word of structure; found " +
                              std::to_string(f.size() - 3) + " words");
      }
      CheckWidth(line.number, f[3].size(), "the SS line of " + Quoted(f[1]));
      sequences_[it->second].ss.Append(line.number, columnOf(f[3]), f[3]);
    } else if (f[0].front() == '#') {
      // #=GS lines and comments.
    } else {
      // With a single field, f[0]'s column is passed, but ReadRow then fails on the field count.
      ReadRow(line, f, columnOf(f.size() > 1 ? f[1] : f[0]));
    }
  }

  // Rvalue-qualified because it moves id_, accession_ and the joined texts out; the caller resets
  // the build right after.
  StockholmAlignment Finish(int endLine) && {
    if (sequences_.empty()) Fail(endLine, "the alignment that begins at line " + std::to_string(line_) +
                                              " holds no sequences");
    StockholmAlignment a;
    a.line = line_;
    a.id = std::move(id_);
    a.accession = std::move(accession_);
    // The first sequence's length is the reference; every row, SS line and SS_cons must match it.
    const size_t width = sequences_.front().row.text.size();
    const auto checkLength = [&](const Joined& j, const std::string& what) {
      if (j.text.size() == width) return;
      Fail(j.FirstLine(), what + " has " + std::to_string(j.text.size()) + " columns in all, but " +
                              Quoted(sequences_.front().name) + " (line " +
                              std::to_string(sequences_.front().row.FirstLine()) + ") has " + std::to_string(width));
    };
    for (SequenceBuild& s : sequences_) {
      checkLength(s.row, Quoted(s.name));
      // Fields in order: name, row, ss, pairs, line, ssNote, ssProblem. FirstLine reads
      // stretches_, not the moved text.
      StockholmSequence out{s.name, std::move(s.row.text), {}, {}, s.row.FirstLine(), {}, {}};
      if (!s.ss.text.empty()) {
        // The length check sits outside the try, so a length mismatch still fails the file.
        checkLength(s.ss, "the SS line of " + Quoted(s.name));
        try {
          out.pairs = WussPairs(s.ss);
        } catch (const InputError& e) {
          // Only '<' and '>' are swapped; the copy keeps its stretches, so any error still points
          // into the file. Example: ">>..<<" fails at column 1 ("'>' closes no '<'"); reversed, it
          // pairs 0-5 and 1-4.
          Joined reversed = s.ss;
          for (char& c : reversed.text) c = c == '<' ? '>' : c == '>' ? '<' : c;
          try {
            out.pairs = WussPairs(reversed);
            out.ssNote = "its SS line (line " + std::to_string(s.ss.FirstLine()) +
                         ") balances only with '>' opening and '<' closing, an older convention; read so";
          } catch (const InputError&) {
            // The first attempt's message is kept, and pairs stays empty; ss below keeps the text
            // as written.
            out.ssProblem = e.what();
          }
        }
        out.ss = std::move(s.ss.text);
      }
      a.sequences.push_back(std::move(out));
    }
    if (!ssCons_.text.empty()) {
      checkLength(ssCons_, "SS_cons");
      // Errors in SS_cons are not caught and fail the whole file.
      a.consensusPairs = WussPairs(ssCons_);
      a.ssCons = std::move(ssCons_.text);
    }
    return a;
  }

  int Line() const { return line_; }

 private:
  [[noreturn]] static void Fail(int line, const std::string& message) { throw InputError(AtLine(line, message)); }

  void ReadRow(const TextLine& line, const std::vector<std::string_view>& f, size_t rowColumn) {
    // Exactly two fields, so neither a name nor a row may hold white space.
    if (f.size() != 2) {
      Fail(line.number, "a sequence line is a name and its aligned row; found " + std::to_string(f.size()) +
                            (f.size() == 1 ? " field" : " fields"));
    }
    const std::string name(f[0]);
    // A name may repeat across blocks, which extends its row, but not within one block.
    if (!namesInBlock_.insert(name).second) {
      Fail(line.number, Quoted(name) + " has a second row in the same block");
    }
    CheckWidth(line.number, f[1].size(), "the row of " + Quoted(name));
    // New names are appended in first-seen order. A name that first appears in a later block
    // starts its row there; the length check in Finish then fails it.
    auto [it, added] = index_.try_emplace(name, sequences_.size());
    if (added) sequences_.push_back({name, {}, {}});
    sequences_[it->second].row.Append(line.number, rowColumn, f[1]);
  }

  // Every line of a block holds the same stretch of columns.
  void CheckWidth(int line, size_t width, const std::string& what) {
    // The first line of a block (row, SS or SS_cons) sets the width; every later line must match
    // it. Example: a row of 60 after one of 58 fails, naming the line of the 58.
    if (blockWidthLine_ == 0) {
      blockWidth_ = width;
      blockWidthLine_ = line;
    } else if (width != blockWidth_) {
      Fail(line, what + " has " + std::to_string(width) + " columns, but line " + std::to_string(blockWidthLine_) +
                     " of the same block has " + std::to_string(blockWidth_));
    }
  }

  int line_;
  std::string id_, accession_;
  std::vector<SequenceBuild> sequences_;
  // Maps a name to its position in sequences_.
  std::unordered_map<std::string, size_t> index_;
  Joined ssCons_;
  size_t blockWidth_ = 0;
  int blockWidthLine_ = 0;  // 0 until a line of the block has set the width
  std::unordered_set<std::string> namesInBlock_;
};

// Every sequence a selector may name, by the rules of PickStockholmSequence
// (stockholm.h).
struct Resolution {
  // Kept free of duplicates by Resolve's add.
  std::vector<StockholmPick> picks;
  std::string familyWithoutMember;  // "tRNA has no sequence 'x'", for the message when nothing matched
};

std::optional<size_t> FindFamily(const std::vector<StockholmAlignment>& alignments, std::string_view family,
                                 std::string* problem) {
  std::vector<size_t> named;
  for (size_t a = 0; a < alignments.size(); ++a) {
    // Exact, case-sensitive match on ID or AC.
    if (alignments[a].id == family || alignments[a].accession == family) named.push_back(a);
  }
  // The number is tried only when no ID or AC matches, so an alignment with ID "2" hides alignment
  // number 2.
  if (named.size() == 1) return named.front();
  if (named.size() > 1) {
    // problem may be null: Resolve tries families quietly.
    if (problem) {
      *problem = Quoted(family) + " names " + std::to_string(named.size()) + " alignments (lines " +
                 std::to_string(alignments[named[0]].line) + " and " + std::to_string(alignments[named[1]].line) +
                 "); name one by its number in the file (1 to " + std::to_string(alignments.size()) + ")";
    }
    return std::nullopt;
  }
  if (const auto k = Position(family); k && *k >= 1 && *k <= alignments.size()) return *k - 1;
  if (problem) {
    std::string known;
    // Lists at most six titles.
    for (size_t a = 0; a < alignments.size() && a < 6; ++a) known += (a ? ", " : "") + alignments[a].Title();
    if (alignments.size() > 6) known += ", ...";
    *problem = "no alignment has the ID or AC " + Quoted(family) + " (the file holds " + known + ")";
  }
  return std::nullopt;
}

std::optional<size_t> FindMember(const StockholmAlignment& alignment, std::string_view member) {
  // The exact name wins over the number reading.
  if (const size_t s = alignment.Find(member); s != std::string::npos) return s;
  if (const auto k = Position(member); k && *k >= 1 && *k <= alignment.sequences.size()) return *k - 1;
  return std::nullopt;
}

// The k-th sequence of the file, from 1, counting through the alignments.
std::optional<StockholmPick> NthSequence(const std::vector<StockholmAlignment>& alignments, size_t k) {
  // Example: alignments of 3 and 5 sequences and k = 5: the first is skipped (k becomes 2), giving
  // {1, 1}. A k beyond the total gives nullopt.
  if (k == 0) return std::nullopt;
  for (size_t a = 0; a < alignments.size(); ++a) {
    if (k <= alignments[a].sequences.size()) return StockholmPick{a, k - 1};
    k -= alignments[a].sequences.size();
  }
  return std::nullopt;
}

Resolution Resolve(const std::vector<StockholmAlignment>& alignments, std::string_view selector) {
  Resolution r;
  const auto add = [&r](StockholmPick p) {
    const bool known = std::any_of(r.picks.begin(), r.picks.end(), [&](const StockholmPick& q) {
      return q.alignment == p.alignment && q.sequence == p.sequence;
    });
    if (!known) r.picks.push_back(p);
  };
  // The whole selector as a name, in any alignment.
  for (size_t a = 0; a < alignments.size(); ++a) {
    // The same name in two alignments yields two picks, which PickStockholmSequence refuses as
    // ambiguous.
    if (const size_t s = alignments[a].Find(selector); s != std::string::npos) add({a, s});
  }
  // FAMILY#MEMBER, at every '#'.
  for (size_t hash = selector.find('#'); hash != std::string_view::npos; hash = selector.find('#', hash + 1)) {
    const std::string_view family = selector.substr(0, hash), member = selector.substr(hash + 1);
    if (family.empty() || member.empty()) continue;
    const auto a = FindFamily(alignments, family, nullptr);
    // Unknown or ambiguous families are skipped quietly here.
    if (!a) continue;
    if (const auto s = FindMember(alignments[*a], member)) {
      add({*a, *s});
    } else if (r.familyWithoutMember.empty()) {
      const size_t n = alignments[*a].sequences.size();
      r.familyWithoutMember = alignments[*a].Title() + " has no sequence named " + Quoted(member) + " (it holds " +
                              std::to_string(n) + (n == 1 ? " sequence)" : " sequences)");
    }
  }
  // K: the K-th sequence of the file, when nothing is named so.
  if (r.picks.empty()) {
    // Only when nothing else matched, so a sequence named "3" wins over the file's third sequence.
    if (const auto k = Position(selector)) {
      if (const auto p = NthSequence(alignments, *k)) add(*p);
    }
  }
  return r;
}

size_t SequenceCount(const std::vector<StockholmAlignment>& alignments) {
  size_t n = 0;
  for (const StockholmAlignment& a : alignments) n += a.sequences.size();
  return n;
}

}  // namespace

bool IsStockholmGap(char c) { return kGaps.find(c) != std::string_view::npos; }

// Linear search; returns the first exact, case-sensitive match.
size_t StockholmAlignment::Find(std::string_view name) const {
  for (size_t s = 0; s < sequences.size(); ++s) {
    if (sequences[s].name == name) return s;
  }
  return std::string::npos;
}

std::string StockholmAlignment::Title() const {
  if (!id.empty()) return id;
  if (!accession.empty()) return accession;
  return "the alignment at line " + std::to_string(line);
}

std::vector<StockholmAlignment> ReadStockholm(std::string_view text) {
  std::vector<StockholmAlignment> alignments;
  std::optional<AlignmentBuild> current;
  for (const TextLine& line : formats::SplitLines(text)) {
    // Decisions use the trimmed text, but Read gets the line as written so that columns in
    // messages are the file's.
    const std::string_view t = formats::Trim(line.text);
    // Between alignments, only blank lines and a header may stand.
    if (!current) {
      if (t.empty()) continue;
      if (IsHeader(t)) {
        current.emplace(line.number);
        continue;
      }
      throw InputError(AtLine(line.number, alignments.empty()
                                               ? "a Stockholm file begins with '# STOCKHOLM 1.0', not " + Quoted(t)
                                               : "after '//' only another '# STOCKHOLM 1.0' may follow, not " +
                                                     Quoted(t)));
    }
    if (t.empty()) {
      current->EndBlock();
    } else if (t == "//") {
      // Finish spends the build; after reset, a new header is needed to start another alignment.
      alignments.push_back(std::move(*current).Finish(line.number));
      current.reset();
    } else if (IsHeader(t)) {
      throw InputError(AtLine(line.number, "a new alignment begins before the one at line " +
                                               std::to_string(current->Line()) + " has ended with '//'"));
    } else {
      current->Read(line);
    }
  }
  if (current) {
    throw InputError(AtLine(current->Line(), "the alignment that begins here has no closing '//' line"));
  }
  // Reached for empty or all-blank text.
  if (alignments.empty()) throw InputError("no alignment: a Stockholm file begins with '# STOCKHOLM 1.0'");
  return alignments;
}

StructureRead StockholmStructure(const StockholmAlignment& alignment, size_t sequence) {
  const StockholmSequence& seq = alignment.sequences.at(sequence);
  // True when the sequence has an SS line that balanced, either way round.
  const bool own = !seq.ss.empty() && seq.ssProblem.empty();
  // A broken SS line falls back to SS_cons; only its absence fails.
  if (!seq.ssProblem.empty() && alignment.ssCons.empty()) {
    throw InputError(Quoted(seq.name) + ": its SS line is no WUSS structure (" + seq.ssProblem +
                     ", either way round) and the alignment has no #=GC SS_cons line to use instead");
  }
  if (!own && alignment.ssCons.empty()) {
    throw InputError(Quoted(seq.name) + " (line " + std::to_string(seq.line) +
                     ") has no structure: the alignment has neither a #=GC SS_cons line nor a #=GR " + seq.name +
                     " SS line");
  }
  const formats::PairTable& columnPairs = own ? seq.pairs : alignment.consensusPairs;
  // Maps a column to its base index, -1 for gaps. Example: row "G.CA" gives {0, -1, 1, 2} and
  // bases "GCA".
  std::vector<int> position(seq.row.size(), -1);
  StructureRead read;
  for (size_t c = 0; c < seq.row.size(); ++c) {
    if (IsStockholmGap(seq.row[c])) continue;
    position[c] = static_cast<int>(read.bases.size());
    read.bases.push_back(seq.row[c]);
  }
  if (read.bases.empty()) {
    throw InputError(AtLine(seq.line, Quoted(seq.name) + " holds only gaps: no bases to align"));
  }
  if (read.bases.size() > static_cast<size_t>(CRnaStructure::kMaxLength)) {
    throw InputError(AtLine(seq.line, Quoted(seq.name) + " has " + std::to_string(read.bases.size()) +
                                          " bases; at most " + std::to_string(CRnaStructure::kMaxLength) +
                                          " are supported"));
  }
  formats::PairTable partner(read.bases.size(), -1);
  // Pairs not kept: one partner in a gap column of this row (halved), or
  // both, the pair simply absent from this member.
  int pairs = 0, halved = 0, absent = 0;
  // columnPairs has the row's length, since Finish checked all lengths. Each pair is handled once,
  // from its left column; unpaired columns (-1) and right ends are skipped.
  for (size_t c = 0; c < columnPairs.size(); ++c) {
    const int d = columnPairs[c];
    if (d <= static_cast<int>(c)) continue;
    ++pairs;
    const int i = position[c], j = position[static_cast<size_t>(d)];
    if (i < 0 || j < 0) {
      // Example: a pair of columns 2 and 9 in row "G.CA......" has both in gaps (absent); with
      // only column 9 a gap, it is halved.
      ++(i < 0 && j < 0 ? absent : halved);
      continue;
    }
    partner[static_cast<size_t>(i)] = j;
    partner[static_cast<size_t>(j)] = i;
  }
  read.pairs = std::move(partner);
  read.name = seq.name;
  read.format = StructureFormat::kStockholm;
  // Per-alignment values; ReadStockholmText replaces them with file-wide ones.
  read.structureCount = static_cast<int>(alignment.sequences.size());
  read.structureUsed = static_cast<int>(sequence) + 1;
  if (!seq.ssNote.empty()) read.notes.push_back(seq.ssNote);
  if (!seq.ssProblem.empty()) {
    read.notes.push_back("its SS line is no WUSS structure (" + seq.ssProblem +
                         ", either way round); SS_cons projected onto it instead");
  }
  if (halved > 0 || absent > 0) {
    // "7 of the 130 pairs of SS_cons dropped: ..." as it has always read when
    // every dropped pair has one partner left.
    std::string note = std::to_string(halved + absent) + " of the " + std::to_string(pairs) + " pairs of " +
                       (own ? "its SS line" : "SS_cons") + " dropped: ";
    const std::string one = "a partner column is a gap in " + seq.name;
    const std::string both = "both columns are gaps in " + seq.name;
    if (absent == 0) {
      note += one;
    } else if (halved == 0) {
      note += both;
    } else {
      note += std::to_string(halved) + " with one partner column a gap in " + seq.name + ", " +
              std::to_string(absent) + " absent from it (both columns gaps)";
    }
    read.notes.push_back(std::move(note));
  }
  return read;
}

StockholmPick PickStockholmSequence(const std::vector<StockholmAlignment>& alignments, std::string_view selector) {
  // The default pick {0, 0}: the first sequence of the first alignment.
  if (selector.empty()) return {};
  const Resolution r = Resolve(alignments, selector);
  if (r.picks.size() == 1) return r.picks.front();
  if (r.picks.size() > 1) {
    std::string readings;
    // The message names at most three of the readings.
    for (size_t i = 0; i < r.picks.size() && i < 3; ++i) {
      const StockholmAlignment& a = alignments[r.picks[i].alignment];
      readings += (i ? " or " : "") + Quoted(a.sequences[r.picks[i].sequence].name) + " of " + a.Title();
    }
    throw InputError(Quoted(selector) + " could name " + readings + "; write it as FAMILY#NAME with a family that "
                     "holds it once, or FAMILY#K");
  }
  // A family matched but had no such member; that message is more precise than the ones below.
  if (!r.familyWithoutMember.empty()) throw InputError(r.familyWithoutMember);
  const size_t total = SequenceCount(alignments);
  // A number reaches here only when it is 0 or beyond the file's total, since NthSequence failed.
  if (const auto k = Position(selector)) {
    if (*k == 0) throw InputError("no sequence is named '0'; sequences are numbered from 1");
    throw InputError("no sequence is named " + Quoted(selector) + ", and the file holds " + std::to_string(total) +
                     (total == 1 ? " sequence" : " sequences"));
  }
  throw InputError("no sequence is named " + Quoted(selector) +
                   (alignments.size() == 1 ? " in " + alignments.front().Title()
                                           : " in any of the " + std::to_string(alignments.size()) + " alignments") +
                   " (names are matched exactly, case and all)");
}

size_t PickStockholmAlignment(const std::vector<StockholmAlignment>& alignments, std::string_view family) {
  std::string problem;
  if (const auto a = FindFamily(alignments, family, &problem)) return *a;
  throw InputError(problem);
}

size_t PickStockholmMember(const StockholmAlignment& alignment, std::string_view member) {
  if (const auto s = FindMember(alignment, member)) return *s;
  const size_t n = alignment.sequences.size();
  if (Position(member)) {
    throw InputError(alignment.Title() + " holds " + std::to_string(n) + (n == 1 ? " sequence" : " sequences") +
                     " and none named " + Quoted(member) + "; sequences are numbered from 1");
  }
  throw InputError(alignment.Title() + " has no sequence named " + Quoted(member) +
                   " (names are matched exactly, case and all)");
}

std::string StockholmSelector(const std::vector<StockholmAlignment>& alignments, StockholmPick pick) {
  const StockholmAlignment& a = alignments.at(pick.alignment);
  const std::string& name = a.sequences.at(pick.sequence).name;
  const std::string number = std::to_string(pick.alignment + 1);
  // Candidates are tried in order: the bare name, then ID#NAME, AC#NAME and number#NAME; each is
  // kept only when Resolve reads it back to exactly this pick.
  std::vector<std::string> candidates = {name};
  if (!a.id.empty()) candidates.push_back(a.id + "#" + name);
  if (!a.accession.empty()) candidates.push_back(a.accession + "#" + name);
  candidates.push_back(number + "#" + name);
  for (const std::string& c : candidates) {
    const Resolution r = Resolve(alignments, c);
    if (r.picks.size() == 1 && r.picks[0].alignment == pick.alignment && r.picks[0].sequence == pick.sequence) {
      return c;
    }
  }
  // Falls back to both numbers, from 1.
  return number + "#" + std::to_string(pick.sequence + 1);
}

StructureRead ReadStockholmText(std::string_view text, int structureNumber) {
  const std::vector<StockholmAlignment> alignments = ReadStockholm(text);
  // Counts sequences over every alignment of the file, capped at 999999999 so the count fits in an
  // int.
  const int total = static_cast<int>(std::min<size_t>(SequenceCount(alignments), 999999999));
  const int chosen = formats::ChosenStructure(structureNumber, total);
  const StockholmPick pick = *NthSequence(alignments, static_cast<size_t>(chosen));  // chosen is within total
  StructureRead read = StockholmStructure(alignments[pick.alignment], pick.sequence);
  // Replaces the per-alignment count and index set by StockholmStructure with file-wide ones.
  read.structureCount = total;
  read.structureUsed = chosen;
  return read;
}

namespace formats {

bool LooksLikeStockholm(const std::vector<TextLine>& lines) {
  // Only the first line that is not blank decides; text with no such line is not Stockholm.
  for (const TextLine& line : lines) {
    if (IsBlank(line.text)) continue;
    return IsHeader(Trim(line.text));
  }
  return false;
}

}  // namespace formats
}  // namespace zenphal
