/*
 * Parses the batch pair list into PairListEntry records and derives file-name stems from pair and
 * member names. ReadPairList walks the lines from formats::SplitLines and skips blank and comment
 * lines. It drops a header only when it is the first remaining line, splits fields with TabFields,
 * and rejects wrong field counts, empty structures and names that PairNameProblem refuses.
 * FileNameToken maps any text to a stem of safe characters. MemberFileTokens builds on it to give
 * each alignment member a distinct token, adding the position first and, where that still clashes,
 * '@' with the position.
 */
#include "formats/pair_list.h"

#include <cctype>
#include <map>

#include "engine/errors.h"
#include "formats/text_lines.h"

namespace zenphal {
namespace {

std::vector<std::string_view> TabFields(std::string_view line) {
  // With no tab, the line is split by formats::Fields. Otherwise each tab-separated field is
  // trimmed, so "a\t\tb" gives three fields with an empty middle one, which ReadPairList rejects
  // as an empty second structure.
  if (line.find('\t') == std::string_view::npos) return formats::Fields(line);
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    const std::string_view field = formats::Trim(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    fields.push_back(field);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  // Tabs at the end of a line (spreadsheets write them) add no fields.
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

bool IsHeader(const std::vector<std::string_view>& f) {
  // Compared case-insensitively: "RNA1\tRna2\tNAME" is a header, but "rna1 rna2 extra" is not.
  const auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  return (f.size() == 2 || f.size() == 3) && lower(f[0]) == "rna1" && lower(f[1]) == "rna2" &&
         (f.size() == 2 || lower(f[2]) == "name");
}

}  // namespace

std::vector<PairListEntry> ReadPairList(std::string_view text) {
  std::vector<PairListEntry> pairs;
  // Stays true until the first line that is neither blank nor a comment, so a header is recognised
  // only there; a later "rna1 rna2" line is read as a pair.
  bool first = true;
  for (const formats::TextLine& line : formats::SplitLines(text)) {
    if (formats::IsBlank(line.text) || formats::IsCommentLine(line.text)) continue;
    const std::vector<std::string_view> f = TabFields(line.text);
    if (first && IsHeader(f)) {
      first = false;
      continue;
    }
    first = false;
    // The count is checked first, so f[0] and f[1] exist for the tests below.
    if (f.size() < 2 || f.size() > 3) {
      throw InputError(formats::AtLine(line.number, "a pair line is two structures and an optional name, separated "
                                                    "by tabs; found " + std::to_string(f.size()) +
                                                    (f.size() == 1 ? " field" : " fields")));
    }
    for (size_t i = 0; i < 2; ++i) {
      if (f[i].empty()) {
        throw InputError(formats::AtLine(line.number, std::string(i == 0 ? "the first" : "the second") +
                                                          " structure is empty"));
      }
    }
    PairListEntry entry{std::string(f[0]), std::string(f[1]), f.size() == 3 ? std::string(f[2]) : "", line.number};
    // A name is checked only when a third field exists. TabFields has already dropped a trailing
    // empty third field, so "a\tb\t" is read as a pair with no name.
    if (f.size() == 3) {
      if (const auto problem = PairNameProblem(entry.name)) {
        throw InputError(formats::AtLine(line.number, "the name " + formats::Quoted(entry.name) + " " + *problem));
      }
    }
    pairs.push_back(std::move(entry));
  }
  return pairs;
}

std::optional<std::string> PairNameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.size() > 200) return "is longer than 200 bytes";
  if (name.front() == '.') return "begins with '.'; such files are hidden";
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/') return "holds '/'; it names files in the output folder, so it cannot hold a folder";
    // Only ASCII control bytes are refused; bytes of 128 and above, such as UTF-8, pass.
    if (u < 32 || u == 127) return "holds a control character";
  }
  return std::nullopt;
}

std::string FileNameToken(std::string_view text) {
  std::string token;
  // The text is cut to its first 100 bytes before mapping, so the token has at most 100 bytes.
  for (const char c : text.substr(0, 100)) {
    const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '+' || c == '-';
    // The < 128 test keeps the token ASCII even where the locale's isalnum accepts higher bytes.
    token.push_back(keep && static_cast<unsigned char>(c) < 128 ? c : '_');
  }
  // Only the first dot changes: "..x" becomes "_.x".
  if (!token.empty() && token.front() == '.') token.front() = '_';
  return token;
}

// positions must be at least as long as names. Example: "s/1", "s_1" and "s_1_1" at positions 0, 1
// and 2 give base tokens s_1, s_1 and s_1_1. The two s_1 become s_1_1 and s_1_2, so s_1_1 now
// occurs twice, and positions 0 and 2 end as s_1@1 and s_1_1@3 while s_1_2 stays.
std::vector<std::string> MemberFileTokens(const std::vector<std::string>& names, const std::vector<size_t>& positions) {
  std::vector<std::string> base, tokens;
  std::map<std::string, int> uses;
  for (const std::string& name : names) ++uses[base.emplace_back(FileNameToken(name))];
  for (size_t k = 0; k < names.size(); ++k) {
    tokens.push_back(uses[base[k]] > 1 ? base[k] + "_" + std::to_string(positions[k] + 1) : base[k]);
  }
  std::map<std::string, int> tokenUses;
  for (const std::string& t : tokens) ++tokenUses[t];
  constexpr std::string_view kRecord = ".summary";
  std::vector<bool> clash(tokens.size());
  for (size_t k = 0; k < tokens.size(); ++k) {
    const std::string& t = tokens[k];
    // "x.summary" clashes when "x" is also a token; only the ".summary" token is marked.
    clash[k] = tokenUses[t] > 1 ||
               (t.ends_with(kRecord) && tokenUses.count(t.substr(0, t.size() - kRecord.size())) > 0);
  }
  for (size_t k = 0; k < tokens.size(); ++k) {
    // Rebuilt from base rather than from the suffixed token, so the result is "x@3" and not
    // "x_3@3".
    if (clash[k]) tokens[k] = base[k] + "@" + std::to_string(positions[k] + 1);
  }
  return tokens;
}

}  // namespace zenphal
