/*
 * Draws the decomposition picture for the Qt build. Both formats go through Picture, which renders
 * with a font from OffscreenPictureFont and returns the produced bytes unchanged as a std::string:
 * SVG text or PNG data. PicturesAvailable reports true, which lets _repr_svg_ draw.
 */
#include "python/pictures.h"

#include "decomposition/decomposition.h"
#include "engine/errors.h"
#include "render/offscreen_gui.h"
#include "render/picture_export.h"

namespace zenphal::python {
namespace {

std::string Picture(PictureFormat format, const CDecomposition& d, const std::vector<Region>& regions,
                    const PictureOptions& options) {
  // The regions are passed by address, and the picture draws whatever regions the caller's run
  // produced.
  const QByteArray bytes = DecompositionPicture(format, d, OffscreenPictureFont("zenphal"), options, &regions);
  return bytes.toStdString();
}

}  // namespace

std::string PictureSvg(const CDecomposition& d, const std::vector<Region>& regions, const PictureOptions& options) {
  return Picture(PictureFormat::kSvg, d, regions, options);
}
std::string PicturePng(const CDecomposition& d, const std::vector<Region>& regions, const PictureOptions& options) {
  return Picture(PictureFormat::kPng, d, regions, options);
}

bool PicturesAvailable() { return true; }

}  // namespace zenphal::python
