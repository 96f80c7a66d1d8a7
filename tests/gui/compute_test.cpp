// The computing commands, the point query and the all-alignments dialog, run
// through the view as a user runs them, and compared with zenphal-cli.
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <nlohmann/json.hpp>

#include "app/all_alignment_dlg.h"
#include "app/change_scores_dlg.h"
#include "app/child_frame.h"
#include "app/dialog_builder.h"
#include "app/example_demo_dlg.h"
#include "app/input_dlg.h"
#include "app/main_frame.h"
#include "app/messages.h"
#include "app/progress_dlg.h"
#include "app/report_dlg.h"
#include "app/application.h"
#include "app/document.h"
#include "app/view.h"
#include "computation/outputs.h"
#include "gui/gui_test_support.h"
#include "output/file_writer.h"
#include "computation/document_file.h"
#include "render/frame_mapping.h"
#include "output/reports.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

// Runs the command-line program at the path the build defines as ZENPHAL_CLI and returns what it
// wrote to standard output; standard error is never read. A program that does not start, runs past
// 120000 ms (two minutes) or exits with a nonzero code gives an empty array. The decompose callers
// reject that with QVERIFY before comparing, and the align comparisons simply do not match it.
QByteArray RunCli(const QStringList& arguments) {
  QProcess cli;
  cli.start(QStringLiteral(ZENPHAL_CLI), arguments);
  if (!cli.waitForFinished(120000) || cli.exitCode() != 0) return {};
  return cli.readAllStandardOutput();
}

// Chooses two rows in the example dialog once it is shown, and confirms.
struct ExampleChoice {
  // The handler is installed as soon as the struct is built, so the struct must exist before the
  // command that opens the example dialog. Combo row 0 is a placeholder, so rows 5 and 6 pick
  // table entries 4 and 5, the ones the command line calls example:5 and example:6. The rows are
  // captured by value because the handler runs after the constructor has returned.
  ExampleChoice(int row1, int row2)
      : modal([row1, row2](CExampleDemoDlg* d) {
          FindControlAs<QComboBox>(d, kIdDemoRna1Combo)->setCurrentIndex(row1);
          FindControlAs<QComboBox>(d, kIdDemoRna2Combo)->setCurrentIndex(row2);
          FindControlAs<QPushButton>(d, kIdOk)->click();
        }) {}
  // Callers read modal.handled() after the command to confirm that the dialog appeared and the
  // choices were made.
  OnModal<CExampleDemoDlg> modal;
};

// The pixels of the view in ViewPixelsArePinned.
constexpr const char* kPinnedViewDigest = "e372e9037c6e4c45cfa39009fb517cc82df9567a40e482343f105cd47edaa19a";

// Grabs the whole view at the moment of the call, so it reports what is painted now, even while a
// modal dialog is open over a running search.
QRgb PixelOf(QWidget* view, int x, int y) { return view->grab().toImage().pixel(x, y); }

}  // namespace

// Every test starts from a fresh application made in init and destroyed in cleanup, so no document
// or computation carries over from one test to the next. Only the temporary settings directory
// lasts for the whole run.
class ComputeTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before any init, so every application the tests build already uses the temporary
  // directory. The directory object is kept in settingsDir_ because destroying it would remove the
  // directory in the middle of the run.
  void initTestCase() {
    settingsDir_ = std::make_unique<QTemporaryDir>();
    UseTemporarySettings(*settingsDir_);
  }

  // InitInstance gets no arguments, so the main frame opens with one frame and no computation.
  // view_ and doc_ are borrowed from that frame.
  void init() {
    app_ = std::make_unique<CZENPHApp>();
    app_->InitInstance({});
    view_ = app_->MainFrame()->ActiveFrame()->GetView();
    doc_ = view_->GetDocument();
  }
  // Destroying the application ends its frames, views and documents, which leaves view_ and doc_
  // dangling until the next init sets them again.
  void cleanup() { app_.reset(); }

  // The demo with rows 5 and 6 is compared with the command line in three ways: the decomposition
  // edge by edge against the JSON file, the all-alignments text against standard output, and the
  // drawing against the edges.
  void ExampleDemoComputesWhatTheCommandLineComputes() {
    {
      ExampleChoice choice(5, 6);
      view_->OnExampleDemo();
      QVERIFY(choice.modal.handled());
    }
    QVERIFY(doc_->HasComputation());
    const CDecomposition& d = doc_->Decomposition();

    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("d.json"));
    // The report goes to standard output and the polygons to the JSON file. Each polygon there
    // holds an edges array of [x1, y1, x2, y2] entries.
    const QByteArray report =
        RunCli({"decompose", "-q", "example:5", "example:6", "--json", json});
    QVERIFY(!report.isEmpty());
    QFile file(json);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto cli = nlohmann::json::parse(file.readAll().toStdString());
    // The counts are compared first because a failed QCOMPARE returns from the test, so the loop
    // below never indexes past the end of the JSON array. The next line pins the count for these
    // two tRNAs at 26.
    QCOMPARE(int(cli["polygons"].size()), d.PolygonCount());
    QCOMPARE(d.PolygonCount(), 26);
    for (int i = 0; i < d.PolygonCount(); ++i) {
      const auto& edges = cli["polygons"][i]["edges"];
      QCOMPARE(int(edges.size()), d.Polygon(i).EdgeCount());
      for (int k = 0; k < d.Polygon(i).EdgeCount(); ++k) {
        const Edge& e = d.Polygon(i).edges[static_cast<size_t>(k)];
        // The JSON holds doubles, and each one is narrowed to float before the comparison. The
        // check is therefore exact equality with the floats the document keeps, with no tolerance.
        QCOMPARE(e.x1, float(edges[k][0].get<double>()));
        QCOMPARE(e.y1, float(edges[k][1].get<double>()));
        QCOMPARE(e.x2, float(edges[k][2].get<double>()));
        QCOMPARE(e.y2, float(edges[k][3].get<double>()));
      }
    }

    // The all-alignments dialog shows the command line's report.
    QString shown;
    {
      OnModal<CAllAlignmentDlg> dialog([&](CAllAlignmentDlg* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Show All Alignment"));
        shown = d->Text();
        d->accept();
      });
      // The handler accepts, which ends the modal loop, so the command returns before handled() is
      // read.
      view_->OnViewAllAlignment();
      QVERIFY(dialog.handled());
    }
    // The two are compared as Latin-1 bytes, so the dialog text must match standard output
    // character for character, line endings included.
    QCOMPARE(shown.toLatin1(), report);

    // Drawn: every edge's end in black.
    const QImage image = view_->grab().toImage();
    for (int i = 0; i < d.PolygonCount(); ++i) {
      for (const Edge& e : d.Polygon(i).edges) {
        // The image was grabbed after the dialog closed, so it holds the view's own painting.
        // ParameterToPixel maps a point of the parameter rectangle to the view pixel where that
        // point is drawn; only the first end of each edge is checked.
        const PixelPoint p = ParameterToPixel(d.Rectangle(), e.x1, e.y1);
        QCOMPARE(image.pixel(p.x, p.y), qRgb(0, 0, 0));
      }
    }
  }

  // The view as a user first sees it after computing the tRNAs on the
  // default rectangle, pinned pixel for pixel: the window at its initial size.
  // Indel x gap chosen in the Input dialog: the document's model and its
  // decomposition are the command line's for the same values, and so is
  // the all-alignments report.
  void InputOnAnotherPlaneComputesWhatTheCommandLineComputes() {
    {
      OnModal<CInputDlg> input([](CInputDlg* d) {
        FindControlAs<QComboBox>(d, kIdInputRna1Combo)->setCurrentIndex(5);
        FindControlAs<QComboBox>(d, kIdInputRna2Combo)->setCurrentIndex(6);
        auto* plane = FindControlAs<QComboBox>(d, kIdInputPlane);
        // The plane is chosen by its label, so the test does not depend on where that entry sits
        // in the list.
        plane->setCurrentIndex(plane->findText(QStringLiteral("Indel x Gap")));
        // Changing the plane empties this field, and OK refuses an off-plane mismatch score that
        // has no value, so the field is filled only after the plane is chosen.
        FindControlAs<QLineEdit>(d, kIdInputIndel)->setText(QStringLiteral("1"));  // the mismatch score now
        FindControlAs<QLineEdit>(d, kIdInputGapTo)->setText(QStringLiteral("4"));
        FindControlAs<QPushButton>(d, kIdOk)->click();
      });
      view_->OnStartCompute();
      QVERIFY(input.handled());
    }
    QVERIFY(doc_->HasComputation());
    // Traced from the dialog: match keeps the field's 1.0 and mismatch is the typed 1. Indel and
    // gap lie on the plane, so their fixed values are 0. x is the indel range 0 to 2 from the
    // default fields, and y is the gap range from 0 to the typed 4.
    ScoringModel expected;
    expected.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
    expected.fixed = PointScores{.match = 1.0f, .indel = 0.0f, .mismatch = 1.0f, .gap = 0.0f};
    expected.x = {0.0f, 2.0f};
    expected.y = {0.0f, 4.0f};
    QCOMPARE(doc_->Input().scoring, expected);

    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("d.json"));
    // The same values go to the command line. --plane names x and then y, --mismatch gives the
    // fixed score off the plane, and --indel and --gap each give a range as from,to.
    const QByteArray report = RunCli({"decompose", "-q", "example:5", "example:6", "--plane", "indel,gap", "--mismatch",
                                      "1", "--indel", "0,2", "--gap", "0,4", "--json", json});
    QVERIFY(!report.isEmpty());
    QFile file(json);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto cli = nlohmann::json::parse(file.readAll().toStdString());
    // The JSON names the plane as the ordered pair x, y.
    QCOMPARE(cli["plane"], nlohmann::json({"indel", "gap"}));
    QCOMPARE(cli["mismatch"].get<double>(), 1.0);
    const CDecomposition& d = doc_->Decomposition();
    // There must be more than one polygon, so the edge comparison covers a real split of the plane
    // rather than a single region.
    QVERIFY(d.PolygonCount() > 1);
    QCOMPARE(int(cli["polygons"].size()), d.PolygonCount());
    for (int i = 0; i < d.PolygonCount(); ++i) {
      const auto& edges = cli["polygons"][i]["edges"];
      QCOMPARE(int(edges.size()), d.Polygon(i).EdgeCount());
      for (int k = 0; k < d.Polygon(i).EdgeCount(); ++k) {
        const Edge& e = d.Polygon(i).edges[static_cast<size_t>(k)];
        QCOMPARE(e.x1, float(edges[k][0].get<double>()));
        QCOMPARE(e.y1, float(edges[k][1].get<double>()));
        QCOMPARE(e.x2, float(edges[k][2].get<double>()));
        QCOMPARE(e.y2, float(edges[k][3].get<double>()));
      }
    }
    QString shown;
    {
      OnModal<CAllAlignmentDlg> dialog([&](CAllAlignmentDlg* d) {
        shown = d->Text();
        d->accept();
      });
      view_->OnViewAllAlignment();
      QVERIFY(dialog.handled());
    }
    // From the scores on: the Input dialog writes the stems of the
    // examples' text spaced as that text spaces them.
    const QByteArray scores = "Match score is:";
    QVERIFY(shown.toLatin1().contains(scores));
    // Both texts are cut at the first occurrence of the marker and compared from there to their
    // ends. The check above makes sure the marker appears in the dialog's text.
    QCOMPARE(shown.toLatin1().mid(shown.toLatin1().indexOf(scores)), report.mid(report.indexOf(scores)));
    QVERIFY(shown.contains(QStringLiteral("The plane is Indel score (x) by Gap score (y)")));
  }

  // A document on indel x gap opens on its plane, Change Scores shows its
  // fields by their scores and keeps the plane; unchanged, the input is the
  // document's exactly. On match x gap both ends of the match range are
  // fields of their own.
  void ADocumentOnAnotherPlaneKeepsItThroughChangeScores() {
    // A tRNA input on indel x gap whose indel range starts at 0.25 rather than 0, so the dialog
    // must show a value that only the document could have given it.
    ComputationInput in = TrnaInput();
    in.scoring.plane = Plane{ScoreKind::kIndel, ScoreKind::kGap};
    in.scoring.fixed = PointScores{.match = 1.0f, .indel = 0.0f, .mismatch = 0.7f, .gap = 0.0f};
    in.scoring.x = {0.25f, 2.0f};
    in.scoring.y = {0.0f, 4.0f};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("indel-gap.zenph"));
    // The input is written as a document file and opened through the application, so the plane and
    // the scores come back through file reading and not through a dialog.
    WriteFileAtomically(ToFilePath(path), DocumentToJson(in));
    CZENPHDoc* opened = app_->OpenDocumentFile(path);
    QVERIFY(opened != nullptr);
    QCOMPARE(opened->Input(), in);
    // Opening a file makes a new active frame, so its view is looked up again; view_ still belongs
    // to the first frame.
    CZENPHView* view = app_->MainFrame()->ActiveFrame()->GetView();
    QCOMPARE(view->GetDocument(), opened);

    // Each call installs a handler for one Change Scores dialog, runs the command on the view that
    // view points at when the call happens, applies edit and accepts. view is captured by
    // reference, so the reassignment further down is seen. A failed check inside edit returns only
    // from the lambda, but QtTest still records it.
    const auto change = [&](const std::function<void(ChangeScoresDialog*)>& edit) {
      OnModal<ChangeScoresDialog> dialog([&](ChangeScoresDialog* d) {
        edit(d);
        d->accept();
      });
      view->OnChangeScores();
      QVERIFY(dialog.handled());
    };
    change([](ChangeScoresDialog* d) {
      QStringList labels;
      for (const QLabel* label : d->findChildren<QLabel*>()) labels << label->text();
      for (const char* name : {"Match Score:", "Mismatch Score:", "Indel Score Range:", "Gap Score Range:"}) {
        QVERIFY2(labels.contains(QString::fromLatin1(name)), name);
      }
      QVERIFY(!labels.contains(QStringLiteral("Mismatch Score Range:")));
      // Values are shown in their shortest form: 0.7, 0.25 and 4, not 4.0 and not six decimals.
      QCOMPARE(d->Field(InputField::kMismatch)->text(), QStringLiteral("0.7"));
      QCOMPARE(d->Field(InputField::kIndelFrom)->text(), QStringLiteral("0.25"));
      QCOMPARE(d->Field(InputField::kGapTo)->text(), QStringLiteral("4"));
      // Field returns null for fields this plane does not have: here indel is a range and mismatch
      // is a single score.
      QVERIFY(d->Field(InputField::kIndel) == nullptr);
      QVERIFY(d->Field(InputField::kMismatchFrom) == nullptr);
    });
    // Accepting with nothing changed computes again. The input must then compare equal in every
    // member, which shows that no score was rounded on its way through the field text.
    QCOMPARE(opened->Input(), in);  // computed again, the same input exactly
    // No mismatch score: refused, naming it.
    {
      QString message;
      // The handler clears the mismatch and accepts inside a MessageCatcher, which records the
      // refusal. The refused dialog stays open, so reject is needed to end its modal loop and let
      // OnChangeScores return.
      OnModal<ChangeScoresDialog> dialog([&](ChangeScoresDialog* d) {
        d->Field(InputField::kMismatch)->setText(QString());
        MessageCatcher catcher;
        d->accept();
        message = catcher.text();
        d->reject();
      });
      view->OnChangeScores();
      QVERIFY(dialog.handled());
      QCOMPARE(message, QStringLiteral("The mismatch score is off the plane (indel x gap) and has no default; give its "
                                       "value, such as 1."));
    }
    // Only the gap range's upper end changes. The expected input is the document's with y.to moved
    // from 4 to 3, and the saved JSON still names the plane.
    change([](ChangeScoresDialog* d) { d->Field(InputField::kGapTo)->setText(QStringLiteral("3")); });
    ComputationInput expected = in;
    expected.scoring.y.to = 3.0f;
    QCOMPARE(opened->Input(), expected);
    QCOMPARE(nlohmann::json::parse(DocumentToJson(opened->Input()))["plane"], nlohmann::json({"indel", "gap"}));

    // Match x gap: the match range's two ends.
    in.scoring.plane = Plane{ScoreKind::kMatch, ScoreKind::kGap};
    // On match x gap the match score lies on the plane, so its range gets both a From field and a
    // To field and its fixed value is 0. Indel stays fixed at 0.5.
    in.scoring.fixed = PointScores{.match = 0.0f, .indel = 0.5f, .mismatch = 1.0f, .gap = 0.0f};
    in.scoring.x = {0.5f, 2.0f};
    const QString matchGap = dir.filePath(QStringLiteral("match-gap.zenph"));
    WriteFileAtomically(ToFilePath(matchGap), DocumentToJson(in));
    // The second document gets its own frame, so view is reassigned and the change helper drives
    // that frame and not the first one.
    CZENPHDoc* second = app_->OpenDocumentFile(matchGap);
    QVERIFY(second != nullptr);
    view = app_->MainFrame()->ActiveFrame()->GetView();
    change([](ChangeScoresDialog* d) {
      QCOMPARE(d->Field(InputField::kMatchFrom)->text(), QStringLiteral("0.5"));
      QCOMPARE(d->Field(InputField::kMatchTo)->text(), QStringLiteral("2"));
      d->Field(InputField::kMatchTo)->setText(QStringLiteral("3"));
    });
    expected = in;
    // Here x is the match range, so typing 3 into kMatchTo moves x.to from 2 to 3.
    expected.scoring.x.to = 3.0f;
    QCOMPARE(second->Input(), expected);
  }

  // The demo with rows 5 and 6, painted at the window's initial size, is reduced to a SHA-256
  // digest. The hash takes the width, an x and the height, and then each row's pixels. Any change
  // to what the view paints, or to the window's size, changes the digest, and kPinnedViewDigest
  // must then be set again from a run whose pixels have been checked.
  void ViewPixelsArePinned() {
    {
      ExampleChoice choice(5, 6);
      view_->OnExampleDemo();
      QVERIFY(choice.modal.handled());
    }
    // The image is converted to RGB32 so that every pixel is four bytes, whatever format grab
    // returns. That makes width * 4 the length of each row's pixel data below.
    const QImage image = view_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      // Only width * 4 bytes of each scan line go into the hash, so any padding after a row's
      // pixels never reaches the digest.
      hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    }
    QCOMPARE(hash.result().toHex(), QByteArray(kPinnedViewDigest));
  }

  // A first computation is made directly through the document, with no dialog. The demo then
  // starts a second one, and while that search runs the old drawing must be covered.
  void SecondComputationPaintsTheOldEdgesOver() {
    doc_->Compute(BuildComputation(SmallInput()), view_);
    const CDecomposition& old = doc_->Decomposition();
    // A pixel of an old edge away from the frame's outline.
    QPoint onOldEdge;
    for (int i = 0; i < old.PolygonCount() && onOldEdge.isNull(); ++i) {
      for (const Edge& e : old.Polygon(i).edges) {
        const PixelPoint a = ParameterToPixel(old.Rectangle(), e.x1, e.y1);
        const PixelPoint b = ParameterToPixel(old.Rectangle(), e.x2, e.y2);
        const QPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        // The frame's outline lies at x = 100 and 600 and at y = 50 and 550, as the click test's
        // edge pixels show. Staying 10 pixels inside keeps the chosen pixel off the outline. With
        // integer halves, ends at (120, 300) and (181, 300) give (150, 300).
        if (mid.x() > 110 && mid.x() < 590 && mid.y() > 60 && mid.y() < 540) {
          onOldEdge = mid;
          break;
        }
      }
    }
    // A null QPoint is (0, 0), which the window above excludes, so a null point means that no edge
    // midpoint fell inside.
    QVERIFY(!onOldEdge.isNull());
    QCOMPARE(PixelOf(view_, onOldEdge.x(), onOldEdge.y()), qRgb(0, 0, 0));

    // While the new search runs, the old edges stand painted over.
    QRgb during = 0;
    // The handler runs once the progress dialog is shown, while the search is still going, and
    // samples the same pixel. That pixel must be the light grey that covers the old edges.
    OnModal<CProgressDlg> progress([&](CProgressDlg*) { during = PixelOf(view_, onOldEdge.x(), onOldEdge.y()); });
    // Both handlers are in place before the command runs: the demo dialog comes first, and the
    // progress dialog follows once the demo is accepted.
    ExampleChoice choice(5, 6);
    view_->OnExampleDemo();
    QVERIFY(choice.modal.handled());
    // A run too quick for the poll leaves nothing to look at.
    if (progress.handled()) {
      QCOMPARE(during, qRgb(220, 220, 220));
    } else {
      qWarning("the search ended before the progress dialog was seen");
    }
    // 26 is the count rows 5 and 6 give, so the new computation has replaced the small one.
    QCOMPARE(doc_->Decomposition().PolygonCount(), 26);
  }

  // The aligner's address is kept rather than its contents, so the check shows that the same
  // computation object survived, not just an equal one.
  void CancelLeavesTheDocumentAlone() {
    doc_->Compute(BuildComputation(SmallInput()), view_);
    const int polygons = doc_->Decomposition().PolygonCount();
    const CAligner* aligner = &doc_->GetComputation().Aligner();
    {
      // The input dialog is closed with its Cancel button here and the demo with reject below, so
      // both ways out are covered.
      OnModal<CInputDlg> cancel([](CInputDlg* d) { FindControlAs<QPushButton>(d, kIdCancel)->click(); });
      view_->OnStartCompute();
      QVERIFY(cancel.handled());
    }
    {
      OnModal<CExampleDemoDlg> cancel([](CExampleDemoDlg* d) { d->reject(); });
      view_->OnExampleDemo();
      QVERIFY(cancel.handled());
    }
    QCOMPARE(&doc_->GetComputation().Aligner(), aligner);
    QCOMPARE(doc_->Decomposition().PolygonCount(), polygons);
  }

  // RNA1 comes from the examples and RNA2 is typed in the dialog's own layout: a name line, the
  // bases, a > line, one labelled line per stem, and a closing > line.
  void StartComputeWithTypedStructures() {
    OnModal<CInputDlg> input([](CInputDlg* d) {
      FindControlAs<QComboBox>(d, kIdInputRna1Combo)->setCurrentIndex(5);
      FindControlAs<QPlainTextEdit>(d, kIdInputRna2Edit)
          ->setPlainText(QStringLiteral("typed\nAGGUCAAGUCUCAC\n>\n (1) 1 5 1\n (2) 7 12 2\n>\n"));
      FindControlAs<QLineEdit>(d, kIdInputGapTo)->setText(QStringLiteral("1"));
      FindControlAs<QPushButton>(d, kIdOk)->click();
    });
    view_->OnStartCompute();
    QVERIFY(input.handled());
    QVERIFY(doc_->HasComputation());
    // The second structure's bases are exactly the typed line, and the gap range's upper end,
    // typed as 1, reaches the decomposition.
    QCOMPARE(doc_->GetComputation().Second().sequence, std::string("AGGUCAAGUCUCAC"));
    QCOMPARE(doc_->Decomposition().gapTo, 1.0f);
    QVERIFY(doc_->Decomposition().PolygonCount() > 0);
  }

  // A press inside the frame opens the Result dialog for that point's scores. Its report, with and
  // without the structures, is compared with the command line's align output at the same point.
  void ClickShowsTheAlignmentAtThePoint() {
    // Before any computation a press does nothing.
    view_->OnLButtonDown(QPoint(350, 300));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    ComputationInput named = TrnaInput();  // named as example:5 and example:6 are
    // Table entries 4 and 5 are the ones named example:5 and example:6 on the command line, so the
    // names in the two reports agree.
    named.first.name = ExampleTable()[4].name;
    named.second.name = ExampleTable()[5].name;
    doc_->Compute(BuildComputation(named), view_);
    // (350, 300) on [0, 2] x [0, 2] is the point (1, 1).
    QString report, annotated, shown;
    QRgb marker = 0;
    {
      OnModal<CResultDlg> result([&](CResultDlg* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Result"));
        // The OK button is the focused control when the report opens.
        QVERIFY(FindControl(d, kIdOk)->hasFocus() || d->focusWidget() == FindControl(d, kIdOk));
        report = d->Text();
        // The pixel is sampled while the report is open, when the clicked point is marked in blue.
        // The check after the dialog closes shows that the mark goes away with it.
        marker = PixelOf(view_, 350, 300);
        // "Structures..." shows the alignment beside its structures in a window of its own.
        annotated = d->AnnotatedText();
        QVERIFY(d->StructuresButton()->isEnabled());
        // This handler is installed inside the Result handler, so it waits for the second, nested
        // dialog that the Structures button opens.
        OnModal<AnnotatedAlignmentDialog> structures([&](AnnotatedAlignmentDialog* a) {
          QCOMPARE(a->windowTitle(), QStringLiteral("Alignment with Structures"));
          shown = a->Text();
          a->accept();
        });
        d->StructuresButton()->click();
        QVERIFY(structures.handled());
        QCOMPARE(d->Text(), report);  // the report's field unchanged
        d->accept();
      });
      view_->OnLButtonDown(QPoint(350, 300));
      QVERIFY(result.handled());
    }
    QCOMPARE(marker, qRgb(20, 20, 200));
    QVERIFY(PixelOf(view_, 350, 300) != qRgb(20, 20, 200));
    // The command line ends the report's last line too.
    QCOMPARE(report.toLatin1() + "\r\n", RunCli({"align", "example:5", "example:6", "--at", "1,1"}));
    // The structures as align --show-structures writes them after the report.
    QVERIFY(annotated.contains(QStringLiteral("Score at mismatch 1, gap 1")));
    QCOMPARE(shown, annotated);
    // With --show-structures the command line writes the report, a blank line and then the
    // annotated text. The dialog's annotated text uses bare line feeds, so they are turned into CR
    // LF for the comparison.
    QCOMPARE(report.toLatin1() + "\r\n\r\n" + annotated.toUtf8().replace("\n", "\r\n"),
             RunCli({"align", "example:5", "example:6", "--at", "1,1", "--show-structures"}));
    // The aligner's mismatch score equals the clicked point's x, 1.
    QCOMPARE(doc_->GetComputation().Aligner().Scores().mismatch, 1.0f);

    // The frame's corner pixels are inside; one pixel beyond is not.
    for (const QPoint outside : {QPoint(99, 300), QPoint(601, 300), QPoint(300, 49), QPoint(300, 551)}) {
      // These points are one pixel past each side of the frame, which spans x 100 to 600 and y 50
      // to 550. Pressing there opens no modal widget, neither a dialog nor a message box.
      view_->OnLButtonDown(outside);
      QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
    {
      OnModal<CResultDlg> result([&](CResultDlg* d) {
        report = d->Text();
        d->accept();
      });
      // The frame's bottom-left corner pixel is the rectangle's origin, mismatch 0 and gap 0, so
      // the report starts with those two scores next to the fixed match and indel.
      view_->OnLButtonDown(QPoint(100, 550));
      QVERIFY(result.handled());
    }
    // Match is written as 1 and indel with three decimals as 0.500, and each line ends in CR LF.
    QVERIFY(report.startsWith(QStringLiteral("MatchScore:1\r\nMismatchScore:0\r\nIndelScore:0.500\r\nGapScore:0\r\n")));
  }

  void ClickOutsideANonSquareRectangleIsRefused() {
    // The message byte for byte, its missing spaces included.
    const QByteArray expected =
        "This rectangle is not in the parameter space.The reason is that the range of mismatchscore doesn't agree "
        "with the range of gapscore.";
    // Each case gives the mismatch range's upper end, the gap range's upper end, one pixel just
    // outside the drawn image and its neighbour just inside it.
    const struct {
      float mismatchTo, gapTo;
      QPoint refused, accepted;
    } cases[] = {
        {10.0f, 5.0f, QPoint(350, 299), QPoint(350, 300)},  // s = 50: the image ends at y = 300 (above it)
        {4.0f, 8.0f, QPoint(351, 300), QPoint(350, 300)},   // s = 62.5: it ends at x = 350 (to its right)
    };
    // Case 1: 10 mismatch units over 500 pixels gives 50 pixels per unit, so the 5 gap units take
    // 250 pixels up from y = 550 and end at y = 300. Case 2: 8 gap units give 62.5 pixels per
    // unit, so the 4 mismatch units take 250 pixels from x = 100 to x = 350. Each Compute replaces
    // the previous computation.
    for (const auto& c : cases) {
      doc_->Compute(BuildComputation(SmallInput(c.mismatchTo, c.gapTo)), view_);
      {
        // The catcher lives only for the refused press, so the accepted press below runs without
        // one.
        MessageCatcher message;
        view_->OnLButtonDown(c.refused);
        QVERIFY(message.caught());
        QCOMPARE(message.text().toLatin1(), expected);
        QCOMPARE(message.title(), QStringLiteral("ZENPH"));
      }
      // The neighbouring pixel opens the Result dialog, which shows that the image's edge pixel
      // itself counts as inside.
      OnModal<CResultDlg> accepted([](CResultDlg* d) { d->accept(); });
      view_->OnLButtonDown(c.accepted);
      QVERIFY(accepted.handled());
    }
  }

  // With nothing computed, the dialog still opens and shows kNothingComputedText in place of a
  // report.
  void AllAlignmentsBeforeAnyComputation() {
    QString shown;
    OnModal<CAllAlignmentDlg> dialog([&](CAllAlignmentDlg* d) {
      shown = d->Text();
      d->accept();
    });
    view_->OnViewAllAlignment();
    QVERIFY(dialog.handled());
    QCOMPARE(shown, QString::fromLatin1(kNothingComputedText));
  }

  // The dialog is built directly from a text with CR LF line ends. The edit shows those as line
  // feeds and stays editable, and saving writes the field as it was edited, with CR LF put back.
  void SaveResultWritesTheFieldAsItStands() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    CAllAlignmentDlg dialog(QStringLiteral("line one\r\nline two\r\n"));
    auto* edit = FindControlAs<QPlainTextEdit>(&dialog, kIdReportEdit);
    QVERIFY(edit && !edit->isReadOnly());
    QCOMPARE(edit->toPlainText(), QStringLiteral("line one\nline two\n"));
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QStringLiteral("typed"));

    {
      OnModal<QFileDialog> chooser([&](QFileDialog* d) {
        // The chooser offers the text and all-files filters, adds the txt suffix to a name without
        // one, and asks before overwriting, because DontConfirmOverwrite is not set.
        QCOMPARE(d->nameFilters(), (QStringList{"Text Files(*.txt)", "All Files (*.*)"}));
        QCOMPARE(d->defaultSuffix(), QStringLiteral("txt"));
        QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
        d->selectFile(path);
        // accept is called through the meta-object, so the selected path is confirmed as if the
        // user had pressed the button.
        QMetaObject::invokeMethod(d, "accept");
      });
      FindControlAs<QPushButton>(&dialog, kIdSaveResult)->click();
      QVERIFY(chooser.handled());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds two lines ending in CR LF, then the typed text with nothing added after it.
    QCOMPARE(file.readAll(), QByteArray("line one\r\nline two\r\ntyped"));
    file.close();

    // A file that cannot be written is reported by name; the dialog stays.
    const QString bad = dir.filePath(QStringLiteral("missing/report.txt"));
    QString error;
    try {
      // SaveTo throws WriteError when the folder does not exist. The message names the path, so
      // missing appears in it, and the dialog object stays usable for the steps below.
      dialog.SaveTo(bad);
    } catch (const WriteError& e) {
      error = MessageOf(e);
    }
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(QStringLiteral("missing")), qPrintable(error));
    // Cancelling the chooser writes nothing.
    QVERIFY(QFile::remove(path));
    {
      // The file was removed just before this, so the final existence check shows that a rejected
      // chooser makes the Save button write nothing.
      OnModal<QFileDialog> chooser([](QFileDialog* d) { d->reject(); });
      FindControlAs<QPushButton>(&dialog, kIdSaveResult)->click();
      QVERIFY(chooser.handled());
    }
    QVERIFY(!QFile::exists(path));
  }

  // The demo's computation supplies both the report text and a formatter. The dialog offers one
  // filter per format, and the filter chosen in the chooser decides what is written; under All
  // Files the extension decides.
  void SaveResultOffersTheAlignmentFormats() {
    {
      ExampleChoice choice(5, 6);
      view_->OnExampleDemo();
      QVERIFY(choice.modal.handled());
    }
    QVERIFY(doc_->HasComputation());
    const Computation& c = doc_->GetComputation();
    // The third argument maps a format to its text. It captures the document's computation by
    // reference, and that computation lives longer than this dialog here.
    CAllAlignmentDlg dialog(ToQString(AllAlignmentsText(c)), nullptr,
                            [&c](AlignmentFormat f) { return AllAlignmentsFormatText(c, f); });
    const QStringList filters = {"Text Files(*.txt)", "Stockholm Alignments (*.sto *.stk)",
                                 "Aligned FASTA (*.fa *.fasta *.afa)", "Clustal Alignments (*.aln)", "All Files (*.*)"};
    QCOMPARE(dialog.NameFilters(), filters);
    QTemporaryDir dir;
    // Each file type writes its format; the text stays the default.
    const auto save = [&](const QString& filter, const QString& name) -> QByteArray {
      // Saves through the chooser with one filter and one name and returns the file's bytes. If
      // the chooser did not appear, or offered other filters or a default other than the text
      // filter, a marker text comes back that no format can match. A file that cannot be opened
      // gives an empty array.
      const QString path = dir.filePath(name);
      bool offered = false;
      OnModal<QFileDialog> chooser([&](QFileDialog* d) {
        offered = d->nameFilters() == filters && d->selectedNameFilter() == filters.front();
        d->selectNameFilter(filter);
        d->selectFile(path);
        QMetaObject::invokeMethod(d, "accept");
      });
      FindControlAs<QPushButton>(&dialog, kIdSaveResult)->click();
      if (!chooser.handled() || !offered) return "not offered as expected";
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) return QByteArray();
      return file.readAll();
    };
    const QByteArray sto = save(filters[1], QStringLiteral("all.sto"));
    QCOMPARE(sto.toStdString(), AllAlignmentsFormatText(c, AlignmentFormat::kStockholm));
    QVERIFY(sto.startsWith("# STOCKHOLM 1.0\n#=GF ID   region-1\n"));
    // There is one #=GF ID block per region, 26 for these tRNAs, the same as the polygon count of
    // rows 5 and 6.
    QCOMPARE(sto.count("#=GF ID   region-"), qsizetype(26));
    QCOMPARE(save(filters[2], QStringLiteral("all.fa")).toStdString(), AllAlignmentsFormatText(c, AlignmentFormat::kFasta));
    QCOMPARE(save(filters[3], QStringLiteral("all.aln")).toStdString(),
             AllAlignmentsFormatText(c, AlignmentFormat::kClustal));
    // Under All Files the extension decides; the text file is the report.
    QCOMPARE(save(filters[4], QStringLiteral("any.aln")).toStdString(),
             AllAlignmentsFormatText(c, AlignmentFormat::kClustal));
    // The text filter, and an unknown extension under All Files, both write the dialog's report as
    // UTF-8.
    QCOMPARE(save(filters[0], QStringLiteral("report.txt")), dialog.Text().toUtf8());
    QCOMPARE(save(filters[4], QStringLiteral("report.out")), dialog.Text().toUtf8());
  }

 private:
  // Lives from initTestCase to the end of the run, so the settings directory exists for every
  // test.
  std::unique_ptr<QTemporaryDir> settingsDir_;
  // Owns the application and, through it, the frame, view and document that view_ and doc_ point
  // at.
  std::unique_ptr<CZENPHApp> app_;
  // Borrowed from app_; set in init and left dangling after cleanup until the next init sets it
  // again.
  CZENPHView* view_ = nullptr;
  CZENPHDoc* doc_ = nullptr;
};

// Creates the Qt application object and then runs initTestCase, followed by each test in
// declaration order between init and cleanup.
QTEST_MAIN(ComputeTest)
#include "compute_test.moc"
