#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/move.h"
#include "board/tables.h"
#include "board_check.h"
#include "movegen_helpers.h"
#include "search/search.h"

namespace {

using G = Global;

struct CheckCase {
    const char* fen;
    int side;
    bool inCheck;
};

TEST(EngineCheckTest, OneMeansBlackAnyOtherValueWhite) {
    const char* blackChecked = "4k3/8/8/8/4R3/8/8/K7 b - - 0 1";
    const char* whiteChecked = "k7/8/8/8/8/8/8/r3K3 w - - 0 1";
    const CheckCase cases[] = {
        {blackChecked, 1, true},   {blackChecked, -1, false}, {blackChecked, 0, false},
        {blackChecked, 2, false},  {whiteChecked, -1, true},  {whiteChecked, 0, true},
        {whiteChecked, 7, true},   {whiteChecked, 1, false},
        // Attacked by a pawn, a knight, a bishop through an empty diagonal.
        {"4k3/3P4/8/8/8/8/8/K7 b - - 0 1", 1, true},
        {"4k3/8/5N2/8/8/8/8/K7 b - - 0 1", 1, true},
        {"4k3/8/8/b7/8/8/8/4K3 w - - 0 1", -1, true},
        {"4k3/8/8/b7/8/8/3P4/4K3 w - - 0 1", -1, false},
    };
    for (const auto& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(engine().inCheck(c.side), c.inCheck) << c.fen << " side " << c.side;
    }
}

// At an unchanged size the main table is emptied where it stands, every
// word zero as in a table just made: a new game needs no room for a second
// table. Only a new size makes a new table.
TEST(EngineState, ResetHashEmptiesTheMainTableInPlace) {
    engine();
    Board& b = setFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const int32_t index = static_cast<int32_t>(b.hashValue % static_cast<uint64_t>(Global::HASHSIZE));
    auto allZero = [] {
        const auto& words = Engine::HashTable->Table2;
        return std::all_of(words.begin(), words.end(), [](uint64_t w) { return w == 0; });
    };
    const uint64_t* storage = Engine::HashTable->Table2.data();

    Engine::HashTable->addHash(index, 0x1234, 5, 1, Engine::HASH_EXACT, 1, 3);
    Engine::HashTable->Table2.back() = 7; // one word that no probe here reads
    ASSERT_EQ(Engine::HashTable->hasHash(index), 0);
    Engine::resetHash();
    EXPECT_EQ(Engine::HashTable->size, Global::HASHSIZE);
    EXPECT_EQ(Engine::HashTable->Table2.data(), storage);
    EXPECT_TRUE(allZero());

    // A new game empties it the same way.
    Engine::HashTable->addHash(index, 0x1234, 5, 1, Engine::HASH_EXACT, 1, 3);
    b.newGame();
    b.acceptFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(Engine::HashTable->Table2.data(), storage);
    EXPECT_TRUE(allZero());

    // A new size is a new, empty table; back at the old size, another one.
    const int32_t size = Global::HASHSIZE;
    Global::HASHSIZE = 1000;
    Engine::resetHash();
    EXPECT_EQ(Engine::HashTable->size, 1000);
    EXPECT_EQ(Engine::HashTable->Table2.size(), 4000u);
    Global::HASHSIZE = size;
    Engine::resetHash();
    EXPECT_EQ(Engine::HashTable->size, size);
    EXPECT_TRUE(allZero());
}

// Three moves made along the line, as a search would make them.
class PrincipalVariation : public ::testing::Test {
protected:
    void SetUp() override {
        b = &setFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        for (int32_t m : line) b->MakeMove(m, true);
        Engine::thisDepth = 3;
    }
    void TearDown() override {
        for (auto it = line.rbegin(); it != line.rend(); ++it) b->UnMake(*it, true);
        Engine::thisDepth = 0;
    }
    Board* b = nullptr;
    const std::vector<int32_t> line = {mv("e2e4", 5, -1, G::DOUBLE_PAWN), mv("e7e5", 11, -1, G::DOUBLE_PAWN),
                                       mv("g1f3", 1, -1, G::ORDINARY_MOVE)};
};

TEST_F(PrincipalVariation, SavePVEndsTheRowBehindTheLastMove) {
    Engine::PV[2][4] = 12345; // beyond the marker: left alone
    Engine::SavePV(Engine::STANDPAT_PV);
    EXPECT_EQ(Engine::PV[2][2], line[2]);
    EXPECT_EQ(Engine::PV[2][3], Engine::STANDPAT_PV);
    EXPECT_EQ(Engine::lengthPV[2], 3);
    EXPECT_EQ(Engine::PV[2][4], 12345);
}

TEST_F(PrincipalVariation, RowCopyTakesTheChildsLineUpToItsMarker) {
    // The child at ply 3 found two more moves ending in a table entry.
    Engine::PV[3][3] = 111;
    Engine::PV[3][4] = 222;
    Engine::PV[3][5] = Engine::TT_PV;
    Engine::lengthPV[3] = 5;
    Engine::PV[2][6] = 999; // past the marker: untouched
    Engine::copyPVRow();
    EXPECT_EQ(Engine::PV[2][2], line[2]);
    EXPECT_EQ(Engine::PV[2][3], 111);
    EXPECT_EQ(Engine::PV[2][4], 222);
    EXPECT_EQ(Engine::PV[2][5], Engine::TT_PV);
    EXPECT_EQ(Engine::lengthPV[2], 5);
    EXPECT_EQ(Engine::PV[2][6], 999);
}

TEST(RandomMove, NoLegalMoveLeavesTheBoardAlone) {
    struct Case {
        const char* fen;
        int32_t result;
    };
    const Case cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", G::CHECKMATE},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", G::STALEMATE},
    };
    for (const auto& c : cases) {
        Board& b = setFen(c.fen);
        const uint64_t key = b.hashValue;
        EXPECT_EQ(engine().RandomSearch(), c.result) << c.fen;
        EXPECT_EQ(b.hashValue, key);
        EXPECT_EQ(b.getCount(), 0);
        EXPECT_EQ(boardInconsistencies(b), "");
    }
}

TEST(RandomMove, PlaysALegalGameMove) {
    // In check with the castling squares free: only the four king steps.
    const char* fen = "k3r3/8/8/8/8/8/8/4K2R w K - 0 1";
    const std::vector<std::string> legal = {"e1d1", "e1d2", "e1f1", "e1f2"};
    for (int i = 0; i < 12; ++i) {
        Board& b = setFen(fen);
        ASSERT_EQ(engine().RandomSearch(), 0);
        ASSERT_EQ(b.getCount(), 1);
        const std::string played = moveName(Board::boardMoves[0]).substr(0, 4);
        EXPECT_NE(std::find(legal.begin(), legal.end(), played), legal.end()) << played;
        EXPECT_EQ(b.getTurn(), 1);
        EXPECT_EQ(boardInconsistencies(b), "");
    }
}

TEST(RandomMove, DrawnMaterialEndsTheGameAtOnce) {
    // Whatever the king or knight does, king and knight against a king remain.
    setFen("4k3/8/8/8/8/8/8/1N2K3 w - - 0 1");
    EXPECT_EQ(engine().RandomSearch(), G::INSUFICIENT_MATERIAL);
}

} // namespace
