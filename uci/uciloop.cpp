#include <string_view>

#include "board/board.h"
#include "platform/output.h"
#include "search/evaluation.h"
#include "uci/uci.h"

namespace {

bool startsWith(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

void printIdentification() {
    Output::line("id name Korvex 3.00 (r20) ZK");
    Output::line("id author Tobrin");
    Output::line("option name Hash type spin default 8 min 8 max 512");
    Output::line("option name Evaluation Table type spin default 4 min 1 max 64");
    Output::line("option name Pawn Table type spin default 4 min 1 max 64");
    Output::line("option name pawnv type spin default 100 min 0 max 1500");
    Output::line("option name bishopv type spin default 325 min 0 max 1500");
    Output::line("option name knightv type spin default 325 min 0 max 1500");
    Output::line("option name rookv type spin default 500 min 0 max 1500");
    Output::line("option name queenv type spin default 900 min 0 max 1500");
    Output::line("uciok");
}

} // namespace

void Main::ucinewgame() { Board->newGame(); }

// Lines are tested in a fixed order, exactly and case-sensitively, on the
// line as read; the first test passed decides the command.
void Main::uci() {
    printIdentification();
    for (;;) {
        auto line = reader->readLine();
        if (!line) return; // end of input: the GUI has gone
        cmd = std::move(*line);
        if (startsWith(cmd, "quit")) return;
        if (cmd == "eval_dump_white") {
            Evaluation2::getEval(-1, -2000, 2000);
            Evaluation2::printEvalTerms();
        } else if (cmd == "eval_dump_black") {
            Evaluation2::getEval(1, -2000, 2000);
            Evaluation2::printEvalTerms();
        } else if (cmd == "isready") {
            Output::line("readyok");
        } else if (cmd == "ucinewgame") {
            ucinewgame();
        }
    }
}
