/*
 * Writes a batch pair's summary as a tab-separated table row and as a JSON record sealed with a
 * SHA-256 check, reads such a record back, and names the first input difference between a stored
 * record and the current run. The helpers in the anonymous namespace clean table cells, format
 * fixed decimals, and check JSON numbers and narrow them, throwing InputError with the field's
 * name. PairSummaryJsonText hashes the compact dump of the record before "check" is added.
 * ReadPairSummaryJson first reads every field, then erases "check" and hashes the rest the same
 * way. Because ordered_json keeps keys in insertion and file order, the two digests agree only
 * while the keys and their values are unchanged.
 */
#include "output/pair_summary.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "formats/score_text.h"
#include "output/digest.h"
#include "output/json.h"

namespace zenphal {
namespace {

using Json = nlohmann::ordered_json;

// Only tab, line feed and carriage return become spaces, so a text cannot split a column or a row;
// every other byte passes through unchanged, for example "a\tb" becomes "a b".
std::string Cell(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

// Formats with printf's fixed notation and `decimals` digits after the point, so Fixed(0.5, 6)
// gives "0.500000".
std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// A figure that is not defined leaves its table cell empty.
std::string Fixed(const std::optional<double>& v, int decimals) { return v ? Fixed(*v, decimals) : std::string(); }

// The compact text the record's check digest is taken of.
std::string CheckedText(const Json& record) {
  // The text is compact, with no indent, and is not escaped to ASCII. Invalid UTF-8 is replaced
  // rather than thrown on, so bases held as raw bytes still get a digest. The writer and the
  // reader both call this, so their texts match byte for byte.
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Every number is checked before it is narrowed: a stored 1e300 or -1 is
// an error naming its field, never a wrapped or undefined value.
[[noreturn]] void OutOfRange(const std::string& field, const Json& v, const std::string& expected) {
  // For example: "length1": -1 is not a whole number from 0 to 2147483647.
  throw InputError("\"" + field + "\": " + v.dump() + " is not " + expected);
}

// A missing field makes at() throw a json exception, which the reader's catch turns into
// InputError. Numbers the JSON holds as floating point, such as 2.0, and values that are not
// numbers both fall through to OutOfRange.
template <typename T>
T Whole(const Json& object, const std::string& field, T low = 0, T high = std::numeric_limits<T>::max()) {
  const Json& v = object.at(field);
  const std::string expected = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    // The lower bound is tested only when it is positive, because converting a negative or zero
    // low to uint64_t would wrap it into a huge bound that rejects everything.
    if (n > static_cast<uint64_t>(high) || (low > 0 && n < static_cast<uint64_t>(low))) OutOfRange(field, v, expected);
    return static_cast<T>(n);
  }
  if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    // Values stored as signed, such as -1, are compared as int64_t. For example, Whole<int>(o,
    // "polygon", 0, 3) rejects -1 here and rejects 4 in the unsigned branch above.
    if (n < static_cast<int64_t>(low) || n > static_cast<int64_t>(high)) OutOfRange(field, v, expected);
    return static_cast<T>(n);
  }
  OutOfRange(field, v, expected);
}

// is_number also accepts whole numbers, so a share stored as 1 reads as 1.0. The isfinite test
// runs before the bound comparisons, so NaN or infinity cannot slip past them.
double Real(const Json& v, const std::string& field, double low, double high) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low || v.get<double>() > high) {
    char range[96];
    std::snprintf(range, sizeof range, "a number from %g to %g", low, high);
    OutOfRange(field, v, range);
  }
  return v.get<double>();
}

// Null is how Optional writes an undefined share; any other value must be a number from 0 to 1.
std::optional<double> OptionalShare(const Json& v, const std::string& field) {
  if (v.is_null()) return std::nullopt;
  return Real(v, field, 0.0, 1.0);
}

// A score: any single-precision value.
float Score(const Json& v, const std::string& field) {
  // The bounds of plus and minus FLT_MAX keep the narrowing cast defined, so 1e39 is an error
  // rather than an infinite score.
  return static_cast<float>(Real(v, field, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

}  // namespace

// The optional plane and ends columns are appended in the same order as SummaryTableRow appends
// them. The caller must pass the plane and mode of the rows so that the header lines up with them.
std::string SummaryTableHeader(const Plane& plane, AlignmentMode mode) {
  return std::string("pair\trna1\trna2\tmember1\tmember2\tlength1\tlength2\tpolygons\tprobes\tseconds\tpoint\t"
                     "robustness\tpoint_polygon\toptimal_at_point\tincomplete\tbest_agreement\tagreement_polygon\t"
                     "near_best_share\tcertified") +
         (plane == kMismatchGapPlane ? "" : "\tplane") + (mode == AlignmentMode::kGlobal ? "" : "\tends") + "\n";
}

// The nineteen fixed cells follow the header's order. Seconds get 2 decimals and shares get 6. The
// point is written as "x,y", for example "0.5,1". Polygon number 0 and an undefined share both
// become empty cells.
std::string SummaryTableRow(const PairSummary& s) {
  std::string row;
  for (const std::string& cell :
       {Cell(s.pair), Cell(s.rna1), Cell(s.rna2), Cell(s.member1), Cell(s.member2), std::to_string(s.length1),
        std::to_string(s.length2), std::to_string(s.polygons), std::to_string(s.probes), Fixed(s.seconds, 2),
        ScoreTextOf(s.input.x) + "," + ScoreTextOf(s.input.y), Fixed(s.robustness, 6),
        s.pointPolygon > 0 ? std::to_string(s.pointPolygon) : std::string(), std::to_string(s.optimalAtPoint),
        std::string(s.incomplete ? "true" : "false"), Fixed(s.bestAgreement, 6),
        s.agreementPolygon > 0 ? std::to_string(s.agreementPolygon) : std::string(), Fixed(s.nearBestShare, 6),
        std::string(s.certified ? "true" : "false")}) {
    // The tab goes between cells, so the first cell has none before it.
    row += (row.empty() ? "" : "\t") + cell;
  }
  const Plane& plane = s.input.scoring.plane;
  if (plane != kMismatchGapPlane) row += std::string("\t") + ScoreKindName(plane.x) + " x " + ScoreKindName(plane.y);
  if (s.input.scoring.mode == AlignmentMode::kEndFree) row += "\tfree";
  return row + "\n";
}

std::string PairSummaryJsonText(const PairSummary& s) {
  const PairInput& in = s.input;
  Json input;
  input["bases1"] = in.bases1;
  input["stems1"] = in.stems1;
  input["bases2"] = in.bases2;
  input["stems2"] = in.stems2;
  PutScoringJson(input, in.scoring);
  // The coordinates are stored as the shortest decimals of the floats, so Score reads back exactly
  // the values that PairInputDifference compares with !=.
  input["point"] = {ShortestDecimalOf(in.x), ShortestDecimalOf(in.y)};
  // Empty rows mean the pair has no reference, so the key is left out and the reader leaves both
  // rows empty.
  if (!in.referenceTop.empty()) input["reference"] = {in.referenceTop, in.referenceBottom};
  Json out;
  out["pair"] = s.pair;
  out["rna1"] = s.rna1;
  out["rna2"] = s.rna2;
  out["member1"] = s.member1;
  out["member2"] = s.member2;
  out["length1"] = s.length1;
  out["length2"] = s.length2;
  out["polygons"] = s.polygons;
  out["probes"] = s.probes;
  out["seconds"] = s.seconds;
  out["incomplete"] = s.incomplete;
  out["certified"] = s.certified;
  out["robustness"] = {{"share", s.robustness},
                       {"polygon", s.pointPolygon},
                       {"optimal_at_point", s.optimalAtPoint}};
  if (s.hasReference) {
    out["agreement"] = {{"best", Optional(s.bestAgreement)},
                        {"polygon", s.agreementPolygon},
                        {"near_best_share", Optional(s.nearBestShare)}};
  }
  out["input"] = std::move(input);
  if (!s.files.empty()) {
    Json files = Json::object();
    for (const auto& [name, digest] : s.files) files[name] = digest;
    out["files"] = std::move(files);
  }
  // This must stay the last key added, because the reader erases only "check" and rehashes
  // everything else in the order it was written.
  out["check"] = Sha256Hex(CheckedText(out));
  return JsonText(out, 1);
}

PairSummary ReadPairSummaryJson(std::string_view text) {
  try {
    // A parse error is a json exception and is rewrapped by the catch below.
    Json j = Json::parse(text);
    const Json& in = j.at("input");
    PairSummary s;
    s.pair = j.at("pair").get<std::string>();
    s.rna1 = j.at("rna1").get<std::string>();
    s.rna2 = j.at("rna2").get<std::string>();
    s.member1 = j.at("member1").get<std::string>();
    s.member2 = j.at("member2").get<std::string>();
    s.length1 = Whole<int>(j, "length1");
    s.length2 = Whole<int>(j, "length2");
    // "polygons" is read before the polygon numbers below, because each of them is bounded by it
    // (0 meaning none).
    s.polygons = Whole<int>(j, "polygons");
    s.probes = Whole<long>(j, "probes");
    s.seconds = Real(j.at("seconds"), "seconds", 0.0, std::numeric_limits<double>::max());
    s.incomplete = j.at("incomplete").get<bool>();
    // Records written before the certificate existed are not certified.
    if (const auto c = j.find("certified"); c != j.end()) s.certified = c->get<bool>();
    const Json& robustness = j.at("robustness");
    s.robustness = Real(robustness.at("share"), "share", 0.0, 1.0);
    s.pointPolygon = Whole<int>(robustness, "polygon", 0, s.polygons);
    s.optimalAtPoint = Whole<int>(robustness, "optimal_at_point", 0, s.polygons);
    // The key's presence alone sets hasReference, which mirrors the writer, who writes the key
    // only in that case.
    if (const auto a = j.find("agreement"); a != j.end()) {
      s.hasReference = true;
      s.bestAgreement = OptionalShare(a->at("best"), "best");
      s.agreementPolygon = Whole<int>(*a, "polygon", 0, s.polygons);
      s.nearBestShare = OptionalShare(a->at("near_best_share"), "near_best_share");
    }
    PairInput& p = s.input;
    p.bases1 = in.at("bases1").get<std::string>();
    p.stems1 = in.at("stems1").get<std::string>();
    p.bases2 = in.at("bases2").get<std::string>();
    p.stems2 = in.at("stems2").get<std::string>();
    // The lengths cannot be negative, since Whole checked them from 0, so the cast to size_t is
    // exact. A length1 of 5 with the bases "ACGU" is rejected.
    if (static_cast<size_t>(s.length1) != p.bases1.size() || static_cast<size_t>(s.length2) != p.bases2.size()) {
      throw InputError("\"length1\" and \"length2\" are not the lengths of the stored bases");
    }
    // The readers given here take a fixed score as a single number and a range as an array [from,
    // to]. A shorter array makes at() throw. ScoringFromJson's own InputError for a bad mode or
    // plane passes through unchanged.
    p.scoring = ScoringFromJson(
        in, [](const Json& o, const char* name) { return Score(o.at(name), name); },
        [](const Json& o, const char* name, float& from, float& to) {
          from = Score(o.at(name).at(0), name);
          to = Score(o.at(name).at(1), name);
        });
    p.x = Score(in.at("point").at(0), "point");
    p.y = Score(in.at("point").at(1), "point");
    if (const auto r = in.find("reference"); r != in.end()) {
      p.referenceTop = r->at(0).get<std::string>();
      p.referenceBottom = r->at(1).get<std::string>();
    }
    if (const auto f = j.find("files"); f != j.end()) {
      for (const auto& [name, digest] : f->items()) s.files.emplace_back(name, digest.get<std::string>());
    }
    // The check is compared last, so a malformed field reports its own error before any digest
    // mismatch is raised.
    const auto check = j.find("check");
    if (check == j.end()) throw InputError("the record has no \"check\" (it was written without one)");
    const std::string stored = check->get<std::string>();
    j.erase("check");
    if (stored != Sha256Hex(CheckedText(j))) {
      throw InputError("the record does not match its \"check\" (it was edited or damaged)");
    }
    return s;
  } catch (const nlohmann::json::exception& e) {
    throw InputError(std::string("not a pair summary: ") + e.what());
  }
}

// Tests in a fixed order and reports only the first difference it finds: the structures, the mode,
// the plane, the fixed scores, the ranges, the point, then the reference. The plane is compared
// first, so the later steps compare the same score kinds on both sides. For example: "the point
// (--at): 0.5,1 there, 1,1 now".
std::optional<std::string> PairInputDifference(const PairInput& stored, const PairInput& now) {
  const auto pair = [](float a, float b) { return ScoreTextOf(a) + "," + ScoreTextOf(b); };
  const auto differs = [](const std::string& what, const std::string& there, const std::string& here) {
    return what + ": " + there + " there, " + here + " now";
  };
  if (stored.bases1 != now.bases1 || stored.stems1 != now.stems1) return std::string("the first structure differs");
  if (stored.bases2 != now.bases2 || stored.stems2 != now.stems2) return std::string("the second structure differs");
  const ScoringModel& there = stored.scoring;
  const ScoringModel& here = now.scoring;
  if (there.mode != here.mode) {
    return differs("the alignment mode", AlignmentModeName(there.mode), AlignmentModeName(here.mode));
  }
  if (there.plane != here.plane) {
    const auto plane = [](const Plane& p) {
      return std::string(ScoreKindName(p.x)) + " x " + ScoreKindName(p.y);
    };
    return differs("the plane", plane(there.plane), plane(here.plane));
  }
  for (const ScoreKind kind : kScoreKinds) {
    // Kinds spanned by the plane are skipped, because their fixed values are neither stored nor
    // used. Floats are compared exactly.
    if (!here.plane.Spans(kind) && there.fixed.Of(kind) != here.fixed.Of(kind)) {
      return differs(std::string("the ") + ScoreKindName(kind) + " score", ScoreTextOf(there.fixed.Of(kind)),
                     ScoreTextOf(here.fixed.Of(kind)));
    }
  }
  for (const ScoreKind kind : {here.plane.x, here.plane.y}) {
    const ScoreRange &a = there.RangeOf(kind), &b = here.RangeOf(kind);
    if (a != b) {
      return differs(std::string("the ") + ScoreKindName(kind) + " score range", pair(a.from, a.to),
                     pair(b.from, b.to));
    }
  }
  if (stored.x != now.x || stored.y != now.y) {
    return differs("the point (--at)", pair(stored.x, stored.y), pair(now.x, now.y));
  }
  if (stored.referenceTop != now.referenceTop || stored.referenceBottom != now.referenceBottom) {
    // An empty top row marks a pair without a reference, which tells "none" apart from a different
    // reference.
    if (stored.referenceTop.empty()) return std::string("the reference alignment: none there, one now");
    if (now.referenceTop.empty()) return std::string("the reference alignment: one there, none now");
    return std::string("the reference alignment differs");
  }
  return std::nullopt;
}

}  // namespace zenphal
