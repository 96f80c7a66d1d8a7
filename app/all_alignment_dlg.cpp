/*
 * Implements "Save Result" for the all-alignments report dialog. The offered file types are a text
 * filter, then the alignment formats when an alignment producer was given, then an all-files
 * filter. The chosen type is mapped back to a format. OnSaveResult runs a save chooser and takes
 * the format from the selected filter or, under all files, from the path's extension. It then
 * writes either the alignments or the field's text in one atomic write. Write and input errors
 * become messages, and the dialog stays open.
 */
#include "app/all_alignment_dlg.h"

#include <QFileDialog>
#include <QPushButton>

#include "app/dialog_builder.h"
#include "app/messages.h"
#include "engine/errors.h"
#include "output/file_writer.h"

namespace zenphal {
namespace {

// Filter strings are compared whole with the chooser's selected filter, so changing the text here
// also changes which branch a save takes.
constexpr const char* kTextFilter = "Text Files(*.txt)";
constexpr const char* kAllFilter = "All Files (*.*)";

struct AlignmentFilter {
  const char* filter;
  const char* suffix;
  AlignmentFormat format;
};
// The order here is the order the chooser lists the types. Each entry's filter string doubles as
// the key for both its format and its default suffix.
constexpr AlignmentFilter kAlignmentFilters[] = {
    {"Stockholm Alignments (*.sto *.stk)", "sto", AlignmentFormat::kStockholm},
    {"Aligned FASTA (*.fa *.fasta *.afa)", "fa", AlignmentFormat::kFasta},
    {"Clustal Alignments (*.aln)", "aln", AlignmentFormat::kClustal},
};

}  // namespace

CAllAlignmentDlg::CAllAlignmentDlg(const QString& text, QWidget* parent, AlignmentsText alignments)
    : ReportDialog(text, parent), alignments_(std::move(alignments)) {
  setWindowTitle(QStringLiteral("Show All Alignment"));
  DialogBuilder b(this);
  SetResizable(b, 373, 276);
  AddControls(b, QRect(104, 255, 56, 14), QRect(7, 7, 359, 229));
  QPushButton* save = b.Button(kIdSaveResult, QStringLiteral("Save Result"), 191, 254, 59, 15);
  KeepAtBottom(save);
  connect(save, &QPushButton::clicked, this, &CAllAlignmentDlg::OnSaveResult);
}

QStringList CAllAlignmentDlg::NameFilters() const {
  QStringList filters{QString::fromLatin1(kTextFilter)};
  // Without a producer, no alignment type is offered, so the chooser holds only the text and
  // all-files types.
  if (alignments_) {
    for (const AlignmentFilter& f : kAlignmentFilters) filters.append(QString::fromLatin1(f.filter));
  }
  filters.append(QString::fromLatin1(kAllFilter));
  return filters;
}

// Returns nullopt both for the text filter and for all files; OnSaveResult tells the two apart
// itself.
std::optional<AlignmentFormat> CAllAlignmentDlg::FormatOfFilter(const QString& filter) {
  for (const AlignmentFilter& f : kAlignmentFilters) {
    if (filter == QString::fromLatin1(f.filter)) return f.format;
  }
  return std::nullopt;
}

void CAllAlignmentDlg::OnSaveResult() {
  QFileDialog chooser(this, QStringLiteral("Save As"));
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setNameFilters(NameFilters());
  chooser.setDefaultSuffix(QStringLiteral("txt"));
  // A name typed without suffix gets the chosen type's.
  connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser](const QString& filter) {
    QString suffix = QStringLiteral("txt");
    for (const AlignmentFilter& f : kAlignmentFilters) {
      if (filter == QString::fromLatin1(f.filter)) suffix = QString::fromLatin1(f.suffix);
    }
    chooser.setDefaultSuffix(suffix);
  });
  // A cancelled chooser, or one with no file, writes nothing.
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  const QString path = chooser.selectedFiles().constFirst();
  std::optional<AlignmentFormat> format = FormatOfFilter(chooser.selectedNameFilter());
  // Only under all files does the name decide. Any other filter without a format, the text one,
  // keeps nullopt and saves the text.
  if (!format && chooser.selectedNameFilter() == QString::fromLatin1(kAllFilter)) {
    format = AlignmentFormatOfPath(ToFilePath(path));
  }
  try {
    // The extension can name a format even when no producer was given; that case falls through to
    // saving the text.
    if (format && alignments_) {
      SaveAlignmentsTo(path, *format);
    } else {
      SaveTo(path);
    }
  } catch (const WriteError& e) {
    ShowError(this, MessageOf(e));
  } catch (const InputError& e) {
    // Input errors are prefixed with the path here, while write errors get their wording from
    // MessageOf.
    ShowError(this, QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())));
  }
}

void CAllAlignmentDlg::SaveTo(const QString& path) const {
  WriteFileAtomically(ToFilePath(path), Text().toUtf8().toStdString());
}

void CAllAlignmentDlg::SaveAlignmentsTo(const QString& path, AlignmentFormat format) const {
  // OnSaveResult never gets here without a producer; the check is for direct callers.
  if (!alignments_) throw InputError("nothing has been computed, so there are no alignments to save");
  WriteFileAtomically(ToFilePath(path), alignments_(format));
}

}  // namespace zenphal
