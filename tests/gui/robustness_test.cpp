// The desktop application when things go wrong: a full disk under every
// save, devices and FIFOs offered as files, a long run cancelled, a stored
// document whose search stops at a bound. Nothing is lost, nothing hangs, and
// every failure says so.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/all_alignment_dlg.h"
#include "app/application.h"
#include "app/child_frame.h"
#include "app/dialog_builder.h"
#include "app/document.h"
#include "app/input_dlg.h"
#include "app/main_frame.h"
#include "app/messages.h"
#include "app/progress_dlg.h"
#include "app/view.h"
#include "computation/document_file.h"
#include "formats/structure_source.h"
#include "gui/gui_test_support.h"
#include "output/file_writer.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

// Returns a marker instead of an empty array when the file can't be opened, so a file that
// vanished never passes as one that was emptied.
QByteArray Content(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Truncates before writing; a failed open is recorded as a test failure and returns from this
// helper only, not from the calling test.
void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// A file size limit stands in for a full disk while it lives.
class FullDisk {
 public:
  // SIGXFSZ is ignored before the limit drops, so a write past 64 bytes fails with EFBIG ("File
  // too large") instead of ending the process. Only the soft limit changes; the hard limit keeps
  // its value.
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  // Restores the limit before the handler, so no oversized write can raise the default signal in
  // between.
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  // The handler in force before the constructor ran, put back by the destructor.
  sighandler_t previous_;
};

// Two members of a tRNA family whose search stops at a loop bound on [0, 6]².
ComputationInput BoundedInput() {
  // Each source is picked out of the family file by the name after '#'.
  const std::string family = "/usr/share/doc/infernal/examples/testsuite/trna-2.sto";
  const StructureSource a = LoadStructureSource(family + "#DD6280");
  const StructureSource b = LoadStructureSource(family + "#DA6280");
  ComputationInput in;
  in.first.SetStructure(a);
  in.second.SetStructure(b);
  // Both score axes span [0, 6].
  in.scoring.x.to = 6.0f;
  in.scoring.y.to = 6.0f;
  return in;
}

}  // namespace

class RobustnessTest : public QObject {
  Q_OBJECT
 private slots:
  // Settings are redirected once for the whole run; each test then gets a new application in
  // init() and loses it in cleanup().
  void initTestCase() {
    settingsDir_ = std::make_unique<QTemporaryDir>();
    UseTemporarySettings(*settingsDir_);
  }
  void init() {
    app_ = std::make_unique<CZENPHApp>();
    app_->InitInstance({});
    view_ = app_->MainFrame()->ActiveFrame()->GetView();
    doc_ = view_->GetDocument();
  }
  void cleanup() { app_.reset(); }

  // The old contents are 15 bytes, under the 64-byte limit, and are written before it applies;
  // every save below writes more than 64 bytes, so each one must fail.
  void EverySaveOnAFullDiskKeepsTheOldFileAndSaysSo() {
    doc_->Compute(BuildComputation(TrnaInput()), view_);
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("case.zenph"));
    const QString picture = dir.filePath(QStringLiteral("case.png"));
    const QString report = dir.filePath(QStringLiteral("case.txt"));
    for (const QString& path : {document, picture, report}) Put(path, "the old content");

    // Held to the end of the test, so the content checks also run under the limit.
    const FullDisk full;
    {
      MessageCatcher message;
      QVERIFY(!app_->DoSave(doc_, document));
      QVERIFY2(message.text().contains(QStringLiteral("case.zenph could not be written: File too large")),
               qPrintable(message.text()));
    }
    {
      MessageCatcher message;
      QVERIFY(!view_->ExportPicture(picture, PictureFormat::kPng, false));
      QVERIFY2(message.text().contains(QStringLiteral("case.png could not be written")), qPrintable(message.text()));
    }
    // 5000 characters keep the report well past the limit.
    CAllAlignmentDlg dialog(QString(5000, QLatin1Char('x')));
    QVERIFY_THROWS_EXCEPTION(WriteError, dialog.SaveTo(report));
    for (const QString& path : {document, picture, report}) QCOMPARE(Content(path), QByteArray("the old content"));
    // Hidden files are counted too, so a leftover temporary file from any of the three saves would
    // make more than 3.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }

  // /dev/zero never ends and opening a FIFO with no writer blocks, so either would hang a reader
  // that didn't check the file type first.
  void DevicesAndFifosAreRefusedAtOnce() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // mkfifo returns 0 on success; 0600 lets only the owner read and write.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
      MessageCatcher message;
      QVERIFY(app_->OpenDocumentFile(path) == nullptr);
      QVERIFY2(message.text().contains(QStringLiteral("is not a regular file")), qPrintable(message.text()));
    }
    CInputDlg input;
    auto* box = FindControlAs<QPlainTextEdit>(&input, kIdInputRna1Edit);
    box->setPlainText(QStringLiteral("kept"));
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
      MessageCatcher message;
      input.ReadFileInto(1, path);
      QVERIFY(message.text().contains(QStringLiteral("is not a regular file")));
    }
    // The refused reads left the box's text as it was.
    QCOMPARE(box->toPlainText(), QStringLiteral("kept"));
    // 20000 ms is the limit for all four refusals together.
    QVERIFY2(clock.elapsed() < 20000, "reading a device or FIFO must not wait");
  }

  void CancelLeavesTheDocumentAsItWas() {
    doc_->Compute(BuildComputation(SmallInput()), view_);
    const int polygons = doc_->Decomposition().PolygonCount();
    // Kept as an address, so the comparison after cancelling shows the document still holds the
    // very same computation object.
    const Computation* before = &doc_->GetComputation();

    // The 5S pair on [0, 10]²: long enough to be cancelled at its start.
    ComputationInput long5s;
    long5s.first.bases = ExampleTable()[2].bases;
    long5s.first.typedStems = ExampleTable()[2].stems;
    long5s.second.bases = ExampleTable()[3].bases;
    long5s.second.typedStems = ExampleTable()[3].stems;
    long5s.scoring.x.to = long5s.scoring.y.to = 10.0f;
    // With the 5 ms poll, 20000 ms gives up after 4000 polls if no progress dialog appears.
    OnModal<CProgressDlg> cancel(
        [](CProgressDlg* d) { FindControlAs<QPushButton>(d, kIdProgressCancel)->click(); }, 20000);
    // The cancel reaches the caller as a Cancelled exception from Compute.
    QVERIFY_THROWS_EXCEPTION(Cancelled, doc_->Compute(BuildComputation(long5s), view_));
    QVERIFY(cancel.handled());
    QCOMPARE(&doc_->GetComputation(), before);
    QCOMPARE(doc_->Decomposition().PolygonCount(), polygons);
  }

  void EscapeInTheProgressDialogAsksToCancel() {
    CProgressDlg dialog;
    dialog.show();
    QVERIFY(!dialog.CancelRequest()->load());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape only sets the request and disables the button; the dialog stays visible until the run
    // ends.
    QVERIFY(dialog.isVisible());  // it ends when the run does
    QVERIFY(dialog.CancelRequest()->load());
    QVERIFY(!FindControlAs<QPushButton>(&dialog, kIdProgressCancel)->isEnabled());
  }

  // Two trna-2 members on [0, 6]^2 ran the first search into a loop bound,
  // and the document warned on opening; the search now completes them.
  void ADocumentOnceIncompleteOpensWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bounded.zenph"));
    // The file holds only the input, so opening it runs the search again.
    Put(path, QByteArray::fromStdString(DocumentToJson(BoundedInput())));
    MessageCatcher message;
    CZENPHDoc* opened = app_->OpenDocumentFile(path);
    QVERIFY(opened != nullptr);
    QVERIFY(!opened->Decomposition().Incomplete());
    QVERIFY(opened->Decomposition().Certified());
    // An empty text means no message box appeared while the document opened.
    QVERIFY(message.text().isEmpty());
  }

  // Scores that single precision rounds more coarsely than the search
  // resolves: the document opens, and the message gives that reason.
  void ADocumentBeyondSinglePrecisionSaysWhy() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coarse.zenph"));
    ComputationInput in;
    in.first.bases = ExampleTable()[1].bases;
    in.first.typedStems = ExampleTable()[1].stems;
    in.second.bases = ExampleTable()[0].bases;
    in.second.typedStems = ExampleTable()[0].stems;
    // The match score alone is raised to 1000; the two structures come from example entries 1 and
    // 0.
    in.scoring.fixed.match = 1000.0f;
    Put(path, QByteArray::fromStdString(DocumentToJson(in)));
    MessageCatcher message;
    CZENPHDoc* opened = app_->OpenDocumentFile(path);
    QVERIFY(opened != nullptr);
    QVERIFY(opened->Decomposition().Incomplete());
    // The document still opens; both the decomposition's incomplete flag and the message's start
    // and end are checked.
    QVERIFY(message.text().startsWith(QStringLiteral("Scores this large are beyond single precision's resolution")));
    QVERIFY(message.text().endsWith(QStringLiteral("same number).")));
  }

 private:
  std::unique_ptr<QTemporaryDir> settingsDir_;
  std::unique_ptr<CZENPHApp> app_;
  CZENPHView* view_ = nullptr;
  CZENPHDoc* doc_ = nullptr;
};

// Builds main(), which creates the application object QtTest needs and runs each private slot as a
// test.
QTEST_MAIN(RobustnessTest)
#include "robustness_test.moc"
