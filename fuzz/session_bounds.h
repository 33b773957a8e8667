// Keeps a fuzzed UCI session to what may legitimately run in a fraction of
// a second: searches of small depth or a few milliseconds, shallow perft,
// small hash tables, a bounded number of searching commands, and an
// infinite search always followed by "stop". Everything else passes
// unchanged, malformed numbers included, since their failures are part of
// what the fuzzer is after.
//
// The filter reads numbers as the engine's commands do (strip characters
// of code 32 or less, optional minus sign, decimal digits, nothing else)
// and also as a lenient reader might (bytes above 127 stripped as well, a
// plus sign allowed, blanks of any kind ending a clock value); a line is
// dropped when either reading exceeds a bound, so a reader that is looser
// than the engine's own cannot turn a kept line into a long search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SessionBounds {

constexpr int64_t MAX_SEARCH_DEPTH = 4;
constexpr int64_t MAX_SEARCH_MS = 64; // a bare "go" plans 21 ms and may stretch to 63
constexpr int64_t MAX_PERFT_DEPTH = 3;
constexpr int64_t MAX_TABLE_VALUE = 4; // "Hash", "Evaluation Table", "Pawn Table"
constexpr int MAX_SEARCHES = 4;        // "go", "perft" and "divide" lines per session
constexpr size_t MAX_LINES = 128;

// A lenient reading of 16 digits or more, of either sign, reads as this,
// which exceeds every bound and keeps the clock arithmetic below in range.
constexpr int64_t HUGE_NUMBER = INT64_MAX;

inline bool startsWith(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

inline bool isStripped(unsigned char c, bool lenient) { return c <= 32 || (lenient && c >= 128); }

inline std::string_view strip(std::string_view s, bool lenient) {
    while (!s.empty() && isStripped(static_cast<unsigned char>(s.front()), lenient)) s.remove_prefix(1);
    while (!s.empty() && isStripped(static_cast<unsigned char>(s.back()), lenient)) s.remove_suffix(1);
    return s;
}

// The value of the whole text as a decimal integer, or nothing when it is
// malformed. The strict reading keeps to the signed 32-bit range; the
// lenient one reads any length, giving HUGE_NUMBER for very long numbers.
inline std::optional<int64_t> readNumber(std::string_view text, bool lenient) {
    std::string_view s = strip(text, lenient);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || (lenient && s.front() == '+'))) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    constexpr int64_t LIMIT = 1'000'000'000'000'000; // 16 digits
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        if (v != HUGE_NUMBER) v = v * 10 + (c - '0');
        if (v >= LIMIT) v = HUGE_NUMBER;
    }
    if (v == HUGE_NUMBER) return lenient ? std::optional<int64_t>(HUGE_NUMBER) : std::nullopt;
    if (negative) v = -v;
    if (!lenient && (v < INT32_MIN || v > INT32_MAX)) return std::nullopt;
    return v;
}

// The text after the first occurrence of word, or nothing without it.
inline std::optional<std::string_view> after(std::string_view line, std::string_view word) {
    const size_t at = line.find(word);
    if (at == std::string_view::npos) return std::nullopt;
    return line.substr(at + word.size());
}

// True when the rest of a line, read as one number both ways, is within
// [.., bound]; malformed readings cost nothing and pass.
inline bool numberWithin(std::string_view rest, int64_t bound) {
    for (bool lenient : {false, true}) {
        auto v = readNumber(rest, lenient);
        if (v && *v > bound) return false;
    }
    return true;
}

// The longest time a clock-driven "go" may take under one reading: the
// larger of the two sides' maximum times, or 0 when a number is malformed
// (the command then searches with no time). Nothing when the per-move time
// leaves the 32-bit range, where the engine's own arithmetic would wrap.
inline std::optional<int64_t> clockSearchMs(std::string_view line, bool lenient) {
    auto clockWord = [&](std::string_view word, int64_t fallback) -> std::optional<int64_t> {
        auto rest = after(line, word);
        if (!rest) return fallback;
        std::string_view s = strip(*rest, lenient);
        size_t end = 0;
        while (end < s.size() && !(lenient ? isStripped(static_cast<unsigned char>(s[end]), true)
                                           : s[end] == ' '))
            ++end;
        return readNumber(s.substr(0, end), lenient);
    };
    const auto wtime = clockWord("wtime", 1000), btime = clockWord("btime", 1000);
    const auto winc = clockWord("winc", 0), binc = clockWord("binc", 0);
    std::optional<int64_t> togo = 40;
    if (auto rest = after(line, "movestogo")) togo = readNumber(*rest, lenient);
    if (!wtime || !btime || !winc || !binc || !togo) return int64_t{0};
    if (*togo == 0) return int64_t{0}; // the division fails; no search
    int64_t longest = 0;
    for (auto [t, inc] : {std::pair{*wtime, *winc}, std::pair{*btime, *binc}}) {
        if (t == HUGE_NUMBER || inc == HUGE_NUMBER || *togo == HUGE_NUMBER) return std::nullopt;
        int64_t perMove = t / *togo + inc;
        if (perMove < INT32_MIN || perMove > INT32_MAX) return std::nullopt;
        if (perMove < 0) perMove = 0;
        const auto search = static_cast<int64_t>(0.85 * static_cast<double>(perMove));
        int64_t most = std::min<int64_t>(3 * search, static_cast<int64_t>(0.4 * static_cast<double>(t + inc)));
        if (most < search) most = search;
        longest = std::max(longest, most);
    }
    return longest;
}

enum class GoKind { Bounded, Infinite, TooLong };

// Sorts a line that begins with "go" by the branch the go command takes.
inline GoKind classifyGo(std::string_view line) {
    if (auto rest = after(line, "depth")) return numberWithin(*rest, MAX_SEARCH_DEPTH) ? GoKind::Bounded : GoKind::TooLong;
    if (auto rest = after(line, "movetime")) return numberWithin(*rest, MAX_SEARCH_MS) ? GoKind::Bounded : GoKind::TooLong;
    if (line.find("infinite") != std::string_view::npos) return GoKind::Infinite;
    for (bool lenient : {false, true}) {
        auto ms = clockSearchMs(line, lenient);
        if (!ms || *ms > MAX_SEARCH_MS) return GoKind::TooLong;
    }
    return GoKind::Bounded;
}

// True for an option line that sizes a hash table beyond the bound; the
// option names are tried in the engine's order, the first found decides.
inline bool tableTooLarge(std::string_view line) {
    const bool table = line.find("Hash") != std::string_view::npos ||
                       line.find("Evaluation Table") != std::string_view::npos ||
                       line.find("Pawn Table") != std::string_view::npos;
    if (!table) return false;
    auto rest = after(line, "value");
    return rest && !numberWithin(*rest, MAX_TABLE_VALUE);
}

// The session as it will be fed: lines past a bound dropped, "stop" added
// when an infinite search would otherwise wait for it, and nothing after a
// line beginning with "quit" (the real program ends there).
inline std::vector<std::string> bound(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    int searches = 0;
    bool stopPending = false;
    for (const std::string& line : lines) {
        if (out.size() >= MAX_LINES || startsWith(line, "quit")) break;
        if (startsWith(line, "perft") || startsWith(line, "divide")) {
            if (!numberWithin(std::string_view(line).substr(startsWith(line, "perft") ? 5 : 6), MAX_PERFT_DEPTH))
                continue;
            if (++searches > MAX_SEARCHES) continue;
        } else if (startsWith(line, "go")) {
            const GoKind kind = classifyGo(line);
            if (kind == GoKind::TooLong || ++searches > MAX_SEARCHES) continue;
            stopPending = stopPending || kind == GoKind::Infinite;
        } else if (startsWith(line, "setoption") && tableTooLarge(line)) {
            continue;
        }
        if (line == "stop") stopPending = false;
        out.push_back(line);
    }
    if (stopPending) out.push_back("stop");
    return out;
}

} // namespace SessionBounds
