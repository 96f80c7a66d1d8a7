/*
 * Keeps a document's title, file path, modified flag and computation, and emits a signal only when
 * one of them really changes. Compute stores a computation only after its run has returned
 * normally.
 */
#include "app/document.h"

#include <QFileInfo>

#include "app/messages.h"
#include "app/progress_dlg.h"
#include "computation/document_file.h"
#include "output/file_writer.h"

namespace zenphal {

CZENPHDoc::CZENPHDoc(const QString& title, QObject* parent) : QObject(parent), m_strTitle(title) {}

CZENPHDoc::~CZENPHDoc() = default;

void CZENPHDoc::SetTitle(const QString& title) {
  if (title == m_strTitle) return;
  m_strTitle = title;
  emit TitleChanged();
}

void CZENPHDoc::SetPathName(const QString& path) {
  // The path is stored absolute, while the title is only the file's name.
  m_strPathName = QFileInfo(path).absoluteFilePath();
  SetTitle(QFileInfo(path).fileName());
}

const CDecomposition& CZENPHDoc::Decomposition() const {
  // A static empty decomposition lets callers get a reference even before the first computation.
  static const CDecomposition kNone;
  return m_pComputation ? m_pComputation->Decomposition() : kNone;
}

void CZENPHDoc::Compute(std::unique_ptr<Computation> computation, QWidget* progressOwner) {
  // If the run throws, the next lines never execute, so the old computation and the modified flag
  // stay as they were.
  RunWithProgress(*computation, progressOwner);
  m_pComputation = std::move(computation);
  emit ComputationChanged();
  SetModified(true);
}

void CZENPHDoc::SetModified(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  emit ModifiedChanged();
}

void CZENPHDoc::SaveTo(const QString& path) const {
  WriteFileAtomically(ToStdString(path), DocumentToJson(Input()));
}

}  // namespace zenphal
