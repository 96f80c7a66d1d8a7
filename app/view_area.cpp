#include "app/view_area.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "app/view.h"

namespace zenphal {

ViewArea::ViewArea(CZENPHView* view, QWidget* parent) : QScrollArea(parent), view_(view) {
  setObjectName(QStringLiteral("viewArea"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setWidget(view);
  connect(view, &CZENPHView::LayoutChanged, this, &ViewArea::FollowView);
  connect(view, &CZENPHView::ZoomRequested, this, &ViewArea::ZoomAround);
  connect(view, &CZENPHView::PanRequested, this, &ViewArea::PanBy);
  FollowView();
}

QSize ViewArea::sizeHint() const {
  const int frame = 2 * frameWidth();
  return view_->sizeHint() + QSize(frame, frame);
}

void ViewArea::resizeEvent(QResizeEvent* event) {
  FollowView();
  QScrollArea::resizeEvent(event);
}

void ViewArea::ZoomAround(double factor, const QPointF& viewPoint) {
  const QPointF picture = view_->ToPicture(viewPoint);
  const QPointF inWindow = viewPoint + QPointF(view_->pos());  // in the viewport
  view_->SetZoom(view_->Zoom() * factor);
  // At once the size the magnified picture needs, then the scroll that keeps the point.
  view_->resize(view_->minimumSize().expandedTo(viewport()->size()));
  // The bars' ranges for the new size now, not at the next layout: the
  // values below would be cut to the old ones.
  horizontalScrollBar()->setRange(0, std::max(0, view_->width() - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, view_->height() - viewport()->height()));
  const QPointF now = view_->PictureOffset() + picture * view_->PictureScale();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(now.x() - inWindow.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(now.y() - inWindow.y())));
}

void ViewArea::PanBy(const QPoint& delta) {
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() + delta.y());
}

void ViewArea::FollowView() {
  if (view_->Zoom() != 1.0) {
    // Magnified: the view as large as the picture, the window scrolling over it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QSize smallest = view_->ZoomedSize();
    if (view_->minimumSize() != smallest) view_->setMinimumSize(smallest);
    return;
  }
  const bool fit = view_->Options().fitPicture;
  const Qt::ScrollBarPolicy policy = fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  setHorizontalScrollBarPolicy(policy);
  setVerticalScrollBarPolicy(policy);
  QSize smallest(0, 0);
  if (!fit) {
    // Room without scroll bars; a bar across takes room along.
    const QSize room = maximumViewportSize();
    const QSize picture = view_->PictureSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = room.width() < view_->PlotWidth();
    bool down = room.height() < picture.height();
    if (across && !down) down = room.height() - bar < picture.height();
    if (down && !across) across = room.width() - bar < view_->PlotWidth();
    smallest = QSize(across ? picture.width() : 0, down ? picture.height() : 0);
  }
  if (view_->minimumSize() != smallest) view_->setMinimumSize(smallest);
}

}  // namespace zenphal
