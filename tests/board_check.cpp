/*
 * Recounts what the board keeps incrementally, taking piece_in_square as the truth, and writes
 * each mismatch as a line of text. The two key functions XOR table entries into a fresh key, and
 * boardInconsistencies compares the results with the stored keys after checking lists, bitboards
 * and totals. Squares, lists and the material key are static members of Board, so a result depends
 * on that shared state as well as on the object passed in.
 */
#include "board_check.h"

#include <sstream>

#include "platform/convert.h"

uint64_t pawnKeyFromScratch(const Board&) {
    uint64_t key = 0;
    for (int sq = 0; sq < 64; ++sq) {
        int p = Board::piece_in_square[sq];
        if (p == 5 || p == 11) key ^= Board::pHash[sq][p];
    }
    return key;
}

uint64_t keyFromScratch(const Board& b) {
    uint64_t key = 0;
    for (int sq = 0; sq < 64; ++sq) {
        int p = Board::piece_in_square[sq];
        // An empty square holds -1, which must not index pHash.
        if (p >= 0) key ^= Board::pHash[sq][p];
    }
    key ^= Board::wCastleHash[b.wCastle] ^ Board::bCastleHash[b.bCastle];
    // The remainder keeps the index within 0 to 8: a new game's 51 gives 6 and its 3 gives 3.
    key ^= Board::passantHashW[b.passantW % 9] ^ Board::passantHashB[b.passantB % 9];
    if (b.turn == 1) key ^= b.bHashMove;
    return key;
}

std::string boardInconsistencies(const Board& b, bool checkKey) {
    std::ostringstream out;
    uint64_t boards[12] = {};
    int counts[12] = {};
    int wNo = 0, bNo = 0, key = 0, total = 0;
    for (int sq = 0; sq < 64; ++sq) {
        int p = Board::piece_in_square[sq];
        // A code outside -1 to 11 is reported and skipped, because p indexes the twelve-entry
        // arrays below.
        if (p < -1 || p > 11) {
            out << "square " << sq << " holds code " << p << "\n";
            continue;
        }
        if (p < 0) continue;
        boards[p] |= 1ULL << sq;
        counts[p] += 1;
        (colourOf(p) == Global::COLOUR_WHITE ? wNo : bNo) += 1;
        // Kings count as pieces but add nothing to the material key or the total value.
        if (kindOf(p) != Global::PIECE_KING) {
            key += Global::materialOffset[p];
            // Tuned values may be extreme; the board's total wraps like this.
            total = Convert::wrap32(int64_t{total} + Global::values[p]);
        }
        // The index must lead back to the square; the range tests come first so that a bad index
        // never reads the list. Two squares cannot share a place, so with equal totals the list
        // holds exactly the recounted squares.
        int i = Board::pieceListIndices[sq];
        if (i < 0 || i >= Board::pieceTotals[p] || Board::pieceList[p][i] != sq)
            out << "square " << sq << " not at its list place " << i << "\n";
    }
    // The order must follow the piece codes 0 to 11, since p indexes both this array and the
    // recount.
    const uint64_t actual[12] = {b.whiterooks,  b.whiteknights, b.whitebishops, b.whitequeen,
                                 b.whiteking,   b.whitepawns,   b.blackrooks,   b.blackknights,
                                 b.blackbishops, b.blackqueen,  b.blackking,    b.blackpawns};
    uint64_t white = 0, black = 0;
    for (int p = 0; p < 12; ++p) {
        if (actual[p] != boards[p]) out << "bitboard of piece " << p << " differs\n";
        if (Board::pieceTotals[p] != counts[p])
            out << "pieceTotals[" << p << "] " << Board::pieceTotals[p] << " != " << counts[p] << "\n";
        (colourOf(p) == Global::COLOUR_WHITE ? white : black) |= boards[p];
    }
    if (b.whitepieces != white) out << "whitepieces differs\n";
    if (b.blackpieces != black) out << "blackpieces differs\n";
    if (b.bitboard != (white | black)) out << "bitboard differs\n";
    const uint64_t pk = boards[4] | boards[5] | boards[10] | boards[11];
    if (b.pawnsKings != pk) out << "pawnsKings differs\n";
    if (b.wPieceNo != wNo || b.bPieceNo != bNo) out << "piece counts differ\n";
    if (Board::materialKey != key)
        out << "materialKey " << Board::materialKey << " != " << key << "\n";
    if (b.totalValue != total) out << "totalValue " << b.totalValue << " != " << total << "\n";
    // The correction is looked up only when the stored queen counts agree, so a wrong count is
    // reported once.
    if (b.numberWhiteQueens != counts[3] || b.numberBlackQueens != counts[9])
        out << "queen counts differ\n";
    else if (b.materialAdjust != b.QueenMaterialAdjustArray[counts[3]][counts[9]])
        out << "materialAdjust differs\n";
    if (b.pawnHash != pawnKeyFromScratch(b)) out << "pawnHash differs\n";
    if (checkKey && b.hashValue != keyFromScratch(b)) out << "hashValue differs\n";
    return out.str();
}

void placeMenOnEmptyBoard(std::initializer_list<std::pair<const char*, int>> men) {
    ensureStartUp();
    Board& b = Board::getInstance();
    b.newGame();
    for (int sq = 0; sq < 64; ++sq)
        if (Board::piece_in_square[sq] != -1) b.clearBoard(sq);
    for (const auto& [name, piece] : men) b.setBoard(squareOf(name), piece);
}

#include "uci/uci.h"

void ensureStartUp() {
    // The flag is set only after startUp returns, and the line source is static so that its
    // address stays valid afterwards.
    static bool done = false;
    static StringLineSource noInput;
    if (done) return;
    Main::startUp(&noInput);
    done = true;
}
