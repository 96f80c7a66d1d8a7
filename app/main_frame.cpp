/*
 * Builds the application's main multi-document window: its commands, its two menu bars and the
 * state that follows the active document window. Each command is one QAction made by AddCommand
 * and kept by its id, so menus, keys and state updates reach the same action through Command. The
 * menu bar shows the frame menus while no document window is open and the document menus once one
 * is. UpdateFrameState switches between them and refreshes enabled commands and titles whenever a
 * window is activated or destroyed, or a document's title, computation or modified state changes.
 * Each View toggle change is saved and pushed to every view.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "app/child_frame.h"
#include "app/commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/view.h"
#include "app/view_options.h"

namespace zenphal {

CMainFrame::CMainFrame(CZENPHApp* app) : m_app(app) {
  setWindowTitle(QStringLiteral("ZENPH"));
  setWindowIcon(QIcon(QStringLiteral(":/zenphal/zenphal.png")));
  m_mdiArea = new QMdiArea(this);
  // The empty area takes the palette's dark brush.
  m_mdiArea->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(m_mdiArea);

  // Application commands.
  connect(AddCommand(kIdFileNew), &QAction::triggered, app, [app] { app->OnFileNew(); });
  connect(AddCommand(kIdFileOpen), &QAction::triggered, app, [app] { app->OnFileOpen(); });
  connect(AddCommand(kIdFileClose), &QAction::triggered, this, &CMainFrame::OnCloseDocument);
  // Save and Save As act on the active document and do nothing when there is none.
  connect(AddCommand(kIdFileSave), &QAction::triggered, app, [this, app] {
    if (CZENPHDoc* doc = ActiveDocument()) app->OnFileSave(doc);
  });
  connect(AddCommand(kIdFileSaveAs), &QAction::triggered, app, [this, app] {
    if (CZENPHDoc* doc = ActiveDocument()) app->OnFileSaveAs(doc);
  });
  connect(AddCommand(kIdAppExit), &QAction::triggered, this, &QWidget::close);
  connect(AddCommand(kIdAppAbout), &QAction::triggered, app, [app] { app->OnAppAbout(); });
  for (int i = 0; i < kRecentFileCount; ++i) {
    // Each recent-file slot passes its own index to OnOpenRecentFile, 0 for the first.
    connect(AddCommand(kIdFileMru1 + i), &QAction::triggered, app, [app, i] { app->OnOpenRecentFile(i); });
  }
  // Window commands.
  connect(AddCommand(kIdWindowNew), &QAction::triggered, this, &CMainFrame::OnWindowNew);
  connect(AddCommand(kIdWindowCascade), &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
  connect(AddCommand(kIdWindowTile), &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
  connect(AddCommand(kIdWindowArrange), &QAction::triggered, this, &CMainFrame::OnWindowArrange);
  // The view's commands go to the active document window's view.
  for (const ViewCommand& command : kViewCommands) {
    // The view handler is a member-function pointer called on the view of whichever window is
    // active when the command fires. With no window, the command does nothing.
    connect(AddCommand(command.id), &QAction::triggered, this, [this, handler = command.handler] {
      if (CChildFrame* frame = ActiveFrame()) (frame->GetView()->*handler)();
    });
  }
  // The View toggles: one state for every view, kept between runs.
  const ViewOptions options = LoadViewOptions();
  const std::pair<int, bool> toggles[] = {{kIdViewRegionNumbers, options.regionNumbers},
                                          {kIdViewColourRegions, options.colourRegions},
                                          {kIdViewAxisValues, options.axisValues},
                                          {kIdViewFitPicture, options.fitPicture},
                                          {kIdViewColourByAgreement, options.colourByAgreement},
                                          {kIdViewAgreementSpansData, options.agreementSpansData}};
  // Each check state is set before toggled is connected, so restoring the saved options neither
  // saves them again nor pushes them to views.
  for (const auto& [id, on] : toggles) {
    QAction* toggle = AddCommand(id);
    toggle->setCheckable(true);
    toggle->setChecked(on);
    connect(toggle, &QAction::toggled, this, &CMainFrame::OnViewToggled);
  }
  // The keys work whichever menu is shown.
  addActions({Command(kIdFileNew), Command(kIdFileOpen), Command(kIdFileSave)});

  // The frame menu.
  m_frameFileMenu = NewMenu(QStringLiteral("&File"));
  m_frameFileMenu->addAction(Command(kIdFileNew));
  m_frameFileMenu->addAction(Command(kIdFileOpen));
  m_frameFileMenu->addSeparator();
  for (int i = 0; i < kRecentFileCount; ++i) m_frameFileMenu->addAction(Command(kIdFileMru1 + i));
  // The separator after the recent slots is kept in m_recentSeparator.
  m_recentSeparator = m_frameFileMenu->addSeparator();
  m_frameFileMenu->addAction(Command(kIdAppExit));
  QMenu* frameHelp = NewMenu(QStringLiteral("&Help"));
  frameHelp->addAction(Command(kIdAppAbout));
  m_frameMenus = {m_frameFileMenu, frameHelp};

  // The document menu.
  QMenu* file = NewMenu(QStringLiteral("&File"));
  for (int id : {kIdFileNew, kIdFileOpen, kIdFileClose, kIdFileSave, kIdFileSaveAs, kIdFileExportPicture}) {
    file->addAction(Command(id));
  }
  file->addSeparator();
  file->addAction(Command(kIdAppExit));
  // "Compute" has no mnemonic letter: the keyboard reaches it from its
  // neighbours, Alt+F then Right or Alt+V then Left.
  QMenu* compute = NewMenu(QStringLiteral("Compute"));
  for (int id : {kIdStartCompute, kIdExampleDemo, kIdViewAllAlignment}) compute->addAction(Command(id));
  QMenu* view = NewMenu(QStringLiteral("&View"));
  for (int id : {kIdViewRegionNumbers, kIdViewColourRegions, kIdViewAxisValues}) view->addAction(Command(id));
  view->addSeparator();
  view->addAction(Command(kIdViewFitPicture));
  view->addSeparator();
  view->addAction(Command(kIdViewColourByAgreement));
  view->addAction(Command(kIdViewAgreementSpansData));
  view->addSeparator();
  for (int id : {kIdViewZoomIn, kIdViewZoomOut, kIdViewZoomReset}) view->addAction(Command(id));
  // Before View All Alignment: the computing commands together.
  compute->insertAction(Command(kIdViewAllAlignment), Command(kIdChangeScores));
  m_windowMenu = NewMenu(QStringLiteral("&Window"));
  for (int id : {kIdWindowNew, kIdWindowCascade, kIdWindowTile, kIdWindowArrange}) {
    m_windowMenu->addAction(Command(id));
  }
  // The window list is rebuilt each time the menu opens, so it never shows stale titles.
  connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowMenu);
  QMenu* help = NewMenu(QStringLiteral("&Help"));
  help->addAction(Command(kIdAppAbout));
  help->addAction(Command(kIdHelpTopic));
  m_documentMenus = {file, compute, view, m_windowMenu, help};
  // Opening File refreshes the enabled states before they are seen.
  connect(file, &QMenu::aboutToShow, this, &CMainFrame::UpdateFrameState);

  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateFrameState);
  // An empty list shows only the greyed placeholder.
  UpdateRecentFileMenu({});
  ShowMenus(false);
  resize(1024, 768);
}

CMainFrame::~CMainFrame() {
  // The document windows go first, while this frame is still whole: closing
  // them would otherwise call back into it half destroyed.
  m_mdiArea->disconnect(this);
  for (CChildFrame* frame : Frames()) delete frame;
}

QAction* CMainFrame::AddCommand(int id) {
  QAction* action = MakeCommandAction(id, this);
  m_commands.insert(id, action);
  return action;
}

QMenu* CMainFrame::NewMenu(const QString& title) {
  auto* menu = new QMenu(title, this);
  connect(menu, &QMenu::hovered, this, &CMainFrame::ShowPrompt);
  connect(menu, &QMenu::aboutToHide, this, &CMainFrame::ShowIdle);
  return menu;
}

void CMainFrame::ShowMenus(bool documentMenu) {
  // The early return needs a non-empty bar, so the first call fills it even though the flag
  // already matches false.
  if (documentMenu == m_documentMenuShown && !menuBar()->actions().isEmpty()) return;
  m_documentMenuShown = documentMenu;
  menuBar()->clear();
  for (QMenu* menu : documentMenu ? m_documentMenus : m_frameMenus) menuBar()->addMenu(menu);
}

void CMainFrame::AddFrame(CChildFrame* frame) {
  m_mdiArea->addSubWindow(frame);
  CZENPHDoc* doc = frame->GetDocument();
  // Connected once per document: every window of it shows its title.
  connect(doc, &CZENPHDoc::TitleChanged, this, &CMainFrame::UpdateFrameState, Qt::UniqueConnection);
  connect(doc, &CZENPHDoc::ComputationChanged, this, &CMainFrame::UpdateFrameState, Qt::UniqueConnection);
  connect(doc, &CZENPHDoc::ModifiedChanged, this, &CMainFrame::UpdateFrameState, Qt::UniqueConnection);
  // Queued, so the update runs after the destruction has finished rather than during it.
  connect(frame, &QObject::destroyed, this, &CMainFrame::UpdateFrameState, Qt::QueuedConnection);
  frame->show();
  m_mdiArea->setActiveSubWindow(frame);
  UpdateFrameState();
}

CChildFrame* CMainFrame::ActiveFrame() const {
  // Falls back to the last window in creation order. With no window it gives null.
  if (auto* frame = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow())) return frame;
  // The area forgets its current window while the application is inactive.
  const QList<CChildFrame*> frames = Frames();
  return frames.isEmpty() ? nullptr : frames.constLast();
}

CZENPHDoc* CMainFrame::ActiveDocument() const {
  CChildFrame* frame = ActiveFrame();
  return frame ? frame->GetDocument() : nullptr;
}

QList<CChildFrame*> CMainFrame::Frames() const {
  QList<CChildFrame*> frames;
  // Creation order fixes the numbering used by the window titles and the Window menu.
  for (QMdiSubWindow* w : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* frame = qobject_cast<CChildFrame*>(w)) frames.append(frame);
  }
  return frames;
}

void CMainFrame::UpdateRecentFileMenu(const QStringList& files) {
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* action = Command(kIdFileMru1 + i);
    // With two files, slots 0 and 1 show "&1 path" and "&2 path", and every later slot is hidden.
    if (i < files.size()) {
      QString shown = QDir::toNativeSeparators(files[i]);
      // A literal ampersand is doubled so it is not taken as a mnemonic: "a&b" is shown as
      // written.
      shown.replace(QLatin1Char('&'), QLatin1String("&&"));
      action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
      action->setEnabled(true);
      action->setVisible(true);
    } else {
      // With no recent file the placeholder stands greyed.
      action->setText(QStringLiteral("Recent File"));
      action->setEnabled(false);
      // Only slot 0 stays visible, and only when the list is empty.
      action->setVisible(i == 0 && files.isEmpty());
    }
  }
}

void CMainFrame::UpdateFrameState() {
  CZENPHDoc* doc = ActiveDocument();
  ShowMenus(!Frames().isEmpty());
  // Saving, exporting and changing scores all need a computed document.
  const bool canSave = doc && doc->HasComputation();
  Command(kIdFileSave)->setEnabled(canSave);
  Command(kIdFileSaveAs)->setEnabled(canSave);
  Command(kIdFileExportPicture)->setEnabled(canSave);  // a picture of nothing computed is no picture
  Command(kIdChangeScores)->setEnabled(canSave);
  for (int id : {kIdViewZoomIn, kIdViewZoomOut, kIdViewZoomReset}) Command(id)->setEnabled(doc != nullptr);
  // Only a document with a reference alignment has an agreement to show.
  Command(kIdViewColourByAgreement)->setEnabled(canSave && doc->Input().reference.has_value());
  Command(kIdViewAgreementSpansData)->setEnabled(canSave && doc->Input().reference.has_value());
  Command(kIdFileClose)->setEnabled(doc != nullptr);
  UpdateWindowTitles();
  // "[*]": Qt shows the mark of a modified document there.
  setWindowTitle(doc ? QStringLiteral("ZENPH - %1[*]").arg(PlainTitle(ActiveFrame())) : QStringLiteral("ZENPH"));
  setWindowModified(doc && doc->IsModified());
}

QString CMainFrame::PlainTitle(const QWidget* window) {
  QString title = window->windowTitle();
  // Drops the modified marker so the title can be shown or numbered without it.
  if (title.endsWith(QLatin1String("[*]"))) title.chop(3);
  return title;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  for (CZENPHDoc* doc : m_app->Documents()) {
    // One refused save cancels the whole close. Documents handled before it keep what SaveModified
    // did with them.
    if (!m_app->SaveModified(doc)) {
      event->ignore();
      return;
    }
  }
  QMainWindow::closeEvent(event);
}

void CMainFrame::UpdateWindowTitles() {
  // A document with several windows numbers them: ZENPH1:1, ZENPH1:2.
  QHash<CZENPHDoc*, int> count;
  QHash<CZENPHDoc*, int> seen;
  const QList<CChildFrame*> frames = Frames();
  // The first pass counts each document's windows; the second numbers them in creation order.
  for (CChildFrame* frame : frames) ++count[frame->GetDocument()];
  for (CChildFrame* frame : frames) {
    CZENPHDoc* doc = frame->GetDocument();
    const int n = ++seen[doc];
    const QString title = count[doc] > 1 ? QStringLiteral("%1:%2").arg(doc->Title()).arg(n) : doc->Title();
    frame->setWindowTitle(title + QStringLiteral("[*]"));
    frame->setWindowModified(doc->IsModified());
  }
}

void CMainFrame::UpdateWindowMenu() {
  for (QAction* action : m_windowListActions) {
    m_windowMenu->removeAction(action);
    // Each old list entry is removed from the menu and then deleted later.
    action->deleteLater();
  }
  m_windowListActions.clear();
  const QList<CChildFrame*> frames = Frames();
  // With no windows, no separator or list is added.
  if (frames.isEmpty()) return;
  m_windowListActions.append(m_windowMenu->addSeparator());
  CChildFrame* active = ActiveFrame();
  int number = 0;
  for (CChildFrame* frame : frames) {
    QAction* action = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(PlainTitle(frame)));
    action->setCheckable(true);
    // Only the active window's entry is checked.
    action->setChecked(frame == active);
    connect(action, &QAction::triggered, this, [this, frame] { m_mdiArea->setActiveSubWindow(frame); });
    m_windowListActions.append(action);
  }
}

ViewOptions CMainFrame::CheckedViewOptions() const {
  ViewOptions o;
  o.regionNumbers = Command(kIdViewRegionNumbers)->isChecked();
  o.colourRegions = Command(kIdViewColourRegions)->isChecked();
  o.axisValues = Command(kIdViewAxisValues)->isChecked();
  o.fitPicture = Command(kIdViewFitPicture)->isChecked();
  o.colourByAgreement = Command(kIdViewColourByAgreement)->isChecked();
  o.agreementSpansData = Command(kIdViewAgreementSpansData)->isChecked();
  return o;
}

void CMainFrame::OnViewToggled() {
  // All six states are read at every change, so the saved options and every view always match the
  // menu.
  const ViewOptions options = CheckedViewOptions();
  SaveViewOptions(options);
  for (CChildFrame* frame : Frames()) frame->GetView()->SetOptions(options);
}

void CMainFrame::OnCloseDocument() {
  CZENPHDoc* doc = ActiveDocument();
  // No window is closed unless SaveModified agrees. Then every window of that document closes, not
  // only the active one.
  if (!doc || !m_app->SaveModified(doc)) return;
  for (CChildFrame* frame : Frames()) {
    if (frame->GetDocument() == doc) frame->close();
  }
}

void CMainFrame::OnWindowNew() {
  if (CZENPHDoc* doc = ActiveDocument()) m_app->CreateNewFrame(doc);
}

void CMainFrame::OnWindowArrange() {
  // Minimised windows in a row along the bottom of the area.
  int x = 0;
  for (CChildFrame* frame : Frames()) {
    if (!frame->isMinimized()) continue;
    // Minimised windows line up along the bottom of the viewport from x = 0, each starting where
    // the previous one's width ends.
    frame->move(x, m_mdiArea->viewport()->height() - frame->height());
    x += frame->width();
  }
}

void CMainFrame::ShowPrompt(QAction* action) {
  // Menu prompts go to the active window's status text. With no window they are dropped.
  if (CChildFrame* frame = ActiveFrame()) {
    const QString prompt = PromptOf(action);
    frame->SetMessageText(prompt);
  }
}

void CMainFrame::ShowIdle() {
  if (CChildFrame* frame = ActiveFrame()) frame->ShowIdleMessage();
}

}  // namespace zenphal
