#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "platform/convert.h"
#include "platform/output.h"
#include "platform/text.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

// Times of a search bounded by depth alone: far beyond any real game.
constexpr int32_t kNoTimeLimit = 9999999;
// Depth limit of every search that is not bounded by depth.
constexpr int32_t kDepthLimit = 40;

constexpr double kPerMoveShare = 0.85;  // of the per-move time, planned
constexpr int64_t kCapFactor = 3;       // maximum at most this times the plan
constexpr double kClockShare = 0.4;     // maximum at most this share of clock plus increment
// Neither time comes closer than this to the flag: the search overruns its
// deadline by a few ms, and the reply takes time to reach the interface.
constexpr int64_t kFlagReserve = 30;

// The text of the number after the first occurrence of `word`: the rest of
// the line, stripped of characters of code 32 or less, up to its first blank.
// Nothing when the line lacks the word.
std::optional<std::string_view> numberTextAfter(std::string_view line, std::string_view word) {
    const size_t at = line.find(word);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = Text::trimFront(line.substr(at + word.size()));
    return rest.substr(0, rest.find(' '));
}

// Reads the number after `word` into `value` when the line has the word.
// False, with `problem` set, when the number is malformed.
bool readNumber(std::string_view line, std::string_view word, int32_t& value, std::string& problem) {
    const auto text = numberTextAfter(line, word);
    if (!text) return true;
    const auto number = Text::readDecimal(Text::trimBlanks(*text));
    if (!number) {
        problem = "malformed number after " + std::string(word) + ": \"" + std::string(*text) + "\"";
        return false;
    }
    value = *number;
    return true;
}

} // namespace

Main::TimeBudget Main::allocateTime(int32_t clock, int32_t increment, int32_t movesToGo) {
    if (movesToGo == 0) movesToGo = DEFAULT_TOGO; // no division by zero
    // 64-bit: clock / moves to go + increment, and 3 x plan, overflow 32 bits.
    const int64_t perMove = std::max<int64_t>(0, int64_t{clock} / movesToGo + increment);
    const int64_t plan = Convert::toInt32(kPerMoveShare * static_cast<double>(perMove));
    const int64_t clockCap =
        Convert::toInt64(kClockShare * (static_cast<double>(clock) + static_cast<double>(increment)));
    const int64_t maximum = std::max(std::min(kCapFactor * plan, clockCap), plan);
    // The increment comes only after the move: with a clock lower than it,
    // the budget would pass the clock and lose on time. Neither time passes
    // the same share of the clock itself, nor the reserve before the flag.
    const int64_t ceiling = std::max<int64_t>(
        0, std::min(Convert::toInt64(kPerMoveShare * static_cast<double>(clock)), int64_t{clock} - kFlagReserve));
    return {static_cast<int32_t>(std::min(plan, ceiling)), static_cast<int32_t>(std::min(maximum, ceiling))};
}

// "depth", else "movetime", else "infinite" decides the kind of search,
// wherever the words stand in the line; without any of them the clocks decide.
Main::GoLimits Main::readGoLimits(const std::string& line, int turn) {
    GoLimits limits{0, 0, kDepthLimit, false, ""};
    if (line.find("depth") != std::string::npos) {
        int32_t depth = 0;
        if (!readNumber(line, "depth", depth, limits.problem)) {
            limits.maxDepth = 0;
            return limits;
        }
        return {kNoTimeLimit, kNoTimeLimit, depth, false, ""};
    }
    if (line.find("movetime") != std::string::npos) {
        int32_t time = 0;
        if (!readNumber(line, "movetime", time, limits.problem)) {
            limits.maxDepth = 0;
            return limits;
        }
        return {time, time, kDepthLimit, false, ""};
    }
    if (line.find("infinite") != std::string::npos) return {1000, 1000, kDepthLimit, true, ""};

    int32_t wtime = DEFAULT_WTIME, btime = DEFAULT_BTIME;
    int32_t winc = DEFAULT_WINC, binc = DEFAULT_BINC, togo = DEFAULT_TOGO;
    if (!readNumber(line, "wtime", wtime, limits.problem) || !readNumber(line, "btime", btime, limits.problem) ||
        !readNumber(line, "winc", winc, limits.problem) || !readNumber(line, "binc", binc, limits.problem) ||
        !readNumber(line, "movestogo", togo, limits.problem))
        return limits;
    const TimeBudget budget = turn == 1 ? allocateTime(btime, binc, togo) : allocateTime(wtime, winc, togo);
    return {budget.searchTime, budget.maximumTime, kDepthLimit, false, ""};
}

void Main::go() {
    const GoLimits limits = readGoLimits(cmd, Board->getTurn());
    // A GUI waits for the bestmove whatever the line held: name the fault
    // and search with the fallback limits.
    if (!limits.problem.empty()) Output::line("info string " + limits.problem);
    const std::string move =
        theSearch->search(limits.searchTime, limits.maximumTime, limits.maxDepth, limits.infinite);
    Output::line("bestmove " + move);
    if (Engine::quitRequested) sessionOver = true;
}
