/*
 * Implements the resizable report dialogs. ReportDialog records the layout size and each control's
 * rectangle at that size. resizeEvent then places every control again from the difference between
 * the current size and the layout size: the edit field grows both ways, and controls registered
 * with KeepAtBottom move down, centred ones shifting by half the width change and stretching ones
 * also widening. CResultDlg adds a region line, a score line and a Structures button that opens an
 * AnnotatedAlignmentDialog on the text given to SetAnnotatedText.
 */
#include "app/report_dlg.h"

#include <QFontDatabase>
#include <algorithm>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QDialogButtonBox>

#include "app/dialog_builder.h"

namespace zenphal {

ReportDialog::ReportDialog(const QString& text, QWidget* parent) : QDialog(parent), m_text(text) {}

void ReportDialog::SetResizable(DialogBuilder& b, int width, int height) {
  m_layoutSize = b.units().Size(width, height);
  resize(m_layoutSize);
  // Small enough for any screen, large enough to keep the buttons apart.
  setMinimumSize(m_layoutSize / 2);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);
}

void ReportDialog::AddControls(DialogBuilder& b, QRect ok, QRect edit) {
  m_buttonOk = b.Button(kIdOk, QStringLiteral("OK"), ok.x(), ok.y(), ok.width(), ok.height(), true);
  connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  m_edit = b.TextEdit(kIdReportEdit, edit.x(), edit.y(), edit.width(), edit.height(), false);
  // Fixed pitch, so that the rows of an alignment stand column under column.
  m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_edit->setPlainText(m_text);  // CR LF pairs become line breaks
  // Taken after the builder placed the field: its rectangle at the layout size, which resizeEvent
  // adjusts from.
  m_editRect = m_edit->geometry();
  KeepAtBottom(m_buttonOk);
  m_buttonOk->setFocus();
}

void ReportDialog::KeepAtBottom(QWidget* control, bool stretch) {
  m_bottom.push_back({control, control->geometry(), stretch});
}

void ReportDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Until AddControls and SetResizable have run there is nothing recorded to place, so earlier
  // resizes are left to Qt.
  if (!m_edit || !m_layoutSize.isValid()) return;
  // At its layout size every control stands where the layout puts it.
  const int dw = width() - m_layoutSize.width();
  const int dh = height() - m_layoutSize.height();
  m_edit->setGeometry(m_editRect.adjusted(0, 0, dw, dh));
  for (const Placed& p : m_bottom) {
    // Example: a dialog 100 pixels wider and 40 taller moves OK right by 50 and down by 40, while
    // a stretching label moves down 40 and becomes 100 pixels wider.
    p.control->setGeometry(p.stretch ? p.rect.adjusted(0, dh, dw, dh) : p.rect.translated(dw / 2, dh));
  }
}

QString ReportDialog::Text() const {
  QString text = m_edit->toPlainText();
  // The edit holds bare line feeds; each is widened to CR LF, so the text read back has a report's
  // line breaks.
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text;
}

CResultDlg::CResultDlg(const QString& text, QWidget* parent) : ReportDialog(text, parent) {
  setWindowTitle(QStringLiteral("Result"));
  DialogBuilder b(this);
  SetResizable(b, 298, 214);
  AddControls(b, QRect(121, 193, 50, 14), QRect(7, 7, 284, 175));
  // Between the field (ending at 182) and "OK" (from 193).
  m_region = b.Label(QString(), 7, 184, 284, 8);
  m_region->setObjectName(QStringLiteral("regionLine"));
  m_region->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Stretches with the dialog's width; SetRegionText also puts the text in the tooltip for when
  // the line is still too narrow.
  KeepAtBottom(m_region, true);
  score_ = b.Label(QString(), 7, 196, 110, 8);
  score_->setObjectName(QStringLiteral("scoreLine"));
  score_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  KeepAtBottom(score_);
  structures_ = b.Button(kIdResultStructures, QStringLiteral("&Structures..."), 227, 193, 64, 14);
  structures_->setToolTip(QStringLiteral("Shows the alignment beside the two structures in dot-bracket, with their "
                                         "names and the score at the point"));
  // Stays greyed until SetAnnotatedText gives a non-empty text; an empty text greys it again.
  structures_->setEnabled(false);
  connect(structures_, &QPushButton::clicked, this, [this] {
    AnnotatedAlignmentDialog shown(annotated_, this);
    shown.exec();
  });
  KeepAtBottom(structures_);
}

void CResultDlg::SetAnnotatedText(const QString& text) {
  annotated_ = text;
  structures_->setEnabled(!text.isEmpty());
}

AnnotatedAlignmentDialog::AnnotatedAlignmentDialog(const QString& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Alignment with Structures"));
  setSizeGripEnabled(true);
  edit_ = new QPlainTextEdit(this);
  edit_->setReadOnly(true);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  edit_->setPlainText(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  // The whole text where the screen allows; scroll bars beyond.
  const QFontMetrics metrics(edit_->font());
  int width = 0;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  // Width is the widest line plus 60 pixels; height is one line more than the split gives, plus 90
  // pixels.
  QSize wanted(width + 60, metrics.lineSpacing() * static_cast<int>(lines.size() + 1) + 90);
  if (const QScreen* screen = this->screen()) wanted = wanted.boundedTo(screen->availableSize() * 9 / 10);
  // Bounded to nine tenths of the screen's available size first, then raised to at least 320 x
  // 160, so a very short text still gets a usable window.
  resize(wanted.expandedTo(QSize(320, 160)));
}

QString AnnotatedAlignmentDialog::Text() const { return edit_->toPlainText(); }

void CResultDlg::SetScoreText(const QString& text) { score_->setText(text); }

QString CResultDlg::ScoreText() const { return score_->text(); }

void CResultDlg::SetRegionText(const QString& text) {
  m_region->setText(text);
  m_region->setToolTip(text);
}

QString CResultDlg::RegionText() const { return m_region->text(); }

}  // namespace zenphal
