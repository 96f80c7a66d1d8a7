#pragma once
// Every structure format the readers know, in one table: its name, its
// title, how it is told from the content, its reader, and how the command
// line, the input dialog, Python and the Help page name it. They all list
// the formats from here, so a new format is an entry here and its reader.
#include <string>
#include <string_view>
#include <vector>

#include "formats/structure_read.h"
#include "formats/text_lines.h"

namespace zenphal {

struct StructureFormatEntry {
  StructureFormat format;
  std::string_view name;         // --format and Python's format=: "dot-bracket"
  std::string_view title;        // in messages and lists: "dot-bracket", "CT"
  std::string_view description;  // in --format's help: "position base partner, from 1"
  std::string_view fileTitle;    // the file dialog's filter of its own ("Dot-bracket"); empty for none
  std::string_view patterns;     // its file names, for that filter and the dialog's "Structure Files"
  int detectionRank;             // DetectStructureFormat tries the formats in this order, lowest first
  int dialogRank;                // the order of the file dialog's filters, lowest first
  // Whether the text is in this format (lines are the text's, SplitLines).
  bool (*looksLike)(std::string_view text, const std::vector<formats::TextLine>& lines);
  // Reads the structureNumber-th structure (from 1; 0 the first); throws InputError.
  StructureRead (*read)(std::string_view text, int structureNumber);
};

// Every format, in the order the command line lists them (after "auto").
const std::vector<StructureFormatEntry>& StructureFormats();

// The entry of a format other than kAuto.
const StructureFormatEntry& StructureFormatEntryOf(StructureFormat format);

// The entries in the order DetectStructureFormat tries them.
std::vector<const StructureFormatEntry*> StructureFormatsByDetection();

// The entries in the order of the file dialog's filters.
std::vector<const StructureFormatEntry*> StructureFormatsByDialog();

// "auto" and then every format's name: the choices of --format.
std::vector<std::string> StructureFormatNames();

// The titles joined for a sentence, in the listing order: "the input
// dialog's layout, dot-bracket, CT, BPSEQ or Stockholm"; without the layout
// when withLayout is false.
std::string StructureFormatTitles(bool withLayout = true);

// The help of --format: "Read both structure files as FORMAT: auto (tell
// from the content), layout (the input dialog's structure text), ...".
std::string StructureFormatOptionHelp();

}  // namespace zenphal
