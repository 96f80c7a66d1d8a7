/*
 * Converts scores between float and decimal text. AppendScoreText writes a whole number, or three
 * decimals cut toward zero. ParseScoreText reads digits into 32-bit wrapping accumulators and
 * scales the fraction by repeated multiplication with float 0.1. IsScoreText and ReadScoreField
 * accept at most nine digits on each side of one optional point. ScoreTextOf looks for the
 * shortest text that ParseScoreText turns back into exactly the given float.
 */
#include "formats/score_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace zenphal {
namespace {

void AppendWholeNumber(long long v, std::string& text) {
  if (v < 0) {
    text.push_back('-');
    v = -v;
  }
  // Digits are produced lowest first and then written in reverse: 407 gives 7, 0, 4 and then
  // "407".
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) text.push_back(digits[--n]);
}

}  // namespace

void AppendShortDecimal(int16_t v, std::string& text) { AppendWholeNumber(v, text); }

void AppendScoreText(float v, std::string& text) {
  // Both +0 and -0 give "0".
  if (v == 0.0f) {
    text.push_back('0');
    return;
  }
  if (std::isnan(v) || std::isinf(v)) {
    text += std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
    return;
  }
  if (v < 0.0f) {
    text.push_back('-');
    v = -v;
  }
  const double whole = std::floor(static_cast<double>(v));
  // The value is whole when floor and ceil agree, so 12.0 gives "12".
  if (whole == std::ceil(static_cast<double>(v))) {
    if (whole >= 1e18) {
      // Past what a long long holds: the float's exact value, still without a point.
      char digits[64];
      const auto end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed);
      text.append(digits, end.ptr);
      return;
    }
    AppendWholeNumber(static_cast<long long>(whole), text);
    return;
  }
  AppendWholeNumber(static_cast<long long>(whole), text);
  text.push_back('.');
  // Truncates rather than rounds: 2.71828 gives whole 2 and thousandths 718, so "2.718", and -1.5
  // gives "-1.500".
  const int thousandths = static_cast<int>((static_cast<double>(v) - whole) * 1000.0);
  text.push_back(static_cast<char>('0' + thousandths / 100));
  text.push_back(static_cast<char>('0' + thousandths / 10 % 10));
  text.push_back(static_cast<char>('0' + thousandths % 10));
}

float ParseScoreText(std::string_view s) {
  if (s.empty()) return 0.0f;
  // 32-bit accumulators that wrap like the originals rather than overflow.
  uint32_t a = 0;
  size_t i = 0;
  // Each byte minus '0' is taken as a digit without a check, so callers validate first, as
  // ReadScoreField does with IsScoreText.
  for (; i < s.size() && s[i] != '.'; ++i) a = a * 10u + static_cast<uint32_t>(static_cast<unsigned char>(s[i]) - 48u);
  // With no point, the result is the integer part alone, read as a signed 32-bit value.
  if (i == s.size()) return static_cast<float>(static_cast<int32_t>(a));
  uint32_t f = 0;
  int k = 0;
  // Fraction digits stop at a space or at the end; k counts them.
  for (++i; i < s.size() && s[i] != ' '; ++i, ++k) {
    f = f * 10u + static_cast<uint32_t>(static_cast<unsigned char>(s[i]) - 48u);
  }
  double fraction = static_cast<int32_t>(f);
  // Multiplies k times by the float constant 0.1f widened to double, so "1.25" gives 25 × 0.1f ×
  // 0.1f, which is close to 0.25 but not exactly 0.25.
  for (int digit = 0; digit < k; ++digit) fraction *= static_cast<double>(0.1f);
  return static_cast<float>(static_cast<int32_t>(a) + fraction);
}

bool IsScoreText(std::string_view s) {
  int before = 0, after = 0;
  bool point = false;
  for (char c : s) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      (point ? after : before) += 1;
    } else {
      return false;
    }
  }
  // Needs at least one digit and at most nine on each side, so ".5" and "5." pass but "." does
  // not. Nine digits keep each accumulator below 2^31.
  return before + after > 0 && before <= 9 && after <= 9;
}

std::string_view TrimScoreText(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<float> ReadScoreField(std::string_view s) {
  const std::string_view trimmed = TrimScoreText(s);
  // Rejects what ParseScoreText would misread, such as signs, exponents or inner spaces.
  if (!IsScoreText(trimmed)) return std::nullopt;
  return ParseScoreText(trimmed);
}

double ShortestDecimalOf(float value) {
  char buffer[32];
  // One byte is held back so that the NUL strtod needs always fits.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  // The shortest decimal that round-trips the float, read as a double, so 0.1f gives exactly 0.1.
  return std::strtod(buffer, nullptr);
}

std::string ShortestDecimalText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ScoreTextOf(float value) {
  const std::string shortest = ShortestDecimalText(value);
  // The shortest decimal is used as it is when the score reader reproduces the float from it.
  if (IsScoreText(shortest) && ParseScoreText(shortest) == value) return shortest;
  // Negative, infinite and NaN values cannot be written as score text, so the shortest form is
  // returned for them.
  if (!std::isfinite(value) || value < 0.0f) return shortest;
  // Integer parts around the value, then 0 to 9 decimals, each with the
  // candidates nearest the value: the first length that reads back wins.
  const double v = value;
  // The integer part is capped at nine digits, the most IsScoreText accepts.
  const double whole = std::min(std::floor(v), 999999999.0);
  std::string best;
  double bestDistance = 0.0;
  for (int k = 0; k <= 9; ++k) {
    const double scale = std::pow(10.0, k);
    // Tries the integer part and the one below it (never below zero), each with fractions near v −
    // a.
    for (double a = whole; a >= std::max(0.0, whole - 1.0); a -= 1.0) {
      const long long centre = std::llround((v - a) * scale);
      // Five fraction values centred on the rounded one are tried, and any outside 0 to 10^k − 1
      // is skipped.
      for (long long f = centre - 2; f <= centre + 2; ++f) {
        if (f < 0 || static_cast<double>(f) >= scale) continue;
        std::string text = std::to_string(static_cast<long long>(a));
        if (k > 0) {
          std::string digits = std::to_string(f);
          // Pads with zeros on the left: k = 3 and f = 5 give ".005".
          text += '.' + std::string(static_cast<size_t>(k) - digits.size(), '0') + digits;
        }
        if (!IsScoreText(text) || ParseScoreText(text) != value) continue;
        const double distance = std::fabs(a + static_cast<double>(f) / scale - v);
        // The shorter text wins, and at equal length the one closer to v.
        if (best.empty() || text.size() < best.size() || (text.size() == best.size() && distance < bestDistance)) {
          best = std::move(text);
          bestDistance = distance;
        }
      }
    }
    // Returns at the first k with any match, so fewer decimals always win.
    if (!best.empty()) return best;
  }
  return shortest;
}

}  // namespace zenphal
