/*
 * Writes and reads the .zenph JSON form of a computation input. Writing emits the fields in a
 * fixed order through ordered_json, adds a structure's name only when it has one, writes the
 * scores through PutScoringJson, and adds the reference only when there is one. Reading parses the
 * text, checks the format and version, then reads both structures, then the scores, and then the
 * optional reference. For the scores, NumberValue and ReadRange are handed to ScoringFromJson as
 * its readers. Every failure becomes an InputError that names the field at fault.
 */
#include "computation/document_file.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "engine/rna_structure.h"
#include "formats/score_text.h"
#include "output/json.h"

namespace zenphal {
namespace {

constexpr const char* kFormat = "ZENPH document";
constexpr int kVersion = 1;

// Every field read below goes through this lookup, so a missing field is always reported by name.
const nlohmann::json& Field(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) throw InputError(std::string("the field \"") + name + "\" is missing");
  return *it;
}

std::string StringField(const nlohmann::json& object, const char* name) {
  const nlohmann::json& v = Field(object, name);
  if (!v.is_string()) throw InputError(std::string("the field \"") + name + "\" is not a text");
  return v.get<std::string>();
}

float NumberValue(const nlohmann::json& v, const char* name) {
  if (!v.is_number()) throw InputError(std::string("the field \"") + name + "\" is not a number");
  const double number = v.get<double>();
  // The dialogs accept only non-negative decimal numbers with at most nine
  // digits before the point; so does the file. The largest such text,
  // 999999999.999999999, reads as the float 1e9, which is written 1000000000.
  if (!std::isfinite(number) || number < 0.0) {
    throw InputError(std::string("the field \"") + name + "\" is not a score of 0 or more");
  }
  // The upper bound is kLargestScore. Together with the checks above, this means only a finite,
  // non-negative value within range reaches the narrowing cast.
  if (number > static_cast<double>(kLargestScore)) {
    throw InputError(std::string("the field \"") + name + "\" is larger than a score can be (at most 9 digits "
                     "before the point, as in the dialogs)");
  }
  return static_cast<float>(number);
}

void ReadRange(const nlohmann::json& object, const char* name, float& from, float& to) {
  const nlohmann::json& v = Field(object, name);
  // Needs exactly two entries, read as from then to; [0, 2] gives from 0 and to 2. Whether from
  // lies below to is not checked here.
  if (!v.is_array() || v.size() != 2) throw InputError(std::string("the field \"") + name + "\" is not two numbers");
  from = NumberValue(v[0], name);
  to = NumberValue(v[1], name);
}

// The structure keeps its stem text as stored: the reports print it so.
void ReadStructure(const nlohmann::json& object, const char* name, SecondaryStructure& structure) {
  const nlohmann::json& v = Field(object, name);
  if (!v.is_object()) throw InputError(std::string("the field \"") + name + "\" is not an object");
  std::string bases = StringField(v, "bases");
  std::string stems = StringField(v, "stems");
  // The stem text is checked before the structure is built, so the error names both "stems" and
  // the structure's field.
  if (auto problem = StemTextProblem(stems)) {
    throw InputError(std::string("the field \"stems\" of \"") + name + "\": " + *problem);
  }
  std::string structureName;  // optional: written when the structure has a name
  if (v.contains("name")) {
    // A present but non-text name is refused rather than ignored.
    if (!v["name"].is_string()) throw InputError(std::string("the field \"name\" of \"") + name + "\" is not a text");
    structureName = v["name"].get<std::string>();
  }
  structure = StructureFromTexts(std::move(bases), std::move(stems), std::move(structureName));
}

PairwiseReference ReferenceFromJson(const nlohmann::json& v) {
  if (!v.is_object()) throw InputError("the field \"reference\" is not an object");
  PairwiseReference r;
  // Any missing or mistyped inner field is rewrapped so that the message places it inside
  // "reference".
  try {
    r.file = StringField(v, "file");
    r.family = StringField(v, "family");
    r.member1 = StringField(v, "member1");
    r.member2 = StringField(v, "member2");
    r.top = StringField(v, "top");
    r.bottom = StringField(v, "bottom");
  } catch (const InputError& e) {
    throw InputError(std::string("in the field \"reference\": ") + e.what());
  }
  return r;
}

}  // namespace

std::string DocumentToJson(const ComputationInput& in) {
  nlohmann::ordered_json out;
  out["format"] = kFormat;
  out["version"] = kVersion;
  out["rna1"] = {{"bases", in.first.bases}, {"stems", in.first.StemText()}};
  out["rna2"] = {{"bases", in.second.bases}, {"stems", in.second.StemText()}};
  if (!in.first.name.empty()) out["rna1"]["name"] = in.first.name;
  if (!in.second.name.empty()) out["rna2"]["name"] = in.second.name;
  PutScoringJson(out, in.scoring);
  if (in.reference) out["reference"] = PairwiseReferenceJson(*in.reference);
  // Indents by two spaces and does not escape non-ASCII text. Invalid UTF-8 is replaced instead of
  // throwing, and the text ends in a newline.
  return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

ComputationInput DocumentFromJson(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::out_of_range& e) {
    // "number overflow parsing '1e400'": a number no double holds, in an
    // otherwise sound JSON text; name it.
    const std::string what = e.what();
    // 24 is the length of the prefix searched for, so the substring that follows is the number
    // text itself, such as '1e400'.
    const size_t at = what.find("number overflow parsing ");
    if (at == std::string::npos) throw InputError("it is not a JSON text");
    throw InputError("it holds a number too large to read: " + what.substr(at + 24));
  } catch (const nlohmann::json::exception&) {
    throw InputError("it is not a JSON text");
  }
  // contains is tested before operator[], so the lookup on this non-const object never inserts a
  // null "format" field.
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat) {
    throw InputError("it does not say it is a ZENPH document");
  }
  const nlohmann::json& version = Field(doc, "version");
  // Compared as a 64-bit number: 4294967297 is not version 1.
  if (!version.is_number_integer() || version.get<int64_t>() != kVersion) {
    throw InputError("it is of a version this program does not know");
  }
  ComputationInput in;
  ReadStructure(doc, "rna1", in.first);
  ReadStructure(doc, "rna2", in.second);
  // Single scores go through the same Field and NumberValue checks as the range ends.
  in.scoring = ScoringFromJson(
      doc, [](const nlohmann::json& o, const char* name) { return NumberValue(Field(o, name), name); }, ReadRange);
  if (const auto it = doc.find("reference"); it != doc.end()) {
    // The reference is checked only after both structures are read, because CheckReference
    // compares it with their bases.
    in.reference = ReferenceFromJson(*it);
    try {
      CheckReference(in);
    } catch (const InputError& e) {
      throw InputError(std::string("the field \"reference\" does not fit its structures: ") + e.what());
    }
  }
  return in;
}

}  // namespace zenphal
