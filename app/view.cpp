/*
 * Paints the document's decomposition picture and turns mouse input on it into queries and
 * actions. The picture may be fitted to the window (BaseScale), magnified (zoom_) and panned
 * (pan_); ToPicture and PictureOffset convert between view and picture coordinates wherever
 * Transformed() holds. A left click aligns at one parameter point and shows the result beside the
 * region, a right drag offers the area for decomposition in a new document, and hovering reports
 * the scores and region under the cursor. The menu handlers run the input dialogs through
 * RunComputation and export the picture, all reading the document's current computation.
 */
#include "app/view.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QCursor>
#include <QMenu>
#include <QRubberBand>
#include <QWheelEvent>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/all_alignment_dlg.h"
#include "app/application.h"
#include "app/change_scores_dlg.h"
#include "app/document.h"
#include "app/example_demo_dlg.h"
#include "app/export_picture_dlg.h"
#include "app/help_dlg.h"
#include "app/input_dlg.h"
#include "app/messages.h"
#include "app/report_dlg.h"
#include "computation/outputs.h"
#include "computation/region_query.h"
#include "formats/score_text.h"
#include "output/file_writer.h"
#include "output/reports.h"
#include "render/decomposition_picture.h"
#include "render/frame_mapping.h"

namespace zenphal {
namespace {

// The double is narrowed to float before formatting, so the text is the one AppendScoreText gives
// that float.
QString ScoreText(double v) {
  std::string text;
  AppendScoreText(static_cast<float>(v), text);
  return QString::fromStdString(text);
}

// "3", "3 and 7", "3, 7 and 9": region numbers from indexes.
QString NumberList(const std::vector<int>& regions) {
  // Indexes are zero-based and shown one-based: {2, 6, 8} gives "3, 7 and 9".
  QStringList numbers;
  for (int i : regions) numbers << QString::number(i + 1);
  // An empty list gives an empty string and a single index just its number, with no "and".
  if (numbers.size() <= 1) return numbers.join(QString());
  const QString last = numbers.takeLast();
  return numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The point's pixel is whole at 1:1: the query then is exactly the
// plain one.
bool IsWholePixel(const QPointF& p) { return p.x() == std::floor(p.x()) && p.y() == std::floor(p.y()); }

// A whole pixel goes through the integer overload, so an unmagnified click maps exactly as an
// integer pixel does; a fractional point from a zoomed view uses the floating overload.
Point ParameterAt(const ParameterRectangle& r, const QPointF& p) {
  if (IsWholePixel(p)) return PixelToParameter(r, static_cast<int>(p.x()), static_cast<int>(p.y()));
  return PixelToParameter(r, p.x(), p.y());
}

}  // namespace

// Linear search of kViewCommands; the first command with the id wins, and an unknown id gives
// nullptr.
void (CZENPHView::*ViewHandler(int id))() {
  for (const ViewCommand& c : kViewCommands) {
    if (c.id == id) return c.handler;
  }
  return nullptr;
}

// Each share is written with three decimals, or "not defined" when the optional is empty; the text
// begins with a comma so it can be appended after the score.
QString AgreementText(const RegionAgreement& a) {
  const auto share = [](const std::optional<double>& v) {
    return v ? QString::number(*v, 'f', 3) : QStringLiteral("not defined");
  };
  return QStringLiteral(", agreement %1 (sensitivity %2, precision %3, pairs %4)")
      .arg(share(a.Agreement()), share(a.Sensitivity()), share(a.Precision()), share(a.Pairs()));
}

// Three cases. A found region: for region 2, at {2, 5} and count 9 the line starts "Region 3 of 9
// (on its border with 6)". Otherwise the point lies on listed regions' borders or in none.
QString RegionLineText(int region, const std::vector<int>& at, int count, bool sameRows) {
  if (region >= 0) {
    std::vector<int> others;
    for (int i : at) {
      if (i != region) others.push_back(i);
    }
    QString line = QStringLiteral("Region %1 of %2").arg(region + 1).arg(count);
    if (!others.empty()) line += QStringLiteral(" (on its border with %1)").arg(NumberList(others));
    line += QStringLiteral(": \"The %1 optimal alignment is:\"").arg(region + 1);
    // An alignment with the listed counts scores as the listed one
    // everywhere; only where its gaps stand may differ.
    return line + (sameRows ? QStringLiteral(" in View All Alignment") : QStringLiteral(" (same score, gaps elsewhere)"));
  }
  // For at {0, 3} and count 5: "On the border of regions 1 and 4 of 5: another alignment as good
  // as theirs here, not listed". The two-string arg fills %1 and %2 together; the later args fill
  // %3 and %4.
  if (!at.empty()) {
    return QStringLiteral("On the border of region%1 %2 of %3: another alignment as good as %4 here, not listed")
        .arg(at.size() > 1 ? QStringLiteral("s") : QString(), NumberList(at))
        .arg(count)
        .arg(at.size() > 1 ? QStringLiteral("theirs") : QStringLiteral("its"));
  }
  return QStringLiteral("In none of the %1 listed regions").arg(count);
}

// Returns the top-left corner for a window of this size so that it stands 8 pixels clear of avoid,
// trying right, left, below and above in that order, and centred on the other axis within the
// screen. QRect's right and bottom are inclusive, hence the +1. Example: screen 1920 wide, avoid
// spanning x 100 to 299, width 400: right room is 1920 - 308 = 1612, so x is 308.
QPoint PlaceBeside(const QSize& size, const QRect& avoid, const QRect& screen) {
  constexpr int kGap = 8;
  // The upper bound is held at least at the lower one so a window wider or taller than the screen
  // keeps clamp's range valid and sticks to the left or top edge.
  const auto clampX = [&](int x) { return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())); };
  const auto clampY = [&](int y) { return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())); };
  const int centreY = clampY(avoid.center().y() - size.height() / 2);
  const int centreX = clampX(avoid.center().x() - size.width() / 2);
  const int right = screen.right() + 1 - (avoid.right() + 1 + kGap);
  const int left = avoid.left() - kGap - screen.left();
  const int below = screen.bottom() + 1 - (avoid.bottom() + 1 + kGap);
  const int above = avoid.top() - kGap - screen.top();
  if (right >= size.width()) return {avoid.right() + 1 + kGap, centreY};
  if (left >= size.width()) return {avoid.left() - kGap - size.width(), centreY};
  if (below >= size.height()) return {centreX, avoid.bottom() + 1 + kGap};
  if (above >= size.height()) return {centreX, avoid.top() - kGap - size.height()};
  // Nowhere clear: where the most of it stays clear.
  const int most = std::max({right, left, below, above});
  if (most == right) return {clampX(avoid.right() + 1 + kGap), centreY};
  if (most == left) return {clampX(avoid.left() - kGap - size.width()), centreY};
  if (most == below) return {centreX, clampY(avoid.bottom() + 1 + kGap)};
  return {centreX, clampY(avoid.top() - kGap - size.height())};
}

QString ScoreHereText(double score) { return QStringLiteral("Score here: %1").arg(ScoreText(score)); }

// The paint event fills the whole rectangle white, so the widget can be marked opaque; mouse
// tracking delivers moves without a pressed button, which the hover text needs.
CZENPHView::CZENPHView(CZENPHDoc* document, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_options(LoadViewOptions()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  connect(m_pDocument, &CZENPHDoc::ComputationChanged, this, [this] {
    update();
  });
}

CZENPHView::~CZENPHView() = default;

// Unchanged options do nothing; otherwise the picture size may change (the value row), so the
// geometry and LayoutChanged are refreshed before repainting.
void CZENPHView::SetOptions(const ViewOptions& options) {
  if (options == m_options) return;
  m_options = options;
  updateGeometry();
  emit LayoutChanged();
  update();
}

// Depends on the widget's font, so a font change changes the picture's size and the fitted scale.
QSize CZENPHView::PictureSize() const {
  return DecompositionPictureSize(fontMetrics(), m_options.Picture().HasValueRow());
}

int CZENPHView::PlotWidth() const { return DecompositionPlotWidth(fontMetrics()); }

QSize CZENPHView::sizeHint() const { return PictureSize(); }

// Fitting takes the largest uniform scale at which the picture fits both ways: picture 600x400 in
// a view 900x800 gives min(1.5, 2.0) = 1.5. An empty picture or view gives 1, never dividing by
// zero.
double CZENPHView::BaseScale() const {
  if (!m_options.fitPicture) return 1.0;
  const QSize picture = PictureSize();
  const QSize room = size();
  if (picture.isEmpty() || room.width() <= 0 || room.height() <= 0) return 1.0;
  return std::min(static_cast<double>(room.width()) / picture.width(),
                  static_cast<double>(room.height()) / picture.height());
}

double CZENPHView::PictureScale() const { return BaseScale() * zoom_; }

// Unzoomed, the scaled picture is centred and floored to whole pixels: view width 1000 and scaled
// width 900 give x 50. Zoomed, pan_ is the picture's top-left in view coordinates.
QPointF CZENPHView::PictureOffset() const {
  if (!Transformed()) return {0, 0};
  const QSize picture = PictureSize();
  const double s = PictureScale();
  // Centred, on whole pixels.
  if (zoom_ != 1.0) return pan_;
  return {std::floor((width() - s * picture.width()) / 2.0), std::floor((height() - s * picture.height()) / 2.0)};
}

// The inverse of the painter's translate-then-scale in paintEvent.
QPointF CZENPHView::ToPicture(const QPointF& viewPoint) const {
  if (!Transformed()) return viewPoint;
  return (viewPoint - PictureOffset()) / PictureScale();
}

// Zoom is held in [1, kMaxZoom] and snapped to exactly 1 within 1e-9, since the code tests zoom_
// == 1.0 throughout. pan_ is seeded before zoom_ changes, while PictureOffset still gives the
// centred position; leaving 1 in the other order would start from pan_.
void CZENPHView::SetZoom(double zoom) {
  zoom = std::clamp(zoom, 1.0, kMaxZoom);
  if (std::abs(zoom - 1.0) < 1e-9) zoom = 1.0;
  if (zoom == zoom_) return;
  // From the unmagnified picture: it starts where it stood.
  if (zoom_ == 1.0) pan_ = PictureOffset();
  zoom_ = zoom;
  if (zoom_ == 1.0) pan_ = {};
  updateGeometry();
  emit LayoutChanged();
  update();
}

// Keeps the picture point under viewPoint fixed: its picture coordinates are taken before zooming;
// afterwards it lands at pan_ + picture * scale, and the pan moves it back by the difference,
// within PanBy's limits. Back at zoom 1 the picture is simply recentred.
void CZENPHView::ZoomAt(double factor, const QPointF& viewPoint) {
  const QPointF picture = ToPicture(viewPoint);
  SetZoom(zoom_ * factor);
  if (zoom_ != 1.0) PanBy(QPointF(0, 0) - (viewPoint - (pan_ + picture * PictureScale())));
}

// delta is in view pixels and pan_ moves against it; dragging the mouse 10 pixels right passes
// -10, so the picture follows the mouse. Unzoomed there is no pan.
void CZENPHView::PanBy(const QPointF& delta) {
  if (zoom_ == 1.0) return;
  const QSize picture = PictureSize();
  const double s = PictureScale();
  QPointF pan = pan_ - delta;
  // A quarter of the view at least stays covered by the picture.
  const double w = picture.width() * s, h = picture.height() * s;
  // For view width 800 and scaled picture width 1800, pan.x stays in [-1600, 600]: the picture's
  // right edge at least a quarter into the view, its left edge at most three quarters.
  pan.setX(std::clamp(pan.x(), width() * 0.25 - w, width() * 0.75));
  pan.setY(std::clamp(pan.y(), height() * 0.25 - h, height() * 0.75));
  pan_ = pan;
  update();
}

// Menu and keyboard zooms centre on the cursor when it is over the view, else on the view's
// centre.
QPointF CZENPHView::ZoomCentre() const {
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  if (rect().contains(mouse)) return mouse;
  return rect().center();
}

void CZENPHView::OnZoomIn() { ZoomAt(1.5, ZoomCentre()); }

void CZENPHView::OnZoomOut() { ZoomAt(1.0 / 1.5, ZoomCentre()); }

void CZENPHView::OnZoomReset() { SetZoom(1.0); }

void CZENPHView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    QWidget::wheelEvent(event);
    return;
  }
  // Qt reports 120 per wheel notch, so each notch scales by 1.25 and backward notches shrink; a
  // purely sideways wheel goes to the base class.
  ZoomAt(std::pow(1.25, delta / 120.0), event->position());
  event->accept();
}

// The view rectangle's corners are mapped to picture and then parameter coordinates; min and max
// make the corners' order irrelevant. The fields named mismatch and gap hold the plane's x and y
// ranges. No computation, no frame scale or an area outside the rectangle gives nullopt.
std::optional<ParameterRectangle> CZENPHView::AreaUnder(const QRectF& viewRect) const {
  if (!m_pDocument->HasComputation()) return std::nullopt;
  const ParameterRectangle r = m_pDocument->Decomposition().Rectangle();
  if (!HasFrameScale(r)) return std::nullopt;
  const QPointF a = ToPicture(viewRect.topLeft());
  const QPointF b = ToPicture(viewRect.bottomRight());
  const Point p = PixelToParameter(r, a.x(), a.y());
  const Point q = PixelToParameter(r, b.x(), b.y());
  // Rounded outwards to the reports' precision, cut to the rectangle.
  const auto down = [](double v) { return std::floor(v * 1000.0 + 1e-6) / 1000.0; };
  const auto up = [](double v) { return std::ceil(v * 1000.0 - 1e-6) / 1000.0; };
  ParameterRectangle area;
  area.mismatchFrom = static_cast<float>(std::max<double>(r.mismatchFrom, down(std::min(p.x, q.x))));
  area.mismatchTo = static_cast<float>(std::min<double>(r.mismatchTo, up(std::max(p.x, q.x))));
  area.gapFrom = static_cast<float>(std::max<double>(r.gapFrom, down(std::min(p.y, q.y))));
  area.gapTo = static_cast<float>(std::min<double>(r.gapTo, up(std::max(p.y, q.y))));
  if (area.mismatchFrom >= area.mismatchTo || area.gapFrom >= area.gapTo) return std::nullopt;
  return area;
}

// Copies the document's input with only the two plane ranges replaced; the Computation constructor
// rejects an unusable input by throwing, and the application then opens and computes a new
// document. A document without an application parent does nothing.
void CZENPHView::DecomposeArea(const QRectF& viewRect) {
  const std::optional<ParameterRectangle> area = AreaUnder(viewRect);
  if (!area) {
    ShowMessage(this, QStringLiteral("The area holds no part of the score rectangle."));
    return;
  }
  auto* app = qobject_cast<CZENPHApp*>(m_pDocument->parent());
  if (!app) return;
  ComputationInput input = m_pDocument->Input();
  input.scoring.x = ScoreRange{area->mismatchFrom, area->mismatchTo};
  input.scoring.y = ScoreRange{area->gapFrom, area->gapTo};
  std::unique_ptr<Computation> computation;
  try {
    computation = std::make_unique<Computation>(input);
  } catch (const std::exception& e) {
    ShowError(this, QStringLiteral("This area cannot be decomposed: %1.").arg(QString::fromUtf8(e.what())));
    return;
  }
  CZENPHDoc* made = nullptr;
  try {
    made = app->NewDocumentFor(std::move(computation));
  } catch (const Cancelled&) {
    ShowMessage(this, QString::fromLatin1(kCancelledText));
    return;
  } catch (const std::exception& e) {
    ShowError(this, QStringLiteral("The decomposition could not be computed: %1").arg(QString::fromUtf8(e.what())));
    return;
  }
  // A decomposition that stopped short is still shown, with a message saying so.
  if (made && made->Decomposition().Incomplete()) ShowError(this, IncompleteText(made->Decomposition()));
}

const std::vector<Region>& CZENPHView::Regions() const {
  // A static empty vector lets a reference be returned when nothing is computed.
  static const std::vector<Region> kNone;
  return m_pDocument->HasComputation() ? m_pDocument->GetComputation().Result().regions : kNone;
}

// Points into the current computation's result, so it holds only until the document computes
// again.
const DecompositionAgreement* CZENPHView::Agreement() const {
  if (!m_pDocument->HasComputation()) return nullptr;
  const std::optional<DecompositionAgreement>& agreement = m_pDocument->GetComputation().Result().agreement;
  return agreement ? &*agreement : nullptr;
}

PictureOptions CZENPHView::ShownPictureOptions() const {
  PictureOptions options = m_options.Picture();
  // The plane of the decomposition shown (none before the first computation).
  if (m_pDocument->HasComputation()) options.plane = m_pDocument->Input().scoring.plane;
  if (m_options.colourByAgreement) {
    if (const DecompositionAgreement* a = Agreement()) {
      options.agreement = AgreementValues(*a);
      options.agreementSpansData = m_options.agreementSpansData;
    }
  }
  return options;
}

// One over the product of the frame scale and the picture scale, so the tolerance narrows as the
// picture is magnified; 0 without a frame scale.
double CZENPHView::PixelTolerance() const {
  const ParameterRectangle r = m_pDocument->Decomposition().Rectangle();
  return HasFrameScale(r) ? 1.0 / (FrameScale(r) * PictureScale()) : 0.0;
}

// Drawing order matters: white background, the transformed picture, the erased edges while
// computing, the highlighted outline, then the marker disc on top, all in picture coordinates.
void CZENPHView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const bool scaled = Transformed() && PictureScale() != 1.0;
  if (Transformed()) {
    painter.translate(PictureOffset());
    painter.scale(PictureScale(), PictureScale());
  }
  painter.setFont(font());
  const CDecomposition& d = m_pDocument->Decomposition();
  // While a new decomposition is computed the old one stands plain, its
  // edges painted over.
  PictureOptions options = m_bErasing ? PictureOptions{} : ShownPictureOptions();
  options.antialiased = scaled;
  options.thinEdges = zoom_ != 1.0;  // magnified, the edges keep their width
  // The computation's regions serve the fills and the fitted numbers alike.
  const bool usesMap = options.colours || !options.agreement.empty() || (options.numbers && options.fitNumbers);
  DrawDecompositionPicture(painter, d, options, usesMap ? &Regions() : nullptr);
  if (m_bErasing) DrawPolygonEdges(painter, kFrameFillColour, d);
  if (m_nHighlight >= 0) DrawRegionOutline(painter, d, Regions(), m_nHighlight);
  if (m_ptMarker) {
    painter.setPen(QPen(kFrameFillColour, 1));
    painter.setBrush(kMarkerFillColour);
    // A whole-pixel marker uses an integer rectangle, as at 1:1; a fractional one from a zoomed
    // click uses a floating one.
    if (IsWholePixel(*m_ptMarker)) {
      const QPoint p = m_ptMarker->toPoint();
      painter.drawEllipse(QRect(p.x() - 4, p.y() - 4, 8, 8));
    } else {
      painter.drawEllipse(QRectF(m_ptMarker->x() - 4, m_ptMarker->y() - 4, 8, 8));
    }
  }
}

// Middle press starts panning from a global position, unaffected by the pan itself; right press
// starts a rubber band only when there is a computation, the band created once and owned by the
// view; left press queries the point under it.
void CZENPHView::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() == Qt::MiddleButton) {
    panFrom_ = event->globalPosition().toPoint();
    setCursor(Qt::ClosedHandCursor);
    return;
  }
  if (event->button() == Qt::RightButton && m_pDocument->HasComputation()) {
    bandFrom_ = event->position().toPoint();
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->setGeometry(QRect(*bandFrom_, QSize()));
    band_->show();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (Transformed()) {
    QueryAt(ToPicture(event->position()));
  } else {
    OnLButtonDown(event->position().toPoint());
  }
}

// A drag under 6 pixels either way, or holding no part of the rectangle, is dropped silently;
// otherwise a menu offers decomposing the area, and the band stays shown until the menu closes.
void CZENPHView::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::MiddleButton && panFrom_) {
    panFrom_.reset();
    unsetCursor();
    return;
  }
  if (event->button() != Qt::RightButton || !bandFrom_) return;
  // From the pixel pressed to the pixel released, as points.
  const QRectF dragged = QRectF(QPointF(*bandFrom_), QPointF(event->position().toPoint())).normalized();
  bandFrom_.reset();
  if (dragged.width() < 6 || dragged.height() < 6 || !AreaUnder(dragged)) {
    band_->hide();
    return;
  }
  QMenu menu(this);
  QAction* decompose = menu.addAction(QString::fromLatin1(kDecomposeAreaText));
  const std::optional<ParameterRectangle> area = AreaUnder(dragged);
  // The plane's scores: "Mismatch score 0 to 1, gap score 0 to 2" on the default one.
  const Plane plane = m_pDocument->HasComputation() ? m_pDocument->Input().scoring.plane : kMismatchGapPlane;
  QString xName = QString::fromLatin1(ScoreKindName(plane.x));
  xName[0] = xName[0].toUpper();
  decompose->setStatusTip(QStringLiteral("%1 score %2 to %3, %4 score %5 to %6, in a new window")
                              .arg(xName, ScoreText(area->mismatchFrom), ScoreText(area->mismatchTo),
                                   QString::fromLatin1(ScoreKindName(plane.y)), ScoreText(area->gapFrom),
                                   ScoreText(area->gapTo)));
  QAction* chosen = menu.exec(event->globalPosition().toPoint());
  band_->hide();
  if (chosen == decompose) DecomposeArea(dragged);
}

// Panning takes the move over entirely; a rubber-band drag still updates the hover text.
void CZENPHView::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (panFrom_) {
    const QPoint now = event->globalPosition().toPoint();
    PanBy(QPointF(*panFrom_ - now));
    panFrom_ = now;
    return;
  }
  if (bandFrom_ && band_) band_->setGeometry(QRect(*bandFrom_, event->position().toPoint()).normalized());
  const QPointF p = Transformed() ? ToPicture(event->position()) : QPointF(event->position().toPoint());
  emit HoverTextChanged(HoverText(p));
}

void CZENPHView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit HoverTextChanged(QString());
}

// Builds the status text in steps: nothing computed, outside the frame, past the rectangle's upper
// ends, in no region, and finally the region with its score, agreement and counts.
QString CZENPHView::HoverText(const QPointF& p) const {
  const bool inFrame = PixelInFrame(p.x(), p.y());
  if (!m_pDocument->HasComputation()) {
    return inFrame ? QStringLiteral("Nothing computed yet: choose Compute, then Start Compute or Example Demo")
                   : QString();
  }
  const CDecomposition& d = m_pDocument->Decomposition();
  const ParameterRectangle r = d.Rectangle();
  if (!inFrame || !HasFrameScale(r)) return QStringLiteral("Outside the score rectangle");
  const Point at = ParameterAt(r, p);
  const Plane plane = m_pDocument->GetComputation().Input().scoring.plane;  // "MismatchScore:1  GapScore:2"
  const QString scores = QStringLiteral("%1Score:%2  %3Score:%4")
                             .arg(ScoreTitle(plane.x), ScoreText(at.x), ScoreTitle(plane.y), ScoreText(at.y));
  // The frame reaches past the rectangle's upper ends, so a point inside it can still lie outside
  // the parameter space.
  if (at.x > r.mismatchTo || at.y > r.gapTo) {
    return scores + QStringLiteral("  outside the score rectangle: not in the parameter space");
  }
  // What the picture shows there, to a pixel (a sliver the search's
  // tolerance left between regions: the nearest region).
  const std::vector<int> regions = RegionsAt(m_pDocument->GetComputation(), at.x, at.y, PixelTolerance());
  if (regions.empty()) return scores + QStringLiteral("  in none of the %1 listed regions").arg(d.PolygonCount());

  const int k = regions.front();
  const CAlignment& a = d.Polygon(k);
  QString where = QStringLiteral("Region %1 of %2").arg(k + 1).arg(d.PolygonCount());
  if (regions.size() > 1) {
    where += QStringLiteral(" (on its border with %1)").arg(NumberList({regions.begin() + 1, regions.end()}));
  }
  // The counts as the reports write them; the score as the aligner scores.
  const double score = ScoreAt(m_pDocument->GetComputation(), a, at.x, at.y);
  // Match, mismatch and indel are written with twice their pair counts taken off: matchCount 20
  // with pairMatchCount 4 shows Match 12.
  const QString counts =
      QStringLiteral("Match %1, Mismatch %2, Indel %3, Gap %4, Pair Match %5, Pair Mismatch %6, Pair Indel %7")
          .arg(static_cast<int16_t>(a.matchCount - 2 * a.pairMatchCount))
          .arg(static_cast<int16_t>(a.mismatchCount - 2 * a.pairMismatchCount))
          .arg(static_cast<int16_t>(a.indelCount - 2 * a.pairIndelCount))
          .arg(a.gapCount)
          .arg(a.pairMatchCount)
          .arg(a.pairMismatchCount)
          .arg(a.pairIndelCount);
  // The score (and the agreement) first: the counts may run past the window's edge.
  const DecompositionAgreement* agreement = Agreement();
  // Agreement is shown only when the agreement lists the region k.
  const QString agrees = agreement && static_cast<size_t>(k) < agreement->regions.size()
                             ? AgreementText(agreement->regions[static_cast<size_t>(k)])
                             : QString();
  return QStringLiteral("%1   %2, score %3%4: %5").arg(scores, where, ScoreText(score), agrees, counts);
}

void CZENPHView::OnLButtonDown(const QPoint& pixel) { QueryAt(QPointF(pixel)); }

// The marker is painted at once with repaint, before the alignment is computed, so the disc shows
// while the work runs; a failure removes it again.
void CZENPHView::QueryAt(const QPointF& pixel) {
  if (!PixelInFrame(pixel.x(), pixel.y())) return;
  CZENPHDoc* doc = m_pDocument;
  if (!doc->HasComputation()) return;
  const CDecomposition& d = doc->Decomposition();
  const ParameterRectangle r = d.Rectangle();
  const Point p = ParameterAt(r, pixel);
  if (p.x > r.mismatchTo || p.y > r.gapTo) {
    ShowMessage(this, QString::fromLatin1(kNotInParameterSpaceText));
    return;
  }

  m_ptMarker = pixel;
  repaint();
  QString report;
  QString annotated;
  int region = -1;
  bool sameRows = true;
  double score = 0.0;
  try {
    Computation& computation = doc->GetComputation();
    const PointResult result = computation.AlignAt(p.x, p.y);
    report = ToQString(PointReportText(computation, result));
    annotated = ToQString(PointAnnotatedText(computation, result));
    score = result.score;
    // RegionOfAlignment gives -1 when the alignment found is in no listed region; sameRows then
    // stays true and is not used.
    region = RegionOfAlignment(d, result.record);
    if (region >= 0) {
      const AlignedRows& listed = d.Polygon(region).rows;
      sameRows = listed.topRow == result.record.rows.topRow && listed.bottomRow == result.record.rows.bottomRow;
    }
  } catch (const std::exception& e) {
    m_ptMarker.reset();
    update();
    ShowError(this, QStringLiteral("The alignment could not be computed: %1").arg(QString::fromUtf8(e.what())));
    return;
  }
  const std::vector<int> at = RegionsAt(doc->GetComputation(), p.x, p.y, PixelTolerance());
  // The found alignment's region is outlined; failing that, the first region at the point within a
  // pixel.
  m_nHighlight = region >= 0 ? region : (at.empty() ? -1 : at.front());
  repaint();
  CResultDlg dialog(report, this);
  dialog.SetRegionText(RegionLineText(region, at, d.PolygonCount(), sameRows));
  dialog.SetScoreText(ScoreHereText(score));
  dialog.SetAnnotatedText(annotated);
  // Beside the outlined region (or the point), not over it.
  QRect avoid(pixel.toPoint() - QPoint(6, 6), QSize(13, 13));
  if (m_nHighlight >= 0) {
    const std::vector<Point>& hull = Regions()[static_cast<size_t>(m_nHighlight)].vertices;
    for (const Point& q : hull) {
      const PixelPoint c = ParameterToPixel(r, q.x, q.y);
      avoid |= QRect(QPoint(c.x, c.y), QSize(1, 1));
    }
  }
  const QRect onView = QRectF(PictureOffset() + avoid.topLeft() * PictureScale(), avoid.size() * PictureScale())
                           .toAlignedRect()
                           .intersected(rect());
  const QRect global(mapToGlobal(onView.topLeft()), onView.size());
  if (const QScreen* screen = this->screen()) {
    // The frame around the dialog: as the window system adds it, roughly.
    const QSize outer = dialog.size() + QSize(16, 40);
    dialog.move(PlaceBeside(outer, global, screen->availableGeometry()));
  }
  // Modal: the marker and outline stay until the dialog closes.
  dialog.exec();
  // Painting the disc over: the next paint draws the frame and edges without it.
  m_ptMarker.reset();
  m_nHighlight = -1;
  update();
}

// Only an accepted dialog has built a computation to take.
void CZENPHView::OnStartCompute() {
  CInputDlg dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  RunComputation(dialog.TakeComputation());
}

void CZENPHView::OnExampleDemo() {
  CExampleDemoDlg dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  RunComputation(dialog.TakeComputation());
}

// Changing scores starts from the current computation's input, so it needs one.
void CZENPHView::OnChangeScores() {
  if (!m_pDocument->HasComputation()) {
    ShowMessage(this, QString::fromLatin1(kNothingComputedText));
    return;
  }
  ChangeScoresDialog dialog(m_pDocument->Input(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  RunComputation(dialog.TakeComputation());
}

// repaint paints at once, before Compute starts, drawing the old picture plain with its edges
// painted over. Idle's destructor clears the status text on every way out, exceptions and early
// returns included.
void CZENPHView::RunComputation(std::unique_ptr<Computation> computation) {
  m_bErasing = true;
  repaint();
  emit HoverTextChanged(QString::fromLatin1(kComputingText));
  struct Idle {  // "Ready" again however the run ends
    CZENPHView* view;
    ~Idle() { emit view->HoverTextChanged(QString()); }
  } idle{this};
  try {
    m_pDocument->Compute(std::move(computation), this);
  } catch (const Cancelled&) {
    m_bErasing = false;  // the old picture comes back as it was
    update();
    ShowMessage(this, QString::fromLatin1(kCancelledText));
    return;
  } catch (const std::exception& e) {
    m_bErasing = false;
    update();
    ShowError(this, QStringLiteral("The decomposition could not be computed: %1").arg(QString::fromUtf8(e.what())));
    return;
  }
  m_bErasing = false;
  update();
  if (m_pDocument->Decomposition().Incomplete()) ShowError(this, IncompleteText(m_pDocument->Decomposition()));
}

// The function built here lets the dialog ask for other formats later; it reads the document's
// computation, and is left empty when nothing is computed.
void CZENPHView::OnViewAllAlignment() {
  const CZENPHDoc* doc = m_pDocument;
  const QString text = doc->HasComputation() ? ToQString(AllAlignmentsText(doc->GetComputation()))
                                             : QString::fromLatin1(kNothingComputedText);
  CAllAlignmentDlg::AlignmentsText alignments;
  if (doc->HasComputation()) {
    alignments = [doc](AlignmentFormat format) { return AllAlignmentsFormatText(doc->GetComputation(), format); };
  }
  CAllAlignmentDlg dialog(text, this, std::move(alignments));
  dialog.exec();
}

void CZENPHView::OnExportPicture() {
  if (!m_pDocument->HasComputation()) {
    ShowMessage(this, QString::fromLatin1(kNothingToExportText));
    return;
  }
  // The document's file base name, or its title when unsaved, names the export.
  const QString name = m_pDocument->PathName().isEmpty() ? m_pDocument->Title()
                                                         : QFileInfo(m_pDocument->PathName()).completeBaseName();
  // The boxes start as the view shows the picture, at 1:1 in the view's font
  // with the click instructions; the dialog may change those for publication.
  const DecompositionAgreement* agreement = Agreement();
  ExportPictureDialog dialog(this, name, ShownPictureOptions(),
                             agreement ? AgreementValues(*agreement) : std::vector<double>{});
  if (dialog.exec() != QDialog::Accepted || dialog.Path().isEmpty()) return;
  if (dialog.IsWebPage()) {
    ExportWebPage(dialog.Path());
    return;
  }
  ExportPicture(dialog.Path(), dialog.Format(), dialog.Options());
}

// Only write and input errors are reported here, returning false; other exceptions pass to the
// caller.
bool CZENPHView::ExportWebPage(const QString& path) {
  if (!m_pDocument->HasComputation()) {
    ShowMessage(this, QString::fromLatin1(kNothingToExportText));
    return false;
  }
  try {
    WriteFileAtomically(ToFilePath(path), DecompositionHtmlText(m_pDocument->GetComputation()));
  } catch (const WriteError& e) {
    ShowError(this, MessageOf(e));
    return false;
  } catch (const InputError& e) {
    ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

// Draws the picture as exported with the given options and the view's font, then writes its text
// atomically; only write errors are caught.
bool CZENPHView::ExportPicture(const QString& path, PictureFormat format, const PictureOptions& options) {
  if (!m_pDocument->HasComputation()) {
    ShowMessage(this, QString::fromLatin1(kNothingToExportText));
    return false;
  }
  try {
    WriteFileAtomically(ToFilePath(path), DecompositionPicture(format, m_pDocument->Decomposition(), font(), options,
                                                               &Regions())
                                              .toStdString());
  } catch (const WriteError& e) {
    ShowError(this, MessageOf(e));
    return false;
  }
  return true;
}

void CZENPHView::OnHelpTopic() {
  CHelpDlg dialog(this);
  dialog.exec();
}

}  // namespace zenphal
