/*
 * Builds the "Change Scores" form from the document's scoring model and, on OK, reads the fields
 * back into a copy of the input and builds a new Computation. One line edit per score field is
 * created in ScoreFieldValues order and kept in fields_. The form then places the fixed scores the
 * plane does not span, followed by From/To ranges for the plane's two axes. accept closes the
 * dialog only once every field is read, the ranges pass CheckRanges and the Computation is built.
 * A field error focuses and selects the offending field.
 */
#include "app/change_scores_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/messages.h"

namespace zenphal {

QString EditableScoreText(float value) {
  // Six decimals, then trailing zeros and a bare point are cut: 2 prints "2.000000", loses its
  // zeros to "2.", then the point to "2".
  QString text = QString::number(static_cast<double>(value), 'f', 6);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

ChangeScoresDialog::ChangeScoresDialog(const ComputationInput& input, QWidget* parent)
    : QDialog(parent), input_(input) {
  setWindowTitle(QStringLiteral("Change Scores"));
  const auto field = [this](float value) {
    auto* edit = new QLineEdit(EditableScoreText(value), this);
    edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));
    return edit;
  };
  ScoringModel scoring = input.scoring;
  // Only the values are needed here; the pointers refer into the local copy of the scoring.
  for (const auto& [id, value] : ScoreFieldValues(scoring)) fields_.emplace_back(id, field(*value));
  const auto range = [this](QLineEdit* from, QLineEdit* to) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("From"), this));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("To"), this));
    row->addWidget(to);
    row->addStretch(1);
    return row;
  };
  // "Match Score:", ..., "Mismatch Score Range:", ...: the scores' names.
  const auto title = [](ScoreKind kind, const char* what) { return ScoreTitle(kind) + QLatin1String(what); };
  auto* form = new QFormLayout;
  for (const ScoreKind kind : kScoreKinds) {
    // Kinds on a plane axis get range rows below instead of a fixed score.
    if (!scoring.plane.Spans(kind)) form->addRow(title(kind, " Score:"), Field(ValueField(kind)));
  }
  for (const ScoreKind kind : {scoring.plane.x, scoring.plane.y}) {
    // The second RangeField, with true, is the To end of the axis.
    form->addRow(title(kind, " Score Range:"), range(Field(RangeField(kind)), Field(RangeField(kind, true))));
  }
  auto* note = new QLabel(QStringLiteral("The two structures of %1 and %2 are kept.")
                              .arg(ToQString(input.first.label), ToQString(input.second.label)),
                          this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &ChangeScoresDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QLineEdit* ChangeScoresDialog::Field(InputField field) const {
  for (const auto& [id, edit] : fields_) {
    if (id == field) return edit;
  }
  return nullptr;
}

void ChangeScoresDialog::accept() {
  // The copy keeps input_ untouched, so a rejected OK leaves the dialog's starting scores as they
  // were.
  ComputationInput input = input_;
  std::unique_ptr<Computation> computation;
  try {
    for (const auto& [id, value] : ScoreFieldValues(input.scoring)) {
      const QString text = Field(id)->text().trimmed();
      // A mismatch or gap score off the plane has no default to fall back on.
      const ScoreFieldRole role = *ScoreFieldRoleOf(id);
      if (text.isEmpty() && role.end == ScoreFieldRole::End::kValue &&
          RoleOf(input.scoring.plane, role.kind) == ScoreRole::kRequiredValue) {
        throw FieldError(id, MissingValueProblem(input.scoring.plane, role.kind));
      }
      // A field left as shown keeps its value exactly.
      if (text != EditableScoreText(*value)) *value = ReadScore(id, ToStdString(text));
    }
    CheckRanges(input);
    computation = std::make_unique<Computation>(input);
  } catch (const FieldError& e) {
    QString message = ToQString(e.what());
    // Error texts start lower-case; here the first letter is raised and a full stop added.
    if (!message.isEmpty()) message[0] = message[0].toUpper();
    ShowError(this, message + QLatin1Char('.'));
    if (QLineEdit* edit = Field(e.field)) {
      edit->setFocus();
      edit->selectAll();
    }
    return;
  } catch (const InputError& e) {
    ShowError(this, ToQString(e.what()) + QLatin1Char('.'));
    return;
  }
  // A computation is kept only when everything succeeded; TakeComputation hands it on.
  computation_ = std::move(computation);
  QDialog::accept();
}

}  // namespace zenphal
