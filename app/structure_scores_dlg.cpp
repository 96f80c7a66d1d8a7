/*
 * Builds the structure-and-scores input dialog from a Layout and turns its fields into a
 * Computation. The six score edits are fixed widgets whose meaning depends on the chosen plane:
 * the upper two hold the scores off the plane, and the two range rows hold the plane's x and y
 * scores. Texts are kept per score kind, so KeepTexts files the edits under the old plane and
 * ShowTexts refills and renames them under the new one. EditOf maps a field to its edit under the
 * current plane, and Confirm reads through it, reporting a field error with focus on the field.
 */
#include "app/structure_scores_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/dialog_builder.h"
#include "app/messages.h"
#include "formats/example_table.h"

#include <algorithm>
#include <iterator>

namespace zenphal {
namespace {

void FillExampleCombo(QComboBox* combo) {
  // Row 0 ends up selected, and ShowChosenExample leaves the box alone for it.
  for (std::string_view entry : ExampleListEntries()) combo->addItem(QString::fromLatin1(entry.data(), entry.size()));
  combo->setCurrentIndex(0);
}

// How the dialogs name the score fields: "Match Score", "Mismatch Score
// Range From", ...
QString FieldName(InputField field) {
  const auto role = ScoreFieldRoleOf(field);
  // A field with no score role keeps its own title.
  if (!role) return ToQString(std::string(FieldTitle(field)));
  const QString score = ScoreTitle(role->kind) + QStringLiteral(" Score");
  switch (role->end) {
    case ScoreFieldRole::End::kValue: return score;
    case ScoreFieldRole::End::kFrom: return score + QStringLiteral(" Range From");
    case ScoreFieldRole::End::kTo: return score + QStringLiteral(" Range To");
  }
  return score;
}

// The scores off a plane, in score order: the two the upper fields hold.
std::array<ScoreKind, 2> ValueKinds(const Plane& plane) {
  // Walks kScoreKinds in order and keeps the first two the plane does not span; the mismatch x gap
  // plane gives match, then indel.
  std::array<ScoreKind, 2> kinds{};
  size_t n = 0;
  for (const ScoreKind kind : kScoreKinds) {
    // n stays within the array: with x equal to y three kinds would be off the plane, and only the
    // first two are kept.
    if (!plane.Spans(kind) && n < kinds.size()) kinds[n++] = kind;
  }
  return kinds;
}

size_t Index(ScoreKind kind) { return static_cast<size_t>(kind); }

}  // namespace

void ShowChosenExample(const QComboBox* combo, QPlainTextEdit* box) {
  const int row = combo->currentIndex();
  // Rows 1 to kExampleCount show that example's text; row 0 and any other row leave the box as it
  // is.
  if (row >= 1 && row <= kExampleCount) box->setPlainText(ToQString(ExampleDisplayText(row)));
}

// Ordered by x, then y, so row r of the plane combo is element r here, as the currentIndexChanged
// handler relies on.
std::vector<Plane> StructureScoresDialog::ListedPlanes() {
  std::vector<Plane> planes;
  for (const ScoreKind x : kScoreKinds) {
    for (const ScoreKind y : kScoreKinds) {
      if (x != y) planes.push_back(Plane{x, y});
    }
  }
  return planes;
}

QString StructureScoresDialog::PlaneTitle(const Plane& plane) {
  return ScoreTitle(plane.x) + QStringLiteral(" x ") + ScoreTitle(plane.y);
}

StructureScoresDialog::StructureScoresDialog(const Layout& l, QWidget* parent) : QDialog(parent), layout_(l) {
  DialogBuilder b(this);
  setWindowTitle(QString::fromLatin1(l.title));
  b.SetSize(l.size.width(), l.size.height());
  const auto label = [&b](const Label& x) {
    return b.Label(QString::fromLatin1(x.text), x.rect.x(), x.rect.y(), x.rect.width(), x.rect.height());
  };
  const auto lineEdit = [&b](const Control& c) {
    return b.LineEdit(c.id, c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height());
  };
  const auto structure = [&](const Label& name, const Control& combo, const Control& read, const Control& edit,
                             QComboBox*& comboOut, QPushButton*& readOut, QPlainTextEdit*& editOut) {
    label(name);
    comboOut = b.ComboBox(combo.id, combo.rect.x(), combo.rect.y(), combo.rect.width(), combo.rect.height());
    if (read.id != 0) {
      readOut = b.Button(read.id, QStringLiteral("Read From File"), read.rect.x(), read.rect.y(), read.rect.width(),
                         read.rect.height());
    }
    editOut = b.TextEdit(edit.id, edit.rect.x(), edit.rect.y(), edit.rect.width(), edit.rect.height(),
                         l.readOnlyStructures);
    // Brackets and stem numbers line up with the bases above them.
    editOut->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  };
  const QRect& g1 = l.structureGroup;
  b.GroupBox(QStringLiteral("Input RNA:"), g1.x(), g1.y(), g1.width(), g1.height());
  structure(l.rna1, l.combo1, l.readFile1, l.edit1, m_comboRna1, m_buttonReadFile1, m_editRna1);
  structure(l.rna2, l.combo2, l.readFile2, l.edit2, m_comboRna2, m_buttonReadFile2, m_editRna2);
  const QRect& g2 = l.scoreGroup;
  b.GroupBox(QStringLiteral("Input Score:"), g2.x(), g2.y(), g2.width(), g2.height());
  // The upper labels and edits are taken from the match and indel places and the range rows from
  // the mismatch and gap places; ShowTexts renames them for any plane.
  valueLabels_[0] = label(l.matchLabel);
  m_editMatch = lineEdit(l.match);
  valueLabels_[1] = label(l.indelLabel);
  m_editIndel = lineEdit(l.indel);
  rangeLabels_[0] = label(l.mismatchLabel);
  label(l.mismatchFromLabel);
  m_editMismatchFrom = lineEdit(l.mismatchFrom);
  label(l.mismatchToLabel);
  m_editMismatchTo = lineEdit(l.mismatchTo);
  rangeLabels_[1] = label(l.gapLabel);
  label(l.gapFromLabel);
  m_editGapFrom = lineEdit(l.gapFrom);
  label(l.gapToLabel);
  m_editGapTo = lineEdit(l.gapTo);
  m_buttonOk = b.Button(kIdOk, QStringLiteral("OK"), l.ok.x(), l.ok.y(), l.ok.width(), l.ok.height(), true);
  m_buttonCancel = b.Button(kIdCancel, QStringLiteral("Cancel"), l.cancel.x(), l.cancel.y(), l.cancel.width(),
                            l.cancel.height());
  label(l.planeLabel);
  m_comboPlane = b.ComboBox(l.plane.id, l.plane.rect.x(), l.plane.rect.y(), l.plane.rect.width(),
                            l.plane.rect.height());
  for (const Plane& plane : ListedPlanes()) m_comboPlane->addItem(PlaneTitle(plane));
  // Set before the index signal is connected below, so choosing the default plane calls no
  // ChoosePlane.
  m_comboPlane->setCurrentText(PlaneTitle(kMismatchGapPlane));
  m_comboPlane->setToolTip(QStringLiteral("The two scores that span the picture, the first across and the second up; "
                                          "the other two are fixed values"));
  label(l.endsLabel);
  m_comboEnds = b.ComboBox(l.ends.id, l.ends.rect.x(), l.ends.rect.y(), l.ends.rect.width(), l.ends.rect.height());
  for (const AlignmentMode mode : kAlignmentModes) m_comboEnds->addItem(ModeTitle(mode));
  m_comboEnds->setCurrentIndex(0);
  m_comboEnds->setToolTip(QStringLiteral("Global: gap columns at the ends cost as any other. End-free: gap columns "
                                         "before the first and after the last column of two bases cost nothing "
                                         "(a fragment against a whole molecule)"));

  // What opening the dialog shows: "Example" in both lists, empty structure
  // boxes, the default scores.
  FillExampleCombo(m_comboRna1);
  FillExampleCombo(m_comboRna2);
  // On another plane each range starts as 0 to 2; a mismatch or gap score
  // off the plane has no default and starts empty.
  const ScoreTexts defaults;
  valueTexts_[Index(ScoreKind::kMatch)] = ToQString(defaults.match);
  valueTexts_[Index(ScoreKind::kIndel)] = ToQString(defaults.indel);
  // The fill gives every kind the mismatch range, then gap gets its own; the match and indel
  // ranges are used only on planes that span them.
  fromTexts_.fill(ToQString(defaults.mismatchFrom));
  toTexts_.fill(ToQString(defaults.mismatchTo));
  fromTexts_[Index(ScoreKind::kGap)] = ToQString(defaults.gapFrom);
  toTexts_[Index(ScoreKind::kGap)] = ToQString(defaults.gapTo);
  ShowTexts();
  connect(m_comboPlane, &QComboBox::currentIndexChanged, this, [this](int row) {
    // Each change goes through ChoosePlane, which files the old plane's texts before switching.
    if (row >= 0) ChoosePlane(ListedPlanes()[static_cast<size_t>(row)]);
  });

  connect(m_comboRna1, &QComboBox::currentIndexChanged, this, [this] { ShowChosenExample(m_comboRna1, m_editRna1); });
  connect(m_comboRna2, &QComboBox::currentIndexChanged, this, [this] { ShowChosenExample(m_comboRna2, m_editRna2); });
  connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Null when the field is not shown under the current plane: a value of a spanned score, or a range
// of a score off the plane. Example: on match x indel the upper edits hold mismatch and gap, so
// the mismatch value maps to m_editMatch and a match range to the first range row.
QLineEdit* StructureScoresDialog::EditOf(InputField field) const {
  const auto role = ScoreFieldRoleOf(field);
  if (!role) return nullptr;
  if (role->end == ScoreFieldRole::End::kValue) {
    if (plane_.Spans(role->kind)) return nullptr;
    return ValueKinds(plane_)[0] == role->kind ? m_editMatch : m_editIndel;
  }
  if (!plane_.Spans(role->kind)) return nullptr;
  const bool from = role->end == ScoreFieldRole::End::kFrom;
  if (role->kind == plane_.x) return from ? m_editMismatchFrom : m_editMismatchTo;
  return from ? m_editGapFrom : m_editGapTo;
}

// Must run while plane_ is still the old plane: it files each edit's text under the kind that
// plane assigns to it.
void StructureScoresDialog::KeepTexts() {
  const std::array<ScoreKind, 2> values = ValueKinds(plane_);
  valueTexts_[Index(values[0])] = m_editMatch->text();
  valueTexts_[Index(values[1])] = m_editIndel->text();
  fromTexts_[Index(plane_.x)] = m_editMismatchFrom->text();
  toTexts_[Index(plane_.x)] = m_editMismatchTo->text();
  fromTexts_[Index(plane_.y)] = m_editGapFrom->text();
  toTexts_[Index(plane_.y)] = m_editGapTo->text();
}

void StructureScoresDialog::ShowTexts() {
  const std::array<ScoreKind, 2> values = ValueKinds(plane_);
  m_editMatch->setText(valueTexts_[Index(values[0])]);
  m_editIndel->setText(valueTexts_[Index(values[1])]);
  m_editMismatchFrom->setText(fromTexts_[Index(plane_.x)]);
  m_editMismatchTo->setText(toTexts_[Index(plane_.x)]);
  m_editGapFrom->setText(fromTexts_[Index(plane_.y)]);
  m_editGapTo->setText(toTexts_[Index(plane_.y)]);
  // The labels keep their places; a longer name runs on to the right, as
  // the builder places any label.
  const DialogUnits units(font());
  const auto name = [&units](QLabel* label, const Label& place, const QString& text) {
    label->setText(text);
    QRect box = units.Rect(place.rect.x(), place.rect.y(), place.rect.width(), place.rect.height());
    // Only grows: the label keeps at least its layout box and widens or heightens to fit a longer
    // name.
    box.setWidth(std::max(box.width(), label->sizeHint().width()));
    box.setHeight(std::max(box.height(), label->sizeHint().height()));
    label->setGeometry(box);
  };
  name(valueLabels_[0], layout_.matchLabel, ScoreTitle(values[0]) + QStringLiteral(" Score:"));
  name(valueLabels_[1], layout_.indelLabel, ScoreTitle(values[1]) + QStringLiteral(" Score:"));
  name(rangeLabels_[0], layout_.mismatchLabel, ScoreTitle(plane_.x) + QStringLiteral(" Score Range:"));
  name(rangeLabels_[1], layout_.gapLabel, ScoreTitle(plane_.y) + QStringLiteral(" Score Range:"));
}

QString StructureScoresDialog::ModeTitle(AlignmentMode mode) {
  return mode == AlignmentMode::kEndFree ? QStringLiteral("End-free") : QStringLiteral("Global");
}

AlignmentMode StructureScoresDialog::ChosenMode() const {
  const int row = m_comboEnds->currentIndex();
  return row >= 0 && static_cast<size_t>(row) < std::size(kAlignmentModes) ? kAlignmentModes[row]
                                                                            : AlignmentMode::kGlobal;
}

void StructureScoresDialog::ChooseMode(AlignmentMode mode) { m_comboEnds->setCurrentText(ModeTitle(mode)); }

void StructureScoresDialog::ChoosePlane(const Plane& plane) {
  // The same plane, or one with x equal to y (never listed), changes nothing.
  if (plane == plane_ || plane.x == plane.y) return;
  KeepTexts();
  plane_ = plane;
  ShowTexts();
  // Blocked so that showing the plane's title does not enter ChoosePlane again through the index
  // handler.
  const QSignalBlocker quiet(m_comboPlane);
  m_comboPlane->setCurrentText(PlaneTitle(plane));
}

QString StructureScoresDialog::FieldMessage(const FieldError& e) const {
  if (!e.text.empty() || !e.problem.empty()) {
    // An error with a text or a problem names the field and quotes the edit's current text.
    return QStringLiteral("%1: \"%2\" %3.").arg(FieldName(e.field), EditOf(e.field)->text(), ToQString(e.problem));
  }
  QString text = ToQString(e.what());
  const auto role = ScoreFieldRoleOf(e.field);
  if (role && role->end == ScoreFieldRole::End::kFrom) {
    // A range: named as the dialog groups it.
    text[0] = text[0].toUpper();
    return QStringLiteral("%1 Score Range: %2.").arg(ScoreTitle(role->kind), text);
  }
  if (role && role->end == ScoreFieldRole::End::kValue) {
    // A score off the plane without its value.
    return QStringLiteral("%1: %2.").arg(FieldName(e.field), text);
  }
  return text + QLatin1Char('.');
}

bool StructureScoresDialog::Confirm(ComputationInput input) {
  std::unique_ptr<Computation> computation;
  try {
    // The fields of the chosen plane, in their order (on the default plane
    // match, indel, mismatch from, to, gap from, to).
    input.scoring = ReadScoreFields(plane_, [this](InputField field) { return ToStdString(EditOf(field)->text()); });
    // Set after ReadScoreFields, because that assignment replaces the whole scoring model.
    input.scoring.mode = ChosenMode();
    // Built inside the try, so errors from the input reach the same handlers as the score errors.
    computation = std::make_unique<Computation>(input);
  } catch (const FieldError& e) {
    ShowError(this, FieldMessage(e));
    // The edit of the field, when it is shown, gets the focus with its text selected; a structure
    // error focuses its box instead.
    if (QLineEdit* field = EditOf(e.field)) {
      field->setFocus();
      field->selectAll();
    } else if (e.field == InputField::kRna1 || e.field == InputField::kRna2) {
      (e.field == InputField::kRna1 ? m_editRna1 : m_editRna2)->setFocus();
    }
    return false;
  } catch (const InputError& e) {
    ShowError(this, ToQString(e.what()) + QLatin1Char('.'));
    return false;
  }
  // Only a computation built without error replaces the old one; on failure the stored scores also
  // stay as they were.
  m_pComputation = std::move(computation);
  const ScoringModel& scoring = input.scoring;
  m_fMatch = scoring.fixed.match;
  m_fIndel = scoring.fixed.indel;
  // The plane's x range goes into the mismatch members and its y range into the gap members,
  // whatever the plane.
  m_fMismatchFrom = scoring.x.from;
  m_fMismatchTo = scoring.x.to;
  m_fGapFrom = scoring.y.from;
  m_fGapTo = scoring.y.to;
  return true;
}

}  // namespace zenphal
