// Test services on the move generators: perft, divide and the random-move
// player of the random-game test.
#include <string>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "board/tables.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/output.h"
#include "search/search.h"

namespace {

// The depths the commands take: the line made below the position stays
// within the plies the board's current line and the search tables hold.
void checkDepth(int32_t depth, int32_t lowest) {
    // The upper bound is exclusive: MAX_PLY itself is refused, so the message names MAX_PLY - 1 as
    // the highest depth.
    if (depth < lowest || depth >= Engine::MAX_PLY)
        throw EngineFailure("perft depth " + std::to_string(depth) + " outside " + std::to_string(lowest) +
                            " to " + std::to_string(Engine::MAX_PLY - 1));
}

} // namespace

// Adds the leaves below the position to the shared counter perft and never clears it, so callers
// zero it first. From the normal starting position depth 1 adds 20 and depth 2 adds 400.
void Engine::Perft(int side, int32_t depth) {
    if (depth == 0) {
        ++perft;
        return;
    }
    Board& b = *chessBoard;
    MoveList list;
    const bool evasions = inCheck(side);
    const int32_t n = evasions ? getCheckEscapes(side, list) : getMoves(side, list, getCaptures(side, list));
    for (int32_t i = n - 1; i >= 0; --i) {
        b.MakeMove(list[i], true);
        // Check escapes are counted untested; other moves may leave the own king attacked, which
        // shows only once they are made. Such a move adds nothing but is still undone below.
        if (evasions || !inCheck(side)) Perft(-side, depth - 1);
        b.UnMake(list[i], true);
    }
}

void Engine::PerftTest(int32_t depth) {
    checkDepth(depth, 0);
    perft = 0;
    const int64_t start = Clock::millis();
    Perft(chessBoard->getTurn(), depth);
    const int64_t end = Clock::millis();
    Output::line("Perft value is " + std::to_string(perft));
    Output::line("millis seconds taken is " + std::to_string(end - start));
}

void Engine::Divide(int32_t depth) {
    // The root move uses up one ply. Depth 0 would hand Perft -1, which steps past its stop at 0.
    checkDepth(depth, 1);
    Board& b = *chessBoard;
    const int side = b.getTurn();
    MoveList list;
    const bool evasions = inCheck(side);
    const int32_t n = evasions ? getCheckEscapes(side, list) : getMoves(side, list, getCaptures(side, list));
    perft = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        const int32_t move = list[i];
        b.MakeMove(move, false);
        if (!evasions && inCheck(side)) {
            // The continue skips the UnMake below, so the board is restored here.
            b.UnMake(move, false);
            continue;
        }
        // The move text goes out before the count, which can take a while.
        Output::text(b.writer->getUCIMove(MoveFunctions::getTo(move), MoveFunctions::getFrom(move),
                                          MoveFunctions::getPiece(move)));
        Perft(-side, depth - 1);
        b.UnMake(move, false);
        std::string count = " ";
        count += std::to_string(perft);
        Output::line(count);
        // Each line shows one root move's leaves, not a running total.
        perft = 0;
    }
}

// Plays one move and leaves it on the board, so repeated calls advance the game; 0 means it goes
// on. A mate given here is reported by the next call, when the other side has no move.
int32_t Engine::RandomSearch() {
    Board& b = *chessBoard;
    const int side = b.getTurn();
    const bool check = inCheck(side);
    MoveList list;
    const int32_t n = legalMoves(side, list);
    // Returning here also keeps nextInt from being asked for a number below 0.
    if (n == 0) return check ? Global::CHECKMATE : Global::STALEMATE;

    const int32_t move = list[rand.nextInt(n)];
    b.AddMove(move);
    b.MakeMove(move, false);
    const int32_t made = b.AddRepetitionRoot();

    if (b.GetRawMaterialScore() == Global::materialDraw) return Global::INSUFICIENT_MATERIAL;
    if (made == 3) return Global::DRAW_REPETITION;
    if (made == 5) return Global::DRAW_50MOVES;
    return 0;
}
