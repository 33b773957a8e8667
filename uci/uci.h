// The front end: program entry, console loop, UCI command loop and crash
// handler, with the process-wide state they share.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "platform/linereader.h"

class Board;
class Engine;
class Evaluation2;
class HistoryWriter;
class SEE;

class Main {
public:
    Main() = delete;

    // The program entry: start-up, banner and console loop inside the crash
    // handler. Returns the process's exit status.
    static int main();

    // Start-up steps up to the banner, in their fixed order. Reads from
    // `source` (standard input when null).
    static void startUp(LineSource* source = nullptr);
    static void printGreeting();
    // The console loop; returns on "quit", at the end of input, or when UCI
    // mode returns.
    static void getCmd();
    // UCI mode: identification, options, then the command loop; returns on
    // "quit" or at the end of input.
    static void uci();

    // Reports a failure that reached the entry, writes the crash log and
    // gives the exit status (1 when the log cannot be created).
    static int crashHandler(const std::exception& failure);
    // Shortest round-trip decimal text of v, 0 <= v < 1e7, as crash-log names
    // use it: "250.0", "0.0123", "5.0E-4".
    static std::string decimalText(double v);
    // "Kind: message" of a failure.
    static std::string describe(const std::exception& failure);

    // "position": sets the base position and applies the move list of the
    // line in cmd.
    static void position();

    static inline SEE* see = nullptr;
    static inline Evaluation2* eval = nullptr;
    static inline Engine* theSearch = nullptr;
    static inline HistoryWriter* writer = nullptr;
    static inline ::Board* Board = nullptr;
    static inline LineSource* reader = nullptr;
    static inline std::string cmd;
    static inline std::string latestMoves = "none";

    // ---- go command and time allocation (go.cpp)

    // Clock values a "go" line starts from when it lacks their words.
    static constexpr int32_t DEFAULT_WTIME = 1000;
    static constexpr int32_t DEFAULT_BTIME = 1000;
    static constexpr int32_t DEFAULT_WINC = 0;
    static constexpr int32_t DEFAULT_BINC = 0;
    static constexpr int32_t DEFAULT_TOGO = 40;

    // Planned and largest thinking time of one move, in milliseconds.
    struct TimeBudget {
        int32_t searchTime;
        int32_t maximumTime;
    };
    // What a "go" line asks of the search; `problem` names a malformed
    // number (the limits are then the fallback search's).
    struct GoLimits {
        int32_t searchTime;
        int32_t maximumTime;
        int32_t maxDepth;
        bool infinite;
        std::string problem;
    };

    // The budget of one move from the mover's clock, increment and moves to
    // go. Any 32-bit inputs give a budget within 0..INT32_MAX.
    static TimeBudget allocateTime(int32_t clock, int32_t increment, int32_t movesToGo);
    // Reads a "go" line for the side `turn` (-1 white, +1 black).
    static GoLimits readGoLimits(const std::string& line, int turn);
    // The go command on `cmd`: searches, then prints "bestmove ".
    static void go();
    // Set when "quit" or the end of input reached a search: UCI mode returns.
    static inline bool sessionOver = false;

    // ---- options and tuning commands (options.cpp)

    // The "option name" lines of the reply to "uci": the options setoption
    // takes, in the order it tests them.
    static void printOptions();
    // "setoption" on `cmd`: the three table sizes and the five piece values.
    static void setoption();
    // "setvalue" on `cmd`: the piece values and the evaluation-table scalers.
    static void setvalue();

    // ---- random-game test (randomtest.cpp)

    // Plays the random games from new games, files each one by its ending
    // and prints the five summary lines.
    static void randomTest();
    static constexpr int32_t RANDOM_GAMES = 1000;
    static inline int32_t iNumberRandomGames = 0; // game being played, per run
    // Results so far in this process; never reset, so files keep numbering.
    static inline int32_t iNumberCheckmates = 0;
    static inline int32_t iNumberStalemates = 0;
    static inline int32_t iNumberDraw50Moves = 0;
    static inline int32_t iNumberDrawRepetition = 0;
    static inline int32_t iNumberInsufficientMaterial = 0;

private:
    static void ucinewgame();
    // "perft" and "divide": the depth read from the line behind the word.
    static void perftCommand(bool divide);
};
