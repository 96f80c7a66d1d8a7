#pragma once
// Pairwise alignments of two structures in the standard alignment formats
// that alignment viewers, Infernal and Biopython read, '-' as the gap:
//
//  - Stockholm: each row under its structure's name, each row's structure
//    as a "#=GR NAME SS" line in WUSS ('<' '>' for the nested pairs, the
//    letters "Aa", "Bb", ... for pairs that cross them, '.' elsewhere), and
//    a "#=GC SS_cons" line holding the pairs on which both rows agree: the
//    column pairs that pair in both rows. Rows are written whole, one line
//    each; several alignments follow each other, each ending with "//".
//  - aligned FASTA: ">NAME" and the row on one line.
//  - Clustal: a "CLUSTAL" header, then blocks of 60 columns, each with a
//    line of '*' under the columns where both rows hold the same base.
//
// Every text is built here; the callers write it through the one writer
// (output/file_writer.h). Lines end with LF.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/alignment.h"
#include "engine/rna_structure.h"

namespace zenphal {

enum class AlignmentFormat { kStockholm, kFasta, kClustal };

// "stockholm", "fasta", "clustal".
std::string_view AlignmentFormatName(AlignmentFormat format);
// The inverse of AlignmentFormatName; nullopt for any other text.
std::optional<AlignmentFormat> AlignmentFormatFromName(std::string_view name);
// The format a file's extension names, in any case: .sto and .stk
// (Stockholm), .fa, .fasta, .afa and .fas (aligned FASTA), .aln and .clustal
// (Clustal); nullopt for any other.
std::optional<AlignmentFormat> AlignmentFormatOfPath(std::string_view path);
// For help texts and messages: "stockholm (.sto, .stk), fasta (...), ...".
std::string AlignmentFormatList();

// One structure of the alignments: its name as the user knows it and its
// pairs (CRnaStructure::partner: the partner, or the position itself).
struct AlignmentMember {
  std::string name;
  const CRnaStructure* structure = nullptr;
};

// One alignment to write: its rows (as the aligner keeps them, '_' for a
// gap) and, when a file holds several, its title ("region-3") and a line
// saying what it is. A single alignment may carry a description too.
struct AlignmentBlock {
  const AlignedRows* rows = nullptr;
  std::string title;        // empty for a lone alignment
  std::string description;  // one line; may be empty
};

// The names the rows get in the formats: the members' names with every
// white-space or control character as '_' (names are one word there), a
// leading '#' or '>' as '_', an empty name as "RNA1" or "RNA2", and two
// equal names told apart by "_1" and "_2".
std::pair<std::string, std::string> AlignmentRowNames(std::string_view first, std::string_view second);

// The text of the blocks in the format. Throws InputError when a row does
// not spell its structure's bases (with gaps), a base is a white-space,
// control or gap character ('-', '.', '_', '~') that the formats cannot
// carry, or (Stockholm) a structure needs more than 27 kinds of brackets.
std::string AlignmentText(AlignmentFormat format, const AlignmentMember& first, const AlignmentMember& second,
                          const std::vector<AlignmentBlock>& blocks);

// The WUSS line of pairs over columns (partner[c] the column paired with
// c, or -1): '<' '>' for pairs nested in each other, the letter pairs
// "Aa", "Bb", ... for those that cross them, '.' for the rest. Throws
// InputError beyond 26 letter pairs.
std::string WussLine(const std::vector<int>& partner);

// The alignment for reading, beside the structures: in blocks of width
// columns (0: one block), the first structure's pairs in dot-bracket ("()",
// then "[]", "{}", "<>" and the letter pairs for pairs that cross them), its
// row, a line of '|' under matching columns and '.' under mismatching ones,
// the second row and its pairs; each line led by its structure's name, '-'
// for a gap in rows and pairs alike; lines end with LF. Throws InputError as
// AlignmentText does.
std::string AnnotatedAlignmentText(const AlignmentMember& first, const AlignmentMember& second,
                                   const AlignedRows& rows, size_t width = 60);
// A structure's pairs over its bases in the brackets of AnnotatedAlignmentText
// (each base's character there, the same for every alignment).
std::string AnnotatedPairsLine(const CRnaStructure& structure);

}  // namespace zenphal
