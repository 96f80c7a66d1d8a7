// zenphal: the desktop application.
#include <QApplication>
#include <QIcon>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/application.h"
#include "output/version.h"

namespace {

const char* const kHelp =
    "Usage: zenphal [OPTION]... [FILE]\n"
    "The desktop application of Zenphal: parametric alignment of two RNA secondary structures.\n"
    "Opens FILE, a document saved by Zenphal (.zenph), or else a new document.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "  --             take what follows as a file, even when it begins with '-'\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, -display DISPLAY, ...) are taken as well.\n"
    "The command line tool is zenphal-cli.\n";

// --help and --version print on stdout and end the program before any window
// (or display) is needed; anything else is left to the application. Returns
// the exit status, or -1 to go on.
int AnswerInformationOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    const char* text = argument == "--help" || argument == "-h"      ? kHelp
                       : argument == "--version" || argument == "-V" ? "zenphal " ZENPHAL_VERSION "\n"
                                                                     : nullptr;
    if (text == nullptr) continue;
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "zenphal: standard output: cannot write: %s\n", std::strerror(errno));
      return 2;
    }
    return 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = AnswerInformationOptions(argc, argv); status >= 0) return status;
  // Past a file size limit a write then fails with EFBIG, which the file
  // writer reports, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);  // takes out the toolkit's own options
  QApplication::setOrganizationName(QString::fromLatin1(zenphal::kSettingsCompany));
  QApplication::setApplicationName(QString::fromLatin1(zenphal::kSettingsApplication));
  QApplication::setApplicationVersion(QStringLiteral(ZENPHAL_VERSION));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/zenphal/zenphal.png")));

  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    if (arguments.isEmpty() && std::string_view(argv[i]) == "--") continue;
    arguments.append(QString::fromLocal8Bit(argv[i]));
  }
  zenphal::CZENPHApp app;
  app.InitInstance(arguments);
  return application.exec();
}
