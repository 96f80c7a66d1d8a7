/*
 * Extends Qt's file-save dialog with two rows of controls for the exported picture. The
 * constructor sets the filters and the suffix handling, creates the check boxes and spin boxes
 * from the options it is given, and appends both rows to the dialog's grid. After an accepted run,
 * Path, Format and IsWebPage decide from the chosen name and filter what kind of file to write.
 * Options reads the controls back into a PictureOptions.
 */
#include "app/export_picture_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>

namespace zenphal {

ExportPictureDialog::ExportPictureDialog(QWidget* parent, const QString& suggestedName, const PictureOptions& options,
                                         std::vector<double> agreement)
    : QFileDialog(parent, QStringLiteral("Export Picture")),
      viewFontSize_(QFontInfo(parent ? parent->font() : QApplication::font()).pointSizeF()),
      agreementValues_(std::move(agreement)) {
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setNameFilters({QString::fromLatin1(kSvgFilter), QString::fromLatin1(kPngFilter), QString::fromLatin1(kHtmlFilter)});
  // The first suffix matches the first filter, SVG, which is also the one offered in the suggested
  // name.
  setDefaultSuffix(QStringLiteral("svg"));
  selectFile(suggestedName + QStringLiteral(".svg"));
  // A name typed without suffix gets the chosen filter's.
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    // Any filter other than the PNG and web page filters falls back to svg.
    setDefaultSuffix(filter == QString::fromLatin1(kPngFilter)    ? QStringLiteral("png")
                     : filter == QString::fromLatin1(kHtmlFilter) ? QStringLiteral("html")
                                                                  : QStringLiteral("svg"));
  });

  const auto box = [this](const char* text, const char* name, const char* tip, bool checked) {
    auto* b = new QCheckBox(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    b->setChecked(checked);
    return b;
  };
  numbers_ = box("Region &numbers", "numbers",
                 "Writes each region's number, its place in View All Alignment, inside it where it fits, else beside it with a line", options.numbers);
  colours_ = box("&Colour regions", "colours", "Fills the regions with colours that tell neighbours apart",
                 options.colours);
  axisValues_ = box("A&xis values", "axisValues",
                    "Writes the score ranges and tick values along both axes and marks the frame outside the ranges",
                    options.axisValues);
  agreement_ = box("Colour by a&greement", "agreement",
                   "Fills the regions by how well their alignments agree with the reference alignment (in place of "
                   "the region colours), with the scale's legend",
                   !options.agreement.empty() && !agreementValues_.empty());
  agreementSpan_ = box("Scale over the &data's range", "agreementSpan",
                       "Spreads the agreement colours from the lowest to the highest agreement of the regions; the "
                       "legend gives that range",
                       options.agreementSpansData);
  // The span box stays enabled exactly while the agreement box is ticked; its own tick is kept
  // while greyed, but Options reads it only when agreement is ticked.
  agreementSpan_->setEnabled(agreement_->isChecked());
  connect(agreement_, &QCheckBox::toggled, agreementSpan_, &QCheckBox::setEnabled);
  // Without values the box stays greyed and unticked, and its tooltip says why.
  if (agreementValues_.empty()) {
    agreement_->setEnabled(false);
    agreement_->setToolTip(QStringLiteral("The document has no reference alignment: compute two members of one "
                                          "Stockholm alignment (Read From File in Start Compute)"));
  }
  auto* row = new QHBoxLayout;
  row->addWidget(numbers_);
  row->addWidget(colours_);
  row->addWidget(axisValues_);
  row->addWidget(agreement_);
  row->addWidget(agreementSpan_);
  row->addStretch(1);

  // For publication: the note, the size and the texts' size.
  instructions_ = box("Click &instructions", "instructions",
                      "Keeps the view's \"Attention:\" note with its click instructions; without it the picture "
                      "ends right of the plot",
                      !options.noInstructions);
  const auto spin = [this](const char* name, const char* tip, double from, double to, double step, const char* suffix) {
    auto* s = new QDoubleSpinBox(this);
    s->setObjectName(QString::fromLatin1(name));
    s->setToolTip(QString::fromLatin1(tip));
    s->setRange(from, to);
    s->setSingleStep(step);
    s->setDecimals(2);
    s->setSuffix(QString::fromLatin1(suffix));
    return s;
  };
  scale_ = spin("scale", "Draws the picture this many times its size on the view (1: pixel for pixel the view's)",
                kMinPictureScale, kMaxPictureScale, 0.25, " x");
  scale_->setValue(options.scale);
  fontSize_ = spin("fontSize", "The size of the picture's texts in points (at first the view's)", kMinPictureFontSize,
                   kMaxPictureFontSize, 1.0, " pt");
  // A font size of 0 or less in the options stands for the view's own size, so the box shows that
  // size instead.
  fontSize_->setValue(options.fontSize > 0.0 ? options.fontSize : viewFontSize_);
  auto* scaleLabel = new QLabel(QStringLiteral("Sc&ale:"), this);
  scaleLabel->setBuddy(scale_);
  auto* fontLabel = new QLabel(QStringLiteral("&Font size:"), this);
  fontLabel->setBuddy(fontSize_);
  auto* publication = new QHBoxLayout;
  publication->addWidget(instructions_);
  publication->addWidget(scaleLabel);
  publication->addWidget(scale_);
  publication->addWidget(fontLabel);
  publication->addWidget(fontSize_);
  publication->addStretch(1);

  // Under the file name and type rows of the dialog's grid.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // Each new row goes below the grid's existing rows and spans all of its columns.
    grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    grid->addLayout(publication, grid->rowCount(), 0, 1, grid->columnCount());
  } else {
    // When the layout is not a grid, both rows are simply appended to it.
    layout()->addItem(row);
    layout()->addItem(publication);
  }
}

QString ExportPictureDialog::Path() const {
  const QStringList files = selectedFiles();
  // Empty when no file is selected.
  return files.isEmpty() ? QString() : files.constFirst();
}

PictureFormat ExportPictureDialog::Format() const {
  // The suffix wins over the filter: "plot.png" chosen under the SVG filter gives PNG. A name
  // without a picture suffix under any filter other than PNG, the web page filter included, gives
  // SVG.
  if (const auto byName = PictureFormatOfPath(Path())) return *byName;
  return selectedNameFilter() == QString::fromLatin1(kPngFilter) ? PictureFormat::kPng : PictureFormat::kSvg;
}

bool ExportPictureDialog::IsWebPage() const {
  const QString path = Path();
  if (path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
      path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive)) {
    return true;
  }
  // So "plot" under the web page filter is a web page, while "plot.svg" under that same filter is
  // not.
  return !PictureFormatOfPath(path) && selectedNameFilter() == QString::fromLatin1(kHtmlFilter);
}

PictureOptions ExportPictureDialog::Options() const {
  PictureOptions o;
  o.numbers = numbers_->isChecked();
  o.fitNumbers = o.numbers;  // where they fit, as the view places them
  o.colours = colours_->isChecked();
  o.axisValues = axisValues_->isChecked();
  if (agreement_->isChecked()) {
    // Unless the box is ticked, the options keep an empty agreement and their own span setting.
    o.agreement = agreementValues_;
    o.agreementSpansData = agreementSpan_->isChecked();
  }
  o.noInstructions = !instructions_->isChecked();
  o.scale = scale_->value();
  // The view's size as shown in the box: the view's font as it is.
  const bool viewsSize = qAbs(fontSize_->value() - viewFontSize_) < 0.005;
  // The box shows two decimals, hence the 0.005 tolerance. With a view font of 9 pt, a box showing
  // 9.00 gives 0.0, which means the view's font; a box showing 10.00 gives 10.
  o.fontSize = viewsSize ? 0.0 : fontSize_->value();
  return o;
}

}  // namespace zenphal
