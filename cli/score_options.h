#pragma once
// The score options of align, decompose and batch: --plane and the four
// scores, read into one scoring model.
#include <CLI/CLI.hpp>
#include <array>
#include <string>

#include "computation/input.h"

namespace zenphal::cli {

// The score options as given: --plane X,Y and the four scores, each a range
// FROM,TO on the plane and one value off it (align takes the plane's two
// from --at). The texts hold the defaults of the mismatch x gap plane.
struct ScoreOptions {
  std::string plane = "mismatch,gap";
  std::string match = kDefaultMatchText;
  std::string mismatch = std::string(kDefaultRangeFromText) + "," + kDefaultRangeToText;
  std::string indel = kDefaultIndelText;
  std::string gap = std::string(kDefaultRangeFromText) + "," + kDefaultRangeToText;
  // --ends: "global" or "free".
  std::string ends = "global";
  // Each score's option once registered, in score order: whether it was given.
  std::array<const CLI::Option*, 4> options{};

  std::string& Text(ScoreKind kind);
  const std::string& Text(ScoreKind kind) const;
  bool Given(ScoreKind kind) const;
};

// Registers --NAME for one score, its text in scores.
void AddScoreOption(CLI::App* command, ScoreOptions& scores, ScoreKind kind, const std::string& help);
// --plane X,Y.
void AddPlaneOption(CLI::App* command, ScoreOptions& scores);
// --ends free|global: the alignment mode.
void AddEndsOption(CLI::App* command, ScoreOptions& scores);

// The scoring model of the options: the mode (--ends), the plane; a score on it a range (with
// ranges; default 0,2), or not given at all (without: align's point gives
// it); a score off it one value (match 1.0 and indel 0.5 by default,
// mismatch and gap required). Throws FieldError or InputError naming the
// option; the ranges are checked (CheckRanges).
ScoringModel ReadScoreOptions(const ScoreOptions& scores, bool ranges);

// The option of a score: "--mismatch".
inline std::string OptionOf(ScoreKind kind) { return std::string("--") + ScoreKindName(kind); }

}  // namespace zenphal::cli
