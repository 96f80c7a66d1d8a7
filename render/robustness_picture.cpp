/*
 * Draws the column-robustness picture as a PNG image or an SVG from one layout. MetricsOf measures
 * the cell, the line height, the number column and the width from the font, and HeightOf counts
 * the lines. Paint then draws the title, the legend and each structure's blocks, moving a shared
 * top coordinate down the page. The PNG path paints onto an image of SizeOf's size. The SVG path
 * hands the same Paint to SvgBytes, so both formats come out alike.
 */
#include "render/robustness_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "output/alignment_formats.h"
#include "render/agreement_scale.h"

namespace zenphal {
namespace {

constexpr int kBasesPerLine = 50;
constexpr int kMargin = 12;

struct Metrics {
  int cell, line, numberWidth, width;
};

Metrics MetricsOf(const QFontMetrics& fm, const RobustnessPictureInput& in) {
  Metrics m{};
  // The cell fits the wider of 'W' and '(' (a base letter or a bracket of the line above), plus 3
  // pixels so neighbouring glyphs keep apart.
  m.cell = std::max(fm.horizontalAdvance(QLatin1Char('W')), fm.horizontalAdvance(QLatin1Char('('))) + 3;
  m.line = fm.height() + 2;
  const int longest = std::max(in.first->length, in.second->length);
  // Sized for the longest structure's last position number; max with 1 keeps a column even for
  // empty structures. The extra 8 pixels leave the gap that the numbers' box, numberWidth - 6
  // wide, leaves before the bases.
  m.numberWidth = fm.horizontalAdvance(QString::number(std::max(longest, 1))) + 8;
  // The wider of a full 50-base line and 360 pixels of content, margins added on both sides.
  m.width = std::max(2 * kMargin + m.numberWidth + kBasesPerLine * m.cell, 2 * kMargin + 360);
  return m;
}

// Rounds up: 120 bases give 3 blocks, 50 give 1, 0 give none.
int BlockLines(int length) { return (length + kBasesPerLine - 1) / kBasesPerLine; }

int HeightOf(const Metrics& m, const RobustnessPictureInput& in) {
  // Title, legend, then per structure a caption and two lines per block
  // plus a blank line.
  int lines = 4;
  // For 120 bases this adds 2 + 2 * 3 = 8 lines.
  for (const CRnaStructure* s : {in.first, in.second}) lines += 2 + 2 * BlockLines(s->length);
  return 2 * kMargin + lines * m.line + m.line;
}

QString Name(const std::string& name, const char* otherwise) {
  return name.empty() ? QString::fromLatin1(otherwise) : QString::fromStdString(name);
}

void DrawLegend(QPainter& p, const Metrics& m, int top) {
  const QFontMetrics fm = p.fontMetrics();
  const QString before = QStringLiteral("share of the rectangle:  0");
  int x = kMargin;
  p.setPen(Qt::black);
  p.drawText(QRect(x, top, fm.horizontalAdvance(before), m.line), Qt::AlignVCenter, before);
  x += fm.horizontalAdvance(before) + 4;
  const int barWidth = 160;
  for (int i = 0; i < barWidth; ++i) {
    // Each pixel column takes the colour of i / (barWidth - 1), so the bar runs from exactly 0 at
    // its left to exactly 1 at its right.
    p.fillRect(QRect(x + i, top + 2, 1, m.line - 4), AgreementColour(static_cast<double>(i) / (barWidth - 1)));
  }
  x += barWidth + 4;
  const QString after = QStringLiteral("1;  underlined: most often in a gap column");
  p.drawText(QRect(x, top, fm.horizontalAdvance(after), m.line), Qt::AlignVCenter, after);
}

// Advances top past everything it draws, so the next structure starts below it.
void DrawStructure(QPainter& p, const Metrics& m, int& top, const CRnaStructure& s,
                   const std::vector<ColumnRobustness::Base>& bases, const QString& caption) {
  const QFontMetrics fm = p.fontMetrics();
  p.setPen(Qt::black);
  p.drawText(QRect(kMargin, top, m.width - 2 * kMargin, m.line), Qt::AlignVCenter | Qt::AlignLeft,
             caption + QStringLiteral(" (%1 bases)").arg(s.length));
  top += m.line;
  // The brackets of the alignments beside their structures: "()", "[]",
  // "{}", "<>", then letter pairs, so crossing pairs never run out of kinds.
  const std::string brackets = AnnotatedPairsLine(s);
  // Each block is a bracket line, then the base line with the block's first position (counted from
  // 1) at its left.
  for (int start = 0; start < s.length; start += kBasesPerLine) {
    const int left = kMargin + m.numberWidth;
    p.setPen(Qt::black);
    for (int i = start; i < std::min<int>(s.length, start + kBasesPerLine); ++i) {
      const QRect box(left + (i - start) * m.cell, top, m.cell, m.line);
      p.drawText(box, Qt::AlignCenter, QString(QLatin1Char(brackets[static_cast<size_t>(i)])));
    }
    top += m.line;
    p.drawText(QRect(kMargin, top, m.numberWidth - 6, m.line), Qt::AlignVCenter | Qt::AlignRight,
               QString::number(start + 1));
    for (int i = start; i < std::min<int>(s.length, start + kBasesPerLine); ++i) {
      const ColumnRobustness::Base& b = bases[static_cast<size_t>(i)];
      const QRect box(left + (i - start) * m.cell, top, m.cell, m.line);
      const QColor fill = AgreementColour(b.share);
      // The inset leaves a one-pixel gap below and to the right of each box, so neighbouring fills
      // stay apart.
      p.fillRect(box.adjusted(0, 1, -1, -1), fill);
      // The letter's colour is picked against its own fill so that it stays readable on the dark
      // and the light ends of the scale.
      p.setPen(NeedsLightText(fill) ? Qt::white : Qt::black);
      p.drawText(box, Qt::AlignCenter, QString(QLatin1Char(s.sequence[static_cast<size_t>(i)])));
      // A negative partner is the case the legend marks as underlined.
      if (b.partner < 0) p.drawLine(box.left() + 2, box.bottom() - 2, box.right() - 3, box.bottom() - 2);
    }
    top += m.line;
  }
  top += m.line;
}

void Paint(QPainter& p, const QSize& size, const Metrics& m, const RobustnessPictureInput& in) {
  p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  int top = kMargin;
  p.setPen(Qt::black);
  p.drawText(QRect(kMargin, top, m.width - 2 * kMargin, m.line), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("Column robustness: where each base keeps its most frequent partner"));
  top += m.line;
  DrawLegend(p, m, top);
  top += 2 * m.line;
  // The first structure is drawn first; the second starts at the top DrawStructure left.
  DrawStructure(p, m, top, *in.first, in.columns->first, Name(in.firstName, "first structure"));
  DrawStructure(p, m, top, *in.second, in.columns->second, Name(in.secondName, "second structure"));
}

QSize SizeOf(const Metrics& m, const RobustnessPictureInput& in) { return QSize(m.width, HeightOf(m, in)); }

}  // namespace

QImage RobustnessImage(const RobustnessPictureInput& in, const QFont& font) {
  const QFont pictureFont = PictureFont(font);
  // Measuring on an image gives the metrics at the image's resolution, so the widths match what is
  // painted.
  QImage probe(QSize(1, 1), QImage::Format_RGB32);
  const Metrics m = MetricsOf(QFontMetrics(pictureFont, &probe), in);
  QImage image(SizeOf(m, in), QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setFont(pictureFont);
  Paint(painter, image.size(), m, in);
  painter.end();
  return image;
}

QByteArray RobustnessPicture(PictureFormat format, const RobustnessPictureInput& in, const QFont& font) {
  if (format == PictureFormat::kPng) return PngBytes(RobustnessImage(in, font));
  const QFont pictureFont = PictureFont(font);
  QImage probe(QSize(1, 1), QImage::Format_RGB32);
  const Metrics m = MetricsOf(QFontMetrics(pictureFont, &probe), in);
  const QSize size = SizeOf(m, in);
  // The size serves as both view box and shown size, so this picture is never scaled.
  return SvgBytes(size, size, QStringLiteral("Column robustness"),
                  QStringLiteral("Each base coloured by the share of the score rectangle where it keeps its most "
                                 "frequent partner, drawn by Zenphal"),
                  [&](QPainter& painter) {
                    // The SVG painter needs the same font the metrics were measured with.
                    painter.setFont(pictureFont);
                    Paint(painter, size, m, in);
                  });
}

}  // namespace zenphal
