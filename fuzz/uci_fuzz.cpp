// libFuzzer target: whole UCI sessions through the command loop, in
// process, under AddressSanitizer and UndefinedBehaviorSanitizer.
//
// An input whose first byte is below 0x80 is text: its lines (split at LF,
// CR and CR LF like standard input) are the session. Any other input is a
// stream of choices from which the grammar builds plausible command lines.
// Either way the session is bounded (session_bounds.h), then fed to
// Main::uci() through the one line source that the search polls as well;
// the engine's output goes into strings emptied for every input.
//
// A session may end in an EngineFailure, where the real program would end
// in its crash handler; any other exception is a fault. After every session
// the board must agree with a recomputation from its squares.
//
// Set KORVEX_FUZZ_VERBOSE to see each session's lines on standard error
// before it runs, and the engine's replies as they come (for reading a
// crash input back).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "board/board.h"
#include "board/tables.h"
#include "fuzz/session_bounds.h"
#include "fuzz/session_grammar.h"
#include "platform/failure.h"
#include "platform/linereader.h"
#include "platform/output.h"
#include "tests/board_check.h"
#include "uci/uci.h"

#if __has_include("search/weights.h")
#include "search/weights.h"
#define KORVEX_FUZZ_TUNING_ROWS 1
#endif

namespace {

// Copies a process-wide table whatever its array kind.
template <class T>
void copyTable(T& to, const T& from) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(&to, &from, sizeof(T));
}

// What every input starts from.
struct Baseline {
    int32_t hashSize = 0, evalSize = 0, pawnSize = 0;
    std::array<int32_t, 12> values{};
#ifdef KORVEX_FUZZ_TUNING_ROWS
    // The rows "setvalue" scales in place; only a copy brings them back.
    decltype(Weights::CandidatePawnBonus) passer;
    decltype(Weights::IsolatedPawn) isolated;
    decltype(Weights::ChainPawn) chain;
    decltype(Weights::WeakPawn) weak;
    decltype(Weights::DoubledPawn) doubled;
    decltype(Weights::BISHOP_MOBILITY) bishopMobility;
    decltype(Weights::KNIGHT_MOBILITY) knightMobility;
#endif
};

class Harness {
public:
    static void startUp();
    static void runInput(const uint8_t* data, size_t size);

private:
    // Sizes every input starts from: small tables keep a new game cheap.
    static inline const std::vector<std::string> SMALL_TABLES = {
        "setoption name Hash value 1", "setoption name Evaluation Table value 1",
        "setoption name Pawn Table value 1"};

    static std::vector<std::string> sessionOf(const uint8_t* data, size_t size);
    // Runs the lines through UCI mode; the EngineFailure that ended them, if any.
    static std::optional<std::string> run(const std::vector<std::string>& lines);
    static void saveBaseline();
    static void restoreBaseline();
    [[noreturn]] static void fault(const std::vector<std::string>& session, const std::string& what);

    // The one line source: the search keeps the pointer it was handed at
    // start-up, so every input refills this same object.
    static inline StringLineSource source;
    static inline std::string out, err;
    static inline Baseline baseline;
    static inline bool verbose = false;
};

void Harness::startUp() {
    verbose = std::getenv("KORVEX_FUZZ_VERBOSE") != nullptr;
    Output::capture = verbose ? nullptr : &out;
    Output::errorCapture = verbose ? nullptr : &err;
    Main::startUp(&source);
    if (auto failure = run(SMALL_TABLES)) fault(SMALL_TABLES, "setting up the tables failed: " + *failure);
    saveBaseline();
}

void Harness::saveBaseline() {
    baseline.hashSize = Global::HASHSIZE;
    baseline.evalSize = Global::EvalHASHSIZE;
    baseline.pawnSize = Global::PawnHASHSIZE;
    baseline.values = Global::values;
#ifdef KORVEX_FUZZ_TUNING_ROWS
    copyTable(baseline.passer, Weights::CandidatePawnBonus);
    copyTable(baseline.isolated, Weights::IsolatedPawn);
    copyTable(baseline.chain, Weights::ChainPawn);
    copyTable(baseline.weak, Weights::WeakPawn);
    copyTable(baseline.doubled, Weights::DoubledPawn);
    copyTable(baseline.bishopMobility, Weights::BISHOP_MOBILITY);
    copyTable(baseline.knightMobility, Weights::KNIGHT_MOBILITY);
#endif
}

// Puts back what earlier inputs changed, through the engine's own commands
// where one exists, so that each input runs as if it came first.
void Harness::restoreBaseline() {
    std::vector<std::string> lines;
    if (Global::HASHSIZE != baseline.hashSize) lines.push_back(SMALL_TABLES[0]);
    if (Global::EvalHASHSIZE != baseline.evalSize) lines.push_back(SMALL_TABLES[1]);
    if (Global::PawnHASHSIZE != baseline.pawnSize) lines.push_back(SMALL_TABLES[2]);
    // [piece type] the option of its value; the king has none
    static constexpr std::array<const char*, 6> PIECE_OPTIONS = {"rookv", "knightv", "bishopv",
                                                                 "queenv", nullptr, "pawnv"};
    for (int type = 0; type < Global::PIECE_KINDS; ++type) {
        if (!PIECE_OPTIONS[type]) continue;
        const int black = pieceCode(Global::COLOUR_BLACK, type);
        if (Global::values[type] != baseline.values[type] || Global::values[black] != baseline.values[black])
            lines.push_back(std::string("setoption name ") + PIECE_OPTIONS[type] + " value " +
                            std::to_string(baseline.values[type]));
    }
    if (!lines.empty())
        if (auto failure = run(lines)) fault(lines, "restoring the start values failed: " + *failure);
#ifdef KORVEX_FUZZ_TUNING_ROWS
    copyTable(Weights::CandidatePawnBonus, baseline.passer);
    copyTable(Weights::IsolatedPawn, baseline.isolated);
    copyTable(Weights::ChainPawn, baseline.chain);
    copyTable(Weights::WeakPawn, baseline.weak);
    copyTable(Weights::DoubledPawn, baseline.doubled);
    copyTable(Weights::BISHOP_MOBILITY, baseline.bishopMobility);
    copyTable(Weights::KNIGHT_MOBILITY, baseline.knightMobility);
#endif
    Main::Board->newGame();
    Main::latestMoves = "none";
}

std::vector<std::string> Harness::sessionOf(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    if (size > 0 && data[0] < 0x80) {
        StringLineSource text = StringLineSource::fromText(std::string(reinterpret_cast<const char*>(data), size));
        while (auto line = text.readLine()) lines.push_back(std::move(*line));
    } else if (size > 0) {
        FuzzedDataProvider choices(data + 1, size - 1);
        lines = grammarSession(choices);
    }
    return SessionBounds::bound(lines);
}

std::optional<std::string> Harness::run(const std::vector<std::string>& lines) {
    source = StringLineSource(std::deque<std::string>(lines.begin(), lines.end()));
    Main::reader = &source;
    std::optional<std::string> failure;
    try {
        Main::uci();
    } catch (const EngineFailure& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        // Failures are EngineFailures; anything else escaped a check.
        fault(lines, "unexpected " + Main::describe(e));
    }
    return failure;
}

void Harness::fault(const std::vector<std::string>& session, const std::string& what) {
    std::fprintf(stderr, "==== session\n");
    for (const std::string& line : session) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "==== engine output\n%s%s==== fault: %s\n", out.c_str(), err.c_str(), what.c_str());
    std::abort();
}

void Harness::runInput(const uint8_t* data, size_t size) {
    restoreBaseline();
    out.clear();
    err.clear();
    const std::vector<std::string> session = sessionOf(data, size);
    if (verbose) {
        std::fprintf(stderr, "==== session\n");
        for (const std::string& line : session) std::fprintf(stderr, "%s\n", line.c_str());
        std::fprintf(stderr, "==== engine output\n");
    }
    const std::optional<std::string> failure = run(session);
    if (verbose) std::fprintf(stderr, "==== %s\n", failure ? ("failed: " + *failure).c_str() : "ended");
    // A failed FEN leaves the men it placed consistent, but its key unfinished.
    std::string problems = boardInconsistencies(*Main::Board, !failure);
    if (Main::Board->turn != -1 && Main::Board->turn != 1)
        problems += "side to move " + std::to_string(Main::Board->turn) + "\n";
    if (!problems.empty()) fault(session, "board inconsistent after the session:\n" + problems);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Harness::startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness::runInput(data, size);
    return 0;
}
