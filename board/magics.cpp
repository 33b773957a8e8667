/*
 * Builds the attack tables for bishops and rooks, one row per square, indexed by a magic
 * multiplication of the men standing on that square's mask. The attack sets come from a slower
 * path: the occupancy is rotated until a file or diagonal lies in consecutive bits, a byte of it
 * is cut out, and Helper walks that line. The masks use the same path on an empty board. Before
 * the populate methods run, the masks must be set and the rows laid out, and for rooks R90Update
 * must be filled. Both pieces share attackRows, bishops first.
 */
#include "board/board.h"

#include <algorithm>

namespace {

// Relevant squares of a bishop: its empty-board attack less every edge square.
constexpr uint64_t kBishopInner = 0x007E7E7E7E7E7E00ULL;
// Bit 0 of each byte is file a, so a shift by 7 moves the whole file to h.
constexpr uint64_t kFileA = 0x0101010101010101ULL, kFileH = kFileA << 7;
constexpr uint64_t kRank1 = 0xFFULL, kRank8 = kRank1 << 56;

template <typename F>
constexpr std::array<int32_t, 64> bySquare(F f) {
    std::array<int32_t, 64> t{};
    for (int sq = 0; sq < 64; ++sq) t[sq] = f(sq);
    return t;
}

// The squares of the file + rank lines 0..14 (diag1 = true) or of the
// file - rank lines 7..-7, each line from its lowest file.
constexpr std::array<int32_t, 64> diagonalOrder(bool diag1) {
    // Entry i is the square whose bit lands at position i of the packed board, so the table maps
    // from rotated to normal and not the other way.
    std::array<int32_t, 64> t{};
    int i = 0;
    for (int line = 0; line < 15; ++line) {
        for (int f = 0; f < 8; ++f) {
            const int r = diag1 ? line - f : f - (7 - line);
            if (r >= 0 && r < 8) t[i++] = r * 8 + f;
        }
    }
    return t;
}

// [rank][file] index widths: the number of squares in each square's mask.
constexpr std::array<int32_t, 64> kBishopWidths = {
    6, 5, 5, 5, 5, 5, 5, 6, //
    5, 5, 5, 5, 5, 5, 5, 5, //
    5, 5, 7, 7, 7, 7, 5, 5, //
    5, 5, 7, 9, 9, 7, 5, 5, //
    5, 5, 7, 9, 9, 7, 5, 5, //
    5, 5, 7, 7, 7, 7, 5, 5, //
    5, 5, 5, 5, 5, 5, 5, 5, //
    6, 5, 5, 5, 5, 5, 5, 6,
};
constexpr std::array<int32_t, 64> kRookWidths = {
    12, 11, 11, 11, 11, 11, 11, 12, //
    11, 10, 10, 10, 10, 10, 10, 11, //
    11, 10, 10, 10, 10, 10, 10, 11, //
    11, 10, 10, 10, 10, 10, 10, 11, //
    11, 10, 10, 10, 10, 10, 10, 11, //
    11, 10, 10, 10, 10, 10, 10, 11, //
    11, 10, 10, 10, 10, 10, 10, 11, //
    12, 11, 11, 11, 11, 11, 11, 12,
};

// [square] multipliers; each maps the subsets of its square's mask one to
// one onto the row indexes.
constexpr std::array<uint64_t, 64> kBishopMagics = {
    0x0002020202020200ULL, 0x0002020202020000ULL, 0x0004010202000000ULL, 0x0004040080000000ULL,
    0x0001104000000000ULL, 0x0000821040000000ULL, 0x0000410410400000ULL, 0x0000104104104000ULL,
    0x0000040404040400ULL, 0x0000020202020200ULL, 0x0000040102020000ULL, 0x0000040400800000ULL,
    0x0000011040000000ULL, 0x0000008210400000ULL, 0x0000004104104000ULL, 0x0000002082082000ULL,
    0x0004000808080800ULL, 0x0002000404040400ULL, 0x0001000202020200ULL, 0x0000800802004000ULL,
    0x0000800400A00000ULL, 0x0000200100884000ULL, 0x0000400082082000ULL, 0x0000200041041000ULL,
    0x0002080010101000ULL, 0x0001040008080800ULL, 0x0000208004010400ULL, 0x0000404004010200ULL,
    0x0000840000802000ULL, 0x0000404002011000ULL, 0x0000808001041000ULL, 0x0000404000820800ULL,
    0x0001041000202000ULL, 0x0000820800101000ULL, 0x0000104400080800ULL, 0x0000020080080080ULL,
    0x0000404040040100ULL, 0x0000808100020100ULL, 0x0001010100020800ULL, 0x0000808080010400ULL,
    0x0000820820004000ULL, 0x0000410410002000ULL, 0x0000082088001000ULL, 0x0000002011000800ULL,
    0x0000080100400400ULL, 0x0001010101000200ULL, 0x0002020202000400ULL, 0x0001010101000200ULL,
    0x0000410410400000ULL, 0x0000208208200000ULL, 0x0000002084100000ULL, 0x0000000020880000ULL,
    0x0000001002020000ULL, 0x0000040408020000ULL, 0x0004040404040000ULL, 0x0002020202020000ULL,
    0x0000104104104000ULL, 0x0000002082082000ULL, 0x0000000020841000ULL, 0x0000000000208800ULL,
    0x0000000010020200ULL, 0x0000000404080200ULL, 0x0000040404040400ULL, 0x0002020202020200ULL,
};
constexpr std::array<uint64_t, 64> kRookMagics = {
    0x0080001020400080ULL, 0x0040001000200040ULL, 0x0080081000200080ULL, 0x0080040800100080ULL,
    0x0080020400080080ULL, 0x0080010200040080ULL, 0x0080008001000200ULL, 0x0080002040800100ULL,
    0x0000800020400080ULL, 0x0000400020005000ULL, 0x0000801000200080ULL, 0x0000800800100080ULL,
    0x0000800400080080ULL, 0x0000800200040080ULL, 0x0000800100020080ULL, 0x0000800040800100ULL,
    0x0000208000400080ULL, 0x0000404000201000ULL, 0x0000808010002000ULL, 0x0000808008001000ULL,
    0x0000808004000800ULL, 0x0000808002000400ULL, 0x0000010100020004ULL, 0x0000020000408104ULL,
    0x0000208080004000ULL, 0x0000200040005000ULL, 0x0000100080200080ULL, 0x0000080080100080ULL,
    0x0000040080080080ULL, 0x0000020080040080ULL, 0x0000010080800200ULL, 0x0000800080004100ULL,
    0x0000204000800080ULL, 0x0000200040401000ULL, 0x0000100080802000ULL, 0x0000080080801000ULL,
    0x0000040080800800ULL, 0x0000020080800400ULL, 0x0000020001010004ULL, 0x0000800040800100ULL,
    0x0000204000808000ULL, 0x0000200040008080ULL, 0x0000100020008080ULL, 0x0000080010008080ULL,
    0x0000040008008080ULL, 0x0000020004008080ULL, 0x0000010002008080ULL, 0x0000004081020004ULL,
    0x0000204000800080ULL, 0x0000200040008080ULL, 0x0000100020008080ULL, 0x0000080010008080ULL,
    0x0000040008008080ULL, 0x0000020004008080ULL, 0x0000800100020080ULL, 0x0000800041000080ULL,
    0x0000102040800101ULL, 0x0000102040008101ULL, 0x0000081020004101ULL, 0x0000040810002101ULL,
    0x0001000204080011ULL, 0x0001000204000801ULL, 0x0001000082000401ULL, 0x0000002040810402ULL,
};

constexpr int32_t rowsSize(const std::array<int32_t, 64>& widths) {
    int32_t n = 0;
    for (int32_t w : widths) n += int32_t{1} << w;
    return n;
}
// The widths fix the size of the flat store, so changing one without the constant in Board stops
// the build instead of letting rows run past their share.
static_assert(rowsSize(kBishopWidths) == Board::BISHOP_ROWS_SIZE);
static_assert(rowsSize(kRookWidths) == Board::ROOK_ROWS_SIZE);

// Gives each square a zeroed row of 2^width entries, one after another in
// the flat store starting at offset first.
void layOutRows(std::array<uint64_t*, 64>& rows, const std::array<int32_t, 64>& widths,
                uint64_t* first) {
    for (int sq = 0; sq < 64; ++sq) {
        rows[sq] = first;
        std::fill(first, first + (size_t{1} << widths[sq]), 0);
        first += size_t{1} << widths[sq];
    }
}

} // namespace

// Maps file f, rank r to 8 * f + 7 - r. Only its inverse, R90Update, is used to rotate.
const std::array<int32_t, 64> Board::Convert = bySquare([](int k) { return 8 * fileOf(k) + 7 - rankOf(k); });
const std::array<int32_t, 64> Board::L45Convert = diagonalOrder(true);
const std::array<int32_t, 64> Board::R45Convert = diagonalOrder(false);
const std::array<int32_t, 64> Board::ShiftRank = bySquare([](int sq) { return 8 * rankOf(sq); });
// After rotate90R file f fills the byte at 8 * (7 - f), with rank 1 in its lowest bit. Square 28
// (file 4, rank index 3) moves to bit 27, which is bit 3 of the byte at 24.
const std::array<int32_t, 64> Board::ShiftFile = bySquare([](int sq) { return 8 * (7 - fileOf(sq)); });
const std::array<int32_t, 64> Board::ShiftL = bySquare([](int sq) {
    int n = 0;
    for (int t = 0; t < 64; ++t) n += fileOf(t) + rankOf(t) < fileOf(sq) + rankOf(sq);
    return n;
});
// The same offset for the R45Convert order, which starts at the largest file - rank; hence the
// reversed comparison.
const std::array<int32_t, 64> Board::ShiftR = bySquare([](int sq) {
    int n = 0;
    for (int t = 0; t < 64; ++t) n += fileOf(t) - rankOf(t) > fileOf(sq) - rankOf(sq);
    return n;
});

// Convert is one to one, so this fills all 64 entries. It must run before rotate90R is given a
// non-empty board.
void Board::initR90Update() {
    for (int k = 0; k < 64; ++k) R90Update[Convert[k]] = k;
}

uint64_t Board::rotate90R(uint64_t occupancy) {
    uint64_t r = 0;
    for (int j = 0; j < 64; ++j)
        if (occupancy & Global::set_Mask[j]) r |= Global::set_Mask[R90Update[j]];
    return r;
}

// Gathers bits by target position, as L45Convert names the source square for each; rotate90R
// instead scatters from the source.
uint64_t Board::rotate45L(uint64_t occupancy) {
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        if (occupancy & (1ULL << L45Convert[i])) r |= 1ULL << i;
    return r;
}

uint64_t Board::rotate45R(uint64_t occupancy) {
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        if (occupancy & Global::set_Mask[R45Convert[i]]) r |= Global::set_Mask[i];
    return r;
}

// The walk starts beside sq, so it makes no difference whether occupancy includes sq itself. The
// first man met on each ray is part of the result, whatever its colour.
uint64_t Board::getConventionalRookMoves(int sq, uint64_t occupancy) const {
    const int rankLine = static_cast<int>((occupancy >> ShiftRank[sq]) & 0xFF);
    const int fileLine = static_cast<int>((rotate90R(occupancy) >> ShiftFile[sq]) & 0xFF);
    return Helper->getRooksRank2(sq, rankLine) | Helper->getRooksFile2(sq, fileLine);
}

uint64_t Board::getConventionalBishopMoves(int sq, uint64_t occupancy) const {
    // Eight bits are taken even from a shorter diagonal. Square 28 has ShiftR 21 and a line of 7
    // squares, so the top bit belongs to the next line; Helper masks it off.
    const int diag1Line = static_cast<int>((rotate45L(occupancy) >> ShiftL[sq]) & 0xFF);
    const int diag2Line = static_cast<int>((rotate45R(occupancy) >> ShiftR[sq]) & 0xFF);
    return Helper->getDiag1Attack(sq, diag1Line) | Helper->getDiag2Attack(sq, diag2Line);
}

void Board::setBishopMasks() {
    for (int sq = 0; sq < 64; ++sq) bMask[sq] = getConventionalBishopMoves(sq, 0) & kBishopInner;
}

// A ray's last square never blocks anything beyond it, so each ray loses the
// edge square where it ends; the edges through the square itself stay.
void Board::setRookMasks() {
    for (int sq = 0; sq < 64; ++sq) {
        // On square 0 this starts with 14 squares; clearing file h and rank 8 leaves 12, the width
        // in kRookWidths. File a and rank 1 stay because the rook stands on them.
        uint64_t m = getConventionalRookMoves(sq, 0);
        if (fileOf(sq) != 7) m &= ~kFileH;
        if (fileOf(sq) != 0) m &= ~kFileA;
        if (rankOf(sq) != 0) m &= ~kRank1;
        if (rankOf(sq) != 7) m &= ~kRank8;
        rMask[sq] = m;
    }
}

void Board::setBishopMagics() {
    bMagics = kBishopMagics;
    bishopShift = kBishopWidths;
    // Laying out zeroes the rows, so doing it after populateBishopTables would wipe the attacks.
    layOutRows(bishopTable, bishopShift, attackRows.data());
}

void Board::setRookMagics() {
    rMagics = kRookMagics;
    rookShift = kRookWidths;
    // The rook rows start right after the last bishop row.
    layOutRows(rookTable, rookShift, attackRows.data() + BISHOP_ROWS_SIZE);
}

// Every subset of the mask, in increasing order of its value, is stored at
// its index: (subset - mask) & mask steps to the next one and wraps to 0.
void Board::populateBishopTables() {
    for (int sq = 0; sq < 64; ++sq) {
        const uint64_t mask = bMask[sq];
        uint64_t subset = 0;
        // The loop tests at the end because the empty subset is both the start and the stop value.
        // A mask of binary 1010 gives 0, 2, 8, 10, then 0 again.
        do {
            // The product wraps at 64 bits and only its top bishopShift bits are kept, so the
            // index stays inside the row of 2^width entries. A lookup must use the same mask,
            // multiplier and shift.
            bishopTable[sq][(subset * bMagics[sq]) >> (64 - bishopShift[sq])] =
                getConventionalBishopMoves(sq, subset);
            subset = (subset - mask) & mask;
        } while (subset != 0);
    }
}

void Board::populateRookTables() {
    for (int sq = 0; sq < 64; ++sq) {
        const uint64_t mask = rMask[sq];
        uint64_t subset = 0;
        do {
            // Same indexing as for bishops; a width of 12 means a shift by 52 and indexes 0 to
            // 4095.
            rookTable[sq][(subset * rMagics[sq]) >> (64 - rookShift[sq])] =
                getConventionalRookMoves(sq, subset);
            subset = (subset - mask) & mask;
        } while (subset != 0);
    }
}
