// Magnifying the picture around the mouse, moving it, region numbers
// placed where they fit, and a dragged area decomposed in a new window.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "app/application.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_area.h"
#include "gui/gui_test_support.h"
#include "render/number_placement.h"
#include "render/picture_export.h"
#include "render/regions.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

void SendMouse(QWidget* view, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
  QCoreApplication::sendEvent(view, &e);
}

// Checks what PlaceRegionNumbers gives: boxes apart, inside boxes in their
// regions, led ones with a line from their region. Returns how many are inside.
int CheckPlacement(const std::vector<PlacedNumber>& placed, int regions) {
  int inside = 0;
  std::vector<int> seen(static_cast<size_t>(regions), 0);
  for (size_t i = 0; i < placed.size(); ++i) {
    const PlacedNumber& p = placed[i];
    if (p.region < 0 || p.region >= regions) return -1;
    if (++seen[static_cast<size_t>(p.region)] > 1) return -1;  // one number per region
    for (size_t j = i + 1; j < placed.size(); ++j) {
      if (p.box.intersects(placed[j].box)) return -1;
    }
    inside += p.inside;
    if (!p.inside && p.leader.isNull()) return -1;
  }
  return inside;
}

}  // namespace

class ZoomTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    s_ = std::make_unique<StartedApplication>();
    s_->child->resize(900, 700);
    QCoreApplication::processEvents();
  }
  void cleanup() { s_.reset(); }

  void WheelMagnifiesAroundTheMouseAndActualSizeRestores() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    QCoreApplication::processEvents();
    const QImage plain = Rgb(s_->view->grab().toImage());
    ViewArea* area = s_->child->GetViewArea();
    const QPoint at(300, 250);
    const QPointF picture = s_->view->ToPicture(at);
    const QPoint inWindow = s_->view->mapTo(area->viewport(), at);
    // Two wheel steps up: 1.25 squared.
    QWheelEvent wheel(QPointF(at), s_->view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s_->view, &wheel);
    QCOMPARE(s_->view->Zoom(), 1.5625);
    QCOMPARE(s_->view->PictureScale(), 1.5625);
    // The picture point under the mouse stays under it.
    const QPointF now = s_->view->PictureOffset() + picture * s_->view->PictureScale();
    const QPoint shown = s_->view->mapTo(area->viewport(), now.toPoint());
    QVERIFY2((shown - inWindow).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(shown.x()).arg(shown.y()).arg(inWindow.x()).arg(inWindow.y())));
    // Clicks and the status bar read the magnified picture.
    QVERIFY((s_->view->ToPicture(now) - picture).manhattanLength() < 0.01);
    // Notch by notch, the point stays under the mouse.
    for (int step = 0; step < 4; ++step) {
      const QPoint mouse = s_->view->mapFrom(area->viewport(), inWindow);
      QWheelEvent notch(QPointF(mouse), s_->view->mapToGlobal(QPointF(mouse)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(s_->view, &notch);
      QCoreApplication::processEvents();
      const QPointF there = s_->view->PictureOffset() + picture * s_->view->PictureScale();
      const QPoint inView = s_->view->mapTo(area->viewport(), there.toPoint());
      QVERIFY2((inView - inWindow).manhattanLength() <= 2,
               qPrintable(QStringLiteral("step %1: %2,%3 vs %4,%5").arg(step).arg(inView.x()).arg(inView.y()).arg(inWindow.x()).arg(inWindow.y())));
    }
    s_->frame->Command(kIdViewZoomReset)->trigger();
    QCOMPARE(s_->view->Zoom(), 1.0);
    QCoreApplication::sendEvent(s_->view, &wheel);
    QCOMPARE(s_->view->Zoom(), 1.5625);

    // The middle button drags the picture along.
    const QPointF before = s_->view->PictureOffset();
    SendMouse(s_->view, QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(380, 300));
    SendMouse(s_->view, QEvent::MouseMove, Qt::MiddleButton, QPoint(400, 290));
    SendMouse(s_->view, QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(400, 290));
    QCOMPARE(s_->view->PictureOffset(), before + QPointF(20, -10));
    // The view fills the window: no scroll bars while magnified.
    QVERIFY(!area->horizontalScrollBar()->isVisible());

    // Ctrl++ and Ctrl+- through the commands, then Actual Size: the plain picture again.
    s_->frame->Command(kIdViewZoomIn)->trigger();
    QCOMPARE(s_->view->Zoom(), 1.5625 * 1.5);
    s_->frame->Command(kIdViewZoomOut)->trigger();
    QCOMPARE(s_->view->Zoom(), 1.5625);
    QCOMPARE(s_->frame->Command(kIdViewZoomIn)->shortcut(), QKeySequence(QStringLiteral("Ctrl++")));
    s_->frame->Command(kIdViewZoomReset)->trigger();
    QCOMPARE(s_->view->Zoom(), 1.0);
    QCoreApplication::processEvents();
    QCOMPARE(Rgb(s_->view->grab().toImage()), plain);
    // Never below the picture's own size.
    s_->frame->Command(kIdViewZoomOut)->trigger();
    QCOMPARE(s_->view->Zoom(), 1.0);
  }

  void NumbersArePlacedWhereTheyFit() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    const std::vector<Region> map = RegionsOf(d);
    const QFontMetrics metrics(s_->view->font());
    const QRectF frameArea(100, 50, 500, 500);
    const auto placed1 = PlaceRegionNumbers(metrics, d, map, QTransform(), frameArea);
    const int inside1 = CheckPlacement(placed1, d.PolygonCount());
    QVERIFY(inside1 > 0);
    // Four times larger: at least as many inside, and every region numbered.
    const QTransform four = QTransform::fromScale(4, 4);
    const auto placed4 = PlaceRegionNumbers(metrics, d, map, four, four.mapRect(frameArea));
    const int inside4 = CheckPlacement(placed4, d.PolygonCount());
    QVERIFY2(inside4 >= inside1 && inside4 > 0, qPrintable(QStringLiteral("%1 %2").arg(inside1).arg(inside4)));
    QCOMPARE(int(placed4.size()), d.PolygonCount());
    // An inside number's box lies in its region's hull.
    for (const PlacedNumber& p : placed4) {
      if (!p.inside) continue;
      QPolygonF hull;
      for (const Point& q : map[p.region].vertices) {
        const double s = FrameScale(d.Rectangle());
        hull << four.map(QPointF(100 + s * q.x, 550 - s * q.y));
      }
      QVERIFY(hull.containsPoint(p.box.center(), Qt::OddEvenFill));
    }

    // The plain picture and `--label` keep their numbers at the centroids:
    // numbers placed to fit are what the view's toggle and Export Picture add.
    PictureOptions fitted = PictureOptions::Labels(true);
    fitted.fitNumbers = true;
    QVERIFY(DecompositionImage(d, s_->view->font(), fitted) != DecompositionImage(d, s_->view->font(), true));
    ViewOptions numbers;
    numbers.regionNumbers = true;
    QVERIFY(numbers.Picture().fitNumbers);
  }

  void DraggedAreaIsDecomposedInANewWindow() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    s_->doc->SetModified(false);
    // At 1:1 on [0, 2] x [0, 2]: 250 pixels a unit.
    const std::optional<ParameterRectangle> area = s_->view->AreaUnder(QRectF(QPointF(100, 50), QPointF(350, 300)));
    QVERIFY(area);
    QCOMPARE(area->mismatchFrom, 0.0f);
    QCOMPARE(area->mismatchTo, 1.0f);
    QCOMPARE(area->gapFrom, 1.0f);
    QCOMPARE(area->gapTo, 2.0f);
    QVERIFY(!s_->view->AreaUnder(QRectF(10, 10, 40, 30)));  // left of the frame

    // A right-button drag offers "Decompose this area".
    QString offered;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      poll.stop();
      QAction* first = menu->actions().value(0);
      offered = first ? first->text() : QString();
      menu->setActiveAction(first);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start();
    SendMouse(s_->view, QEvent::MouseButtonPress, Qt::RightButton, QPoint(100, 50));
    SendMouse(s_->view, QEvent::MouseMove, Qt::RightButton, QPoint(350, 300));
    SendMouse(s_->view, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(350, 300));
    QCOMPARE(offered, QStringLiteral("Decompose this area"));
    QCOMPARE(s_->app->Documents().size(), 2);
    CZENPHDoc* made = s_->frame->ActiveDocument();
    QVERIFY(made != s_->doc);
    QCOMPARE(made->Title(), QStringLiteral("ZENPH2"));
    ComputationInput expected = s_->doc->Input();
    expected.scoring.x.to = 1.0f;
    expected.scoring.y.from = 1.0f;
    QCOMPARE(made->Input(), expected);
    QVERIFY(made->IsModified());
    QVERIFY(made->Decomposition().PolygonCount() > 0);
    QVERIFY(!s_->doc->IsModified());  // the first document is as it was
  }

 private:
  std::unique_ptr<StartedApplication> s_;
};

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
