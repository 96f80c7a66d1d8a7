#pragma once
// The help window ("Help", dialog 136) showing the help page from the
// program's resources, and the about box ("About ZENPH", dialog 100).
#include <QDialog>

class QTextBrowser;

namespace zenphal {

inline constexpr int kIdHelpOk = 1020;
inline constexpr const char* kHelpPageResource = ":/zenphal/help.html";

// The Help page as shown: the page with the structure file names of every
// format filled in where it says <!--structure-file-names-->.
QString HelpPageHtml(QString page);

class CHelpDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CHelpDlg(QWidget* parent = nullptr);
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser;
};

// The version at the top as it always stood; under it the licence and how
// to cite the program (kAboutLicenceText), in a read-only box.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// What the about box says of the licence (the MIT License, as in LICENSE)
// and of citing the program.
extern const char* const kAboutLicenceText;

}  // namespace zenphal
