/*
 * Builds two self-contained HTML pages: an interactive view of a decomposition of a two-score
 * rectangle into regions, each of which has one optimal alignment, and a sortable table made from
 * tab-separated text. DecompositionHtml first calls PageData, which copies the decomposition,
 * trims its polygons, picks a palette entry per region and adds both structures. It then reads the
 * axes with AxesOf, draws the SVG with Picture, and embeds the same data as JSON for kScript,
 * which adds the numbers, tips, selection, alignments, robustness and inputs. The frame constants
 * reach both the C++ drawing and the script, through data["frame"], so the two map scores to the
 * same pixels.
 */
#include "output/html_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/errors.h"
#include "output/json.h"
#include "output/version.h"

namespace zenphal {
namespace {

// The picture's frame in SVG units: the rectangle of scores inside the
// margins for the ticks and the axis names.
constexpr double kLeft = 78, kTop = 16, kWidth = 520, kHeight = 520, kRight = 22, kBottom = 62;

// The Okabe-Ito hues mixed half and half with white, as "Colour Regions"
// fills the desktop's view.
constexpr std::array<std::array<int, 3>, kPagePaletteSize> kPalette = {{
    {242, 207, 127},
    {170, 217, 244},
    {127, 206, 185},
    {247, 241, 160},
    {127, 184, 216},
    {234, 174, 127},
    {229, 188, 211},
}};

// cividis at 0, 1/16, ..., 1, 8-bit sRGB: the agreement's and the column
// robustness's scale.
constexpr std::array<std::array<int, 3>, 17> kCividis = {{
    {0, 34, 78},     {0, 46, 106},    {26, 56, 111},   {50, 67, 109},   {67, 78, 108},   {83, 90, 109},
    {97, 101, 111},  {111, 112, 115}, {125, 124, 120}, {140, 136, 120}, {155, 148, 118}, {171, 160, 114},
    {188, 174, 108}, {205, 187, 99},  {222, 201, 88},  {240, 216, 70},  {254, 232, 56},
}};

// Replaces the five characters that have a meaning in HTML text and in quoted attribute values, so
// names and titles can go in either. Every other byte, UTF-8 included, passes through unchanged.
// For example "a<b & 'c'" becomes "a&lt;b &amp; &#39;c&#39;".
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Number(double value, int digits = 6) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// Two decimals for polygon and tick coordinates, enough below one SVG unit: 338 gives "338.00",
// 207.987 gives "207.99".
std::string Fixed(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// "#rrggbb" in lower case; the eight bytes hold the seven characters and the terminator when each
// component is within 0..255, as in both colour tables.
std::string Hex(const std::array<int, 3>& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c[0], c[1], c[2]);
  return text;
}

// ",#00224e,#002e6a,...": the cividis stops for a CSS gradient.
void AppendGradient(std::string& out) {
  // A comma before every stop, so the output can follow "linear-gradient(to right" directly and
  // the list needs no separator handling at its ends.
  for (const auto& c : kCividis) {
    out += ',';
    out += Hex(c);
  }
}

// Raises only an ASCII lower-case first letter: "mismatch" gives "Mismatch", "Gap" and "" are
// returned unchanged.
std::string Capitalised(std::string name) {
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// The mapping from a pair of scores to SVG units. The defaults (mismatch by gap, both on 0..1)
// hold only until AxesOf replaces them with the document's own plane and ranges.
struct Axes {
  std::string xName = "mismatch", yName = "gap";
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;

  // Linear from x0 at kLeft to x1 at kLeft + kWidth: with x0 = 0, x1 = 2 and x = 0.5 the result is
  // 78 + 0.25 * 520 = 208. A range with x1 <= x0 puts every x on the left edge instead of dividing
  // by zero.
  double X(double x) const { return kLeft + (x1 > x0 ? (x - x0) / (x1 - x0) : 0.0) * kWidth; }
  // Flipped, since SVG y grows downwards: y0 lands on the bottom edge (16 + 520 = 536) and y1 on
  // the top (16). With y0 = 0, y1 = 1 and y = 0.75 the result is 16 + 0.25 * 520 = 146. As in X,
  // an empty range maps every y to the bottom edge.
  double Y(double y) const { return kTop + (1.0 - (y1 > y0 ? (y - y0) / (y1 - y0) : 0.0)) * kHeight; }
};

// The plane is optional and is used only when it is an array of exactly two entries; its names
// then choose the range keys. A plane of ["indel", "gap"] needs "indel_range" and "gap_range", and
// either one missing or not a pair throws InputError.
Axes AxesOf(const nlohmann::ordered_json& document) {
  Axes axes;
  if (const auto it = document.find("plane"); it != document.end() && it->is_array() && it->size() == 2) {
    axes.xName = (*it)[0].get<std::string>();
    axes.yName = (*it)[1].get<std::string>();
  }
  // Reads one "<name>_range" pair into from and to; the same lambda serves both axes, so both
  // follow the same rule.
  const auto range = [&](const std::string& name, double& from, double& to) {
    const auto it = document.find(name + "_range");
    if (it == document.end() || !it->is_array() || it->size() != 2) {
      throw InputError("the decomposition has no \"" + name + "_range\"");
    }
    from = (*it)[0].get<double>();
    to = (*it)[1].get<double>();
  };
  range(axes.xName, axes.x0, axes.x1);
  range(axes.yName, axes.y0, axes.y1);
  return axes;
}

// The regions, the frame, the ticks and the axis names.
std::string Picture(const nlohmann::ordered_json& data, const Axes& axes) {
  // PageData has already checked that the polygons exist and has made colours one entry per
  // polygon, so these lookups and colours[i] below stay within the document.
  const nlohmann::ordered_json& polygons = data["decomposition"]["polygons"];
  const auto& colours = data["colours"];
  std::string svg = "<svg id=\"picture\" viewBox=\"0 0 " +
                    Number(kLeft + kWidth + kRight) + " " + Number(kTop + kHeight + kBottom) +
                    "\" role=\"img\" aria-label=\"The decomposition of the score rectangle into regions\">\n";
  svg += "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(kTop) + "\" width=\"" + Number(kWidth) + "\" height=\"" +
         Number(kHeight) + "\" fill=\"#ffffff\"/>\n<g id=\"regions\">\n";
  // data-i is the polygon's position in the array, not a count of drawn shapes. The script indexes
  // its shapes array by it, so a skipped polygon leaves a hole there rather than shifting the
  // later regions.
  for (size_t i = 0; i < polygons.size(); ++i) {
    const auto& p = polygons[i];
    const auto it = p.find("vertices");
    // A polygon with fewer than three vertices has no area to draw or point at; it still gets its
    // section in the script's list of alignments.
    if (it == p.end() || it->size() < 3) continue;
    std::string points;
    for (const auto& v : *it) {
      if (!points.empty()) points += ' ';
      // Each vertex is an [x, y] pair of scores, mapped through the same Axes as the ticks so the
      // regions and the frame line up.
      points += Fixed(axes.X(v[0].get<double>())) + "," + Fixed(axes.Y(v[1].get<double>()));
    }
    // Without a "number" the region is named by its 1-based position, the same fallback that
    // appears in the label and in the tip.
    const int number = p.value("number", static_cast<int>(i) + 1);
    // Already reduced into the palette's range by PageData, so the kPalette index below is in
    // bounds.
    const int colour = colours[i].get<int>();
    svg += "<polygon class=\"region\" data-i=\"" + std::to_string(i) + "\" tabindex=\"0\" role=\"button\" aria-label=\"Region " +
           std::to_string(number) + "\" points=\"" + points + "\" fill=\"" + Hex(kPalette[static_cast<size_t>(colour)]) +
           "\"/>\n";
  }
  // Left empty: the script fills it after layout, because whether a number fits depends on getBBox
  // of the drawn shape.
  svg += "</g>\n<g id=\"numbers\" aria-hidden=\"true\"></g>\n";
  // The frame comes after the regions so its outline is painted over their fills and strokes.
  svg += "<rect class=\"frame\" x=\"" + Number(kLeft) + "\" y=\"" + Number(kTop) + "\" width=\"" + Number(kWidth) +
         "\" height=\"" + Number(kHeight) + "\"/>\n<g class=\"ticks\">\n";
  // Four intervals give five ticks per axis at 0, 1/4, ..., 1 of the range: a range of 0..2 is
  // labelled 0, 0.5, 1, 1.5 and 2.
  constexpr int kTicks = 4;
  for (int k = 0; k <= kTicks; ++k) {
    const double x = axes.x0 + (axes.x1 - axes.x0) * k / kTicks, y = axes.y0 + (axes.y1 - axes.y0) * k / kTicks;
    const std::string px = Fixed(axes.X(x)), py = Fixed(axes.Y(y));
    // The frame's bottom edge (16 + 520 = 536) and left edge (78), from which the ticks point
    // outwards.
    const std::string bottom = Number(kTop + kHeight), left = Number(kLeft);
    // Each x tick runs 6 units below the frame, with its label 20 units below it; the y ticks
    // mirror this to the left, their labels right-aligned 9 units out.
    svg += "<line x1=\"" + px + "\" y1=\"" + bottom + "\" x2=\"" + px + "\" y2=\"" + Number(kTop + kHeight + 6) + "\"/>";
    svg += "<text x=\"" + px + "\" y=\"" + Number(kTop + kHeight + 20) + "\" text-anchor=\"middle\">" + Number(x) +
           "</text>\n";
    svg += "<line x1=\"" + left + "\" y1=\"" + py + "\" x2=\"" + Number(kLeft - 6) + "\" y2=\"" + py + "\"/>";
    svg += "<text x=\"" + Number(kLeft - 9) + "\" y=\"" + py + "\" dy=\"0.35em\" text-anchor=\"end\">" + Number(y) +
           "</text>\n";
  }
  // The x axis name is centred under the frame at 78 + 260 = 338, 46 units below it (y = 582),
  // inside the 62-unit bottom margin.
  svg += "</g>\n<text class=\"axis-name\" x=\"" + Number(kLeft + kWidth / 2) + "\" y=\"" +
         Number(kTop + kHeight + 46) + "\" text-anchor=\"middle\">" + Escaped(Capitalised(axes.xName)) +
         " score</text>\n";
  // The y axis name is rotated a quarter turn about x = 22, inside the 78-unit left margin, at the
  // frame's middle height 16 + 260 = 276.
  svg += "<text class=\"axis-name\" transform=\"translate(22 " + Number(kTop + kHeight / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + Escaped(Capitalised(axes.yName)) + " score</text>\n";
  // Drawn last so the outline of the selected region sits above every other region and the frame;
  // the script copies the selected polygon's points into it and shows it.
  svg += "<polygon id=\"selection\" points=\"\" visibility=\"hidden\"/>\n</svg>\n";
  return svg;
}

// The fixed 620 by 598 pixel size of #picture equals the viewBox (78 + 520 + 22 by 16 + 520 + 62),
// so one SVG unit is one CSS pixel on the page.
constexpr const char* kStyle = R"CSS(
body{font-family:system-ui,-apple-system,"Segoe UI",sans-serif;margin:1em 2em;color:#1b1b1b;max-width:1300px}
h1{font-size:1.35em;margin:.2em 0}h2{font-size:1.15em;margin-top:1.6em;border-bottom:1px solid #ccc}
h3{font-size:1em;margin:1em 0 .3em}
#top{display:flex;gap:1.5em;align-items:flex-start;flex-wrap:wrap}
#figure{flex:0 0 auto;width:620px;position:relative}
#picture{width:620px;height:598px;display:block;font-size:13px}
#picture .region{stroke:#000;stroke-width:1;cursor:pointer;outline:none;pointer-events:fill}
#picture .region:hover,#picture .region:focus{stroke-width:2.5}
#selection{fill:none;stroke:#d55e00;stroke-width:3.5;pointer-events:none;stroke-linejoin:round}
#picture .frame{fill:none;stroke:#000;stroke-width:1.5}
#picture .ticks line{stroke:#000}
#picture .axis-name{font-size:15px}
#picture #numbers text{font-size:12px;pointer-events:none}
#tip{position:absolute;pointer-events:none;background:#fffff4;border:1px solid #777;padding:.35em .55em;
font-size:13px;box-shadow:1px 2px 4px rgba(0,0,0,.25);white-space:nowrap;z-index:2}
#panel{flex:1 1 420px;min-width:360px}
#toggles label{margin-right:1.2em}
pre.aln{font-family:"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:13px;line-height:1.25;background:#f7f7f7;
padding:.5em;overflow-x:auto}
pre.aln .ap{background:#cfe7f7;font-weight:bold}
.formula{font-family:"DejaVu Sans Mono",Menlo,Consolas,monospace}
.robust{font-family:"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:13px;line-height:1.7}
.robust span{padding:1px 0}
.robust .gap{text-decoration:underline dotted}
table{border-collapse:collapse}td,th{padding:.15em .7em .15em 0;text-align:left;vertical-align:top}
.seq{font-family:"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:12px;word-break:break-all}
#errors{color:#a00;white-space:pre-wrap}
.legend{display:inline-block;width:200px;height:12px;vertical-align:middle;border:1px solid #777}
.note{color:#555;font-size:.9em}
)CSS";

// Runs once on load, after the elements DecompositionHtml writes before it: it reads #page-data,
// builds the region numbers, tips, selection, alignments, robustness and inputs, and wires the two
// colour toggles. A hash of "#test" makes it walk every region and write what it showed as JSON
// into #test-results. "#select-N" selects region N, and "ready" in #loaded marks the end. Any
// script error is shown in #errors.
constexpr const char* kScript = R"JS(
(function () {
'use strict';
function fail(text) { var e = document.getElementById('errors'); e.hidden = false; e.textContent += text + '\n'; }
window.onerror = function (message, source, line) { fail('Script error: ' + message + ' (line ' + line + ')'); };
window.addEventListener('unhandledrejection', function (e) { fail('Script error: ' + e.reason); });
var D = JSON.parse(document.getElementById('page-data').textContent);
var doc = D.decomposition, polys = doc.polygons, S = D.structures;
var plane = doc.plane || ['mismatch', 'gap'];
var xr = doc[plane[0] + '_range'], yr = doc[plane[1] + '_range'];
var F = D.frame, kinds = ['match', 'mismatch', 'indel', 'gap'];
var names = [S[0].name, S[1].name];
var svg = document.getElementById('picture'), tip = document.getElementById('tip');
var byAgreement = false, coloured = true, selected = -1;
function el(tag, attrs, text) {
  var e = document.createElement(tag);
  if (attrs) for (var k in attrs) e.setAttribute(k, attrs[k]);
  if (text !== undefined) e.textContent = text;
  return e;
}
function num(v) { return (Math.round(v * 1e6) / 1e6).toString(); }
function pct(v) { return (100 * v).toFixed(v < 0.001 ? 4 : 2) + '%'; }
function toX(x) { return F.left + (x - xr[0]) / (xr[1] - xr[0]) * F.width; }
function toY(y) { return F.top + (1 - (y - yr[0]) / (yr[1] - yr[0])) * F.height; }
function fromX(px) { return xr[0] + (px - F.left) / F.width * (xr[1] - xr[0]); }
function fromY(py) { return yr[0] + (1 - (py - F.top) / F.height) * (yr[1] - yr[0]); }
function scoresAt(x, y) { var s = {}; kinds.forEach(function (k) { s[k] = doc[k]; }); s[plane[0]] = x; s[plane[1]] = y; return s; }
function scoreOf(p, s) { var c = p.counts; return c.match * s.match - c.mismatch * s.mismatch - c.indel * s.indel - c.gap * s.gap; }
function countsText(p) {
  var c = p.counts;
  return 'match ' + c.match + ', mismatch ' + c.mismatch + ', indel ' + c.indel + ', gap ' + c.gap +
    '; pair match ' + c.pair_match + ', pair mismatch ' + c.pair_mismatch + ', pair indel ' + c.pair_indel;
}
function formula(p) {
  var c = p.counts, parts = [], values = [];
  kinds.forEach(function (k, n) {
    var sign = n === 0 ? '' : (k === 'match' ? ' + ' : ' \u2212 ');
    parts.push(sign + c[k] + '\u00b7' + k);
    var v = (k === plane[0] || k === plane[1]) ? c[k] + '\u00b7' + k : num(c[k] * doc[k]);
    values.push((n === 0 ? '' : ' \u2212 ') + v);
  });
  return 'score = ' + parts.join('') + '\n      = ' + values.join('');
}
function centroid(v) {
  var a = 0, cx = 0, cy = 0;
  for (var i = 0; i < v.length; i++) {
    var p = v[i], q = v[(i + 1) % v.length], w = p[0] * q[1] - q[0] * p[1];
    a += w; cx += (p[0] + q[0]) * w; cy += (p[1] + q[1]) * w;
  }
  if (Math.abs(a) < 1e-300) {
    cx = 0; cy = 0; v.forEach(function (p) { cx += p[0]; cy += p[1]; });
    return [cx / v.length, cy / v.length];
  }
  return [cx / (3 * a), cy / (3 * a)];
}
// Colours: the palette's, or the agreement's on the cividis scale.
function cividis(t) {
  var C = D.cividis; t = Math.max(0, Math.min(1, isFinite(t) ? t : 0)) * (C.length - 1);
  var i = Math.min(Math.floor(t), C.length - 2), f = t - i, rgb = [];
  for (var k = 0; k < 3; k++) rgb.push(Math.round(C[i][k] + f * (C[i + 1][k] - C[i][k])));
  return 'rgb(' + rgb.join(',') + ')';
}
function fillOf(i) {
  var p = polys[i];
  if (byAgreement) return p.agreement && p.agreement.value !== null ? cividis(p.agreement.value) : '#d9d9d9';
  if (!coloured) return '#ffffff';
  var c = D.palette[D.colours[i]]; return 'rgb(' + c.join(',') + ')';
}
var shapes = [];
svg.querySelectorAll('.region').forEach(function (shape) { shapes[+shape.getAttribute('data-i')] = shape; });
function recolour() { shapes.forEach(function (shape, i) { if (shape) shape.setAttribute('fill', fillOf(i)); }); }
// The numbers at the regions' centroids, where they fit.
var numbers = document.getElementById('numbers');
polys.forEach(function (p, i) {
  if (!shapes[i]) return;
  var c = centroid(p.vertices), box = shapes[i].getBBox();
  if (box.width < 14 || box.height < 12) return;
  var t = document.createElementNS(svg.namespaceURI, 'text');
  t.setAttribute('x', toX(c[0]).toFixed(2)); t.setAttribute('y', toY(c[1]).toFixed(2));
  t.setAttribute('text-anchor', 'middle'); t.setAttribute('dy', '0.35em');
  t.textContent = p.number; numbers.appendChild(t);
});
// The tip at the pointer.
function showTip(i, x, y, left, topPx) {
  var p = polys[i];
  tip.innerHTML = '';
  tip.appendChild(el('div', { 'class': 'tip-title' }, 'Region ')).appendChild(el('b', { 'class': 'tip-number' }, String(p.number)));
  tip.appendChild(el('div', { 'class': 'tip-share' }, pct(p.share) + ' of the rectangle' +
    (p.alike ? ' (shared with ' + p.alike.join(', ') + ': they score alike)' : '')));
  tip.appendChild(el('div', { 'class': 'tip-counts' }, countsText(p)));
  tip.appendChild(el('div', { 'class': 'tip-score' }, 'score at ' + plane[0] + ' ' + num(x) + ', ' + plane[1] + ' ' +
    num(y) + ': ' + num(scoreOf(p, scoresAt(x, y)))));
  if (p.agreement) tip.appendChild(el('div', { 'class': 'tip-agreement' }, 'agreement with the reference ' +
    (p.agreement.value === null ? 'not defined' : p.agreement.value.toFixed(4))));
  tip.hidden = false;
  var fig = document.getElementById('figure').getBoundingClientRect();
  tip.style.left = (left - fig.left + 14) + 'px'; tip.style.top = (topPx - fig.top + 14) + 'px';
}
function planePoint(clientX, clientY) {
  var pt = svg.createSVGPoint(); pt.x = clientX; pt.y = clientY;
  var q = pt.matrixTransform(svg.getScreenCTM().inverse());
  return [fromX(q.x), fromY(q.y), q.x, q.y];
}
function clientPoint(x, y) {
  var pt = svg.createSVGPoint(); pt.x = toX(x); pt.y = toY(y);
  var q = pt.matrixTransform(svg.getScreenCTM()); return [q.x, q.y];
}
svg.addEventListener('mousemove', function (e) {
  var t = e.target, i = t.getAttribute && t.getAttribute('data-i');
  if (i === null || i === undefined) { tip.hidden = true; return; }
  var q = planePoint(e.clientX, e.clientY);
  showTip(+i, q[0], q[1], e.clientX, e.clientY);
});
svg.addEventListener('mouseleave', function () { tip.hidden = true; });
shapes.forEach(function (shape, i) {
  if (!shape) return;
  shape.addEventListener('click', function () { select(i); });
  shape.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); select(i); }
  });
  shape.addEventListener('focus', function () {
    var c = centroid(polys[i].vertices), q = clientPoint(c[0], c[1]);
    showTip(i, c[0], c[1], q[0], q[1]);
  });
  shape.addEventListener('blur', function () { tip.hidden = true; });
});
// An alignment beside both structures: per block of 60 columns the first
// structure's pairs, its row, the marks, the second row and its pairs;
// columns where a pair is aligned with a pair are highlighted in both pair
// lines.
function annotated(p) {
  var rows = [p.top, p.bottom], lines = [], partner = [], text = [], cols = p.top.length;
  for (var r = 0; r < 2; r++) {
    var base = 0, col = [], line = '', pos = [];
    for (var c = 0; c < cols; c++) {
      var ch = rows[r][c];
      if (ch === '_') { line += '-'; pos.push(-1); } else { line += S[r].pairs[base]; col[base] = c; pos.push(base); base++; }
    }
    var part = pos.map(function (b) { if (b < 0) return -1; var j = S[r].partner[b]; return j < 0 ? -1 : col[j]; });
    lines.push(line); partner.push(part); text.push(rows[r].replace(/_/g, '-'));
  }
  var marks = '';
  for (var c2 = 0; c2 < cols; c2++) {
    var a = text[0][c2], b = text[1][c2];
    marks += (a === '-' || b === '-') ? ' ' : (a === b ? '|' : '.');
  }
  var pairAligned = [];
  for (var c3 = 0; c3 < cols; c3++) pairAligned.push(partner[0][c3] >= 0 && partner[0][c3] === partner[1][c3]);
  var width = Math.max(names[0].length, names[1].length) + 2;
  function pad(s) { while (s.length < width) s += ' '; return s; }
  var pre = el('pre', { 'class': 'aln' });
  function addLine(label, s, from, to, cls, highlight) {
    pre.appendChild(document.createTextNode(pad(label)));
    var span = el('span', { 'class': cls });
    var run = '', inPair = false;
    for (var c = from; c < to; c++) {
      var h = highlight && pairAligned[c];
      if (h !== inPair) {
        if (run) span.appendChild(inPair ? el('span', { 'class': 'ap' }, run) : document.createTextNode(run));
        run = ''; inPair = h;
      }
      run += s[c];
    }
    if (run) span.appendChild(inPair ? el('span', { 'class': 'ap' }, run) : document.createTextNode(run));
    pre.appendChild(span); pre.appendChild(document.createTextNode('\n'));
  }
  for (var from = 0; from < cols; from += 60) {
    var to = Math.min(cols, from + 60);
    if (from > 0) pre.appendChild(document.createTextNode('\n'));
    addLine(names[0], lines[0], from, to, 'pairs-top', true);
    addLine(names[0], text[0], from, to, 'row-top', false);
    addLine('', marks, from, to, 'marks', false);
    addLine(names[1], text[1], from, to, 'row-bottom', false);
    addLine(names[1], lines[1], from, to, 'pairs-bottom', true);
  }
  return pre;
}
function endsText(p) {
  if (!p.ends) return null;
  return 'end-free: leading end columns ' + p.ends.leading.join(' / ') + ', trailing ' + p.ends.trailing.join(' / ') +
    ' (bases of ' + names[0] + ' / ' + names[1] + ')';
}
function describe(p, box) {
  box.appendChild(el('p', null, pct(p.share) + ' of the rectangle; ' + countsText(p)));
  box.appendChild(el('pre', { 'class': 'formula' }, formula(p)));
  if (p.agreement) box.appendChild(el('p', null, 'Agreement with the reference: ' +
    (p.agreement.value === null ? 'not defined' : p.agreement.value.toFixed(4)) +
    ' (sensitivity ' + (p.agreement.sensitivity === null ? '\u2013' : p.agreement.sensitivity.toFixed(4)) +
    ', precision ' + (p.agreement.precision === null ? '\u2013' : p.agreement.precision.toFixed(4)) + ')'));
  var ends = endsText(p); if (ends) box.appendChild(el('p', null, ends));
  box.appendChild(annotated(p));
}
function select(i) {
  if (selected >= 0 && shapes[selected]) shapes[selected].classList.remove('selected');
  selected = i;
  if (shapes[i]) shapes[i].classList.add('selected');
  var mark = document.getElementById('selection');
  if (shapes[i]) { mark.setAttribute('points', shapes[i].getAttribute('points')); mark.setAttribute('visibility', 'visible'); }
  else mark.setAttribute('visibility', 'hidden');
  var box = document.getElementById('selected'); box.innerHTML = '';
  var h = el('h2', null, 'Region ' + polys[i].number + ' ');
  var a = el('a', { href: '#region-' + polys[i].number, 'class': 'to-list' }, '(in the list)');
  h.appendChild(a); box.appendChild(h);
  describe(polys[i], box);
}
// Every region's alignment.
var list = document.getElementById('alignments');
polys.forEach(function (p, i) {
  var sec = el('section', { id: 'region-' + p.number });
  var h = el('h3'); var a = el('a', { href: '#picture', 'class': 'to-region' }, 'Region ' + p.number);
  a.addEventListener('click', function (e) { e.preventDefault(); select(i); window.scrollTo(0, 0); if (shapes[i]) shapes[i].focus(); });
  h.appendChild(a); sec.appendChild(h); describe(p, sec); list.appendChild(sec);
});
// The column robustness: each base coloured by the share of the rectangle
// on which it is aligned with its most frequent partner (underlined where
// that is a gap).
var rob = document.getElementById('robustness');
if (doc.column_robustness) {
  ['first', 'second'].forEach(function (key, r) {
    var bases = doc.column_robustness[key], other = S[1 - r];
    rob.appendChild(el('h3', null, names[r]));
    var box = el('div', { 'class': 'robust' });
    bases.forEach(function (b, n) {
      if (n > 0 && n % 60 === 0) box.appendChild(el('br'));
      var partner = b[0], share = b[1];
      var s = el('span', { title: S[r].bases[n] + (n + 1) + ': ' + (partner === null ? 'in a gap' : 'with ' +
        other.bases[partner - 1] + partner + ' of ' + other.name) + ' on ' + pct(share) + ' of the rectangle' },
        S[r].bases[n]);
      s.style.background = cividis(share); s.style.color = share > 0.55 ? '#000' : '#fff';
      if (partner === null) s.className = 'gap';
      box.appendChild(s);
    });
    rob.appendChild(box);
  });
} else {
  rob.appendChild(el('p', { 'class': 'note' }, 'Not computed for this page.'));
}
// The inputs.
var inputs = document.getElementById('inputs');
function row(label, value, cls) {
  var tr = el('tr'); tr.appendChild(el('th', null, label)); tr.appendChild(el('td', cls ? { 'class': cls } : null, value));
  inputs.appendChild(tr);
}
S.forEach(function (s, r) {
  row('Structure ' + (r + 1), s.name + ' (' + s.bases.length + ' bases)');
  row('', s.bases, 'seq'); row('', s.pairs, 'seq');
});
var fixed = kinds.filter(function (k) { return k !== plane[0] && k !== plane[1]; });
row('Scores', fixed.map(function (k) { return k + ' ' + num(doc[k]); }).join(', '));
row('Plane', plane[0] + ' \u00d7 ' + plane[1] + ': ' + plane[0] + ' from ' + num(xr[0]) + ' to ' + num(xr[1]) +
  ', ' + plane[1] + ' from ' + num(yr[0]) + ' to ' + num(yr[1]));
row('Mode', doc.mode || 'global');
if (doc.reference) row('Reference', 'the alignment of ' + doc.reference.member1 + ' and ' + doc.reference.member2 +
  ' in ' + doc.reference.family + (doc.reference.file ? ' (' + doc.reference.file + ')' : ''));
row('Regions', polys.length + (doc.incomplete ? ' (the search stopped early: the decomposition is incomplete)' : ''));
row('Program', 'Zenphal ' + D.version);
// The toggles.
var colourBox = document.getElementById('colour-regions'), agreementBox = document.getElementById('colour-agreement');
colourBox.addEventListener('change', function () { coloured = colourBox.checked; recolour(); });
if (doc.reference) {
  agreementBox.addEventListener('change', function () { byAgreement = agreementBox.checked; recolour(); });
} else {
  agreementBox.disabled = true; agreementBox.parentNode.title = 'There is no reference alignment.';
}
// The test hook: hover each region's centroid, select each region, and
// write what the page showed.
var scriptMs = performance.now();
if (location.hash === '#test') {
  window.scrollTo(0, 0);
  var results = [];
  polys.forEach(function (p, i) {
    var r = { number: p.number };
    if (shapes[i]) {
      var c = centroid(p.vertices), q = clientPoint(c[0], c[1]);
      var hit = document.elementFromPoint(q[0], q[1]);
      r.hit = hit && hit.getAttribute('data-i') !== null ? polys[+hit.getAttribute('data-i')].number : null;
      if (hit) hit.dispatchEvent(new MouseEvent('mousemove', { clientX: q[0], clientY: q[1], bubbles: true }));
      r.tipNumber = tip.hidden ? null : +tip.querySelector('.tip-number').textContent;
      r.tipCounts = tip.hidden ? null : tip.querySelector('.tip-counts').textContent;
      r.centroid = c;
      r.client = q;
      r.fill = hit ? hit.getAttribute('fill') : null;
    }
    if (shapes[i]) {
      shapes[i].focus();
      shapes[i].dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    } else {
      select(i);
    }
    r.selected = selected === i;
    var box = document.getElementById('selected');
    r.top = Array.prototype.map.call(box.querySelectorAll('.row-top'), function (s) { return s.textContent; }).join('');
    r.bottom = Array.prototype.map.call(box.querySelectorAll('.row-bottom'), function (s) { return s.textContent; }).join('');
    results.push(r);
  });
  tip.hidden = true;
  var out = document.getElementById('test-results');
  agreementBox.checked = !agreementBox.disabled;
  agreementBox.dispatchEvent(new Event('change'));
  var byAgreementFills = shapes.map(function (shape) { return shape ? shape.getAttribute('fill') : null; });
  agreementBox.checked = false; agreementBox.dispatchEvent(new Event('change'));
  colourBox.checked = false; colourBox.dispatchEvent(new Event('change'));
  var plainFills = shapes.map(function (shape) { return shape ? shape.getAttribute('fill') : null; });
  colourBox.checked = true; colourBox.dispatchEvent(new Event('change'));
  if (selected >= 0 && shapes[selected]) shapes[selected].blur();
  out.textContent = JSON.stringify({
    regions: results, agreementFills: byAgreementFills, plainFills: plainFills, scriptMs: scriptMs,
    resources: performance.getEntriesByType('resource').map(function (e) { return e.name; }),
    listed: document.querySelectorAll('#alignments section').length
  });
}
var wanted = /^#select-(\d+)$/.exec(location.hash);
if (wanted) polys.forEach(function (p, i) { if (p.number === +wanted[1]) select(i); });
document.getElementById('loaded').textContent = 'ready';
})();
)JS";

}  // namespace

// Works on a copy of page.document, so the caller's decomposition is left as it was. The polygons
// lose "edges", "witness" and "side_flags", which the page never reads, and each gets a "vertices"
// array even when empty, so Picture and the script can rely on it.
nlohmann::ordered_json PageData(const DecompositionPage& page) {
  nlohmann::ordered_json data;
  nlohmann::ordered_json document = page.document;
  const auto polygons = document.find("polygons");
  // Every later step walks the polygons, so a missing or non-array "polygons" fails here with
  // InputError before anything is built.
  if (polygons == document.end() || !polygons->is_array()) throw InputError("the decomposition has no polygons");
  for (auto& p : *polygons) {
    for (const char* key : {"edges", "witness", "side_flags"}) p.erase(key);
    if (p.find("vertices") == p.end()) p["vertices"] = nlohmann::ordered_json::array();
  }
  nlohmann::ordered_json colours = nlohmann::ordered_json::array();
  for (size_t i = 0; i < polygons->size(); ++i) {
    // A region without a given colour falls back to its own index, so neighbouring regions differ
    // when no colouring was supplied.
    const int c = i < page.colours.size() ? page.colours[i] : static_cast<int>(i);
    // The double modulo keeps negative colours in range: with a palette of n entries, -1 gives
    // ((-1 % n) + n) % n = n - 1, and n gives 0.
    colours.push_back(((c % kPagePaletteSize) + kPagePaletteSize) % kPagePaletteSize);
  }
  data["decomposition"] = std::move(document);
  nlohmann::ordered_json structures = nlohmann::ordered_json::array();
  for (const AlignmentMember* m : {&page.first, &page.second}) {
    // The page shows bases, pair lines and partners for both members, so a member without a
    // structure is an input error rather than a page with gaps.
    if (m->structure == nullptr) throw InputError("the page needs both structures");
    // One entry per base, 0-based: the partner's index for a paired base and -1 for an unpaired
    // one. The script's annotated() uses these to find which column each pair partner sits in.
    nlohmann::ordered_json partner = nlohmann::ordered_json::array();
    for (int i = 0; i < m->structure->length; ++i) {
      partner.push_back(m->structure->IsPaired(i) ? m->structure->partner[static_cast<size_t>(i)] : -1);
    }
    // A member without a name is called "RNA1" or "RNA2" by its place, so the headings, title and
    // alignment labels always have text.
    structures.push_back({{"name", m->name.empty() ? (m == &page.first ? "RNA1" : "RNA2") : m->name},
                          {"bases", m->structure->sequence},
                          {"pairs", AnnotatedPairsLine(*m->structure)},
                          {"partner", std::move(partner)}});
  }
  data["structures"] = std::move(structures);
  data["colours"] = std::move(colours);
  // Both colour tables go into the data so the script's fills and gradients use exactly the
  // colours the SVG was drawn with.
  data["palette"] = kPalette;
  data["cividis"] = kCividis;
  // The frame's position and size, so the script's toX, toY, fromX and fromY invert the same
  // mapping Axes used for the polygons.
  data["frame"] = {{"left", kLeft}, {"top", kTop}, {"width", kWidth}, {"height", kHeight}};
  data["version"] = kVersion;
  return data;
}

// Everything the page shows comes from PageData's result. The alignment rows are checked against
// the structures before any HTML is written, so a bad region throws InputError rather than
// producing a page whose script would misalign bases and pairs.
std::string DecompositionHtml(const DecompositionPage& page) {
  const nlohmann::ordered_json data = PageData(page);
  // Read before the HTML so that a decomposition without its ranges fails with InputError instead
  // of giving half a page.
  const Axes axes = AxesOf(data["decomposition"]);
  // Every alignment's rows must spell the structures' bases.
  for (const auto& p : data["decomposition"]["polygons"]) {
    // A row spells a structure when, with every gap '_' removed, it is exactly that structure's
    // bases: "AC_G" spells "ACG". A missing row arrives as null and does not spell anything.
    const auto spells = [](const nlohmann::ordered_json& row, const std::string& bases) {
      if (!row.is_string()) return false;
      std::string text = row.get<std::string>();
      text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
      return text == bases;
    };
    // The length test is reached only when both rows are strings; equal lengths are needed because
    // the script walks the two rows column by column.
    if (!spells(p.value("top", nlohmann::ordered_json()), data["structures"][0]["bases"].get<std::string>()) ||
        !spells(p.value("bottom", nlohmann::ordered_json()), data["structures"][1]["bases"].get<std::string>()) ||
        p["top"].get<std::string>().size() != p["bottom"].get<std::string>().size()) {
      // A region without a "number" is reported as region 0.
      throw InputError("region " + std::to_string(p.value("number", 0)) +
                       ": its alignment's rows do not spell the two structures");
    }
  }
  std::string json = JsonText(data, -1);
  std::string safe;
  // The extra 64 bytes cover a few '<' escapes, each of which adds five characters.
  safe.reserve(json.size() + 64);
  for (const char c : json) {
    if (c == '<') {
      safe += "\\u003c";
    } else if (c != '\n') {
      safe += c;
    }
  }
  const auto& names = data["structures"];
  const std::string first = names[0]["name"].get<std::string>(), second = names[1]["name"].get<std::string>();
  // Without a given title the page is named after the two members, as "RNA1 and RNA2".
  const std::string title = page.title.empty() ? first + " and " + second : page.title;
  // The agreement legend is written only when there is a reference; the script likewise disables
  // the agreement toggle without one.
  const bool hasReference = data["decomposition"].contains("reference");

  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<meta name=\"generator\" content=\"Zenphal " + std::string(kVersion) + "\">\n";
  html += "<title>" + Escaped(title) + ": the optimal alignments across the scores</title>\n";
  html += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  html += "<h1>" + Escaped(first) + " and " + Escaped(second) + ": the optimal alignments across the scores</h1>\n";
  // The rectangle's two axis names come from the document, so they are escaped like every other
  // text taken from it.
  html += "<p class=\"note\">Each region of the " + Escaped(axes.xName) + " \u00d7 " + Escaped(axes.yName) +
          " rectangle is where one alignment is optimal. Point at a region for its numbers; click it (or Tab to it "
          "and press Enter) for its alignment.</p>\n";
  // Hidden until the script's fail() appends a message and shows it.
  html += "<pre id=\"errors\" hidden></pre>\n";
  // The tip sits inside #figure, which is positioned relative, so the script places it by
  // subtracting the figure's own screen position from the pointer's.
  html += "<div id=\"top\">\n<div id=\"figure\">\n" + Picture(data, axes) + "<div id=\"tip\" hidden></div>\n";
  html += "<div id=\"toggles\"><label><input type=\"checkbox\" id=\"colour-regions\" checked> Colour regions</label>";
  html += "<label><input type=\"checkbox\" id=\"colour-agreement\"> Colour by agreement</label></div>\n";
  if (hasReference) {
    html += "<p class=\"note\">Agreement 0 <span class=\"legend\" style=\"background:linear-gradient(to right";
    AppendGradient(html);
    html += ")\"></span> 1</p>\n";
  }
  // The placeholder text is replaced by select() with the chosen region's heading, formula and
  // alignment.
  html += "</div>\n<div id=\"panel\"><div id=\"selected\"><p class=\"note\">No region selected.</p></div></div>\n</div>\n";
  // This legend is always written; when the decomposition has no column robustness the script puts
  // a note in #robustness instead.
  html += "<h2>Column robustness</h2>\n<p class=\"note\">Each base coloured by the share of the rectangle on which "
          "the optimal alignment aligns it with its most frequent partner (underlined: that partner is a gap). "
          "0 <span class=\"legend\" style=\"background:linear-gradient(to right";
  AppendGradient(html);
  html += ")\"></span> 1</p>\n<div id=\"robustness\"></div>\n";
  html += "<h2>The alignments of all regions</h2>\n<p class=\"note\">Highlighted in the pair lines: base pairs aligned "
          "with base pairs.</p>\n<div id=\"alignments\"></div>\n";
  html += "<h2>Inputs</h2>\n<table id=\"inputs\"></table>\n";
  // Both stay hidden: #test-results receives the "#test" run's JSON and #loaded receives "ready"
  // when the script has finished.
  html += "<pre id=\"test-results\" hidden></pre><span id=\"loaded\" hidden></span>\n";
  // The data comes before the script, so it is already parsed into the document when the script
  // reads it.
  html += "<script type=\"application/json\" id=\"page-data\">" + safe + "</script>\n";
  html += "<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return html;
}

namespace {

// Sticky headings keep the column names visible while scrolling, and the aria-sort attribute the
// script sets draws the up or down arrow.
constexpr const char* kTableStyle = R"CSS(
body{font-family:system-ui,-apple-system,"Segoe UI",sans-serif;margin:1em 2em;color:#1b1b1b}
h1{font-size:1.35em}table{border-collapse:collapse;font-size:14px}
th,td{padding:.2em .7em;border-bottom:1px solid #ddd;text-align:left;white-space:nowrap}
th{cursor:pointer;background:#f3f3f3;position:sticky;top:0}th:focus{outline:2px solid #0072b2}
td.n{text-align:right;font-variant-numeric:tabular-nums}
th[aria-sort=ascending]::after{content:" \25b2"}th[aria-sort=descending]::after{content:" \25bc"}
.note{color:#555;font-size:.9em}
)CSS";

// Sorting by a column: the first click sorts ascending, a second click on the same heading
// descending, and another heading starts ascending again. Numbers sort before text, and text sorts
// by code units. An empty cell counts as text, because Number('') is 0. Ascending, "10", "9" and
// "n/a" come out as 9, 10, n/a. "#sort-NAME" compares NAME with each heading's text as it stands.
constexpr const char* kTableScript = R"JS(
(function () {
'use strict';
var table = document.getElementById('summary'), body = table.tBodies[0];
var heads = table.tHead.rows[0].cells;
function value(row, k) {
  var t = row.cells[k].textContent, v = Number(t);
  return t !== '' && isFinite(v) ? v : t;
}
function sortBy(k) {
  var head = heads[k], down = head.getAttribute('aria-sort') === 'ascending';
  Array.prototype.forEach.call(heads, function (h) { h.removeAttribute('aria-sort'); });
  head.setAttribute('aria-sort', down ? 'descending' : 'ascending');
  var rows = Array.prototype.slice.call(body.rows);
  rows.sort(function (a, b) {
    var x = value(a, k), y = value(b, k), c;
    if (typeof x === 'number' && typeof y === 'number') c = x - y;
    else if (typeof x === 'number') c = -1;
    else if (typeof y === 'number') c = 1;
    else c = x < y ? -1 : x > y ? 1 : 0;
    return down ? -c : c;
  });
  rows.forEach(function (r) { body.appendChild(r); });
}
Array.prototype.forEach.call(heads, function (h, k) {
  h.tabIndex = 0;
  h.addEventListener('click', function () { sortBy(k); });
  h.addEventListener('keydown', function (e) { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); sortBy(k); } });
});
// "#sort-NAME" opens the page sorted by the column NAME.
var wanted = /^#sort-(.+)$/.exec(location.hash);
if (wanted) Array.prototype.forEach.call(heads, function (h, k) { if (h.textContent === wanted[1]) sortBy(k); });
})();
)JS";

// Splits on every tab and keeps empty fields: "a\t\tb" gives "a", "" and "b"; an empty line gives
// one empty field, and a trailing tab adds an empty last field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    const size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// Numeric only when strtod consumes the whole text: "1.5" and "-2e3" are, "1.5x" and "" are not.
// strtod skips leading whitespace and reads "nan", "inf" and hexadecimal forms, so " 1" and "inf"
// count as numeric too. The result only chooses right alignment.
bool LooksNumeric(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

}  // namespace

// Percent-encodes every byte other than letters, digits and "-._~/", in upper-case hex. '/' is
// kept so the folders in a relative path still separate. "a b#1" gives "a%20b%231", and a
// multi-byte UTF-8 character is encoded byte by byte, "é" giving "%C3%A9".
std::string PathAddress(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      // The high four bits, then the low four: a space, 0x20, becomes "%20".
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// The first line of table gives the headings and each later line gives a row; row k is linked
// through links[k - 1] when that entry exists and is not empty. The link text is only HTML-escaped
// here, so the entries must already be usable as addresses (PathAddress gives such a form for a
// path).
std::string SummaryTableHtml(const std::string& table, const std::vector<std::string>& links,
                             const std::string& title) {
  std::vector<std::string> lines;
  size_t from = 0;
  // Stops once from passes the last character, so a final newline adds no empty row; an empty line
  // before that still makes a row with one empty cell.
  while (from < table.size()) {
    size_t end = table.find('\n', from);
    if (end == std::string::npos) end = table.size();
    std::string line = table.substr(from, end - from);
    // Removes the carriage return of a CRLF line ending, so such files do not leave a stray
    // character in the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = end + 1;
  }
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"generator\" content=\"Zenphal " + std::string(kVersion) + "\">\n";
  html += "<title>" + Escaped(title) + "</title>\n<style>" + std::string(kTableStyle) + "</style>\n</head>\n<body>\n";
  html += "<h1>" + Escaped(title) + "</h1>\n<p class=\"note\">One row per pair; click a column's heading to sort by "
          "it, a pair's name to open its page. Zenphal " + std::string(kVersion) + ".</p>\n";
  html += "<table id=\"summary\">\n<thead><tr>";
  // An empty table gives a page with no headings and no rows rather than an error.
  if (!lines.empty()) {
    for (const std::string& field : Fields(lines[0])) html += "<th scope=\"col\">" + Escaped(field) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> fields = Fields(lines[k]);
    html += "<tr>";
    // Rows keep as many cells as they have fields, more or fewer than the headings; the script
    // sorts by cell position.
    for (size_t f = 0; f < fields.size(); ++f) {
      const bool numeric = LooksNumeric(fields[f]);
      html += numeric ? "<td class=\"n\">" : "<td>";
      // When there are fewer links than rows, the later rows are left without links.
      const std::string& link = k - 1 < links.size() ? links[k - 1] : std::string();
      // Only the first cell, the pair's name, carries the link.
      if (f == 0 && !link.empty()) {
        html += "<a href=\"" + Escaped(link) + "\">" + Escaped(fields[f]) + "</a>";
      } else {
        html += Escaped(fields[f]);
      }
      html += "</td>";
    }
    html += "</tr>\n";
  }
  // The script comes after the table so the summary element and its rows already exist when it
  // runs.
  html += "</tbody>\n</table>\n<script>" + std::string(kTableScript) + "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace zenphal
