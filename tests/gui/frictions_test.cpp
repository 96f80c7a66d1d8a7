// Small frictions of the desktop application taken away: structure boxes in
// a fixed-width font, Read From File's filters for every structure format,
// the text under the mouse never cut, the Result dialog beside its region
// with the score, "Change Scores..." and the about box's licence.
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/application.h"
#include "app/change_scores_dlg.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/dialog_builder.h"
#include "app/document.h"
#include "app/example_demo_dlg.h"
#include "app/input_dlg.h"
#include "app/main_frame.h"
#include "app/report_dlg.h"
#include "app/view.h"
#include "gui/gui_test_support.h"
#include "render/frame_mapping.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

void MoveMouse(QWidget* view, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
}

}  // namespace

class FrictionsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    s_ = std::make_unique<StartedApplication>();
  }
  void cleanup() { s_.reset(); }

  void StructureBoxesUseAFixedWidthFont() {
    CInputDlg input;
    CExampleDemoDlg demo;
    for (int id : {kIdInputRna1Edit, kIdInputRna2Edit}) {
      QVERIFY(QFontInfo(FindControlAs<QPlainTextEdit>(&input, id)->font()).fixedPitch());
    }
    for (int id : {kIdDemoRna1Edit, kIdDemoRna2Edit}) {
      QVERIFY(QFontInfo(FindControlAs<QPlainTextEdit>(&demo, id)->font()).fixedPitch());
    }
    // The score fields keep the dialog's font.
    QCOMPARE(FindControlAs<QLineEdit>(&input, kIdInputMatch)->font(), input.font());
  }

  void ReadFromFileOffersEveryStructureFormat() {
    CInputDlg input;
    QStringList filters;
    OnModal<QFileDialog> chooser([&](QFileDialog* d) {
      filters = d->nameFilters();
      d->reject();
    });
    FindControlAs<QPushButton>(&input, kIdInputReadFile1)->click();
    QVERIFY(chooser.handled());
    QCOMPARE(filters,
             (QStringList{"Text Files (*.txt)",
                          "Structure Files (*.txt *.sto *.stk *.stockholm *.dbn *.db *.dot *.ct *.bpseq)",
                          "Stockholm (*.sto *.stk *.stockholm)", "Dot-bracket (*.dbn *.db *.dot)", "CT (*.ct)",
                          "BPSEQ (*.bpseq)", "All Files (*.*)"}));
  }

  // In a narrow window the status bar shows the text cut with "...", and
  // whole in its tooltip; MessageText is always whole.
  void HoverTextIsNeverLost() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    s_->child->resize(420, 700);
    QCoreApplication::processEvents();
    MoveMouse(s_->view, QPoint(200, 400));
    const QString whole = s_->child->MessageText();
    QVERIFY2(whole.contains(QStringLiteral("Pair Indel")), qPrintable(whole));
    QVERIFY(s_->child->MessageCut());
    auto* pane = s_->child->findChild<QLabel*>(QStringLiteral("messagePane"));
    QVERIFY(pane->text().endsWith(QChar(0x2026)));
    QCOMPARE(pane->toolTip(), whole);
    // A wide window shows it whole, without a tooltip.
    s_->child->resize(1900, 700);
    QCoreApplication::processEvents();
    MoveMouse(s_->view, QPoint(200, 400));
    QVERIFY(!s_->child->MessageCut());
    QCOMPARE(pane->text(), s_->child->MessageText());
    QVERIFY(pane->toolTip().isEmpty());
  }

  void ResultStandsBesideTheRegionAndGivesTheScore() {
    // Right of the region when there is room, else left, below, above.
    const QRect screen(0, 0, 1600, 1000);
    QCOMPARE(PlaceBeside({400, 300}, QRect(100, 100, 200, 200), screen), QPoint(308, 49));
    QCOMPARE(PlaceBeside({400, 300}, QRect(1000, 100, 500, 200), screen), QPoint(592, 49));
    QCOMPARE(PlaceBeside({400, 300}, QRect(100, 100, 1400, 200), screen), QPoint(599, 308));
    QCOMPARE(PlaceBeside({400, 300}, QRect(100, 600, 1400, 300), screen), QPoint(599, 292));
    // Nowhere clear: the side with the most room, on the screen.
    QCOMPARE(PlaceBeside({400, 300}, QRect(100, 100, 1400, 800), screen), QPoint(1200, 349));

    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    const QPoint pixel(200, 450);
    const Point p = PixelToParameter(d.Rectangle(), pixel.x(), pixel.y());
    const PointResult at = s_->doc->GetComputation().AlignAt(p.x, p.y);
    QString score;
    QRect placed;
    OnModal<CResultDlg> result([&](CResultDlg* dialog) {
      score = dialog->ScoreText();
      placed = dialog->frameGeometry();
      dialog->accept();
    });
    s_->view->OnLButtonDown(pixel);
    QVERIFY(result.handled());
    QCOMPARE(score, ScoreHereText(at.score));
    QVERIFY(score.startsWith(QStringLiteral("Score here: ")));
    // The clicked point stays in sight.
    QVERIFY2(!placed.contains(s_->view->mapToGlobal(pixel)), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
  }

  void ChangeScoresKeepsTheStructures() {
    s_->frame->UpdateFrameState();
    QVERIFY(!s_->frame->Command(kIdChangeScores)->isEnabled());
    ComputationInput first = SmallInput();
    first.scoring.fixed.match = 0.7f;
    s_->doc->Compute(BuildComputation(first), s_->view);
    s_->doc->SetModified(false);
    s_->frame->UpdateFrameState();
    QVERIFY(s_->frame->Command(kIdChangeScores)->isEnabled());

    // A field that is not a score is named, and the dialog stays.
    {
      QString message;
      bool stayed = false;
      OnModal<ChangeScoresDialog> dialog([&](ChangeScoresDialog* d) {
        QCOMPARE(d->Field(InputField::kMatch)->text(), QStringLiteral("0.7"));
        QCOMPARE(d->Field(InputField::kGapTo)->text(), QStringLiteral("2"));
        d->Field(InputField::kGapTo)->setText(QStringLiteral("x"));
        MessageCatcher catcher;
        d->accept();
        message = catcher.text();
        stayed = d->isVisible();
        d->reject();
      });
      s_->frame->Command(kIdChangeScores)->trigger();
      QVERIFY(dialog.handled());
      QVERIFY2(message.startsWith(QStringLiteral("Gap score range to: 'x' is not")), qPrintable(message));
      QVERIFY(stayed);
      QCOMPARE(s_->doc->Input(), first);
      QVERIFY(!s_->doc->IsModified());
    }
    // New ranges: the same structures computed again.
    OnModal<ChangeScoresDialog> dialog([](ChangeScoresDialog* d) {
      d->Field(InputField::kMismatchTo)->setText(QStringLiteral("4"));
      d->Field(InputField::kGapTo)->setText(QStringLiteral("3.5"));
      d->accept();
    });
    s_->frame->Command(kIdChangeScores)->trigger();
    QVERIFY(dialog.handled());
    ComputationInput expected = first;
    expected.scoring.x.to = 4.0f;
    expected.scoring.y.to = 3.5f;
    QCOMPARE(s_->doc->Input(), expected);  // the match score kept exactly, 0.7f
    QVERIFY(s_->doc->IsModified());
    QCOMPARE(s_->doc->Decomposition().Rectangle().mismatchTo, 4.0f);
  }

 private:
  std::unique_ptr<StartedApplication> s_;
};

QTEST_MAIN(FrictionsTest)
#include "frictions_test.moc"
