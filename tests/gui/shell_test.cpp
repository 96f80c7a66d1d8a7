// The application shell: start-up, menus, toolbar and status bar against the
// command table, the recent-file list, help and about, saving and opening
// documents.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/child_frame.h"
#include "app/commands.h"
#include "app/dialog_builder.h"
#include "computation/document_file.h"
#include "app/help_dlg.h"
#include "app/main_frame.h"
#include "app/application.h"
#include "app/document.h"
#include "app/view.h"
#include "engine/errors.h"
#include "gui/gui_test_support.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

// Each menu of the menu bar as "title: item | item | ...", separators "-".
QStringList MenuTexts(QMenuBar* bar) {
  // Builds one string per top-level menu of the bar, so a whole menu layout can be compared in one
  // QCOMPARE. Item texts are taken raw, so they keep their ampersand mnemonics and any
  // tab-separated shortcut text.
  QStringList menus;
  for (QAction* top : bar->actions()) {
    QStringList items;
    for (QAction* a : top->menu()->actions()) {
      // Hidden actions are dropped, so the strings hold only what a user would see in the open
      // menu.
      if (!a->isVisible()) continue;
      items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    // Example: a File menu with New, a separator and Exit gives "&File: &New\tCtrl+N | - | E&xit".
    menus << top->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | "));
  }
  return menus;
}

// Lets closed windows go, as the event loop would.
void Settle() {
  // Objects scheduled with deleteLater go only when their DeferredDelete events are delivered, and
  // processEvents called from the test's top level does not deliver them, so they are sent first;
  // the remaining posted events then run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Closes every document window and settles, leaving the main frame with no child window; the tests
// use this to reach the menu bar shown when no document is open.
void CloseAllWindows(CMainFrame* frame) {
  for (CChildFrame* child : frame->Frames()) child->close();
  Settle();
}

}  // namespace

// Qt Test runs each private slot as one test, calling init before each.
class ShellTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // A new temporary settings directory for every test keeps the recent files and toggles one
    // test writes from reaching the next. Assigning the unique_ptr deletes the previous directory.
    settingsDir_ = std::make_unique<QTemporaryDir>();
    UseTemporarySettings(*settingsDir_);
  }

  void StartsWithOneDocumentAndNewAddsTheNext() {
    CZENPHApp app;
    app.InitInstance({});
    CMainFrame* frame = app.MainFrame();
    QVERIFY(frame->windowState() & Qt::WindowMaximized);
    QCOMPARE(frame->Frames().size(), 1);
    QCOMPARE(app.Documents().size(), 1);
    // Untitled documents are numbered from 1 in creation order: ZENPH1 at start-up, ZENPH2 after
    // New.
    QCOMPARE(frame->ActiveDocument()->Title(), QStringLiteral("ZENPH1"));
    // "[*]" is Qt's placeholder for the modified marker; Qt shows it only while windowModified is
    // set and hides it otherwise.
    QCOMPARE(frame->windowTitle(), QStringLiteral("ZENPH - ZENPH1[*]"));
    QVERIFY(!frame->ActiveDocument()->HasComputation());
    QVERIFY(frame->ActiveDocument()->Decomposition().PolygonCount() == 0);

    frame->Command(kIdFileNew)->trigger();
    QCOMPARE(frame->Frames().size(), 2);
    QCOMPARE(frame->ActiveDocument()->Title(), QStringLiteral("ZENPH2"));
    QCOMPARE(frame->windowTitle(), QStringLiteral("ZENPH - ZENPH2[*]"));

    // "&New Window" opens a second view of the same document.
    frame->Command(kIdWindowNew)->trigger();
    // The third frame is a second view, so the frame count grows while the document count stays at
    // two.
    QCOMPARE(frame->Frames().size(), 3);
    QCOMPARE(app.Documents().size(), 2);
    // With two views of ZENPH2, each view's title gets its own ":n" suffix; ZENPH1's single window
    // is Frames()[0].
    QCOMPARE(frame->Frames()[1]->windowTitle(), QStringLiteral("ZENPH2:1[*]"));
    QCOMPARE(frame->Frames()[2]->windowTitle(), QStringLiteral("ZENPH2:2[*]"));

    // "&Close" closes the document with all its windows.
    frame->Command(kIdFileClose)->trigger();
    // The counts are checked only after Settle, so the windows closed by the command have been
    // deleted by then.
    Settle();
    QCOMPARE(frame->Frames().size(), 1);
    QCOMPARE(app.Documents().size(), 1);
    // Only ZENPH1 is left: closing the active document took both views of ZENPH2 with it.
    QCOMPARE(app.Documents().constFirst()->Title(), QStringLiteral("ZENPH1"));
  }

  void ComputeMenuIsReachedFromItsNeighbours() {
    CZENPHApp app;
    app.InitInstance({});
    CMainFrame* frame = app.MainFrame();
    // Key events reach the menu bar only through an active window, so the test waits for
    // activation before it sends any Alt shortcut.
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    const QList<QAction*> titles = frame->menuBar()->actions();
    // Compute has no ampersand, so no Alt letter opens it. It can only be reached by moving across
    // from a neighbouring menu with the arrow keys.
    QCOMPARE(titles[1]->text(), QStringLiteral("Compute"));  // no mnemonic letter
    QMenu* file = titles[0]->menu();
    QMenu* compute = titles[1]->menu();
    QMenu* view = titles[2]->menu();
    // Alt+F opens File, Right moves on to Compute.
    QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
    // QTRY_VERIFY polls until its timeout, because a menu opens through queued events and not
    // within keyClick.
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Right);
    QTRY_VERIFY(compute->isVisible());
    // Moving right replaces the open menu rather than opening a second one, so File must be hidden
    // once Compute shows.
    QVERIFY(!file->isVisible());
    QTest::keyClick(compute, Qt::Key_Escape);
    QTRY_VERIFY(!compute->isVisible());
    // A second Escape goes to the frame after the menu has closed, before the next Alt shortcut is
    // sent.
    QTest::keyClick(frame, Qt::Key_Escape);
    // Alt+V opens View, Left moves back to Compute.
    QTest::keyClick(frame, Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(view->isVisible());
    QTest::keyClick(view, Qt::Key_Left);
    QTRY_VERIFY(compute->isVisible());
    // Return there runs its first item, "Start Compute".
    QCOMPARE(compute->activeAction(), frame->Command(kIdStartCompute));
    QTest::keyClick(compute, Qt::Key_Escape);
    QTRY_VERIFY(!compute->isVisible());
  }

  void MenusFollowTheCommandTable() {
    CZENPHApp app;
    app.InitInstance({});
    CMainFrame* frame = app.MainFrame();
    // While a document window is open, the frame shows the full document menu bar with five menus.
    QVERIFY(frame->ShowsDocumentMenu());
    QCOMPARE(MenuTexts(frame->menuBar()),
             (QStringList{"&File: &New\tCtrl+N | &Open...\tCtrl+O | &Close | &Save\tCtrl+S | Save &As... | "
                                      "&Export Picture... | - | E&xit",
                          "Compute: Start Compute | Example Demo | Change &Scores... | View All Alignment",
                          "&View: Region &Numbers | &Colour Regions | &Axis Values | - | &Fit Picture to Window | - | "
                          "Colour by Agreement | Agreement Scale over the &Data's Range | - | Zoom &In\tCtrl++ | Zoom &Out\tCtrl+- | Actual &Size\tCtrl+0",
                          "&Window: &New Window | &Cascade | &Tile | &Arrange Icons",
                          "&Help: &About ZENPH... | Help Topic"}));
    // Each command must exist as a QAction child named "command" followed by its number, with
    // matching text and commandId property. The numbers are those of the command table and are
    // compared as given.
    const QList<std::pair<int, QString>> numbered = {
        {57600, "&New\tCtrl+N"},     {57601, "&Open...\tCtrl+O"},      {57602, "&Close"},
        {57603, "&Save\tCtrl+S"},    {57604, "Save &As..."},           {57665, "E&xit"},
        {32771, "Start Compute"},    {32778, "Example Demo"},          {32772, "View All Alignment"},
        {57648, "&New Window"},      {57650, "&Cascade"},              {57651, "&Tile"},
        {57649, "&Arrange Icons"},   {57664, "&About ZENPH..."},       {32773, "Help Topic"},
        {32779, "&Export Picture..."}, {32780, "Region &Numbers"},  {32781, "&Colour Regions"},
        {32782, "&Axis Values"},     {32783, "&Fit Picture to Window"}, {32784, "Colour by Agreement"},
        {32785, "Change &Scores..."}};
    for (const auto& [id, text] : numbered) {
      // findChild searches all descendants of the frame by default, so actions owned by menus are
      // found as well.
      QAction* action = frame->findChild<QAction*>(QStringLiteral("command%1").arg(id));
      QVERIFY2(action, qPrintable(text));
      QCOMPARE(action->text(), text);
      QCOMPARE(action->property("commandId").toInt(), id);
    }
    // Shortcuts are compared as key sequences, apart from the "\tCtrl+N" text shown in the item.
    QCOMPARE(frame->Command(kIdFileNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(frame->Command(kIdFileOpen)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(frame->Command(kIdFileSave)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

    // With no document window the frame menu stands, with the recent-file placeholder.
    CloseAllWindows(frame);
    // The menu bar switches to the short frame menu. Its "Recent File" placeholder is disabled
    // because this test's settings are new and the list is empty.
    QVERIFY(!frame->ShowsDocumentMenu());
    QCOMPARE(MenuTexts(frame->menuBar()),
             (QStringList{"&File: &New\tCtrl+N | &Open...\tCtrl+O | - | Recent File | - | E&xit",
                          "&Help: &About ZENPH..."}));
    QVERIFY(!frame->Command(kIdFileMru1)->isEnabled());
    QCOMPARE(frame->windowTitle(), QStringLiteral("ZENPH"));
    // Closing ZENPH1 does not reset the counter, so the next New is ZENPH2 even though no document
    // is open.
    frame->Command(kIdFileNew)->trigger();
    QVERIFY(frame->ShowsDocumentMenu());
    QCOMPARE(frame->ActiveDocument()->Title(), QStringLiteral("ZENPH2"));
  }

  void DocumentWindowHasToolbarAndStatusBar() {
    CZENPHApp app;
    app.InitInstance({});
    CChildFrame* child = app.MainFrame()->ActiveFrame();
    QToolBar* toolbar = child->m_wndToolBar;
    // Four buttons, each checked below to be a plain action with no separator between them.
    QCOMPARE(toolbar->actions().size(), 4);
    const int ids[] = {32771, 32778, 32772, 32773};
    const char* words[] = {"start", "example", "view", "help"};
    for (int i = 0; i < 4; ++i) {
      QAction* action = toolbar->actions()[i];
      QVERIFY(!action->isSeparator());
      QCOMPARE(action->property("commandId").toInt(), ids[i]);
      // Each picture is loaded from the resource path built from its word, for example
      // ":/zenphal/toolbar/start.png" for the first button.
      const QImage picture(QStringLiteral(":/zenphal/toolbar/%1.png").arg(words[i]));
      // Every picture is 45 by 15 pixels, the same as the toolbar's icon size checked after the
      // loop, so no button image is scaled.
      QCOMPARE(picture.size(), QSize(45, 15));
      // Blue letters on grey.
      QCOMPARE(picture.pixelColor(0, 0), QColor(192, 192, 192));
      // Scans all 45 × 15 = 675 pixels and passes if any one of them is pure blue.
      bool blue = false;
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 45; ++x) blue = blue || picture.pixelColor(x, y) == QColor(0, 0, 255);
      QVERIFY(blue);
      // Each button says what it does in its tooltip, beginning with the command's name.
      QVERIFY2(action->toolTip().startsWith(action->text()), qPrintable(action->toolTip()));
      QWidget* button = toolbar->widgetForAction(action);
      // A ToolTip help event built by hand is sent to the child frame's event filter. The filter
      // must return false, so the frame does not swallow it and the button's own tooltip handling
      // goes on. The cast reaches eventFilter through QObject, where it is public.
      QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
      QVERIFY(!static_cast<QObject*>(child)->eventFilter(button, &tip));
    }
    QCOMPARE(toolbar->iconSize(), QSize(45, 15));
    // The full tooltip is the command's name, a colon, and then a short description.
    QCOMPARE(toolbar->actions()[0]->toolTip(), QStringLiteral("Start Compute: enter two structures"));

    // The status bar: the message pane alone (Qt does not report the key
    // states that "OVR", "CAP" and "NUM" showed).
    QCOMPARE(child->MessageText(), QStringLiteral("Ready"));
    // The status bar holds exactly one QLabel, the message pane.
    const QList<QLabel*> panes = child->m_wndStatusBar->findChildren<QLabel*>();
    QCOMPARE(panes.size(), 1);
    // The indicator names are searched for under the whole child frame, not only under the status
    // bar, so no such widget may exist anywhere in the window.
    for (const char* gone : {"indicatorOVR", "indicatorCAP", "indicatorNUM"}) {
      QVERIFY(!child->findChild<QWidget*>(QString::fromLatin1(gone)));
    }

    // A highlighted menu item puts the first line of its prompt into the pane.
    CMainFrame* frame = app.MainFrame();
    // File is the first top-level menu of the bar.
    QMenu* file = frame->menuBar()->actions().constFirst()->menu();
    // Emitting hovered directly stands for highlighting New without opening the menu. The pane
    // shows the first line of the prompt, while the tooltip keeps only the short name.
    emit file->hovered(frame->Command(kIdFileNew));
    QCOMPARE(child->MessageText(), QStringLiteral("Create a new document"));
    // Hiding the menu puts the idle "Ready" back into the pane.
    emit file->aboutToHide();
    QCOMPARE(child->MessageText(), QStringLiteral("Ready"));
    QCOMPARE(frame->Command(kIdFileNew)->toolTip(), QStringLiteral("New"));
  }

  void RecentFilesAreKeptBetweenRuns() {
    QTemporaryDir files;
    QStringList paths;
    {
      CZENPHApp app;
      app.InitInstance({});
      CZENPHDoc* doc = app.MainFrame()->ActiveDocument();
      // A computation comes first, because a document with nothing computed cannot be saved (see
      // SavesAndOpensDocuments).
      doc->Compute(BuildComputation(SmallInput()), app.MainFrame());
      // Five saves of one document push five paths onto the list, which keeps four. doc1 falls
      // off, leaving doc5, doc4, doc3 and doc2.
      for (int i = 1; i <= 5; ++i) {
        paths << files.filePath(QStringLiteral("doc%1.zenph").arg(i));
        QVERIFY(app.DoSave(doc, paths.last()));
      }
      // Newest first, four entries.
      QCOMPARE(app.RecentFiles(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
      // Every save under a new name also renames the document after its file, so the title follows
      // the last save.
      QCOMPARE(doc->Title(), QStringLiteral("doc5.zenph"));
    }
    QSettings settings(QString::fromLatin1(kSettingsCompany), QString::fromLatin1(kSettingsApplication));
    // File1 in settings is the newest entry and File4 the oldest one kept.
    QCOMPARE(settings.value("Recent File List/File1").toString(), paths[4]);
    QCOMPARE(settings.value("Recent File List/File4").toString(), paths[1]);

    CZENPHApp again;
    again.InitInstance({});
    QCOMPARE(again.RecentFiles().size(), 4);
    CMainFrame* frame = again.MainFrame();
    // The recent-file entries are checked with every window closed, in the frame menu that shows
    // them.
    CloseAllWindows(frame);
    QAction* first = frame->Command(kIdFileMru1);
    QVERIFY(first->isEnabled() && first->isVisible());
    // The entry's text is "&1 " followed by the path in native separators, so its digit is the
    // mnemonic.
    QCOMPARE(first->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(paths[4]));
    QCOMPARE(first->property("commandId").toInt(), 57616);
    // The test takes the fourth entry's id as 57616 + 3 = 57619, which holds the oldest kept path,
    // doc2.
    QCOMPARE(frame->Command(57619)->property("commandId").toInt(), 57619);
    // Choosing an entry opens it; an older entry moves to the top.
    frame->Command(57619)->trigger();
    QCOMPARE(frame->ActiveDocument()->Title(), QStringLiteral("doc2.zenph"));
    // Opening doc2 moves it to the front of the list.
    QCOMPARE(again.RecentFiles().constFirst(), paths[1]);
    // A vanished file is reported and leaves the list.
    QFile::remove(paths[3]);
    MessageCatcher message;
    // MessageCatcher records the message box that OpenDocumentFile shows, so the test does not
    // block on it.
    again.OpenDocumentFile(paths[3]);
    QVERIFY(message.caught());
    QVERIFY(message.text().contains(QStringLiteral("doc4.zenph was not found.")));
    QVERIFY(!again.RecentFiles().contains(paths[3]));
  }

  void SavesAndOpensDocuments() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("trna.zenph"));
    CZENPHApp app;
    app.InitInstance({});
    CMainFrame* frame = app.MainFrame();
    CZENPHDoc* doc = frame->ActiveDocument();
    // Nothing computed, nothing to save.
    frame->UpdateFrameState();
    QVERIFY(!frame->Command(kIdFileSave)->isEnabled());
    QVERIFY(!frame->Command(kIdFileSaveAs)->isEnabled());
    // OnFileSave refuses, returning false, when the document has nothing computed.
    QVERIFY(!app.OnFileSave(doc));

    ComputationInput input = TrnaInput();
    input.scoring.fixed.match = 0.7f;  // not a short binary fraction: the file must keep the float exactly
    doc->Compute(BuildComputation(input), frame);
    QVERIFY(frame->Command(kIdFileSave)->isEnabled());
    QVERIFY(app.DoSave(doc, path));
    QCOMPARE(frame->windowTitle(), QStringLiteral("ZENPH - trna.zenph[*]"));
    QVERIFY(!frame->isWindowModified());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file is JSON. Reading it back must give an input equal to the one computed,
    // including the 0.7f match score.
    const ComputationInput stored = DocumentFromJson(file.readAll().toStdString());
    QCOMPARE(stored, input);

    // Opening the file again activates the open document.
    QCOMPARE(app.OpenDocumentFile(path), doc);
    QCOMPARE(app.Documents().size(), 1);

    // Another instance opens it into a new document and recomputes the same polygons.
    CZENPHApp other;
    // InitInstance given a path opens that file at start-up.
    other.InitInstance({path});
    CZENPHDoc* opened = other.MainFrame()->ActiveDocument();
    QVERIFY(opened && opened != doc);
    QCOMPARE(opened->Title(), QStringLiteral("trna.zenph"));
    QCOMPARE(other.Documents().size(), 1);  // the file instead of an empty ZENPH1
    QCOMPARE(opened->Input(), input);
    // The opened document was computed again from the stored input, so its polygons are compared
    // one by one, in order, with the first document's.
    QCOMPARE(opened->Decomposition().PolygonCount(), doc->Decomposition().PolygonCount());
    for (int i = 0; i < doc->Decomposition().PolygonCount(); ++i) {
      QVERIFY(opened->Decomposition().Polygon(i).SameAlignment(doc->Decomposition().Polygon(i)));
      QCOMPARE(opened->Decomposition().Polygon(i).EdgeCount(), doc->Decomposition().Polygon(i).EdgeCount());
    }

    // Save writes to the document's own file without asking.
    QVERIFY(QFile::remove(path));
    QVERIFY(app.OnFileSave(doc));
    QVERIFY(QFile::exists(path));
  }

  void RefusesFilesThatAreNotDocuments() {
    QTemporaryDir files;
    const QString text = files.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Plain text with CRLF line ends and no JSON in it.
    file.write("Toy Example 1:\r\n AAAG\r\n>\r\n>\r\n>\r\n");
    file.close();
    CZENPHApp app;
    app.InitInstance({});
    {
      MessageCatcher message;
      QVERIFY(!app.OpenDocumentFile(text));
      QVERIFY(message.caught());
      // The message names the file with native separators.
      QVERIFY(message.text().contains(QDir::toNativeSeparators(text)));
      QVERIFY(message.text().contains(QStringLiteral("is not a ZENPH document")));
      QCOMPARE(message.title(), QStringLiteral("ZENPH"));
    }
    // Well-formed JSON of another kind, and a document whose structure the engine refuses.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"a\": 1}", "does not say it is a ZENPH document"},
        {"{\"format\": \"ZENPH document\", \"version\": 1, \"rna1\": {\"bases\": \"ACGU\", \"stems\": \"0 9 1\"},"
         " \"rna2\": {\"bases\": \"ACGU\", \"stems\": \"\"}, \"match\": 1, \"indel\": 0.5,"
         " \"mismatch_range\": [0, 2], \"gap_range\": [0, 2]}",
         "RNA1: stem"},
        {"{\"format\": \"ZENPH document\", \"version\": 1, \"rna1\": {\"bases\": \"ACGU\", \"stems\": \"\"},"
         " \"rna2\": {\"bases\": \"ACGU\", \"stems\": \"\"}, \"match\": -1, \"indel\": 0.5,"
         " \"mismatch_range\": [0, 2], \"gap_range\": [0, 2]}",
         "\"match\" is not a score of 0 or more"},
    };
    // Every case rewrites the same bad.zenph, truncating it first, so each message is checked for
    // that one file name.
    for (const auto& [content, expected] : cases) {
      QFile doc(files.filePath(QStringLiteral("bad.zenph")));
      QVERIFY(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
      doc.write(content);
      doc.close();
      MessageCatcher message;
      // OpenDocumentFile returns no document for a refused file, and its message holds the case's
      // expected words.
      QVERIFY(!app.OpenDocumentFile(doc.fileName()));
      QVERIFY2(message.text().contains(QString::fromLatin1(expected)), qPrintable(message.text()));
      QVERIFY(message.text().contains(QStringLiteral("bad.zenph")));
    }
    // A sound document too long to align is named as what it is.
    {
      // 20000 bases in each of the two structures makes the 40000 named in the expected message.
      const std::string bases(20000, 'A');
      QFile doc(files.filePath(QStringLiteral("long.zenph")));
      QVERIFY(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
      doc.write(("{\"format\": \"ZENPH document\", \"version\": 1, \"rna1\": {\"bases\": \"" + bases +
                 "\", \"stems\": \"\"}, \"rna2\": {\"bases\": \"" + bases +
                 "\", \"stems\": \"\"}, \"match\": 1, \"indel\": 0.5, \"mismatch_range\": [0, 2], "
                 "\"gap_range\": [0, 2]}")
                    .c_str());
      doc.close();
      MessageCatcher message;
      QVERIFY(!app.OpenDocumentFile(doc.fileName()));
      // The JSON is sound and the refusal is about size, so the message must not call the file a
      // non-document.
      QVERIFY2(!message.text().contains(QStringLiteral("not a ZENPH document")), qPrintable(message.text()));
      QVERIFY2(message.text().contains(QStringLiteral("long.zenph cannot be computed: the two structures hold 40000 "
                                                      "bases together")),
               qPrintable(message.text()));
    }
    // None of the refused files left a document or window behind; only ZENPH1 from start-up
    // remains.
    QCOMPARE(app.Documents().size(), 1);
    QCOMPARE(app.MainFrame()->Frames().size(), 1);
  }

  void HelpShowsThePageAndAboutTheVersion() {
    CHelpDlg help;
    // DialogUnits turns dialog-unit sizes into pixels for the dialog's font, so the expected
    // geometry follows whatever font is in use.
    const DialogUnits units(help.font());
    QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help.size(), units.Size(611, 428));
    auto* ok = FindControlAs<QPushButton>(&help, kIdHelpOk);
    QVERIFY(ok && ok->text() == QStringLiteral("OK") && ok->isDefault());
    QCOMPARE(ok->geometry(), units.Rect(281, 407, 66, 14));
    QTextDocument* page = help.Browser()->document();
    const QString text = page->toPlainText();
    // Each heading is searched for from where the previous one was found, so the list checks their
    // order as well. Since the search starts at the previous match itself and not after it, two
    // headings may be found at the same place.
    qsizetype at = 0;
    // The first nine rows first, then the formats with an example each and
    // how to read the picture.
    for (const char* heading : {"Main Function", "Zenphal computes", "Input Methods", "First:", "Start Compute",
                                "Second:", "Example Demo", "RNA Secondary Structure's Input Format",
                                "P=1 5 2 7 12 1 8 10 1 13 15 1", "Structure Formats",
                                // The file names of every format the readers know, from their registry.
                                "\"Structure Files\" shows the .txt, .sto, .stk, .stockholm, .dbn, .db, .dot, .ct and "
                                ".bpseq files",
                                "Bases and stems",
                                "AAGUCUAGGUCUCACU\n1 5 2 7 12 1 8 10 1 13 15 1", "Zenphal's own layout",
                                " (1)  1  5  2", "Dot-bracket", ".((.)).((.).)(.)", "CT", "16  toy", "BPSEQ",
                                "14 A 16", "Reading the Picture", "The 7 optimal alignment is:", "Region Numbers",
                                "Colour Regions", "Axis Values", "Fit Picture to Window", "What the Counts Count",
                                "Pair Mismatch Number", "Agreement with a Curated Alignment", "Read From File",
                                "Colour by Agreement"}) {
      const qsizetype next = text.indexOf(QString::fromLatin1(heading), at);
      QVERIFY2(next >= 0, heading);
      at = next;
    }
    QCOMPARE(page->rootFrame()->frameFormat().background().color(), QColor("#ffffef"));
    QTextTable* table = nullptr;
    // Keeps the first child frame that is a table and ignores any later ones.
    for (QTextFrame* child : page->rootFrame()->childFrames()) table = table ? table : qobject_cast<QTextTable*>(child);
    QVERIFY(table);
    // The page is one centred column of 27 rows, 780 pixels wide.
    QCOMPARE(table->rows(), 27);
    QCOMPARE(table->columns(), 1);
    QCOMPARE(table->format().width(), QTextLength(QTextLength::FixedLength, 780));
    QCOMPARE(table->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The first fragment of each cell's first block gives its character format: orange for the
    // heading row, blue for the body rows.
    QTextCharFormat heading = table->cellAt(0, 0).firstCursorPosition().block().begin().fragment().charFormat();
    QCOMPARE(heading.foreground().color(), QColor("#FF9900"));
    QTextCharFormat body = table->cellAt(1, 0).firstCursorPosition().block().begin().fragment().charFormat();
    QCOMPARE(body.foreground().color(), QColor("#0000FF"));
    // Escape closes it like OK.
    help.show();
    // Escape closes the dialog the same way OK does.
    QTest::keyClick(&help, Qt::Key_Escape);
    QVERIFY(!help.isVisible());

    CAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About ZENPH"));
    // The usual box with the licence and how to cite under it.
    QCOMPARE(about.size(), DialogUnits(about.font()).Size(235, 160));
    auto* licence = about.findChild<QPlainTextEdit*>(QStringLiteral("licence"));
    QVERIFY(licence && licence->isReadOnly());
    // The licence box starts below the top 55 dialog units of the About box.
    QVERIFY(licence->geometry().top() >= DialogUnits(about.font()).Rect(0, 0, 235, 55).bottom());
    QVERIFY(licence->toPlainText().contains(QStringLiteral("MIT License")));
    QVERIFY(licence->toPlainText().startsWith(QStringLiteral("How to cite: Zenphal 1.0")));
    QStringList labels;
    // Gathers the text of every label in the box, so the version line can be found whatever its
    // position.
    for (QLabel* label : about.findChildren<QLabel*>()) labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("ZENPH Version 1.0")));
    auto* aboutOk = FindControlAs<QPushButton>(&about, kIdOk);
    QVERIFY(aboutOk && aboutOk->isDefault());
  }

 private:
  // Owns the current test's settings directory until the next init replaces it.
  std::unique_ptr<QTemporaryDir> settingsDir_;
};

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
