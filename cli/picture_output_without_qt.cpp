// The pictures in a build without Qt (ZENPHAL_WITH_QT=OFF): refused, with
// what to do instead.
#include "cli/picture_output.h"
#include "engine/errors.h"

namespace zenphal::cli {

// Always false in this build, so every picture option is refused.
bool PicturesAvailable() { return false; }

// Throws whatever text it is given, naming the options first in the message.
void CheckPicturesAvailable(const std::string& options) {
  throw InputError(options + ": this zenphal-cli was built without Qt (ZENPHAL_WITH_QT=OFF), which draws the "
                   "pictures; write the decomposition with --json or --report, or use a build with Qt");
}

void StageDecompositionPictures(OutputSet&, const CDecomposition&, const std::vector<Region>&, const std::string& svgPath,
                                const std::string& pngPath, const PictureOptions&) {
  if (svgPath.empty() && pngPath.empty()) return;
  // When both files are asked for, the message names only --svg, because the SVG path is tested
  // first.
  CheckPicturesAvailable(!svgPath.empty() ? "--svg" : "--png");
}

// Refuses every path given, before its suffix is looked at.
void CheckRobustnessPath(const std::string&) { CheckPicturesAvailable("--robustness"); }

// An empty path asks for no picture, so only a named file is refused.
void StageRobustnessPicture(OutputSet&, const Computation&, const std::string& path) {
  if (!path.empty()) CheckPicturesAvailable("--robustness");
}

}  // namespace zenphal::cli
