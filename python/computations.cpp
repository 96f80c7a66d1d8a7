#include "python/computations.h"

#include <memory>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "python/agreement.h"
#include "python/errors.h"
#include "python/results.h"
#include "python/scores.h"
#include "python/structures.h"
#include "python/watched_run.h"

namespace zenphal::python {
namespace {

// The structures into input, as zenphal-cli puts its operands; the scores
// stay as they are. Structures made in Python without a name are named as
// the desktop dialog's boxes are.
void PutStructures(ComputationInput& input, const Structure& first, const Structure& second) {
  SetStructures(input, first.source, second.source);
  if (input.first.label.empty()) input.first.label = "RNA1";
  if (input.second.label.empty()) input.second.label = "RNA2";
}

// normalise_bases: upper case, T as U; without it, a warning when the two
// structures are written apart in just that way.
void ApplyBaseSpelling(ComputationInput& input, bool normalise) {
  if (normalise) {
    NormaliseBases(input);
  } else if (const auto warning = BaseSpellingWarning(input)) {
    WarnNote(*warning + "; normalise_bases=True compares them in upper case, with T as U");
  }
}

Alignment Align(py::handle s1, py::handle s2, py::handle match, py::handle indel, py::handle mismatch,
                py::handle gap, py::object progress, py::object cancel, bool normaliseBases) {
  ComputationInput input;
  input.scoring.fixed.match = ScoreArgument("match", InputField::kMatch, match);
  input.scoring.fixed.indel = ScoreArgument("indel", InputField::kIndel, indel);
  const float x = ScoreArgument("mismatch", InputField::kPointMismatch, mismatch);
  const float y = ScoreArgument("gap", InputField::kPointGap, gap);
  PutStructures(input, StructureArgument("s1", s1), StructureArgument("s2", s2));
  ApplyBaseSpelling(input, normaliseBases);

  WatchedRun run(std::move(progress), std::move(cancel), WatchedRun::Report::kElapsed);
  CancelFlag flag{false};
  Alignment result;
  // The tables too are built on the worker, as for decompose.
  run.Run(
      [&] {
        Computation computation(input);
        computation.SetCancelFlag(&flag);
        result.point = computation.AlignAt(x, y);
        result.report = PointReportText(computation, result.point);
      },
      flag);
  return result;
}

std::unique_ptr<Decomposition> Decompose(py::handle s1, py::handle s2, py::handle match, py::handle indel,
                                         py::handle mismatch, py::handle gap, py::handle reference,
                                         py::object progress, py::object cancel, bool normaliseBases) {
  ComputationInput input;
  ScoringModel& scoring = input.scoring;
  scoring.fixed.match = ScoreArgument("match", InputField::kMatch, match);
  scoring.fixed.indel = ScoreArgument("indel", InputField::kIndel, indel);
  std::tie(scoring.x.from, scoring.x.to) =
      RangeArgument("mismatch", InputField::kMismatchFrom, InputField::kMismatchTo, mismatch);
  std::tie(scoring.y.from, scoring.y.to) = RangeArgument("gap", InputField::kGapFrom, InputField::kGapTo, gap);
  CheckRanges(input);  // before any file is read, as zenphal-cli does
  auto result = std::make_unique<Decomposition>();
  result->first = StructureArgument("s1", s1);
  result->second = StructureArgument("s2", s2);
  PutStructures(input, result->first, result->second);
  if (!reference.is_none()) {
    if (!py::isinstance<py::str>(reference) && !py::isinstance<py::bytes>(reference) &&
        !py::hasattr(reference, "__fspath__")) {
      Raise(PyExc_TypeError, "reference must be a Stockholm file, FILE.sto or FILE.sto#FAMILY, not " +
                                 std::string(py::str(py::type::handle_of(reference).attr("__name__"))));
    }
    PutReference(input, PathBytes(reference), result->first.source, result->second.source);
  }
  ApplyBaseSpelling(input, normaliseBases);

  WatchedRun run(progress, std::move(cancel));
  Computation::RunOptions options;
  options.progress = run.Progress();
  // The aligner's tables are built on the worker too: for long structures
  // that takes a while, and Ctrl-C should reach it.
  run.Run(
      [&] {
        auto computation = std::make_shared<Computation>(input);
        computation->SetCancelFlag(&result->cancel);
        computation->Run(options);
        result->computation = std::move(computation);
      },
      result->cancel);
  result->ListPolygons();
  if (!progress.is_none()) progress(100, result->polygons.size());
  const CDecomposition& found = result->computation->Decomposition();
  if (found.Incomplete()) WarnIncomplete(found.IncompleteReason());  // as the CLI
  return result;
}

// A default of the scoring model as a keyword argument's default: a whole
// number as an int (the signature shows "(0, 2)"), else a float.
py::object DefaultScore(float value) {
  if (value == static_cast<float>(static_cast<int>(value))) return py::int_(static_cast<int>(value));
  return py::float_(static_cast<double>(value));
}

}  // namespace

void BindComputations(py::module_& m) {
  BindResults(m);
  const ScoringModel defaults;
  const auto defaultRange = [](const ScoreRange& r) {
    return py::make_tuple(DefaultScore(r.from), DefaultScore(r.to));
  };
  m.def("align", &Align, py::arg("s1"), py::arg("s2"), py::kw_only(),
        py::arg("match") = static_cast<double>(defaults.fixed.match),
        py::arg("indel") = static_cast<double>(defaults.fixed.indel), py::arg("mismatch"), py::arg("gap"),
        py::arg("progress") = py::none(),
        py::arg("cancel") = py::none(), py::arg("normalise_bases") = false,
        R"doc(The optimal alignment of two structures at one point of the score plane.

s1, s2: Structures, or files or example:N to read them as Structure.read does.
match, indel: the fixed scores; mismatch, gap: the point (x, y). Scores are
non-negative numbers, or decimal texts read as zenphal-cli reads its options.
normalise_bases: compare bases in upper case with T as U (--normalise-bases);
off, bases are compared as written, and a StructureNote warns when the two
are written apart in case or T/U for many bases.
The same alignment as `zenphal-cli align S1 S2 --at MISMATCH,GAP`.

Two long structures take long to align (minutes for two of 1,000 bases with
one deep helix; see the README's cost model). The alignment runs with the GIL
released. progress, if given, is called on this thread as progress(seconds),
the seconds spent so far as a float, at least once a second while it runs and
once more at the end with the whole time taken; the values increase. cancel,
if given, is called every few milliseconds; when it returns true the
alignment stops and zenphal.Cancelled is raised (a threading.Event's is_set
will do). Ctrl-C stops it with KeyboardInterrupt. An exception raised by
either callable stops the alignment and propagates.)doc");
  m.def("decompose", &Decompose, py::arg("s1"), py::arg("s2"), py::kw_only(),
        py::arg("match") = static_cast<double>(defaults.fixed.match),
        py::arg("indel") = static_cast<double>(defaults.fixed.indel), py::arg("mismatch") = defaultRange(defaults.x),
        py::arg("gap") = defaultRange(defaults.y),
        py::arg("reference") = py::none(), py::arg("progress") = py::none(), py::arg("cancel") = py::none(),
        py::arg("normalise_bases") = false,
        R"doc(Divides the rectangle of (mismatch, gap) scores into polygons, one per optimal alignment.

s1, s2: Structures, or files or example:N to read them as Structure.read does.
match, indel: the fixed scores; mismatch, gap: the ranges (from, to).
The defaults are zenphal-cli's and the desktop dialogs'.
normalise_bases: compare bases in upper case with T as U, as align does.

reference: a Stockholm file, "FILE.sto" or "FILE.sto#FAMILY" (or an
os.PathLike), holding a curated alignment of the two structures, as
zenphal-cli decompose --reference names it: its members are found by name,
else by their bases. Every polygon's alignment is then compared with it
(Polygon.agreement, Decomposition.agreement). Without it, two members of one
Stockholm alignment are compared with their alignment there.

The search runs with the GIL released. progress, if given, is called on this
thread as progress(percent, polygons) while it runs (percent from 0 to 99, the
polygons found so far) and progress(100, polygons) at the end. cancel, if
given, is called every few milliseconds; when it returns true the search stops
and zenphal.Cancelled is raised (a threading.Event's is_set will do). Ctrl-C
stops it with KeyboardInterrupt. An exception raised by either callable stops
the search and propagates.

When the search hits one of its loop bounds, IncompleteWarning is warned, as
zenphal-cli warns, and the result's incomplete is true; it is warned too when
the search lists no polygon at all. Both happen with scores of very different
sizes, such as a match score in the millions.)doc");
}

}  // namespace zenphal::python
