#pragma once
// The column-robustness picture: each structure's bases in lines of 50 under
// their dot-bracket line, each base on a box coloured by the share of the
// score rectangle where it keeps its most frequent partner (the agreement
// colour scale, dark blue 0 through grey to yellow 1); a base that stands in
// a gap column most often is underlined. The names, lengths and a legend
// above. Needs a QGuiApplication (fonts); works on the "offscreen" platform.
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <string>

#include "agreement/column_robustness.h"
#include "engine/rna_structure.h"
#include "render/picture_export.h"

namespace zenphal {

struct RobustnessPictureInput {
  const CRnaStructure* first = nullptr;
  const CRnaStructure* second = nullptr;
  std::string firstName, secondName;  // empty: "first structure", "second structure"
  const ColumnRobustness* columns = nullptr;
};

// The file contents (PNG, or SVG by Qt's generator). Throws InternalError
// when Qt cannot encode the PNG.
QByteArray RobustnessPicture(PictureFormat format, const RobustnessPictureInput& input, const QFont& font);
QImage RobustnessImage(const RobustnessPictureInput& input, const QFont& font);

}  // namespace zenphal
