// The view's additions around the plain picture: the View toggles
// (region numbers, colours, axis values, fitting the window) and their
// settings, the status bar under the mouse, the outlined region and its line
// in the Result dialog, resizable report dialogs, the input dialog's reading
// of the Help page's form, and a new user's walk from the Help page to the
// alignment at a clicked point.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>
#include <set>

#include "app/all_alignment_dlg.h"
#include "app/application.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/dialog_builder.h"
#include "app/document.h"
#include "app/help_dlg.h"
#include "app/input_dlg.h"
#include "app/main_frame.h"
#include "app/messages.h"
#include "app/report_dlg.h"
#include "app/view.h"
#include "app/view_area.h"
#include "app/view_options.h"
#include "computation/outputs.h"
#include "computation/region_query.h"
#include "formats/help_form.h"
#include "formats/score_text.h"
#include "gui/gui_test_support.h"
#include "render/decomposition_picture.h"
#include "render/frame_mapping.h"
#include "render/picture_export.h"
#include "render/number_placement.h"
#include "render/picture_labels.h"
#include "render/regions.h"

using namespace zenphal;
using namespace zenphal::testing;

namespace {

// Converting both sides of a comparison to one pixel format makes images equal whatever format
// grab or export produced.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// A view of the document on its own, at the picture's size plus a margin, as
// it paints itself.
QImage StandaloneView(CZENPHDoc* doc, const ViewOptions& options, QSize size = {}) {
  // A separate view of the same document, so the state of the test's own window cannot change the
  // image.
  CZENPHView view(doc);
  view.SetOptions(options);
  // Without a size, the view is the picture size plus 20 pixels each way.
  view.resize(size.isValid() ? size : view.PictureSize() + QSize(20, 20));
  return Rgb(view.grab().toImage());
}

// Expected texts are formatted with the application's own score formatter, so they match however
// it rounds.
QString ScoreText(float v) {
  std::string text;
  AppendScoreText(v, text);
  return QString::fromStdString(text);
}

void MoveMouse(QWidget* view, QPoint at) {
  // A synthetic move with no buttons is sent straight to the widget; no real cursor moves. The
  // global position is derived with mapToGlobal.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
}

// The "<pre>" examples of the Help page, after the sub-heading that names each.
QString HelpExample(const QString& heading) {
  // Reads the Help page's HTML from the resource and takes the first <pre> block after the
  // heading.
  QFile page(QString::fromLatin1(kHelpPageResource));
  if (!page.open(QIODevice::ReadOnly)) return {};
  const QString html = QString::fromUtf8(page.readAll());
  const qsizetype at = html.indexOf(heading);
  // An empty string means the heading is missing. Callers treat that as a failure.
  if (at < 0) return {};
  // The lazy ".*?" with DotMatchesEverythingOption reaches across lines but stops at the nearest
  // "</pre>". If no block follows the heading, the capture is empty and so is the result.
  const QRegularExpressionMatch pre = QRegularExpression(QStringLiteral("<pre>(.*?)</pre>"),
                                                         QRegularExpression::DotMatchesEverythingOption)
                                          .match(html, at);
  QTextDocument text;
  // Wrapping the capture in <pre> again keeps its spaces and line breaks. QTextDocument then drops
  // any tags and decodes entities in the plain text.
  text.setHtml(QStringLiteral("<pre>") + pre.captured(1) + QStringLiteral("</pre>"));
  return text.toPlainText();
}

// A pixel well inside a region: the centroid of the largest one.
QPoint InnerPixel(const CDecomposition& d, int* region = nullptr) {
  int best = 0;
  // Starting below zero lets the first polygon win even if its area is zero, so some region is
  // always chosen.
  double bestArea = -1;
  for (int i = 0; i < d.PolygonCount(); ++i) {
    double area = 0;
    const auto c = PolygonCentroid(d.Polygon(i).edges);
    for (const Edge& e : d.Polygon(i).edges) {
      // Adds the triangle from the centroid to each edge, half the absolute cross product, so the
      // sum is the polygon's area when it is convex.
      area += std::abs((e.x1 - c->x) * (e.y2 - c->y) - (e.y1 - c->y) * (e.x2 - c->x)) / 2;
    }
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  // The region's index is optional output; the pixel is the centroid of that largest polygon,
  // mapped to pixels.
  if (region) *region = best;
  const auto c = PolygonCentroid(d.Polygon(best).edges);
  const PixelPoint p = ParameterToPixel(d.Rectangle(), c->x, c->y);
  return {p.x, p.y};
}

// The two rows at the end of a point report or a report block.
QStringList RowsOf(const QString& report) {
  // Splits on CRLF and keeps the last two lines. Example: "MatchScore:1\r\nA|\r\nA|" gives "A|"
  // and "A|".
  const QStringList lines = report.split(QStringLiteral("\r\n"));
  return lines.mid(lines.size() - 2);
}

}  // namespace

// Each test gets a new started application with one document window, created in init and destroyed
// in cleanup.
class ViewTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    s_ = std::make_unique<StartedApplication>();
  }
  void cleanup() { s_.reset(); }

  void TogglesStartOffAndAreKeptBetweenRuns() {
    for (int id : {kIdViewRegionNumbers, kIdViewColourRegions, kIdViewAxisValues, kIdViewFitPicture}) {
      QAction* toggle = s_->frame->Command(id);
      QVERIFY(toggle && toggle->isCheckable());
      QVERIFY(!toggle->isChecked());
    }
    // The view starts with default options, the same as all four toggles being unchecked.
    QCOMPARE(s_->view->Options(), ViewOptions{});
    // Every window follows, and the settings keep the state.
    s_->frame->Command(kIdWindowNew)->trigger();
    QCOMPARE(s_->frame->Frames().size(), 2);
    s_->frame->Command(kIdViewRegionNumbers)->trigger();
    s_->frame->Command(kIdViewAxisValues)->trigger();
    for (CChildFrame* frame : s_->frame->Frames()) {
      QVERIFY(frame->GetView()->Options().regionNumbers);
      QVERIFY(frame->GetView()->Options().axisValues);
      QVERIFY(!frame->GetView()->Options().colourRegions);
    }
    QSettings settings(QString::fromLatin1(kSettingsCompany), QString::fromLatin1(kSettingsApplication));
    // Each toggle is stored under "View/" followed by the menu text without its ampersand.
    QCOMPARE(settings.value(QStringLiteral("View/Region Numbers")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("View/Colour Regions")).toBool(), false);
    // Ending the first application before another starts means the second instance reads the
    // toggles back from settings alone.
    s_->app.reset();
    CZENPHApp again;
    again.InitInstance({});
    QVERIFY(again.MainFrame()->Command(kIdViewRegionNumbers)->isChecked());
    QVERIFY(again.MainFrame()->Command(kIdViewAxisValues)->isChecked());
    QVERIFY(!again.MainFrame()->Command(kIdViewColourRegions)->isChecked());
    ViewOptions expected;
    expected.regionNumbers = true;
    expected.axisValues = true;
    QCOMPARE(again.MainFrame()->ActiveFrame()->GetView()->Options(), expected);
  }

  void TogglesOffGiveThePlainPicture() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const QImage plain = StandaloneView(s_->doc, {});
    // Exactly the export without options, at 1:1, however the toggles went.
    const QImage exported = Rgb(DecompositionImage(s_->doc->Decomposition(), s_->view->font(), PictureOptions{}));
    // The top-left crop of the view's grab equals the export at 1:1. The view paints the picture
    // from its origin, with the 20-pixel margin to the right and below.
    QCOMPARE(plain.copy(QRect(QPoint(0, 0), exported.size())), exported);
    ViewOptions all{true, true, true, false};
    // Turning options on and back to the defaults must leave no trace. The grabs are compared at
    // the live view's size so both images have the same size.
    s_->view->SetOptions(all);
    s_->view->SetOptions({});
    QCOMPARE(Rgb(s_->view->grab().toImage()), StandaloneView(s_->doc, {}, s_->view->size()));
  }

  void RegionNumbersAreTheExportsNumbers() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    ViewOptions numbers;
    numbers.regionNumbers = true;
    const QImage shown = StandaloneView(s_->doc, numbers);
    const QImage plain = StandaloneView(s_->doc, {});
    PictureOptions exportNumbers;
    exportNumbers.numbers = true;
    exportNumbers.fitNumbers = true;  // where they fit, as Export Picture writes them
    const QImage exported = Rgb(DecompositionImage(d, s_->view->font(), exportNumbers));
    QCOMPARE(shown.copy(QRect(QPoint(0, 0), exported.size())), exported);
    // The labels of `zenphal-cli --label`: one per polygon, "1" to "26" in
    // the report's order, at the centroids.
    const std::vector<PictureLabel> labels = RegionNumberLabels(s_->view->fontMetrics(), d);
    QCOMPARE(int(labels.size()), d.PolygonCount());
    const std::vector<PictureLabel> cliLabels = DecompositionLabels(s_->view->fontMetrics(), d);
    for (int i = 0; i < d.PolygonCount(); ++i) {
      QCOMPARE(labels[i].text, QString::number(i + 1));
      QCOMPARE(cliLabels[i].box, labels[i].box);
    }
    // What the view changed lies in the placed numbers' boxes and on the lines
    // that lead to them.
    const std::vector<PlacedNumber> placed = PlaceRegionNumbers(s_->view->fontMetrics(), d, RegionsOf(d), QTransform(),
                                                                QRectF(kFrameLeft, kFrameTop, kFrameSide, kFrameSide));
    QVERIFY(!placed.empty());
    // Projects p onto the segment, clamping t to [0, 1], and accepts points within 3 pixels.
    // Example: for (0,0)–(10,0) and p = (12,1), t = 1.2 clamps to 1, q = (10,0), and the distance
    // √5 ≈ 2.24 counts as near. A zero-length line measures from p1.
    const auto nearLine = [](const QLineF& line, QPointF p) {
      const QPointF d = line.p2() - line.p1();
      const double len2 = QPointF::dotProduct(d, d);
      const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - line.p1(), d) / len2, 0.0, 1.0) : 0.0;
      const QPointF q = line.p1() + t * d;
      return std::hypot(p.x() - q.x(), p.y() - q.y()) <= 3.0;
    };
    int changed = 0;
    // Every pixel that differs from the plain picture must lie in a number's box grown by 2
    // pixels, or near the leader line of a number placed outside its region.
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (shown.pixel(x, y) == plain.pixel(x, y)) continue;
        ++changed;
        bool inLabel = false;
        for (const PlacedNumber& p : placed) {
          inLabel |= p.box.adjusted(-2, -2, 2, 2).contains(QPointF(x, y)) || (!p.inside && nearLine(p.leader, QPointF(x, y)));
        }
        if (!inLabel) QFAIL(qPrintable(QStringLiteral("pixel %1,%2 outside the numbers").arg(x).arg(y)));
      }
    }
    QVERIFY(changed > 0);
  }

  void ColourRegionsTellNeighboursApart() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    const std::vector<Region>& map = s_->view->Regions();
    // RegionColours gives each region an index into the region palette, which is checked below.
    const std::vector<int> regionColours = RegionColours(map);
    QCOMPARE(int(map.size()), d.PolygonCount());
    // Seven distinct colours, none the frame's grey or white.
    std::set<QRgb> palette;
    // The palette's colours must be distinct, so the set has as many entries as the palette.
    for (int c = 0; c < kRegionPaletteSize; ++c) palette.insert(RegionFillColour(c).rgb());
    QCOMPARE(int(palette.size()), kRegionPaletteSize);
    QVERIFY(!palette.count(kFrameFillColour.rgb()) && !palette.count(qRgb(255, 255, 255)));
    int borders = 0;
    // Every pair of neighbours must have different colours. The relation must be symmetric, each
    // region listed exactly once among its neighbour's neighbours.
    for (int i = 0; i < int(map.size()); ++i) {
      QVERIFY(regionColours[i] >= 0 && regionColours[i] < kRegionPaletteSize);
      for (int j : map[i].neighbours) {
        ++borders;
        QVERIFY2(regionColours[i] != regionColours[j], qPrintable(QStringLiteral("regions %1 and %2").arg(i + 1).arg(j + 1)));
        QVERIFY(std::count(map[j].neighbours.begin(), map[j].neighbours.end(), i) == 1);
      }
    }
    // Each adjacency is counted once from each side, and a connected map of n regions has at least
    // n − 1 adjacencies, hence at least 2(n − 1).
    QVERIFY(borders >= 2 * (d.PolygonCount() - 1));  // a connected map

    ViewOptions colours;
    colours.colourRegions = true;
    const QImage shown = StandaloneView(s_->doc, colours);
    PictureOptions exportColours;
    exportColours.colours = true;
    const QImage exported = Rgb(DecompositionImage(d, s_->view->font(), exportColours));
    QCOMPARE(shown.copy(QRect(QPoint(0, 0), exported.size())), exported);
    // Each region's centroid shows its colour; the edges stay black.
    int checked = 0;
    for (int i = 0; i < d.PolygonCount(); ++i) {
      const auto centre = PolygonCentroid(d.Polygon(i).edges);
      const PixelPoint p = ParameterToPixel(d.Rectangle(), centre->x, centre->y);
      const QRgb c = shown.pixel(p.x, p.y);
      if (c == qRgb(0, 0, 0)) continue;  // a sliver: the centroid is on an edge
      QCOMPARE(c, RegionFillColour(regionColours[i]).rgb());
      ++checked;
      // The first end of every edge of a coloured region must be black.
      for (const Edge& e : d.Polygon(i).edges) {
        const PixelPoint a = ParameterToPixel(d.Rectangle(), e.x1, e.y1);
        QCOMPARE(shown.pixel(a.x, a.y), qRgb(0, 0, 0));
      }
    }
    // Slivers are skipped, but more than half of the regions must be checked.
    QVERIFY(checked > d.PolygonCount() / 2);
  }

  void OriginLabelAndAxisValues() {
    // Ranges from 0: the usual "(0,0)"; from elsewhere: their lower ends.
    QCOMPARE(OriginLabelText(CDecomposition()), QStringLiteral("(0,0)"));
    ComputationInput inner = SmallInput(1.5f, 3.0f);
    inner.scoring.x.from = 0.5f;
    inner.scoring.y.from = 1.0f;
    s_->doc->Compute(BuildComputation(inner), s_->view);
    // With the ranges moved to 0.5 and 1.0, the label shows their lower ends instead of "(0,0)".
    QCOMPARE(OriginLabelText(s_->doc->Decomposition()), QStringLiteral("(0.500,1)"));

    // [0, 10] x [0, 5]: ticks every 2, the part above the image hatched and named.
    s_->doc->Compute(BuildComputation(SmallInput(10.0f, 5.0f)), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    QCOMPARE(OriginLabelText(d), QStringLiteral("(0,0)"));
    const QFontMetrics metrics = s_->view->fontMetrics();
    QStringList gapTicks, mismatchTicks;
    for (const AxisTick& t : AxisTicks(metrics, d)) (t.gapAxis ? gapTicks : mismatchTicks) << t.label.text;
    // Ticks stop short of both ends of each range: none at 0, none at 5 on the gap axis, none at
    // 10 on the mismatch axis.
    QCOMPARE(gapTicks, (QStringList{"2", "4"}));
    QCOMPARE(mismatchTicks, (QStringList{"2", "4", "6", "8"}));
    for (const AxisTick& t : AxisTicks(metrics, d)) {
      // A gap tick's pixel is the y that ParameterToPixel gives for its value.
      if (t.gapAxis) QCOMPARE(t.pixel, ParameterToPixel(d.Rectangle(), 0, float(t.value)).y);
    }
    QStringList values;
    for (const PictureLabel& l : AxisValueLabels(metrics, d)) values << l.text;
    QCOMPARE(values.mid(0, 3), (QStringList{"0", "5", "10"}));  // gap from, gap to, mismatch to
    const QRect unused = UnusedFrameRect(d);
    // For this flat range the part of the square frame above the image spans pixels 101 to 599
    // across and 51 to 299 down.
    QCOMPARE(unused, QRect(QPoint(101, 51), QPoint(599, 299)));

    ViewOptions axis;
    axis.axisValues = true;
    const QImage shown = StandaloneView(s_->doc, axis);
    const QImage plain = StandaloneView(s_->doc, {});
    // The picture keeps its size; the hatching fills the part above the image.
    QCOMPARE(DecompositionPictureSize(metrics, PictureOptions{false, false, false, true}.HasValueRow()),
             DecompositionPictureSize(metrics));
    int hatch = 0;
    // Counts pixels of the hatch grey (150, 150, 150) inside the unused rectangle.
    for (int y = unused.top(); y <= unused.bottom(); ++y) {
      for (int x = unused.left(); x <= unused.right(); ++x) hatch += shown.pixel(x, y) == qRgb(150, 150, 150);
    }
    QVERIFY2(hatch > 1000, qPrintable(QString::number(hatch)));
    // The image below the unused part is compared pixel by pixel and must be unchanged by the axis
    // values.
    for (int y = 302; y < 548; ++y) {  // the image itself is as it was
      for (int x = 102; x < 598; ++x) {
        if (shown.pixel(x, y) != plain.pixel(x, y)) QFAIL(qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      }
    }
    PictureOptions exportAxis;
    exportAxis.axisValues = true;
    const QByteArray svg = DecompositionSvg(d, s_->view->font(), exportAxis);
    // The SVG export with axis values also carries the unused part's text.
    QVERIFY(svg.contains(kUnusedFrameText));
    // A square range leaves nothing unused.
    s_->doc->Compute(BuildComputation(SmallInput()), s_->view);
    QVERIFY(UnusedFrameRect(s_->doc->Decomposition()).isEmpty());
  }

  void StatusBarShowsWhatIsUnderTheMouse() {
    // Before anything is computed, any point of the view reports that nothing is computed yet.
    MoveMouse(s_->view, QPoint(350, 300));
    QVERIFY(s_->child->MessageText().startsWith(QStringLiteral("Nothing computed yet")));
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    // A point inside the largest region.
    int inner = -1;
    const QPoint pixel = InnerPixel(d, &inner);
    MoveMouse(s_->view, pixel);
    const QString text = s_->child->MessageText();
    const Point p = PixelToParameter(d.Rectangle(), pixel.x(), pixel.y());
    // AlignAt gives the alignment at the parameter point; its region must be the largest polygon
    // InnerPixel chose.
    const PointResult at = s_->doc->GetComputation().AlignAt(p.x, p.y);
    const int k = RegionOfAlignment(d, at.record) + 1;
    QCOMPARE(k, inner + 1);
    // The message starts with both scores, the region's number out of 26, and the point's score,
    // all formatted with ScoreText.
    QVERIFY2(text.startsWith(QStringLiteral("MismatchScore:%1  GapScore:%2   Region %3 of 26, score %4: ")
                                 .arg(ScoreText(p.x), ScoreText(p.y))
                                 .arg(k)
                                 .arg(ScoreText(float(at.score)))),
             qPrintable(text));
    // At (1, 1) four regions meet.
    MoveMouse(s_->view, QPoint(350, 300));
    QVERIFY2(s_->child->MessageText().contains(QStringLiteral("(on its border with")), qPrintable(s_->child->MessageText()));
    // text still holds the message at the inner pixel, so the counts are checked against the
    // report of that point, not the border point.
    const QString report = ToQString(PointReportText(s_->doc->GetComputation(), at));
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("Match Number:(\\d+)\r\nMismatch Number:(\\d+)")).match(report);
    QVERIFY(text.contains(QStringLiteral("Match %1, Mismatch %2,").arg(counts.captured(1), counts.captured(2))));
    QVERIFY2(text.endsWith(QStringLiteral(", Pair Indel %1").arg(at.record.pairIndelCount)), qPrintable(text));
    // Outside the frame, and leaving the view.
    MoveMouse(s_->view, QPoint(50, 300));
    // Pixel (50, 300) is left of the frame.
    QCOMPARE(s_->child->MessageText(), QStringLiteral("Outside the score rectangle"));
    QEvent leave(QEvent::Leave);
    // Leaving the view puts "Ready" back into the pane.
    QCoreApplication::sendEvent(s_->view, &leave);
    QCOMPARE(s_->child->MessageText(), QStringLiteral("Ready"));

    // Above a flat rectangle: not in the parameter space.
    s_->doc->Compute(BuildComputation(SmallInput(10.0f, 5.0f)), s_->view);
    // The unused rectangle's 500 pixels across hold 0 to 10 and its 250 pixels down hold gap 5 to
    // 10, 50 pixels a unit. So x = 350 gives 250 / 50 = 5, and y = 200, 100 pixels above 300,
    // gives 5 + 2 = 7, past the gap range's end.
    MoveMouse(s_->view, QPoint(350, 200));
    QVERIFY2(s_->child->MessageText().startsWith(QStringLiteral("MismatchScore:5  GapScore:7")), qPrintable(s_->child->MessageText()));
    QVERIFY(s_->child->MessageText().endsWith(QStringLiteral("not in the parameter space")));
  }

  void HoverOnABorderNamesBothRegions() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    const std::vector<Region>& map = s_->view->Regions();
    // The middle of a shared side of two regions, in pixels.
    for (int i = 0; i < int(map.size()); ++i) {
      for (int j : map[i].neighbours) {
        const auto& hull = map[i].vertices;
        for (size_t a = 0; a < hull.size(); ++a) {
          const Point p = hull[a], q = hull[(a + 1) % hull.size()];
          const Point mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
          // Keeps only midpoints where RegionsAt, with a tolerance of 1e-4, finds exactly this
          // pair, in ascending order.
          const std::vector<int> at = RegionsAt(s_->doc->GetComputation(), mid.x, mid.y, 1e-4);
          if (at.size() != 2 || at[0] != std::min(i, j) || at[1] != std::max(i, j)) continue;
          const PixelPoint pixel = ParameterToPixel(d.Rectangle(), mid.x, mid.y);
          // HoverText is asked at the midpoint's pixel. Rounding to a pixel can move off the
          // border, so sides whose text names no border are skipped.
          const QString text = s_->view->HoverText(QPointF(pixel.x, pixel.y));
          if (!text.contains(QStringLiteral("border"))) continue;
          QVERIFY2(text.contains(QStringLiteral("Region %1 of 26 (on its border with %2), score ")
                                     .arg(std::min(i, j) + 1)
                                     .arg(std::max(i, j) + 1)),
                   qPrintable(text));
          // One border named correctly is enough.
          return;
        }
      }
    }
    QFAIL("no border found");
  }

  void ClickOutlinesTheRegionAndNamesIt() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    const CDecomposition& d = s_->doc->Decomposition();
    int k = -1;
    const QPoint pixel = InnerPixel(d, &k);
    const Point p = PixelToParameter(d.Rectangle(), pixel.x(), pixel.y());
    const PointResult at = s_->doc->GetComputation().AlignAt(p.x, p.y);
    QCOMPARE(RegionOfAlignment(d, at.record), k);
    QString line, report;
    int highlighted = -2;
    QImage during;
    {
      // The handler runs while the modal dialog is open, so the highlight and the grab taken here
      // show the view during the dialog.
      OnModal<CResultDlg> result([&](CResultDlg* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Result"));
        line = dialog->RegionText();
        report = dialog->Text();
        highlighted = s_->view->HighlightedRegion();
        during = Rgb(s_->view->grab().toImage());
        dialog->accept();
      });
      // OnLButtonDown is called directly with the pixel, with no mouse event.
      s_->view->OnLButtonDown(pixel);
      QVERIFY(result.handled());
    }
    QCOMPARE(highlighted, k);
    QVERIFY2(line == QStringLiteral("Region %1 of 26: \"The %1 optimal alignment is:\" in View All Alignment").arg(k + 1) ||
                 line == QStringLiteral("Region %1 of 26: \"The %1 optimal alignment is:\" (same score, gaps elsewhere)").arg(k + 1),
             qPrintable(line));
    // The report itself is the plain one, and its rows are those of block k.
    QCOMPARE(report, ToQString(PointReportText(s_->doc->GetComputation(), at)));
    const QString all = ToQString(AllAlignmentsText(s_->doc->GetComputation()));
    const QString heading = QStringLiteral("The %1 optimal alignment is:").arg(k + 1);
    QVERIFY(all.contains(heading));
    // The block runs from its heading to the next one, for k + 2. Trailing CRLFs are trimmed so
    // the last two lines are alignment rows.
    QString block = all.mid(all.indexOf(heading));
    const qsizetype next = block.indexOf(QStringLiteral("The %1 optimal alignment is:").arg(k + 2));
    if (next > 0) block = block.left(next);
    while (block.endsWith(QStringLiteral("\r\n"))) block.chop(2);
    // The rows must match the block's exactly when the line says the alignment is in View All
    // Alignment, and differ otherwise.
    QCOMPARE(RowsOf(block) == RowsOf(report), line.endsWith(QStringLiteral("in View All Alignment")));
    // The outline is drawn along the region's hull while the dialog is open.
    const auto& hull = s_->view->Regions()[k].vertices;
    int outlined = 0;
    // Counts hull vertices whose pixel shows the highlight colour; at least half must.
    for (const Point& p : hull) {
      const PixelPoint c = ParameterToPixel(d.Rectangle(), p.x, p.y);
      outlined += during.pixel(c.x, c.y) == kRegionHighlightColour.rgb();
    }
    QVERIFY2(outlined >= int(hull.size()) / 2, qPrintable(QString::number(outlined)));
    // Once the dialog is closed the highlight is cleared, -1, and the picture changes back.
    QCOMPARE(s_->view->HighlightedRegion(), -1);
    QVERIFY(Rgb(s_->view->grab().toImage()) != during);

    // Index 2 is "Region 3". Its own index is left out of the neighbour list, so {1, 2, 6} names 2
    // and 7.
    QCOMPARE(RegionLineText(2, {1, 2, 6}, 9),
             QStringLiteral("Region 3 of 9 (on its border with 2 and 7): \"The 3 optimal alignment is:\" in View All Alignment"));
    // With only its own index, there is no border clause; false gives the "gaps elsewhere" ending.
    QCOMPARE(RegionLineText(2, {2}, 9, false),
             QStringLiteral("Region 3 of 9: \"The 3 optimal alignment is:\" (same score, gaps elsewhere)"));
    // Index -1 means no single region: the line names the bordering regions, 2 and 3.
    QCOMPARE(RegionLineText(-1, {1, 2}, 9),
             QStringLiteral("On the border of regions 2 and 3 of 9: another alignment as good as theirs here, not listed"));
  }

  void FitScalesThePictureAndSmallWindowsScroll() {
    s_->doc->Compute(BuildComputation(TrnaInput()), s_->view);
    ViewArea* area = s_->child->GetViewArea();
    // 1:1 in a window smaller than the plot: scroll bars over the whole picture.
    s_->child->resize(400, 300);
    QCoreApplication::processEvents();
    // At 1:1 the view is no smaller than the picture, so the area scrolls once the window is
    // smaller than it.
    QCOMPARE(s_->view->minimumSize(), s_->view->PictureSize());
    QVERIFY(area->horizontalScrollBar()->maximum() > 0);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QCOMPARE(s_->view->PictureScale(), 1.0);

    // Fitted: the view fills the area, the picture scaled to it, no scroll bars.
    s_->frame->Command(kIdViewFitPicture)->trigger();
    QCoreApplication::processEvents();
    QVERIFY(s_->view->Options().fitPicture);
    // Fitted, the view matches the viewport exactly, leaving nothing to scroll.
    QCOMPARE(s_->view->size(), area->viewport()->size());
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    const double s = s_->view->PictureScale();
    QVERIFY2(s < 1.0 && s > 0.2, qPrintable(QString::number(s)));
    // A click where the picture's (350, 300) is shown asks for about (1, 1).
    const QPointF shown = s_->view->PictureOffset() + QPointF(350, 300) * s;
    QCOMPARE(s_->view->ToPicture(shown), QPointF(350, 300));
    QString report;
    {
      OnModal<CResultDlg> result([&](CResultDlg* dialog) {
        report = dialog->Text();
        dialog->accept();
      });
      QTest::mouseClick(s_->view, Qt::LeftButton, Qt::NoModifier, shown.toPoint());
      QVERIFY(result.handled());
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("MismatchScore:([0-9.]+)\r\nIndelScore:[0-9.]+\r\nGapScore:([0-9.]+)"))
            .match(report);
    QVERIFY2(m.hasMatch(), qPrintable(report));
    // A margin of 0.02 allows for rounding the click to a whole pixel.
    QVERIFY(qAbs(m.captured(1).toDouble() - 1.0) < 0.02 && qAbs(m.captured(2).toDouble() - 1.0) < 0.02);
    // Larger windows scale it up.
    s_->child->resize(1600, 1200);
    QCoreApplication::processEvents();
    QVERIFY(s_->view->PictureScale() > s);
    // Back to 1:1: the plain picture again.
    s_->frame->Command(kIdViewFitPicture)->trigger();
    QCOMPARE(s_->view->PictureScale(), 1.0);
    QCOMPARE(s_->view->PictureOffset(), QPointF(0, 0));
  }

  void ReportDialogsOpenAtTheirSizeAndResize() {
    CResultDlg result(QStringLiteral("MatchScore:1\r\nA|\r\nA|"));
    result.show();
    const DialogUnits units(result.font());
    // The dialog opens at 298 by 214 dialog units.
    QCOMPARE(result.size(), units.Size(298, 214));
    QVERIFY(result.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(result.isSizeGripEnabled());
    QVERIFY(result.maximumSize().width() > 4000);
    QWidget* edit = FindControl(&result, kIdReportEdit);
    QWidget* ok = FindControl(&result, kIdOk);
    QCOMPARE(edit->geometry(), units.Rect(7, 7, 284, 175));
    QCOMPARE(ok->geometry(), units.Rect(121, 193, 50, 14));
    auto* line = result.findChild<QLabel*>(QStringLiteral("regionLine"));
    // The region line lies between the edit box and OK.
    QVERIFY(line && line->geometry().top() >= edit->geometry().bottom() && line->geometry().bottom() < ok->y());
    result.SetRegionText(QStringLiteral("Region 1 of 1"));
    QCOMPARE(result.RegionText(), QStringLiteral("Region 1 of 1"));
    QCOMPARE(result.Text(), QStringLiteral("MatchScore:1\r\nA|\r\nA|"));  // the report is untouched
    // "Structures..." right of "OK", greyed until there is an alignment to show.
    QPushButton* structures = result.StructuresButton();
    QCOMPARE(FindControl(&result, kIdResultStructures), structures);
    // Structures stays disabled until annotated text is set, which leaves the report untouched.
    QVERIFY(!structures->isEnabled());
    QVERIFY(structures->geometry().left() > ok->geometry().right() && structures->y() == ok->y());
    QVERIFY(structures->geometry().right() <= edit->geometry().right());
    result.SetAnnotatedText(QStringLiteral("Score at mismatch 1, gap 1 (match 1, indel 0.5): 1\n"));
    QVERIFY(structures->isEnabled());
    QCOMPARE(result.Text(), QStringLiteral("MatchScore:1\r\nA|\r\nA|"));
    result.resize(result.size() + QSize(300, 200));
    QCoreApplication::processEvents();
    // After growing by 300 by 200, the edit box takes all of it, while OK moves by half the width
    // and all the height, 150 and 200, so it stays centred below. The line widens by 300.
    QCOMPARE(edit->geometry(), units.Rect(7, 7, 284, 175).adjusted(0, 0, 300, 200));
    QCOMPARE(ok->geometry(), units.Rect(121, 193, 50, 14).translated(150, 200));
    QCOMPARE(line->width(), units.Rect(7, 184, 284, 8).width() + 300);

    CAllAlignmentDlg all(QStringLiteral("text"));
    all.show();
    QCOMPARE(all.size(), units.Size(373, 276));
    QVERIFY(all.windowFlags() & Qt::WindowMaximizeButtonHint);
    QWidget* save = FindControl(&all, kIdSaveResult);
    const QRect saveAt = save->geometry();
    all.resize(all.size() + QSize(200, 100));
    QCoreApplication::processEvents();
    QCOMPARE(FindControl(&all, kIdReportEdit)->geometry(), units.Rect(7, 7, 359, 229).adjusted(0, 0, 200, 100));
    // Save moves by half the extra width and all the extra height, 100 and 100.
    QCOMPARE(save->geometry(), saveAt.translated(100, 100));
  }

  void InputTakesTheHelpPagesForm() {
    // The form alone, with a name, with "R=" and "P=", commas, several lines.
    const std::pair<const char*, const char*> accepted[] = {
        {"AAGUCUAGGUCUCACU\n1 5 2 7 12 1 8 10 1 13 15 1", "1 5 2 7 12 1 8 10 1 13 15 1"},
        {"toy example\r\nAAGUCUAGGUCUCACU\r\n1 5 2 7 12 1 8 10 1 13 15 1\r\n", "1 5 2 7 12 1 8 10 1 13 15 1"},
        {">toy\nAAGUCUAG\nGUCUCACU\n\n1, 5, 2\n7 12 1 8 10 1 13 15 1\n", "1 5 2 7 12 1 8 10 1 13 15 1"},
        {"R=AAGUCUAGGUCUCACU\nP=1 5 2 7 12 1 8 10 1 13 15 1", "1 5 2 7 12 1 8 10 1 13 15 1"},
    };
    // Every accepted form must give the same bases and the same stem text.
    for (const auto& [text, stems] : accepted) {
      const auto read = ReadSequenceAndStems(text);
      QVERIFY2(read, text);
      QCOMPARE(read->bases, std::string("AAGUCUAGGUCUCACU"));
      QCOMPARE(read->StemText(), std::string(stems));
    }
    // Among the refused inputs are a sequence alone, a non-number among the stems, a dash in the
    // bases and the empty string.
    for (const char* refused : {"AAGUCUAGGUCUCACU", "AAGUCUAGGUCUCACU\n1 5", "ACGU\n1 x 2", "1 5 2\n1 2 3",
                                "name\nAC-GU\n0 3 1", ""}) {
      QVERIFY2(!ReadSequenceAndStems(refused), refused);
    }

    CInputDlg dialog;
    auto* box1 = FindControlAs<QPlainTextEdit>(&dialog, kIdInputRna1Edit);
    auto* box2 = FindControlAs<QPlainTextEdit>(&dialog, kIdInputRna2Edit);
    QVERIFY(box1->placeholderText().contains(QStringLiteral("1 5 2 7 12 1 8 10 1 13 15 1")));
    box1->setPlainText(QStringLiteral("AAGUCUAGGUCUCACU\n1 5 2 7 12 1 8 10 1 13 15 1"));
    box2->setPlainText(QStringLiteral("AGGUCAAGUCUCAC\n1 5 1 7 12 2"));
    {
      MessageCatcher message;
      FindControlAs<QPushButton>(&dialog, kIdOk)->click();
      QVERIFY2(!message.caught(), qPrintable(message.text()));
    }
    // OK with two valid boxes accepts with no message and stores each box's bases and stems.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strSequence1, std::string("AAGUCUAGGUCUCACU"));
    QCOMPARE(dialog.m_strStems2, std::string("1 5 1 7 12 2"));

    // A text no form takes: the message says where the forms are shown.
    CInputDlg wrong;
    FindControlAs<QPlainTextEdit>(&wrong, kIdInputRna1Edit)->setPlainText(QStringLiteral("just a line of text"));
    FindControlAs<QPlainTextEdit>(&wrong, kIdInputRna2Edit)->setPlainText(QStringLiteral("ACGU\n0 3 1"));
    MessageCatcher message;
    FindControlAs<QPushButton>(&wrong, kIdOk)->click();
    // The message starts with the box's name and points to Help Topic.
    QVERIFY2(message.text().startsWith(QStringLiteral("RNA1: invalid argument")), qPrintable(message.text()));
    QVERIFY(message.text().contains(QStringLiteral("Help Topic shows an example of each")));
  }

  void EveryHelpExampleIsTheSameStructure() {
    const char* headings[] = {"Bases and stems", "Zenphal's own layout", "Dot-bracket (ViennaRNA)",
                              "CT (RNAstructure, mfold)", "BPSEQ"};
    std::vector<int> first;
    for (const char* heading : headings) {
      // Each format's example is the first <pre> after its heading.
      const QString example = HelpExample(QString::fromLatin1(heading));
      QVERIFY2(!example.isEmpty(), heading);
      CInputDlg dialog;
      FindControlAs<QPlainTextEdit>(&dialog, kIdInputRna1Edit)->setPlainText(example);
      // The same example goes into both boxes, so any refusal comes from that format alone.
      FindControlAs<QPlainTextEdit>(&dialog, kIdInputRna2Edit)->setPlainText(example);
      MessageCatcher message;
      FindControlAs<QPushButton>(&dialog, kIdOk)->click();
      QVERIFY2(!message.caught(), qPrintable(QString::fromLatin1(heading) + QStringLiteral(": ") + message.text()));
      auto computation = dialog.TakeComputation();
      QVERIFY(computation);
      QCOMPARE(computation->First().sequence, std::string("AAGUCUAGGUCUCACU"));
      // Every format must give the pairing that the bases-and-stems form describes.
      const CRnaStructure expected("AAGUCUAGGUCUCACU", "1 5 2 7 12 1 8 10 1 13 15 1");
      QCOMPARE(computation->First().partner, expected.partner);
    }
  }

  // A new user, from the Help page only: types the structure of its example
  // and a second one in the same form, computes, clicks a point, and finds
  // the alignment shown in the list of all alignments by the region's number.
  void NewUserWalkFromTheHelpPage() {
    const QString example = HelpExample(QStringLiteral("Bases and stems"));
    // The walk starts from the Help page's exact example text.
    QCOMPARE(example, QStringLiteral("AAGUCUAGGUCUCACU\n1 5 2 7 12 1 8 10 1 13 15 1"));
    {
      OnModal<CInputDlg> input([&](CInputDlg* d) {
        FindControlAs<QPlainTextEdit>(d, kIdInputRna1Edit)->setPlainText(example);
        FindControlAs<QPlainTextEdit>(d, kIdInputRna2Edit)->setPlainText(QStringLiteral("AGGUCAAGUCUCAC\n1 5 1 7 12 2"));
        FindControlAs<QPushButton>(d, kIdOk)->click();
      });
      // Start Compute opens the input dialog, which the OnModal handler fills in and confirms.
      s_->frame->Command(kIdStartCompute)->trigger();
      QVERIFY(input.handled());
    }
    QVERIFY(s_->doc->HasComputation());
    const int n = s_->doc->Decomposition().PolygonCount();
    QVERIFY(n > 1);
    QString line, report;
    {
      OnModal<CResultDlg> result([&](CResultDlg* d) {
        line = d->RegionText();
        report = d->Text();
        d->accept();
      });
      // Clicks a fixed picture point and reads the region's number and the total from the Result
      // dialog's line.
      s_->view->OnLButtonDown(QPoint(250, 400));
      QVERIFY(result.handled());
    }
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Region (\\d+) of (\\d+)")).match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));
    QCOMPARE(m.captured(2).toInt(), n);
    QString all;
    {
      OnModal<CAllAlignmentDlg> dialog([&](CAllAlignmentDlg* d) {
        all = d->Text();
        d->accept();
      });
      s_->frame->Command(kIdViewAllAlignment)->trigger();
      QVERIFY(dialog.handled());
    }
    const QString heading = QStringLiteral("The %1 optimal alignment is:").arg(m.captured(1));
    QVERIFY(all.contains(heading));
    QString block = all.mid(all.indexOf(heading));
    // Finds the next heading after this one, then cuts at the last "\r\nThe " before it, so the
    // block ends before that heading's line.
    const qsizetype next = block.indexOf(QStringLiteral("optimal alignment is:"), heading.size());
    if (next > 0) block = block.left(block.lastIndexOf(QStringLiteral("\r\nThe "), next));
    while (block.endsWith(QStringLiteral("\r\n"))) block.chop(2);
    // The same counts; the same rows unless the line says the gaps stand elsewhere.
    const auto counts = [](const QString& text) {
      // Takes the text from "Match Number:" to the next blank line, the counts section.
      return text.mid(text.indexOf(QStringLiteral("Match Number:")), text.indexOf(QStringLiteral("\r\n\r\n"),
                      text.indexOf(QStringLiteral("Match Number:"))) - text.indexOf(QStringLiteral("Match Number:")));
    };
    QCOMPARE(counts(block), counts(report));
    QVERIFY(!counts(report).isEmpty());
    // The rows match unless the line says the gaps stand elsewhere.
    if (line.contains(QStringLiteral("gaps elsewhere"))) {
      QVERIFY(RowsOf(block) != RowsOf(report));
    } else {
      QCOMPARE(RowsOf(block), RowsOf(report));
    }
  }

 private:
  // Holds the started application; init creates it and cleanup resets it.
  std::unique_ptr<StartedApplication> s_;
};

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ViewTest)
#include "view_test.moc"
