/*
 * Turns a command-line operand into a StructureSource. "example:" operands come from the example
 * table. "-" forms read standard input when allowed. Any other operand is split into a file path
 * and a '#' selector by testing which prefixes exist on disk. The text is then read as Stockholm,
 * with the selector resolved by PickStockholmSequence and the picked alignment kept shared in the
 * source, or by ReadStructureText with a structure number. InputErrors raised while reading are
 * rethrown with the operand, and a forced format's title, in front.
 */
#include "formats/structure_source.h"

#include <algorithm>
#include <filesystem>

#include "engine/errors.h"
#include "formats/example_table.h"
#include "formats/input_file.h"
#include "formats/read_structure.h"
#include "formats/stockholm.h"

namespace zenphal {
namespace {

// Any filesystem error, such as a path that cannot be examined, counts as not existing instead of
// throwing.
bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Sentinel for a number too long to parse; LoadStructureSource answers it with the text's real
// count.
constexpr int kBeyondEveryStructure = -1;

// "#K" of a file that is not Stockholm: K from 1, leading zeros allowed.
int StructureNumber(const std::string& operand, const std::string& path, const std::string& selector,
                    StructureFormat format) {
  // A non-digit selector here is a name, which only Stockholm files take; format is the detected
  // one, or kAuto when detection found nothing.
  if (selector.find_first_not_of("0123456789") != std::string::npos) {
    const std::string is = format == StructureFormat::kAuto
                               ? " is not a Stockholm file"
                               : " reads as " + std::string(StructureFormatTitle(format));
    throw InputError(operand + ": '#" + selector + "' is not a structure number; names pick sequences of Stockholm " +
                     "files only, and " + path + is);
  }
  // Leading zeros are stripped first: "007" gives 7, while "000" becomes "0" and is refused.
  const size_t firstDigit = selector.find_first_not_of('0');
  const std::string significant = firstDigit == std::string::npos ? "0" : selector.substr(firstDigit);
  if (significant == "0") {
    throw InputError(operand + ": '#" + selector + "' is not a structure number; structures are numbered from 1");
  }
  // A number no file of 64 MiB reaches: told as such once the file is read.
  if (significant.size() > 8) return kBeyondEveryStructure;
  return std::stoi(significant);
}

StructureSource LoadExample(const std::string& operand, const std::string& number) {
  // Only one or two digits are taken, so "example:05" is row 5, while "example:", "example:x" and
  // "example:123" fall to row 0 and get the error.
  const bool digits = !number.empty() && number.size() <= 2 &&
                      number.find_first_not_of("0123456789") == std::string::npos;
  const int row = digits ? std::stoi(number) : 0;
  if (row < 1 || row > kExampleCount) {
    throw InputError("unknown example '" + operand + "': use example:1 to example:" + std::to_string(kExampleCount) +
                     " (see 'zenphal-cli examples')");
  }
  return SourceOf(ExampleStructureOf(row), operand);
}

// The sequence a selector names in a Stockholm text (its structure, named);
// where it stands goes to source.
StructureRead ReadStockholmSource(const std::string& text, const std::string& selector, StructureSource& source) {
  std::vector<StockholmAlignment> alignments = ReadStockholm(text);
  const StockholmPick pick = PickStockholmSequence(alignments, selector);
  const StockholmAlignment& alignment = alignments[pick.alignment];
  StructureRead read = StockholmStructure(alignment, pick.sequence);
  size_t total = 0;
  for (const StockholmAlignment& a : alignments) total += a.sequences.size();
  // The count covers the sequences of every alignment in the file, clamped so it fits an int.
  read.structureCount = static_cast<int>(std::min<size_t>(total, 999999999));
  // The move comes only after StockholmStructure has read through the alignment reference, which
  // names this same element.
  source.stockholm = StockholmOrigin{std::make_shared<const StockholmAlignment>(std::move(alignments[pick.alignment])),
                                     pick.alignment, pick.sequence};
  return read;
}

}  // namespace

StructureSource SourceOf(SecondaryStructure structure, std::string label) {
  StructureSource source;
  source.SetStructure(std::move(structure));
  source.label = std::move(label);
  return source;
}

SplitOperand SplitStructureOperand(const std::string& operand) {
  const size_t first = operand.find('#');
  // With no '#' after the start, or a whole operand that names an existing file, there is no
  // selector, so a file whose name holds '#' is read whole.
  if (first == std::string::npos || first == 0 || Exists(operand)) return {operand, ""};
  // Tries each '#' from the last back to the one after the first, so the longest existing prefix
  // wins: given a file "a#b", "a#b#c" splits into "a#b" and "c".
  for (size_t hash = operand.rfind('#'); hash > first; hash = operand.rfind('#', hash - 1)) {
    if (Exists(operand.substr(0, hash))) return {operand.substr(0, hash), operand.substr(hash + 1)};
  }
  return {operand.substr(0, first), operand.substr(first + 1)};
}

bool IsStandardInputOperand(const std::string& operand) { return operand == "-" || operand.starts_with("-#"); }

StructureSource LoadStructureSource(const std::string& operand, StructureFormat format, bool standardInput) {
  static const std::string kExamplePrefix = "example:";
  // Examples are recognised first, so standardInput never applies to them.
  if (operand.rfind(kExamplePrefix, 0) == 0) return LoadExample(operand, operand.substr(kExamplePrefix.size()));
  const bool fromStdin = standardInput && IsStandardInputOperand(operand);
  // Everything after "-#" is the selector: "-#7" gives "7", and "-" or "-#" give none.
  const SplitOperand split = fromStdin ? SplitOperand{"-", operand.size() > 2 ? operand.substr(2) : ""}
                                       : SplitStructureOperand(operand);
  // A path one character shorter than the operand means the operand ended in a lone '#', as in
  // "x#" or "-#".
  if (!split.path.empty() && split.path.size() + 1 == operand.size()) {
    throw InputError(operand + ": nothing follows '#'; use " + split.path + "#K or " + split.path + "#NAME");
  }
  // The text is read before the try, so read errors reach the caller without the operand prefix
  // added below.
  const std::string text = fromStdin ? ReadStandardInput() : ReadInputFile(split.path);
  StructureSource source;
  source.label = operand;
  source.path = split.path;
  StructureRead read;
  // A forced reader's message says which reader it was.
  const bool forced = format != StructureFormat::kAuto && format != StructureFormat::kLayout;
  try {
    StructureFormat as = format;
    if (as == StructureFormat::kAuto) as = DetectStructureFormat(text).value_or(StructureFormat::kAuto);
    if (as == StructureFormat::kStockholm) {
      read = ReadStockholmSource(text, split.selector, source);
      if (split.selector.empty() && read.structureCount > 1) {
        source.notes.push_back(split.path + " holds " + std::to_string(read.structureCount) +
                               " sequences; using the first, " + read.name + " (add #NAME or #K to the file name "
                               "to pick another)");
      }
    } else {
      // Number 0 stands for no selector, which reads the first structure.
      const int number = split.selector.empty() ? 0 : StructureNumber(operand, split.path, split.selector, as);
      if (number == kBeyondEveryStructure) {
        // Reads with number 0 only to learn the count. This error is caught below and gets the
        // operand in front.
        const int count = ReadStructureText(text, format, 0).structureCount;
        throw InputError("the text holds " + std::to_string(count) + (count == 1 ? " structure" : " structures") +
                         "; there is no structure " + split.selector.substr(split.selector.find_first_not_of('0')));
      }
      // The requested format, not the detected one, is passed on.
      read = ReadStructureText(text, format, number);
      if (read.structureCount > 1 && number == 0) {
        source.notes.push_back(split.path + " holds " + std::to_string(read.structureCount) +
                               " structures; using the first (use " + split.path + "#K to pick another)");
      }
    }
  } catch (const InputError& e) {
    const std::string message = e.what();
    if (message.starts_with(operand + ": ")) throw;  // already names the operand
    const std::string as = forced ? std::string(StructureFormatTitle(format)) + ": " : "";
    throw InputError(operand + ": " + as + message);
  }
  // Only the SecondaryStructure part of read is moved, so read.notes is still whole for the loop
  // below.
  source.SetStructure(std::move(read));
  for (const std::string& note : read.notes) source.notes.push_back(operand + ": " + note);
  if (fromStdin) source.path.clear();  // no file to compare outputs or members with
  return source;
}

}  // namespace zenphal
