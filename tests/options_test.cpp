// "setoption" and "setvalue": which name a line takes, the replies, the
// tables rebuilt, the cumulative truncating scaling, and the lines refused
// without any change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/tables.h"
#include "board_check.h"
#include "engine_process.h"
#include "platform/output.h"
#include "search/evaluation.h"
#include "search/weights.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

using E = Evaluation2;

// Every value these commands write, so that each test starts from the
// defaults and leaves them behind.
struct Snapshot {
    // The initializers run whenever a Snapshot is constructed and copy the live globals, so a
    // default-constructed Snapshot is a picture of that moment. The tests rely on this to take one
    // before a command and one after it.
    int32_t hash = Global::HASHSIZE, eval = Global::EvalHASHSIZE, pawn = Global::PawnHASHSIZE;
    std::array<int32_t, 12> values = Global::values;
    decltype(Weights::CandidatePawnBonus) candidate = Weights::CandidatePawnBonus;
    decltype(Weights::IsolatedPawn) isolated = Weights::IsolatedPawn;
    decltype(Weights::ChainPawn) chain = Weights::ChainPawn;
    decltype(Weights::WeakPawn) weak = Weights::WeakPawn;
    decltype(Weights::DoubledPawn) doubled = Weights::DoubledPawn;
    decltype(Weights::BISHOP_MOBILITY) bishop = Weights::BISHOP_MOBILITY;
    decltype(Weights::KNIGHT_MOBILITY) knight = Weights::KNIGHT_MOBILITY;

    // Puts the saved values back into the live globals and rebuilds what is derived from them. The
    // weight rows are plain data and need just the assignment; table sizes and piece values also
    // have tables built from them.
    void restore() const {
        Weights::CandidatePawnBonus = candidate;
        Weights::IsolatedPawn = isolated;
        Weights::ChainPawn = chain;
        Weights::WeakPawn = weak;
        Weights::DoubledPawn = doubled;
        Weights::BISHOP_MOBILITY = bishop;
        Weights::KNIGHT_MOBILITY = knight;
        // This comparison has to come before the three assignments below, which make both sides
        // equal and would hide that the tables still have the size a test gave them.
        const bool tables = hash != Global::HASHSIZE || eval != Global::EvalHASHSIZE || pawn != Global::PawnHASHSIZE;
        Global::HASHSIZE = hash;
        Global::EvalHASHSIZE = eval;
        Global::PawnHASHSIZE = pawn;
        if (tables) {
            // The rebuilding calls take no size, so the three settings are put back first. A
            // difference in one size rebuilds all the tables; with no difference they are kept,
            // which saves the allocation after tests that leave the sizes alone.
            Engine::resetHash();
            E::reSizeEvalHash();
            E::reSizePawnHash();
        }
        // The material table holds sums of piece values, so putting back the values without
        // rebuilding it would leave the next test with entries from the changed ones.
        if (values != Global::values) {
            Global::values = values;
            Board::getInstance().InitializeMaterialArray();
        }
        // Runs on each restore, changed or not, and comes last so that the board starts over from
        // the restored piece values and tables.
        Board::getInstance().newGame();
    }
};

// Fixture for tests that call the command handlers inside the test process. The handlers write
// global state, so each test is bracketed by a snapshot and its restoration; tests with many rows
// repeat that bracket themselves.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        // The member was already filled when the fixture was constructed, which is before the
        // start-up call above, so it is taken again here once the engine's globals are set.
        saved_ = Snapshot{};
    }
    void TearDown() override {
        // A handler that threw would leave run() before its last lines, with the capture still
        // pointing at a destroyed local string. Clearing it first keeps the restoration from
        // writing there.
        Output::capture = nullptr;
        saved_.restore();
    }

    // Runs one command line and gives what it printed.
    static std::string run(void (*command)(), const std::string& line) {
        std::string out;
        Output::capture = &out;
        // The handlers take no arguments and read their line from this global, so it must be set
        // before the call.
        Main::cmd = line;
        command();
        Output::capture = nullptr;
        return out;
    }
    static std::string setoption(const std::string& line) { return run(Main::setoption, line); }
    static std::string setvalue(const std::string& line) { return run(Main::setvalue, line); }

private:
    Snapshot saved_;
};

// The material-table entry of a man of code `piece` and a pawn of its colour
// against a bare king: no draw rule or imbalance term applies to it.
int32_t manAndPawn(int piece) {
    const int pawn = pieceCode(colourOf(piece), Global::PIECE_PAWN);
    // The table index is the sum of the offsets of the men present. For a pawn code the same
    // offset is added twice, so the entry read is that of two pawns against a bare king.
    return Board::materialValues[Global::materialOffset[piece] + Global::materialOffset[pawn]];
}

TEST_F(Options, TableSizesAreSetAndTheirTablesBuiltAnew) {
    // Each row gives all three sizes in entries, not just the one it sets, so a command that also
    // touched another table's size would fail. Hash 16 gives 16 * 32768 = 524288, with the other
    // two at their defaults.
    struct Case {
        const char* line;
        const char* reply;
        int32_t hash, eval, pawn;
    };
    const Case cases[] = {
        {"setoption name Hash value 16", "info string hashsize is 16\n", 16 * 32768, 349524, 174762},
        {"setoption name Evaluation Table value 8", "info string evalHash is 8\n", 262144, 8 * 87381, 174762},
        {"setoption name Pawn Table value 8", "info string pawnHash is 8\n", 262144, 349524, 8 * 43690},
        // The advertised ranges are not enforced.
        {"setoption name Hash value 1", "info string hashsize is 1\n", 32768, 349524, 174762},
        {"setoption name Pawn Table value 100", "info string pawnHash is 100\n", 262144, 349524, 100 * 43690},
        // The value is the rest of the line after "value", blanks stripped.
        {"setoption name Hash value \t 2  ", "info string hashsize is 2\n", 2 * 32768, 349524, 174762},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The framework calls these two once per test, not once per row. Repeating them by hand
        // brings back the default sizes, on which the expected values of the untouched tables
        // depend.
        TearDown();
        SetUp();
        // Something in each table, which a rebuilt table no longer holds.
        Engine::HashTable->Table2[4] = 1;
        E::EvalTable->Table3[0] = 1;
        E::EvalTableLazy->Table3[0] = 1;
        E::PawnTable->Table[0] = 1;

        EXPECT_EQ(setoption(c.line), c.reply);
        EXPECT_EQ(Global::HASHSIZE, c.hash);
        EXPECT_EQ(Global::EvalHASHSIZE, c.eval);
        EXPECT_EQ(Global::PawnHASHSIZE, c.pawn);
        // The setting and the size of the live table are checked separately, since a command could
        // store the new number and still leave the old table in use.
        EXPECT_EQ(Engine::HashTable->size, c.hash);
        EXPECT_EQ(E::EvalTable->size, c.eval);
        EXPECT_EQ(E::EvalTableLazy->size, c.eval);
        EXPECT_EQ(E::PawnTable->size, c.pawn);
        EXPECT_EQ(Engine::HashTable->Table2.size(), 4u * static_cast<size_t>(c.hash));
        // The marks tell a rebuilt table from a kept one. In the Hash 16 row this mark must be
        // gone, while the evaluation and pawn marks below must still read 1, because those sizes
        // stayed at their defaults.
        EXPECT_EQ(Engine::HashTable->Table2[4], c.hash != 262144 ? 0u : 1u);
        EXPECT_EQ(E::EvalTable->Table3[0], c.eval != 349524 ? 0u : 1u);
        EXPECT_EQ(E::EvalTableLazy->Table3[0], c.eval != 349524 ? 0u : 1u);
        EXPECT_EQ(E::PawnTable->Table[0], c.pawn != 174762 ? 0u : 1u);
    }
}

TEST_F(Options, PieceValuesRebuildTheMaterialTableAndStartANewGame) {
    struct Case {
        void (*command)();
        const char* line;
        const char* reply;
        int piece;
        int32_t value;
        // The summed value of both sides' full sets without kings. The two queen rows show the
        // weight of a pair: 950 against -5 is a difference of 955, and 8100 - 6190 = 1910 = 2 *
        // 955. Four rooks give 4 * (600 - 450) = 600 = 8400 - 7800.
        int32_t totalValue;
    };
    const Case cases[] = {
        {Main::setoption, "setoption name queenv value 950", "info string queen value is 950\n", 3, 950, 8100},
        {Main::setoption, "setoption name pawnv value 120", "info string pawn value is 120\n", 5, 120, 8320},
        {Main::setoption, "setoption name bishopv value 300", "info string bishop value is 300\n", 2, 300, 7900},
        {Main::setoption, "setoption name knightv value 0", "info string knight value is 0\n", 1, 0, 6700},
        {Main::setoption, "setoption name rookv value 600", "info string rook value is 600\n", 0, 600, 8400},
        {Main::setvalue, "setvalue rookv 450", "info string rook value is 450\n", 0, 450, 7800},
        {Main::setvalue, "setvalue queenv -5", "info string queen value is -5\n", 3, -5, 6190},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        Board& board = Board::getInstance();
        // Placed before the command so that the checks on square 20 and on the count can tell
        // whether the command started a new game.
        board.setBoard(20, Global::PIECE_KNIGHT); // a man that a new game removes

        const int black = pieceCode(Global::COLOUR_BLACK, c.piece);
        const int blackPawn = pieceCode(Global::COLOUR_BLACK, Global::PIECE_PAWN);
        EXPECT_EQ(run(c.command, c.line), c.reply);
        EXPECT_EQ(Global::values[c.piece], c.value);
        // One command sets the value for both colours; a change to the white code alone would
        // unbalance the material table.
        EXPECT_EQ(Global::values[black], c.value);
        EXPECT_EQ(Global::totalValue, c.totalValue);
        // Material entries are from black's point of view, so white's men count negative. With
        // pawnv 120 the entry is that of two white pawns, -(120 + 120) = -240, and the black one
        // below is 240.
        EXPECT_EQ(manAndPawn(c.piece), -(c.value + Global::values[Global::PIECE_PAWN])) << "white";
        EXPECT_EQ(manAndPawn(black), c.value + Global::values[blackPawn]) << "black";
        EXPECT_EQ(Board::piece_in_square[20], -1);
        EXPECT_EQ(board.getCount(), 0);
        EXPECT_EQ(board.totalValue, c.totalValue);
        EXPECT_EQ(boardInconsistencies(board), "");
    }
}

TEST_F(Options, TheFirstNameInTheTablesOrderDecides) {
    struct Case {
        void (*command)();
        const char* line;
        const char* reply;
    };
    // Names are matched as case-sensitive substrings in a fixed order, not by their position in
    // the line: "Hashish" counts as Hash, "hash" matches nothing, and Hash wins over a queenv that
    // stands before it.
    const Case cases[] = {
        // Only the listed names count, found anywhere in the line.
        {Main::setoption, "setoption name Ponder value true", "info string command not recognized\n"},
        {Main::setoption, "setoption name hash value 16", "info string command not recognized\n"},
        {Main::setoption, "setoption", "info string command not recognized\n"},
        {Main::setoption, "setoption name queenv (Hash) value 16", "info string hashsize is 16\n"},
        {Main::setoption, "setoption Hashish value 3", "info string hashsize is 3\n"},
        {Main::setoption, "setoption name pawnv value 4 ", "info string pawn value is 4\n"},
        {Main::setvalue, "setvalue Ponder 3", "info string command not recognized\n"},
        {Main::setvalue, "setvalue", "info string command not recognized\n"},
        // setvalue knows no table sizes.
        {Main::setvalue, "setvalue Hash 16", "info string command not recognized\n"},
        // A piece name comes before every scaler.
        {Main::setvalue, "setvalue passerMG knightv 7", "info string knight value is 7\n"},
    };
    // No reset between rows: the replies do not depend on what earlier rows set, and the fixture
    // restores everything after the last one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.command, c.line), c.reply);
    }
}

// Each row is scaled by value / 10 (value / 100 for mobility), each entry
// truncated toward zero, and again by every further command.
TEST_F(Options, ScalersMultiplyTheirRowCumulativelyAndTruncate) {
    struct Case {
        std::vector<const char*> lines;
        // A view of the live weight row, not a copy, so reading it after the commands gives the
        // scaled entries. It stays valid across resets because restore() assigns into the same
        // arrays.
        std::span<const int32_t> row;
        std::vector<int32_t> expected;
    };
    // Truncation happens at each step, so two commands differ from one combined factor. With
    // isolatedMG 15 the first entry becomes 9, then 9 * 15 / 10 = 13.5 is cut to 13. In the last
    // row -15 times -2147483648 / 100 gives 322122547, which the second command drives to
    // INT32_MAX; positive entries end at the other limit and 0 stays 0.
    const Case cases[] = {
        {{"setvalue passerMG 20"}, Weights::CandidatePawnBonus[0], {0, 10, 10, 20, 30, 60, 0, 0}},
        {{"setvalue passerMG 20", "setvalue passerMG 20"}, Weights::CandidatePawnBonus[0], {0, 20, 20, 40, 60, 120, 0, 0}},
        {{"setvalue passerEG 10"}, Weights::CandidatePawnBonus[1], {0, 10, 12, 17, 25, 40, 0, 0}},
        {{"setvalue isolatedMG 15"}, Weights::IsolatedPawn[0], {9, 12, 15, 15, 15, 15, 12, 9}},
        {{"setvalue isolatedMG 15", "setvalue isolatedMG 15"}, Weights::IsolatedPawn[0], {13, 18, 22, 22, 22, 22, 18, 13}},
        {{"setvalue isolatedEG 5"}, Weights::IsolatedPawn[1], {4, 5, 5, 5, 5, 5, 5, 4}},
        {{"setvalue chainMG 11"}, Weights::ChainPawn[0], {7, 9, 11, 11, 11, 11, 9, 7}},
        {{"setvalue weakMG 3"}, Weights::WeakPawn[0], {1, 2, 3, 3, 3, 3, 2, 1}},
        {{"setvalue weakEG -10"}, Weights::WeakPawn[1], {-9, -10, -10, -10, -10, -10, -10, -9}},
        {{"setvalue doubledMG 25"}, Weights::DoubledPawn[0], {15, 22, 25, 25, 25, 25, 22, 15}},
        // Zero clears the row for good.
        {{"setvalue doubledEG 0", "setvalue doubledEG 20"}, Weights::DoubledPawn[1], {0, 0, 0, 0, 0, 0, 0, 0}},
        {{"setvalue knightMobilityMG 200"}, Weights::KNIGHT_MOBILITY[0], {-30, -20, -16, 0, 16, 24, 30, 32, 34}},
        {{"setvalue knightMobilityEG 150"}, Weights::KNIGHT_MOBILITY[1], {-22, -15, -12, 0, 12, 18, 22, 24, 25}},
        {{"setvalue bishopMobilityEG 50"},
         Weights::BISHOP_MOBILITY[1],
         {-7, -6, -1, 0, 2, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 9}},
        {{"setvalue bishopMobilityMG 100"},
         Weights::BISHOP_MOBILITY[0],
         {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 16, 17, 17, 18, 18, 18}},
        // Products beyond 32 bits are held at its ends.
        {{"setvalue isolatedEG 2147483647", "setvalue isolatedEG 2147483647"},
         Weights::IsolatedPawn[1],
         {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
        {{"setvalue knightMobilityMG -2147483648", "setvalue knightMobilityMG 2147483647"},
         Weights::KNIGHT_MOBILITY[0],
         {INT32_MAX, INT32_MAX, INT32_MAX, 0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // Scaling is cumulative, so without this reset a row scaled by one case would be the
        // starting point of the next case that uses it.
        TearDown();
        SetUp();
        const Snapshot before;
        // A scaler that succeeds prints nothing, unlike the table sizes and piece values, which
        // confirm what they set.
        for (const char* line : c.lines) EXPECT_EQ(setvalue(line), "") << line;
        EXPECT_EQ(std::vector<int32_t>(c.row.begin(), c.row.end()), c.expected);

        // Every other row is left alone.
        Snapshot after;
        std::span<const int32_t> mine = c.row;
        auto otherRowsKept = [&](const auto& now, const auto& then) {
            for (size_t r = 0; r < now.size(); ++r) {
                // The scaled row is recognised by its address. That works because the live arrays
                // are passed by reference; a copied array would have other addresses and the
                // scaled row would be reported as a stray change.
                if (now[r].data() == mine.data()) continue;
                EXPECT_EQ(now[r], then[r]);
            }
        };
        otherRowsKept(Weights::CandidatePawnBonus, before.candidate);
        otherRowsKept(Weights::IsolatedPawn, before.isolated);
        otherRowsKept(Weights::ChainPawn, before.chain);
        otherRowsKept(Weights::WeakPawn, before.weak);
        otherRowsKept(Weights::DoubledPawn, before.doubled);
        otherRowsKept(Weights::BISHOP_MOBILITY, before.bishop);
        otherRowsKept(Weights::KNIGHT_MOBILITY, before.knight);
        EXPECT_EQ(Global::values, before.values);
    }
}

// Lines that cannot be carried out answer one line naming the problem and
// change nothing.
TEST_F(Options, UnusableLinesAreRefusedWithoutChange) {
    // The whole rest of the line has to be one number, and the resulting entry count must be
    // positive and fit 32 bits. For the Evaluation Table 24577 * 87381 = 2147562837 is above
    // 2147483647, while 24576 would give 2147475456 and still fit.
    const char* const optionLines[] = {
        "setoption name Hash",
        "setoption name Hash value",
        "setoption name Hash value ",
        "setoption name Hash value 16x",
        "setoption name Hash value +16",
        "setoption name Hash value 1 2",
        "setoption name Hash value 99999999999",
        "setoption name Hash value 0",
        "setoption name Hash value -3",
        "setoption name Hash value 65536",                // 2^31 indexes
        "setoption name Evaluation Table value 24577",    // just past 32 bits
        "setoption name Pawn Table value 49153",          // just past 32 bits
        "setoption name Pawn Table value -2147483648",
        "setoption name queenv value nine hundred",
        "setoption name queenv",
    };
    // For piece values the limit is the 32-bit range itself: 2147483648 is one past it. Zero and
    // negative numbers, refused as table sizes, are accepted here, as the piece value test shows.
    const char* const valueLines[] = {
        "setvalue queenv", "setvalue queenv 9x", "setvalue passerMG twenty", "setvalue passerMG",
        "setvalue knightMobilityEG 1.5", "setvalue rookv 2147483648",
    };
    auto check = [&](void (*command)(), const char* line) {
        SCOPED_TRACE(line);
        const Snapshot before;
        // Set before the command so that a table replaced by another of the same size, which the
        // size checks cannot notice, still shows.
        Engine::HashTable->Table2[4] = 1;
        E::PawnTable->Table[0] = 1;
        const std::string out = run(command, line);
        EXPECT_TRUE(out.starts_with("info string ")) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        // Each of these lines holds a known name, so this reply would mean that a bad value was
        // mistaken for an unknown option.
        EXPECT_EQ(out.find("command not recognized"), std::string::npos) << out;
        const Snapshot after;
        EXPECT_EQ(after.hash, before.hash);
        EXPECT_EQ(after.eval, before.eval);
        EXPECT_EQ(after.pawn, before.pawn);
        EXPECT_EQ(after.values, before.values);
        // Among the refused lines passerMG and knightMobilityEG are the scalers named, so these
        // two arrays are the ones a half-finished command could have altered.
        EXPECT_EQ(after.candidate, before.candidate);
        EXPECT_EQ(after.knight, before.knight);
        EXPECT_EQ(Engine::HashTable->size, before.hash);
        EXPECT_EQ(E::PawnTable->size, before.pawn);
        EXPECT_EQ(Engine::HashTable->Table2[4], 1u) << "the main table was replaced";
        EXPECT_EQ(E::PawnTable->Table[0], 1u) << "the pawn table was replaced";
    };
    for (const char* line : optionLines) check(Main::setoption, line);
    for (const char* line : valueLines) check(Main::setvalue, line);
}

// Bytes of memory and swap the machine has, from /proc/meminfo.
uint64_t machineMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kb = 0, total = 0;
    std::string unit;
    // Takes name, number and unit at a time and stops at the first lines that do not fit this
    // pattern; the two totals stand well before those. If the file cannot be opened the result is
    // 0, which the test below treats as a reason to skip.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:" || key == "SwapTotal:") total += kb * 1024;
    return total;
}

// A table the machine cannot hold is refused and the old one kept. Only
// where the kernel refuses such a request at once: elsewhere it could grant
// the memory and then run out while the table is cleared.
TEST_F(Options, ATableBeyondTheMachinesMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs more memory than the address sanitizer allows (a failed allocation ends the process)";
#endif
    std::ifstream policy("/proc/sys/vm/overcommit_memory");
    int mode = -1;
    policy >> mode;
    // Mode 1 makes Linux grant requests without weighing them against memory, so no refusal could
    // be expected there.
    if (mode == 1 || machineMemory() == 0) GTEST_SKIP() << "this machine may grant any request";
    struct Case {
        const char* line;
        uint64_t bytes; // of the table asked for
    };
    // The values are close to the largest whose entry count fits 32 bits, so they pass the range
    // check and reach the allocation: 65535 * 32768 = 2147450880 entries, and at 4 * 8 bytes each
    // just under 64 GiB. The 64-bit first factor keeps these products from overflowing.
    const Case cases[] = {
        {"setoption name Hash value 65535", uint64_t{65535} * 32768 * 4 * 8},
        {"setoption name Evaluation Table value 24575", uint64_t{24575} * 87381 * 2 * 8},
        {"setoption name Pawn Table value 49152", uint64_t{49152} * 43690 * TransTable::PAWN_TABLE_SIZE * 8},
    };
    int ran = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A request no larger than memory and swap together might be granted, and the test would
        // then really build the table, so such a case is passed over.
        if (machineMemory() >= c.bytes) continue;
        ++ran;
        // These marks survive only if the old tables are still in place after the failed request,
        // that is, if they were not given up before the new memory was obtained.
        Engine::HashTable->Table2[4] = 1;
        E::PawnTable->Table[0] = 1;
        const std::string out = setoption(c.line);
        EXPECT_TRUE(out.starts_with("info string not enough memory")) << out;
        EXPECT_EQ(Global::HASHSIZE, 262144);
        EXPECT_EQ(Global::EvalHASHSIZE, 349524);
        EXPECT_EQ(Global::PawnHASHSIZE, 174762);
        EXPECT_EQ(Engine::HashTable->size, 262144);
        EXPECT_EQ(E::EvalTable->size, 349524);
        EXPECT_EQ(E::EvalTableLazy->size, 349524);
        EXPECT_EQ(E::PawnTable->size, 174762);
        EXPECT_EQ(Engine::HashTable->Table2[4], 1u);
        EXPECT_EQ(E::PawnTable->Table[0], 1u);
    }
    // Reports a skip when no case applied, since a pass would claim a check that did not take
    // place.
    if (ran == 0) GTEST_SKIP() << "this machine might grant every table asked for";
}

// The commands reached through UCI mode, at their place in the command order.
TEST(OptionsProtocol, SetoptionAndSetvalueAnswerInUciMode) {
    const Session s = runSession({"uci", "setoption name Hash value 16", "setoption name Ponder value true",
                                  "setvalue queenv 950", "setvalue passerMG 20", "setvalue foo 1",
                                  "setoption name Hash value x", "isready", "quit"});
    EXPECT_EQ(s.status, 0);
    // The replies to "uci" come first and are not of interest here. Six lines are expected for the
    // seven commands after it because the successful passerMG scaler is silent. The minimum keeps
    // the iterator inside the vector when the engine printed fewer.
    const std::vector<std::string> tail(s.lines.end() - std::min<size_t>(s.lines.size(), 6), s.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"info string hashsize is 16", "info string command not recognized",
                                              "info string queen value is 950", "info string command not recognized",
                                              "info string malformed value \"x\" for Hash", "readyok"}));
}

// A new game empties the main table where it stands: a Hash size that fits
// the memory once still fits after any number of new games. The engine
// starts in about 40 MiB, default 8 MiB table included; a 512 MiB table
// beside that leaves over 200 MiB of the limit free, while two such tables
// would pass it by 256 MiB.
TEST(OptionsProtocol, NewGamesNeverNeedASecondMainTable) {
#ifdef KORVEX_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves far more address space than any limit this test sets";
#endif
    constexpr uint64_t MiB = uint64_t{1} << 20;
    // The limit belongs to a separate engine process, so a failed allocation there ends as a
    // failed expectation and not as the end of the test program.
    EngineProcess engine("", 768 * MiB);
    for (const char* line : {"uci", "setoption name Hash value 512", "isready", "ucinewgame", "ucinewgame",
                             "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "position startpos moves e2e4",
                             "go depth 5"})
        engine.send(line);
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.waitFor("bestmove ", 30000, &lines)) << engine.stderrText();
    // Without this check a refused Hash command would let the test pass with the small default
    // table, which fits twice under the limit.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info string hashsize is 512"), lines.end());
    engine.send("quit");
    EXPECT_EQ(engine.wait(), 0);
    EXPECT_EQ(engine.stderrText(), "");
}

} // namespace

namespace {

// Piece values and scalers are not checked, so tuning may set any 32-bit
// value: every sum they feed (material table, evaluation, search margins)
// must stay defined. The sanitizer build runs this against its own binary.
TEST(OptionsProtocol, ExtremeValuesLeaveTheEngineWorking) {
    // The first three groups push the piece values to the limits with equal and mixed signs. The
    // last sends each scaler twice, because one step may stop short: a passerMG entry of 5 becomes
    // 5 * 2147483647 / 10 = 1073741823, and the second step holds it at INT32_MAX. Starting with
    // -2147483648 flips the signs first.
    const std::vector<std::vector<std::string>> settings = {
        {"setvalue pawnv 2147483647", "setvalue knightv 2147483647", "setvalue bishopv 2147483647",
         "setvalue rookv 2147483647", "setvalue queenv 2147483647"},
        {"setvalue pawnv -2147483648", "setvalue knightv 2147483647", "setvalue bishopv -2147483648",
         "setvalue rookv 2147483647", "setvalue queenv -2147483648"},
        {"setvalue pawnv -2147483648", "setvalue knightv -2147483648", "setvalue bishopv 2147483647",
         "setvalue rookv -2147483648", "setvalue queenv 2147483647"},
        {"setvalue passerMG 2147483647", "setvalue passerMG 2147483647", "setvalue passerEG -2147483648",
         "setvalue passerEG 2147483647", "setvalue isolatedMG 2147483647", "setvalue isolatedMG 2147483647",
         "setvalue isolatedEG -2147483648", "setvalue isolatedEG 2147483647", "setvalue chainMG 2147483647",
         "setvalue chainMG 2147483647", "setvalue weakMG -2147483648", "setvalue weakMG 2147483647",
         "setvalue weakEG 2147483647", "setvalue weakEG 2147483647", "setvalue doubledMG 2147483647",
         "setvalue doubledMG 2147483647", "setvalue doubledEG -2147483648", "setvalue doubledEG 2147483647",
         "setvalue bishopMobilityMG 2147483647", "setvalue bishopMobilityMG 2147483647",
         "setvalue bishopMobilityEG -2147483648", "setvalue bishopMobilityEG 2147483647",
         "setvalue knightMobilityMG 2147483647", "setvalue knightMobilityMG 2147483647",
         "setvalue knightMobilityEG -2147483648", "setvalue knightMobilityEG 2147483647"},
    };
    // Positions with isolated, doubled, weak, chained and candidate pawns,
    // minor pieces to move, and promotions with and without a capture.
    const std::vector<std::string> positions = {
        "position startpos moves e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 c7c6 g1f3 c8g4",
        "position fen 4k3/1p3pp1/p1p4p/P7/1P2P1P1/2N1BN2/5P1P/4K3 w - - 0 1",
        "position fen 8/5P2/2n1k3/8/2B5/8/1p3K2/8 b - - 0 1",
        "position fen 4r1n1/5P2/2n5/7k/2B5/8/1p3K2/R7 w - - 0 1",
        "position fen 4r1n1/5P2/2n5/7k/2B5/8/1p3K2/R7 b - - 0 1",
    };
    for (const auto& lines : settings) {
        SCOPED_TRACE(lines.front());
        // One process per group, since the settings last as long as the process and scalers build
        // on what is already there.
        EngineProcess engine;
        engine.send("uci");
        for (const auto& line : lines) engine.send(line);
        // A search reads the lines sent while it runs: wait for its answer.
        for (const auto& position : positions) {
            SCOPED_TRACE(position);
            engine.send(position);
            // Runs the evaluation directly on the position as well as through the search; its
            // output is not compared, since just the engine's survival matters here.
            engine.send("eval_dump_white");
            engine.send("go depth 4");
            EXPECT_TRUE(engine.waitFor("bestmove ", 60000));
        }
        engine.send("isready");
        EXPECT_TRUE(engine.waitFor("readyok"));
        engine.send("quit");
        // The exit status catches a process that stopped with an error, and its error output is
        // shown to tell which sum or check was behind it.
        EXPECT_EQ(engine.wait(), 0) << engine.stderrText();
    }
}

} // namespace
