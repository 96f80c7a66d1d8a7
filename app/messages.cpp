/*
 * Builds every message box the same way, modal with an OK button and titled kAppTitle, and turns
 * the core's file errors into sentences. Each error's path is decoded from the file system's
 * encoding and shown with the platform's separators, and its reason is read as UTF-8.
 */
#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "formats/input_file.h"
#include "output/file_writer.h"

namespace zenphal {
namespace {

void Show(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  QMessageBox box(icon, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok, parent);
  box.exec();
}

// The reverse of ToFilePath: the core's bytes are decoded with the file system's encoding, not as
// UTF-8.
QString FromFilePath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

QString NativePath(const QString& path) { return QDir::toNativeSeparators(path); }

void ShowMessage(QWidget* parent, const QString& text) { Show(parent, text, QMessageBox::NoIcon); }

void ShowError(QWidget* parent, const QString& text) { Show(parent, text, QMessageBox::Warning); }

QString ScoreTitle(ScoreKind kind) {
  QString name = QString::fromLatin1(ScoreKindName(kind));
  // Only the first character is raised, so "mismatch" becomes "Mismatch" and the rest stays as the
  // core spells it.
  name[0] = name[0].toUpper();
  return name;
}

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string ToStdString(const QString& text) { return text.toUtf8().toStdString(); }

std::string ToFilePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString MessageOf(const FileReadError& e) {
  using Kind = FileReadError::Kind;
  const QString path = NativePath(FromFilePath(e.path));
  const QString reason = ToQString(e.reason);
  switch (e.kind) {
    case Kind::kNotFound: return QStringLiteral("%1 was not found.").arg(path);
    case Kind::kAccessDenied: return QStringLiteral("Access to %1 was denied.").arg(path);
    case Kind::kDirectory: return QStringLiteral("%1 is a folder, not a file.").arg(path);
    case Kind::kNotRegular:
      return QStringLiteral("%1 is not a regular file (a device, pipe or socket); it was not read.").arg(path);
    case Kind::kTooLarge: return QStringLiteral("%1 is larger than 64 MiB; it was not read.").arg(path);
    case Kind::kOpenFailed: return QStringLiteral("%1 could not be opened: %2.").arg(path, reason);
    case Kind::kReadFailed: return QStringLiteral("%1 could not be read: %2.").arg(path, reason);
  }
  // Reached only for a kind the switch does not list; the exception's own text is shown then.
  return ToQString(e.what());
}

QString MessageOf(const WriteError& e) {
  // Unlike the read errors, the written path is made absolute first, so a relative output path is
  // shown with its full location.
  const QString path = NativePath(QFileInfo(FromFilePath(e.path)).absoluteFilePath());
  return QStringLiteral("%1 could not be written: %2.").arg(path, ToQString(e.reason));
}

}  // namespace zenphal
