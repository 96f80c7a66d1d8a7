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
  match_ = field(input.match);
  indel_ = field(input.indel);
  mismatchFrom_ = field(input.mismatchFrom);
  mismatchTo_ = field(input.mismatchTo);
  gapFrom_ = field(input.gapFrom);
  gapTo_ = field(input.gapTo);
  const auto range = [this](QLineEdit* from, QLineEdit* to) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("From"), this));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("To"), this));
    row->addWidget(to);
    row->addStretch(1);
    return row;
  };
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Match Score:"), match_);
  form->addRow(QStringLiteral("Indel Score:"), indel_);
  form->addRow(QStringLiteral("Mismatch Score Range:"), range(mismatchFrom_, mismatchTo_));
  form->addRow(QStringLiteral("Gap Score Range:"), range(gapFrom_, gapTo_));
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
  switch (field) {
    case InputField::kMatch: return match_;
    case InputField::kIndel: return indel_;
    case InputField::kMismatchFrom: return mismatchFrom_;
    case InputField::kMismatchTo: return mismatchTo_;
    case InputField::kGapFrom: return gapFrom_;
    case InputField::kGapTo: return gapTo_;
    default: return nullptr;
  }
}

void ChangeScoresDialog::accept() {
  ComputationInput input = input_;
  const std::pair<InputField, float*> fields[] = {
      {InputField::kMatch, &input.match},           {InputField::kIndel, &input.indel},
      {InputField::kMismatchFrom, &input.mismatchFrom}, {InputField::kMismatchTo, &input.mismatchTo},
      {InputField::kGapFrom, &input.gapFrom},       {InputField::kGapTo, &input.gapTo}};
  std::unique_ptr<Computation> computation;
  try {
    for (const auto& [id, value] : fields) {
      const QString text = Field(id)->text().trimmed();
      // A field left as shown keeps its value exactly.
      if (text != EditableScoreText(*value)) *value = ReadScore(id, ToStdString(text));
    }
    CheckRanges(input);
    computation = std::make_unique<Computation>(input);
  } catch (const FieldError& e) {
    QString message = ToQString(e.what());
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
  computation_ = std::move(computation);
  QDialog::accept();
}

}  // namespace zenphal
