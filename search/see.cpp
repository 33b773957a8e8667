#include "search/see.h"

#include <algorithm>

#include "board/board.h"
#include "board/tables.h"
#include "platform/convert.h"

namespace {

using G = Global;

// (value << 6) | square. The shift goes through uint32_t, so a piece value
// the tuning commands set too large for the 26 bits above the square loses
// its top bits (modulo 2^32) instead of overflowing a signed int.
inline int32_t entry(int32_t value, int square) {
    return static_cast<int32_t>((static_cast<uint32_t>(value) << 6) | static_cast<uint32_t>(square));
}
inline int32_t valueOf(int32_t e) { return e >> 6; }
inline int squareOf(int32_t e) { return e & 63; }

// One side's exchange list: entries and their count.
struct Side {
    SEE::ExchangeList e;
    int32_t n = 0;
    void append(int32_t x) { e[n++] = x; }
};

// Everything a call of getSEE changes and restores.
struct Exchange {
    Exchange(Board& board, int square, uint64_t ownMen, uint64_t oppMen)
        : b(board), to(square), own(ownMen), opp(oppMen) {}

    Board& b;
    int to;
    uint64_t own, opp;
    Side mine, theirs; // entries left unset: only [0, n) is read
    uint64_t removed = 0;
    uint64_t seen = 0;

    void clear(int square) {
        b.bitboard &= ~G::set_Mask[square];
        removed |= G::set_Mask[square];
    }

    // A cleared square can uncover one attacker on its line through to; the
    // unused entries of the list it joins are sorted again. Only sliders can
    // be uncovered: the leapers' and pawns' attacks on to do not depend on
    // the occupancy, so they are all in seen from the start.
    void xray(int32_t ownFrom, int32_t oppFrom) {
        const uint64_t fresh = sliderAttacks() & ~seen;
        if (!fresh) return;
        const int sq = Board::getPos(fresh);
        const int32_t e = entry(G::values[Board::piece_in_square[sq]], sq);
        if (own & G::set_Mask[sq]) {
            mine.append(e);
            SEE::SortCaptures(ownFrom, mine.n, mine.e);
        } else if (opp & G::set_Mask[sq]) {
            theirs.append(e);
            SEE::SortCaptures(oppFrom, theirs.n, theirs.e);
        }
        seen |= fresh;
    }

    // The slider part of getAttack2(to) for the current occupancy.
    uint64_t sliderAttacks() const {
        return (b.getMagicBishopMoves(to) & (b.whitebishops | b.blackbishops | b.whitequeen | b.blackqueen)) |
               (b.getMagicRookMoves(to) & (b.whiterooks | b.blackrooks | b.whitequeen | b.blackqueen));
    }

    int32_t finish(int32_t result) {
        b.bitboard |= removed;
        return result;
    }
};

inline int promotedPiece(int moveType) {
    switch (moveType) {
    case G::PROMO_R: return G::PIECE_ROOK;
    case G::PROMO_B: return G::PIECE_BISHOP;
    case G::PROMO_N: return G::PIECE_KNIGHT;
    default: return G::PIECE_QUEEN;
    }
}

} // namespace

SEE::SEE() { Board = &Board::getInstance(); }

int32_t SEE::getSEE(int side, int to, int from, int moveType) {
    ::Board& b = *Board;
    Exchange x(b, to, side == 1 ? b.blackpieces : b.whitepieces, side == 1 ? b.whitepieces : b.blackpieces);

    // 1-2. The first capture.
    switch (moveType) {
    case G::PROMO_Q:
    case G::PROMO_R:
    case G::PROMO_B:
    case G::PROMO_N: {
        const int32_t promoted = G::values[promotedPiece(moveType)];
        const int32_t gain = Convert::wrap32(int64_t{promoted} - G::values[G::PIECE_PAWN]);
        const int victim = Board::piece_in_square[to];
        x.theirs.append(entry(victim == -1 ? gain : Convert::wrap32(int64_t{G::values[victim]} + gain), 0));
        x.mine.append(entry(promoted, from));
        break;
    }
    case G::EN_PASSANT_CAP:
        x.theirs.append(entry(G::values[G::PIECE_PAWN], 0));
        x.clear(side == -1 ? to - 8 : to + 8);
        x.mine.append(entry(G::values[Board::piece_in_square[from]], from));
        break;
    default:
        x.theirs.append(entry(G::values[Board::piece_in_square[to]], 0));
        x.mine.append(entry(G::values[Board::piece_in_square[from]], from));
        break;
    }

    // 3. The attackers of to, cheapest first behind entry 0.
    const uint64_t attackers = b.getAttack2(to);
    forEachSquare(attackers & x.opp, [&](int sq) {
        x.theirs.append(entry(G::values[Board::piece_in_square[sq]], sq));
        if (x.theirs.n > 2) SortCaptures(1, x.theirs.n, x.theirs.e);
    });
    forEachSquare(attackers & x.own & ~G::set_Mask[from], [&](int sq) {
        x.mine.append(entry(G::values[Board::piece_in_square[sq]], sq));
        if (x.mine.n > 2) SortCaptures(1, x.mine.n, x.mine.e);
    });
    x.seen = attackers;

    // 4. Capture and recapture until the bounds cross or a side runs out.
    int32_t alpha = -20000, beta = 20000, s = 0;
    for (int32_t k = 1;; ++k) {
        const int32_t t = s + valueOf(x.theirs.e[k - 1]);
        beta = std::min(beta, t);
        if (beta <= alpha) return x.finish(alpha);
        x.clear(squareOf(x.mine.e[k - 1]));
        x.xray(k, k);
        if (x.theirs.n <= k) return x.finish(beta);
        const int32_t u = t - valueOf(x.mine.e[k - 1]);
        alpha = std::max(alpha, u);
        if (beta <= alpha) return x.finish(beta);
        x.clear(squareOf(x.theirs.e[k]));
        x.xray(k, k + 1);
        if (x.mine.n <= k) return x.finish(alpha);
        s = u;
    }
}

bool SEE::isPinned(int side, int to, int from) {
    const ::Board& b = *Board;
    const int king = Board::getPos(side == 1 ? b.blackking : b.whiteking);
    const uint64_t sliders = side == 1 ? (b.whiterooks | b.whitebishops | b.whitequeen)
                                       : (b.blackrooks | b.blackbishops | b.blackqueen);
    if (from == king) return false;

    // The line through from and the king, and the ray along it from the
    // lower of the two squares.
    uint64_t line;
    const std::array<uint64_t, 64>* ray;
    if (rankOf(from) == rankOf(king)) {
        if (rankOf(to) == rankOf(from)) return false;
        line = G::rankMasks[rankOf(from)];
        ray = &G::plus1;
    } else if (fileOf(from) == fileOf(king)) {
        if (fileOf(to) == fileOf(from)) return false;
        line = G::fileMasks[fileOf(from)];
        ray = &G::plus8;
    } else if (G::Diag1Groups[from] == G::Diag1Groups[king]) {
        if (G::Diag1Groups[to] == G::Diag1Groups[from]) return false;
        line = G::diag1Masks[G::Diag1Groups[from]];
        ray = &G::plus7;
    } else if (G::Diag2Groups[from] == G::Diag2Groups[king]) {
        if (G::Diag2Groups[to] == G::Diag2Groups[from]) return false;
        line = G::diag2Masks[G::Diag2Groups[from]];
        ray = &G::plus9;
    } else {
        return false;
    }

    const int lo = std::min(from, king), hi = std::max(from, king);
    if (Board::getPos(b.bitboard & (*ray)[lo]) != hi) return false;
    return (b.getAttack2(from) & sliders & line) != 0;
}

void SEE::SortCaptures(int32_t start, int32_t end, ExchangeList& list) {
    for (int32_t front = start; front < end - 1; ++front) {
        bool swapped = false;
        for (int32_t j = end - 2; j >= front; --j) {
            if (list[j + 1] < list[j]) {
                std::swap(list[j], list[j + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}
