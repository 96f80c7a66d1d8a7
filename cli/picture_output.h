#pragma once
// The decomposition pictures of `zenphal-cli decompose --svg/--png`.
#include <string>
#include <vector>

#include "decomposition/regions.h"
#include "output/picture_options.h"

namespace zenphal {
class CDecomposition;
class Computation;
class OutputSet;
}  // namespace zenphal

namespace zenphal::cli {

// Draws the view's picture of the decomposition for the named files (an
// empty name: none), with what the options add (the publication labels,
// colours, axis values, agreement fills), and stages them in outputs. Starts Qt's GUI side on the "offscreen" platform for the
// fonts, so no display is needed, and only when a picture is asked for.
// regions: the run's (Computation::Result). Throws WriteError for a file
// that cannot be written, and InputError (CheckPicturesAvailable's text) in a
// build without Qt.
void StageDecompositionPictures(OutputSet& outputs, const CDecomposition& decomposition,
                                const std::vector<Region>& regions, const std::string& svgPath,
                                const std::string& pngPath, const PictureOptions& options);

// The column-robustness picture of the computation's run for the named file
// (empty: none), SVG or PNG by its suffix; CheckRobustnessPath throws
// InputError for another suffix (the command checks before any work).
void CheckRobustnessPath(const std::string& path);
void StageRobustnessPicture(OutputSet& outputs, const Computation& computation, const std::string& path);

// Whether this build draws pictures: not when built without Qt
// (ZENPHAL_WITH_QT=OFF).
bool PicturesAvailable();
// Throws InputError saying that this build draws no pictures, naming the
// options asked for ("--svg"), when PicturesAvailable is false; nothing
// otherwise. The commands call it before any work.
void CheckPicturesAvailable(const std::string& options);

}  // namespace zenphal::cli
