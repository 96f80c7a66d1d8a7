/*
 * Fills the three alignment tables of an interval and traces its best path back. The tables are A,
 * D and I, interleaved block by block along anti-diagonals, and the fill runs on one of three
 * vector kernels chosen at run time. StructurePair encodes the bases as doubles, with paired bases
 * as NaN, and the pairs as keys. FillContext::Prepare stores the scores, precomputes the gap runs
 * and resolves the kernel, so it must run before any Fill. IntervalTables::Fill lays out the
 * diagonals, gathers raw views into a FillPlan and runs FillDiagonals. TraceBack reads those same
 * tables, and the end cell Fill chose, so it must follow a Fill of that interval with no other
 * Fill between them.
 */
#include "engine/fill/interval_fill.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
// GCC 12's AVX-512 intrinsics leave some vectors undefined on purpose and
// then warn about them as possibly uninitialized.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

namespace zenphal {

namespace {

// The code of a paired base: compares unequal and unordered with every code.
constexpr double kPairedCode = std::numeric_limits<double>::quiet_NaN();
// Rows per block; a group of three blocks holds A's, D's and I's cells for kBlock rows of one
// diagonal.
constexpr int kBlock = IntervalTables::kBlock;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Raw views of what one fill reads and writes; built by IntervalTables::Fill.
struct FillPlan {
  // Within each group, A's block comes first, then D's at +kBlock, then I's at +2 × kBlock.
  double* A;        // the interleaved tables
  const int* base;  // diagonal k: cell (m, k - m) at base[k] + GroupOffset(m)
  int L1, L2;
  const double* codes1;  // codes1[m]: the base of row m
  // The second sequence is stored reversed, so along a diagonal, where the column falls as m
  // rises, consecutive rows read consecutive codes. For column c this yields the base start2 + c -
  // 1.
  const double* codes2;  // the base of column k - m is codes2[codes2Offset - k + m]
  int codes2Offset;
  // Four rows used in turn by diagonal number (k & 3, which equals k % 4 for k ≥ 0).
  double* candidateRows;  // row of diagonal k: candidateRows + (k % 4) * rowSize
  size_t rowSize;
  const RightEnd* rightEnds1;  // increasing in n
  const RightEnd* rightEnds2;
  int count1, count2;
  // One batch per four diagonals: (L1 + L2) / 4 + 1 covers diagonals 0 to L1 + L2.
  int batches;
  // The rows of rightEnds1 waiting for each batch (linked through nextRow),
  // and the next entry of rightEnds2 of each (ScheduleCandidates).
  int* batchHead;
  int* nextRow;
  int* cursor;
  const float* pairScores;
  // A pair of pairs takes two aligned columns, so its per-column score counts twice.
  double twiceMatch, twiceMinusX;  // 2s for pairs of pairs that match, and not
  const double* gapRun;
  const double* gapRunOpen;
  // Read for both border row and column; end-free mode makes leading gaps free.
  const double* borderA;  // the first row and column of A: gapRun, or zeros in end-free mode
  bool endFree;
  double x, y, match, indel;
};

// Rounds through float, matching the 32-bit values the fill stores, so scalar gap runs agree with
// table cells bit for bit.
double RoundScalar(double v) { return static_cast<double>(static_cast<float>(v)); }

// Cycles through four rows, so a diagonal's candidates stay distinct from those of the three
// before it.
double* CandidateRow(const FillPlan& p, int k) { return p.candidateRows + static_cast<size_t>(k & 3) * p.rowSize; }

#define ZENPHAL_OPS [[gnu::always_inline]] static inline

#if defined(__x86_64__) || defined(__i386__)
#define ZENPHAL_X86_KERNELS 1

// Two lanes, SSE2: every x86-64 processor has it.
namespace portable {
struct Ops {
  static constexpr int kLanes = 2;
  using V = __m128d;
  using M = __m128d;
  ZENPHAL_OPS V Set(double v) { return _mm_set1_pd(v); }
  ZENPHAL_OPS V LaneNumbers() { return _mm_set_pd(1.0, 0.0); }
  ZENPHAL_OPS V Load(const double* p) { return _mm_load_pd(p); }
  ZENPHAL_OPS V LoadUnaligned(const double* p) { return _mm_loadu_pd(p); }
  ZENPHAL_OPS void Store(double* p, V v) { _mm_store_pd(p, v); }
  ZENPHAL_OPS V Add(V a, V b) { return _mm_add_pd(a, b); }
  ZENPHAL_OPS V Sub(V a, V b) { return _mm_sub_pd(a, b); }
  // Also true where either lane is NaN (unordered), matching the _CMP_NGT_UQ form used by the
  // wider kernels.
  ZENPHAL_OPS M NotGreater(V a, V b) { return _mm_cmpngt_pd(a, b); }
  // False wherever either lane is NaN, so a paired base's code never equals any other code.
  ZENPHAL_OPS M Equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
  ZENPHAL_OPS M Ordered(V a, V b) { return _mm_cmpord_pd(a, b); }
  ZENPHAL_OPS V Max(V a, V b) { return _mm_max_pd(a, b); }
  // Mask lanes are all ones or all zeros, so AND/ANDNOT/OR picks a or b per lane.
  ZENPHAL_OPS V Select(M m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  ZENPHAL_OPS V AddWhere(M m, V a, V b, V otherwise) { return Select(m, Add(a, b), otherwise); }
  ZENPHAL_OPS V SubWhere(M m, V a, V b, V otherwise) { return Select(m, Sub(a, b), otherwise); }
  // Per lane the same double to float to double rounding as RoundScalar.
  ZENPHAL_OPS V Round(V v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
  // Yields {previous[1], current[0]}: the last lane of previous, then current shifted up by one
  // lane.
  ZENPHAL_OPS V ShiftIn(V previous, V current) { return _mm_shuffle_pd(previous, current, 0b01); }
};
#include "engine/fill/interval_fill_kernel.inc"
}  // namespace portable

#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
struct Ops {
  static constexpr int kLanes = 4;
  using V = __m256d;
  using M = __m256d;
  ZENPHAL_OPS V Set(double v) { return _mm256_set1_pd(v); }
  ZENPHAL_OPS V LaneNumbers() { return _mm256_set_pd(3.0, 2.0, 1.0, 0.0); }
  ZENPHAL_OPS V Load(const double* p) { return _mm256_load_pd(p); }
  ZENPHAL_OPS V LoadUnaligned(const double* p) { return _mm256_loadu_pd(p); }
  ZENPHAL_OPS void Store(double* p, V v) { _mm256_store_pd(p, v); }
  ZENPHAL_OPS V Add(V a, V b) { return _mm256_add_pd(a, b); }
  ZENPHAL_OPS V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  ZENPHAL_OPS M NotGreater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NGT_UQ); }
  ZENPHAL_OPS M Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  ZENPHAL_OPS M Ordered(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_ORD_Q); }
  ZENPHAL_OPS V Max(V a, V b) { return _mm256_max_pd(a, b); }
  // blendv takes a where the mask lane's sign bit is set; comparison masks set every bit.
  ZENPHAL_OPS V Select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
  ZENPHAL_OPS V AddWhere(M m, V a, V b, V otherwise) { return Select(m, Add(a, b), otherwise); }
  ZENPHAL_OPS V SubWhere(M m, V a, V b, V otherwise) { return Select(m, Sub(a, b), otherwise); }
  ZENPHAL_OPS V Round(V v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
  ZENPHAL_OPS V ShiftIn(V previous, V current) {
    // {previous[2], previous[3], current[0], current[1]}, then interleave.
    const V middle = _mm256_permute2f128_pd(previous, current, 0x21);
    // Yields {previous[3], current[0], current[1], current[2]}: the last lane of previous followed
    // by current shifted up one.
    return _mm256_shuffle_pd(middle, current, 0b0101);
  }
};
#include "engine/fill/interval_fill_kernel.inc"
}  // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
namespace avx512 {
struct Ops {
  static constexpr int kLanes = 8;
  using V = __m512d;
  using M = __mmask8;
  ZENPHAL_OPS V Set(double v) { return _mm512_set1_pd(v); }
  ZENPHAL_OPS V LaneNumbers() { return _mm512_set_pd(7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, 0.0); }
  ZENPHAL_OPS V Load(const double* p) { return _mm512_load_pd(p); }
  ZENPHAL_OPS V LoadUnaligned(const double* p) { return _mm512_loadu_pd(p); }
  ZENPHAL_OPS void Store(double* p, V v) { _mm512_store_pd(p, v); }
  ZENPHAL_OPS V Add(V a, V b) { return _mm512_add_pd(a, b); }
  ZENPHAL_OPS V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  ZENPHAL_OPS M NotGreater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_NGT_UQ); }
  ZENPHAL_OPS M Equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
  ZENPHAL_OPS M Ordered(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_ORD_Q); }
  ZENPHAL_OPS V Max(V a, V b) { return _mm512_max_pd(a, b); }
  // Takes a where the mask bit is set and b elsewhere, the same argument order as the other
  // kernels' Select.
  ZENPHAL_OPS V Select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
  // One instruction each, where the others take two.
  ZENPHAL_OPS V AddWhere(M m, V a, V b, V otherwise) { return _mm512_mask_add_pd(otherwise, m, a, b); }
  ZENPHAL_OPS V SubWhere(M m, V a, V b, V otherwise) { return _mm512_mask_sub_pd(otherwise, m, a, b); }
  ZENPHAL_OPS V Round(V v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }
  ZENPHAL_OPS V ShiftIn(V previous, V current) {
    // Concatenates current above previous and shifts down seven lanes: {previous[7],
    // current[0..6]}.
    return _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(current), _mm512_castpd_si512(previous), 7));
  }
};
#include "engine/fill/interval_fill_kernel.inc"
}  // namespace avx512
#pragma GCC pop_options

#else

// Elsewhere: one lane, plain doubles.
namespace portable {
struct Ops {
  static constexpr int kLanes = 1;
  using V = double;
  using M = bool;
  ZENPHAL_OPS V Set(double v) { return v; }
  ZENPHAL_OPS V LaneNumbers() { return 0.0; }
  ZENPHAL_OPS V Load(const double* p) { return *p; }
  ZENPHAL_OPS V LoadUnaligned(const double* p) { return *p; }
  ZENPHAL_OPS void Store(double* p, V v) { *p = v; }
  ZENPHAL_OPS V Add(V a, V b) { return a + b; }
  ZENPHAL_OPS V Sub(V a, V b) { return a - b; }
  ZENPHAL_OPS M NotGreater(V a, V b) { return !(a > b); }
  ZENPHAL_OPS M Equal(V a, V b) { return a == b; }
  // A lane compares unequal to itself only when it is NaN, so this is false for any paired code.
  ZENPHAL_OPS M Ordered(V a, V b) { return a == a && b == b; }
  ZENPHAL_OPS V Max(V a, V b) { return a > b ? a : b; }
  ZENPHAL_OPS V Select(M m, V a, V b) { return m ? a : b; }
  ZENPHAL_OPS V AddWhere(M m, V a, V b, V otherwise) { return m ? a + b : otherwise; }
  ZENPHAL_OPS V SubWhere(M m, V a, V b, V otherwise) { return m ? a - b : otherwise; }
  ZENPHAL_OPS V Round(V v) { return static_cast<double>(static_cast<float>(v)); }
  // With one lane, the last lane of previous is previous itself.
  ZENPHAL_OPS V ShiftIn(V previous, V) { return previous; }
};
#include "engine/fill/interval_fill_kernel.inc"
}  // namespace portable

#endif

bool Supported(FillKernel kernel) {
  switch (kernel) {
    case FillKernel::kAuto:
    case FillKernel::kPortable: return true;
#ifdef ZENPHAL_X86_KERNELS
    case FillKernel::kAvx2: return __builtin_cpu_supports("avx2");
    case FillKernel::kAvx512: return __builtin_cpu_supports("avx512f");
#else
    default: return false;
#endif
  }
  // Reached only by an enum value outside the listed ones.
  return false;
}

}  // namespace

// Widest kernel first: eight lanes, then four, then the portable one.
FillKernel BestFillKernel() {
  if (Supported(FillKernel::kAvx512)) return FillKernel::kAvx512;
  if (Supported(FillKernel::kAvx2)) return FillKernel::kAvx2;
  return FillKernel::kPortable;
}

const char* FillKernelName(FillKernel kernel) {
  switch (kernel) {
    case FillKernel::kAuto: return "auto";
    case FillKernel::kPortable: return "portable";
    case FillKernel::kAvx2: return "avx2";
    case FillKernel::kAvx512: return "avx512";
  }
  return "?";
}

// Both code arrays are padded with kBlock slots of the paired code, which matches nothing, beyond
// the bases they hold. codes1 also keeps slot 0 before the first base, so codes1[i + 1] is base i.
StructurePair::StructurePair(const CRnaStructure& first_, const CRnaStructure& second_)
    : first(first_), second(second_) {
  const auto code = [](const CRnaStructure& s, int i) {
    // Unpaired bases code as their byte value, so equal letters give equal doubles.
    return s.IsPaired(i) ? kPairedCode : static_cast<double>(static_cast<unsigned char>(s.sequence[i]));
  };
  codes1.assign(static_cast<size_t>(first.length) + 1 + kBlock, kPairedCode);
  for (int i = 0; i < first.length; ++i) codes1[static_cast<size_t>(i) + 1] = code(first, i);
  // Both ends of a pair in one number: pairs of pairs match when equal.
  const auto keys = [](const CRnaStructure& s) {
    std::vector<int> k(static_cast<size_t>(s.length));
    for (int i = 0; i < s.length; ++i) {
      // The partner's letter in the high byte and this base's in the low byte: a right end of 'C'
      // paired with 'G' keys as 'G' << 8 | 'C', so two pairs match only when both ends' letters
      // agree.
      k[static_cast<size_t>(i)] = static_cast<unsigned char>(s.sequence[static_cast<size_t>(s.partner[i])]) << 8 |
                                  static_cast<unsigned char>(s.sequence[static_cast<size_t>(i)]);
    }
    return k;
  };
  pairKeys1 = keys(first);
  pairKeys2 = keys(second);
  codes2.assign(static_cast<size_t>(second.length) + 2 * kBlock, kPairedCode);
  // Reversed: slot kBlock + t holds base length - 1 - t, which is what plan.codes2 and
  // codes2Offset index.
  for (int t = 0; t < second.length; ++t) codes2[static_cast<size_t>(t + kBlock)] = code(second, second.length - 1 - t);
}

// Kept across calls: once kAuto is resolved, later Prepare calls leave the chosen kernel
// unchanged. An unsupported request falls back to the portable kernel rather than failing.
void FillContext::Prepare(float mismatchScore, float gapScore_, float matchScore, float indelScore, int maxLength) {
  x = mismatchScore;
  y = gapScore_;
  match = matchScore;
  indel = indelScore;
  gapScore = gapScore_;
  gapRun.resize(static_cast<size_t>(maxLength) + 1);
  gapRunOpen.resize(static_cast<size_t>(maxLength) + 1);
  zeroRun.assign(static_cast<size_t>(maxLength) + 1, 0.0);
  gapRun[0] = static_cast<double>(-gapScore_);
  gapRunOpen[0] = 0.0;  // never read
  for (size_t n = 1; n < gapRun.size(); ++n) {
    // Built stepwise with rounding, as the fill would: with gap 3 and indel 1, gapRun is -3, -4,
    // -5… and gapRunOpen[1] = -4 - 3 = -7.
    gapRun[n] = RoundScalar(gapRun[n - 1] - indel);
    gapRunOpen[n] = RoundScalar(gapRun[n] - y);
  }
  if (kernel == FillKernel::kAuto) {
    kernel = BestFillKernel();
  } else if (!Supported(kernel)) {
    kernel = FillKernel::kPortable;
  }
}

namespace {

// Rounds up to a multiple of kBlock, so every table and row starts on a block boundary; 0 stays 0.
size_t RoundUpToBlock(size_t n) { return (n + kBlock - 1) / kBlock * kBlock; }

}  // namespace

IntervalTables::IntervalTables(int maxLength1, int maxLength2, int pairs1, int pairs2) {
  // Each diagonal takes its cells plus at most one partial block at each end;
  // a guard block in front.
  const size_t diagonals = static_cast<size_t>(maxLength1 + maxLength2) + 1;
  // Three interleaved tables of (L1 + 1)(L2 + 1) cells each, plus up to two partial blocks per
  // diagonal and the guard, all rounded to whole blocks.
  tableSize_ = RoundUpToBlock(3 * (static_cast<size_t>(maxLength1 + 1) * static_cast<size_t>(maxLength2 + 1) +
                                   diagonals * 2 * kBlock + kBlock));
  rowSize_ = RoundUpToBlock(static_cast<size_t>(maxLength1) + 2 * kBlock);
  // Zeroed, so that the slack holds plain numbers.
  storage_ = ZeroedStorage(tableSize_ + 4 * rowSize_);
  a_ = storage_.data();
  d_ = a_ + kBlock;
  i_ = a_ + 2 * kBlock;
  candidateRows_ = a_ + tableSize_;
  // Candidates start at minus infinity, so a slot with no candidate never wins a max.
  std::fill(candidateRows_, candidateRows_ + 4 * rowSize_, -kInfinity);
  diagonalBase_.resize(diagonals);
  batchHead_.resize(diagonals / 4 + 1);
  nextRow_.resize(static_cast<size_t>(maxLength1) + 1);
  cursor_.resize(static_cast<size_t>(maxLength1) + 1);
  // An interval holds no more right ends than the structure has pairs, nor more than its length.
  ends1_.reserve(static_cast<size_t>(std::min(pairs1, maxLength1)));
  ends2_.reserve(static_cast<size_t>(std::min(pairs2, maxLength2)));
}

// Counts capacities, since reserved but unused memory is still held.
size_t IntervalTables::Bytes() const {
  return storage_.Bytes() +
         (diagonalBase_.capacity() + batchHead_.capacity() + nextRow_.capacity() + cursor_.capacity()) * sizeof(int) +
         (ends1_.capacity() + ends2_.capacity()) * sizeof(RightEnd);
}

// Each diagonal takes whole groups from the block of its first row to that of its last. base[k] is
// shifted back by lo's block so that base[k] + GroupOffset(m) addresses row m directly. With L1 =
// L2 = 5, diagonal 10 holds row 5 only and takes one group.
void PlanDiagonals(const Interval& iv, int* base) {
  const int L1 = iv.Length1(), L2 = iv.Length2();
  constexpr int kGroup = 3 * kBlock;
  int position = kGroup;  // a guard group in front
  for (int k = 0; k <= L1 + L2; ++k) {
    // Rows m of diagonal k satisfy 0 ≤ m ≤ L1 and 0 ≤ k - m ≤ L2.
    const int lo = k - L2 > 0 ? k - L2 : 0;
    const int hi = k < L1 ? k : L1;
    base[k] = position - lo / kBlock * kGroup;
    position += (hi / kBlock - lo / kBlock + 1) * kGroup;
  }
}

// Lists, in increasing i, each right end whose left end also lies in [start, end]. Each record
// holds the row or column of the right end (i - start + 1), the left end's offset, its group
// offset, its key, and its pair number. The first structure's pair number is scaled by the
// second's pairCount, so adding the second's gives the entry. Interval from 10 with pair 12..20:
// 11 and 2.
void ListRightEnds(const StructurePair& sp, bool first, int start, int end, std::vector<RightEnd>& out) {
  const CRnaStructure& s = first ? sp.first : sp.second;
  const std::vector<int>& keys = first ? sp.pairKeys1 : sp.pairKeys2;
  const int scale = first ? sp.second.pairCount : 1;
  for (int i = start; i <= end; ++i) {
    const int left = s.partner[i];
    if (left < i && left >= start) {
      out.push_back({i - start + 1, left - start, GroupOffset(left - start), keys[i], s.pairIndex[i] * scale});
    }
  }
}

void IntervalTables::Plan(const FillContext& context, const Interval& iv, const IntervalEnds* ends, void* out) {
  PlanDiagonals(iv, diagonalBase_.data());
  base_ = diagonalBase_.data();
  IntervalEnds own;
  // Without kept ends, the ends are listed into this table's own vectors, which outlive the fill
  // that points into them.
  if (ends == nullptr) {
    ends1_.clear();
    ends2_.clear();
    ListRightEnds(*context.structures, true, iv.start1, iv.end1, ends1_);
    ListRightEnds(*context.structures, false, iv.start2, iv.end2, ends2_);
    own = {ends1_.data(), static_cast<int>(ends1_.size()), ends2_.data(), static_cast<int>(ends2_.size())};
    ends = &own;
  }
  const StructurePair& sp = *context.structures;
  FillPlan& plan = *static_cast<FillPlan*>(out);
  plan.A = a_;
  plan.base = base_;
  plan.L1 = iv.Length1();
  plan.L2 = iv.Length2();
  // Offset so codes1[m] is row m's base, base start1 + m - 1.
  plan.codes1 = sp.codes1.data() + iv.start1;
  plan.codes2 = sp.codes2.data() + kBlock;
  plan.codes2Offset = sp.second.length - iv.start2;
  plan.candidateRows = candidateRows_;
  plan.rowSize = rowSize_;
  plan.rightEnds1 = ends->ends1;
  plan.rightEnds2 = ends->ends2;
  plan.count1 = ends->count1;
  plan.count2 = ends->count2;
  plan.batchHead = batchHead_.data();
  plan.nextRow = nextRow_.data();
  plan.cursor = cursor_.data();
  plan.batches = (iv.Length1() + iv.Length2()) / 4 + 1;
  plan.pairScores = context.pairScores;
  plan.twiceMatch = 2.0 * context.match;
  plan.twiceMinusX = 2.0 * -context.x;
  plan.gapRun = context.gapRun.data();
  plan.gapRunOpen = context.gapRunOpen.data();
  // Only the whole of both structures is end-free; interiors stay global.
  plan.endFree = EndFree(context, iv);
  plan.borderA = plan.endFree ? context.zeroRun.data() : context.gapRun.data();
  plan.x = context.x;
  plan.y = context.y;
  plan.match = context.match;
  plan.indel = context.indel;
}

bool IntervalTables::EndFree(const FillContext& context, const Interval& iv) {
  return context.endFree && iv.start1 == 0 && iv.start2 == 0 && iv.end1 == context.structures->first.length - 1 &&
         iv.end2 == context.structures->second.length - 1;
}

// Records the end cell as the bottom-right corner, or in end-free mode as the best cell of A, for
// TraceBack to start from.
float IntervalTables::Fill(const FillContext& context, const Interval& iv, const IntervalEnds* ends) {
  FillPlan plan;
  Plan(context, iv, ends, &plan);
  endM_ = iv.Length1();
  endJ_ = iv.Length2();
  float score;
  switch (context.kernel) {
#ifdef ZENPHAL_X86_KERNELS
    case FillKernel::kAvx512:
      score = plan.endFree ? avx512::FillDiagonals<true>(plan) : avx512::FillDiagonals<false>(plan);
      break;
    case FillKernel::kAvx2:
      score = plan.endFree ? avx2::FillDiagonals<true>(plan) : avx2::FillDiagonals<false>(plan);
      break;
#endif
    default: score = plan.endFree ? portable::FillDiagonals<true>(plan) : portable::FillDiagonals<false>(plan);
  }
  if (plan.endFree) {
    // The cell of the largest A, the later one in row order on a tie.
    double best = a_[Index(endM_, endJ_)];
    for (int m = iv.Length1(); m >= 0; --m) {
      for (int j = iv.Length2(); j >= 0; --j) {
        const double value = a_[Index(m, j)];
        if (value > best) {
          best = value;
          endM_ = m;
          endJ_ = j;
        }
      }
    }
    score = static_cast<float>(best);
  }
  return score;
}

char IntervalTables::LetterA(const FillContext& context, const Interval& iv, int m, int j) const {
  const CRnaStructure& s1 = context.structures->first;
  const CRnaStructure& s2 = context.structures->second;
  const int i1 = iv.start1 + m - 1, i2 = iv.start2 + j - 1;
  const int P1 = s1.partner[i1], P2 = s2.partner[i2];
  const int here = Index(m, j);
  const double d = d_[(here)];
  const double i = i_[(here)];
  double c;
  char candidateLetter;
  if (P1 == i1 && P2 == i2) {
    c = a_[(Index(m - 1, j - 1))] + (s1.sequence[i1] == s2.sequence[i2] ? context.match : -context.x);
    candidateLetter = 'A';
  } else if (P1 < i1 && P1 >= iv.start1 && P2 < i2 && P2 >= iv.start2) {
    // Match only when both ends' letters agree; V is the interior score from pairScores_, exact or
    // a bound.
    const double s = (s1.sequence[P1] == s2.sequence[P2] && s1.sequence[i1] == s2.sequence[i2]) ? context.match
                                                                                                : -context.x;
    const double V = context.pairScores[static_cast<size_t>(s1.pairIndex[i1]) * s2.pairCount + s2.pairIndex[i2]];
    c = a_[(Index(P1 - iv.start1, P2 - iv.start2))] + (2.0 * s + V);
    candidateLetter = 'S';
  } else {
    // No candidate; a tie goes to I. End-free: a free start when 0 is
    // greater.
    if (EndFree(context, iv) && 0.0 > (d > i ? d : i)) return 'E';
    return d > i ? 'D' : 'I';
  }
  char letter = candidateLetter;
  double value = RoundScalar(c);
  if (d >= i && d > c) {
    letter = 'D';
    value = d;
  } else if (i >= d && i > c) {
    letter = 'I';
    value = i;
  }
  // In end-free mode, a negative best means the alignment starts freshly here.
  if (EndFree(context, iv) && 0.0 > value) return 'E';
  return letter;
}

// Emits the columns from the end backwards, so top and bottom come out last column first. Each
// pair of pairs crossed records its interior, strictly between both pairs' ends, at the column
// position between its two columns. Those interiors are filled and traced separately.
void IntervalTables::TraceBack(const FillContext& context, const Interval& iv, IntervalTrace& trace) const {
  const CRnaStructure& s1 = context.structures->first;
  const CRnaStructure& s2 = context.structures->second;
  const double y = context.y;
  trace.top.clear();
  trace.bottom.clear();
  trace.interiors.clear();
  // The table the path is in: inside D or I, each step decides whether the gap was opened from A
  // or extended.
  enum { kA, kD, kI } table = kA;
  const bool endFree = EndFree(context, iv);
  const auto column = [&](char top, char bottom) {
    trace.top.push_back(top);
    trace.bottom.push_back(bottom);
  };
  // End columns (end-free mode), in reading order the first structure's
  // bases, then the second's.
  const auto endColumns = [&](int from1, int to1, int from2, int to2) {
    for (int n = to2 - 1; n >= from2; --n) column('_', s2.sequence[iv.start2 + n]);
    for (int n = to1 - 1; n >= from1; --n) column(s1.sequence[iv.start1 + n], '_');
  };
  int m = iv.Length1(), j = iv.Length2();
  // Bases past the best end cell become trailing end columns, and the trace starts from that cell.
  if (endFree) {
    endColumns(endM_, m, endJ_, j);
    m = endM_;
    j = endJ_;
  }
  while (m != 0 || j != 0) {
    const int i1 = iv.start1 + m - 1;
    const int i2 = iv.start2 + j - 1;
    // Border letters: row 0 leads to insertions, column 0 to deletions;
    // end-free, A's border is a free start.
    char letter;
    if (endFree && table == kA && (m == 0 || j == 0)) {
      letter = 'E';
    } else if (m == 0) {
      letter = 'I';
    } else if (j == 0) {
      letter = 'D';
    } else if (table == kA) {
      letter = LetterA(context, iv, m, j);
    } else if (table == kD) {
      const int up = Index(m - 1, j);
      // The gap opens from A only when that is strictly better; a tie extends the gap.
      letter = a_[(up)] - y > d_[(up)] ? 'A' : 'D';
    } else {
      const int left = Index(m, j - 1);
      letter = a_[(left)] - y > i_[(left)] ? 'A' : 'I';
    }
    if (table == kA) {
      if (letter == 'E') {
        endColumns(0, m, 0, j);
        m = 0;
        j = 0;
      } else if (letter == 'A') {
        column(s1.sequence[i1], s2.sequence[i2]);
        --m;
        --j;
      } else if (letter == 'D') {
        table = kD;
      } else if (letter == 'I') {
        table = kI;
      } else {  // 'S'
        // Jumps from the right ends to the cell at the left ends, skipping the interior, which is
        // only recorded here.
        const int P1 = s1.partner[i1], P2 = s2.partner[i2];
        column(s1.sequence[i1], s2.sequence[i2]);
        trace.interiors.push_back({static_cast<int>(trace.top.size()), Interval{P1 + 1, i1 - 1, P2 + 1, i2 - 1}});
        column(s1.sequence[P1], s2.sequence[P2]);
        m = P1 - iv.start1;
        j = P2 - iv.start2;
      }
    } else if (letter == 'D' || (letter == 'A' && table == kD)) {
      column(s1.sequence[i1], '_');
      --m;
      table = letter == 'A' ? kA : kD;
    } else {
      column('_', s2.sequence[i2]);
      --j;
      table = letter == 'A' ? kA : kI;
    }
  }
}

}  // namespace zenphal
