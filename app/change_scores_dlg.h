#pragma once
// "Change Scores": the active document's scores (the fields of its scoring
// model: the fixed scores, then the plane's two ranges), to compute its two
// structures again with other scores or ranges. The structures (and their
// reference alignment, if any) stay as they are.
#include <QDialog>
#include <memory>
#include <utility>
#include <vector>

#include "computation/computation.h"

class QLineEdit;

namespace zenphal {

class ChangeScoresDialog : public QDialog {
  Q_OBJECT
 public:
  // The fields start with the scores of input.
  ChangeScoresDialog(const ComputationInput& input, QWidget* parent = nullptr);

  QLineEdit* Field(InputField field) const;
  // After an accepted run: the computation of the structures with the new
  // scores, ready to run.
  std::unique_ptr<Computation> TakeComputation() { return std::move(computation_); }

  void accept() override;

 private:
  ComputationInput input_;
  // One field per score field of the model (ScoreFieldValues), in its order.
  std::vector<std::pair<InputField, QLineEdit*>> fields_;
  std::unique_ptr<Computation> computation_;
};

// A score as the fields show it: the shortest decimal text (up to six
// decimals) of the value, "0.7" for 0.7f, "2" for 2.
QString EditableScoreText(float value);

}  // namespace zenphal
