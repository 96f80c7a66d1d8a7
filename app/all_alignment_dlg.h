#pragma once
// Dialog 134, "Show All Alignment": the all-alignments report, editable, and
// "Save Result", which writes the field's text as it stands to a file, or,
// when the dialog is given the alignments, every region's alignment in a
// standard alignment format (Stockholm, aligned FASTA, Clustal) chosen in
// "Files of type".
#include <functional>
#include <optional>
#include <string>

#include "app/report_dlg.h"
#include "output/alignment_formats.h"

namespace zenphal {

inline constexpr int kIdSaveResult = 1019;

class CAllAlignmentDlg : public ReportDialog {
  Q_OBJECT
 public:
  // Every region's alignment in a format (AllAlignmentsFormatText).
  using AlignmentsText = std::function<std::string(AlignmentFormat)>;

  // Without alignments, Save Result offers the text file alone.
  CAllAlignmentDlg(const QString& text, QWidget* parent = nullptr, AlignmentsText alignments = {});

  // Asks for a file (confirming before replacing one) and writes the field's
  // text to it, or the alignments in the format of the chosen file type
  // (under "All Files", the one the name's extension names, else the
  // text); a failure is reported naming the file. The dialog stays open.
  void OnSaveResult();
  // Writes the field's text to path: its characters as UTF-8 (ASCII text
  // byte for byte), line breaks as CR LF, nothing added. Throws WriteError.
  void SaveTo(const QString& path) const;
  // Writes every region's alignment in format to path. Throws WriteError,
  // or InputError for structures the format cannot carry.
  void SaveAlignmentsTo(const QString& path, AlignmentFormat format) const;

  // The file types Save Result offers, the text first; and the format each
  // stands for (nullopt: the text, or for "All Files" the name's extension).
  QStringList NameFilters() const;
  static std::optional<AlignmentFormat> FormatOfFilter(const QString& filter);

 private:
  AlignmentsText alignments_;
};

}  // namespace zenphal
