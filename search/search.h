// The search engine: one object whose state is almost all process-wide, shared
// by the move generators, perft, the random-move player and the search.
//
// Member definitions are spread over one file per concern: engine.cpp (state,
// tables, check test, principal-variation table), movegen.cpp (generators and
// sorts), evasions.cpp (check evasions), perft.cpp (perft, divide, random
// move), and the search's own files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "board/random.h"
#include "search/hashtable.h"
#include "search/movegen.h"

class Board;
class LineSource;
class MoveHelper;

class Engine {
public:
    // The first engine runs the class set-up (tables, main table, random
    // generator); the board and its tables must exist already.
    Engine();

    // ---- state (engine.cpp)

    // True when the king of side (1 black, any other value white) is attacked.
    bool inCheck(int side) const;

    // An empty main table of Global::HASHSIZE indexes: the old one cleared
    // when it has that size, else a new one in its place.
    static void resetHash();

    // Ends the principal-variation row of the node at ply thisDepth right
    // behind the move that led to it, with a marker word. thisDepth must lie
    // in 1..MAX_PLY - 1, the plies whose row has room for the marker.
    static void SavePV(int32_t marker);
    // Takes the best line found below the node at ply thisDepth (1..MAX_PLY
    // - 1) into the row of its parent, preceded by the move that led to the
    // node.
    static void copyPVRow();

    Board* chessBoard = nullptr;
    MoveHelper* Helper = nullptr;
    int32_t ancient = 0; // age of the current search, written with every table entry
    int64_t perft = 0;   // leaf counter of the perft commands

    // Plies the search's per-ply tables hold (principal-variation rows, the
    // board's current line): a line never goes deeper than MAX_PLY - 1.
    static constexpr int32_t MAX_PLY = 64;

    // Scores, from the side to move's view.
    static constexpr int64_t ALPHA_START = -21000;
    static constexpr int64_t BETA_START = 21000;
    static constexpr int64_t VALUE_START = -21000;
    static constexpr int64_t MATE_SCORE = 20000;     // mated at ply p scores p - MATE_SCORE
    static constexpr int64_t MATE_THRESHOLD = 19000; // |score| at or above: a mate score

    // Marker words that end a principal-variation row; never a move word.
    static constexpr int32_t TT_PV = 4096;          // ends in an exact table entry
    static constexpr int32_t STANDPAT_PV = 8192;    // the quiescence search stood pat
    static constexpr int32_t ROOTDRAW_PV = 12288;   // the root move itself is a draw
    static constexpr int32_t SEARCHDRAW_PV = 16384; // repetition, hundred plies or stalemate
    static constexpr int32_t MATE_PV = 20480;       // the side to move is mated

    // Main-table entry types.
    static constexpr int32_t HASH_ALPHA = 0; // upper bound
    static constexpr int32_t HASH_EXACT = 1;
    static constexpr int32_t HASH_BETA = 2; // lower bound

    // Time states.
    static constexpr int32_t TIME_STATE_HAVE_1ST_MOVE = 0;
    static constexpr int32_t TIME_STATE_FAIL_LOW = 1;
    static constexpr int32_t TIME_STATE_FAIL_HIGH = 2;
    static constexpr int32_t TIME_STATE_ITERATION_START = 3;

    // Stages of a node's move supply.
    static constexpr int32_t SEARCH_HASH = 1;
    static constexpr int32_t MATE_KILLER = 2;
    static constexpr int32_t GOOD_CAPTURES = 3;
    static constexpr int32_t KILLER_MOVES = 4;
    static constexpr int32_t NON_CAPS = 5;
    static constexpr int32_t BAD_CAPS = 6;
    static constexpr int32_t SEARCH_END = 7;

    static constexpr int32_t KILLER_ROWS = 100;

    // History counters by [from][to]: Hist for black (side +1), Hist2 for
    // white; the quiet moves' ordering keys.
    static inline std::array<std::array<int16_t, 64>, 64> Hist{};
    static inline std::array<std::array<int16_t, 64>, 64> Hist2{};
    static inline std::unique_ptr<TransTable> HashTable;
    // Ordering key of the move at the same index of the list being generated;
    // meaningful only while a generator runs.
    static inline std::array<int32_t, MAX_MOVES> moveOrder{};
    static inline std::array<std::array<int32_t, 2>, KILLER_ROWS> killerMoves{}; // [ply][slot]
    static inline bool infiniteTimeControl = false;
    // Row r: from column r the move that led to the node at ply r + 1, then
    // the best line below it, ended by a marker at column lengthPV[r].
    static inline std::array<std::array<int32_t, MAX_PLY>, MAX_PLY> PV{};
    static inline std::array<int8_t, MAX_PLY> lengthPV{};
    static inline Random48 rand{9}; // the random-move player's generator, never reseeded

    static inline int64_t nodes = 0;
    static inline int64_t nps = 0;
    static inline bool stop = false;
    static inline int64_t nextTimeCheck = 0;
    static inline int64_t nextInputCheck = 0; // node count of the next input poll
    static inline int64_t nextInputPoll = 0;  // wall-clock ms before which it polls nothing
    static inline int64_t startTime = 0;
    static inline int64_t endTime = 0;
    static inline int64_t searchTime = 0;
    static inline int64_t maximumTime = 0;
    static inline int64_t maximumRootGetAScoreTime = 0;
    static inline int8_t thisDepth = 0; // ply of the node being searched, 0 at the root

    // ---- move generators and sorts (movegen.cpp)

    // Captures, en-passant captures and queen promotions of side (-1 white,
    // any other value black), pseudo-legal, written from index 0 and sorted
    // by their keys; returns the count.
    int32_t getCaptures(int side, MoveList& moves) const;
    // Quiet moves of side, pseudo-legal, written from start and sorted by
    // history; returns the index behind the last one. Never for a side in
    // check: castling does not look at the king's own square.
    int32_t getMoves(int side, MoveList& moves, int32_t start) const;
    // Captures, then quiet moves behind them, each part sorted by itself.
    int32_t GetAllMoves(int side, MoveList& moves) const;

    // The legal moves of side, the side to move: the two steps below, the
    // candidates then each one's test, from the last entry down; the order
    // is kept. Returns the count. A caller after one move, or one that makes
    // the moves anyway, takes the steps itself: every make and take-back of
    // a capture reorders the victim's piece list, so the makes show in what
    // the engine does later.
    int32_t legalMoves(int side, MoveList& moves) const;
    // The moves the legal ones are picked from, from index 0: the evasions
    // (legal already) in check, else GetAllMoves.
    int32_t candidateMoves(int side, MoveList& moves) const;
    // Whether side's move leaves side's king attacked: made and taken back
    // without record.
    bool leavesKingAttacked(int side, int32_t move) const;

    // Stable ascending sorts of moves[start, end) by their ordering keys:
    // insertion sort, bubble sort, and a bubble sort by the caller's scores.
    static void sortMoves(int32_t start, int32_t end, MoveList& moves);
    static void sortCaps(int32_t start, int32_t end, MoveList& moves);
    static void sortMoves(int32_t start, int32_t end, MoveList& moves,
                          std::array<int32_t, MAX_MOVES>& scores);

    // ---- check evasions (evasions.cpp)

    // The legal moves of side, whose king must be attacked, from index 0;
    // returns the count.
    int32_t getCheckEscapes(int side, MoveList& moves) const;

    // ---- perft, divide and random moves (perft.cpp)

    // Counts the leaves to depth (0..MAX_PLY - 1) for the side to move and
    // prints the count and the time taken.
    void PerftTest(int32_t depth);
    // Prints each legal move of the side to move with the leaf count below it
    // (depth 1..MAX_PLY - 1), from the last list entry to the first.
    void Divide(int32_t depth);
    // Adds the leaf count of the tree of depth below the current position to
    // perft.
    void Perft(int side, int32_t depth);
    // Plays one random legal move as a game move; returns 0, or the game-end
    // code (CHECKMATE, STALEMATE with the board unchanged; the draws after
    // the move).
    int32_t RandomSearch();

    // ---- time control and input poll (timecontrol.cpp)

    // Starts the clock of a search: planned time and maximum time in ms, and
    // whether the clock is ignored (only "stop" or the depth limit end it).
    // searchTime and maximumRootGetAScoreTime count from startTime; endTime,
    // the current deadline, is absolute.
    static void startClock(int32_t searchTime, int32_t maximumTime, bool infinite);
    // Enters a time state (TIME_STATE_...) and sets the node count of the
    // next clock check.
    static void GotoTimeState(int32_t state);
    // Polls the input, then the clock; true while the search may go on.
    static bool timeLeft();
    // The input poll between clock checks, due when the node count reaches
    // nextInputCheck: true when a line read ends the search ("stop",
    // "quit", the end of input). Never moves the clock checks, so a search
    // that reads nothing counts the same nodes.
    static bool inputEndsSearch();
    // Measures nodes per second since the clock start.
    static void measureSpeed();

    // The front end's line reader, handed over at start-up and polled during
    // a search; null: nothing is polled.
    static inline LineSource* input = nullptr;
    // Set when the poll met "quit" or the end of input: the search stops and
    // the process should end after it.
    static inline bool quitRequested = false;

    // ---- search: root, principal-variation search, quiescence, staged move
    //      supply (root.cpp, pvs.cpp, quiesce.cpp, movesupply.cpp)

    // Searches the board's position by iterative deepening from depth 2 to
    // maxDepth within the time budget (ms), printing one info line per
    // iteration, plays the best move as a game move and returns its UCI
    // text. With no legal move it plays nothing and returns "0000"; with a
    // depth limit below 2 it plays the root move that the first, quiescence
    // scoring of the root moves puts first.
    std::string search(int32_t searchTime, int32_t maximumTime, int32_t maxDepth, bool infinite);
    // True when side is not in check and has no legal move.
    bool isStaleMate(int side);

    // The principal-variation search of one node below the root (fail-soft).
    // depth >= 1; sideInCheck must be the truth about side's king.
    int64_t Max(int side, int32_t depth, int64_t alpha, int64_t beta, bool afterNull, bool sideInCheck,
                bool noPrune, bool noHashCut);
    // Resolves captures from a stand-pat score; qdepth counts the
    // quiescence plies above the node (from 1 on, a side in check searches
    // its evasions instead).
    int64_t Quies(int side, int32_t qdepth, int64_t alpha, int64_t beta);

    // The score part of the info line: "cp 23", "mate 2", "mate -1".
    static std::string scoreText(int64_t score);
    // The line after " pv ": the best move, then row 0 of PV up to its marker.
    static std::string pvText(int32_t bestMove);

    // Moves a node has handed to the search before its generated stages.
    static constexpr int32_t TRIED_MOVES = 8;
    // Ordering value that marks a killer which refuted with a mate score.
    static constexpr int32_t MATE_KILLER_MARK = 200;

    // One node's moves, handed out stage by stage (SEARCH_HASH first).
    struct NodeMoves {
        MoveList list;
        std::array<int32_t, TRIED_MOVES> tried;
        int32_t triedCount = 0;
        int32_t stage = SEARCH_HASH; // the stage of the move handed out last
        int32_t next = -1;           // list index of the stage's next move
        int32_t low = 0;             // lowest list index of the stage's range
        int32_t captures = 0;        // captures generated; quiet moves go behind them
        int32_t deferred = -1;       // captures put aside for the last stage sit above this
        int32_t firstHashMove = 0;   // the table's move for the node, 0 for none
        bool inCheck = false;        // hash moves, then the evasions, then the end

        bool isTried(int32_t move) const;
        void addTried(int32_t move);
    };
    // Stage SEARCH_HASH: the table's moves for the node (after an internal
    // deepening search when there are none), ready to be handed out.
    void startMoves(NodeMoves& node, int side, int32_t depth, int64_t alpha, int64_t beta, bool sideInCheck,
                    int32_t index);
    // The node's next move, false when none is left. testLegal: the mover's
    // king must be tested after the move is made.
    bool nextMove(NodeMoves& node, int side, int32_t& move, bool& testLegal);
    // Whether a stored killer is a quiet move that side can make now.
    bool verifyKiller(int side, int32_t move) const;
    // A quiet move refuted at ply thisDepth with score: it becomes the
    // ply's first killer, marked as a mate killer for a mate score.
    static void recordKiller(int32_t move, int64_t score);

    // What the root search keeps across its iterations.
    struct RootState {
        int32_t bestMove = 0;
        bool haveBest = false;   // a best move exists in this search
        int64_t lastScore = 0;   // the score of the latest best move
        bool iterationBest = false; // a move became best in this iteration
        // Row 0 of PV as it stood when the best move became best.
        std::array<int32_t, MAX_PLY> bestLine{};
    };

private:
    // The node's static evaluation where the line reaches the last ply the
    // per-ply tables hold; the row ends as at a stand pat.
    int64_t lastPlyScore(int side, int64_t alpha, int64_t beta) const;
    // Capture worth searching before the killers and quiet moves.
    bool isGoodCapture(int side, int32_t move) const;
    // Makes the previous iteration's line, storing each of its moves as the
    // table's move for the position it is played in, and takes it back.
    void storeLineAsHashMoves();
    // One iteration's search of the root moves at depth; see root.cpp.
    void searchRoot(int side, int32_t depth, MoveList& moves, std::array<int32_t, MAX_MOVES>& scores,
                    int32_t count, RootState& state);
    // The steps of getCheckEscapes (evasions.cpp): each adds its legal moves
    // of side to the list from index n and returns the new count.
    int32_t addKingSteps(int side, int king, uint64_t targets, MoveList& moves, int32_t n) const;
    int32_t addCheckerCaptures(int side, int king, int checkerSquare, MoveList& moves, int32_t n) const;
    int32_t addPassantCapture(int side, int king, int checkerSquare, MoveList& moves, int32_t n) const;
    int32_t addInterpositions(int side, int king, int checkerSquare, MoveList& moves, int32_t n) const;

private:
    // Handles one waiting line, if any; true when it ends the search.
    static bool pollInput();
    // Nodes to search before the clock is read again, `now` being the clock.
    static int64_t nodeBudget(int64_t now);

    static void classSetUp();
    static inline bool setUpDone = false;
};
