/*
 * Runs a computation on a worker thread behind a modal progress dialog and shows how far it has
 * come. The worker reports through ProgressRelay, which stores counts in the dialog's atomic
 * counters and queues each percentage onto the dialog. A 250 ms timer on the user-interface thread
 * reads the counters, rewrites the status line and moves the bar on with EstimatedPosition between
 * percentages. Cancel only sets the shared flag. The dialog closes when the worker queues Finish
 * after Run returns or throws; RunWithProgress then joins the thread and rethrows any failure.
 */
#include "app/progress_dlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "app/dialog_builder.h"
#include "computation/computation.h"

namespace zenphal {
namespace {

// Forwards the run's calls, made on the worker thread, to the dialog on the
// user-interface thread: the percentages queued, the counters kept for the
// dialog's timer.
class ProgressRelay : public Progress {
 public:
  ProgressRelay(CProgressDlg* dialog, const QElapsedTimer& clock)
      : dialog_(dialog), counters_(dialog->Counters()), clock_(clock) {}
  void Show() override {}  // the dialog is already on screen
  void SetPosition(int percent, int polygons) override {
    counters_.polygons.store(polygons);
    counters_.percent.store(percent);
    counters_.msAtPosition.store(clock_.elapsed());
    counters_.explored.fetch_add(1);
    // Queued on the dialog: dropped if the dialog were gone.
    CProgressDlg* dialog = dialog_;
    QMetaObject::invokeMethod(dialog, [dialog, percent] { dialog->SetPosition(percent); }, Qt::QueuedConnection);
  }
  void Probed(long probes, int polygons) override {
    counters_.probes.store(probes);
    counters_.polygons.store(polygons);
  }
  void End() override {}  // the runner ends the dialog when the thread is done

 private:
  CProgressDlg* dialog_;
  ProgressCounters& counters_;
  const QElapsedTimer& clock_;  // the dialog's; read only
};

// How fast the bar first rises while no polygon has been explored.
constexpr double kFirstPolygonMs = 5000.0;

}  // namespace

int EstimatedPosition(qint64 elapsedMs, qint64 msAtPosition, int percent, int explored, int polygons, int shown) {
  const double since = static_cast<double>(std::max<qint64>(0, elapsedMs - msAtPosition));
  double partial = 0.0;
  // Example: the last percentage 40 came at 20 s with 4 explored, so a polygon takes 5 s on
  // average; 2.5 s later partial is 0.5, and with 20 polygons the share is 5 points, giving 40 +
  // 0.5 × 5 = 42 after truncation.
  if (explored > 0 && msAtPosition > 0) {
    partial = since / (static_cast<double>(msAtPosition) / explored);
  } else {
    // Also taken when msAtPosition is 0, where the average would be zero; after 5 s partial is
    // about 0.63.
    partial = 1.0 - std::exp(-since / kFirstPolygonMs);
  }
  partial = std::min(0.9, partial);
  // With no polygons listed the divisor counts as 1, so the share is the cap of 10 points.
  const double share = std::min(10.0, 100.0 / std::max(polygons, 1));
  const int estimate = static_cast<int>(percent + partial * share);
  return std::clamp(std::max(estimate, shown), 0, 99);
}

QString ProgressStatusText(int polygons, long probes, qint64 elapsedMs) {
  const qint64 seconds = elapsedMs / 1000;
  // Under an hour the time reads m:ss (75 s as 1:15); from 3600 s on it reads h:mm:ss (3725 s as
  // 1:02:05).
  const QString time = seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                             .arg(seconds / 3600)
                                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                             .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("Regions found: %1    Probes: %2    Elapsed: %3")
      .arg(QString::number(polygons), QString::number(probes), time);
}

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Progress(This may need several minutes or longer, please wait.)"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  DialogBuilder b(this);
  b.SetSize(325, 75);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_progress->setTextVisible(false);
  b.Place(m_progress, kIdProgressBar, 41, 31, 232, 14);
  status_ = b.Label(QString(), 41, 14, 232, 10);
  status_->setObjectName(QString::number(kIdProgressStatus));
  status_->setProperty("controlId", kIdProgressStatus);
  elapsed_.start();
  UpdateStatus();
  timer_ = new QTimer(this);
  timer_->setInterval(250);
  connect(timer_, &QTimer::timeout, this, &CProgressDlg::UpdateStatus);
  timer_->start();
  m_buttonCancel = b.Button(kIdProgressCancel, QStringLiteral("Cancel"), 137, 53, 50, 14);
  m_buttonCancel->setAutoDefault(false);
  connect(m_buttonCancel, &QPushButton::clicked, this, &CProgressDlg::OnCancel);
}

void CProgressDlg::OnCancel() {
  if (m_finished) return;
  m_bCancelRequested.store(true);
  m_buttonCancel->setEnabled(false);
  m_buttonCancel->setText(QStringLiteral("Cancelling..."));
}

// The maximum keeps a late percentage from pulling the bar below an estimate the timer has already
// shown.
void CProgressDlg::SetPosition(int percent) { m_progress->setValue(std::max(percent, m_progress->value())); }

void CProgressDlg::UpdateStatus() {
  const ProgressCounters& c = counters_;
  status_->setText(ProgressStatusText(c.polygons.load(), c.probes.load(), elapsed_.elapsed()));
  if (c.probes.load() > 0) {
    m_progress->setValue(EstimatedPosition(elapsed_.elapsed(), c.msAtPosition.load(), c.percent.load(),
                                           c.explored.load(), c.polygons.load(), m_progress->value()));
  }
}

QString CProgressDlg::StatusText() const { return status_->text(); }

int CProgressDlg::Position() const { return m_progress->value(); }

void CProgressDlg::Finish() {
  m_finished = true;
  timer_->stop();
  // m_finished is set before done(0), so reject and closeEvent let the dialog go from now on; done
  // ends exec() in RunWithProgress.
  done(0);
}

void CProgressDlg::reject() {
  if (m_finished) {
    QDialog::reject();
  } else {
    OnCancel();
  }
}

void CProgressDlg::closeEvent(QCloseEvent* event) {
  if (m_finished) {
    QDialog::closeEvent(event);
  } else {
    // Ignored, so the close box cannot end the dialog while the worker still uses it.
    event->ignore();
    OnCancel();
  }
}

void RunWithProgress(Computation& computation, QWidget* owner) {
  CProgressDlg dialog(owner);
  dialog.setWindowModality(Qt::ApplicationModal);
  Computation::RunOptions options;
  options.progress = [&dialog] { return std::make_unique<ProgressRelay>(&dialog, dialog.Clock()); };

  // The flag lives in the dialog, so it is cleared after the join and before the dialog is
  // destroyed.
  computation.SetCancelFlag(dialog.CancelRequest());
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      computation.Run(options);
    } catch (...) {
      // Carried to this thread for rethrowing, since an exception leaving a std::thread's function
      // calls std::terminate.
      failure = std::current_exception();
    }
    // Queued after every position, so the bar has shown them all.
    QMetaObject::invokeMethod(&dialog, [&dialog] { dialog.Finish(); }, Qt::QueuedConnection);
  });
  dialog.exec();
  // Finish is queued only as the worker's last step, so exec() returns only when the join has
  // little left to wait for.
  worker.join();
  computation.SetCancelFlag(nullptr);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zenphal
