#pragma once
// Effects kernels with 512-bit vectors (AVX-512 with byte permutes), one
// row or one step of a strip at a time, for processors that have them. PicEffectWide.cpp is built
// with those instructions enabled, so nothing in it may run before
// UseWideKernels() has said yes; it shares no inline code with the rest of
// the program. Every kernel gives the same pixels as the plain loops of
// PicEffectPoint.cpp and PicEffectMove.cpp, and keeps the fourth byte.
#include <cstdint>

namespace qob::wide {

// True when the processor has the instructions and QOB_EFFECTS_PORTABLE is
// not set in the environment (which keeps every effect on the plain loops).
bool UseWideKernels();

// Channel c of each pixel becomes tables[c][value] (256 entries each).
void TablesRow(std::uint32_t *row, int n, const std::uint8_t *const tables[3]);

// Grey from (30 R + 59 G + 11 B + 50) / 100. A pixel whose sum ends in
// exactly a half is left as it was and its index goes into ties (room for
// n); returns how many there are, in increasing order.
int GrayedRow(std::uint32_t *row, int n, int *ties);

void CharcoalRow(std::uint32_t *row, int n);
void FlameRow(std::uint32_t *row, int n);
void PurpleRainRow(std::uint32_t *row, int n);
void SpookyRow(std::uint32_t *row, int n);

// Channel c of pixel i becomes min(255, |row[i] + colour[c] - below[i]|),
// or min(255, |below[i] + colour[c] - row[i]|) when engrave is set (row and
// below never overlap).
void DiagonalRow(std::uint32_t *row, const std::uint32_t *below, int n, const int colour[3], bool engrave);

// Each channel u becomes min(255, (|2u - (B + G + R)| * m + c) >> shift).
void FreezeRow(std::uint32_t *row, int n, int m, int c, int shift);

// Swaps pixel i with pixel n - 1 - i, each keeping its own fourth byte,
// for i = 0, 1, ... while whole blocks of 16 from both ends do not overlap;
// returns how many it swapped. The caller swaps the middle ones.
int FlipHRow(std::uint32_t *row, int n);

// Channel c of pixel i becomes its value v rounded from v * keep[i] + part[c][i]
// (in double precision, each step rounded), limited to 0..255.
void BlendRow(std::uint32_t *row, int n, const double *keep, const double *const part[3]);

// One step of an in-place 3 x 3 effect on 16-bit ring rows (see the
// strips in PicEffectNeighbour.cpp): values [first, first + count) of
// rows[3] from the neighbours in rows[0 .. 6], each from its centre p and
// the sum m of its eight neighbours as that file's kernels compute it.
// Every fourth value is left as it was. For "Edge Enhance", with
// x = max(0, s * (factor * p - m)), s being -1 when negative, a value
// becomes min(255, x / divisor), the quotient from the multiplier magic
// (= ceil(65536 / divisor)) corrected by one where it is too large.
struct StepKernel {
    enum Kind { Soften, Blur, Sharpen, SharpenMore, EdgeEnhance } kind = Soften;
    int factor = 0, divisor = 1, magic = 0;
    bool negative = false;
};
void InPlaceStep(std::uint16_t *const rows[7], int first, int count, const StepKernel &kernel);

} // namespace qob::wide
