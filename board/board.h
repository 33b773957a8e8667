// The one position object: bitboards by piece and colour, the square array,
// piece lists, material key and totals, position and pawn keys, castle and
// en-passant state, side to move, and the per-ply histories of make/unmake.
//
// Other parts of the engine read the public fields in place. The class's
// member functions are spread over one file per concern (board.cpp, keys,
// leapers, magics, attacks, make/unmake, repetition, material, FEN).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/movehelper.h"
#include "board/tables.h"
#include "platform/failure.h"

class HistoryWriter;

class Board {
public:
    // The board, created on first use together with every start-up table.
    static Board& getInstance();

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // ---- placement and new game (board.cpp)

    // Binds the history writer; must precede the first new game.
    void SetHistoryWriter(HistoryWriter* w) { writer = w; }
    // Sets up the start position and clears the game state.
    void newGame();
    // Puts a man of code piece (0..11) on the empty square sq.
    void setBoard(int sq, int piece);
    // Removes the man on the occupied square sq.
    void clearBoard(int sq);

    int getTurn() const { return turn; }
    int getCount() const { return moveCount; }
    int getDraw() const { return drawCount; }
    int getPassantW() const { return passantW; }
    int getPassantB() const { return passantB; }
    int getNumberOfPieces(int side) const { return side == -1 ? wPieceNo : bPieceNo; }
    int getMaxNumberOfPieces() const { return wPieceNo > bPieceNo ? wPieceNo : bPieceNo; }
    int getMinNumberOfPieces() const { return wPieceNo < bPieceNo ? wPieceNo : bPieceNo; }
    // One rank back from the colour's point of view.
    static int GetPreviousRank(int colour, int rank) { return colour == 0 ? rank - 1 : rank + 1; }

    // ---- position keys (zobrist.cpp)
    uint64_t getPawnHash() const { return pawnHash; }
    // The position key of the men on the board, the side to move, the castle
    // and en-passant states, computed from nothing: new game and FEN input
    // set it so, make and unmake keep it up to date from there.
    uint64_t keyFromScratch() const;

    // ---- leaper, king and castling tables (leapers.cpp)
    // The king table and the castling lookup are MoveHelper's.

    static uint64_t getKnightMoves(int sq) { return KnightMoveBoard[sq]; }
    static uint64_t getWPawnAttack(int sq) { return WhitePawnAttackBoard[sq]; }
    static uint64_t getBPawnAttack(int sq) { return BlackPawnAttackBoard[sq]; }
    // Pushes and captures (en passant included) of a white pawn on sq <= 55
    // in the current position.
    uint64_t getWPawnMoves(int sq) const;
    // The same for a black pawn on sq >= 8.
    uint64_t getBPawnMoves(int sq) const;
    // King steps from a to b.
    static int32_t getDistance(int a, int b) { return queenDist[a][b]; }

    // ---- sliding-piece attack tables (magics.cpp)
    // Attack sets of a slider on sq for the current `bitboard`, read at the
    // moment of the call: up to and including the first occupied square on
    // each ray, own men included, never sq itself.

    uint64_t getMagicRookMoves(int sq) const {
        return rookTable[sq][((bitboard & rMask[sq]) * rMagics[sq]) >> (64 - rookShift[sq])];
    }
    uint64_t getMagicBishopMoves(int sq) const {
        return bishopTable[sq][((bitboard & bMask[sq]) * bMagics[sq]) >> (64 - bishopShift[sq])];
    }
    uint64_t getQueenMoves(int sq) const { return getMagicBishopMoves(sq) | getMagicRookMoves(sq); }

    // ---- attack queries (attacks.cpp)
    // For the current position; sliders read `bitboard`, the attackers come
    // from the piece bitboards, so a man cleared from `bitboard` alone stops
    // blocking but is still reported.

    // The attack set of the man on sq (a pawn's two capture squares); 0 when empty.
    uint64_t getAttackBoard(int sq) const;
    // Every man of either colour that attacks sq. (A pawn of one colour
    // attacks sq from where a pawn of the other colour on sq would attack.)
    // Inline with the two king tests below: the exchange evaluation, the
    // check test and castling call them at nearly every node.
    uint64_t getAttack2(int sq) const {
        return (getMagicBishopMoves(sq) & (whitebishops | blackbishops | whitequeen | blackqueen)) |
               (getMagicRookMoves(sq) & (whiterooks | blackrooks | whitequeen | blackqueen)) |
               (KnightMoveBoard[sq] & (whiteknights | blackknights)) |
               (MoveHelper::getKingPosition(sq) & (whiteking | blackking)) |
               (WhitePawnAttackBoard[sq] & blackpawns) | (BlackPawnAttackBoard[sq] & whitepawns);
    }
    // The men of either colour, kings excepted, that could move onto sq:
    // sliders and knights attacking it and, when it is empty, pawn pushes.
    uint64_t getMovesTo(int sq) const;
    // A black man attacks sq (the test for white's king squares). Cheapest
    // test first; stops at the first attacker found.
    bool isWhiteAttacked(int sq) const {
        return (WhitePawnAttackBoard[sq] & blackpawns) ||
               (getMagicBishopMoves(sq) & (blackbishops | blackqueen)) ||
               (getMagicRookMoves(sq) & (blackrooks | blackqueen)) || (KnightMoveBoard[sq] & blackknights) ||
               (MoveHelper::getKingPosition(sq) & blackking);
    }
    // A white man attacks sq (the test for black's king squares).
    bool isBlackAttacked(int sq) const {
        return (BlackPawnAttackBoard[sq] & whitepawns) ||
               (getMagicBishopMoves(sq) & (whitebishops | whitequeen)) ||
               (getMagicRookMoves(sq) & (whiterooks | whitequeen)) || (KnightMoveBoard[sq] & whiteknights) ||
               (MoveHelper::getKingPosition(sq) & whiteking);
    }
    // The lowest set square of b; 64 when b is empty.
    static int32_t getPos(uint64_t b) { return lowestSquare(b); }

    // ---- make and unmake (makemove.cpp)

    // Plays a move word of the side to move (pseudo-legal, not checked).
    // Without record it returns 1; with record it also records the new
    // position for repetition and returns AddRepetition's result.
    int32_t MakeMove(int32_t move, bool record);
    // Takes back the move most recently made; record lowers the repetition
    // stack's top by one, as for a move made with record.
    void UnMake(int32_t move, bool record);
    // Clears the castle rights of a corner that the move leaves or reaches;
    // piece is not read.
    void UpdateCastleFlags(int32_t piece, int32_t to, int32_t from);
    // The null move: only the side to move and its key change.
    void SwitchTurn() {
        hashValue ^= bHashMove;
        turn = -turn;
    }
    // A quiet move of a man other than a pawn (type ORDINARY_MOVE); every
    // other move begins a new reversible stretch.
    static constexpr bool isReversible(int32_t move) {
        return ((move >> 20) & 15) == Global::ORDINARY_MOVE && kindOf((move >> 12) & 15) != Global::PIECE_PAWN;
    }

    // ---- game record and repetition (repetition.cpp)

    // Records a game move and its algebraic text; the move is still unmade.
    // Game moves are played as AddMove, MakeMove(move, false),
    // AddRepetitionRoot(). Keeps the per-ply histories ahead of the game so
    // that makes inside a search never have to grow them.
    void AddMove(int32_t move);
    // The game move of ply k (0 when k is outside the record).
    int32_t GetBoardMove(int32_t k) const;
    // The move made from search ply `ply` (0 when the line has none there).
    int32_t GetMoveAtDepth(int32_t ply) const;
    void ResetMovesDepth() { iCurrentMovesDepth = 0; }
    // Records the position just made below the root; 5 when more than 99
    // reversible plies have passed, else how often it has now occurred.
    int32_t AddRepetition();
    // Records the position after a game move and empties the current line.
    int32_t AddRepetitionRoot();
    // Takes back every recorded game move, back to the base position.
    void undoAll();
    // Takes back the game moves from the newest down to ply `ply` with their
    // algebraic texts, then rebuilds the repetition stack from the game
    // record, so that repetitions across the take-back are still found. The
    // move-list applier uses it instead of unmaking game moves one by one.
    void takeBackGameMoves(int32_t ply);
    // Starts the repetition stack at the current position, which becomes
    // level 1, and empties the current line. New game, FEN input and
    // undoAll end with it.
    void resetRepetition();

    // ---- material table (material.cpp)

    // Rebuilds the start-material total, the queen corrections and the
    // material table from the current piece values.
    void InitializeMaterialArray();
    // Material balance, black minus white; materialDraw for drawn material.
    int32_t GetRawMaterialScore() const;
    // Material for the side with sign `side`; 0 for drawn material.
    int32_t GetMaterialScore(int32_t side) const;
    int32_t getTotalValue() const { return totalValue; }

    // ---- FEN input (fen.cpp)

    // FEN text that is malformed or names no playable position; what() is the
    // reason. Raised before anything on the board has changed.
    class InvalidFen : public EngineFailure {
    public:
        explicit InvalidFen(const std::string& reason) : EngineFailure(reason) {}
    };

    // A position read from FEN text and checked, not yet on the board.
    struct FenPosition {
        std::array<int32_t, 64> squares{}; // [square] piece code, -1 empty
        int32_t turn = -1;
        int32_t wCastle = 0, bCastle = 0;
        int32_t passantW = NO_PASSANT_WHITE, passantB = NO_PASSANT_BLACK;
        int32_t drawCount = 0;
    };

    // Reads FEN text (six fields separated by single blanks) and checks that
    // the generators and make can play from it. Castling rights without king
    // and rook at home and en-passant squares no double step can have left
    // are dropped. Raises InvalidFen; touches nothing.
    static FenPosition readFen(std::string_view fen);
    // Sets the board to a checked position as a fresh game base: no recorded
    // moves, a reset repetition stack, an empty current line.
    void setFenPosition(const FenPosition& position);
    // readFen then setFenPosition: the board changes only when the text is valid.
    void acceptFen(std::string_view fen) { setFenPosition(readFen(fen)); }

    // Whether the base position of the game came from FEN input rather than
    // from a new game.
    bool fenBase = false;

    // ---- game files (gamefile.cpp)

    // Hands `file` to the bound history writer, which writes the game into it.
    void callFileWrite(const std::string& file);

    // A new game also resets the search's main table and the evaluation's
    // tables; those live above the board, so the entry wires these hooks.
    // They run in slot order: the main table first, then the evaluation's.
    static constexpr int NEW_GAME_MAIN_TABLE = 0;
    static constexpr int NEW_GAME_EVAL_TABLES = 1;
    static inline std::array<void (*)(), 2> newGameHooks{};

    // ---- instance state
    int32_t moveCount = 0; // plies since the base position
    int32_t wPieceNo = 0, bPieceNo = 0;
    int32_t materialAdjust = 0; // QueenMaterialAdjustArray[white queens][black queens]
    // Corrections by white and black queen count; play can reach nine a side,
    // a FEN as many as a piece list holds (16).
    std::array<std::array<int32_t, 17>, 17> QueenMaterialAdjustArray{};
    int32_t numberWhiteQueens = 0, numberBlackQueens = 0;
    int32_t totalValue = 0; // non-king material on the board
    uint64_t bitboard = 0;  // every occupied square
    uint64_t whitepieces = 0, blackpieces = 0;
    uint64_t whitepawns = 0, blackpawns = 0;
    uint64_t whiteknights = 0, blackknights = 0;
    uint64_t whitebishops = 0, blackbishops = 0;
    uint64_t whiterooks = 0, blackrooks = 0;
    uint64_t whitequeen = 0, blackqueen = 0; // every queen of the colour
    uint64_t whiteking = 0, blackking = 0;
    uint64_t pawnsKings = 0; // pawns and kings of both colours
    int32_t bCastle = 0, wCastle = 0;
    // Per ply: castle and en-passant state packed by make. Grows with the game.
    std::vector<int32_t> flagHistory;
    int32_t passantW = 0, passantB = 0;
    int32_t drawCount = 0; // halfmove clock as the FEN gave it
    int32_t turn = 0;      // -1 white, +1 black
    uint64_t hashValue = 0;
    uint64_t bHashMove = 0;            // side-to-move key
    std::vector<uint64_t> hashHistory; // per ply: the key saved by make
    uint64_t pawnHash = 0;
    HistoryWriter* writer = nullptr;
    MoveHelper* Helper = nullptr; // the king and line helper
    int32_t zorbistDepth = 0; // top level of the repetition stack
    bool reversable = true;   // the last move made was reversible
    int32_t iCurrentMovesDepth = 0;

    // ---- class-wide state
    static constexpr int32_t NO_PASSANT_WHITE = 51;
    static constexpr int32_t NO_PASSANT_BLACK = 3;

    // Plies of game record kept before it has to grow.
    static constexpr int32_t GAME_PLIES = 2048;
    // The game's move words by ply. Grows with the game.
    static inline std::vector<int32_t> boardMoves;
    static inline std::array<int32_t, 64> piece_in_square{};   // [square] piece code, -1 empty
    static inline std::array<int32_t, 64> pieceListIndices{};  // [square] place in its list
    static inline std::array<std::array<int32_t, 16>, 12> pieceList{}; // [piece][i] squares
    static inline std::array<int32_t, 12> pieceTotals{};       // [piece] count
    static inline int32_t materialKey = 0;

    // The start position by square.
    static constexpr std::array<int32_t, 64> init = {
        0,  1,  2,  3,  4,  2,  1,  0,  5,  5,  5,  5,  5,  5,  5,  5,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        11, 11, 11, 11, 11, 11, 11, 11, 6,  7,  8,  9,  10, 8,  7,  6};

    // Zobrist keys, drawn once at start-up; every value has bit 63 clear.
    static inline std::array<std::array<uint64_t, 12>, 64> pHash{}; // [square][piece]
    static inline std::array<uint64_t, 9> passantHashW{};           // [passantW % 9]
    static inline std::array<uint64_t, 9> passantHashB{};           // [passantB % 9]
    static inline std::array<uint64_t, 8> wCastleHash{};            // [castle state]
    static inline std::array<uint64_t, 8> bCastleHash{};            // [castle state]

    // ---- class-wide tables of leapers.cpp
    static inline std::array<uint64_t, 64> KnightMoveBoard{};      // [square]
    static inline std::array<uint64_t, 64> WhitePawnMoveBoard{};   // [square] pushes, blockers ignored
    static inline std::array<uint64_t, 64> WhitePawnAttackBoard{}; // [square]
    static inline std::array<uint64_t, 64> BlackPawnMoveBoard{};   // [square] pushes, blockers ignored
    static inline std::array<uint64_t, 64> BlackPawnAttackBoard{}; // [square]
    static inline std::array<std::array<int32_t, 64>, 64> queenDist{}; // [from][to] king steps

    // ---- class-wide tables of magics.cpp
    // Rotated boards of the start-up attack computation: bit i of a rotated
    // board holds the square that Convert, L45Convert or R45Convert gives at
    // i; ShiftRank, ShiftFile, ShiftL and ShiftR give the first bit of a
    // square's rank, file, file + rank line and file - rank line there.
    static const std::array<int32_t, 64> Convert;    // 90 degrees: h1..h8, g1..g8, ..., a1..a8
    static const std::array<int32_t, 64> L45Convert; // file + rank lines 0..14, lowest file first
    static const std::array<int32_t, 64> R45Convert; // file - rank lines 7..-7, lowest file first
    static inline std::array<int32_t, 64> R90Update{}; // [square] its bit in the 90-degree board
    static const std::array<int32_t, 64> ShiftRank;
    static const std::array<int32_t, 64> ShiftFile;
    static const std::array<int32_t, 64> ShiftL;
    static const std::array<int32_t, 64> ShiftR;

    // Magic tables, [square]: relevant squares, multipliers, index widths
    // (bits of the row index, the top bits of the product), and each
    // square's row of attack sets inside the one flat store.
    static inline std::array<uint64_t, 64> bMask{}, rMask{};
    static inline std::array<uint64_t, 64> bMagics{}, rMagics{};
    static inline std::array<int32_t, 64> bishopShift{}, rookShift{};
    static inline std::array<uint64_t*, 64> bishopTable{}, rookTable{};
    static constexpr int32_t BISHOP_ROWS_SIZE = 5248, ROOK_ROWS_SIZE = 102400;
    static inline std::array<uint64_t, BISHOP_ROWS_SIZE + ROOK_ROWS_SIZE> attackRows{};

    // ---- class-wide state of repetition.cpp

    // The repetition stack: levels start at 1, level 0 holds no position.
    static constexpr int32_t REPETITION_LEVELS = 202;
    // Levels kept when the stack slides: the hundred plies a repetition can
    // span plus a full search line on top.
    static constexpr int32_t REPETITION_KEEP = 164;
    static inline std::array<uint64_t, REPETITION_LEVELS> zorbistHistory{}; // [level] key
    // [level] the level at which its reversible stretch begins; after a slide
    // it can lie below 1 (the count of reversible plies is what matters).
    static inline std::array<int32_t, REPETITION_LEVELS> lastReversableMove{};
    // The moves of the current line, [search ply]; the search's ply limit.
    static constexpr int32_t CURRENT_LINE = 64;
    static inline std::array<int32_t, CURRENT_LINE> arrCurrentMoves{};
    // Plies the per-ply histories keep ahead of the last game move.
    static constexpr int32_t HISTORY_MARGIN = 128;

    // ---- class-wide tables of material.cpp

    // One entry per material key 0..236195.
    static constexpr int32_t MATERIAL_KEYS = 236196;
    static inline std::array<int32_t, MATERIAL_KEYS> materialValues{};

private:
    friend struct BoardTestAccess;
    Board();
    void setHash(); // draws the key tables in their fixed order

    // ---- private helpers of leapers.cpp
    static void InitKnightMoveBoard(std::array<uint64_t, 64>& board);
    static void InitWhitePawnMoveBoard(std::array<uint64_t, 64>& board);
    static void InitWhitePawnAttackBoard(std::array<uint64_t, 64>& board);
    static void InitBlackPawnMoveBoard(std::array<uint64_t, 64>& board);
    static void InitBlackPawnAttackBoard(std::array<uint64_t, 64>& board);
    static void initQueenDist();
    static int32_t getQueenDistance(int a, int b);

    // ---- private helpers of magics.cpp
    // Start-up builders, in the order the constructor runs them.
    static void initR90Update();
    void setBishopMasks();
    static void setBishopMagics();
    void setRookMasks();
    static void setRookMagics();
    void populateBishopTables();
    void populateRookTables();
    // The slow start-up attack computation on rotated boards.
    uint64_t getConventionalRookMoves(int sq, uint64_t occupancy) const;
    uint64_t getConventionalBishopMoves(int sq, uint64_t occupancy) const;
    static uint64_t rotate90R(uint64_t occupancy);
    static uint64_t rotate45L(uint64_t occupancy);
    static uint64_t rotate45R(uint64_t occupancy);

    // ---- private helpers of makemove.cpp

    // Grows the per-ply histories so that ply `ply` has an entry.
    void growHistories(int32_t ply);
    // Set a castle state; the result is the change of the position key.
    uint64_t setWhiteCastle(int32_t state);
    uint64_t setBlackCastle(int32_t state);
    // UpdateCastleFlags without touching hashValue; the key change is returned.
    uint64_t castleFlagsChange(int32_t to, int32_t from);

    // ---- private helpers of repetition.cpp

    // The level above the top, made room for; the new top.
    int32_t nextLevel();
    // Pushes the key of a position reached by a reversible move and counts
    // its occurrences in the stretch.
    int32_t pushReversible(uint64_t key);
    // Drops the oldest levels, keeping the newest REPETITION_KEEP.
    void slideRepetition();
    // Rebuilds the stack from the game record, as the root recorded it.
    void rebuildRepetition();

    // ---- private helpers of material.cpp

    // The plain balance from the piece counts, for material beyond the table.
    int32_t countedBalance() const;

    // ---- private helpers of board.cpp
    void clearPlacement(); // an empty board, as a new game and FEN input start from

    // Moves the man on from to the empty square to (destination first).
    // Defined below the class: make and unmake call it for nearly every move.
    inline void updateBoard(int to, int from);
    // Colour count, colour and piece bitboards of a piece code, for placement.
    uint64_t& pieceBoard(int piece);

    // Tables rather than branches: the piece changes from move to move, and a
    // jump or branch on it is mispredicted far more often than a load.
    // [piece] its piece bitboard, its colour's bitboard, all ones for pawns
    // and kings, all ones for pawns.
    static const std::array<uint64_t Board::*, 12> kPieceBoards;
    static const std::array<uint64_t Board::*, 12> kColourBoards;
    static constexpr uint64_t ALL_SQUARES = ~0ULL;
    static constexpr std::array<uint64_t, 12> kPawnOrKing = {0, 0, 0, 0, ALL_SQUARES, ALL_SQUARES,
                                                             0, 0, 0, 0, ALL_SQUARES, ALL_SQUARES};
    static constexpr std::array<uint64_t, 12> kPawn = {0, 0, 0, 0, 0, ALL_SQUARES, 0, 0, 0, 0, 0, ALL_SQUARES};
};

inline const std::array<uint64_t Board::*, 12> Board::kPieceBoards = {
    &Board::whiterooks,   &Board::whiteknights, &Board::whitebishops, &Board::whitequeen,
    &Board::whiteking,    &Board::whitepawns,   &Board::blackrooks,   &Board::blackknights,
    &Board::blackbishops, &Board::blackqueen,   &Board::blackking,    &Board::blackpawns};
inline const std::array<uint64_t Board::*, 12> Board::kColourBoards = {
    &Board::whitepieces, &Board::whitepieces, &Board::whitepieces, &Board::whitepieces,
    &Board::whitepieces, &Board::whitepieces, &Board::blackpieces, &Board::blackpieces,
    &Board::blackpieces, &Board::blackpieces, &Board::blackpieces, &Board::blackpieces};

inline void Board::updateBoard(int to, int from) {
    const uint64_t m = Global::set_Mask[to] | Global::set_Mask[from];
    bitboard ^= m;
    const int piece = piece_in_square[from];
    piece_in_square[to] = piece;
    piece_in_square[from] = -1;

    const int i = pieceListIndices[from];
    pieceListIndices[to] = i;
    pieceList[piece][i] = to;

    this->*kColourBoards[piece] ^= m;
    this->*kPieceBoards[piece] ^= m;
    pawnsKings ^= m & kPawnOrKing[piece];
    pawnHash ^= (pHash[to][piece] ^ pHash[from][piece]) & kPawn[piece];
}
