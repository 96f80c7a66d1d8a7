/*
 * Each child frame is an MDI sub-window wrapping an inner main window. That window holds the
 * document's view in a ViewArea, a toolbar of four commands and a one-pane status bar. Hover text
 * from the view and status tips from the toolbar both reach the pane through SetMessageText, which
 * elides to the pane's width and keeps the full text in message_. Frames can share a document.
 * Closing asks to save only when no other visible frame shows it, and destruction deletes it only
 * when no sibling frame at all refers to it.
 */
#include "app/child_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolTip>
#include <QCursor>

#include "app/application.h"
#include "app/commands.h"
#include "app/document.h"
#include "app/view.h"
#include "app/view_area.h"

namespace zenphal {
namespace {

struct ToolbarButton {
  int command;
  const char* picture;
};

// Picture i on button i, in this order.
constexpr ToolbarButton kToolbarButtons[] = {
    {kIdStartCompute, ":/zenphal/toolbar/start.png"},
    {kIdExampleDemo, ":/zenphal/toolbar/example.png"},
    {kIdViewAllAlignment, ":/zenphal/toolbar/view.png"},
    {kIdHelpTopic, ":/zenphal/toolbar/help.png"},
};

}  // namespace

CChildFrame::CChildFrame(CZENPHDoc* document, QWidget* parent) : QMdiSubWindow(parent), m_pDocument(document) {
  // Closing thus runs the destructor, which is where the document may be deleted.
  setAttribute(Qt::WA_DeleteOnClose);
  // The Qt::Widget flag makes the inner window an embedded child rather than a top-level window.
  m_inner = new QMainWindow(nullptr, Qt::Widget);
  m_pView = new CZENPHView(document);
  m_viewArea = new ViewArea(m_pView, m_inner);
  m_inner->setCentralWidget(m_viewArea);

  m_wndToolBar = new QToolBar(m_inner);
  m_wndToolBar->setObjectName(QStringLiteral("toolbar"));
  m_wndToolBar->setIconSize(QSize(45, 15));
  m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_wndToolBar->setFloatable(false);
  m_inner->addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  for (const ToolbarButton& b : kToolbarButtons) {
    QAction* action = MakeCommandAction(b.command, m_wndToolBar);
    action->setIcon(QIcon(QString::fromLatin1(b.picture)));
    m_wndToolBar->addAction(action);
    CZENPHView* view = m_pView;
    // The handler is a member pointer of the view; the view is the connection's context, so the
    // connection goes away with the view.
    connect(action, &QAction::triggered, view, [view, handler = ViewHandler(b.command)] { (view->*handler)(); });
  }

  m_wndStatusBar = new QStatusBar(m_inner);
  m_wndStatusBar->setObjectName(QStringLiteral("statusbar"));
  m_messagePane = new QLabel(m_wndStatusBar);
  m_messagePane->setObjectName(QStringLiteral("messagePane"));
  // Long texts (the region under the mouse) are cut rather than widening the window.
  m_messagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_messagePane->setMinimumWidth(0);
  m_wndStatusBar->addWidget(m_messagePane, 1);
  m_inner->setStatusBar(m_wndStatusBar);
  connect(m_pView, &CZENPHView::HoverTextChanged, this, [this](const QString& text) {
    if (text.isEmpty()) {
      ShowIdleMessage();
      QToolTip::hideText();
    } else {
      SetMessageText(text);
      // Too long for the pane: whole beside the mouse.
      if (MessageCut() && m_pView->underMouse()) {
        QToolTip::showText(QCursor::pos(), text, m_pView);
      } else {
        QToolTip::hideText();
      }
    }
  });
  m_messagePane->installEventFilter(this);  // fits the text to the pane's width
  m_inner->installEventFilter(this);  // status tips of the toolbar
  ShowIdleMessage();

  setWidget(m_inner);
  setWindowIcon(QIcon(QStringLiteral(":/zenphal/zenphal.png")));
}

CChildFrame::~CChildFrame() {
  CZENPHDoc* document = m_pDocument;
  delete m_inner;  // the view goes before its document
  // The document goes with its last window. A closed window leaves the MDI
  // area's list at once but stays a child of its viewport until deleted, so
  // the siblings are what tells.
  if (!ShownElsewhere(document, /*visibleOnly=*/false)) delete document;
}

bool CChildFrame::ShownElsewhere(const CZENPHDoc* document, bool visibleOnly) const {
  if (QWidget* viewport = parentWidget()) {
    for (CChildFrame* frame : viewport->findChildren<CChildFrame*>(Qt::FindDirectChildrenOnly)) {
      // The destructor counts hidden frames too, so a closing sibling still keeps the document
      // alive; closeEvent counts only visible ones.
      if (frame != this && frame->GetDocument() == document && !(visibleOnly && frame->isHidden())) return true;
    }
  }
  return false;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  // Only the document's last visible window asks to save; closing one of several windows on it
  // asks nothing.
  const bool shownElsewhere = ShownElsewhere(m_pDocument, /*visibleOnly=*/true);
  auto* app = qobject_cast<CZENPHApp*>(m_pDocument->parent());
  // A document whose parent is not the application is closed without the question.
  if (!shownElsewhere && app && !app->SaveModified(m_pDocument)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

void CChildFrame::SetMessageText(const QString& text) {
  message_ = text;
  FitMessage();
}

void CChildFrame::ShowIdleMessage() { SetMessageText(QStringLiteral("Ready")); }

QString CChildFrame::MessageText() const { return message_; }

// A cut is detected by comparing the shown text with the full one.
bool CChildFrame::MessageCut() const { return m_messagePane->text() != message_; }

void CChildFrame::FitMessage() {
  const int room = m_messagePane->contentsRect().width();
  // Before layout the pane has no width, so the full text is set and refitted on the next resize.
  const QString shown = room > 0 ? m_messagePane->fontMetrics().elidedText(message_, Qt::ElideRight, room) : message_;
  m_messagePane->setText(shown);
  // The pane's own tooltip carries the full text only while it is elided.
  m_messagePane->setToolTip(shown != message_ ? message_ : QString());
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_messagePane && event->type() == QEvent::Resize) FitMessage();
  if (watched == m_inner && event->type() == QEvent::StatusTip) {
    // Only the first line of a status tip is shown.
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip().section(QLatin1Char('\n'), 0, 0);
    if (tip.isEmpty()) {
      ShowIdleMessage();
    } else {
      SetMessageText(tip);
    }
    // Consuming the event keeps the inner window's own status handling from overwriting the pane.
    return true;
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace zenphal
