/*
 * Computes the board geometry. The diagonal numbers and lengths are constant expressions, ready
 * before any run-time initialisation, while the masks and rays stay zero until initMasks runs.
 * That function uses the diagonal numbers to collect squares into lines and derives nearly all
 * directional masks from ray.
 */
#include "board/tables.h"

#include <algorithm>

namespace {

template <typename F>
constexpr std::array<int32_t, 64> bySquare(F f) {
    std::array<int32_t, 64> t{};
    for (int sq = 0; sq < 64; ++sq) t[sq] = f(sq);
    return t;
}

// The squares reached from sq by repeating one step of (df, dr) up to the edge.
uint64_t ray(int sq, int df, int dr) {
    uint64_t r = 0;
    // File and rank are stepped and tested apart because a bare square number would wrap at the
    // edge: h1 is 7, and 7 + 1 is a2.
    for (int f = fileOf(sq) + df, k = rankOf(sq) + dr; f >= 0 && f < 8 && k >= 0 && k < 8;
         f += df, k += dr)
        r |= 1ULL << (k * 8 + f);
    return r;
}

} // namespace

const std::array<int32_t, 64> Global::Diag1Groups =
    bySquare([](int sq) { return fileOf(sq) + rankOf(sq); });
const std::array<int32_t, 64> Global::Diag2Groups =
    bySquare([](int sq) { return fileOf(sq) - rankOf(sq) + 7; });
const std::array<int32_t, 64> Global::Diag1Length = bySquare([](int sq) {
    int g = fileOf(sq) + rankOf(sq);
    // The sums run from 0 to 14 with the longest line at 7. For c2 the sum is 3, so min(3, 11) + 1
    // gives 4 squares: d1, c2, b3, a4.
    return std::min(g, 14 - g) + 1;
});
const std::array<int32_t, 64> Global::Diag2Length = bySquare([](int sq) {
    int h = fileOf(sq) - rankOf(sq) + 7;
    return std::min(h, 14 - h) + 1;
});

void Global::initMasks() {
    diag1Masks.fill(0);
    diag2Masks.fill(0);
    for (int sq = 0; sq < 64; ++sq) {
        diag1Masks[Diag1Groups[sq]] |= 1ULL << sq;
        diag2Masks[Diag2Groups[sq]] |= 1ULL << sq;
    }
    for (int sq = 0; sq < 64; ++sq) set_Mask[sq] = 1ULL << sq;
    for (int i = 0; i < 8; ++i) {
        fileMasks[i] = 0x0101010101010101ULL << i;
        rankMasks[i] = 0xFFULL << (8 * i);
    }
    for (int sq = 0; sq < 64; ++sq) {
        plus9[sq] = ray(sq, 1, 1);
        plus7[sq] = ray(sq, -1, 1);
        plus8[sq] = ray(sq, 0, 1);
        plus1[sq] = ray(sq, 1, 0);
    }
    // Passed-pawn masks: the own and neighbouring files ahead of the pawn,
    // built from the rays up or down from the square and its rank neighbours.
    for (int sq = 0; sq < 64; ++sq) {
        uint64_t up = 0, down = 0;
        // Pawns never stand on the first or last rank, so the masks there stay 0.
        if (rankOf(sq) >= 1 && rankOf(sq) <= 6) {
            for (int df = -1; df <= 1; ++df) {
                int f = fileOf(sq) + df;
                // Past the a- or h-file, sq + df would name a square on another rank.
                if (f < 0 || f > 7) continue;
                up |= ray(sq + df, 0, 1);
                down |= ray(sq + df, 0, -1);
            }
        }
        whitePassedPawnMasks[sq] = up;
        blackPassedPawnMasks[sq] = down;
    }
    for (int sq = 0; sq < 64; ++sq) {
        passed_masks[COLOUR_WHITE][sq] = whitePassedPawnMasks[sq];
        passed_masks[COLOUR_BLACK][sq] = blackPassedPawnMasks[sq];
        mask_in_front[COLOUR_WHITE][sq] = ray(sq, 0, 1);
        mask_in_front[COLOUR_BLACK][sq] = ray(sq, 0, -1);
        mask_behind[COLOUR_WHITE][sq] = ray(sq, 0, -1);
        mask_behind[COLOUR_BLACK][sq] = ray(sq, 0, 1);
        int r = rankOf(sq);
        // Shifting a 64-bit value by 64 is undefined, hence the separate edge ranks. For r = 3,
        // white's shift by 32 keeps ranks 4 to 7 and black's by 40 keeps ranks 0 to 2.
        mask_forward[COLOUR_WHITE][sq] = r == 7 ? 0 : ~0ULL << (8 * (r + 1));
        mask_forward[COLOUR_BLACK][sq] = r == 0 ? 0 : ~0ULL >> (8 * (8 - r));
    }
    for (int f = 0; f < 8; ++f)
        neighbour_files[f] = (f > 0 ? fileMasks[f - 1] : 0) | (f < 7 ? fileMasks[f + 1] : 0);
}
