/*
 * Runs the Input dialog: two structure boxes, filled by typing or by Read From File, are checked
 * and turned into a computation input when OK is pressed. Read From File goes from ReadFile to
 * ReadFileInto. A plain text goes straight into its box. A Stockholm text goes through
 * ChooseStockholmMember and then ReadStockholmMemberInto. m_aMembers joins the two paths: it keeps
 * each box's member together with the exact text the box was given, so OnOK can tell whether the
 * box still shows that member. OnOK reads every other text with the structure readers, falls back
 * to the Help page's form, and adds a shared reference alignment only when both boxes show
 * members.
 */
#include "app/input_dlg.h"

#include "app/dialog_builder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "app/messages.h"
#include "engine/errors.h"
#include "formats/format_registry.h"
#include "formats/help_form.h"
#include "formats/input_file.h"
#include "formats/read_structure.h"
#include "formats/stockholm.h"

namespace zenphal {
namespace {

// Gives StructureScoresDialog the title, size and every control's rectangle, in the member order
// of its Layout. The plane list and the Ends control share the right-hand part of the score group,
// so moving either one means checking the range labels beside it.
const StructureScoresDialog::Layout kLayout = {
    "Input", {346, 326}, {14, 7, 291, 180}, {15, 197, 290, 100},
    {"RNA1:", {25, 22, 30, 13}}, {"RNA2:", {24, 102, 30, 13}},
    {kIdInputRna1Combo, {59, 20, 156, 49}}, {kIdInputReadFile1, {225, 19, 56, 14}},
    {kIdInputRna1Edit, {59, 38, 224, 57}},
    {kIdInputRna2Combo, {59, 102, 156, 51}}, {kIdInputReadFile2, {225, 102, 56, 14}},
    {kIdInputRna2Edit, {59, 119, 226, 59}},
    false,
    {"Match Score:", {23, 211, 42, 13}}, {"Indel Score:", {143, 211, 42, 13}},
    {"Mismatch Score Range:", {23, 245, 93, 13}}, {"From", {23, 270, 17, 8}}, {"To", {80, 270, 9, 8}},
    {"Gap Score Range:", {144, 246, 58, 13}}, {"From", {146, 268, 17, 8}}, {"To", {209, 269, 9, 8}},
    {kIdInputMatch, {51, 226, 54, 14}}, {kIdInputIndel, {167, 226, 54, 14}},
    {kIdInputMismatchFrom, {46, 267, 29, 15}}, {kIdInputMismatchTo, {99, 267, 29, 15}},
    {kIdInputGapFrom, {170, 265, 29, 15}}, {kIdInputGapTo, {227, 265, 29, 15}},
    {81, 305, 50, 14}, {178, 305, 50, 14},
    // The plane list, in the score group's free corner.
    {"Plane:", {230, 211, 30, 13}}, {kIdInputPlane, {230, 227, 70, 100}},
    // The alignment mode, under it, clear of the longest range label.
    {"Ends:", {262, 246, 22, 8}}, {kIdInputEnds, {262, 256, 42, 40}},
};

// A structure text that no reader takes, for the message box: which box,
// and the reader's words. Texts taken for a file format say which one.
QString StructureTextMessage(int structure, const std::string& text, const char* why) {
  // The format is detected again here only to word the message. The reader's own words come after
  // it.
  const auto format = DetectStructureFormat(text);
  QString reason = QString::fromUtf8(why);
  // A full stop is added only when the reader's text lacks one, so "bad pair" becomes "bad pair."
  // and the sentence ends once.
  if (!reason.endsWith(QLatin1Char('.'))) reason += QLatin1Char('.');
  // No detected format, or the dialog's own layout, means no file format was recognised, so the
  // message says only "invalid argument". Any other detected format is named, because that
  // format's reader refused the text.
  if (!format || *format == StructureFormat::kLayout) {
    return QStringLiteral("RNA%1: invalid argument: %2").arg(structure).arg(reason);
  }
  // The title is converted with its explicit length, since a string_view need not end in a
  // terminator.
  const std::string_view title = StructureFormatTitle(*format);
  return QStringLiteral("RNA%1: read as %2: %3")
      .arg(structure)
      .arg(QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())), reason);
}

// Where to look for the forms a box takes, after a reader's words.
constexpr const char* kFormsHint =
    "\n\nA structure can be typed as its bases on one line and its stems on the next "
    "(left end, right end and number of pairs of each, positions from 0), or in dot-bracket, CT or BPSEQ; "
    "Help Topic shows an example of each.";

// A Stockholm member in the Help page's form: a name line saying where it
// comes from, the bases, the stem numbers.
std::string MemberText(const StructureSource& source) {
  // The source must carry its Stockholm part, which is dereferenced here; ReadStockholmMemberInto
  // passes only sources loaded as Stockholm members.
  const StockholmAlignment& a = *source.stockholm->alignment;
  // For a member "s1" of an alignment titled "FAM" read from "/d/f.sto", the first line is ">s1
  // (FAM, f.sto)". Each of the three lines ends in a newline.
  std::string text = ">" + source.name + " (" + a.Title() + ", " +
                     QFileInfo(ToQString(source.path)).fileName().toStdString() + ")\n" + source.bases + "\n";
  return text + source.StemText() + "\n";
}

// A reader's note about an operand, without the operand it begins with.
std::string NoteWithoutOperand(const std::string& note, const std::string& operand) {
  // Removes the prefix only when the note begins with exactly the operand, a colon and a space.
  // For operand "f#A", the note "f#A: gaps dropped" becomes "gaps dropped"; any other note is
  // returned whole.
  return note.starts_with(operand + ": ") ? note.substr(operand.size() + 2) : note;
}

}  // namespace

// The text names the two members and their family, and points to the agreement commands that
// UpdateFrameState enables only for documents with a reference.
QString ReferenceNoteText(const PairwiseReference& r) {
  return QStringLiteral("RNA1 and RNA2 are %1 and %2 of %3: their alignment there is the reference alignment of "
                        "this document. View > Colour by Agreement colours each region by how well its alignment "
                        "agrees with it; the status bar gives the agreement under the mouse.")
      .arg(ToQString(r.member1), ToQString(r.member2), ToQString(r.family));
}

// The Normalise bases box is added here because the shared layout has no slot for it. OK is routed
// to OnOK, which calls accept only once the input passes.
CInputDlg::CInputDlg(QWidget* parent) : StructureScoresDialog(kLayout, parent) {
  for (QPlainTextEdit* box : {m_editRna1, m_editRna2}) {
    box->setPlaceholderText(QString::fromLatin1(kStructurePlaceholder));
  }
  for (QPushButton* button : {m_buttonReadFile1, m_buttonReadFile2}) {
    button->setToolTip(QStringLiteral("Read a structure file; from a Stockholm alignment, pick a member (two members "
                                      "of one alignment are compared with their alignment there)"));
  }
  // Beside OK and Cancel, where the layout leaves room: every other
  // control keeps its place.
  m_checkNormaliseBases = new QCheckBox(QStringLiteral("Normalise bases"), this);
  // Placed in the free space to the right of OK and Cancel, so no control of the shared layout has
  // to move.
  DialogBuilder(this).Place(m_checkNormaliseBases, kIdInputNormaliseBases, 240, 307, 100, 10);
  m_checkNormaliseBases->setToolTip(QStringLiteral("Compare bases in upper case with T as U. Off, bases are compared "
                                                   "exactly as written: a and A mismatch, so do T and U."));
  connect(m_buttonReadFile1, &QPushButton::clicked, this, &CInputDlg::OnReadFile1);
  connect(m_buttonReadFile2, &QPushButton::clicked, this, &CInputDlg::OnReadFile2);
  connect(m_buttonOk, &QPushButton::clicked, this, &CInputDlg::OnOK);
}

// Every format's file names together, then each format's own filter, in
// the registry's dialog order. (The two buttons' text filters before these
// differ by one space, as they always have.)
QStringList StructureFileFilters() {
  // Take entries with patterns "*.ct" and "*.bpseq" and titles "CT" and "BPSEQ". They give
  // "Structure Files (*.ct *.bpseq)", then "CT (*.ct)", then "BPSEQ (*.bpseq)". An entry with an
  // empty fileTitle adds its patterns only to the combined filter.
  QStringList all;
  QStringList own;
  for (const StructureFormatEntry* e : StructureFormatsByDialog()) {
    const QString patterns = QString::fromLatin1(e->patterns.data(), static_cast<qsizetype>(e->patterns.size()));
    all << patterns;
    if (!e->fileTitle.empty()) {
      own << QStringLiteral("%1 (%2)").arg(
                 QString::fromLatin1(e->fileTitle.data(), static_cast<qsizetype>(e->fileTitle.size())), patterns);
    }
  }
  return QStringList{QStringLiteral("Structure Files (%1)").arg(all.join(QLatin1Char(' ')))} + own;
}

void CInputDlg::OnReadFile1() { ReadFile(1, QStringLiteral("Text Files (*.txt)")); }

void CInputDlg::OnReadFile2() { ReadFile(2, QStringLiteral("Text Files(*.txt)")); }

void CInputDlg::ReadFile(int structure, const QString& filter) {
  QFileDialog chooser(this, QStringLiteral("Open"));
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // Any name is taken, and checked when read: the default suffix is added to
  // every name without one, so an existing file such as "trna" (or a device)
  // would otherwise be looked for as "trna.txt" and refused by the chooser.
  chooser.setFileMode(QFileDialog::AnyFile);
  // The box's own text filter comes first, so the chooser opens on it. All Files comes last.
  chooser.setNameFilters(QStringList{filter} + StructureFileFilters() + QStringList{QStringLiteral("All Files (*.*)")});
  chooser.setDefaultSuffix(QStringLiteral("txt"));
  // Cancelling, or returning no file, leaves the box as it was.
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  QString path = chooser.selectedFiles().constFirst();
  // With AnyFile and the default suffix, a typed "trna" comes back as "trna.txt". When that file
  // does not exist but "trna" does, the name as typed is read. An existing "x.txt" is kept as
  // chosen.
  const QString asNamed = path.chopped(4);
  if (path.endsWith(QLatin1String(".txt")) && !QFileInfo::exists(path) && QFileInfo::exists(asNamed)) path = asNamed;
  ReadFileInto(structure, path);
}

// Each failure is reported and returns before any box or member record changes.
void CInputDlg::ReadFileInto(int structure, const QString& path) {
  std::string bytes;
  try {
    bytes = ReadInputFile(ToFilePath(path));
  } catch (const FileReadError& e) {
    ShowError(this, MessageOf(e));
    return;
  }
  // The content decides, not the file name. A Stockholm text goes through member choice and never
  // lands raw in a box. Any other text goes in as read and is checked only at OK. Because the new
  // text no longer equals the remembered member text, OnOK then reads it as plain text.
  if (DetectStructureFormat(bytes) == StructureFormat::kStockholm) {
    std::vector<StockholmAlignment> alignments;
    try {
      alignments = ReadStockholm(bytes);
    } catch (const InputError& e) {
      // Stockholm parse errors name the file in the platform's path form.
      ShowError(this, QStringLiteral("%1: %2.").arg(NativePath(path), ToQString(e.what())));
      return;
    }
    // A cancelled choice ends here and leaves the box unchanged.
    if (const auto selector = ChooseStockholmMember(structure, path, alignments)) {
      ReadStockholmMemberInto(structure, path, ToQString(*selector));
    }
    return;
  }
  (structure == 1 ? m_editRna1 : m_editRna2)->setPlainText(ToQString(bytes));
}

std::optional<std::string> CInputDlg::ChooseStockholmMember(int structure, const QString& path,
                                                             const std::vector<StockholmAlignment>& alignments) {
  // picks holds the alignment and sequence indices of each list row, in file order, so a chosen
  // row maps back to its member.
  std::vector<StockholmPick> picks;
  QStringList items;
  for (size_t a = 0; a < alignments.size(); ++a) {
    for (size_t k = 0; k < alignments[a].sequences.size(); ++k) {
      const StockholmSequence& member = alignments[a].sequences[k];
      // The family prefix appears only when the file holds more than one alignment. Two alignments
      // give "FAM: s1 (76 bases)", while one gives "s1 (76 bases)"; the count is the size of
      // ReferenceBases of the row.
      const QString family = alignments.size() > 1 ? ToQString(alignments[a].Title()) + QStringLiteral(": ") : QString();
      items << QStringLiteral("%1%2 (%3 bases)").arg(family, ToQString(member.name)).arg(ReferenceBases(member.row).size());
      picks.push_back({a, k});
    }
  }
  // A file with one member returns it without asking.
  if (picks.size() == 1) return StockholmSelector(alignments, picks.front());
  // The first member that the other box does not hold already.
  int first = 0;
  // When the other box shows a member of this same file, the list starts on the member after it
  // and wraps around. With 3 picks and the other box on pick index 2, first is (2+1)%3 = 0.
  if (const auto& other = m_aMembers[structure == 1 ? 1 : 0];
      other && QFileInfo(ToQString(other->source.path)) == QFileInfo(path) && other->source.stockholm) {
    for (size_t i = 0; i < picks.size(); ++i) {
      if (picks[i].alignment == other->source.stockholm->alignmentIndex &&
          picks[i].sequence == other->source.stockholm->sequence) {
        first = static_cast<int>((i + 1) % picks.size());
      }
    }
  }
  QInputDialog chooser(this);
  chooser.setWindowTitle(QStringLiteral("Stockholm Member"));
  chooser.setLabelText(QStringLiteral("%1 holds %2 sequences. Which one is RNA%3?\n"
                                      "(Two members of one alignment are compared with their alignment there.)")
                           .arg(QFileInfo(path).fileName())
                           .arg(picks.size())
                           .arg(structure));
  chooser.setOption(QInputDialog::UseListViewForComboBoxItems);
  chooser.setComboBoxItems(items);
  chooser.setTextValue(items[first]);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  // The chosen text is mapped back to a pick by its position in items. A text not in the list
  // gives nullopt, like a cancel.
  const qsizetype chosen = items.indexOf(chooser.textValue());
  if (chosen < 0) return std::nullopt;
  return StockholmSelector(alignments, picks[static_cast<size_t>(chosen)]);
}

void CInputDlg::ReadStockholmMemberInto(int structure, const QString& path, const QString& selector) {
  StructureSource source;
  try {
    // The selector follows "#" after the path, the form the command-line tool takes, and the load
    // is told to read Stockholm.
    source = LoadStructureSource(ToFilePath(path) + "#" + ToStdString(selector), StructureFormat::kStockholm);
  } catch (const FileReadError& e) {
    ShowError(this, MessageOf(e));
    return;
  } catch (const InputError& e) {
    ShowError(this, ToQString(e.what()) + QLatin1Char('.'));
    return;
  }
  QPlainTextEdit* box = structure == 1 ? m_editRna1 : m_editRna2;
  box->setPlainText(ToQString(MemberText(source)));
  // The remembered text is read back from the box rather than taken from the string that was set,
  // so OnOK compares against exactly what toPlainText returns.
  m_aMembers[structure == 1 ? 0 : 1] = BoxMember{ToStdString(box->toPlainText()), std::move(source)};
}

void CInputDlg::OnOK() {
  const QString text1 = m_editRna1->toPlainText();
  const QString text2 = m_editRna2->toPlainText();
  // Either box empty stops here with a prompt and keeps the dialog open.
  if (text1.isEmpty() || text2.isEmpty()) {
    ShowMessage(this, QStringLiteral("Please input RNA structure."));
    return;
  }

  ComputationInput input;
  QPlainTextEdit* edits[] = {m_editRna1, m_editRna2};
  StructureSource* results[] = {&input.first, &input.second};
  QStringList notes;
  bool members[2] = {false, false};  // the boxes that still show their member
  for (int i = 0; i < 2; ++i) {
    const std::string text = ToStdString(edits[i]->toPlainText());
    const QString rna = QStringLiteral("RNA%1: ").arg(i + 1);
    // Only a box whose text is unchanged to the character reuses its loaded member, alignment
    // included. Any edit makes the text be read again as plain text, and that box then cannot give
    // a reference.
    if (m_aMembers[i] && m_aMembers[i]->text == text) {
      // The member as it was read, with its alignment, named as its box.
      const StructureSource& member = m_aMembers[i]->source;
      members[i] = true;
      // The label already held for this slot survives the copy. Everything else comes from the
      // member.
      const std::string label = results[i]->label;
      *results[i] = member;
      results[i]->label = label;
      for (const std::string& note : member.notes) {
        notes << rna + ToQString(NoteWithoutOperand(note, member.label)) + QLatin1Char('.');
      }
      continue;
    }
    StructureRead read;
    try {
      // A text the format readers refuse gets one more try in the Help page's form. Only when that
      // also fails is the error shown, with the forms hint, and focus moved to the box at fault.
      read = ReadStructureText(text);
    } catch (const InputError& e) {
      // The Help page's own form: bases, then stem numbers.
      if (auto simple = ReadSequenceAndStems(text)) {
        read = std::move(*simple);
      } else {
        ShowError(this, StructureTextMessage(i + 1, text, e.what()) + QString::fromLatin1(kFormsHint));
        edits[i]->setFocus();
        return;
      }
    }
    results[i]->SetStructure(read);
    // A count of 3, for example, adds "RNA1: the text holds 3 structures; the first was used."
    if (read.structureCount > 1) {
      notes << rna + QStringLiteral("the text holds %1 structures; the first was used.").arg(read.structureCount);
    }
    for (const std::string& note : read.notes) notes << rna + ToQString(note) + QLatin1Char('.');
  }
  // A reference is sought only when both boxes show members. SharedAlignmentReference may still
  // give none, and then no note is added.
  if (members[0] && members[1]) {
    input.reference = SharedAlignmentReference(input.first, input.second);
    if (input.reference) notes << ReferenceNoteText(*input.reference);
  }
  // Normalising comes after the reference is attached, so its rows are normalised along with the
  // bases.
  if (m_checkNormaliseBases->isChecked()) NormaliseBases(input);
  // When Confirm declines, none of the result strings change and the dialog stays open.
  if (!Confirm(input)) return;
  m_strSequence1 = input.first.bases;
  m_strStems1 = input.first.StemText();
  m_strSequence2 = input.second.bases;
  m_strStems2 = input.second.StemText();
  // All notes go into one message, line by line, shown before the dialog closes.
  if (!notes.isEmpty()) ShowMessage(this, notes.join(QLatin1Char('\n')));
  accept();
}

}  // namespace zenphal
