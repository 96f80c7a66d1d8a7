#pragma once
// What a structure reader gives back: the structure (a SecondaryStructure,
// which CRnaStructure is built from), which format it was read as, and what
// the user should be told.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/secondary_structure.h"

namespace zenphal {

// Each format but kAuto has its entry in the format registry
// (format_registry.h), which names, detects and reads it.
enum class StructureFormat {
  kAuto,        // tell from the content (ReadStructureText)
  kLayout,      // the input dialog's structure text layout (SplitStructureText)
  kDotBracket,  // [>name] sequence line, dot-bracket line [energy]
  kCt,          // connectivity table: header "N ...", then index base prev next partner [natural]
  kBpseq,       // [header lines] then position base partner, positions from 1
  kStockholm,   // multiple alignments with SS_cons or #=GR SS lines (stockholm.h)
};

// "auto", or the registry's name: "layout", "dot-bracket", ...
std::string_view StructureFormatName(StructureFormat format);
// The inverse of StructureFormatName; nullopt for any other text.
std::optional<StructureFormat> StructureFormatFromName(std::string_view name);
// A name for messages, the registry's title: "the input dialog's layout", "dot-bracket", "CT", ...
std::string_view StructureFormatTitle(StructureFormat format);

// The structure as read: its bases as written (one character each) with a
// pair table, or, for the layouts that spell stems out, the stem text as
// typed; the name where the file gives one.
struct StructureRead : SecondaryStructure {
  StructureFormat format = StructureFormat::kLayout;  // never kAuto
  int structureCount = 1;  // structures the text holds (CT, dot-bracket and Stockholm may hold several)
  int structureUsed = 1;   // which of them was read, from 1
  std::vector<std::string> notes;  // further things to tell the user (lines ignored, ...)
};

}  // namespace zenphal
