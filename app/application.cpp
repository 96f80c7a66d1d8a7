/*
 * Runs the application's document lifecycle. At start-up it restores the recent-file list from
 * settings and shows the main window, then opens the named file or a new untitled document.
 * Documents are QObject children of the application and are shown in child frames added to the
 * main window. Opening first looks for an already open document of the same absolute path, then
 * reads, parses and computes the file, each stage turning its own failure into a message and
 * opening nothing. DoSave updates the path, the modified flag and the recent list only after a
 * successful write; the recent list is kept newest first, capped at kRecentFileCount, and written
 * back after each change.
 */
#include "app/application.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QSettings>

#include "app/child_frame.h"
#include "app/commands.h"
#include "computation/document_file.h"
#include "app/help_dlg.h"
#include "app/main_frame.h"
#include "app/messages.h"
#include "app/document.h"
#include "computation/document_file.h"
#include "engine/errors.h"
#include "formats/input_file.h"
#include "output/file_writer.h"

namespace zenphal {
namespace {

// Every load and store of the list uses the same two names, so entries carry over between runs.
QSettings RecentFileSettings() {
  return QSettings(QString::fromLatin1(kSettingsCompany), QString::fromLatin1(kSettingsApplication));
}

// Keys count from 1: index 0 is stored as "File1".
QString RecentKey(int i) { return QStringLiteral("Recent File List/File%1").arg(i + 1); }

}  // namespace

CZENPHApp::CZENPHApp() = default;

CZENPHApp::~CZENPHApp() {
  // Windows (and with them the documents) go before the application.
  m_pMainWnd.reset();
}

void CZENPHApp::InitInstance(const QStringList& arguments) {
  QSettings settings = RecentFileSettings();
  for (int i = 0; i < kRecentFileCount; ++i) {
    const QString path = settings.value(RecentKey(i)).toString();
    // Empty or missing entries are skipped, so gaps in the stored keys close up.
    if (!path.isEmpty()) m_recentFiles.append(path);
  }
  m_pMainWnd = std::make_unique<CMainFrame>(this);
  m_pMainWnd->UpdateRecentFileMenu(m_recentFiles);
  // Without a window manager to maximise it, the window still covers the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) m_pMainWnd->setGeometry(screen->availableGeometry());
  m_pMainWnd->showMaximized();
  // Only the first argument is used; any others are ignored.
  if (!arguments.isEmpty()) {
    OpenDocumentFile(arguments.constFirst());
  } else {
    OnFileNew();
  }
}

CZENPHDoc* CZENPHApp::OnFileNew() {
  // The counter is bumped before use, so the first new document is ZENPH1.
  auto* doc = new CZENPHDoc(QStringLiteral("ZENPH%1").arg(++m_nUntitledCount), this);
  CreateNewFrame(doc);
  return doc;
}

CZENPHDoc* CZENPHApp::NewDocumentFor(std::unique_ptr<Computation> computation) {
  // The name uses count + 1, but the counter only moves once Compute returns. If Compute throws,
  // the unique_ptr deletes the document and the name is free again: with a count of 2, ZENPH3 is
  // tried and reused next time.
  auto doc = std::make_unique<CZENPHDoc>(QStringLiteral("ZENPH%1").arg(m_nUntitledCount + 1), this);
  doc->Compute(std::move(computation), m_pMainWnd.get());
  ++m_nUntitledCount;
  // From here the document is held only as the application's child, and its last frame deletes it.
  CZENPHDoc* made = doc.release();
  CreateNewFrame(made);
  return made;
}

CChildFrame* CZENPHApp::CreateNewFrame(CZENPHDoc* document) {
  auto* frame = new CChildFrame(document);
  m_pMainWnd->AddFrame(frame);
  return frame;
}

// Only documents created with the application as parent are found here.
QList<CZENPHDoc*> CZENPHApp::Documents() const { return findChildren<CZENPHDoc*>(Qt::FindDirectChildrenOnly); }

void CZENPHApp::OnFileOpen() {
  QFileDialog chooser(m_pMainWnd.get(), QStringLiteral("Open"));
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setNameFilters({QString::fromLatin1(kDocumentFilter), QStringLiteral("All Files (*.*)")});
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  OpenDocumentFile(chooser.selectedFiles().constFirst());
}

CZENPHDoc* CZENPHApp::OpenDocumentFile(const QString& path) {
  // Absolute paths are compared, so a relative and an absolute spelling of one file find the same
  // open document.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (CZENPHDoc* doc : Documents()) {
    if (doc->PathName() != absolute) continue;
    for (CChildFrame* frame : m_pMainWnd->Frames()) {
      if (frame->GetDocument() == doc) {
        m_pMainWnd->MdiArea()->setActiveSubWindow(frame);
        break;
      }
    }
    // An already open document is activated and moved to the front of the recent list; the file is
    // not read again.
    AddToRecentFileList(absolute);
    return doc;
  }

  QWidget* owner = m_pMainWnd.get();
  std::string bytes;
  try {
    bytes = ReadInputFile(ToFilePath(absolute));
  } catch (const FileReadError& e) {
    ShowError(owner, MessageOf(e));
    // Only an unreadable file is dropped from the recent list; parse and compute failures keep the
    // entry.
    RemoveFromRecentFileList(absolute);
    return nullptr;
  }
  ComputationInput input;
  try {
    input = DocumentFromJson(bytes);
  } catch (const InputError& e) {
    ShowError(owner, QStringLiteral("%1 is not a ZENPH document: %2.").arg(NativePath(absolute), QString::fromUtf8(e.what())));
    return nullptr;
  }
  // A sound document whose structures cannot be computed here (too long to
  // align together, too large for the memory) is named as what it is.
  std::unique_ptr<Computation> computation;
  try {
    computation = std::make_unique<Computation>(std::move(input));
  } catch (const std::bad_alloc&) {
    ShowError(owner, QStringLiteral("%1 cannot be computed: there is not enough memory for it.").arg(NativePath(absolute)));
    return nullptr;
  } catch (const InputError& e) {
    ShowError(owner, QStringLiteral("%1 cannot be computed: %2.").arg(NativePath(absolute), QString::fromUtf8(e.what())));
    return nullptr;
  }
  // The title is the file's name alone. On any return before the release below, the unique_ptr
  // deletes the document.
  auto doc = std::make_unique<CZENPHDoc>(QFileInfo(absolute).fileName(), this);
  try {
    doc->Compute(std::move(computation), owner);
  } catch (const Cancelled&) {
    ShowMessage(owner, QStringLiteral("Opening %1 was cancelled; nothing was opened.").arg(NativePath(absolute)));
    return nullptr;
  } catch (const std::exception& e) {
    ShowError(owner, QStringLiteral("%1 could not be computed: %2.").arg(NativePath(absolute), QString::fromUtf8(e.what())));
    return nullptr;
  }
  // The path and the clean state are set only after Compute has succeeded.
  doc->SetPathName(absolute);
  doc->SetModified(false);  // as in the file
  CZENPHDoc* opened = doc.release();
  CreateNewFrame(opened);
  AddToRecentFileList(absolute);
  // As after Compute: a result that may lack polygons says so.
  if (opened->Decomposition().Incomplete()) ShowError(owner, IncompleteText(opened->Decomposition()));
  return opened;
}

void CZENPHApp::OnOpenRecentFile(int index) {
  // An index outside the list is ignored.
  if (index < 0 || index >= m_recentFiles.size()) return;
  OpenDocumentFile(m_recentFiles[index]);
}

bool CZENPHApp::OnFileSave(CZENPHDoc* document) {
  if (!document->HasComputation()) return false;
  if (document->SaveNeedsName()) return OnFileSaveAs(document);
  return DoSave(document, document->PathName());
}

bool CZENPHApp::OnFileSaveAs(CZENPHDoc* document) {
  if (!document->HasComputation()) return false;
  QFileDialog chooser(m_pMainWnd.get(), QStringLiteral("Save As"));
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setNameFilters({QString::fromLatin1(kDocumentFilter), QStringLiteral("All Files (*.*)")});
  chooser.setDefaultSuffix(QStringLiteral("zenph"));
  // Proposes the document's current file, or its title with ".zenph" when it has none.
  chooser.selectFile(document->PathName().isEmpty() ? document->Title() + QStringLiteral(".zenph")
                                                    : document->PathName());
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return false;
  return DoSave(document, chooser.selectedFiles().constFirst());
}

// On a failed write, the path and modified flag stay as they were, so the document still counts as
// modified.
bool CZENPHApp::DoSave(CZENPHDoc* document, const QString& path) {
  try {
    document->SaveTo(path);
  } catch (const WriteError& e) {
    ShowError(m_pMainWnd.get(), MessageOf(e));
    return false;
  }
  document->SetPathName(path);
  document->SetModified(false);
  AddToRecentFileList(document->PathName());
  return true;
}

bool CZENPHApp::SaveModified(CZENPHDoc* document) {
  if (!document->IsModified()) return true;
  // The question stands over the document's window.
  for (CChildFrame* frame : m_pMainWnd->Frames()) {
    if (frame->GetDocument() == document) {
      m_pMainWnd->MdiArea()->setActiveSubWindow(frame);
      break;
    }
  }
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                  QStringLiteral("Save changes to %1?").arg(document->Title()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_pMainWnd.get());
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  // Save closes only if the save really happened; a failed write or a cancelled Save As keeps the
  // window. Escape and any other answer count as Cancel.
  switch (box.exec()) {
    case QMessageBox::Save:
      return OnFileSave(document);
    case QMessageBox::Discard:
      document->SetModified(false);  // closing: asked once
      return true;
    default:
      return false;
  }
}

void CZENPHApp::OnAppAbout() {
  CAboutDlg dialog(m_pMainWnd.get());
  dialog.exec();
}

void CZENPHApp::AddToRecentFileList(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Removing before prepending moves a duplicate to the front: adding B to [A, B, C] gives [B, A,
  // C].
  m_recentFiles.removeAll(absolute);
  m_recentFiles.prepend(absolute);
  while (m_recentFiles.size() > kRecentFileCount) m_recentFiles.removeLast();
  SaveRecentFileList();
}

void CZENPHApp::RemoveFromRecentFileList(const QString& path) {
  // The path must match a stored entry exactly; the caller passes the absolute path, which is how
  // entries are stored.
  if (m_recentFiles.removeAll(path) > 0) SaveRecentFileList();
}

void CZENPHApp::SaveRecentFileList() const {
  QSettings settings = RecentFileSettings();
  for (int i = 0; i < kRecentFileCount; ++i) {
    // Keys past the list's end are removed, so a shorter list leaves no stale entries to be read
    // back at start-up.
    if (i < m_recentFiles.size()) {
      settings.setValue(RecentKey(i), m_recentFiles[i]);
    } else {
      settings.remove(RecentKey(i));
    }
  }
  // There may be no main window yet to update.
  if (m_pMainWnd) m_pMainWnd->UpdateRecentFileMenu(m_recentFiles);
}

}  // namespace zenphal
