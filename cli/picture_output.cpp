/*
 * Stages the decomposition and robustness pictures in a Qt build. Each picture is drawn in memory,
 * using a font from Qt's offscreen platform, and handed to the OutputSet as bytes under its path,
 * so nothing is written to disk here. The availability checks that a build without Qt uses to
 * refuse pictures pass here without doing anything.
 */
#include "cli/picture_output.h"

#include <tuple>

#include "computation/computation.h"
#include "computation/outputs.h"
#include "decomposition/decomposition.h"
#include "engine/errors.h"
#include "output/file_writer.h"
#include "render/offscreen_gui.h"
#include "render/picture_export.h"
#include "render/robustness_picture.h"

namespace zenphal::cli {

void StageDecompositionPictures(OutputSet& outputs, const CDecomposition& d, const std::vector<Region>& regions,
                                const std::string& svgPath, const std::string& pngPath,
                                const PictureOptions& options) {
  // Returning before OffscreenPictureFont means Qt's GUI side is never started when neither file
  // is asked for.
  if (svgPath.empty() && pngPath.empty()) return;
  const QFont font = OffscreenPictureFont("zenphal-cli");
  // Both formats share one font. Each non-empty path gets its own drawing, and the SVG is staged
  // before the PNG.
  const auto stage = [&](const std::string& path, PictureFormat format) {
    if (!path.empty()) outputs.Stage(path, DecompositionPicture(format, d, font, options, &regions).toStdString());
  };
  stage(svgPath, PictureFormat::kSvg);
  stage(pngPath, PictureFormat::kPng);
}

void CheckRobustnessPath(const std::string& path) {
  if (!PictureFormatOfPath(QString::fromStdString(path))) {
    throw InputError("--robustness " + path + ": give a file name ending in .svg or .png");
  }
}

void StageRobustnessPicture(OutputSet& outputs, const Computation& c, const std::string& path) {
  if (path.empty()) return;
  // CheckRobustnessPath throws for any suffix that PictureFormatOfPath does not know, so the
  // optional below always holds a format when it is dereferenced.
  CheckRobustnessPath(path);
  const std::optional<PictureFormat> format = PictureFormatOfPath(QString::fromStdString(path));
  RobustnessPictureInput input;
  input.first = &c.First();
  input.second = &c.Second();
  std::tie(input.firstName, input.secondName) = StructureNames(c);
  input.columns = &c.Result().columns;
  outputs.Stage(path, RobustnessPicture(*format, input, OffscreenPictureFont("zenphal-cli")).toStdString());
}

// In this build this is always true, and the check below accepts any option text.
bool PicturesAvailable() { return true; }

void CheckPicturesAvailable(const std::string&) {}

}  // namespace zenphal::cli
