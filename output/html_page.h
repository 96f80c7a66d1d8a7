#pragma once
// A decomposition as one self-contained web page: the regions as inline SVG
// drawn from their exact outlines, with the axes, ticks and the plane's score
// names; inline CSS and a small script of its own (no network access, no
// external script or font), and the decomposition's data embedded as JSON.
// Hovering a region shows its number, share, counts, the score at the
// pointer and its agreement (with a reference); clicking it (or Tab to it and
// Enter) shows its alignment beside both structures in dot-bracket and its
// score formula. Below: every region's alignment, the column robustness and
// the inputs with the program's version.
//
// The page's test hook: opened with the fragment "#test", the script hovers
// each region's centroid and selects each region in turn, and writes what the
// page showed as JSON into the element "test-results"; script errors go to
// the element "errors" in any case.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "output/alignment_formats.h"

namespace zenphal {

struct DecompositionPage {
  // The decomposition's JSON (DecompositionJson, with the exact cells and
  // ideally the column robustness, "names" last); the polygons' "edges",
  // "witness" and "side_flags" are left out of the page.
  nlohmann::ordered_json document;
  // The two structures (their names head the alignments' rows).
  AlignmentMember first, second;
  // Per polygon, its colour of "Colour Regions" (ColourRegions over the
  // regions' borders, kPagePaletteSize colours); empty: by list order.
  std::vector<int> colours;
  // The page's title; empty: the two names.
  std::string title;
};

inline constexpr int kPagePaletteSize = 7;

// The page's HTML. Throws InputError when a polygon's rows do not spell the
// structures' bases (AnnotatedAlignmentText).
std::string DecompositionHtml(const DecompositionPage& page);

// A page of a batch's summary table: table is its TSV text (a header line,
// then one line per pair, fields separated by tabs); a click on a column's
// header sorts the rows by it (numbers as numbers), again in reverse. Row k's
// first field links links[k] (a relative address; empty: no link).
std::string SummaryTableHtml(const std::string& table, const std::vector<std::string>& links,
                             const std::string& title);

// A relative file path as an address for href: '/' kept, every byte but
// letters, digits and "-._~" percent-encoded.
std::string PathAddress(const std::string& path);

// The data the page embeds (compact JSON, every '<' written as \u003c so
// that no text ends the script element), as the page's script reads it:
// {"decomposition", "structures": [{"name", "bases", "pairs"}, x2],
// "colours", "palette", "frame", "version"}.
nlohmann::ordered_json PageData(const DecompositionPage& page);

}  // namespace zenphal
