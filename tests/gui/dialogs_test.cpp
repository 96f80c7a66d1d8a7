// The input dialog, the example dialog, the progress dialog and the dialog
// units, driven by their control numbers.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "app/dialog_builder.h"
#include "app/example_demo_dlg.h"
#include "app/input_dlg.h"
#include "app/progress_dlg.h"
#include "gui/gui_test_support.h"
#include "engine/rna_structure.h"
#include "formats/example_table.h"
#include "formats/layout.h"
#include "app/messages.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

// Turns each CR LF of an example's display text into a single line feed, because QPlainTextEdit
// hands its text back with line feeds. The argument is the combo row, so ShownText(5) is what
// choosing row 5 puts in the box.
QString ShownText(int row) {
  // As the edit field holds it: one line break per CR LF.
  return QString::fromStdString(ExampleDisplayText(row)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Shorthands that find a control by its number as the given widget type.
QLineEdit* Edit(QWidget* dialog, int id) { return FindControlAs<QLineEdit>(dialog, id); }
QPlainTextEdit* TextBox(QWidget* dialog, int id) { return FindControlAs<QPlainTextEdit>(dialog, id); }
QComboBox* Combo(QWidget* dialog, int id) { return FindControlAs<QComboBox>(dialog, id); }

// Presses OK and returns the message it gave, or an empty text.
QString PressOk(QDialog* dialog, int okId = kIdOk) {
  MessageCatcher message;
  FindControlAs<QPushButton>(dialog, okId)->click();
  return message.caught() ? message.text() : QString();
}

// The entries both RNA combos hold, in order. Entry 0 is a placeholder that selects no structure,
// so row n names table entry n - 1.
const QStringList kEntries = {"Example", "Toy Example 1", "Toy Example 2", "5SRNA+", "5SRNA-", "yeast tRNA",
                              "Leu gene tRNA"};

}  // namespace

// Each test builds its dialogs directly, with no application or frame, and drives them by control
// number.
class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // A horizontal unit is a quarter of the font's average letter width, and a vertical unit is an
  // eighth of its height. For example, if the 52 letters measure 364 pixels, the average is 7 and
  // X(4) = 7.
  void DialogUnitsFollowTheFont() {
    QFont font;
    const DialogUnits units(font);
    const QFontMetrics metrics(font);
    const double average =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    QCOMPARE(units.X(4), qRound(average));
    QCOMPARE(units.Y(8), metrics.height());
    // Corners convert separately: neighbours stay neighbours.
    QCOMPARE(units.Rect(3, 5, 7, 9).right() + 1, units.Rect(10, 5, 7, 9).left());
    QFont big = font;
    big.setPointSizeF(font.pointSizeF() * 2);
    // Doubling the point size must widen the same distance, so the dialogs scale with their font.
    QVERIFY(DialogUnits(big).X(100) > units.X(100));
  }

  // Sizes and positions are checked in dialog units, the way the layout gives them, so the checks
  // hold for any font.
  void InputDialogLayoutAndDefaults() {
    CInputDlg dialog;
    const DialogUnits units(dialog.font());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input"));
    QCOMPARE(dialog.size(), units.Size(346, 326));
    QCOMPARE(Edit(&dialog, 1009)->geometry(), units.Rect(51, 226, 54, 14));
    QCOMPARE(TextBox(&dialog, 1007)->geometry(), units.Rect(59, 119, 226, 59));
    QCOMPARE(FindControl(&dialog, 1020)->geometry(), units.Rect(225, 102, 56, 14));
    QCOMPARE(FindControlAs<QPushButton>(&dialog, 1019)->text(), QStringLiteral("Read From File"));
    QVERIFY(FindControlAs<QPushButton>(&dialog, kIdOk)->isDefault());
    QCOMPARE(FindControlAs<QPushButton>(&dialog, kIdCancel)->text(), QStringLiteral("Cancel"));
    // 1021 and 1022 are the two RNA combos, and both start on the placeholder.
    for (int id : {1021, 1022}) {
      QComboBox* combo = Combo(&dialog, id);
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
      QCOMPARE(items, kEntries);
      QCOMPARE(combo->currentIndex(), 0);
      QVERIFY(!combo->isEditable());  // typed text could select no row
    }
    QVERIFY(TextBox(&dialog, 1006)->toPlainText().isEmpty());
    QVERIFY(TextBox(&dialog, 1007)->toPlainText().isEmpty());
    QCOMPARE(TextBox(&dialog, 1006)->lineWrapMode(), QPlainTextEdit::NoWrap);
    QStringList scores;
    // Fields 1009 to 1014 hold match, indel, the mismatch range's two ends and the gap range's two
    // ends, as the field names in the error messages further down confirm.
    for (int id : {1009, 1010, 1011, 1012, 1013, 1014}) scores << Edit(&dialog, id)->text();
    QCOMPARE(scores, (QStringList{"1.0", "0.5", "0", "2", "0", "2"}));
    QStringList groups;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) groups << box->title();
    QCOMPARE(groups, (QStringList{"Input RNA:", "Input Score:"}));
  }

  void InputDialogExamplesAndOk() {
    CInputDlg dialog;
    Combo(&dialog, 1021)->setCurrentIndex(5);
    // Choosing a row fills box 1 with that example's text.
    QCOMPARE(TextBox(&dialog, 1006)->toPlainText(), ShownText(5));
    // The placeholder leaves the text in place.
    Combo(&dialog, 1021)->setCurrentIndex(0);
    // The placeholder row changes nothing, so it cannot be used to clear a box.
    QCOMPARE(TextBox(&dialog, 1006)->toPlainText(), ShownText(5));

    Combo(&dialog, 1021)->setCurrentIndex(1);
    Combo(&dialog, 1022)->setCurrentIndex(2);
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Rows 1 and 2 are table entries 0 and 1. The first has 68 bases, and each stems string keeps
    // the spacing of the example's text.
    QCOMPARE(dialog.m_strSequence1.size(), size_t(68));
    QCOMPARE(dialog.m_strSequence1, std::string(ExampleTable()[0].bases));
    QCOMPARE(dialog.m_strSequence2, std::string(ExampleTable()[1].bases));
    QCOMPARE(dialog.m_strStems1, std::string("  1  60  4   10  23  5 "));
    QCOMPARE(dialog.m_strStems2, std::string("  0  65  5   21  33  3 "));
    QCOMPARE(dialog.m_fMatch, 1.0f);
    QCOMPARE(dialog.m_fIndel, 0.5f);
    QCOMPARE(dialog.m_fMismatchFrom, 0.0f);
    QCOMPARE(dialog.m_fMismatchTo, 2.0f);
    QCOMPARE(dialog.m_fGapFrom, 0.0f);
    QCOMPARE(dialog.m_fGapTo, 2.0f);
    // TakeComputation hands over the computation that OK built from these members, with the same
    // bases and scores.
    auto computation = dialog.TakeComputation();
    QVERIFY(computation);
    QCOMPARE(computation->First().sequence, dialog.m_strSequence1);
    QCOMPARE(computation->Aligner().Scores().indel, 0.5f);
  }

  // The check box is off by default. When it is on, lower-case bases are upper-cased on OK, so
  // both dot-bracket texts end as GGGAAACCC.
  void InputDialogNormalisesBasesWhenAsked() {
    CInputDlg dialog;
    auto* box = FindControlAs<QCheckBox>(&dialog, kIdInputNormaliseBases);
    QVERIFY(box);
    QVERIFY(!box->isChecked());  // off: bases as written
    QCOMPARE(box->geometry(), DialogUnits(dialog.font()).Rect(240, 307, 100, 10));
    TextBox(&dialog, 1006)->setPlainText(QStringLiteral(">a\nGGGAAACCC\n(((...)))\n"));
    TextBox(&dialog, 1007)->setPlainText(QStringLiteral(">b\ngggaaaccc\n(((...)))\n"));
    box->setChecked(true);
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.m_strSequence2, std::string("GGGAAACCC"));
    QCOMPARE(dialog.m_strSequence1, std::string("GGGAAACCC"));
  }

  // Traced through box 1: the name line x is dropped. From acgu NNN 12 t only a, c, g, u and t are
  // kept, then G from the next line, each in its own case, giving acgutG. The stem line loses its
  // (1) label, leaving 0 3 1 with a space on each side. Box 2 has no stem lines, so its stems are
  // empty. The match text is read with its spaces trimmed.
  void InputDialogTypedTextAndScores() {
    CInputDlg dialog;
    // Line feeds alone, as typed on this platform, with a stem line.
    TextBox(&dialog, 1006)->setPlainText(QStringLiteral("x\nacgu NNN 12 t\nG\n>\n (1) 0 3 1\n>\n"));
    TextBox(&dialog, 1007)->setPlainText(QStringLiteral("name\nACGU\n>\n>\n>\n"));
    Edit(&dialog, 1009)->setText(QStringLiteral(" 2.25 "));
    Edit(&dialog, 1014)->setText(QStringLiteral("3.5"));
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strSequence1, std::string("acgutG"));
    QCOMPARE(dialog.m_strStems1, std::string(" 0 3 1 "));
    QCOMPARE(dialog.m_strSequence2, std::string("ACGU"));
    QCOMPARE(dialog.m_strStems2, std::string());
    QCOMPARE(dialog.m_fMatch, 2.25f);
    QCOMPARE(dialog.m_fGapTo, 3.5f);
  }

  // With nothing typed, OK says the structures are missing and the dialog stays open; it says the
  // same while only box 1 is filled.
  void InputDialogRejectsWhatCannotBeComputed() {
    CInputDlg dialog;
    QString message = PressOk(&dialog);
    QCOMPARE(message, QStringLiteral("Please input RNA structure."));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    TextBox(&dialog, 1006)->setPlainText(ShownText(1));
    QCOMPARE(PressOk(&dialog), QStringLiteral("Please input RNA structure."));

    // Not the layout: no line after the bases.
    TextBox(&dialog, 1007)->setPlainText(QStringLiteral("name\nACGU"));
    message = PressOk(&dialog);
    QVERIFY2(message.startsWith(QStringLiteral("RNA2: invalid argument")), qPrintable(message));

    // The layout, but a stem the engine refuses: shown, not the end of the program.
    TextBox(&dialog, 1007)->setPlainText(QStringLiteral("name\nACGU\n>\n (1) 0 9 1\n>\n"));
    message = PressOk(&dialog);
    QVERIFY2(message.startsWith(QStringLiteral("RNA2: stem 1")), qPrintable(message));

    // No bases at all: nothing to compute.
    TextBox(&dialog, 1007)->setPlainText(QStringLiteral("name\n123\n>\n>\n>\n"));
    // Digits are not bases, so 123 leaves nothing to compute.
    QCOMPARE(PressOk(&dialog), QStringLiteral("RNA2: the structure has no bases."));

    // Score fields name themselves; the dialog keeps everything as it was.
    TextBox(&dialog, 1007)->setPlainText(ShownText(2));
    // One bad text goes into one field at a time. The message starts with the field's name, a
    // colon and the text in quotes, and the field keeps the bad text so it can be corrected. The
    // old text is put back before the next case.
    const std::pair<int, QString> badFields[] = {{1009, "abc"}, {1010, "-1"}, {1011, ""}, {1014, "1e3"}};
    const char* names[] = {"Match Score", "Indel Score", "Mismatch Score Range From", "Gap Score Range To"};
    for (int i = 0; i < 4; ++i) {
      QLineEdit* field = Edit(&dialog, badFields[i].first);
      const QString before = field->text();
      field->setText(badFields[i].second);
      message = PressOk(&dialog);
      QVERIFY2(message.startsWith(QString::fromLatin1(names[i]) + QStringLiteral(": \"") + badFields[i].second),
               qPrintable(message));
      QCOMPARE(field->text(), badFields[i].second);
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
      field->setText(before);
    }
    // With both mismatch ends at 2 the range is [2, 2], which is refused as empty.
    Edit(&dialog, 1011)->setText(QStringLiteral("2"));
    message = PressOk(&dialog);
    QVERIFY2(message.startsWith(QStringLiteral("Mismatch Score Range: Mismatch score range")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("range [2, 2] is empty or inverted")), qPrintable(message));
    // The ends are written as the reports write scores, not with six decimals.
    Edit(&dialog, 1011)->setText(QStringLiteral("0"));
    // A range from 0 to 0.005 is refused as narrower than 0.01.
    Edit(&dialog, 1012)->setText(QStringLiteral("0.005"));
    message = PressOk(&dialog);
    QVERIFY2(message.startsWith(QStringLiteral("Mismatch Score Range: Mismatch score range [0, 0.005] is narrower "
                                               "than 0.01")),
             qPrintable(message));
    // With gap from 3 above gap to 2, the message is named after the gap range.
    Edit(&dialog, 1012)->setText(QStringLiteral("2"));
    Edit(&dialog, 1013)->setText(QStringLiteral("3"));
    message = PressOk(&dialog);
    QVERIFY2(message.startsWith(QStringLiteral("Gap Score Range:")), qPrintable(message));
    // After all these refusals both structure boxes still hold what was typed.
    QCOMPARE(TextBox(&dialog, 1006)->toPlainText(), ShownText(1));
    QCOMPARE(TextBox(&dialog, 1007)->toPlainText(), ShownText(2));

    // Mended, the same press succeeds as a single one would.
    Edit(&dialog, 1013)->setText(QStringLiteral("0"));
    // With the gap range back at 0 to 2 the same dialog accepts, and RNA2 is table entry 1, just
    // as if nothing had been refused.
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strSequence2, std::string(ExampleTable()[1].bases));
  }

  // The plane list: Mismatch x Gap first chosen, every ordered pair offered;
  // another plane relabels the fields, keeps each score's texts, and a
  // mismatch or gap score off the plane must be given.
  // The Ends list: Global by default, End-free gives an end-free
  // computation; in both dialogs, clear of the fields.
  void DialogsChooseTheAlignmentMode() {
    CInputDlg input;
    CExampleDemoDlg demo;
    // Both dialogs share StructureScoresDialog, so one loop checks their Ends lists: two entries,
    // Global chosen at the start, no visible score field overlapping the list, and End-free giving
    // kEndFree.
    for (StructureScoresDialog* dialog : std::initializer_list<StructureScoresDialog*>{&input, &demo}) {
      auto* ends = Combo(dialog, dialog == &input ? kIdInputEnds : kIdDemoEnds);
      QVERIFY(ends);
      QCOMPARE(ends->count(), 2);
      QCOMPARE(ends->currentText(), QStringLiteral("Global"));
      QCOMPARE(dialog->ChosenMode(), AlignmentMode::kGlobal);
      for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
        // Hidden fields are skipped, because only the fields a user can see must keep clear of the
        // list.
        if (!field->isVisibleTo(dialog)) continue;
        QVERIFY2(!field->geometry().intersects(ends->geometry()), qPrintable(field->objectName()));
      }
      ends->setCurrentIndex(ends->findText(QStringLiteral("End-free")));
      QCOMPARE(dialog->ChosenMode(), AlignmentMode::kEndFree);
    }
    // The demo, left on End-free by the loop, computes with that mode and with the default
    // Mismatch x Gap plane.
    Combo(&demo, kIdDemoRna1Combo)->setCurrentIndex(1);
    Combo(&demo, kIdDemoRna2Combo)->setCurrentIndex(2);
    demo.show();
    QCOMPARE(PressOk(&demo), QString());
    auto computation = demo.TakeComputation();
    QVERIFY(computation);
    QCOMPARE(computation->Input().scoring.mode, AlignmentMode::kEndFree);
    QCOMPARE(computation->Input().scoring.plane, kMismatchGapPlane);
  }

  void InputDialogChoosesThePlane() {
    CInputDlg dialog;
    const DialogUnits units(dialog.font());
    auto* plane = Combo(&dialog, kIdInputPlane);
    QVERIFY(plane);
    QCOMPARE(plane->geometry().topLeft(), units.Rect(230, 227, 70, 100).topLeft());
    // Twelve entries: every ordered pair of two different scores out of four, 4 x 3.
    QCOMPARE(plane->count(), 12);
    QCOMPARE(plane->currentText(), QStringLiteral("Mismatch x Gap"));
    QCOMPARE(plane->itemText(0), QStringLiteral("Match x Mismatch"));
    QCOMPARE(dialog.ChosenPlane(), kMismatchGapPlane);
    const auto labels = [&dialog] {
      QStringList texts;
      for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("Score"))) texts << label->text();
      }
      return texts;
    };
    // On the default plane match and indel are single scores, and mismatch and gap have ranges.
    const QStringList first = {"Match Score:", "Indel Score:", "Mismatch Score Range:", "Gap Score Range:"};
    QCOMPARE(labels(), first);
    // Nothing else moved: the fields keep their places.
    QCOMPARE(Edit(&dialog, 1014)->geometry(), units.Rect(227, 265, 29, 15));
    QCOMPARE(FindControl(&dialog, kIdInputNormaliseBases)->geometry(), units.Rect(240, 307, 100, 10));

    Combo(&dialog, 1021)->setCurrentIndex(1);
    Combo(&dialog, 1022)->setCurrentIndex(2);
    Edit(&dialog, 1012)->setText(QStringLiteral("3"));  // the mismatch range's upper end
    plane->setCurrentIndex(plane->findText(QStringLiteral("Indel x Gap")));
    QCOMPARE(dialog.ChosenPlane(), (Plane{ScoreKind::kIndel, ScoreKind::kGap}));
    QCOMPARE(labels(), (QStringList{"Match Score:", "Mismatch Score:", "Indel Score Range:", "Gap Score Range:"}));
    QStringList scores;
    for (int id : {1009, 1010, 1011, 1012, 1013, 1014}) scores << Edit(&dialog, id)->text();
    // Traced after the switch: match keeps 1.0. Field 1010 now holds the mismatch, which has no
    // text yet, so it is empty, while indel's 0.5 is kept aside. Fields 1011 and 1012 show the
    // indel range, 0 and 2, and fields 1013 and 1014 show the gap range, unchanged.
    QCOMPARE(scores, (QStringList{"1.0", "", "0", "2", "0", "2"}));
    // EditOf maps a score to the field that shows it on this plane: the mismatch to 1010 and the
    // top of the indel range to 1012. Indel as a single score has no field.
    QCOMPARE(dialog.EditOf(InputField::kMismatch), Edit(&dialog, 1010));
    QCOMPARE(dialog.EditOf(InputField::kIndelTo), Edit(&dialog, 1012));
    QVERIFY(dialog.EditOf(InputField::kIndel) == nullptr);

    // No mismatch score: refused, naming the field, which gets the focus.
    dialog.show();
    QCOMPARE(PressOk(&dialog), QStringLiteral("Mismatch Score: the mismatch score is off the plane (indel x gap) and "
                                              "has no default; give its value, such as 1."));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The refusal moves the focus to the empty mismatch field.
    QCOMPARE(dialog.focusWidget(), Edit(&dialog, 1010));
    // The plane's ranges are named by their scores.
    Edit(&dialog, 1010)->setText(QStringLiteral("1"));
    // Indel from 2 against indel to 2 gives [2, 2], and after that x is not a number. On this
    // plane both messages name the range and its end after their own score.
    Edit(&dialog, 1011)->setText(QStringLiteral("2"));
    QString message = PressOk(&dialog);
    QVERIFY2(message.startsWith(QStringLiteral("Indel Score Range: Indel score range [2, 2] is empty or inverted")),
             qPrintable(message));
    Edit(&dialog, 1011)->setText(QStringLiteral("x"));
    message = PressOk(&dialog);
    QVERIFY2(message.startsWith(QStringLiteral("Indel Score Range From: \"x\" is not")), qPrintable(message));
    Edit(&dialog, 1011)->setText(QStringLiteral("0.5"));
    Edit(&dialog, 1014)->setText(QStringLiteral("4"));
    // With indel from 0.5 and gap to 4 OK succeeds. The expected model fixes match and mismatch at
    // 1, and indel and gap at 0 because they are plane scores; x = [0.5, 2] and y = [0, 4].
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    auto computation = dialog.TakeComputation();
    QVERIFY(computation);
    ScoringModel expected;
    expected.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
    expected.fixed = PointScores{.match = 1.0f, .indel = 0.0f, .mismatch = 1.0f, .gap = 0.0f};
    expected.x = {0.5f, 2.0f};
    expected.y = {0.0f, 4.0f};
    QCOMPARE(computation->Input().scoring, expected);
    QCOMPARE(dialog.m_fMismatchFrom, 0.5f);  // the plane's x range
    // m_fGapTo holds the upper end of the y range.
    QCOMPARE(dialog.m_fGapTo, 4.0f);

    // Back on the first plane each score has its texts again; the plane's
    // own go with it, so does a value typed for it.
    dialog.ChoosePlane(kMismatchGapPlane);
    // Choosing the plane in code, not through the list, still moves the list to that plane.
    QCOMPARE(plane->currentText(), QStringLiteral("Mismatch x Gap"));
    QCOMPARE(labels(), first);
    scores.clear();
    for (int id : {1009, 1010, 1011, 1012, 1013, 1014}) scores << Edit(&dialog, id)->text();
    // Traced: indel gets its 0.5 back, and the mismatch range gets 0 and the 3 typed before the
    // switch. The gap range keeps 0 and the 4 typed on the other plane, and the 1 typed for the
    // mismatch leaves with that plane.
    QCOMPARE(scores, (QStringList{"1.0", "0.5", "0", "3", "0", "4"}));
    plane->setCurrentIndex(plane->findText(QStringLiteral("Gap x Mismatch")));
    QCOMPARE(labels(), (QStringList{"Match Score:", "Indel Score:", "Gap Score Range:", "Mismatch Score Range:"}));
    scores.clear();
    for (int id : {1009, 1010, 1011, 1012, 1013, 1014}) scores << Edit(&dialog, id)->text();
    // Gap x Mismatch swaps the two ranges: 1011 and 1012 now show gap 0 to 4, and 1013 and 1014
    // show mismatch 0 to 3.
    QCOMPARE(scores, (QStringList{"1.0", "0.5", "0", "4", "0", "3"}));
    plane->setCurrentIndex(plane->findText(QStringLiteral("Match x Indel")));
    scores.clear();
    for (int id : {1009, 1010, 1011, 1012, 1013, 1014}) scores << Edit(&dialog, id)->text();
    // The 1 typed for the mismatch on indel x gap comes back as its single score, and the indel
    // range keeps the 0.5 typed for it.
    QCOMPARE(scores, (QStringList{"1", "", "0", "2", "0.5", "2"}));  // mismatch, gap; match, indel ranges
  }

  // The example dialog's plane list sits to the right of Cancel. On Match x Gap the mismatch
  // becomes a single score with no text, the match range takes 0 to 3, and indel keeps its default
  // 0.5.
  void ExampleDialogChoosesThePlane() {
    CExampleDemoDlg dialog;
    auto* plane = Combo(&dialog, kIdDemoPlane);
    QVERIFY(plane);
    QCOMPARE(plane->currentText(), QStringLiteral("Mismatch x Gap"));
    // Beside OK and Cancel, inside the dialog.
    QVERIFY(dialog.rect().contains(plane->geometry()));
    QVERIFY(plane->geometry().left() > FindControl(&dialog, kIdCancel)->geometry().right());
    // In this dialog 1012 and 1013 are the RNA combos, and rows 5 and 6 are the two tRNAs.
    Combo(&dialog, 1012)->setCurrentIndex(5);
    Combo(&dialog, 1013)->setCurrentIndex(6);
    plane->setCurrentIndex(plane->findText(QStringLiteral("Match x Gap")));
    QCOMPARE(Edit(&dialog, 1009)->text(), QString());  // the mismatch score
    Edit(&dialog, 1009)->setText(QStringLiteral("1"));
    Edit(&dialog, 1014)->setText(QStringLiteral("3"));  // the match range's upper end
    QCOMPARE(PressOk(&dialog), QString());
    auto computation = dialog.TakeComputation();
    QVERIFY(computation);
    QCOMPARE(computation->Input().scoring.plane, (Plane{ScoreKind::kMatch, ScoreKind::kGap}));
    // x is the match range, from the 0 in 1011 to the typed 3.
    QCOMPARE(computation->Input().scoring.x, (ScoreRange{0.0f, 3.0f}));
    QCOMPARE(computation->Input().scoring.fixed.mismatch, 1.0f);
    QCOMPARE(computation->Input().scoring.fixed.indel, 0.5f);
  }

  // A file is read into a box exactly as it stands, line feeds included. Button 1019 fills box 1
  // and button 1020 fills box 2 through a chooser, and a missing file leaves the box unchanged.
  void InputDialogReadsFiles() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rna.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("yeast:\n GCGGAUUUAG\n>\n>\n (1)  0  9  1\n>\n");  // written with line feeds alone
    file.close();
    CInputDlg dialog;
    // The first argument is the box number, 1 or 2, not a control number.
    dialog.ReadFileInto(2, path);
    QCOMPARE(TextBox(&dialog, 1007)->toPlainText(), QStringLiteral("yeast:\n GCGGAUUUAG\n>\n>\n (1)  0  9  1\n>\n"));

    // Through the button and its chooser.
    {
      OnModal<QFileDialog> chooser([&](QFileDialog* d) {
        QCOMPARE(d->nameFilters(), QStringList{"Text Files (*.txt)"} + StructureFileFilters() + QStringList{"All Files (*.*)"});
        QCOMPARE(d->defaultSuffix(), QStringLiteral("txt"));
        d->selectFile(path);
        QMetaObject::invokeMethod(d, "accept");
      });
      FindControlAs<QPushButton>(&dialog, 1019)->click();
      QVERIFY(chooser.handled());
    }
    // Button 1019 read the same file into box 1.
    QCOMPARE(TextBox(&dialog, 1006)->toPlainText(), TextBox(&dialog, 1007)->toPlainText());
    {
      OnModal<QFileDialog> chooser([&](QFileDialog* d) {
        QCOMPARE(d->nameFilters(), QStringList{"Text Files(*.txt)"} + StructureFileFilters() + QStringList{"All Files (*.*)"});
        // Cancelling the chooser leaves box 2 as it was.
        d->reject();
      });
      FindControlAs<QPushButton>(&dialog, 1020)->click();
      QVERIFY(chooser.handled());
    }

    // A missing file is named; the box keeps its text.
    MessageCatcher message;
    dialog.ReadFileInto(1, dir.filePath(QStringLiteral("gone.txt")));
    QVERIFY(message.text().endsWith(QStringLiteral("gone.txt was not found.")));
    QCOMPARE(TextBox(&dialog, 1006)->toPlainText(), TextBox(&dialog, 1007)->toPlainText());

    Combo(&dialog, 1021)->setCurrentIndex(5);
    // Row 5 fills box 1, and box 2 keeps the file's text. Its bases lose their leading space, and
    // its stem keeps its spacing but loses the (1) label.
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.m_strSequence2, std::string("GCGGAUUUAG"));
    QCOMPARE(dialog.m_strStems2, std::string("  0  9  1 "));
    // A file without a suffix is read as named, not looked for as NAME.txt.
    const QString bare = dir.filePath(QStringLiteral("hairpin"));
    {
      QFile file(bare);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(">h\nGGGAAACCC\n(((...)))\n");
    }
    {
      OnModal<QFileDialog> chooser([&](QFileDialog* d) {
        d->selectFile(bare);
        QMetaObject::invokeMethod(d, "accept");
      });
      FindControlAs<QPushButton>(&dialog, 1019)->click();
      QVERIFY(chooser.handled());
    }
    QCOMPARE(TextBox(&dialog, 1006)->toPlainText(), QStringLiteral(">h\nGGGAAACCC\n(((...)))\n"));
  }

  void InputDialogReadsItsOwnLayoutAsBefore() {
    // Whatever else the dialog reads, a text in its own layout gives exactly
    // what SplitStructureText gives for the box's text: every example shown
    // in either box, and typed texts whose lines look like other formats.
    const auto expectSplit = [](CInputDlg& dialog) {
      // Parses each box's text with SplitStructureText and requires the dialog's bases and stems
      // to equal the parts it returns, exactly.
      const auto split1 = SplitStructureText(ToStdString(TextBox(&dialog, 1006)->toPlainText()));
      const auto split2 = SplitStructureText(ToStdString(TextBox(&dialog, 1007)->toPlainText()));
      QVERIFY(split1 && split2);
      QCOMPARE(dialog.m_strSequence1, split1->bases);
      QCOMPARE(dialog.m_strStems1, split1->stems);
      QCOMPARE(dialog.m_strSequence2, split2->bases);
      QCOMPARE(dialog.m_strStems2, split2->stems);
    };
    // Each example row in box 1 is paired with the mirrored row in box 2, so over the loop every
    // example is read in both boxes.
    for (int row = 1; row <= kExampleCount; ++row) {
      CInputDlg dialog;
      Combo(&dialog, 1021)->setCurrentIndex(row);
      Combo(&dialog, 1022)->setCurrentIndex(kExampleCount + 1 - row);
      QCOMPARE(PressOk(&dialog), QString());
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      expectSplit(dialog);
      QCOMPARE(dialog.m_strSequence1, std::string(ExampleTable()[row - 1].bases));
    }
    const QStringList typed = {
        QStringLiteral("x\nacgu NNN 12 t\nG\n>\n (1) 0 3 1\n>\n"),
        QStringLiteral(">tRNA\nGCGGAUUUAG\n>\n>\n (1)  0  9  2\n>\nanything after\n"),  // a name line like dot-bracket's
        QStringLiteral("76 tRNA\nGCGGAUUUAG\n>\n>\n(1) 0 9 2\n>\n"),                  // like a CT header
        QStringLiteral("1 G 0\nGCGGAUUUAG\n>\n>\n(1) 0 9 2\n>\n"),                    // like a BPSEQ line
        QStringLiteral("name\nACGU\n>\n>\n>\n"),
    };
    // Box 2 gets the next text in the list, wrapping at the end, so each typed text is also read
    // as RNA2.
    for (int i = 0; i < typed.size(); ++i) {
      CInputDlg dialog;
      TextBox(&dialog, 1006)->setPlainText(typed[i]);
      TextBox(&dialog, 1007)->setPlainText(typed[(i + 1) % typed.size()]);
      QCOMPARE(PressOk(&dialog), QString());
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      expectSplit(dialog);
    }
  }

  // Dot-bracket and CT files, typed BPSEQ and pasted dot-bracket are all accepted. Each reader's
  // error names the box and the format and leaves the dialog open.
  void InputDialogReadsOtherFormats() {
    const QString examples = QStringLiteral(ZENPHAL_EXAMPLES_DIR);
    const CRnaStructure yeast(ExampleTable()[4].bases, ExampleTable()[4].stems);
    CInputDlg dialog;
    dialog.ReadFileInto(1, examples + QStringLiteral("/yeast-trna.dbn"));
    // A CT file through the chooser's "All Files (*.*)" filter; it holds two
    // structures, and OK says the first was used.
    {
      OnModal<QFileDialog> chooser([&](QFileDialog* d) {
        d->selectNameFilter(QStringLiteral("All Files (*.*)"));
        d->selectFile(examples + QStringLiteral("/trnas.ct"));
        QMetaObject::invokeMethod(d, "accept");
      });
      FindControlAs<QPushButton>(&dialog, 1020)->click();
      QVERIFY(chooser.handled());
    }
    QVERIFY(TextBox(&dialog, 1007)->toPlainText().startsWith(QStringLiteral("   76  yeast tRNA")));
    // This message only informs: the dialog still accepts, and both boxes give the yeast tRNA of
    // table entry 4, compared by its pairing.
    QCOMPARE(PressOk(&dialog), QStringLiteral("RNA2: the text holds 2 structures; the first was used."));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strSequence1, std::string(ExampleTable()[4].bases));
    QCOMPARE(dialog.m_strSequence2, std::string(ExampleTable()[4].bases));
    auto computation = dialog.TakeComputation();
    QVERIFY(computation);
    QCOMPARE(computation->First().partner, yeast.partner);
    QCOMPARE(computation->Second().partner, yeast.partner);

    // BPSEQ typed in; a pasted dot-bracket with the energy RNAfold prints.
    CInputDlg typed;
    TextBox(&typed, 1006)->setPlainText(QStringLiteral("Filename: hairpin.bpseq\n1 G 7\n2 G 6\n3 A 0\n4 A 0\n"
                                                        "5 A 0\n6 C 2\n7 C 1\n"));
    TextBox(&typed, 1007)->setPlainText(QStringLiteral("GGGAAACCC\n(((...))) (-1.20)\n"));
    QCOMPARE(PressOk(&typed), QString());
    // The BPSEQ pairs 1-7 and 2-6 give the bases GGAAACC and the same pairing as the stem 0 6 2:
    // counted from 0, base 0 pairs with 6, over two pairs. The nine-base hairpin matches 0 8 3 in
    // the same way.
    QCOMPARE(typed.m_strSequence1, std::string("GGAAACC"));
    QCOMPARE(typed.m_strSequence2, std::string("GGGAAACCC"));
    auto hairpins = typed.TakeComputation();
    QCOMPARE(hairpins->First().partner, CRnaStructure("GGAAACC", "0 6 2").partner);
    QCOMPARE(hairpins->Second().partner, CRnaStructure("GGGAAACCC", "0 8 3").partner);

    // A reader's error names the box and the format; the dialog stays open
    // with the text as it was.
    struct Case {
      int box;
      QString text;
      QString start;
    };
    // Each fault goes into one box while the other box holds a table example, so only that
    // reader's error can refuse OK.
    const Case faults[] = {
        {1, QStringLiteral("1 G 4\n2 A 0\n3 C 0\n4 C 0\n"), QStringLiteral("RNA1: read as BPSEQ: line ")},
        {2, QStringLiteral(">x\nGGAAACC\n((...)\n"), QStringLiteral("RNA2: read as dot-bracket: line 3")},
        {2, QStringLiteral("5 x\n1 G 0 2 0 1\n2 C 1 0 0 2\n"), QStringLiteral("RNA2: read as CT: ")},
        {1, QStringLiteral("just a line of text"), QStringLiteral("RNA1: invalid argument: not a structure text")},
    };
    for (const Case& fault : faults) {
      CInputDlg dialog;
      Combo(&dialog, 1021)->setCurrentIndex(1);
      Combo(&dialog, 1022)->setCurrentIndex(2);
      TextBox(&dialog, fault.box == 1 ? 1006 : 1007)->setPlainText(fault.text);
      const QString message = PressOk(&dialog);
      QVERIFY2(message.startsWith(fault.start), qPrintable(message));
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
      // The refused text stays in its box.
      QCOMPARE(TextBox(&dialog, fault.box == 1 ? 1006 : 1007)->toPlainText(), fault.text);
    }
  }

  // The control numbers differ from the input dialog's. Here 1012 and 1013 are the RNA combos,
  // 1005 and 1006 the read-only boxes, and 1009, 1010, 1011, 1014, 1015 and 1016 the score fields,
  // with the same defaults.
  void ExampleDialogLayoutAndDefaults() {
    CExampleDemoDlg dialog;
    const DialogUnits units(dialog.font());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Example Demo"));
    QCOMPARE(dialog.size(), units.Size(351, 330));
    QCOMPARE(TextBox(&dialog, 1005)->geometry(), units.Rect(68, 42, 213, 57));
    QCOMPARE(Edit(&dialog, 1016)->geometry(), units.Rect(246, 265, 29, 15));
    for (int id : {1012, 1013}) {
      QCOMPARE(Combo(&dialog, id)->count(), 7);
      QCOMPARE(Combo(&dialog, id)->itemText(6), QStringLiteral("Leu gene tRNA"));
      QCOMPARE(Combo(&dialog, id)->currentIndex(), 0);
    }
    for (int id : {1005, 1006}) {
      QVERIFY(TextBox(&dialog, id)->isReadOnly());
      QVERIFY(TextBox(&dialog, id)->toPlainText().isEmpty());
    }
    QStringList scores;
    for (int id : {1009, 1010, 1011, 1014, 1015, 1016}) scores << Edit(&dialog, id)->text();
    QCOMPARE(scores, (QStringList{"1.0", "0.5", "0", "2", "0", "2"}));
  }

  void ExampleDialogChoicesAndOk() {
    CExampleDemoDlg dialog;
    Combo(&dialog, 1013)->setCurrentIndex(3);
    // Only RNA2 is chosen, so OK warns about RNA1 in a message titled ZENPH with no icon.
    MessageCatcher first;
    FindControlAs<QPushButton>(&dialog, kIdOk)->click();
    QCOMPARE(first.text(), QStringLiteral("Please select RNA1!"));
    QCOMPARE(first.title(), QStringLiteral("ZENPH"));
    QCOMPARE(first.icon(), QMessageBox::NoIcon);

    Combo(&dialog, 1012)->setCurrentIndex(3);
    Combo(&dialog, 1013)->setCurrentIndex(0);
    QCOMPARE(PressOk(&dialog), QStringLiteral("Please select RNA2!"));
    // The chosen row's text appears in box 1005 even though OK was refused.
    QCOMPARE(TextBox(&dialog, 1005)->toPlainText(), ShownText(3));

    Edit(&dialog, 1015)->setText(QStringLiteral("x"));
    Combo(&dialog, 1013)->setCurrentIndex(3);
    // A bad score is named after its field.
    QVERIFY(PressOk(&dialog).startsWith(QStringLiteral("Gap Score Range From: \"x\"")));
    Edit(&dialog, 1015)->setText(QStringLiteral("0"));
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The same row twice: two identical structures from the one table.
    QCOMPARE(std::string_view(dialog.m_pszSequence1), ExampleTable()[2].bases);
    // These members are C strings, so the QCOMPARE compares their characters: the same row gives
    // equal texts of 116 bases.
    QCOMPARE(dialog.m_pszSequence2, dialog.m_pszSequence1);
    QCOMPARE(std::string_view(dialog.m_pszSequence1).size(), size_t(116));
    QCOMPARE(std::string_view(dialog.m_pszStems2), ExampleTable()[2].stems);

    CExampleDemoDlg trnas;
    Combo(&trnas, 1012)->setCurrentIndex(5);
    Combo(&trnas, 1013)->setCurrentIndex(6);
    QCOMPARE(TextBox(&trnas, 1006)->toPlainText(), ShownText(6));
    QCOMPARE(PressOk(&trnas), QString());
    // The two tRNAs have 76 and 74 bases, and their stems come as plain numbers, four groups of
    // three.
    QCOMPARE(std::string_view(trnas.m_pszSequence1).size(), size_t(76));
    QCOMPARE(std::string_view(trnas.m_pszSequence2).size(), size_t(74));
    QCOMPARE(std::string_view(trnas.m_pszStems1), std::string_view("0 71 7 9 24 4 26 42 5 48 64 5"));
    QCOMPARE(std::string_view(trnas.m_pszStems2), std::string_view("0 72 7 9 26 4 29 44 5 49 65 5"));
    QCOMPARE(trnas.m_fIndel, 0.5f);
  }

  // Cancel in the example dialog, or Escape in the input dialog, rejects and leaves no computation
  // to take.
  void CancelEndsWithoutResults() {
    CExampleDemoDlg dialog;
    dialog.show();
    FindControlAs<QPushButton>(&dialog, kIdCancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.TakeComputation());
    CInputDlg input;
    input.show();
    QTest::keyClick(&input, Qt::Key_Escape);
    QCOMPARE(input.result(), int(QDialog::Rejected));
    QVERIFY(!input.TakeComputation());
  }

  void ProgressDialogFollowsTheRun() {
    CProgressDlg dialog;
    QCOMPARE(dialog.windowTitle(),
             QStringLiteral("Progress(This may need several minutes or longer, please wait.)"));
    const DialogUnits units(dialog.font());
    QCOMPARE(dialog.size(), units.Size(325, 75));
    auto* bar = FindControlAs<QProgressBar>(&dialog, kIdProgressBar);
    QCOMPARE(bar->geometry(), units.Rect(41, 31, 232, 14));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(dialog.Position(), 0);
    // Escape does nothing while the run goes on.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // A real run: positions arrive from the worker, the dialog ends itself.
    auto computation = BuildComputation(TrnaInput());
    // Two handlers watch the dialog that RunWithProgress shows: one records every value the bar
    // takes, and the other reads the status line after 600 ms.
    QList<int> positions;
    OnModal<CProgressDlg> watch([&](CProgressDlg* shown) {
      auto* shownBar = FindControlAs<QProgressBar>(shown, kIdProgressBar);
      connect(shownBar, &QProgressBar::valueChanged, shown, [&](int v) { positions << v; });
    });
    QString status;
    OnModal<CProgressDlg> statusWatch([&](CProgressDlg* shown) {
      // The timer is tied to the dialog. If the dialog is destroyed first, Qt drops the call and
      // status stays empty, which the check below allows.
      QTimer::singleShot(600, shown, [&status, shown] { status = shown->StatusText(); });
    });
    RunWithProgress(*computation, nullptr);
    QCOMPARE(computation->Decomposition().PolygonCount(), 26);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // Every value lies between 0 and 99, so the bar never shows 100 before the dialog closes
    // itself.
    for (int p : positions) QVERIFY(p >= 0 && p < 100);
    // The bar never goes back.
    for (qsizetype i = 1; i < positions.size(); ++i) QVERIFY(positions[i] >= positions[i - 1]);
    if (!status.isEmpty()) {
      QVERIFY2(status.startsWith(QStringLiteral("Regions found: ")), qPrintable(status));
      QVERIFY(status.contains(QStringLiteral("Probes: ")));
    }
  }

  // The status line sits above the bar and reports regions found, probes and elapsed time.
  void ProgressStatusAndEstimate() {
    CProgressDlg dialog;
    auto* status = FindControlAs<QLabel>(&dialog, kIdProgressStatus);
    QVERIFY(status);
    // Above the bar, inside the dialog.
    QVERIFY(status->geometry().bottom() < FindControlAs<QProgressBar>(&dialog, kIdProgressBar)->geometry().top());
    QCOMPARE(status->text(), QStringLiteral("Regions found: 0    Probes: 0    Elapsed: 0:00"));
    dialog.Counters().probes = 1234;
    dialog.Counters().polygons = 12;
    dialog.UpdateStatus();
    QVERIFY(dialog.StatusText().startsWith(QStringLiteral("Regions found: 12    Probes: 1234    Elapsed: 0:0")));
    // ProgressStatusText takes regions, probes and milliseconds. 65000 ms is written 1:05, and
    // 3725000 ms, which is 1 h 2 min 5 s, is written 1:02:05.
    QCOMPARE(ProgressStatusText(114, 5, 65000), QStringLiteral("Regions found: 114    Probes: 5    Elapsed: 1:05"));
    QCOMPARE(ProgressStatusText(1, 5, 3725000), QStringLiteral("Regions found: 1    Probes: 5    Elapsed: 1:02:05"));

    // Before the first polygon is explored the bar rises as 1 - exp(-t / 5 s)
    // through a share of at most 10 points: 1 after a second, 4 after three.
    QCOMPARE(EstimatedPosition(0, 0, 0, 0, 1, 0), 0);
    // Traced: 10 * (1 - exp(-1 / 5)) = 1.81 gives 1, and 10 * (1 - exp(-3 / 5)) = 4.51 gives 4, so
    // the result is rounded down.
    QCOMPARE(EstimatedPosition(1000, 0, 0, 0, 1, 0), 1);
    QCOMPARE(EstimatedPosition(3000, 0, 0, 0, 0, 0), 4);
    // Then the time per explored polygon: 10 explored in 20 s, 40 listed (a
    // share of 2.5 points); a second later half a share more.
    QCOMPARE(EstimatedPosition(21000, 20000, 22, 10, 40, 0), 23);
    // At most nine tenths of the share, never back, never 100.
    QCOMPARE(EstimatedPosition(90000, 20000, 22, 10, 40, 0), 24);
    // Traced for the lines above: 20000 ms over 10 polygons is 2000 ms each, and 100 / 40 = 2.5
    // points per polygon. One second past 20000 ms is half a polygon, so 22 + 1.25 = 23.25 gives
    // 23. At 90000 ms the cap of 0.9 * 2.5 holds the value at 22 + 2.25, giving 24. Here the last
    // argument, 30, is above the estimate and is kept.
    QCOMPARE(EstimatedPosition(20000, 20000, 22, 10, 40, 30), 30);
    // Even the largest estimate stops at 99.
    QCOMPARE(EstimatedPosition(90000, 1000, 99, 1, 1, 0), 99);
  }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
