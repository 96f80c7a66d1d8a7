/*
 * Connects structure text reading to the format registry: format names and titles, detection of a
 * text's format, and reading. kAuto is not a registry entry, so each name and title lookup handles
 * it before StructureFormatEntryOf. ReadStructureText resolves kAuto through DetectStructureFormat
 * and then calls the read function of the chosen entry.
 */
#include "formats/read_structure.h"

#include "engine/errors.h"
#include "formats/format_registry.h"
#include "formats/layout.h"
#include "formats/text_lines.h"

namespace zenphal {

std::string_view StructureFormatName(StructureFormat format) {
  return format == StructureFormat::kAuto ? "auto" : StructureFormatEntryOf(format).name;
}

std::optional<StructureFormat> StructureFormatFromName(std::string_view name) {
  if (name == "auto") return StructureFormat::kAuto;
  for (const StructureFormatEntry& e : StructureFormats()) {
    if (e.name == name) return e.format;
  }
  return std::nullopt;
}

std::string_view StructureFormatTitle(StructureFormat format) {
  return format == StructureFormat::kAuto ? "detected from the content" : StructureFormatEntryOf(format).title;
}

std::optional<StructureFormat> DetectStructureFormat(std::string_view text) {
  const std::vector<formats::TextLine> lines = formats::SplitLines(text);
  // Tries the entries in detection order over one shared split of the lines. If none matches, any
  // text SplitStructureText accepts is still read as the layout.
  for (const StructureFormatEntry* e : StructureFormatsByDetection()) {
    if (e->looksLike(text, lines)) return e->format;
  }
  if (SplitStructureText(text)) return StructureFormat::kLayout;
  return std::nullopt;
}

StructureRead ReadStructureText(std::string_view text, StructureFormat format, int structureNumber) {
  if (format == StructureFormat::kAuto) {
    // Nothing but white space: no format could read it, so say just that.
    if (text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos) {
      throw InputError("not a structure text: the text is empty");
    }
    const auto detected = DetectStructureFormat(text);
    if (!detected) {
      std::string why;
      // Called again only for its explanation of why the layout does not apply; the message then
      // also names the other formats.
      SplitStructureText(text, &why);
      throw InputError("not a structure text: " + why + " (and not " + StructureFormatTitles(false) + " either)");
    }
    format = *detected;
  }
  return StructureFormatEntryOf(format).read(text, structureNumber);
}

}  // namespace zenphal
