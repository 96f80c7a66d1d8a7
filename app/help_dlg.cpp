/*
 * Builds the Help window and the About box. HelpPageHtml fills the help page's placeholder with
 * the file-name suffixes listed in the structure format registry. CHelpDlg loads the page from the
 * program's resources into a text browser. CAboutDlg uses DialogBuilder to place the icon, the
 * version and the licence text.
 */
#include "app/help_dlg.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <algorithm>

#include "app/dialog_builder.h"
#include "formats/format_registry.h"
#include "output/version.h"

namespace zenphal {

QString HelpPageHtml(QString page) {
  // The file names of every format the readers know, from their registry:
  // ".txt, .sto, ... and .bpseq".
  QStringList names;
  for (const StructureFormatEntry* e : StructureFormatsByDialog()) {
    const QString patterns = QString::fromLatin1(e->patterns.data(), static_cast<qsizetype>(e->patterns.size()));
    // Patterns are separated by spaces, and mid(1) drops each pattern's first character, so
    // "*.sto" becomes ".sto".
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) names << pattern.mid(1);
  }
  QString list = names.join(QStringLiteral(", "));
  // Only the last ", " becomes " and ", so ".txt, .sto, .bpseq" reads ".txt, .sto and .bpseq"; a
  // single name has no comma and stays as it is, and no names give an empty list.
  if (const qsizetype last = list.lastIndexOf(QStringLiteral(", ")); last >= 0) list.replace(last, 2, QStringLiteral(" and "));
  // QString::replace substitutes every occurrence of the placeholder in the page.
  return page.replace(QStringLiteral("<!--structure-file-names-->"), list);
}

CHelpDlg::CHelpDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Help"));
  DialogBuilder b(this);
  b.SetSize(611, 428);
  // The page fills the client area above the button row.
  m_browser = new QTextBrowser(this);
  // Links are not followed inside the browser; clicking one only makes the browser emit
  // anchorClicked.
  m_browser->setOpenLinks(false);
  // The page takes the top 400 of the 428 height units, leaving room for the OK button placed at
  // 407.
  m_browser->setGeometry(b.units().Rect(0, 0, 611, 400));
  QFile page(QString::fromLatin1(kHelpPageResource));
  // If the resource cannot be opened, the browser stays empty and no error is shown.
  if (page.open(QIODevice::ReadOnly)) m_browser->setHtml(HelpPageHtml(QString::fromUtf8(page.readAll())));
  QPushButton* ok = b.Button(kIdHelpOk, QStringLiteral("OK"), 281, 407, 66, 14, true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();
}

// ZENPHAL_VERSION is a string literal, joined to the text around it at compile time.
const char* const kAboutLicenceText =
    "How to cite: Zenphal " ZENPHAL_VERSION ", parametric alignment of RNA secondary structures (software). Please name the "
    "version, and the match score, indel score and score ranges you used.\n"
    "\n"
    "Zenphal is free software under the MIT License:\n"
    "\n"
    "Copyright (c) The Zenphal developers\n"
    "\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and "
    "associated documentation files (the \"Software\"), to deal in the Software without restriction, including "
    "without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell "
    "copies of the Software, and to permit persons to whom the Software is furnished to do so, subject to the "
    "following conditions:\n"
    "\n"
    "The above copyright notice and this permission notice shall be included in all copies or substantial "
    "portions of the Software.\n"
    "\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
    "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO "
    "EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN "
    "AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE "
    "OR OTHER DEALINGS IN THE SOFTWARE.";

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About ZENPH"));
  DialogBuilder b(this);
  // The usual box, 235 x 55, with the licence and citation under it.
  b.SetSize(235, 160);
  auto* licence = new QPlainTextEdit(QString::fromLatin1(kAboutLicenceText), this);
  licence->setObjectName(QStringLiteral("licence"));
  licence->setReadOnly(true);
  licence->setGeometry(b.units().Rect(11, 55, 217, 98));
  auto* icon = new QLabel(this);
  icon->setPixmap(QPixmap(QStringLiteral(":/zenphal/zenphal.png")));
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QRect place = b.units().Rect(11, 17, 20, 20);
  // The icon gets at least 32 by 32 pixels, whatever size the unit conversion gives for its 20 by
  // 20 units.
  icon->setGeometry(place.x(), place.y(), std::max(32, place.width()), std::max(32, place.height()));
  b.Label(QStringLiteral("ZENPH Version " ZENPHAL_VERSION), 40, 10, 119, 8);
  b.Label(QStringLiteral("Parametric RNA alignment"), 40, 25, 119, 8);
  QPushButton* ok = b.Button(kIdOk, QStringLiteral("OK"), 178, 7, 50, 16, true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();
}

}  // namespace zenphal
