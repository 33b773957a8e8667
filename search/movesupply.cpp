// Staged move supply of a search node: the table's moves, mate killers, good
// captures, killers, quiet moves by history, bad captures; in check the
// table's moves and then the evasions. Later stages are generated only when
// the earlier ones did not cut, and a move handed out once is not handed out
// again.
#include "board/board.h"
#include "board/move.h"
#include "board/tables.h"
#include "search/quiettype.h"
#include "search/search.h"
#include "search/see.h"

namespace {

// Killers are compared and searched without their ordering value.
constexpr int32_t withoutValue(int32_t move) { return move & 0x00FFFFFF; }

} // namespace

bool Engine::NodeMoves::isTried(int32_t move) const {
    for (int32_t i = 0; i < triedCount; ++i)
        if (tried[i] == move) return true;
    return false;
}

void Engine::NodeMoves::addTried(int32_t move) {
    // A node offers at most two hash moves, two mate killers and two killers.
    if (triedCount < TRIED_MOVES) tried[triedCount++] = move;
}

void Engine::startMoves(NodeMoves& node, int side, int32_t depth, int64_t alpha, int64_t beta,
                        bool sideInCheck, int32_t index) {
    node.inCheck = sideInCheck;
    node.triedCount = 0;
    node.firstHashMove = 0;
    node.stage = SEARCH_HASH;
    TransTable& table = *HashTable;

    int32_t slot = table.hasHash(index);
    if (slot != TransTable::NO_SLOT) {
        node.firstHashMove = table.getMove(index, slot);
        if (node.firstHashMove != 0) node.addTried(node.firstHashMove);
        if (slot == TransTable::FIRST_SLOT && table.hasSecondHash(index) == TransTable::SECOND_SLOT) {
            const int32_t second = table.getMove(index, TransTable::SECOND_SLOT);
            if (second != 0 && second != node.firstHashMove) node.addTried(second);
        }
    }

    // Internal deepening: a shallower search of this very node, at its own
    // ply, leaves a move in the table to try first. It tries no null move
    // (the node's own has just been tried or ruled out) and takes no cut
    // from the table, which would return before any move is found.
    constexpr int32_t kDeepenFromDepth = 4;
    constexpr int32_t kDeepenReduction = 2;
    if (node.triedCount == 0 && depth >= kDeepenFromDepth && !sideInCheck) {
        --thisDepth;
        Max(side, depth - kDeepenReduction, alpha, beta, true, false, false, true);
        slot = table.hasHash(index);
        if (slot != TransTable::NO_SLOT) {
            int32_t move = table.getMove(index, slot);
            // The second slot counts only while it holds this position too.
            if (move == 0 && slot == TransTable::FIRST_SLOT && table.hasSecondHash(index) == TransTable::SECOND_SLOT)
                move = table.getMove(index, TransTable::SECOND_SLOT);
            if (move != 0) {
                node.addTried(move);
                node.firstHashMove = move;
            }
        }
    }

    for (int32_t i = 0; i < node.triedCount; ++i) node.list[i] = node.tried[i];
    node.next = node.triedCount - 1;
    node.low = 0;
}

bool Engine::nextMove(NodeMoves& node, int side, int32_t& move, bool& testLegal) {
    for (;;) {
        switch (node.stage) {
        case SEARCH_HASH:
            // Table moves were legal in this very position.
            if (node.next >= node.low) {
                move = node.list[node.next--];
                testLegal = false;
                return true;
            }
            node.stage = MATE_KILLER;
            node.low = 0;
            if (node.inCheck) {
                node.next = getCheckEscapes(side, node.list) - 1;
                break;
            }
            {
                int32_t placed = 0;
                for (int slot : {1, 0}) {
                    const int32_t killer = killerMoves[thisDepth][slot];
                    if (MoveFunctions::getValue(killer) < MATE_KILLER_MARK || !verifyKiller(side, killer)) continue;
                    const int32_t m = withoutValue(killer);
                    if (node.isTried(m)) continue;
                    node.list[placed++] = m;
                    node.addTried(m);
                }
                node.next = placed - 1;
            }
            break;

        case MATE_KILLER:
            while (node.next >= node.low) {
                const int32_t m = node.list[node.next--];
                if (node.inCheck && node.isTried(m)) continue;
                move = m;
                testLegal = !node.inCheck; // evasions leave no king attacked
                return true;
            }
            if (node.inCheck) {
                node.stage = SEARCH_END;
                return false;
            }
            node.captures = getCaptures(side, node.list);
            node.deferred = node.captures - 1;
            node.next = node.captures - 1;
            node.low = 0;
            node.stage = GOOD_CAPTURES;
            break;

        case GOOD_CAPTURES:
            while (node.next >= node.low) {
                const int32_t m = node.list[node.next--];
                if (node.isTried(m)) continue;
                if (isGoodCapture(side, m)) {
                    move = m;
                    testLegal = true;
                    return true;
                }
                // Put aside, in the order met, at the top of the capture range
                // (over entries already visited).
                node.list[node.deferred--] = m;
            }
            {
                // Killers wait at the very end of the list, above anything the
                // quiet-move generator writes behind the captures.
                int32_t top = MAX_MOVES - 1;
                for (int slot : {1, 0}) {
                    const int32_t killer = killerMoves[thisDepth][slot];
                    if (!verifyKiller(side, killer)) continue;
                    const int32_t m = withoutValue(killer);
                    if (node.isTried(m)) continue;
                    node.list[top--] = m;
                    node.addTried(m);
                }
                node.next = MAX_MOVES - 1;
                node.low = top + 1;
            }
            node.stage = KILLER_MOVES;
            break;

        case KILLER_MOVES:
            if (node.next >= node.low) {
                move = node.list[node.next--];
                testLegal = true;
                return true;
            }
            node.next = getMoves(side, node.list, node.captures) - 1;
            node.low = node.captures;
            node.stage = NON_CAPS;
            break;

        case NON_CAPS:
        case BAD_CAPS:
            while (node.next >= node.low) {
                const int32_t m = node.list[node.next--];
                if (node.isTried(m)) continue;
                move = m;
                testLegal = true;
                return true;
            }
            if (node.stage == BAD_CAPS) {
                node.stage = SEARCH_END;
                return false;
            }
            // The captures put aside, the best-keyed first.
            node.next = node.captures - 1;
            node.low = node.deferred + 1;
            node.stage = BAD_CAPS;
            break;

        default:
            return false;
        }
    }
}

// Good: it takes a piece worth more than the mover, or it does not lose in
// the exchange.
bool Engine::isGoodCapture(int side, int32_t move) const {
    const int32_t from = MoveFunctions::getFrom(move);
    const int32_t to = MoveFunctions::getTo(move);
    const int32_t victim = Board::piece_in_square[to];
    const int32_t gained = victim == -1 ? Global::values[Global::PIECE_PAWN] : Global::values[victim];
    if (gained > Global::values[Board::piece_in_square[from]]) return true;
    return SEE::getSEE(side, to, from, MoveFunctions::moveType(move)) >= 0;
}

// A killer comes from another node at the same ply: its man must still stand
// on its square, reach an empty destination, and the move must carry the type
// the generator gives it now (search/quiettype.h says why).
bool Engine::verifyKiller(int side, int32_t move) const {
    if (move == 0) return false;
    const Board& b = *chessBoard;
    const int32_t piece = MoveFunctions::getPiece(move);
    const int32_t colour = side == -1 ? Global::COLOUR_WHITE : Global::COLOUR_BLACK;
    // A field above the twelve codes holds no piece.
    if (piece >= 2 * Global::PIECE_KINDS || colourOf(piece) != colour) return false;
    const int32_t from = MoveFunctions::getFrom(move);
    const int32_t to = MoveFunctions::getTo(move);
    if (Board::piece_in_square[from] != piece) return false;
    uint64_t reach;
    if (piece == Global::PIECE_PAWN)
        reach = b.getWPawnMoves(from);
    else if (piece == pieceCode(Global::COLOUR_BLACK, Global::PIECE_PAWN))
        reach = b.getBPawnMoves(from);
    else
        reach = b.getAttackBoard(from);
    const uint64_t target = Global::set_Mask[to];
    if ((reach & target) == 0 || (b.bitboard & target) != 0) return false;
    return MoveFunctions::moveType(move) == quietMoveType(piece, from, to, side == -1 ? b.wCastle : b.bCastle);
}

void Engine::recordKiller(int32_t move, int64_t score) {
    if (score >= MATE_THRESHOLD) move = MoveFunctions::setValue(move, MATE_KILLER_MARK);
    auto& row = killerMoves[thisDepth];
    if (row[0] != move) {
        row[1] = row[0];
        row[0] = move;
    }
}
