/*
 * Checks the moves generated for a side in check, mostly against lists worked out by hand. A test
 * loads a position with setFen, may then adjust history or castle state on the shared engine and
 * board, and calls escapes, which runs the generator for the side to move and returns its moves.
 * Some tests compare the exact order, others look for one encoded move or compare with the legal
 * moves regardless of order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/move.h"
#include "board/tables.h"
#include "movegen_helpers.h"
#include "search/search.h"

namespace {

using G = Global;
// These codes fill the second and third arguments of mv: the moving man and the captured one. A
// captured value of -1 means the target square is empty, which is why en passant uses -1 too.
constexpr int WP = G::PIECE_PAWN, WN = G::PIECE_KNIGHT, WB = G::PIECE_BISHOP, WR = G::PIECE_ROOK,
              WQ = G::PIECE_QUEEN, WK = G::PIECE_KING;
constexpr int BP = pieceCode(G::COLOUR_BLACK, WP), BN = pieceCode(G::COLOUR_BLACK, WN),
              BB = pieceCode(G::COLOUR_BLACK, WB), BR = pieceCode(G::COLOUR_BLACK, WR),
              BQ = pieceCode(G::COLOUR_BLACK, WQ), BK = pieceCode(G::COLOUR_BLACK, WK);
constexpr int MOVE = G::ORDINARY_MOVE, CAPTURE = G::ORDINARY_CAPTURE;

class EvasionTest : public ::testing::Test {
protected:
    // The history tables are static and outlive a test. A leftover 9 on e1d1, for instance, would
    // push that king step to the end of a sorted list in a later test that expects equal keys.
    void TearDown() override {
        for (auto& row : Engine::Hist) row.fill(0);
        for (auto& row : Engine::Hist2) row.fill(0);
    }
    // Expects the side to move to be in check already. Only the first n entries of list are
    // returned, so whatever lies beyond them in the reused buffer does not affect a comparison.
    std::vector<int32_t> escapes() {
        Board& b = Board::getInstance();
        // Captures of the checker are rated by playing out exchanges on the real board, so the
        // occupancy has to be the same again afterwards.
        const uint64_t before = b.bitboard;
        const int32_t n = engine().getCheckEscapes(b.getTurn(), list);
        EXPECT_EQ(b.bitboard, before) << "the exchange evaluator left the board changed";
        return firstOf(list, n);
    }
    MoveList list{};
};

struct Case {
    const char* what;
    const char* fen;
    std::vector<int32_t> expected; // in list order
};

// Each list is written out by hand from the position: king steps, captures
// of the checker, en passant, interpositions; sorted (stably, by history or
// exchange keys) unless the checker is a knight or pawn.
TEST_F(EvasionTest, ListsInOrder) {
    // Keys sort upwards, so the best move stands last: the winning a8e8 with 10500 follows quiet
    // moves with key 0. Equal keys keep the order of generation, in which king steps run by rising
    // target square, as in d1, f1, d2, f2. The knight case proves that no sort took place, because
    // b1d3 with 10100 stays ahead of d1d3 with 0.
    const Case cases[] = {
        {"rook on the file: e2 lies on the line", "4r2k/8/8/8/8/8/8/4K3 w - - 0 1",
         {mv("e1d1", WK, -1, MOVE), mv("e1f1", WK, -1, MOVE), mv("e1d2", WK, -1, MOVE),
          mv("e1f2", WK, -1, MOVE)}},
        {"rook in front: e1 behind the king leaves too", "7k/8/8/8/4r3/8/4K3/8 w - - 0 1",
         {mv("e2d1", WK, -1, MOVE), mv("e2f1", WK, -1, MOVE), mv("e2d2", WK, -1, MOVE),
          mv("e2f2", WK, -1, MOVE), mv("e2d3", WK, -1, MOVE), mv("e2f3", WK, -1, MOVE)}},
        {"rook: capture wins (10500), knight interposes, the pinned bishop cannot",
         "R3r2k/8/8/b7/2N5/8/3B4/4K3 w - - 0 1",
         {mv("e1d1", WK, -1, MOVE), mv("e1f1", WK, -1, MOVE), mv("e1f2", WK, -1, MOVE),
          mv("c4e3", WN, -1, MOVE), mv("c4e5", WN, -1, MOVE), mv("a8e8", WR, BR, CAPTURE)}},
        {"pawns interpose by a double and a single push", "7k/8/8/8/r6K/3P4/2P5/8 w - - 0 1",
         {mv("h4g3", WK, -1, MOVE), mv("h4h3", WK, -1, MOVE), mv("h4g5", WK, -1, MOVE),
          mv("h4h5", WK, -1, MOVE), mv("c2c4", WP, -1, G::DOUBLE_PAWN), mv("d3d4", WP, -1, MOVE)}},
        {"on the last rank a pawn capture and pushes promote", "r6K/1PP5/8/8/8/8/8/k7 w - - 0 1",
         {mv("h8g7", WK, -1, MOVE), mv("h8h7", WK, -1, MOVE), mv("b7b8", WP, -1, G::PROMO_Q),
          mv("c7c8", WP, -1, G::PROMO_Q), mv("b7a8", WP, BR, G::PROMO_Q)}},
        {"knight: unsorted (10100 before 0); the pinned bishop cannot take",
         "4r2k/8/8/8/2p5/3n4/4B3/1B1RK3 w - - 0 1",
         {mv("e1f1", WK, -1, MOVE), mv("e1d2", WK, -1, MOVE), mv("b1d3", WB, BN, CAPTURE),
          mv("d1d3", WR, BN, CAPTURE)}},
        {"pawn: king takes it, en passant by the unpinned pawn only", "4r2k/8/8/2PpP3/4K3/8/8/8 w - d6 0 1",
         {mv("e4d3", WK, -1, MOVE), mv("e4e3", WK, -1, MOVE), mv("e4f3", WK, -1, MOVE),
          mv("e4d4", WK, -1, MOVE), mv("e4f4", WK, -1, MOVE), mv("e4d5", WK, BP, CAPTURE),
          mv("e4f5", WK, -1, MOVE), mv("c5d6", WP, -1, G::EN_PASSANT_CAP)}},
        {"black: en passant by the unpinned pawn, unsorted", "8/8/8/5k2/3pPp2/8/8/5R1K b - e3 0 1",
         {mv("f5e4", BK, WP, CAPTURE), mv("f5g4", BK, -1, MOVE), mv("f5e5", BK, -1, MOVE),
          mv("f5g5", BK, -1, MOVE), mv("f5e6", BK, -1, MOVE), mv("f5f6", BK, -1, MOVE),
          mv("f5g6", BK, -1, MOVE), mv("d4e3", BP, -1, G::EN_PASSANT_CAP)}},
    };
    for (const auto& c : cases) {
        setFen(c.fen);
        const auto got = escapes();
        // The vectors are compared whole, so a move that is missing, surplus, misplaced or of the
        // wrong type fails the case.
        EXPECT_EQ(got, c.expected) << c.what << "\n got  " << moveNames(got) << "\n want "
                                   << moveNames(c.expected);
    }
}

// The rook on e8 and the bishop on b4 both give check. The rook on a2 could block one line on d2
// or the other on e2, but no single move answers both, so only king steps remain. They come out by
// rising history: f2 with 0, f1 with 5, d1 with 9.
TEST_F(EvasionTest, DoubleCheckLeavesKingStepsSortedByHistory) {
    setFen("4r2k/8/8/8/1b6/8/R7/4K3 w - - 0 1");
    Engine::Hist2[sq("e1")][sq("d1")] = 9;
    Engine::Hist2[sq("e1")][sq("f1")] = 5;
    const std::vector<int32_t> expected = {mv("e1f2", WK, -1, MOVE), mv("e1f1", WK, -1, MOVE),
                                           mv("e1d1", WK, -1, MOVE)};
    const auto got = escapes();
    EXPECT_EQ(got, expected) << moveNames(got);
}

TEST_F(EvasionTest, LosingCaptureOfTheCheckerSortsBelowGoodQuietMoves) {
    // Queen takes the bishop defended by a pawn: key 0, below the king step
    // with history 3; the queen interposes on c3.
    setFen("7k/8/8/p7/1b6/1Q6/8/4K3 w - - 0 1");
    // This moves f1 from second place to last. The other five moves share key 0 and stay as
    // generated: d1, e2, f2, then the capture, then the interposition.
    Engine::Hist2[sq("e1")][sq("f1")] = 3;
    const std::vector<int32_t> expected = {mv("e1d1", WK, -1, MOVE), mv("e1e2", WK, -1, MOVE),
                                           mv("e1f2", WK, -1, MOVE), mv("b3b4", WQ, BB, CAPTURE),
                                           mv("b3c3", WQ, -1, MOVE), mv("e1f1", WK, -1, MOVE)};
    const auto got = escapes();
    EXPECT_EQ(got, expected) << moveNames(got);
}

TEST_F(EvasionTest, MoveTypesFollowTheCastleRights) {
    struct TypeCase {
        const char* fen;
        int wCastle; // -1: as the FEN gives it
        int32_t move;
    };
    // The first two rows share one position and differ only in castle state, and so do the third
    // and fourth. The change of move type can therefore come only from the castle state.
    const TypeCase cases[] = {
        // King steps lose the rights, captures included, unless already castled.
        {"k7/8/8/8/8/8/4q3/4K2R w K - 0 1", -1, mv("e1e2", WK, BQ, G::MOVE_KING_LOSE_CASTLE)},
        {"k7/8/8/8/8/8/4q3/4K2R w K - 0 1", G::CASTLED, mv("e1e2", WK, BQ, CAPTURE)},
        // Taking a checking rook while the enemy keeps a right, wherever it stands.
        {"4k2r/8/8/8/8/4r3/2N5/4K3 w k - 0 1", -1, mv("c2e3", WN, BR, G::CAPTURE_ROOK_LOSE_CASTLE)},
        {"4k2r/8/8/8/8/4r3/2N5/4K3 w - - 0 1", -1, mv("c2e3", WN, BR, CAPTURE)},
        // A rook that captures or interposes while its side keeps a right,
        // from any square.
        {"4k3/8/8/8/7b/8/8/4K2R w K - 0 1", -1, mv("h1h4", WR, BB, G::MOVE_ROOK_LOSE_CASTLE)},
        {"4k3/8/8/8/1b1R4/8/8/4K2R w K - 0 1", -1, mv("d4b4", WR, BB, G::MOVE_ROOK_LOSE_CASTLE)},
        {"4k3/8/8/8/1b1R4/8/8/4K2R w K - 0 1", -1, mv("d4d2", WR, -1, G::MOVE_ROOK_LOSE_CASTLE)},
        {"4k3/8/8/8/1b1R4/8/8/4K3 w - - 0 1", -1, mv("d4d2", WR, -1, MOVE)},
    };
    for (const auto& c : cases) {
        Board& b = setFen(c.fen);
        // Must follow setFen, which sets the state from the text. A FEN records remaining rights
        // but not that a side has castled, so CASTLED has to be written directly. State 0 is a
        // real value, hence -1 as the marker for no override.
        if (c.wCastle >= 0) b.wCastle = c.wCastle;
        const auto got = escapes();
        // Only the presence of the move matters here. The type is part of the encoded value, so
        // the right squares with the wrong type still count as missing.
        EXPECT_NE(std::find(got.begin(), got.end(), c.move), got.end())
            << c.fen << " lacks " << moveName(c.move) << " in " << moveNames(got);
    }
}

// The pin test looks at the capturing pawn alone; taking en passant must not
// open the king's diagonal that the captured pawn closed.
TEST_F(EvasionTest, EnPassantNeverUncoversTheKing) {
    // After e5d6 the pawn on d5 is gone and the bishop on b7 sees the king on e4 through c6 and
    // d5. The capturing pawn on e5 is not on that diagonal, so testing it for a pin finds nothing.
    setFen("7k/1b6/8/3pP3/4K3/8/8/8 w - d6 0 1");
    auto got = escapes();
    for (int32_t m : got) EXPECT_NE(MoveFunctions::moveType(m), G::EN_PASSANT_CAP) << moveName(m);
    auto legal = legalByFiltering();
    // Both lists are sorted because order is not at issue here; a missing, surplus or repeated
    // move still makes them differ.
    std::sort(got.begin(), got.end());
    std::sort(legal.begin(), legal.end());
    EXPECT_EQ(got, legal) << moveNames(got) << "\n vs " << moveNames(legal);
}

} // namespace
