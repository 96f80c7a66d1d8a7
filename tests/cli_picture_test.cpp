// `zenphal-cli decompose --svg/--png/--label`: the pictures it writes without
// a display, compared with the picture drawn here for the same decomposition,
// and its exit codes and messages for files it cannot write.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QXmlStreamReader>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_support.h"
#include "decomposition/decomposition.h"
#include "engine/aligner.h"
#include "engine/rna_structure.h"
#include "render/frame_mapping.h"
#include "render/picture_export.h"
#include "formats/example_table.h"

using namespace zenphal;

namespace {

using zenphal::testing::ReadFile;
using zenphal::testing::TempPath;
using Result = zenphal::testing::CliResult;

// Runs the CLI with no display and a platform that would need one: the
// pictures must not depend on either.
Result RunCli(const std::string& args) {
  return zenphal::testing::RunCli(args, "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ");
}

// The toy examples' decomposition on the default rectangle, computed here.
struct ToyDecomposition {
  CRnaStructure first{ExampleTable()[0].bases, ExampleTable()[0].stems};
  CRnaStructure second{ExampleTable()[1].bases, ExampleTable()[1].stems};
  CAligner aligner{first, second, ScoringModel::WithMatchAndIndel(1.0f, 0.5f)};
  CDecomposition decomposition;
  ToyDecomposition() {
    decomposition.Init(0, 2, 0, 2);
    decomposition.SetAligner(&aligner);
    decomposition.Run();
  }
};

using Line = std::pair<PixelPoint, PixelPoint>;

// The SVG's lines in document order (<polyline> ends; a <circle> is a line
// whose ends share a pixel) and its texts.
struct SvgContent {
  std::vector<Line> lines;
  std::vector<std::string> texts;
  std::string error;
};

SvgContent ParseSvg(const std::string& svg) {
  SvgContent content;
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    if (xml.name() == QLatin1String("polyline")) {
      const QStringList points = a.value("points").toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
      const auto point = [](const QString& p) {
        return PixelPoint{p.section(QLatin1Char(','), 0, 0).toInt(), p.section(QLatin1Char(','), 1, 1).toInt()};
      };
      if (points.size() == 2) content.lines.emplace_back(point(points[0]), point(points[1]));
      else content.error = "a polyline of " + std::to_string(points.size()) + " points";
    } else if (xml.name() == QLatin1String("circle")) {
      const PixelPoint c{a.value("cx").toInt(), a.value("cy").toInt()};
      content.lines.emplace_back(c, c);
    } else if (xml.name() == QLatin1String("text")) {
      content.texts.push_back(xml.readElementText().toStdString());
    }
  }
  if (xml.hasError()) content.error = xml.errorString().toStdString();
  return content;
}

// The edges of the CLI's JSON in pixels, in list order.
std::vector<Line> JsonEdgeLines(const nlohmann::json& j) {
  const ParameterRectangle r{j["mismatch_range"][0].get<float>(), j["gap_range"][0].get<float>(),
                             j["mismatch_range"][1].get<float>(), j["gap_range"][1].get<float>()};
  std::vector<Line> lines;
  for (const auto& polygon : j["polygons"]) {
    for (const auto& e : polygon["edges"]) {
      lines.emplace_back(ParameterToPixel(r, e[0].get<float>(), e[1].get<float>()),
                         ParameterToPixel(r, e[2].get<float>(), e[3].get<float>()));
    }
  }
  return lines;
}

bool SameImage(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

constexpr size_t kArrowLines = 6;

}  // namespace

TEST(CliPictures, WritesTheViewsPictureWithoutADisplay) {
  const std::string svg = TempPath("toy.svg"), png = TempPath("toy.png"), json = TempPath("toy.json");
  const Result r = RunCli("decompose example:1 example:2 -q --svg " + svg + " --png " + png + " --json " + json);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, RunCli("decompose example:1 example:2 -q").out);  // the report as without pictures

  // One line per listed edge, after the axis arrows, in list order.
  const auto j = nlohmann::json::parse(ReadFile(json));
  const std::vector<Line> edges = JsonEdgeLines(j);
  ASSERT_EQ(edges.size(), 39u);  // 11 polygons
  const SvgContent content = ParseSvg(ReadFile(svg));
  ASSERT_EQ(content.error, "");
  ASSERT_EQ(content.lines.size(), kArrowLines + edges.size());
  EXPECT_EQ(content.lines[0], Line({100, 50}, {100, 25}));
  EXPECT_TRUE(std::equal(edges.begin(), edges.end(), content.lines.begin() + kArrowLines));
  EXPECT_EQ(content.texts.size(), 11u);
  EXPECT_EQ(content.texts[3], "Attention:");

  // The PNG is the picture drawn here for the same decomposition.
  const ToyDecomposition toy;
  ASSERT_EQ(toy.decomposition.PolygonCount(), static_cast<int>(j["polygons"].size()));
  const QImage written(QString::fromStdString(png));
  ASSERT_FALSE(written.isNull());
  EXPECT_TRUE(SameImage(written, DecompositionImage(toy.decomposition, QGuiApplication::font(), false)));
}

TEST(CliPictures, LabelsNumberThePolygonsAsTheReportDoes) {
  const std::string svg = TempPath("labelled.svg"), png = TempPath("labelled.png");
  const Result r = RunCli("decompose example:1 example:2 -q --mismatch 0,2.5 --label --svg " + svg + " --png " + png);
  ASSERT_EQ(r.status, 0) << r.err;
  CRnaStructure first(ExampleTable()[0].bases, ExampleTable()[0].stems);
  CRnaStructure second(ExampleTable()[1].bases, ExampleTable()[1].stems);
  CAligner aligner(first, second, ScoringModel::WithMatchAndIndel(1.0f, 0.5f));
  CDecomposition d;
  d.Init(0, 2.5f, 0, 2);
  d.SetAligner(&aligner);
  d.Run();
  const int n = d.PolygonCount();
  EXPECT_NE(r.out.find("There are " + std::to_string(n) + " optimal alignments"), std::string::npos);

  const SvgContent content = ParseSvg(ReadFile(svg));
  ASSERT_EQ(content.error, "");
  std::vector<std::string> expected;
  for (int k = 1; k <= n; ++k) expected.push_back(std::to_string(k));
  for (const char* range : {"0", "2", "0", "2.500"}) expected.push_back(range);  // gap from, to; mismatch from, to
  ASSERT_EQ(content.texts.size(), 11 + expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), content.texts.begin() + 11));

  EXPECT_TRUE(SameImage(QImage(QString::fromStdString(png)), DecompositionImage(d, QGuiApplication::font(), true)));
  EXPECT_FALSE(SameImage(QImage(QString::fromStdString(png)), DecompositionImage(d, QGuiApplication::font(), false)));
}

TEST(CliPictures, FilesThatCannotBeWrittenExitTwoNamingThem) {
  const std::string missing = TempPath("no-such-folder/toy.png");
  Result r = RunCli("decompose example:1 example:2 -q --png " + missing);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zenphal-cli: " + missing + ": cannot create: No such file or directory\n");
  EXPECT_EQ(r.out, "");  // no report after a failed picture

  const std::string folder = TempPath("a-folder.svg");
  std::filesystem::create_directories(folder);
  r = RunCli("decompose example:1 example:2 -q --svg " + folder);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("zenphal-cli: " + folder + ": cannot create: ", 0), 0u) << r.err;

  r = RunCli("decompose example:1 example:2 -q --label");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zenphal-cli: --label: the labels go on a picture; give --svg FILE or --png FILE as well\n");
  const std::string same = TempPath("same");
  r = RunCli("decompose example:1 example:2 -q --svg " + same + " --png " + same);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zenphal-cli: --svg and --png name the same file, " + same + "; give each output a file of its own\n");
  r = RunCli("decompose example:1 example:2 -q --report " + same + " --json " + same);
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(std::filesystem::exists(same));
  r = RunCli("decompose example:1 example:2 -q --png");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--png"), std::string::npos) << r.err;
}

// For publication: the click instructions left out, the picture scaled, the
// texts at another size; each the picture drawn here with the same options,
// and each refused without a picture to apply to.
TEST(CliPictures, PublicationOptionsShapeThePicture) {
  const ToyDecomposition toy;
  const QFont font = QGuiApplication::font();
  const std::string plainSvg = TempPath("plain.svg"), plainPng = TempPath("plain.png");
  ASSERT_EQ(RunCli("decompose example:1 example:2 -q --svg " + plainSvg + " --png " + plainPng).status, 0);
  const SvgContent plain = ParseSvg(ReadFile(plainSvg));
  const QImage plainImage(QString::fromStdString(plainPng));

  // Without instructions: the three captions and every line, the width up to the plot's.
  const std::string svg = TempPath("bare.svg"), png = TempPath("bare.png");
  Result r = RunCli("decompose example:1 example:2 -q --no-instructions --svg " + svg + " --png " + png);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bareText = ReadFile(svg);
  EXPECT_EQ(bareText.find("Attention:"), std::string::npos);
  EXPECT_EQ(bareText.find("click"), std::string::npos);
  const SvgContent bare = ParseSvg(bareText);
  EXPECT_EQ(bare.texts, std::vector<std::string>(plain.texts.begin(), plain.texts.begin() + 3));
  EXPECT_EQ(bare.lines, plain.lines);
  PictureOptions options;
  options.noInstructions = true;
  const QImage bareImage(QString::fromStdString(png));
  EXPECT_TRUE(SameImage(bareImage, DecompositionImage(toy.decomposition, font, options)));
  EXPECT_LT(bareImage.width(), plainImage.width());
  EXPECT_EQ(bareImage.height(), plainImage.height());
  // Left of the note's column (x 630) the plain picture's, pixel for pixel.
  EXPECT_TRUE(SameImage(bareImage.copy(0, 0, 630, bareImage.height()), plainImage.copy(0, 0, 630, bareImage.height())));

  // A scale of 2: twice the pixels; the SVG states twice the size over the same view box.
  r = RunCli("decompose example:1 example:2 -q --scale 2 --svg " + svg + " --png " + png);
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage doubled(QString::fromStdString(png));
  EXPECT_EQ(doubled.size(), plainImage.size() * 2);
  options = {};
  options.scale = 2.0;
  EXPECT_TRUE(SameImage(doubled, DecompositionImage(toy.decomposition, font, options)));
  const auto attribute = [](const std::string& text, const std::string& name) {
    const size_t at = text.find(name + "=\"");
    if (at == std::string::npos) return std::string();
    const size_t from = at + name.size() + 2;
    return text.substr(from, text.find('"', from) - from);
  };
  const std::string plainText = ReadFile(plainSvg), doubledText = ReadFile(svg);
  EXPECT_EQ(attribute(doubledText, "viewBox"), attribute(plainText, "viewBox"));
  const auto millimetres = [&](const std::string& text, const char* name) {
    return std::stod(attribute(text, std::string(" ") + name));
  };
  EXPECT_NEAR(millimetres(doubledText, "width"), 2 * millimetres(plainText, "width"), 0.01);
  EXPECT_NEAR(millimetres(doubledText, "height"), 2 * millimetres(plainText, "height"), 0.01);
  EXPECT_EQ(ParseSvg(doubledText).lines, plain.lines);

  // Texts at 18 points: every text's font size in the SVG twice that of 9 points.
  const std::string nine = TempPath("nine.svg");
  ASSERT_EQ(RunCli("decompose example:1 example:2 -q --font-size 9 --svg " + nine).status, 0);
  r = RunCli("decompose example:1 example:2 -q --font-size 18 --svg " + svg + " --png " + png);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string large = attribute(ReadFile(svg), "font-size"), small = attribute(ReadFile(nine), "font-size");
  ASSERT_FALSE(small.empty());
  EXPECT_NEAR(std::stod(large), 2 * std::stod(small), 0.01) << large << " " << small;
  EXPECT_EQ(ParseSvg(ReadFile(svg)).texts, plain.texts);
  options = {};
  options.fontSize = 18.0;
  EXPECT_TRUE(SameImage(QImage(QString::fromStdString(png)), DecompositionImage(toy.decomposition, font, options)));
  EXPECT_GT(QImage(QString::fromStdString(png)).width(), plainImage.width());  // the wider captions fit

  // Only with a picture, and only in range, before any work.
  for (const auto& [option, message] :
       {std::pair{"--no-instructions", "--no-instructions: the instructions are left out"},
        std::pair{"--scale 2", "--scale: the scale applies"},
        std::pair{"--font-size 12", "--font-size: the font size applies"}}) {
    r = RunCli(std::string("decompose example:1 example:2 -q ") + option);
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(r.err, "zenphal-cli: " + std::string(message) +
                         " on a picture; give --svg FILE or --png FILE as well\n");
    EXPECT_EQ(r.out, "");
  }
  for (const char* option : {"--scale 0", "--scale 9", "--font-size 3", "--font-size 100", "--scale x"}) {
    r = RunCli(std::string("decompose example:1 example:2 -q --png ") + png + " " + option);
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.err.find(std::string(option).substr(0, std::string(option).find(' '))), std::string::npos) << r.err;
  }
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Pictures drawn here need fonts, and so a GUI application, but no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

// The column-robustness picture: SVG or PNG by the suffix, the structures'
// names and bases in it; any other suffix refused before any work.
TEST(CliPictures, RobustnessPictureBySuffix) {
  const std::string svg = TempPath("robust.svg"), png = TempPath("robust.png"), json = TempPath("robust.json");
  const Result r = RunCli("decompose example:5 example:6 -q --robustness " + svg + " --json " + json);
  ASSERT_EQ(r.status, 0) << r.err;
  const SvgContent content = ParseSvg(ReadFile(svg));
  ASSERT_EQ(content.error, "");
  ASSERT_FALSE(content.texts.empty());
  EXPECT_EQ(content.texts[0], "Column robustness: where each base keeps its most frequent partner");
  // One text per base (and per bracket): both sequences' letters are there.
  const auto j = nlohmann::json::parse(ReadFile(json));
  const size_t bases = j["column_robustness"]["first"].size() + j["column_robustness"]["second"].size();
  EXPECT_GT(content.texts.size(), bases);
  ASSERT_EQ(RunCli("decompose example:5 example:6 -q --robustness " + png).status, 0);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 400);

  const std::string txt = TempPath("robust.txt"), json2 = TempPath("robust2.json");
  const Result refused = RunCli("decompose example:5 example:6 -q --json " + json2 + " --robustness " + txt);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--robustness " + txt + ": give a file name ending in .svg or .png"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(json2));
}
