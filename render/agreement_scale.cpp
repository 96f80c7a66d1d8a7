/*
 * Turns agreement values into cividis colours by linear mixing between 17 stops, and draws the
 * legend: a vertical gradient bar with five ticks, plus a swatch when some values are undefined. A
 * negative value marks undefined agreement. AgreementDataRange finds the span of the defined
 * values, and OnAgreementScale maps a value onto that span. The legend labels its ticks with the
 * span's values unless the span is the full 0 to 1 scale. AgreementLegendRect measures the same
 * layout that DrawAgreementLegend paints, so the two must change together.
 */
#include "render/agreement_scale.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "render/decomposition_picture.h"

namespace zenphal {
namespace {

// cividis at 0, 1/16, ..., 1 (as matplotlib tabulates it), 8-bit sRGB.
constexpr std::array<std::array<int, 3>, 17> kStops = {{
    {0, 34, 78},     {0, 46, 106},    {26, 56, 111},   {50, 67, 109},   {67, 78, 108},   {83, 90, 109},
    {97, 101, 111},  {111, 112, 115}, {125, 124, 120}, {140, 136, 120}, {155, 148, 118}, {171, 160, 114},
    {188, 174, 108}, {205, 187, 99},  {222, 201, 88},  {240, 216, 70},  {254, 232, 56},
}};

// The legend's places, in picture pixels: right of the frame, between the
// "Attention:" note (down to y 240) and the "Mismatch Score" caption (y 550).
constexpr int kLegendLeft = 632;
constexpr int kCaptionTop = 262;
constexpr int kBarTop = 288;
constexpr int kBarHeight = 200;
constexpr int kBarWidth = 18;
constexpr int kTickLength = 4;
constexpr int kSwatchTop = kBarTop + kBarHeight + 14;
constexpr int kSwatchHeight = 12;
constexpr const char* kUndefinedText = "not defined";

// Value 1 maps to y 288, 0.5 to 388 and 0 to 488.
int BarY(double value) { return kBarTop + static_cast<int>(std::lround((1.0 - value) * kBarHeight)); }

// The ends print bare as "0" and "1"; inner ticks print with two decimals, such as "0.25".
QString TickText(double value) { return value == 0.0 || value == 1.0 ? QString::number(value) : QString::number(value, 'f', 2); }

bool FullScale(double from, double to) { return from == 0.0 && to == 1.0; }

// The tick at place t of the bar: t itself on the full scale, else the value there.
QString TickTextOn(double t, double from, double to) {
  // With the span 0.2 to 0.6, place 0.25 prints "0.300".
  return FullScale(from, to) ? TickText(t) : QString::number(from + t * (to - from), 'f', 3);
}

QString LegendTitle(double from, double to) {
  return QString::fromLatin1(FullScale(from, to) ? kAgreementLegendTitle : kAgreementLegendSpanTitle);
}

constexpr double kTicks[] = {0.0, 0.25, 0.5, 0.75, 1.0};

}  // namespace

QColor AgreementColour(double agreement) {
  // Non-finite values count as 0, and the result is scaled to 0..16; 0.53125 gives t 8.5, halfway
  // between stops 8 and 9.
  const double t = std::clamp(std::isfinite(agreement) ? agreement : 0.0, 0.0, 1.0) * (kStops.size() - 1);
  // For agreement 1, t is 16, so i is held at 15 with f 1; this gives the last stop without
  // reading past the table.
  const size_t i = std::min(static_cast<size_t>(t), kStops.size() - 2);
  const double f = t - static_cast<double>(i);
  const auto mix = [&](int c) {
    return static_cast<int>(std::lround(kStops[i][c] + f * (kStops[i + 1][c] - kStops[i][c])));
  };
  return QColor(mix(0), mix(1), mix(2));
}

QColor UndefinedAgreementColour() { return kFrameFillColour; }

bool NeedsLightText(const QColor& fill) {
  // Weighted luma below 128, about half of 255, marks a fill dark enough to need light text.
  return 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue() < 128.0;
}

std::pair<double, double> AgreementDataRange(const std::vector<double>& values) {
  // The start values lie outside any accepted value, so an empty or all-undefined list gives hi −
  // lo = −3 and falls back to the full scale.
  double lo = 2.0, hi = -1.0;
  for (double v : values) {
    if (v < 0.0 || !std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // A single distinct value, such as {0.4, 0.4}, also falls back to the full scale.
  if (hi - lo < 1e-9) return {0.0, 1.0};
  return {lo, hi};
}

double OnAgreementScale(double value, double from, double to) {
  // Negative values pass through unchanged, so they stay marked as undefined.
  if (value < 0.0) return value;
  // With a degenerate span, the value is clamped as it would be on the full scale.
  if (to - from < 1e-12) return std::clamp(value, 0.0, 1.0);
  return std::clamp((value - from) / (to - from), 0.0, 1.0);
}

bool HasUndefinedAgreement(const std::vector<double>& values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return v < 0.0; });
}

QRect AgreementLegendRect(const QFontMetrics& metrics, bool withUndefined, double from, double to) {
  // The right edge is the widest of the title, the tick labels and the undefined label; the top is
  // the caption's top.
  int right = kLegendLeft + metrics.horizontalAdvance(LegendTitle(from, to));
  const int textLeft = kLegendLeft + kBarWidth + kTickLength + 3;
  for (double v : kTicks) right = std::max(right, textLeft + metrics.horizontalAdvance(TickTextOn(v, from, to)));
  int bottom = BarY(0.0) + metrics.height() / 2 + 1;
  if (withUndefined) {
    right = std::max(right, textLeft + metrics.horizontalAdvance(QString::fromLatin1(kUndefinedText)));
    // The bottom is the swatch's bottom or its centred label's bottom, whichever is lower.
    bottom = std::max(kSwatchTop + kSwatchHeight, kSwatchTop + kSwatchHeight / 2 + metrics.height() / 2 + 1);
  }
  return QRect(QPoint(kLegendLeft, kCaptionTop), QPoint(right, bottom));
}

void DrawAgreementLegend(QPainter& painter, bool withUndefined, double from, double to) {
  painter.save();
  const QFontMetrics metrics = painter.fontMetrics();
  painter.setPen(Qt::black);
  // The wide, tall box keeps the single-line title from being clipped.
  painter.drawText(QRect(kLegendLeft, kCaptionTop, 100000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   LegendTitle(from, to));
  // The bar: the scale's stops as a gradient, 1 at the top.
  QLinearGradient gradient(0, BarY(1.0), 0, BarY(0.0));
  for (size_t i = 0; i < kStops.size(); ++i) {
    const double at = static_cast<double>(i) / (kStops.size() - 1);
    // Gradient positions run from the top, so stop i sits at 1 − at and the last stop is at the
    // top.
    gradient.setColorAt(1.0 - at, QColor(kStops[i][0], kStops[i][1], kStops[i][2]));
  }
  const QRect bar(kLegendLeft, BarY(1.0), kBarWidth, kBarHeight);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(gradient);
  painter.drawRect(bar);
  const int textLeft = kLegendLeft + kBarWidth + kTickLength + 3;
  for (double v : kTicks) {
    const int y = BarY(v);
    painter.drawLine(kLegendLeft + kBarWidth, y, kLegendLeft + kBarWidth + kTickLength, y);
    painter.drawText(QRect(textLeft, y - metrics.height() / 2, 1000, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, TickTextOn(v, from, to));
  }
  if (withUndefined) {
    // Only the brush changes; the swatch keeps the black one-pixel outline of the bar.
    painter.setBrush(UndefinedAgreementColour());
    painter.drawRect(QRect(kLegendLeft, kSwatchTop, kBarWidth, kSwatchHeight));
    painter.drawText(QRect(textLeft, kSwatchTop + kSwatchHeight / 2 - metrics.height() / 2, 1000, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromLatin1(kUndefinedText));
  }
  // Restores the caller's pen, brush and font state.
  painter.restore();
}

}  // namespace zenphal
