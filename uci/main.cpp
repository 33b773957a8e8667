#include <csignal>
#include <memory>
#include <new>

#include "board/board.h"
#include "board/notation.h"
#include "platform/output.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/see.h"
#include "uci/uci.h"

void Main::startUp(LineSource* source) {
    // Creating the first object that needs the board builds every start-up
    // table; the order of these steps is the order the tables come to be.
    static SEE exchangeEvaluator;
    see = &exchangeEvaluator;
    static Evaluation2 evaluator; // its one-time set-up creates the pawn and evaluation tables
    eval = &evaluator;
    static Engine engine;
    theSearch = &engine;
    static HistoryWriter historyWriter(&engine);
    writer = &historyWriter;
    ::Board& board = ::Board::getInstance();
    Board = &board;
    // A new game empties the main table, which lives above the board.
    ::Board::newGameHooks[::Board::NEW_GAME_MAIN_TABLE] = [] { Engine::resetHash(); };
    // It also clears the evaluation's tables.
    ::Board::newGameHooks[::Board::NEW_GAME_EVAL_TABLES] = [] {
        Evaluation2::clearEvalHash();
        Evaluation2::clearPawnHash();
    };
    board.SetHistoryWriter(writer); // before the first new game, which empties the history
    board.newGame();
    static FdLineReader stdinReader(0);
    reader = source ? source : &stdinReader;
    Engine::input = reader; // the search polls it for "stop"; it sits below the front end
    latestMoves = "none";
}

void Main::printGreeting() {
    Output::line("***************** KORVEX CHESS ****************");
    Output::line("************* Version 3.00 (r20) ZK ***********");
    Output::line("to play in UCI mode type \"uci\"");
}

void Main::getCmd() {
    for (;;) {
        auto line = reader->readLine();
        if (!line) return; // the other end has gone: leave quietly
        cmd = std::move(*line);
        if (cmd == "uci") {
            uci();
            return;
        }
        if (cmd == "RandomTest") {
            randomTest();
            continue;
        }
        if (cmd.rfind("quit", 0) == 0) return;
    }
}

int Main::main() {
    // A reader that has gone must not end the process: its replies are lost
    // (the writes fail quietly) and the engine still ends on "quit" or at
    // the end of input.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        startUp();
        printGreeting();
        getCmd();
        return 0;
    } catch (const std::bad_alloc& e) {
        Output::errorLine(describe(e));
        return 1;
    } catch (const std::exception& e) {
        return crashHandler(e);
    }
}
