// The desktop application and a family's curated alignment: the input
// dialog takes two members of a Stockholm file with their alignment there,
// View > "Colour by Agreement" and the status bar show how each region's
// alignment agrees with it, Export Picture draws the same, and the stored
// document keeps it.
#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/application.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/dialog_builder.h"
#include "app/document.h"
#include "app/export_picture_dlg.h"
#include "app/input_dlg.h"
#include "app/main_frame.h"
#include "app/messages.h"
#include "app/view.h"
#include "computation/run_agreement.h"
#include "formats/example_table.h"
#include "gui/gui_test_support.h"
#include "render/agreement_scale.h"
#include "render/frame_mapping.h"
#include "render/picture_export.h"
#include "render/picture_labels.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

// Adjacent string literals join the examples folder macro and the file name into one path.
const QString kTrnas = QStringLiteral(ZENPHAL_EXAMPLES_DIR "/trnas.sto");
// The chooser's entries: each member's name with its range, then its base count.
const QStringList kMembers = {"yeast_tRNA-Phe/1-76 (76 bases)", "Leu_gene_tRNA/1-74 (74 bases)"};

QPlainTextEdit* TextBox(QWidget* dialog, int id) { return FindControlAs<QPlainTextEdit>(dialog, id); }

// Clicks OK while a MessageCatcher is alive and returns the text of the message shown, or an empty
// string when none was shown.
QString PressOk(QDialog* dialog) {
  MessageCatcher message;
  FindControlAs<QPushButton>(dialog, kIdOk)->click();
  return message.caught() ? message.text() : QString();
}

// Grabbed widgets and rendered images are converted to one format, so pixel comparisons do not
// differ by format alone.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// A separate view on the same document, given its options explicitly and sized to the picture plus
// 20 pixels each way, so the grab does not depend on the main window's size or options.
QImage StandaloneView(CZENPHDoc* doc, const ViewOptions& options) {
  CZENPHView view(doc);
  view.SetOptions(options);
  view.resize(view.PictureSize() + QSize(20, 20));
  return Rgb(view.grab().toImage());
}

// The two members of examples/trnas.sto (the example table's tRNAs) with
// their alignment there.
ComputationInput Members() {
  ComputationInput in;
  const std::string file = ToStdString(kTrnas);
  // The "#1" and "#2" suffixes pick the file's first and second members by position.
  SetStructures(in, LoadStructureSource(file + "#1"), LoadStructureSource(file + "#2"));
  return in;
}

// A pixel at the centroid of each region large enough to hold a 7 x 7
// square of its own fill, away from every edge.
std::vector<std::pair<int, QPoint>> InnerPixels(const CDecomposition& d, const QImage& image) {
  // The centroid is mapped from parameter space to pixels through the decomposition's rectangle,
  // and all 49 pixels of the 7 x 7 square must match the centre; regions failing this, for example
  // where a line or label crosses the centroid, are skipped.
  std::vector<std::pair<int, QPoint>> inner;
  for (int i = 0; i < d.PolygonCount(); ++i) {
    const auto c = PolygonCentroid(d.Polygon(i).edges);
    const PixelPoint p = ParameterToPixel(d.Rectangle(), c->x, c->y);
    bool even = true;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) even &= image.pixel(p.x + dx, p.y + dy) == image.pixel(p.x, p.y);
    }
    if (even) inner.push_back({i, QPoint(p.x, p.y)});
  }
  return inner;
}

}  // namespace

// Each test function gets a new application, main frame, view and document built by init and
// destroyed by cleanup.
class AgreementGuiTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    settingsDir_ = std::make_unique<QTemporaryDir>();
    // Every test starts from settings kept in a new temporary folder, so options stored by one
    // test do not reach the next.
    UseTemporarySettings(*settingsDir_);
    app_ = std::make_unique<CZENPHApp>();
    app_->InitInstance({});
    frame_ = app_->MainFrame();
    view_ = frame_->ActiveFrame()->GetView();
    doc_ = view_->GetDocument();
  }
  void cleanup() {
    // The application goes first, while the settings folder it was pointed at still exists.
    app_.reset();
    settingsDir_.reset();
  }

  void InputDialogTakesTwoMembersWithTheirAlignment() {
    CInputDlg dialog;
    {
      // The handler runs when ReadFileInto opens its chooser: it checks the title, the prompt, the
      // two members and that the first is offered by default, then accepts.
      OnModal<QInputDialog> chooser([](QInputDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Stockholm Member"));
        QVERIFY(d->labelText().startsWith(QStringLiteral("trnas.sto holds 2 sequences. Which one is RNA1?")));
        QCOMPARE(d->comboBoxItems(), kMembers);
        QCOMPARE(d->textValue(), kMembers[0]);
        d->accept();
      });
      dialog.ReadFileInto(1, kTrnas);
      // handled() shows the chooser really appeared, so the checks inside it ran.
      QVERIFY(chooser.handled());
    }
    const QString shown = TextBox(&dialog, kIdInputRna1Edit)->toPlainText();
    // The first two lines are a header with the member's name, family and file, then bases equal
    // to row 4 of the example table.
    QCOMPARE(shown.section(QLatin1Char('\n'), 0, 1),
             QStringLiteral(">yeast_tRNA-Phe/1-76 (example-tRNAs, trnas.sto)\n") + QString::fromLatin1(ExampleTable()[4].bases));
    // The second box offers the member the first does not hold.
    {
      OnModal<QInputDialog> chooser([](QInputDialog* d) {
        QCOMPARE(d->textValue(), kMembers[1]);
        d->accept();
      });
      dialog.ReadFileInto(2, kTrnas);
      QVERIFY(chooser.handled());
    }
    const ComputationInput expected = Members();
    // With a reference present, OK shows a note built by ReferenceNoteText, which PressOk returns.
    QCOMPARE(PressOk(&dialog), ReferenceNoteText(*expected.reference));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const auto computation = dialog.TakeComputation();
    QVERIFY(computation->Input().reference == expected.reference);
    QCOMPARE(computation->Input().first.bases, std::string(ExampleTable()[4].bases));
    // The pairings read from the file match the structures of rows 4 and 5 of the example table.
    QCOMPARE(computation->First().partner, CRnaStructure(ExampleTable()[4].bases, ExampleTable()[4].stems).partner);
    QCOMPARE(computation->Second().partner, CRnaStructure(ExampleTable()[5].bases, ExampleTable()[5].stems).partner);
  }

  void AnEditedOrReplacedMemberIsReadAsShownWithoutTheReference() {
    CInputDlg dialog;
    // A member can be given by its position, as "1", or by its name, as on the next line.
    dialog.ReadStockholmMemberInto(1, kTrnas, QStringLiteral("1"));
    dialog.ReadStockholmMemberInto(2, kTrnas, QStringLiteral("Leu_gene_tRNA/1-74"));
    // The shown text reads back as the member (the Help page's form) once edited.
    QPlainTextEdit* box = TextBox(&dialog, kIdInputRna2Edit);
    // Appending a newline counts as an edit: the text is then read as plain input, so OK shows no
    // note and the reference is dropped while the structure stays the same.
    box->setPlainText(box->toPlainText() + QStringLiteral("\n"));
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    auto computation = dialog.TakeComputation();
    QVERIFY(!computation->Input().reference);
    QCOMPARE(computation->Second().partner, CRnaStructure(ExampleTable()[5].bases, ExampleTable()[5].stems).partner);

    // A cancelled choice leaves the box as it was; a member that is not
    // there is named.
    CInputDlg other;
    {
      // Rejecting the chooser must leave the first box empty.
      OnModal<QInputDialog> chooser([](QInputDialog* d) { d->reject(); });
      other.ReadFileInto(1, kTrnas);
      QVERIFY(chooser.handled());
    }
    QCOMPARE(TextBox(&other, kIdInputRna1Edit)->toPlainText(), QString());
    MessageCatcher missing;
    other.ReadStockholmMemberInto(1, kTrnas, QStringLiteral("nobody"));
    // An unknown member name is named in the message shown.
    QVERIFY(missing.text().contains(QStringLiteral("no sequence is named 'nobody'")));
  }

  void ColourByAgreementFollowsTheDocumentsReference() {
    QAction* toggle = frame_->Command(kIdViewColourByAgreement);
    QVERIFY(toggle->isCheckable());
    QVERIFY(!toggle->isChecked());
    QVERIFY(!toggle->isEnabled());  // nothing computed
    // Rows 4 and 5 typed in directly give a computation without a reference, so the toggle stays
    // disabled and the hover text says nothing of agreement.
    ComputationInput plain;
    plain.first.bases = ExampleTable()[4].bases;
    plain.first.typedStems = ExampleTable()[4].stems;
    plain.second.bases = ExampleTable()[5].bases;
    plain.second.typedStems = ExampleTable()[5].stems;
    doc_->Compute(BuildComputation(plain), view_);
    QVERIFY(!toggle->isEnabled());
    QVERIFY(!view_->Agreement());
    const QPoint somewhere = InnerPixels(doc_->Decomposition(), StandaloneView(doc_, {})).front().second;
    QVERIFY(!view_->HoverText(somewhere).contains(QStringLiteral("agreement")));

    doc_->Compute(BuildComputation(Members()), view_);
    QVERIFY(toggle->isEnabled());
    const DecompositionAgreement* agreement = view_->Agreement();
    QVERIFY(agreement);
    const CDecomposition& d = doc_->Decomposition();
    // The agreement holds one entry per polygon of the decomposition.
    QCOMPARE(int(agreement->regions.size()), d.PolygonCount());
    const QImage before = StandaloneView(doc_, {});
    // Triggering sets the main view's option; the standalone view is given the same option by hand
    // because it does not read the main view's options.
    toggle->trigger();
    QVERIFY(view_->Options().colourByAgreement);
    ViewOptions options;
    options.colourByAgreement = true;
    const QImage shown = StandaloneView(doc_, options);
    PictureOptions exportOptions;
    exportOptions.agreement = AgreementValues(*agreement);
    // Only the agreement values differ from default picture options, so the view and Export
    // Picture are driven by the same settings.
    QCOMPARE(view_->ShownPictureOptions(), exportOptions);
    const QImage exported = Rgb(DecompositionImage(d, view_->font(), exportOptions));
    // The view grab has 20 extra pixels each way, so only its top-left part of the exported size
    // is compared.
    QCOMPARE(shown.copy(QRect(QPoint(0, 0), exported.size())), exported);
    // Each region shows its agreement's colour, and the status bar its shares.
    const auto inner = InnerPixels(d, shown);
    // At least five checkable regions are required, so the loop below cannot pass on no pixels at
    // all.
    QVERIFY(inner.size() >= 5);
    for (const auto& [region, pixel] : inner) {
      const double value = *agreement->regions[region].Agreement();
      QCOMPARE(QColor(shown.pixel(pixel)), AgreementColour(value));
      const QString hover = view_->HoverText(pixel);
      // The hover text numbers regions from 1, so region index 0 reads "Region 1 of".
      QVERIFY2(hover.contains(QStringLiteral("Region %1 of").arg(region + 1) + QString()), qPrintable(hover));
      QVERIFY2(hover.contains(AgreementText(agreement->regions[region]) + QStringLiteral(": Match")), qPrintable(hover));
    }
    // The first region's agreement is below 1 and is written after a comma, so it can follow other
    // text.
    QVERIFY(AgreementText(agreement->regions[0]).startsWith(QStringLiteral(", agreement 0.")));
    // The legend stands inside the picture, where the plain one is white.
    const QRect legend = AgreementLegendRect(view_->fontMetrics(), false);
    QVERIFY(QRect(QPoint(0, 0), view_->PictureSize()).contains(legend));
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
      for (int x = 0; x < before.width(); ++x) {
        if (before.pixel(x, y) == shown.pixel(x, y)) continue;
        ++changed;
        // A width of kFrameSide + 1 makes the rectangle reach kFrameLeft + kFrameSide, so the
        // frame's far edge counts as inside.
        if (!QRect(kFrameLeft, kFrameTop, kFrameSide + 1, kFrameSide + 1).contains(x, y) && !legend.contains(x, y)) {
          QFAIL(qPrintable(QStringLiteral("pixel %1,%2 outside the frame and the legend").arg(x).arg(y)));
        }
      }
    }
    // More than 1000 changed pixels shows the colouring really took effect, not just a stray
    // pixel.
    QVERIFY(changed > 1000);
    // Off again: the plain picture.
    toggle->trigger();
    // After the second trigger the main view's own options give exactly the plain picture again.
    QCOMPARE(StandaloneView(doc_, view_->Options()), before);
  }

  // The scale may span the data's range: the lowest agreement gets the
  // scale's first colour, the highest its last, and the legend says so.
  void AgreementScaleMaySpanTheData() {
    QAction* span = frame_->Command(kIdViewAgreementSpansData);
    QVERIFY(span->isCheckable());
    QVERIFY(!span->isChecked());
    doc_->Compute(BuildComputation(Members()), view_);
    QVERIFY(span->isEnabled());
    const DecompositionAgreement* agreement = view_->Agreement();
    QVERIFY(agreement);
    const std::vector<double> values = AgreementValues(*agreement);
    const auto [lo, hi] = AgreementDataRange(values);
    // The data must have a spread and must not already cover 0 to 1, or spanning would look the
    // same as the fixed scale.
    QVERIFY2(hi > lo && (lo > 0.0 || hi < 1.0), qPrintable(QStringLiteral("%1 %2").arg(lo).arg(hi)));
    QCOMPARE(OnAgreementScale(lo, lo, hi), 0.0);
    QCOMPARE(OnAgreementScale(hi, lo, hi), 1.0);
    // A value of -1.0 comes back unchanged rather than being mapped onto the scale.
    QCOMPARE(OnAgreementScale(-1.0, lo, hi), -1.0);
    // For {0.5, -1.0, 0.5} the range comes back as 0 to 1, not 0.5 to 0.5, so dividing by hi - lo
    // later cannot divide by zero for this input.
    QCOMPARE(AgreementDataRange({0.5, -1.0, 0.5}), (std::pair<double, double>{0.0, 1.0}));

    // Colouring is switched on before spanning, and both are switched off in reverse order at the
    // end of the test.
    frame_->Command(kIdViewColourByAgreement)->trigger();
    span->trigger();
    PictureOptions expected;
    expected.agreement = values;
    expected.agreementSpansData = true;
    QCOMPARE(view_->ShownPictureOptions(), expected);
    ViewOptions options;
    options.colourByAgreement = true;
    options.agreementSpansData = true;
    const QImage shown = StandaloneView(doc_, options);
    const CDecomposition& d = doc_->Decomposition();
    for (const auto& [region, pixel] : InnerPixels(d, shown)) {
      const double value = *agreement->regions[region].Agreement();
      // Each value is rescaled onto the data range: with lo 0.4 and hi 0.9, a value of 0.65
      // becomes 0.5, the middle colour.
      QCOMPARE(QColor(shown.pixel(pixel)), AgreementColour((value - lo) / (hi - lo)));
    }
    // Export Picture offers the same, starting as the view shows it.
    QCOMPARE(Rgb(DecompositionImage(d, view_->font(), expected)), shown.copy(QRect(QPoint(0, 0), view_->PictureSize())));
    // The legend's caption says which scale it is.
    QVERIFY(AgreementLegendRect(view_->fontMetrics(), false, lo, hi).width() >=
            view_->fontMetrics().horizontalAdvance(QString::fromLatin1(kAgreementLegendSpanTitle)));
    span->trigger();
    frame_->Command(kIdViewColourByAgreement)->trigger();
  }

  void StoredDocumentsKeepTheReference() {
    QTemporaryDir dir;
    doc_->Compute(BuildComputation(Members()), view_);
    const QString path = dir.filePath(QStringLiteral("trnas.zenph"));
    // Saving and reopening gives a new document whose reference equals the file's, and the colour
    // command is enabled for it.
    doc_->SaveTo(path);
    CZENPHDoc* opened = app_->OpenDocumentFile(path);
    QVERIFY(opened && opened != doc_);
    QVERIFY(opened->Input().reference == Members().reference);
    QVERIFY(frame_->Command(kIdViewColourByAgreement)->isEnabled());
  }

  void ExportPictureOffersTheAgreementWhenThereIsOne() {
    {
      // Without agreement values the box is disabled and the options carry no agreement.
      ExportPictureDialog none(nullptr, QStringLiteral("x"), PictureOptions{});
      QVERIFY(!none.AgreementBox()->isEnabled());
      QVERIFY(none.Options().agreement.empty());
    }
    doc_->Compute(BuildComputation(Members()), view_);
    const std::vector<double> values = AgreementValues(*view_->Agreement());
    ExportPictureDialog dialog(nullptr, QStringLiteral("x"), PictureOptions{}, values);
    QVERIFY(dialog.AgreementBox()->isEnabled());
    // With values the box is enabled but starts unchecked unless the starting options already hold
    // an agreement, as the check below shows.
    QVERIFY(!dialog.AgreementBox()->isChecked());
    dialog.AgreementBox()->setChecked(true);
    QCOMPARE(dialog.Options().agreement, values);
    PictureOptions shown;
    shown.agreement = values;
    QVERIFY(ExportPictureDialog(nullptr, QStringLiteral("x"), shown, values).AgreementBox()->isChecked());

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("agreement.png"));
    QVERIFY(view_->ExportPicture(png, PictureFormat::kPng, dialog.Options()));
    // The saved PNG matches the picture rendered directly with the dialog's options.
    QCOMPARE(Rgb(QImage(png)), Rgb(DecompositionImage(doc_->Decomposition(), view_->font(), dialog.Options())));
  }

 private:
  std::unique_ptr<QTemporaryDir> settingsDir_;
  std::unique_ptr<CZENPHApp> app_;
  // frame_, view_ and doc_ point into app_ and are valid only until cleanup resets it.
  CMainFrame* frame_ = nullptr;
  CZENPHView* view_ = nullptr;
  CZENPHDoc* doc_ = nullptr;
};

// QTEST_MAIN creates the Qt application and runs each private slot, with init before and cleanup
// after every test function.
QTEST_MAIN(AgreementGuiTest)
#include "agreement_test.moc"
