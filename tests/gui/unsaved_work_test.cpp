// Unsaved work: a document knows whether it changed since it was saved or
// opened, its windows' titles show it, and closing its last window, File ->
// Close and Exit ask before anything is lost.
#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QtTest>

#include "app/application.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/dialog_builder.h"
#include "app/document.h"
#include "app/example_demo_dlg.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "gui/gui_test_support.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

QByteArray Md5Of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Runs Example Demo with two rows in the active window.
void ExampleDemo(CMainFrame* frame, int row1, int row2) {
  OnModal<CExampleDemoDlg> choice([row1, row2](CExampleDemoDlg* d) {
    FindControlAs<QComboBox>(d, kIdDemoRna1Combo)->setCurrentIndex(row1);
    FindControlAs<QComboBox>(d, kIdDemoRna2Combo)->setCurrentIndex(row2);
    FindControlAs<QPushButton>(d, kIdOk)->click();
  });
  frame->ActiveFrame()->GetView()->OnExampleDemo();
  QVERIFY(choice.handled());
}

// Answers the save question with one of its buttons and keeps its text.
struct SaveQuestion {
  explicit SaveQuestion(QMessageBox::StandardButton answer)
      : modal([this, answer](QMessageBox* box) {
          text = box->text();
          buttons = box->standardButtons();
          defaultButton = box->standardButton(box->defaultButton());
          box->button(answer)->click();
        }) {}
  QString text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  OnModal<QMessageBox> modal;
};

}  // namespace

class UnsavedWorkTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Closing the main window must not end the test's application.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void init() {
    settingsDir_ = std::make_unique<QTemporaryDir>();
    UseTemporarySettings(*settingsDir_);
  }

  void ComputingMarksTheDocumentAndSavingClearsIt() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("toy.zenph"));
    CZENPHApp app;
    app.InitInstance({});
    CMainFrame* frame = app.MainFrame();
    CZENPHDoc* doc = frame->ActiveDocument();
    QVERIFY(!doc->IsModified());
    QVERIFY(!frame->isWindowModified());
    doc->Compute(BuildComputation(SmallInput()), frame);
    QVERIFY(doc->IsModified());
    QVERIFY(frame->isWindowModified());
    QVERIFY(frame->ActiveFrame()->isWindowModified());
    QCOMPARE(frame->ActiveFrame()->windowTitle(), QStringLiteral("ZENPH1[*]"));
    QVERIFY(app.DoSave(doc, path));
    QVERIFY(!doc->IsModified());
    QVERIFY(!frame->isWindowModified());
    QCOMPARE(frame->windowTitle(), QStringLiteral("ZENPH - toy.zenph[*]"));

    // A document that was never changed closes without a question.
    frame->Command(kIdFileNew)->trigger();
    QCOMPARE(frame->Frames().size(), 2);
    SaveQuestion none(QMessageBox::Cancel);
    frame->Command(kIdFileClose)->trigger();
    Settle();
    QVERIFY(!none.modal.handled());
    QCOMPARE(frame->Frames().size(), 1);
  }

  // The walk of a user who opens a saved document, runs Example Demo in it
  // and exits: Cancel keeps everything, Discard exits without writing, Save
  // writes the new computation to the file.
  void ExitAsksAboutAnOpenedDocumentThatChanged() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("trnas.zenph"));
    {
      CZENPHApp first;
      first.InitInstance({});
      CZENPHDoc* doc = first.MainFrame()->ActiveDocument();
      doc->Compute(BuildComputation(TrnaInput()), first.MainFrame());
      QVERIFY(first.DoSave(doc, path));
    }
    const QByteArray saved = Md5Of(path);
    QVERIFY(!saved.isEmpty());

    {
      CZENPHApp app;
      app.InitInstance({path});
      CMainFrame* frame = app.MainFrame();
      CZENPHDoc* doc = frame->ActiveDocument();
      QCOMPARE(doc->Title(), QStringLiteral("trnas.zenph"));
      QVERIFY(!doc->IsModified());
      ExampleDemo(frame, 3, 4);  // the 5S rRNAs replace the tRNAs
      QVERIFY(doc->IsModified());
      QVERIFY(frame->isWindowModified());

      // Cancel: the application stays, with the new computation, and the file is as it was.
      SaveQuestion cancel(QMessageBox::Cancel);
      frame->Command(kIdAppExit)->trigger();
      QVERIFY(cancel.modal.handled());
      QCOMPARE(cancel.text, QStringLiteral("Save changes to trnas.zenph?"));
      QCOMPARE(cancel.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
      QCOMPARE(cancel.defaultButton, QMessageBox::Save);
      QVERIFY(frame->isVisible());
      QCOMPARE(frame->Frames().size(), 1);
      QVERIFY(doc->IsModified());
      QCOMPARE(doc->Input().first.bases, std::string(ExampleTable()[2].bases));
      QCOMPARE(Md5Of(path), saved);

      // The window's close box and File -> Close ask the same.
      SaveQuestion closeBox(QMessageBox::Cancel);
      frame->ActiveFrame()->close();
      Settle();
      QVERIFY(closeBox.modal.handled());
      QCOMPARE(frame->Frames().size(), 1);
      SaveQuestion closeCommand(QMessageBox::Cancel);
      frame->Command(kIdFileClose)->trigger();
      Settle();
      QVERIFY(closeCommand.modal.handled());
      QCOMPARE(frame->Frames().size(), 1);

      // Discard: the application ends and the file stays as it was.
      SaveQuestion discard(QMessageBox::Discard);
      frame->Command(kIdAppExit)->trigger();
      QVERIFY(discard.modal.handled());
      QVERIFY(!frame->isVisible());
      QCOMPARE(Md5Of(path), saved);
    }

    {
      CZENPHApp app;
      app.InitInstance({path});
      CMainFrame* frame = app.MainFrame();
      ExampleDemo(frame, 3, 4);
      // Save: the new computation came after the file was opened, so Save
      // asks where, offering the file; saving there writes it.
      bool offered = false;
      std::unique_ptr<OnModal<QMessageBox>> replace;
      OnModal<QFileDialog> chooser([&](QFileDialog* d) {
        offered = d->selectedFiles().value(0) == path;
        replace = std::make_unique<OnModal<QMessageBox>>([](QMessageBox* box) {
          if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
        });
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();  // as the chooser's Save button
      });
      SaveQuestion save(QMessageBox::Save);
      frame->Command(kIdAppExit)->trigger();
      QVERIFY(save.modal.handled());
      QVERIFY(chooser.handled());
      QVERIFY(offered);
      QVERIFY(!frame->isVisible());
      QVERIFY(Md5Of(path) != saved);
    }
    // The file now holds the 5S computation.
    CZENPHApp again;
    again.InitInstance({path});
    QCOMPARE(again.MainFrame()->ActiveDocument()->Input().first.bases, std::string(ExampleTable()[2].bases));
    QVERIFY(!again.MainFrame()->ActiveDocument()->IsModified());
  }

  // A Save As that the user cancels from the save question keeps the window.
  void CancelledSaveKeepsTheWindow() {
    CZENPHApp app;
    app.InitInstance({});
    CMainFrame* frame = app.MainFrame();
    frame->ActiveDocument()->Compute(BuildComputation(SmallInput()), frame);
    OnModal<QFileDialog> chooser([](QFileDialog* d) { d->reject(); });
    SaveQuestion save(QMessageBox::Save);
    frame->ActiveFrame()->close();
    Settle();
    QVERIFY(save.modal.handled());
    QVERIFY(chooser.handled());
    QCOMPARE(save.text, QStringLiteral("Save changes to ZENPH1?"));
    QCOMPARE(frame->Frames().size(), 1);
    QVERIFY(frame->ActiveDocument()->IsModified());
  }

 private:
  std::unique_ptr<QTemporaryDir> settingsDir_;
};

QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
