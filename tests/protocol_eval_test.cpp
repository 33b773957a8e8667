// End-to-end: the two evaluation dumps in UCI mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// The start position's 25 dump lines for the given tempo term.
Lines startDump(int tempo) {
    // Only the tempo line varies with the side evaluated. The score is 30 for both, so it is seen
    // from the side to move, while the tempo term is negative when it favours white.
    return {
        "score is 30",          "material is 0",
        "pawn score mid is 0",  "pawn score end is 0",
        "weak attack is 0",     "mobility middle is 0",
        "mobility end is 0",    "center is 0",
        "develop is 0",         "castle is 0",
        "trapped is 0",         "king safety is 0",
        "tempo is " + std::to_string(tempo), "hung is 0",
        "passbits are 0",       "pass score mid is 0",
        "pass score end is 0",  "bishop eval is 0",
        "knight eval is 0",     "rook eval mid is 0",
        "rook eval end is 0",   "queen eval is 0",
        "pawn shield is 0",     "end game coefficient is 0.0",
        "total value is 8000",
    };
}

// What follows "uciok" in a session's output.
Lines afterUciok(const Lines& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "uciok") return Lines(lines.begin() + static_cast<long>(i) + 1, lines.end());
    // No "uciok" gives an empty list. Every case expects at least one line, so a session that
    // failed to start cannot pass.
    return {};
}

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ProtocolEval, DumpsPrintTheLastFullEvaluation) {
    struct Case {
        const char* name;
        Lines input;
        Lines output;
    };
    // The lone pawn's score follows from its end-game terms with their signs turned: 100 - 5 + 20
    // + 30 = 145. At coefficient 1.0 the middle-game values 9 and -7 do not enter. The passed-pawn
    // bits are 256, bit 8, which is a2. In the last case the misspelt commands must print nothing,
    // and "readyok" shows that the session still answers after them.
    const Case cases[] = {
        {"white dump", {"uci", "eval_dump_white", "quit"}, startDump(-30)},
        // Black's dump hits the exact table and prints white's terms again.
        {"black dump after white's",
         {"uci", "eval_dump_white", "eval_dump_black", "quit"},
         concat({startDump(-30), startDump(-30)})},
        // A new game empties the tables: black's own full evaluation.
        {"black dump after a new game",
         {"uci", "eval_dump_white", "ucinewgame", "eval_dump_black", "eval_dump_white", "quit"},
         concat({startDump(-30), startDump(30), startDump(30)})},
        // The lone pawn of the evaluation tests: 145 for white.
        {"a position from FEN",
         {"uci", "position fen 4k3/8/8/8/8/8/P7/4K3 w - - 0 1", "eval_dump_white", "quit"},
         {"score is 145", "material is -100", "pawn score mid is 9", "pawn score end is 5",
          "weak attack is 0", "mobility middle is 0", "mobility end is 0", "center is 0",
          "develop is 0", "castle is 0", "trapped is 0", "king safety is 0", "tempo is -30",
          "hung is 0", "passbits are 256", "pass score mid is -7", "pass score end is -20",
          "bishop eval is 0", "knight eval is 0", "rook eval mid is 0", "rook eval end is 0",
          "queen eval is 0", "pawn shield is 0", "end game coefficient is 1.0",
          "total value is 100"}},
        {"whole-line commands only",
         {"uci", "eval_dump_white ", "eval_dump", "EVAL_DUMP_WHITE", "eval_dump_blackx", "isready",
          "quit"},
         {"readyok"}},
    };
    for (const Case& c : cases) {
        // Each case runs in a session of its own, so a table entry left by one case cannot change
        // which evaluation the next one prints. Within a session the order of the commands does
        // matter: after "ucinewgame" black's dump comes first, and white's then repeats black's
        // terms, tempo 30 included.
        Session s = runSession(c.input);
        EXPECT_EQ(afterUciok(s.lines), c.output) << c.name;
        EXPECT_EQ(s.status, 0) << c.name;
    }
}

} // namespace
