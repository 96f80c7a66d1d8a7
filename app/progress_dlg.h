#pragma once
// The progress dialog of a decomposition run, and the runner that keeps the
// windows alive while the search works.
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <atomic>

#include "engine/errors.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zenphal {

class Computation;

inline constexpr int kIdProgressBar = 1018;
inline constexpr int kIdProgressCancel = 2;
inline constexpr int kIdProgressStatus = 1019;  // the line above the bar

// What a run has told so far, written by the searching thread and read by
// the dialog's timer. Times are milliseconds since the dialog was made.
struct ProgressCounters {
  std::atomic<long> probes{0};         // probes made
  std::atomic<int> polygons{0};        // polygons listed (regions found)
  std::atomic<int> percent{0};         // the last whole percentage sent
  std::atomic<int> explored{0};        // polygons explored (percentages sent)
  std::atomic<qint64> msAtPosition{0};  // when the last percentage came
};

// The bar's position for what a run has told: the last percentage sent, and
// beyond it the part of the next polygon's share that the time since
// suggests: against the time an explored polygon took on average, or, before
// the first one is done, rising as 1 - exp(-t / 5 s). At most nine tenths of
// the share, a share of at most 10 points while few polygons are listed.
// Never below `shown`, so the bar never goes back; below 100.
int EstimatedPosition(qint64 elapsedMs, qint64 msAtPosition, int percent, int explored, int polygons, int shown);

// "Regions found: 12    Probes: 340    Elapsed: 0:07".
QString ProgressStatusText(int polygons, long probes, qint64 elapsedMs);

// A bar from 0 to 100, the regions found, the probes made and the time
// elapsed above it (updated four times a second), and a Cancel button.
// Cancel, Escape and the close box ask the run to stop (it stops at its next
// probe, within a fraction of a second); the dialog itself ends only when
// the run has ended.
class CProgressDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CProgressDlg(QWidget* parent = nullptr);

  void SetPosition(int percent);
  int Position() const;
  // The run's counters; the dialog shows them while it is open.
  ProgressCounters& Counters() { return counters_; }
  // Started when the dialog is made; the run's relay reads it.
  const QElapsedTimer& Clock() const { return elapsed_; }
  // Shows the counters now (the timer does it every 250 ms).
  void UpdateStatus();
  QString StatusText() const;
  // Set once the user has asked the run to stop; for the run to read.
  const CancelFlag* CancelRequest() const { return &m_bCancelRequested; }
  void OnCancel();
  // Ends the dialog once the run has finished.
  void Finish();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QProgressBar* m_progress;
  QPushButton* m_buttonCancel;
  QLabel* status_;
  QTimer* timer_;
  QElapsedTimer elapsed_;
  ProgressCounters counters_;
  bool m_finished = false;
  CancelFlag m_bCancelRequested{false};
};

// Runs computation.Run() on a worker thread while the progress dialog is
// shown modally, so every window keeps repainting and none takes input; the
// run's progress reaches the bar through the event loop. Returns when the run
// has ended and rethrows what it threw: Cancelled when the user cancelled
// it. The computation must not be touched by anything else meanwhile.
void RunWithProgress(Computation& computation, QWidget* owner);

}  // namespace zenphal
