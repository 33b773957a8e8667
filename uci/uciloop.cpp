#include <string>
#include <string_view>

#include "board/board.h"
#include "platform/output.h"
#include "platform/text.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

bool startsWith(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

void printIdentification() {
    Output::line("id name Korvex 3.00 (r20) ZK");
    Output::line("id author Tobrin");
    Main::printOptions();
    Output::line("uciok");
}

} // namespace

// The new game empties the main table too (the board's hook); a second
// emptying here would only repeat it.
void Main::ucinewgame() { Board->newGame(); }

// A depth that is no number, or one whose line would not fit the search's
// tables (or, for divide, would never reach a leaf), is named in one line and
// nothing is counted.
void Main::perftCommand(bool divide) {
    const std::string word = divide ? "divide" : "perft";
    const std::string rest = cmd.substr(word.size());
    const std::string_view number = Text::trimBlanks(rest);
    const auto depth = Text::readDecimal(number);
    const int32_t lowest = divide ? 1 : 0;
    const int32_t highest = Engine::MAX_PLY - 1;
    if (!depth) {
        Output::line("info string " + word + " depth is not a number: \"" + std::string(number) + "\"");
        return;
    }
    if (*depth < lowest || *depth > highest) {
        Output::line("info string " + word + " depth must be from " + std::to_string(lowest) + " to " +
                     std::to_string(highest) + ": " + std::to_string(*depth));
        return;
    }
    if (divide)
        theSearch->Divide(*depth);
    else
        theSearch->PerftTest(*depth);
}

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
        } else if (startsWith(cmd, "perft")) {
            perftCommand(false);
        } else if (startsWith(cmd, "divide")) {
            perftCommand(true);
        } else if (startsWith(cmd, "position")) {
            position();
        } else if (startsWith(cmd, "setoption")) {
            setoption();
        } else if (startsWith(cmd, "setvalue")) {
            setvalue();
        } else if (startsWith(cmd, "go")) {
            go();
            if (sessionOver) return; // "quit" or the end of input came during the search
        } else if (cmd == "ucinewgame") {
            ucinewgame();
        }
    }
}
