/*
 * Turns the Python arguments of align() and decompose() into a ComputationInput, runs the
 * computation on a worker through WatchedRun, and wraps what it returns. BindComputations fills
 * the shared SignatureDefaults and passes those same objects as the keyword defaults.
 * ScoreArguments::Given can then tell an omitted score from a passed one by object identity. Each
 * entry point reads the scores through ModelArgument (or directly, for align without at), sets the
 * ends mode, puts the structures, then normalises or checks base spelling. Only then does it start
 * the run. BindComputations must have run before either function is called, because Defaults()
 * holds empty objects until then.
 */
#include "python/computations.h"

#include <memory>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "computation/score_roles.h"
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
  // SetStructures fills the labels from the sources first, so a default name goes only into a
  // label still empty after that.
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

// The four score arguments in score order, and each one's default object:
// an argument that is its default was not given.
struct ScoreArguments {
  // Both arrays are indexed by static_cast<size_t>(kind), so they must be filled in ScoreKind's
  // order; both construction sites list match, mismatch, indel, gap.
  py::handle values[4];
  py::handle defaults[4];

  py::handle Of(ScoreKind kind) const { return values[static_cast<size_t>(kind)]; }
  // This is an identity test, not equality. For align, the mismatch and gap defaults are None, so
  // passing None explicitly reads as not given, while passing a float equal to a default float is
  // normally a different object and counts as given.
  bool Given(ScoreKind kind) const {
    return !values[static_cast<size_t>(kind)].is(defaults[static_cast<size_t>(kind)]);
  }
};

// The defaults of the signatures, one object each, so that a default can be
// told from the same value given.
struct SignatureDefaults {
  py::object plane, match, indel, decomposeMismatch, decomposeGap, alignMismatch, alignGap;
};
// The object is allocated once and never deleted, so its py::object members are never released at
// process exit, when the interpreter may already be finalised.
SignatureDefaults& Defaults() {
  static SignatureDefaults* defaults = new SignatureDefaults;
  return *defaults;
}

// For the plane (indel, gap) this gives the text ('indel', 'gap'), used in error messages.
std::string PlaneText(const Plane& plane) {
  return std::string("('") + ScoreKindName(plane.x) + "', '" + ScoreKindName(plane.y) + "')";
}

Plane PlaneArgument(py::handle value) {
  const std::string wanted = "plane must be two different score names of 'match', 'mismatch', 'indel', 'gap', "
                             "such as ('indel', 'gap')";
  // A str is checked first because it is itself a sequence: a two-letter string would otherwise
  // pass as two one-character items.
  if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value)) Raise(PyExc_TypeError, wanted);
  const py::sequence items = py::reinterpret_borrow<py::sequence>(value);
  if (items.size() != 2 || !py::isinstance<py::str>(items[0]) || !py::isinstance<py::str>(items[1])) {
    Raise(PyExc_TypeError, wanted);
  }
  const auto x = ScoreKindNamed(items[0].cast<std::string>());
  const auto y = ScoreKindNamed(items[1].cast<std::string>());
  // Unknown names and a repeated name are both a ValueError, for example ('gap', 'gap'); a wrong
  // shape or type was already a TypeError above.
  if (!x || !y || *x == *y) Raise(PyExc_ValueError, wanted + ", not " + std::string(py::repr(value)));
  return Plane{*x, *y};
}

// The scoring model of the arguments: the plane; a score on it a range (with
// ranges; default (0, 2)) or, for align, not given (the point gives it); a
// score off it one value (match and indel by default, mismatch and gap
// required). As zenphal-cli reads --plane and the scores.
ScoringModel ModelArgument(py::handle plane, const ScoreArguments& scores, bool ranges) {
  ScoringModel model;
  model.plane = PlaneArgument(plane);
  // Scores on the plane never set their fixed entry, so zeroing here leaves those entries at 0
  // rather than at the model's defaults.
  model.fixed = PointScores{0.0f, 0.0f, 0.0f, 0.0f};
  for (const ScoreKind kind : kScoreKinds) {
    const std::string name = ScoreKindName(kind);
    const ScoreRole role = RoleOf(model.plane, kind);
    // With ranges false (align with at), a score spanning the plane comes from the point, so
    // giving it as well is refused rather than silently ignored.
    if (role == ScoreRole::kRange) {
      if (!ranges) {
        if (scores.Given(kind)) {
          Raise(PyExc_ValueError, name + ": the " + name + " score spans the plane " + PlaneText(model.plane) +
                                      "; its value is a coordinate of at");
        }
        continue;
      }
      // A range score left out keeps the range the default-constructed model already holds.
      if (!scores.Given(kind)) continue;  // the default range
      ScoreRange& range = model.RangeOf(kind);
      std::tie(range.from, range.to) = RangeArgument(name, RangeField(kind), RangeField(kind, true), scores.Of(kind));
      continue;
    }
    // RoleOf decides whether an off-plane score has a default. For example, with plane (indel,
    // gap), mismatch is off the plane and has none, so leaving it out raises here.
    if (!scores.Given(kind) && role == ScoreRole::kRequiredValue) {
      Raise(PyExc_ValueError, name + ": the " + name + " score is off the plane " + PlaneText(model.plane) +
                                  " and has no default; give its value, such as " + name + "=1");
    }
    // A tuple or list for an off-plane score is refused before ScoreArgument sees it, so the
    // message can say the score takes one value.
    if (py::isinstance<py::tuple>(scores.Of(kind)) || py::isinstance<py::list>(scores.Of(kind))) {
      Raise(PyExc_ValueError, name + ": a range, but the " + name + " score is off the plane " +
                                  PlaneText(model.plane) + "; give one value");
    }
    // A score left at its default reaches here as the default float object itself and is read like
    // any given value.
    model.fixed.Of(kind) = ScoreArgument(name, ValueField(kind), scores.Of(kind));
  }
  return model;
}

// ends="global" or "free" (--ends).
AlignmentMode EndsArgument(py::handle ends) {
  if (py::isinstance<py::str>(ends)) {
    const std::string text = py::str(ends);
    if (text == "global") return AlignmentMode::kGlobal;
    if (text == "free") return AlignmentMode::kEndFree;
  }
  // Any non-str value, or any other text such as "Global", ends here; Raise throws, so control
  // never leaves the function without a mode.
  Raise(PyExc_ValueError, "ends must be \"global\" or \"free\", not " + std::string(py::repr(ends)));
}

Alignment Align(py::handle s1, py::handle s2, py::handle match, py::handle indel, py::handle mismatch,
                py::handle gap, py::handle plane, py::handle at, py::handle ends, py::object progress,
                py::object cancel, bool normaliseBases) {
  ComputationInput input;
  float x = 0.0f, y = 0.0f;
  const SignatureDefaults& d = Defaults();
  // Without at, only the mismatch x gap plane is accepted. The default plane object skips parsing,
  // and an explicitly given plane must compare equal to kMismatchGapPlane.
  if (at.is_none()) {
    // align(s1, s2, mismatch=X, gap=Y): the point of the mismatch x gap plane.
    if (!plane.is(d.plane) && PlaneArgument(plane) != kMismatchGapPlane) {
      Raise(PyExc_ValueError, "at: give the point (x, y) of the plane " + PlaneText(PlaneArgument(plane)));
    }
    // Align's mismatch and gap defaults are None, so an omitted point shows up here as None.
    if (mismatch.is_none() || gap.is_none()) {
      Raise(PyExc_TypeError, "align() needs the point: at=(mismatch, gap), or mismatch= and gap=");
    }
    input.scoring.fixed.match = ScoreArgument("match", InputField::kMatch, match);
    input.scoring.fixed.indel = ScoreArgument("indel", InputField::kIndel, indel);
    x = ScoreArgument("mismatch", InputField::kPointMismatch, mismatch);
    y = ScoreArgument("gap", InputField::kPointGap, gap);
  } else {
    // With at, on-plane scores must not be given (ranges false), and the point is read as a pair
    // through RangeArgument with the mismatch and gap point fields.
    const ScoreArguments scores{{match, mismatch, indel, gap}, {d.match, d.alignMismatch, d.indel, d.alignGap}};
    input.scoring = ModelArgument(plane, scores, false);
    std::tie(x, y) = RangeArgument("at", InputField::kPointMismatch, InputField::kPointGap, at);
  }
  input.scoring.mode = EndsArgument(ends);
  PutStructures(input, StructureArgument("s1", s1), StructureArgument("s2", s2));
  ApplyBaseSpelling(input, normaliseBases);

  // kElapsed makes the progress callable receive the seconds spent, as align's docstring
  // describes, rather than percent and polygon counts.
  WatchedRun run(std::move(progress), std::move(cancel), WatchedRun::Report::kElapsed);
  // The flag is shared between the watcher, which sets it on cancel, and the computation, which
  // polls it; it lives on this frame until Run has returned.
  CancelFlag flag{false};
  Alignment result;
  // The tables too are built on the worker, as for decompose.
  run.Run(
      [&] {
        // The Computation is constructed inside the worker, so building its tables is covered by
        // the watched run and by the cancel flag set on the next line.
        Computation computation(input);
        computation.SetCancelFlag(&flag);
        result.point = computation.AlignAt(x, y);
        // DescribeAlignment needs the finished point and the computation's input and structures,
        // so it runs after AlignAt, while the computation still exists.
        DescribeAlignment(result, computation);
      },
      flag);
  return result;
}

std::unique_ptr<Decomposition> Decompose(py::handle s1, py::handle s2, py::handle match, py::handle indel,
                                         py::handle mismatch, py::handle gap, py::handle plane, py::handle ends,
                                         py::handle reference, py::object progress, py::object cancel,
                                         bool normaliseBases) {
  ComputationInput input;
  const SignatureDefaults& d = Defaults();
  // Decompose's mismatch and gap defaults are the model's default ranges as tuples, so an omitted
  // range is again detected by identity.
  const ScoreArguments scores{{match, mismatch, indel, gap}, {d.match, d.decomposeMismatch, d.indel, d.decomposeGap}};
  input.scoring = ModelArgument(plane, scores, true);
  input.scoring.mode = EndsArgument(ends);
  // Range errors are reported before StructureArgument reads any file.
  CheckRanges(input);  // before any file is read, as zenphal-cli does
  // The result is allocated before the run because its cancel flag must outlive the worker and is
  // passed to Run as the flag to watch.
  auto result = std::make_unique<Decomposition>();
  result->first = StructureArgument("s1", s1);
  result->second = StructureArgument("s2", s2);
  PutStructures(input, result->first, result->second);
  // Only str, bytes or an object with __fspath__ is accepted. Anything else is a TypeError naming
  // its Python type, and None means no reference.
  if (!reference.is_none()) {
    if (!py::isinstance<py::str>(reference) && !py::isinstance<py::bytes>(reference) &&
        !py::hasattr(reference, "__fspath__")) {
      Raise(PyExc_TypeError, "reference must be a Stockholm file, FILE.sto or FILE.sto#FAMILY, not " +
                                 std::string(py::str(py::type::handle_of(reference).attr("__name__"))));
    }
    PutReference(input, PathBytes(reference), result->first.source, result->second.source);
  }
  ApplyBaseSpelling(input, normaliseBases);

  // progress is copied, not moved, because it is called once more after the run with the final
  // count.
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
        // The computation is stored only after Run returns normally; if the run throws, this
        // assignment is skipped.
        result->computation = std::move(computation);
      },
      result->cancel);
  // ListPolygons reads result->computation, so it must follow a run that completed.
  result->ListPolygons();
  // The final call always reports 100 and the number of polygons actually listed, after the
  // worker's own calls.
  if (!progress.is_none()) progress(100, result->polygons.size());
  const CDecomposition& found = result->computation->Decomposition();
  // An incomplete search still returns its result; the user only gets an IncompleteWarning.
  if (found.Incomplete()) WarnIncomplete(found.IncompleteReason());  // as the CLI
  return result;
}

// A default of the scoring model as a keyword argument's default: a whole
// number as an int (the signature shows "(0, 2)"), else a float.
py::object DefaultScore(float value) {
  // A whole value becomes an int, so a default range of 0.0f to 2.0f shows as (0, 2) in the
  // signature; 1.5f stays a float, 1.5.
  if (value == static_cast<float>(static_cast<int>(value))) return py::int_(static_cast<int>(value));
  return py::float_(static_cast<double>(value));
}

}  // namespace

void BindComputations(py::module_& m) {
  BindResults(m);
  // A default-constructed ScoringModel supplies every default value used below.
  const ScoringModel defaults;
  const auto defaultRange = [](const ScoreRange& r) {
    return py::make_tuple(DefaultScore(r.from), DefaultScore(r.to));
  };
  SignatureDefaults& d = Defaults();
  d.plane = py::make_tuple(ScoreKindName(kMismatchGapPlane.x), ScoreKindName(kMismatchGapPlane.y));
  // Match and indel defaults are kept as Python floats; these exact objects are what Given
  // compares arguments against.
  d.match = py::float_(static_cast<double>(defaults.fixed.match));
  d.indel = py::float_(static_cast<double>(defaults.fixed.indel));
  d.decomposeMismatch = defaultRange(defaults.x);
  d.decomposeGap = defaultRange(defaults.y);
  // Align has no default point, so its mismatch and gap defaults are None, which Align checks for
  // when at is absent.
  d.alignMismatch = py::none();
  d.alignGap = py::none();
  // The d.* objects themselves are bound as defaults, not copies of their values; Given depends on
  // that identity.
  m.def("align", &Align, py::arg("s1"), py::arg("s2"), py::kw_only(), py::arg("match") = d.match,
        py::arg("indel") = d.indel, py::arg("mismatch") = d.alignMismatch, py::arg("gap") = d.alignGap,
        py::arg("plane") = d.plane, py::arg("at") = py::none(), py::arg("ends") = "global",
        py::arg("progress") = py::none(),
        py::arg("cancel") = py::none(), py::arg("normalise_bases") = false,
        R"doc(The optimal alignment of two structures at one point of the score plane.

s1, s2: Structures, or files or example:N to read them as Structure.read does.
match, indel: the fixed scores; mismatch, gap: the point (x, y). Scores are
non-negative numbers, or decimal texts read as zenphal-cli reads its options.
plane: the two scores (x, y) that span the plane, two of "match", "mismatch",
"indel", "gap"; at=(x, y): a point of it (--plane, --at). With at, a score off
the plane takes one value (match and indel have their defaults, mismatch and
gap must be given) and the plane's two come from at: align(s1, s2,
plane=("indel", "gap"), mismatch=1, at=(0.5, 2)).
ends: "global" (the default) or "free" (--ends): end-free, the gap columns
before the first and after the last column holding two bases cost nothing
and are in no count (Alignment.ends gives them).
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
  // Decompose binds the range defaults for mismatch and gap, where align bound None.
  m.def("decompose", &Decompose, py::arg("s1"), py::arg("s2"), py::kw_only(),
        py::arg("match") = d.match,
        py::arg("indel") = d.indel, py::arg("mismatch") = d.decomposeMismatch, py::arg("gap") = d.decomposeGap,
        py::arg("plane") = d.plane, py::arg("ends") = "global", py::arg("reference") = py::none(), py::arg("progress") = py::none(), py::arg("cancel") = py::none(),
        py::arg("normalise_bases") = false,
        R"doc(Divides the rectangle of (mismatch, gap) scores into polygons, one per optimal alignment.

s1, s2: Structures, or files or example:N to read them as Structure.read does.
match, indel: the fixed scores; mismatch, gap: the ranges (from, to).
The defaults are zenphal-cli's and the desktop dialogs'.
plane: the two scores (x, y) that span the plane, two of "match", "mismatch",
"indel", "gap" (--plane). A score on the plane takes a range (default (0, 2)),
one off it a single value (match and indel have their defaults, mismatch and
gap must be given): decompose(s1, s2, plane=("indel", "gap"), mismatch=1,
indel=(0, 2), gap=(0, 4)).
ends: "global" (the default) or "free" (--ends), as align takes it.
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
