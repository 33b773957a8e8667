// Random legal games as a property test of the generators and of make and
// unmake: at every ply every legal move is made and taken back, and the board
// must equal a from-scratch recount after each make and each unmake.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/move.h"
#include "board/random.h"
#include "board_check.h"
#include "movegen_helpers.h"
#include "search/search.h"

namespace {

// Every legal move of the side to move: evasions in check, else the
// pseudo-legal list less the moves that leave the king attacked.
std::vector<int32_t> legalMoves(Board& b, Engine& e) {
    MoveList list;
    const int side = b.getTurn();
    if (e.inCheck(side)) return firstOf(list, e.getCheckEscapes(side, list));
    std::vector<int32_t> legal;
    const int32_t n = e.GetAllMoves(side, list);
    for (int32_t i = 0; i < n; ++i) {
        b.MakeMove(list[i], true);
        if (!e.inCheck(side)) legal.push_back(list[i]);
        b.UnMake(list[i], true);
    }
    return legal;
}

// The moves sorted, every rook move typed as ordinary. The evasions type any
// rook move as taking the castle rights while a right stands, the quiet
// generator only a rook leaving its corner; make treats the two alike. The
// games reach such a rook interposition only after some move orders (the
// history left by earlier searches in the process changes them).
std::vector<int32_t> sameRookTyping(std::vector<int32_t> moves) {
    constexpr int32_t typeBits = 15 << 20;
    for (int32_t& m : moves)
        if (MoveFunctions::moveType(m) == Global::MOVE_ROOK_LOSE_CASTLE)
            m = (m & ~typeBits) | (Global::ORDINARY_MOVE << 20);
    std::sort(moves.begin(), moves.end());
    return moves;
}

// Makes and takes back every move, checking the board after each step.
void checkEveryMove(Board& b, const std::vector<int32_t>& moves, const std::string& where) {
    const uint64_t key = b.hashValue, pawnKey = b.pawnHash;
    const int32_t material = Board::materialKey;
    for (int32_t m : moves) {
        b.MakeMove(m, true);
        const std::string afterMake = boardInconsistencies(b);
        b.UnMake(m, true);
        const std::string afterUnmake = boardInconsistencies(b);
        ASSERT_EQ(afterMake, "") << where << " after making " << moveName(m);
        ASSERT_EQ(afterUnmake, "") << where << " after taking back " << moveName(m);
        ASSERT_EQ(b.hashValue, key) << where << " " << moveName(m);
        ASSERT_EQ(b.pawnHash, pawnKey) << where << " " << moveName(m);
        ASSERT_EQ(Board::materialKey, material) << where << " " << moveName(m);
    }
}

TEST(RandomGames, MakeAndUnmakeStayConsistentAndEvasionsAreTheLegalMoves) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    Engine& e = engine();
    Random48 pick(20260);
    int checks = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 6; ++game) {
            Board& b = setFen(fen);
            const uint64_t startKey = b.hashValue;
            for (int ply = 0; ply < 300; ++ply) {
                const std::string where = std::string(fen) + " game " + std::to_string(game) + " ply " +
                                          std::to_string(ply);
                auto moves = legalMoves(b, e);
                if (e.inCheck(b.getTurn())) {
                    ++checks;
                    auto reference = legalByFiltering();
                    auto evasions = sameRookTyping(moves);
                    reference = sameRookTyping(reference);
                    ASSERT_EQ(evasions, reference) << where << "\n evasions " << moveNames(moves)
                                                << "\n legal    " << moveNames(reference);
                }
                ASSERT_NO_FATAL_FAILURE(checkEveryMove(b, moves, where));
                if (moves.empty()) break;
                const int32_t m = moves[pick.nextInt(static_cast<int32_t>(moves.size()))];
                b.AddMove(m);
                b.MakeMove(m, false);
                const int32_t made = b.AddRepetitionRoot();
                ASSERT_EQ(boardInconsistencies(b), "") << where << " after playing " << moveName(m);
                if (made == 3 || made == 5) break;
            }
            b.undoAll();
            EXPECT_EQ(b.hashValue, startKey) << fen;
            EXPECT_EQ(boardInconsistencies(b), "") << fen;
        }
    }
    EXPECT_GT(checks, 20) << "too few positions in check to test the evasions";
}

} // namespace
