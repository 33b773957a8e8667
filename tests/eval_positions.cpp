/*
 * Builds board positions from short texts and prepares the evaluation's attack data for them, all
 * through shared state. setPosition writes the single Board, and buildAttacks then reads it and
 * fills static members of Evaluation2. A position with a king of each colour must be set first,
 * because the king squares come from entry 0 of each king's list.
 */
#include "eval_positions.h"

#include <sstream>
#include <stdexcept>

#include "board_check.h"
#include "search/evaluation.h"

std::vector<PlacedMan> parseMen(const std::string& text) {
    // The index in this string is the piece code itself: R is 0, P is 5, r is 6 and p is 11.
    // Reordering the letters would place different men.
    static const std::string letters = "RNBQKPrnbqkp";
    std::vector<PlacedMan> men;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const auto code = letters.find(token[0]);
        if (code == std::string::npos || token.size() != 3)
            throw std::invalid_argument("bad man " + token);
        men.push_back({squareOf(token.c_str() + 1), static_cast<int>(code)});
    }
    return men;
}

void setPosition(const std::vector<PlacedMan>& men, int turn, int wCastle, int bCastle,
                 bool keepTables) {
    ensureStartUp();
    Board& b = Board::getInstance();
    for (int sq = 0; sq < 64; ++sq)
        if (Board::piece_in_square[sq] != -1) b.clearBoard(sq);
    for (const PlacedMan& m : men) b.setBoard(m.square, m.piece);
    b.turn = turn;
    b.wCastle = wCastle;
    b.bCastle = bCastle;
    b.passantW = Board::NO_PASSANT_WHITE;
    b.passantB = Board::NO_PASSANT_BLACK;
    // Computed after the men, turn, castle states and en-passant squares are in place, since the
    // key is derived from the board as it stands here.
    b.hashValue = keyFromScratch(b);
    if (!keepTables) {
        Evaluation2::clearEvalHash();
        Evaluation2::clearPawnHash();
    }
}

void setPosition(const std::string& men, int turn, int wCastle, int bCastle) {
    setPosition(parseMen(men), turn, wCastle, bCastle);
}

void buildAttacks() {
    using E = Evaluation2;
    const Board& b = Board::getInstance();
    for (auto& row : E::boardAttacks) row.fill(0);
    E::centre = E::develop = 0;
    E::mobility = {0, 0};
    E::rookEval = {0, 0};
    E::wKingPos = Board::pieceList[Global::PIECE_KING][0];
    E::bKingPos = Board::pieceList[pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)][0];
    E::SetPawnAttack(0);
    E::SetPawnAttack(1);
    E::SetKingEval(0);
    E::SetKingEval(1);
    // Squares neither attacked by enemy pawns nor held by own men. This needs both SetPawnAttack
    // calls above to have run; before them the pawn sets are still zero.
    const uint64_t whiteArea = ~(E::boardAttacks[1][E::PAWN_BOARD] | b.whitepieces);
    const uint64_t blackArea = ~(E::boardAttacks[0][E::PAWN_BOARD] | b.blackpieces);
    E::GetKnightEval(0, whiteArea, E::bKingPos);
    E::GetKnightEval(1, blackArea, E::wKingPos);
    E::GetQueenEval(0, whiteArea, E::wKingPos);
    E::GetQueenEval(1, blackArea, E::bKingPos);
    E::GetBishopEval(0, whiteArea, E::bKingPos);
    E::GetBishopEval(1, blackArea, E::wKingPos);
    E::GetRookEval(0, b.whitequeen, whiteArea, b.whitepawns, b.blackpawns, E::bKingPos);
    E::GetRookEval(1, b.blackqueen, blackArea, b.blackpawns, b.whitepawns, E::wKingPos);
}
