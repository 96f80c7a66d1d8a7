/*
 * Defines the Python classes Alignment, Polygon and Decomposition over the computation's results.
 * A Decomposition holds a shared Computation. ListPolygons, called once after a run, copies each
 * exact cell into a Polygon that shares that same computation, so polygons keep it alive and their
 * methods can query it. Single-precision values are shown as their shortest round-trip decimals.
 * Alignment rows and reports are decoded byte for byte as Latin-1, and names and JSON as UTF-8.
 * align_at takes the Decomposition's mutex, so only one alignment at a time runs on the shared
 * aligner.
 */
#include "python/results.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "computation/outputs.h"
#include "computation/region_query.h"
#include "formats/score_text.h"
#include "python/errors.h"
#include "python/pictures.h"
#include "python/scores.h"
#include "python/watched_run.h"

namespace zenphal::python {
namespace {

// A single-precision value as the shortest decimal that reads back to it, as
// the JSON writes it: 1.8, not 1.7999999523162842.
double Shortest(float value) { return ShortestDecimalOf(value); }

std::string Decimal(double value) {
  char text[32];
  // to_chars without a precision writes the shortest decimal that reads back to the same double,
  // for example 2.5 as "2.5"; 32 characters fit any double.
  const auto end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

// The names the JSON gives them (CountsJson).
py::dict Counts(const CAlignment& r) {
  py::dict counts;
  counts["match"] = r.matchCount;
  counts["mismatch"] = r.mismatchCount;
  counts["indel"] = r.indelCount;
  counts["gap"] = r.gapCount;
  counts["pair_match"] = r.pairMatchCount;
  counts["pair_mismatch"] = r.pairMismatchCount;
  counts["pair_indel"] = r.pairIndelCount;
  return counts;
}

// The end columns (EndsJson): {"leading": (first, second), "trailing": (first,
// second)}; all 0 in a global alignment.
py::dict Ends(const CAlignment& r) {
  py::dict ends;
  // Top is the first structure and bottom the second, so each pair reads (first, second).
  ends["leading"] = py::make_tuple(r.ends.leadingTop, r.ends.leadingBottom);
  ends["trailing"] = py::make_tuple(r.ends.trailingTop, r.ends.trailingBottom);
  return ends;
}

std::string CountsText(const CAlignment& r) {
  return "match " + std::to_string(r.matchCount) + ", mismatch " + std::to_string(r.mismatchCount) + ", indel " +
         std::to_string(r.indelCount) + ", gap " + std::to_string(r.gapCount);
}

// Coordinates go through the same checks as score arguments, with the point fields naming them in
// messages.
float PointArgument(const char* name, InputField field, py::handle value) {
  return ScoreArgument(name, field, value);
}

// As messages name a structure made in Python without a name: RNA1, RNA2.
std::string Title(const Structure& s, const char* otherwise) {
  // An empty title falls back to the given text, "RNA1" or "RNA2" at the call sites.
  const std::string title = StructureTitle(s);
  return title.empty() ? otherwise : title;
}

void BindAlignment(py::module_& m) {
  py::class_<Alignment> c(m, "Alignment", R"doc(The optimal alignment of two structures at one point (mismatch score x, gap score y).

Returned by align() and Decomposition.align_at(); the same alignment as
`zenphal-cli align ... --at X,Y`.)doc");
  c.attr("__module__") = "zenphal";
  c.def_property_readonly("score", [](const Alignment& a) { return a.point.score; },
                          "Its score at the point: match * matches - x * mismatches - indel * indels - y * gaps.");
  c.def_property_readonly("counts", [](const Alignment& a) { return Counts(a.point.record); },
                          "match, mismatch, indel, gap, pair_match, pair_mismatch, pair_indel: as the JSON writes "
                          "them (a pair's two columns count as two matches or mismatches).");
  c.def_property_readonly("ends", [](const Alignment& a) { return Ends(a.point.record); },
                          "The end columns of an end-free alignment (ends=\"free\"): {\"leading\": (first, "
                          "second), \"trailing\": (first, second)}, the gap columns before the first and after the "
                          "last column holding two bases, by the structure whose base they hold; they are in no "
                          "count. All 0 in a global alignment.");
  // The row is decoded as Latin-1, so any byte in a base string becomes one character.
  c.def_property_readonly("top", [](const Alignment& a) { return BaseText(a.point.record.rows.TopInReadingOrder()); },
                          "The first structure's row, '_' for a gap.");
  c.def_property_readonly("bottom",
                          [](const Alignment& a) { return BaseText(a.point.record.rows.BottomInReadingOrder()); },
                          "The second structure's row, '_' for a gap.");
  c.def_property_readonly("names", [](const Alignment& a) { return py::make_tuple(Utf8Text(a.firstName), Utf8Text(a.secondName)); },
                          "The two structures' names: each one's own (a FASTA or dot-bracket header, a CT title, a "
                          "Stockholm member, an example's name), else the file operand it was read from.");
  c.def_property_readonly("x", [](const Alignment& a) { return Shortest(a.point.x); }, "The point's x: the mismatch score, or the plane's x score.");
  c.def_property_readonly("y", [](const Alignment& a) { return Shortest(a.point.y); }, "The point's y: the gap score, or the plane's y score.");
  c.def("report", [](const Alignment& a) { return BaseText(a.report); },
        "The report the desktop's Result dialog shows and zenphal-cli align prints (lines end with CR LF).");
  c.def("to_json",
        [](const Alignment& a) { return Utf8Text(PointJsonText(a.point, a.scoring, {a.firstName, a.secondName})); },
        "The JSON text zenphal-cli align --json prints.");
  // One method is defined per format. In C++17 a structured binding cannot be captured, so format
  // is copied into the lambda by an init-capture.
  for (const auto& [method, format, doc] :
       {std::tuple{"to_stockholm", AlignmentFormat::kStockholm,
                   "The alignment as Stockholm, as zenphal-cli align --alignment FILE.sto writes it: each row under "
                   "its structure's name with its structure as a #=GR NAME SS line (WUSS), the pairs both rows "
                   "share as #=GC SS_cons, '-' for gaps. Infernal's cmbuild reads it."},
        {"to_fasta", AlignmentFormat::kFasta, "The alignment as aligned FASTA ('-' for gaps), as --alignment FILE.fa."},
        {"to_clustal", AlignmentFormat::kClustal, "The alignment in Clustal format, as --alignment FILE.aln."}}) {
    c.def(
        method,
        [format = format](const Alignment& a) {
          // first and second are the structure copies DescribeAlignment made, so these methods
          // work after the computation is gone.
          return Utf8Text(PointAlignmentText({a.firstName, a.first.get()}, {a.secondName, a.second.get()}, a.scoring,
                                             a.point, format));
        },
        doc);
  }
  c.def(
      "annotated",
      [](const Alignment& a) {
        return Utf8Text(PointAnnotatedText({a.firstName, a.first.get()}, {a.secondName, a.second.get()}, a.scoring,
                                           a.point));
      },
      "The score at the point, then the two rows beside their structures in dot-bracket ('-' for gaps), a line "
      "of '|' under matching and '.' under mismatching columns between them, each line led by its structure's "
      "name, in blocks of 60 columns: what zenphal-cli align --show-structures prints after the report.");
  c.def("__repr__", [](const Alignment& a) {
    std::string text = "<zenphal.Alignment at (" + ScoreTextOf(a.point.x) + ", " + ScoreTextOf(a.point.y) +
                       "): score " + Decimal(a.point.score) + ", " + CountsText(a.point.record) + ">";
    // The rows beside their structures follow, where they can be shown.
    try {
      text += "\n" + AnnotatedAlignmentText({a.firstName, a.first.get()}, {a.secondName, a.second.get()},
                                            a.point.record.rows);
    } catch (const InputError&) {
    }
    return Utf8Text(text);
  });
}

void BindPolygon(py::module_& m) {
  py::class_<Polygon, std::shared_ptr<Polygon>> c(
      m, "Polygon", R"doc(One polygon of a decomposition: where one alignment is optimal.

Its number is its block in the report ("The 3 optimal alignment is:") and the
number the labelled picture writes in it. Coordinates are the search's
single-precision values, given as the shortest decimals that read back to
them, as the JSON writes them.)doc");
  c.attr("__module__") = "zenphal";
  c.def_property_readonly("number", [](const Polygon& p) { return p.number; }, "From 1, in order of discovery.");
  c.def_property_readonly("counts", [](const Polygon& p) { return Counts(p.record); },
                          "The alignment's counts, as Alignment.counts.");
  c.def_property_readonly("ends", [](const Polygon& p) { return Ends(p.record); },
                          "The alignment's end columns, as Alignment.ends.");
  c.def_property_readonly("top", [](const Polygon& p) { return BaseText(p.record.rows.TopInReadingOrder()); },
                          "The first structure's row of the alignment, '_' for a gap.");
  c.def_property_readonly("bottom", [](const Polygon& p) { return BaseText(p.record.rows.BottomInReadingOrder()); },
                          "The second structure's row.");
  c.def_property_readonly("rows",
                          [](const Polygon& p) {
                            return py::make_tuple(BaseText(p.record.rows.TopInReadingOrder()),
                                                  BaseText(p.record.rows.BottomInReadingOrder()));
                          },
                          "(top, bottom).");
  c.def_property_readonly("witness",
                          [](const Polygon& p) {
                            return py::make_tuple(Shortest(p.record.witness.x), Shortest(p.record.witness.y));
                          },
                          "A point (x, y) where the search found the alignment optimal.");
  c.def_property_readonly("side_flags",
                          [](const Polygon& p) {
                            const auto& f = p.record.sideFlags;
                            // The flags are in the order left, top, right, bottom.
                            return py::make_tuple(f[0], f[1], f[2], f[3]);
                          },
                          "Whether the polygon reaches the rectangle's left, top, right and bottom side.");
  c.def_property_readonly("edges",
                          [](const Polygon& p) {
                            py::list edges;
                            for (const Edge& e : p.record.edges) {
                              edges.append(py::make_tuple(Shortest(e.x1), Shortest(e.y1), Shortest(e.x2), Shortest(e.y2)));
                            }
                            return edges;
                          },
                          "The edges (x1, y1, x2, y2) as the search found them (the JSON's, the picture's lines); "
                          "an edge may be listed more than once.");
  c.def_property_readonly("vertices",
                          [](const Polygon& p) {
                            py::list corners;
                            for (const Point& v : p.vertices) corners.append(py::make_tuple(Shortest(v.x), Shortest(v.y)));
                            return corners;
                          },
                          "The corners (x, y) in order, counter-clockwise: where its alignment scores at least as "
                          "well as every other listed one, computed exactly, each corner then rounded to single "
                          "precision (a corner shared with another polygon, or on a side of the rectangle, is "
                          "the same point in each); the JSON's \"vertices\".");
  c.def_property_readonly("area", [](const Polygon& p) { return p.area; },
                          "The area of its exact outline (vertices), rounded once.");
  c.def_property_readonly("share", [](const Polygon& p) { return p.share; },
                          "Its area over the rectangle's, from 0 to 1; the shares of all polygons add up to 1 "
                          "(a group of alike polygons counted once). zenphal-cli batch's robustness figure is "
                          "this share as the search's outline measures it (equal to a ten-thousandth or so).");
  c.def_property_readonly("alike", [](const Polygon& p) { return p.alike; },
                          "The numbers of the other polygons whose alignments score like this one at every point "
                          "(they share its outline); usually empty.");
  c.def_property_readonly("agreement", [](const Polygon& p) { return p.agreement; },
                          "Its alignment's Agreement with the decomposition's reference; None without a reference.");
  c.def(
      "score_at",
      [](const Polygon& p, py::handle x, py::handle y) {
        // The score is computed through the polygon's own shared computation, so it stays valid
        // while any Python object holds the polygon.
        return ScoreAt(*p.computation, p.record, PointArgument("x", InputField::kPointMismatch, x),
                       PointArgument("y", InputField::kPointGap, y));
      },
      py::arg("x"), py::arg("y"), "The alignment's score at (x, y), computed as the aligner computes it.");
  for (const auto& [method, format, doc] :
       {std::tuple{"to_stockholm", AlignmentFormat::kStockholm,
                   "The polygon's alignment as Stockholm: its block of Decomposition.to_stockholm() (region-K)."},
        {"to_fasta", AlignmentFormat::kFasta, "The polygon's alignment as aligned FASTA."},
        {"to_clustal", AlignmentFormat::kClustal, "The polygon's alignment in Clustal format."}}) {
    c.def(
        method,
        [format = format](const Polygon& p) {
          // Polygon numbers start at 1, while the format text takes a zero-based index.
          return Utf8Text(AllAlignmentsFormatText(*p.computation, format, p.number - 1));
        },
        doc);
  }
  c.def("__repr__", [](const Polygon& p) {
    // The agreement part is added only when the decomposition has a reference.
    return "<zenphal.Polygon " + std::to_string(p.number) + " of " + std::to_string(p.of) + ": " +
           CountsText(p.record) + ", share " + ShareText(p.share) +
           (p.agreement ? ", agreement " + ShareText(p.agreement->Agreement()) : std::string()) + ">";
  });
}

// What to_svg and to_png add to the plain picture: the options of
// zenphal-cli decompose of the same names.
struct PictureChoice {
  bool labels = false;          // --label
  bool colourRegions = false;   // --colour-regions
  bool axisValues = false;      // --axis-values
  bool byAgreement = false;     // --colour-by-agreement
  // Stored the other way round from the picture option: true here becomes noInstructions false.
  bool instructions = true;     // off: --no-instructions
  double scale = 1.0;           // --scale
  std::optional<double> fontSize;  // --font-size; none: the picture font's own
};

// A picture's scale or font size in its range, else ValueError naming it.
double InRange(const char* name, double value, double from, double to) {
  // The negated test also rejects NaN, since every comparison with NaN is false; for example,
  // scale=0.1 against 0.25 to 8 raises.
  if (!(value >= from && value <= to)) {
    char text[160];
    std::snprintf(text, sizeof text, "%s=%g: give a value from %g to %g", name, value, from, to);
    Raise(PyExc_ValueError, text);
  }
  return value;
}

// The picture options of to_svg and to_png, as zenphal-cli decompose makes
// them of its options.
PictureOptions PictureOptionsOf(const Decomposition& d, const PictureChoice& choice) {
  PictureOptions options = PictureOptions::Labels(choice.labels);
  options.colours = choice.colourRegions;
  options.axisValues = choice.axisValues;
  // The plane comes from the run's input, so the picture names the axes that were actually
  // decomposed.
  options.plane = d.computation->Input().scoring.plane;
  options.noInstructions = !choice.instructions;
  options.scale = InRange("scale", choice.scale, kMinPictureScale, kMaxPictureScale);
  if (choice.fontSize) {
    options.fontSize = InRange("font_size", *choice.fontSize, kMinPictureFontSize, kMaxPictureFontSize);
  }
  // Colouring by agreement needs the run's agreement results; without a reference it is a
  // ValueError naming both structures.
  if (!choice.byAgreement) return options;
  if (!d.reference) {
    const ComputationInput& in = d.computation->Input();
    Raise(PyExc_ValueError, "colour_by_agreement: " + in.first.label + " and " + in.second.label +
                                " have no reference alignment (they are not members of one Stockholm alignment); "
                                "name a Stockholm file that holds both with decompose(..., reference='FILE.sto')");
  }
  options.agreement = AgreementValues(*d.computation->Result().agreement);
  return options;
}

void BindDecomposition(py::module_& m) {
  py::class_<Decomposition> c(m, "Decomposition", R"doc(The score rectangle divided into polygons, one per optimal alignment.

Returned by decompose(). Its texts and pictures are byte for byte those of
`zenphal-cli decompose` with the same input: report() the report,
to_json() the --json file, to_html() the --html page, to_svg() and to_png()
the --svg and --png files. A
notebook shows it as its labelled picture.)doc");
  c.attr("__module__") = "zenphal";
  c.def_property_readonly("first", [](const Decomposition& d) { return d.first; }, "The first structure.");
  c.def_property_readonly("second", [](const Decomposition& d) { return d.second; }, "The second structure.");
  c.def_property_readonly("match",
                          [](const Decomposition& d) { return Shortest(d.computation->Input().scoring.fixed.match); },
                          "The match score.");
  c.def_property_readonly("indel",
                          [](const Decomposition& d) { return Shortest(d.computation->Input().scoring.fixed.indel); },
                          "The indel score.");
  c.def_property_readonly("mismatch", [](const Decomposition& d) {
    const ScoreRange& r = d.computation->Input().scoring.x;
    return py::make_tuple(Shortest(r.from), Shortest(r.to));
  }, "The mismatch score range (from, to): the rectangle's horizontal side.");
  c.def_property_readonly("gap", [](const Decomposition& d) {
    const ScoreRange& r = d.computation->Input().scoring.y;
    return py::make_tuple(Shortest(r.from), Shortest(r.to));
  }, "The gap score range (from, to): the rectangle's vertical side.");
  c.def_property_readonly("polygons", [](const Decomposition& d) { return d.polygons; },
                          "The polygons in order of discovery, numbered from 1 as in the report.");
  c.def_property_readonly("reference", [](const Decomposition& d) { return d.reference; },
                          "The Reference every polygon's alignment is compared with: the structures' alignment in "
                          "the Stockholm file both were read from, or in decompose()'s reference; None without "
                          "one.");
  c.def_property_readonly("agreement", [](const Decomposition& d) { return d.agreement; },
                          "The AgreementSummary, where the optimal alignments agree best with the reference; None "
                          "without a reference.");
  c.def_property_readonly(
      "column_robustness",
      [](const Decomposition& d) {
        const ColumnRobustness& r = d.computation->Result().columns;
        // Engine positions are zero-based, and a negative one means no partner, so it becomes
        // None; others become 1-based ints.
        const auto position = [](int p) { return p < 0 ? py::object(py::none()) : py::object(py::int_(p + 1)); };
        py::dict columns;
        // Each key is (i, k), with both positions shifted to start at 1.
        for (const auto& c : r.columns) columns[py::make_tuple(c.first + 1, c.second + 1)] = c.share;
        const auto bases = [&](const std::vector<ColumnRobustness::Base>& list) {
          py::list out;
          for (const auto& b : list) out.append(py::make_tuple(position(b.partner), b.share));
          return out;
        };
        py::list pairs;
        for (const auto& p : r.pairs) pairs.append(py::make_tuple(p.i + 1, p.j + 1, position(p.k), position(p.l), p.share));
        py::dict out;
        out["columns"] = columns;
        out["first"] = bases(r.first);
        out["second"] = bases(r.second);
        out["pairs"] = pairs;
        return out;
      },
      "Which columns hold whatever the scores, as the JSON's \"column_robustness\" (positions from 1): "
      "'columns' maps (i, k) to the share of the rectangle whose optimal alignment aligns base i of the first "
      "structure with base k of the second; 'first' and 'second' give each base's most frequent partner (None: a "
      "gap) and that share; 'pairs' each base pair (i, j) of the first with the pair (k, l) of the second it is "
      "most often aligned with (None, None: never) and that share.");
  c.def_property_readonly("aligner_calls", [](const Decomposition& d) { return d.computation->Decomposition().AlignerCalls(); },
                          "The search's probes: the aligner calls it asked for.");
  c.def_property_readonly("incomplete", [](const Decomposition& d) { return d.computation->Decomposition().Incomplete(); },
                          "True when polygons may be missing: the search hit one of its loop bounds, or its exact "
                          "check did not finish.");
  c.def_property_readonly("certified", [](const Decomposition& d) { return d.computation->Decomposition().Certified(); },
                          "True when the exact check passed: at every vertex of the listed alignments' exact cells "
                          "no other alignment scores better, so every alignment optimal on a region of positive "
                          "area is listed.");
  c.def(
      "region_at",
      [](const Decomposition& d, py::handle x, py::handle y) {
        const std::vector<int> optimal =
            RegionsAt(*d.computation, PointArgument("x", InputField::kPointMismatch, x),
                      PointArgument("y", InputField::kPointGap, y));
        // PreferredPolygon picks one of the optimal indices and returns a negative value when
        // there is none, which becomes LookupError.
        const int k = PreferredPolygon(d.computation->Decomposition(), optimal);
        if (k < 0) Raise(PyExc_LookupError, "no polygon to name: the decomposition lists none (it is incomplete)");
        // k is a zero-based index into polygons, matching the order ListPolygons built.
        return d.polygons[static_cast<size_t>(k)];
      },
      py::arg("x"), py::arg("y"),
      R"doc(The polygon whose alignment is optimal at (x, y): the region the desktop
view names there, and the polygon of zenphal-cli batch's robustness figure.

On an edge or a corner several are optimal (see regions_at); then the one
with the fewest mismatches, then the fewest gaps: the one optimal just to the
right of the point (on a vertical edge, just above it). ValueError for a
point outside the rectangle; LookupError for a decomposition that lists no
polygon (decompose warned IncompleteWarning). On an incomplete decomposition
the answer is the best of the polygons listed.)doc");
  c.def(
      "regions_at",
      [](const Decomposition& d, py::handle x, py::handle y) {
        std::vector<std::shared_ptr<Polygon>> found;
        for (int k : RegionsAt(*d.computation, PointArgument("x", InputField::kPointMismatch, x),
                               PointArgument("y", InputField::kPointGap, y))) {
          // RegionsAt's indices are zero-based positions in polygons.
          found.push_back(d.polygons[static_cast<size_t>(k)]);
        }
        return found;
      },
      py::arg("x"), py::arg("y"),
      "Every polygon whose alignment is optimal at (x, y), by number: one inside a polygon, two on an edge, more "
      "at a corner. ValueError for a point outside the rectangle.");
  c.def(
      "align_at",
      [](Decomposition& d, py::handle x, py::handle y) {
        const float px = PointArgument("x", InputField::kPointMismatch, x);
        const float py_ = PointArgument("y", InputField::kPointGap, y);
        // The mutex is waited for with the GIL released. A thread already inside align_at needs
        // the GIL to finish its watched run, so waiting while holding the GIL could block both
        // threads for good.
        std::unique_lock<std::mutex> lock;
        {
          const py::gil_scoped_release release;  // another thread's align_at may take a while
          lock = std::unique_lock(d.aligner);
        }
        // The lock is held until this lambda returns, and the GIL is held again once the inner
        // scope ends.
        return AlignAt(*d.computation, px, py_);
      },
      py::arg("x"), py::arg("y"),
      "The optimal alignment at (x, y), as align() gives it, without building the aligner again.");
  // The report holds bases, so it is decoded as Latin-1 like the rows.
  c.def("report", [](const Decomposition& d) { return BaseText(AllAlignmentsText(*d.computation)); },
        "The report of every optimal alignment, as View All Alignment shows it and zenphal-cli decompose prints "
        "it (lines end with CR LF).");
  c.def("to_json", [](const Decomposition& d) { return Utf8Text(DecompositionJsonText(*d.computation)); },
        "The JSON text zenphal-cli decompose --json writes.");
  c.def("to_html", [](const Decomposition& d) { return Utf8Text(DecompositionHtmlText(*d.computation)); },
        "The decomposition as one self-contained web page (inline SVG, CSS and script; no network access), the "
        "file zenphal-cli decompose --html writes.");
  for (const auto& [method, format, doc] :
       {std::tuple{"to_stockholm", AlignmentFormat::kStockholm,
                   "Every polygon's alignment as Stockholm, one alignment per polygon titled region-K (#=GF ID), as "
                   "zenphal-cli decompose --alignments FILE.sto writes them."},
        {"to_fasta", AlignmentFormat::kFasta,
         "Every polygon's alignment as aligned FASTA, two records per polygon, their descriptions naming region-K."},
        {"to_clustal", AlignmentFormat::kClustal,
         "Every polygon's alignment in Clustal format, one alignment per polygon, each with its header."}}) {
    c.def(
        method, [format = format](const Decomposition& d) { return Utf8Text(AllAlignmentsFormatText(*d.computation, format)); },
        doc);
  }
  c.def(
      "to_svg",
      [](const Decomposition& d, bool labels, bool colourRegions, bool axisValues, bool byAgreement, bool instructions,
         double scale, std::optional<double> fontSize) {
        return Utf8Text(PictureSvg(d.computation->Decomposition(), d.computation->Result().regions,
                                   PictureOptionsOf(d, {labels, colourRegions, axisValues, byAgreement, instructions,
                                                        scale, fontSize})));
      },
      py::kw_only(), py::arg("labels") = false, py::arg("colour_regions") = false, py::arg("axis_values") = false,
      py::arg("colour_by_agreement") = false, py::arg("instructions") = true, py::arg("scale") = 1.0,
      py::arg("font_size") = py::none(),
      R"doc(The picture as SVG: the --svg file of zenphal-cli decompose.

labels=True adds the polygons' numbers and the range values, as --label does;
colour_regions=True fills the regions with colour-blind safe colours that
tell neighbours apart, as --colour-regions does; axis_values=True writes the
ranges and round tick values along both axes, as --axis-values does;
colour_by_agreement=True fills each region by its agreement with the
reference on a colour-blind safe scale, with the scale beside the picture, as
--colour-by-agreement does (ValueError without a reference).
For publication: instructions=False leaves out the desktop view's
"Attention:" note, as --no-instructions does; scale=S draws the picture S
times its size (0.25 to 8), as --scale does; font_size=PT writes the texts at
PT points (4 to 72), as --font-size does. ValueError outside those ranges.)doc");
  c.def(
      "to_png",
      [](const Decomposition& d, bool labels, bool colourRegions, bool axisValues, bool byAgreement, bool instructions,
         double scale, std::optional<double> fontSize) {
        // PNG data is binary, so it is returned as bytes rather than decoded.
        return py::bytes(PicturePng(d.computation->Decomposition(), d.computation->Result().regions,
                                    PictureOptionsOf(d, {labels, colourRegions, axisValues, byAgreement, instructions,
                                                         scale, fontSize})));
      },
      py::kw_only(), py::arg("labels") = false, py::arg("colour_regions") = false, py::arg("axis_values") = false,
      py::arg("colour_by_agreement") = false, py::arg("instructions") = true, py::arg("scale") = 1.0,
      py::arg("font_size") = py::none(),
      "The picture as PNG bytes: the --png file of zenphal-cli decompose; the options as to_svg's.");
  c.def("_repr_svg_",
        [](const Decomposition& d) -> py::object {
          // None lets a notebook show the text form in a build without Qt.
          if (!PicturesAvailable()) return py::none();
          // The notebook picture always uses labels on the run's plane, with no other options.
          PictureOptions labelled = PictureOptions::Labels(true);
          labelled.plane = d.computation->Input().scoring.plane;
          return Utf8Text(PictureSvg(d.computation->Decomposition(), d.computation->Result().regions, labelled));
        },
        "The labelled picture, for notebooks (None in a build without Qt).");
  c.def("__repr__", [](const Decomposition& d) {
    const ComputationInput& in = d.computation->Input();
    return Utf8Text("<zenphal.Decomposition '" + Title(d.first, "RNA1") + "' and '" + Title(d.second, "RNA2") +
                    "': " + Counted(d.polygons.size(), "polygon") + " over " + ScoreKindName(in.scoring.plane.x) + " [" +
                    ScoreTextOf(in.scoring.x.from) + ", " + ScoreTextOf(in.scoring.x.to) + "] x " +
                    ScoreKindName(in.scoring.plane.y) + " [" +
                    ScoreTextOf(in.scoring.y.from) + ", " + ScoreTextOf(in.scoring.y.to) + "]>");
  });
}

}  // namespace

// Cells are indexed like polygons, and at() throws if the run produced fewer cells than polygons.
// Alike indices are shifted to polygon numbers, which start at 1.
void Decomposition::ListPolygons() {
  const CDecomposition& d = computation->Decomposition();
  const RunResult& result = computation->Result();
  for (int i = 0; i < d.PolygonCount(); ++i) {
    const ExactRegion& cell = result.cells.at(static_cast<size_t>(i));
    auto p = std::make_shared<Polygon>();
    p->number = i + 1;
    p->of = d.PolygonCount();
    p->record = d.Polygon(i);
    p->vertices = cell.vertices;
    p->area = cell.area;
    p->share = cell.share;
    for (const int j : cell.alike) p->alike.push_back(j + 1);
    if (const RegionAgreement* a = result.AgreementOf(i)) p->agreement = *a;
    // Every polygon shares the decomposition's computation, keeping it alive as long as any
    // polygon is held.
    p->computation = computation;
    polygons.push_back(std::move(p));
  }
  const std::optional<DecompositionAgreement>& found = result.agreement;
  if (!found) return;
  // Reference and summary are set only when the run computed an agreement; otherwise both stay
  // empty and read as None.
  reference = Reference{found->reference, found->referenceColumns, found->referencePairs};
  agreement = Summary{found->summary, nullptr};
  // A negative best means no best polygon. Otherwise best points to the same Polygon object that
  // is in polygons.
  if (found->summary.best >= 0) agreement->best = polygons.at(static_cast<size_t>(found->summary.best));
}

void DescribeAlignment(Alignment& a, const Computation& c) {
  // The structures are copied into their own shared pointers, so an Alignment's format methods
  // work without the Computation.
  a.report = PointReportText(c, a.point);
  a.scoring = c.Input().scoring;
  a.first = std::make_shared<const CRnaStructure>(c.First());
  a.second = std::make_shared<const CRnaStructure>(c.Second());
  a.firstName = StructureName(c.Input().first);
  a.secondName = StructureName(c.Input().second);
}

// The alignment at (x, y), on a worker with Ctrl-C watched; flag is the
// computation's while it runs (and nobody's after).
Alignment AlignAt(Computation& computation, float x, float y) {
  // No progress or cancel callable is passed, so only Ctrl-C can stop this run through the local
  // flag.
  Alignment result;
  CancelFlag flag{false};
  WatchedRun run{py::none(), py::none()};
  run.Run(
      [&] {
        // The flag lives on this frame, so it is detached again on both the normal and the
        // throwing path; otherwise the computation would keep a pointer to a variable that no
        // longer exists.
        computation.SetCancelFlag(&flag);
        try {
          result.point = computation.AlignAt(x, y);
        } catch (...) {
          computation.SetCancelFlag(nullptr);
          throw;
        }
        computation.SetCancelFlag(nullptr);
        DescribeAlignment(result, computation);
      },
      flag);
  return result;
}

// Called from BindComputations before align and decompose are defined.
void BindResults(py::module_& m) {
  BindAgreement(m);
  BindAlignment(m);
  BindPolygon(m);
  BindDecomposition(m);
}

}  // namespace zenphal::python
