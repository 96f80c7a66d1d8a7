// The decomposition's web page: one file that needs nothing else, whose
// embedded data is the decomposition's JSON, and whose texts cannot end its
// script early. (What its script does in a browser: tests/browser/.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "decomposition/regions.h"
#include "engine/errors.h"
#include "formats/structure_source.h"
#include "output/html_page.h"
#include "output/json.h"

namespace zenphal {
namespace {

constexpr std::string_view kDataStart = "<script type=\"application/json\" id=\"page-data\">";

nlohmann::json EmbeddedData(const std::string& html) {
  const size_t from = html.find(kDataStart);
  EXPECT_NE(from, std::string::npos);
  const size_t start = from + kDataStart.size();
  const size_t end = html.find("</script>", start);
  EXPECT_NE(end, std::string::npos);
  return nlohmann::json::parse(html.substr(start, end - start));
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

void ExpectSelfContained(const std::string& html, size_t scripts = 2) {
  for (const char* outside : {"http:", "https:", "src=", "<link", "@import", "url(", "fetch(", "XMLHttpRequest"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  // The data script and the page's script (the summary's page: its script
  // alone), nothing more.
  EXPECT_EQ(Count(html, "<script"), scripts);
  EXPECT_EQ(Count(html, "</script>"), scripts);
}

// The tRNAs of the example table (example:5 and example:6) on the default
// rectangle: the data the page embeds is the JSON's, polygon by polygon,
// without the search's edges; one SVG polygon per region with an area.
TEST(HtmlPage, EmbedsTheDecompositionJsonAndNeedsNothingElse) {
  ComputationInput input;
  SetStructures(input, LoadStructureSource("example:5"), LoadStructureSource("example:6"));
  Computation c(input);
  c.Run();
  const std::string html = DecompositionHtmlText(c);
  ExpectSelfContained(html);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);

  const nlohmann::json data = EmbeddedData(html);
  const nlohmann::json document = nlohmann::json::parse(DecompositionJsonText(c));
  const nlohmann::json& polygons = data["decomposition"]["polygons"];
  ASSERT_EQ(polygons.size(), document["polygons"].size());
  ASSERT_GT(polygons.size(), 3u);
  size_t drawn = 0;
  for (size_t i = 0; i < polygons.size(); ++i) {
    nlohmann::json expected = document["polygons"][i];
    for (const char* key : {"edges", "witness", "side_flags"}) expected.erase(key);
    EXPECT_EQ(polygons[i], expected) << "polygon " << i;
    if (expected["vertices"].size() >= 3) ++drawn;
  }
  EXPECT_EQ(Count(html, "<polygon class=\"region\""), drawn);
  for (const char* key : {"match", "indel", "mismatch_range", "gap_range", "column_robustness", "names"}) {
    EXPECT_EQ(data["decomposition"][key], document[key]) << key;
  }
  // Neighbouring regions never share a colour.
  const std::vector<Region>& regions = c.Result().regions;
  for (size_t i = 0; i < regions.size(); ++i) {
    for (const int j : regions[i].neighbours) EXPECT_NE(data["colours"][i], data["colours"][j]) << i << " " << j;
  }
  EXPECT_EQ(data["structures"][0]["bases"], c.First().sequence);
  EXPECT_EQ(data["structures"][1]["pairs"], AnnotatedPairsLine(c.Second()));
  EXPECT_NE(html.find("Mismatch score</text>"), std::string::npos);
  EXPECT_NE(html.find("Gap score</text>"), std::string::npos);
}

// "A" against "C": names that hold markup are escaped in the page and
// arrive unchanged in the data; rows that do not spell the structures are
// refused.
TEST(HtmlPage, TextsCannotEndTheScriptAndRowsMustSpellTheStructures) {
  ComputationInput input;
  input.first.bases = "A";
  input.second.bases = "C";
  Computation c(input);
  c.Run();
  DecompositionPage page;
  page.document = DecompositionJson(c.Decomposition(), c.Input().scoring, nullptr, &c.Result().cells);
  const std::string name = "a</script><script>alert(1)</script>&<!--";
  page.first = {name, &c.First()};
  page.second = {"b", &c.Second()};
  const std::string html = DecompositionHtml(page);
  ExpectSelfContained(html);
  EXPECT_EQ(html.find("alert(1)</script>"), std::string::npos);
  EXPECT_NE(html.find("a&lt;/script&gt;&lt;script&gt;alert(1)"), std::string::npos);
  const nlohmann::json data = EmbeddedData(html);
  EXPECT_EQ(data["structures"][0]["name"], name);
  EXPECT_EQ(data["colours"].size(), 2u);

  std::swap(page.first, page.second);
  EXPECT_THROW(DecompositionHtml(page), InputError);
}

// The summary's page: a row per line of the table, texts escaped, the first
// field linking the pair's page; addresses percent-encoded.
TEST(HtmlPage, TheSummaryPageHoldsTheTableAndLinksEachPair) {
  const std::string table = "pair\tpolygons\tnote\na~b\t12\t<x>\nc d#1\t3\t\n";
  const std::string html = SummaryTableHtml(table, {"a~b.html", PathAddress("c d#1.html")}, "Pairs & more");
  ExpectSelfContained(html, 1);
  EXPECT_NE(html.find("<title>Pairs &amp; more</title>"), std::string::npos);
  EXPECT_NE(html.find("<th scope=\"col\">pair</th><th scope=\"col\">polygons</th><th scope=\"col\">note</th>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><td><a href=\"a~b.html\">a~b</a></td><td class=\"n\">12</td><td>&lt;x&gt;</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<a href=\"c%20d%231.html\">c d#1</a>"), std::string::npos);
  EXPECT_EQ(Count(html, "<tr>"), 3u);
  EXPECT_EQ(PathAddress("sub/x y%.html"), "sub/x%20y%25.html");
}

}  // namespace
}  // namespace zenphal
