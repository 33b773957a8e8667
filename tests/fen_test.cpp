#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board_check.h"

namespace {

int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

constexpr int R = 0, Q = 3, K = 4, P = 5;
constexpr int r = 6, k = 10, p = 11, q = 9;

class FenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        b.newGame();
    }
    Board& b = Board::getInstance();
};

TEST_F(FenTest, StartPositionTextEqualsANewGame) {
    const uint64_t key = b.hashValue;
    const auto squares = Board::piece_in_square;
    b.acceptFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(b.hashValue, key);
    EXPECT_EQ(b.hashValue, 0x1B358065ECAF82D7ULL);
    EXPECT_EQ(Board::piece_in_square, squares);
    EXPECT_EQ(Board::materialKey, 236195);
    EXPECT_EQ(b.totalValue, 8000);
    EXPECT_EQ(boardInconsistencies(b), "");
    // The men are placed from h8 down, so the lists run in descending order.
    const std::vector<int> whitePawns(Board::pieceList[P].begin(), Board::pieceList[P].begin() + 8);
    EXPECT_EQ(whitePawns, (std::vector<int>{15, 14, 13, 12, 11, 10, 9, 8}));
    EXPECT_EQ(Board::pieceList[R][0], sq("h1"));
    EXPECT_EQ(Board::pieceList[R][1], sq("a1"));
}

struct ValidCase {
    const char* fen;
    int turn, wCastle, bCastle, passantW, passantB, drawCount;
    std::vector<std::pair<const char*, int>> men; // squares checked, -1 for empty
};

TEST_F(FenTest, ValidTextGivesItsPosition) {
    const ValidCase cases[] = {
        // Castling letters: "Q" then "K" leaves only the king side.
        {"r3k2r/8/8/8/8/8/8/R3K2R w QKkq - 0 1", -1, 2, 6, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kk - 0 1", -1, 2, 2, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qq - 0 1", -1, 4, 4, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", -1, 2, 2, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", -1, 0, 0, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w xKQ - 0 1", -1, 6, 0, 51, 3, 0, {}},
        // Any side letter but "w" means black.
        {"r3k2r/8/8/8/8/8/8/R3K2R W KQkq - 0 1", 1, 6, 6, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 1, 6, 6, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R white KQkq - 0 1", -1, 6, 6, 51, 3, 0, {}},
        // Rights without king and rook at home are dropped.
        {"r3k3/8/8/8/8/8/8/R4K1R w KQkq - 0 1", -1, 0, 4, 51, 3, 0, {}},
        {"4k2r/8/8/8/8/8/8/1R2K2R b KQkq - 0 1", 1, 2, 2, 51, 3, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", -1, 4, 6, 51, 3, 0, {}},
        // En passant: kept where a double step can have left it.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, 6, 6, 20, 3, 0,
         {{"e4", P}, {"e2", -1}}},
        {"rnbqkbnr/ppp1pppp/8/3p4/8/8/PPPPPPPP/RNBQKBNR w KQkq d6 0 2", -1, 6, 6, 51, 43, 0, {}},
        // Kept even where the capture would be illegal (the capturer is pinned).
        {"4k3/8/8/r2pP2K/8/8/8/8 w - d6 0 1", -1, 0, 0, 51, 43, 0, {}},
        // ... and dropped where no double step can have left it.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1", -1, 6, 6, 51, 3, 0, {}},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1", 1, 6, 6, 51, 3, 0, {}},
        {"rnbqkbnr/pppppppp/8/8/4P3/4N3/PPPP1PPP/RNBQKB1R b KQkq e3 0 1", 1, 6, 6, 51, 3, 0, {}},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPPNPPP/RNBQKB1R b KQkq e3 0 1", 1, 6, 6, 51, 3, 0, {}},
        {"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 2", -1, 6, 6, 51, 3, 0, {}},
        {"4k3/8/8/8/8/8/8/4K3 w - -x 0 1", -1, 0, 0, 51, 3, 0, {}},
        // Clocks: the halfmove clock is kept as given, the fullmove number read and dropped.
        {"4k3/8/8/8/8/8/8/4K3 w - - 100 37", -1, 0, 0, 51, 3, 100, {}},
        {"4k3/8/8/8/8/8/8/4K3 w - - -3 -1", -1, 0, 0, 51, 3, -3, {}},
        {"4k3/8/8/8/8/8/8/4K3 w - - 2147483647 1", -1, 0, 0, 51, 3, 2147483647, {}},
        // Placement: "0", "9" and other characters are skipped without moving on.
        {"4k3/8/8/8/8/8/8/4K09x3 w - - 0 1", -1, 0, 0, 51, 3, 0, {{"e1", K}, {"e8", k}}},
        // A short rank shifts what follows: the king lands on f1.
        {"4k3/8/8/8/8/8/7/4K3 w - - 0 1", -1, 0, 0, 51, 3, 0, {{"f1", K}, {"e1", -1}}},
        // Empty ranks place nothing.
        {"4k3///8/8/8/8/4K3 w - - 0 1", -1, 0, 0, 51, 3, 0, {{"e8", k}, {"e1", -1}, {"e3", K}}},
        // Promoted men up to the number of missing pawns.
        {"4k3/8/8/8/8/8/PPPPPPP1/QQ2K3 w - - 0 1", -1, 0, 0, 51, 3, 0, {{"a1", Q}, {"b1", Q}}},
        {"1nn1k3/n7/8/8/8/8/8/4K3 w - - 0 1", -1, 0, 0, 51, 3, 0, {}},
        {"rrr1k3/pppppp2/8/8/8/8/8/4K3 b - - 0 1", 1, 0, 0, 51, 3, 0, {{"c8", r}, {"a7", p}}},
        {"qqqqqqqq/8/8/8/8/8/8/k3K2q w - - 0 1", -1, 0, 0, 51, 3, 0, {{"h1", q}, {"a1", k}}},
        // The side to move may be in check from one or two men.
        {"4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", 1, 0, 0, 51, 3, 0, {}},
        {"4r2k/8/8/b7/8/8/8/4K3 w - - 0 1", -1, 0, 0, 51, 3, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        b.newGame();
        b.acceptFen(c.fen);
        EXPECT_EQ(b.turn, c.turn);
        EXPECT_EQ(b.wCastle, c.wCastle);
        EXPECT_EQ(b.bCastle, c.bCastle);
        EXPECT_EQ(b.passantW, c.passantW);
        EXPECT_EQ(b.passantB, c.passantB);
        EXPECT_EQ(b.getDraw(), c.drawCount);
        EXPECT_EQ(b.getCount(), 0);
        EXPECT_EQ(b.zorbistDepth, 1);
        EXPECT_EQ(Board::zorbistHistory[1], b.hashValue);
        EXPECT_EQ(b.iCurrentMovesDepth, 0);
        EXPECT_TRUE(b.fenBase);
        for (const auto& [name, piece] : c.men) EXPECT_EQ(Board::piece_in_square[sq(name)], piece) << name;
        EXPECT_EQ(boardInconsistencies(b), "");
    }
}

// Everything a rejected text must leave alone.
struct Snapshot {
    std::array<int32_t, 64> squares;
    uint64_t key, pawnKey;
    int turn, wCastle, bCastle, passantW, passantB, drawCount, count, materialKey;
    bool fenBase;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Board& b) {
    return {Board::piece_in_square, b.hashValue, b.pawnHash, b.turn, b.wCastle, b.bCastle, b.passantW,
            b.passantB, b.drawCount, b.moveCount, Board::materialKey, b.fenBase};
}

struct MalformedCase {
    const char* fen;
    const char* reason; // part of the reason given
};

TEST_F(FenTest, MalformedTextIsRejectedWithTheBoardUntouched) {
    const char* const fields = "six fields";
    const char* const squares = "more than 64 squares";
    const MalformedCase cases[] = {
        {"", fields},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0", fields},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra", fields},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 ", fields},
        {" 4k3/8/8/8/8/8/8/4K3 w - - 0 1", fields},
        {"4k3/8/8/8/8/8/8/4K3 w  - 0 1", fields},
        {"4k3/8/8/8/8/8/8/4K3  w - - 0 1", fields},
        {"4k3/8/8/8/8/8/8/4K3\tw - - 0 1", fields},
        {"4k3/8/8/8/8/8/4K3 w - - 0 1", "eight ranks"},
        {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "eight ranks"},
        // More than 64 squares, by a man or by a digit.
        {"4k3/8/8/8/8/8/8/R4K3 w - - 0 1", squares},
        {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", squares},
        {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "en-passant"},
        {"4k3/8/8/8/8/8/8/4K3 w - E6 0 1", "en-passant"},
        {"4k3/8/8/8/8/8/8/4K3 w - e66 0 1", "en-passant"},
        {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "halfmove"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 2147483648 1", "halfmove"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1.0", "fullmove"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 -", "fullmove"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "black must have exactly one king"},
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "white must have exactly one king"},
        {"4k2k/8/8/8/8/8/8/4K3 w - - 0 1", "black must have exactly one king"},
        // Material the tables have no room for.
        {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "more than 8 white pawns"},
        {"4k3/8/8/8/8/8/PPPPPPPP/Q3K2Q w - - 0 1", "promoted white"},
        {"4k3/8/8/8/8/8/PPPPPPP1/QQQ1K3 w - - 0 1", "promoted white"},
        {"nnn1k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1", "promoted black"},
        {"qqqqqqqq/qq6/8/8/8/8/8/k3K3 w - - 0 1", "promoted black"},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn on the first or last rank"},
        {"p3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawn on the first or last rank"},
        // The side not to move in check, adjacent kings among them.
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "not to move is in check"},
        {"8/8/8/3kK3/8/8/8/8 b - - 0 1", "not to move is in check"},
        {"4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "not to move is in check"},
        {"4r2k/8/8/b7/8/3n4/8/4K3 w - - 0 1", "more than two men"},
    };
    b.acceptFen("r3k2r/8/8/8/4Pp2/8/8/R3K2R b KQkq e3 7 30");
    const Snapshot before = snapshot(b);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.fen + "]");
        try {
            b.acceptFen(c.fen);
            ADD_FAILURE() << "accepted";
        } catch (const Board::InvalidFen& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_TRUE(snapshot(b) == before);
    }
    EXPECT_EQ(boardInconsistencies(b), "");
}

} // namespace
