#include "board/board.h"

#include "platform/convert.h"

namespace {

// The ten counts a material key stands for; kings are not counted.
struct Counts {
    int32_t wr, br, wb, bb, wn, bn, wq, bq, wp, bp;
};

bool loneMinor(int32_t men, int32_t minors) { return men == 1 && minors == 1; }

// Two knights, or a knight and a bishop, and nothing else.
bool twoMinorsNoPair(int32_t men, int32_t minors, int32_t bishops) {
    return men == 2 && minors == 2 && bishops != 2;
}

// The balance of one key, black minus white: the draw mark or 0 for the
// balances that cannot be won or are hard to win, else the piece sum with
// its imbalance terms.
int64_t materialEntry(const Counts& c) {
    const auto& v = Global::values;
    const int32_t W = c.wr + c.wb + c.wn + c.wq + c.wp;
    const int32_t X = c.br + c.bb + c.bn + c.bq + c.bp;
    const int32_t WM = c.wb + c.wn;
    const int32_t BM = c.bb + c.bn;

    if (W <= 1 && X <= 1 && W == WM && X == BM) return Global::materialDraw;
    if (X == 2 && c.bn == 2 && W <= 2 && W == WM && c.wb != 2) return Global::materialDraw;
    if (W == 2 && c.wn == 2 && X <= 2 && X == BM && c.bb != 2) return Global::materialDraw;
    if (W == 1 && c.wp == 1 && loneMinor(X, BM)) return 0;
    if (X == 1 && c.bp == 1 && loneMinor(W, WM)) return 0;
    if (twoMinorsNoPair(W, WM, c.wb) && loneMinor(X, BM)) return 0;
    if (twoMinorsNoPair(X, BM, c.bb) && W == 1 && (WM == 1 || c.wr == 1)) return 0;
    if (twoMinorsNoPair(W, WM, c.wb) && X == 1 && c.br == 1) return 0;

    int64_t sum = int64_t{c.br} * v[6] + int64_t{c.bn} * v[7] + int64_t{c.bb} * v[8] +
                  int64_t{c.bq} * v[9] + int64_t{c.bp} * v[11];
    sum -= int64_t{c.wr} * v[0] + int64_t{c.wn} * v[1] + int64_t{c.wb} * v[2] +
           int64_t{c.wq} * v[3] + int64_t{c.wp} * v[5];

    // Bishop pair.
    if (c.wb == 2 && c.bb != 2)
        sum -= 50;
    else if (c.bb == 2 && c.wb != 2)
        sum += 50;
    // Three or more pawns up against a minor down.
    if (c.wp - c.bp > 2 && BM > WM)
        sum += 75;
    else if (c.bp - c.wp > 2 && WM > BM)
        sum -= 75;
    // Rook and pawns against two minors.
    if (c.wp > c.bp && c.wr == c.br + 1 && BM == WM + 2)
        sum += 25;
    else if (c.bp > c.wp && c.br == c.wr + 1 && WM == BM + 2)
        sum -= 25;
    // Queen against rook, minor and pawn.
    if (c.wq == c.bq + 1 && c.br == c.wr + 1 && BM == WM + 1 && c.bp == c.wp + 1)
        sum -= 75;
    else if (c.bq == c.wq + 1 && c.wr == c.br + 1 && WM == BM + 1 && c.wp == c.bp + 1)
        sum += 75;
    return sum;
}

} // namespace

void Board::InitializeMaterialArray() {
    const auto& v = Global::values;
    // 1. The start material.
    Global::totalValue = Convert::wrap32(4 * (int64_t{v[0]} + v[1] + v[2]) + 2 * int64_t{v[3]} + 16 * int64_t{v[5]});

    // 2. A second queen carries into the next key digit (two white queens
    // read as one black queen, two black queens as a white pawn); these undo
    // the carry.
    const int64_t Q = v[3], q = v[9], p = v[5];
    for (auto& row : QueenMaterialAdjustArray) row.fill(0);
    QueenMaterialAdjustArray[2][0] = Convert::wrap32(-2 * Q - q);
    QueenMaterialAdjustArray[2][1] = Convert::wrap32(p - Q);
    QueenMaterialAdjustArray[2][2] = Convert::wrap32(p - q);
    QueenMaterialAdjustArray[1][2] = Convert::wrap32(p + 2 * q);
    QueenMaterialAdjustArray[0][2] = Convert::wrap32(p + 2 * q);

    // 3. Every key once.
    Counts c{};
    for (c.bp = 0; c.bp <= 8; ++c.bp)
        for (c.wp = 0; c.wp <= 8; ++c.wp)
            for (c.bq = 0; c.bq <= 1; ++c.bq)
                for (c.wq = 0; c.wq <= 1; ++c.wq)
                    for (c.bn = 0; c.bn <= 2; ++c.bn)
                        for (c.wn = 0; c.wn <= 2; ++c.wn)
                            for (c.bb = 0; c.bb <= 2; ++c.bb)
                                for (c.wb = 0; c.wb <= 2; ++c.wb)
                                    for (c.br = 0; c.br <= 2; ++c.br)
                                        for (c.wr = 0; c.wr <= 2; ++c.wr) {
                                            const int32_t key = c.wr + 3 * c.br + 9 * c.wb + 27 * c.bb +
                                                                81 * c.wn + 243 * c.bn + 729 * c.wq +
                                                                1458 * c.bq + 2916 * c.wp + 26244 * c.bp;
                                            materialValues[key] = Convert::wrap32(materialEntry(c));
                                        }
}

// A FEN can hold more men of a kind than the key's digits (nine pawns, three
// rooks): beyond the table the balance is counted man by man.
int32_t Board::countedBalance() const {
    int64_t sum = 0;
    for (int32_t piece = 0; piece < 12; ++piece) {
        if (kindOf(piece) == Global::PIECE_KING) continue;
        const int64_t value = int64_t{pieceTotals[piece]} * Global::values[piece];
        sum += colourOf(piece) == Global::COLOUR_WHITE ? -value : value;
    }
    return Convert::wrap32(sum);
}

int32_t Board::GetRawMaterialScore() const {
    if (materialKey < 0 || materialKey >= MATERIAL_KEYS) return countedBalance();
    return Convert::wrap32(int64_t{materialValues[materialKey]} + materialAdjust);
}

int32_t Board::GetMaterialScore(int32_t side) const {
    if (materialKey < 0 || materialKey >= MATERIAL_KEYS) return Convert::wrap32(int64_t{side} * countedBalance());
    const int32_t entry = materialValues[materialKey];
    if (entry == Global::materialDraw) return 0;
    return Convert::wrap32(side * (int64_t{entry} + materialAdjust));
}
