#include "search/evaluation.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "board/board.h"
#include "platform/convert.h"
#include "platform/output.h"
#include "search/weights.h"

namespace {

// The end-game weight from the material left: 0 while more than 85% of the
// start material stands, 1 from 20% down. 0.85 and 0.65 are single-precision
// constants; the quotient is rounded once to single precision. A start total
// of 0 gives NaN, which passes the clamp unchanged.
float endGameWeight(int32_t startTotal, int32_t boardTotal) {
    const double num = static_cast<double>(startTotal) * static_cast<double>(0.85f) -
                       static_cast<double>(boardTotal);
    const double den = static_cast<double>(startTotal) * static_cast<double>(0.65f);
    const float q = static_cast<float>(num / den);
    if (std::isnan(q)) return q;
    return q < 0.0f ? 0.0f : (q > 1.0f ? 1.0f : q);
}

// The centre count's value; a count beyond the table takes its last entry.
int32_t centreValue(int32_t count) {
    constexpr int32_t last = static_cast<int32_t>(Weights::CenterScoreArray.size()) - 1;
    const int64_t magnitude = count < 0 ? -static_cast<int64_t>(count) : count;
    const int32_t value = Weights::CenterScoreArray[magnitude > last ? last : magnitude];
    return count < 0 ? -value : value;
}

// The table index of a key: its remainder by the table size, which must be
// positive.
int32_t indexOf(uint64_t key, int32_t size) {
    return static_cast<int32_t>(key % static_cast<uint64_t>(size));
}

} // namespace

Evaluation2::Evaluation2() {
    chessBoard = &Board::getInstance();
    if (!PawnTable) {
        PawnTable = std::make_unique<TransTable>(Global::PawnHASHSIZE, 1);
        EvalTable = std::make_unique<TransTable>(Global::EvalHASHSIZE, 2);
        EvalTableLazy = std::make_unique<TransTable>(Global::EvalHASHSIZE, 2);
        Helper = &MoveHelper::getInstance();
    }
}

void Evaluation2::clearEvalHash() {
    EvalTable->clearEvalHash();
    EvalTableLazy->clearEvalHash();
}

void Evaluation2::clearPawnHash() { PawnTable->clearPawnHash(); }

void Evaluation2::reSizeEvalHash() {
    EvalTable = std::make_unique<TransTable>(Global::EvalHASHSIZE, 2);
    EvalTableLazy = std::make_unique<TransTable>(Global::EvalHASHSIZE, 2);
}

void Evaluation2::reSizePawnHash() {
    PawnTable = std::make_unique<TransTable>(Global::PawnHASHSIZE, 1);
}

// Caches first: an exact hit returns the stored result and a lazy hit
// outside the window returns its bound, both without touching the terms.
// Then the cheap terms give an estimate that may cut; otherwise every term
// is computed and the result stored in the exact table.
int32_t Evaluation2::getEval(int32_t side, int32_t alpha, int32_t beta) {
    Board& b = *chessBoard;
    const uint64_t key = b.hashValue;
    const int32_t index = indexOf(key, EvalTable->size);
    if (const auto cached = probeCaches(index, key, alpha, beta)) return *cached;

    // Drawn material ends here with nothing stored.
    material = b.GetRawMaterialScore();
    if (material > 100000) return 0;

    resetTerms();
    setDevelopmentBonus();
    scorePawnStructure();
    const int32_t lazy = lazyEstimate(side);
    if (const auto bound = lazyBound(lazy, alpha, beta)) {
        EvalTableLazy->addEvalHash(index, key, lazy);
        return *bound;
    }
    scorePieces();
    finalScore = blend(side);
    EvalTable->addEvalHash(index, key, finalScore);
    return finalScore;
}

// The lazy cut: an estimate more than LAZY_MARGIN outside the window (strict
// below, not above) returns the bound on that side.
std::optional<int32_t> Evaluation2::lazyBound(int32_t estimate, int32_t alpha, int32_t beta) {
    const int32_t above = Convert::wrap32(int64_t{estimate} + Weights::LAZY_MARGIN);
    if (above < alpha) return above;
    const int32_t below = Convert::wrap32(int64_t{estimate} - Weights::LAZY_MARGIN);
    if (below >= beta) return below;
    return std::nullopt;
}

// The exact table, then the lazy one, at the same index.
std::optional<int32_t> Evaluation2::probeCaches(int32_t index, uint64_t key, int32_t alpha, int32_t beta) {
    if (EvalTable->hasEvalHash(index, key)) return EvalTable->getEvalValue(index);
    if (EvalTableLazy->hasEvalHash(index, key)) return lazyBound(EvalTableLazy->getEvalValue(index), alpha, beta);
    return std::nullopt;
}

// Clears the attack sets and terms, sets the game phase and finds the kings.
void Evaluation2::resetTerms() {
    const Board& b = *chessBoard;
    for (auto& row : boardAttacks) row.fill(0);
    endGameCoefficient = endGameWeight(Global::totalValue, b.totalValue);
    midGameCoefficient = 1.0f - endGameCoefficient;
    tempo = weakAttackScore = centre = 0;
    mobility = {0, 0};
    rookEval = {0, 0};
    pawnScore = {0, 0};
    passScore = {0, 0};
    develop = castle = trapped = kingSafety = endKingSafety = 0;
    passBits = 0;
    whiteKingZone = blackKingZone = 0;
    pawnShield = 0;
    wKingPos = Board::pieceList[Global::PIECE_KING][0];
    bKingPos = Board::pieceList[pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)][0];
}

// Pawn structure, from the pawn table when it knows these pawns.
void Evaluation2::scorePawnStructure() {
    const Board& b = *chessBoard;
    const uint64_t pawnKey = b.getPawnHash();
    if (static_cast<int64_t>(pawnKey) <= 0) return;
    const int32_t pawnIndex = indexOf(pawnKey, PawnTable->size);
    if (PawnTable->hasPawnHash(pawnIndex, pawnKey)) {
        pawnScore[MIDDLE_GAME] = PawnTable->getPawnValueMiddle(pawnIndex);
        pawnScore[END_GAME] = PawnTable->getPawnValueEnd(pawnIndex);
        passBits = PawnTable->getPawnPassed(pawnIndex);
        boardAttacks[0][PAWN_BOARD] = boardAttacks[0][ALL_BOARD] = PawnTable->getWhitePawnAttack(pawnIndex);
        boardAttacks[1][PAWN_BOARD] = boardAttacks[1][ALL_BOARD] = PawnTable->getBlackPawnAttack(pawnIndex);
        centre = PawnTable->getPawnCenterScore(pawnIndex);
        return;
    }
    SetPawnAttack(0);
    SetPawnAttack(1);
    GetPawnsScore(0, b.whitepawns, b.blackpawns);
    pawnScore[MIDDLE_GAME] = Convert::wrap32(-int64_t{pawnScore[MIDDLE_GAME]});
    pawnScore[END_GAME] = Convert::wrap32(-int64_t{pawnScore[END_GAME]});
    GetPawnsScore(1, b.blackpawns, b.whitepawns);
    PawnTable->addPawnHash(pawnIndex, pawnKey, pawnScore[MIDDLE_GAME], pawnScore[END_GAME], centre, passBits,
                           boardAttacks[0][PAWN_BOARD], boardAttacks[1][PAWN_BOARD]);
}

// Passed pawns as far as they are known before the pieces, trapped men and
// the tempo for the side to move; then the estimate these and the material
// give, from the side to move's view.
int32_t Evaluation2::lazyEstimate(int32_t side) {
    const Board& b = *chessBoard;
    GetPassedPawnScorePhase1(passBits & b.whitepawns, 0);
    GetPassedPawnScorePhase1(passBits & b.blackpawns, 1);
    setTrapPenalties();
    tempo = side * Weights::TEMPO_BONUS;

    const double estimate =
        Convert::wrap32(int64_t{develop} + castle + pawnScore[MIDDLE_GAME] + passScore[MIDDLE_GAME]) *
            static_cast<double>(midGameCoefficient) +
        Convert::wrap32(int64_t{pawnScore[END_GAME]} + passScore[END_GAME] + endKingSafety) *
            static_cast<double>(endGameCoefficient) +
        Convert::wrap32(int64_t{trapped} + material + tempo);
    return Convert::wrap32(int64_t{side} * Convert::toInt32(estimate));
}

// King zones and moves, then the piece, king and remaining passed-pawn
// terms. Each colour's mobility area is what enemy pawns do not attack and
// own men do not occupy. White comes before black in each pair.
void Evaluation2::scorePieces() {
    const Board& b = *chessBoard;
    SetKingEval(0);
    SetKingEval(1);
    const uint64_t whiteArea = ~(boardAttacks[1][PAWN_BOARD] | b.whitepieces);
    const uint64_t blackArea = ~(boardAttacks[0][PAWN_BOARD] | b.blackpieces);

    {
        const int32_t white = GetKnightEval(0, whiteArea, bKingPos);
        knightEval = GetKnightEval(1, blackArea, wKingPos) - white;
    }
    {
        const int32_t white = GetQueenEval(0, whiteArea, wKingPos);
        queenEval = GetQueenEval(1, blackArea, bKingPos) - white;
    }
    {
        const int32_t white = GetBishopEval(0, whiteArea, bKingPos);
        bishopEval = GetBishopEval(1, blackArea, wKingPos) - white;
    }
    GetRookEval(0, b.whitequeen, whiteArea, b.whitepawns, b.blackpawns, bKingPos);
    rookEval[MIDDLE_GAME] = -rookEval[MIDDLE_GAME];
    rookEval[END_GAME] = -rookEval[END_GAME];
    GetRookEval(1, b.blackqueen, blackArea, b.blackpawns, b.whitepawns, wKingPos);
    endKingSafety = GetEndGameKing();
    if (static_cast<double>(endGameCoefficient) <= Weights::KING_SAFETY_PHASE_LIMIT) {
        const int32_t white = GetKingSafety(0, wKingPos, whiteKingZone);
        kingSafety = white - GetKingSafety(1, bKingPos, blackKingZone);
    }
    if (!hasCastleRight(b.wCastle) || !hasCastleRight(b.bCastle)) {
        const int32_t white = GetKingPawnShield(0, whiteKingZone, b.whitepawns);
        pawnShield = GetKingPawnShield(1, blackKingZone, b.blackpawns) - white;
    }
    GetPassedPawnScorePhase2(passBits & b.whitepawns, 0);
    GetPassedPawnScorePhase2(passBits & b.blackpawns, 1);
}

// Centre value, then the blend of the phases in double precision, from the
// side to move's view.
int32_t Evaluation2::blend(int32_t side) {
    centre = centreValue(centre);
    const int32_t mid = Convert::wrap32(int64_t{centre} + develop + castle + kingSafety + pawnShield +
                                        pawnScore[MIDDLE_GAME] + passScore[MIDDLE_GAME] + mobility[MIDDLE_GAME] +
                                        rookEval[MIDDLE_GAME]);
    const int32_t end = Convert::wrap32(int64_t{pawnScore[END_GAME]} + passScore[END_GAME] + endKingSafety +
                                        rookEval[END_GAME] + mobility[END_GAME]);
    const int32_t flat = Convert::wrap32(int64_t{knightEval} + bishopEval + queenEval + tempo + hungPenalty +
                                         material + trapped);
    const double value = mid * static_cast<double>(midGameCoefficient) +
                         end * static_cast<double>(endGameCoefficient) + flat;
    return Convert::wrap32(int64_t{side} * Convert::toInt32(value));
}

std::string Evaluation2::coefficientText(float v) {
    if (std::isnan(v)) return "NaN";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

void Evaluation2::printEvalTerms() {
    const auto line = [](const char* label, auto value) {
        Output::line(std::string(label) + std::to_string(value));
    };
    line("score is ", finalScore);
    line("material is ", material);
    line("pawn score mid is ", pawnScore[MIDDLE_GAME]);
    line("pawn score end is ", pawnScore[END_GAME]);
    line("weak attack is ", weakAttackScore);
    line("mobility middle is ", mobility[MIDDLE_GAME]);
    line("mobility end is ", mobility[END_GAME]);
    line("center is ", centre);
    line("develop is ", develop);
    line("castle is ", castle);
    line("trapped is ", trapped);
    line("king safety is ", kingSafety);
    line("tempo is ", tempo);
    line("hung is ", hungPenalty);
    line("passbits are ", static_cast<int64_t>(passBits));
    line("pass score mid is ", passScore[MIDDLE_GAME]);
    line("pass score end is ", passScore[END_GAME]);
    line("bishop eval is ", bishopEval);
    line("knight eval is ", knightEval);
    line("rook eval mid is ", rookEval[MIDDLE_GAME]);
    line("rook eval end is ", rookEval[END_GAME]);
    line("queen eval is ", queenEval);
    line("pawn shield is ", pawnShield);
    Output::line("end game coefficient is " + coefficientText(endGameCoefficient));
    line("total value is ", chessBoard->totalValue);
}
