#pragma once
// What the "Input" and "Example Demo" dialogs share: two example lists, each
// above a structure box, the six score fields, the plane, OK and Cancel;
// reading the scores and building the computation when OK is pressed. Each
// dialog gives its own layout (positions in dialog units, control numbers)
// and its own way of taking the two structures.
//
// The plane list chooses which two scores span the plane (first across,
// then up; Mismatch x Gap by default). The two upper score fields hold the
// scores off the plane, in score order, and the two pairs of From/To fields
// the ranges of the plane's two; their labels name the scores they hold. On
// the default plane the fields and labels are exactly the six of the first
// design. Each score keeps its texts while another plane is chosen. The
// Ends list chooses the alignment mode: Global (every gap column counts) or
// End-free (gap columns before the first and after the last column of two
// bases cost nothing).
#include <QDialog>
#include <QRect>
#include <array>
#include <memory>

#include <vector>

#include "computation/computation.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zenphal {

class StructureScoresDialog : public QDialog {
  Q_OBJECT
 public:
  struct Control {
    int id;
    QRect rect;  // dialog units
  };
  struct Label {
    const char* text;
    QRect rect;
  };
  // Everything in dialog units; labels in the order they are placed.
  struct Layout {
    const char* title;
    QSize size;
    QRect structureGroup, scoreGroup;
    Label rna1, rna2;
    Control combo1, readFile1, edit1, combo2, readFile2, edit2;  // readFile id 0: no button
    bool readOnlyStructures;
    Label matchLabel, indelLabel, mismatchLabel, mismatchFromLabel, mismatchToLabel, gapLabel, gapFromLabel,
        gapToLabel;
    Control match, indel, mismatchFrom, mismatchTo, gapFrom, gapTo;
    QRect ok, cancel;
    Label planeLabel;
    Control plane;  // the plane list: height is the dropped list's extent
    Label endsLabel;
    Control ends;  // the list of the alignment modes ("Global", "End-free")
  };

  // The planes the list offers, in its order: every ordered pair of two
  // different scores, x in score order, then y ("Match x Mismatch", ...,
  // "Mismatch x Gap", ..., "Gap x Indel").
  static std::vector<Plane> ListedPlanes();
  // "Indel x Gap": a plane as the list names it.
  static QString PlaneTitle(const Plane& plane);

  // The plane chosen in the list.
  Plane ChosenPlane() const { return plane_; }
  // Chooses a plane as choosing it in the list does.
  void ChoosePlane(const Plane& plane);
  // The alignment mode chosen in the Ends list (Global by default), and
  // choosing one as the list does.
  AlignmentMode ChosenMode() const;
  void ChooseMode(AlignmentMode mode);
  // "Global", "End-free": a mode as the Ends list names it.
  static QString ModeTitle(AlignmentMode mode);
  // The field that holds a score field on the chosen plane, or nullptr
  // when the plane gives that score the other role.
  QLineEdit* EditOf(InputField field) const;


  // After an accepted run: the computation built from the dialog's results,
  // ready to run.
  std::unique_ptr<Computation> TakeComputation() { return std::move(m_pComputation); }

  // The six scores of OK, as the dialog read them. On another plane the
  // "mismatch" and "gap" ranges are the plane's x and y ranges, and match and
  // indel the fixed values of those scores (0 for a score the plane spans).
  float m_fMatch = 0, m_fIndel = 0, m_fMismatchFrom = 0, m_fMismatchTo = 0, m_fGapFrom = 0, m_fGapTo = 0;

 protected:
  // Builds the controls, fills both lists with the examples and writes the
  // default scores. The structure boxes start empty.
  StructureScoresDialog(const Layout& layout, QWidget* parent);

  // Reads the six score fields into input, builds the computation from it
  // and keeps it and the scores (the caller then accepts the dialog). A field
  // that is not a score, a range the search cannot decompose or a structure
  // the engine refuses is reported in a message naming it, the field (or
  // structure box) gets the focus and the dialog stays open. Returns whether
  // it succeeded.
  bool Confirm(ComputationInput input);

  QComboBox *m_comboRna1, *m_comboRna2;
  QPlainTextEdit *m_editRna1, *m_editRna2;
  QLineEdit *m_editMatch, *m_editIndel, *m_editMismatchFrom, *m_editMismatchTo, *m_editGapFrom, *m_editGapTo;
  QPushButton *m_buttonReadFile1 = nullptr, *m_buttonReadFile2 = nullptr;  // when the layout has them
  QPushButton *m_buttonOk, *m_buttonCancel;
  QComboBox* m_comboPlane;
  QComboBox* m_comboEnds;

 private:
  // The message for a core error about one field, in the dialog's words.
  QString FieldMessage(const FieldError& error) const;
  // Keeps the texts of the fields in each score's texts, and shows each
  // score's texts in the field the chosen plane gives it, with its label.
  void KeepTexts();
  void ShowTexts();

  Layout layout_;
  Plane plane_;
  // The labels that name the scores: the two values, the two ranges.
  QLabel *valueLabels_[2], *rangeLabels_[2];
  // Each score's texts, by ScoreKind: its value, its range's ends.
  std::array<QString, 4> valueTexts_, fromTexts_, toTexts_;

  std::unique_ptr<Computation> m_pComputation;
};

// A new choice in combo: the chosen row's display text replaces the box's
// text; the placeholder leaves the text as it is.
void ShowChosenExample(const QComboBox* combo, QPlainTextEdit* box);

}  // namespace zenphal
