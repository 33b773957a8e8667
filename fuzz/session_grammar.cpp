/*
 * Builds command lines from the values a FuzzedDataProvider hands out. grammarSession() draws a
 * command count, picks a builder for each command by a weighted draw, lets mutate() damage some of
 * the resulting lines, and collects them in order. The provider is the only state the builders
 * share, so the sequence of draws alone decides which session an input stands for. Adding,
 * removing or moving a draw therefore changes the meaning of every input saved earlier. Once the
 * bytes run out, a ranged draw gives its lower bound, so the first case of each switch is also the
 * one taken on exhaustion.
 */
#include "fuzz/session_grammar.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string_view>

namespace {

// Positions a GUI might send, and a few at the edges of the data model.
constexpr std::array<const char*, 24> FENS = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 2",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                         // stalemate
    "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",                         // checkmate
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", // checkmate
    "8/8/4k3/8/8/4K3/8/8 w - - 0 1",
    "8/8/4k3/8/8/4KB2/8/8 w - - 0 1",
    "8/8/8/4k3/8/8/8/3QK3 w - - 0 1",
    "8/8/4k3/8/8/4K3/4P3/8 w - - 99 80",
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
    "3qk3/8/8/8/8/8/8/2QQK3 w - - 0 1",
    "RRRRk3/8/8/8/8/8/8/4K3 b - - 0 1",
    "QQQQQQQQ/8/8/8/8/8/8/k3K2Q w - - 0 1",
    "1k6/8/8/8/8/8/PPPPPPPP/PPPPPPPK w - - 0 1",
    "4k3/8/8/8/8/8/8/8 w - - 0 1",
};

// Legal move lists from the start position.
constexpr std::array<const char*, 8> GAMES = {
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8",
    "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 "
    "c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8",
    "e2e4 g8f6 e4e5 d7d5 e5d6 c7d6",
    "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8q",
    "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8",
    "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7",
    "e2e4 d7d5 f1b5 c7c6",
    "f2f3 e7e5 g2g4 d8h4",
};

// The lower-case "hash" does not match the names option() compares with, so it draws its value
// from the wide range and not the table range.
constexpr std::array<const char*, 10> OPTION_NAMES = {
    "Hash", "Evaluation Table", "Pawn Table", "pawnv", "bishopv",
    "knightv", "rookv", "queenv", "Ponder", "hash"};

constexpr std::array<const char*, 20> TUNING_NAMES = {
    "pawnv", "bishopv", "knightv", "rookv", "queenv", "passerMG", "passerEG",
    "isolatedMG", "isolatedEG", "chainMG", "weakMG", "weakEG", "doubledMG", "doubledEG",
    "bishopMobilityMG", "bishopMobilityEG", "knightMobilityMG", "knightMobilityEG",
    "chainEG", "passer"};

// The first four are the ends of the signed 32-bit range and the values just past them; the fifth
// does not fit in 64 bits either. The rest vary sign, leading zeros, emptiness and stray text.
constexpr std::array<const char*, 12> ODD_NUMBERS = {
    "2147483647", "-2147483648", "2147483648", "-2147483649", "99999999999999999999",
    "-0", "+5", "007", "", "x", "5 6", "5x"};

constexpr std::array<const char*, 14> OTHER_LINES = {
    "isready", "ucinewgame", "uci", "stop", "eval_dump_white", "eval_dump_black", "",
    "ponderhit", "debug on", "register later", "isready ", "Isready", " isready", "ucinewgame x"};

// Characters that edits put into lines: separators, signs, digits and the
// letters of FEN and move text.
constexpr std::string_view EDIT_CHARS = " \t-+/0123456789abcdefghKQRBNPkqrbnpwx\x7f\xff";

// The table must not be empty, as size() - 1 would wrap to the largest size_t. The result points
// at a string literal and not into the table, so callers may pass a temporary std::array.
template <class Table>
const char* pick(FuzzedDataProvider& in, const Table& t) {
    return t[in.ConsumeIntegralInRange<size_t>(0, t.size() - 1)];
}

// Five draws in eight give the single space. The empty string fuses its neighbours, so tuning()
// can produce "setvalue pawnv25".
std::string blank(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return "  ";
    case 1: return "\t";
    case 2: return "";
    default: return " ";
    }
}

// Mostly a value in [lo, hi]; sometimes an edge of the 32-bit range, a
// malformed text or padding around the digits.
std::string number(FuzzedDataProvider& in, int lo, int hi) {
    // Cases 0 and 2 ignore lo and hi, so a caller's range is a tendency and not a limit:
    // number(in, -1, 4) can still return "2147483647". Eight draws in ten stay within the range,
    // one of them padded.
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: return pick(in, ODD_NUMBERS);
    case 1: return " " + std::to_string(in.ConsumeIntegralInRange(lo, hi)) + " ";
    case 2: return std::to_string(in.ConsumeIntegral<int32_t>());
    default: return std::to_string(in.ConsumeIntegralInRange(lo, hi));
    }
}

// Draws of 4 and 3 give "e4"; the result is always on the board.
std::string square(FuzzedDataProvider& in) {
    std::string s;
    s += static_cast<char>('a' + in.ConsumeIntegralInRange(0, 7));
    s += static_cast<char>('1' + in.ConsumeIntegralInRange(0, 7));
    return s;
}

// Tokens of a "moves" list: stretches of real games, reversible shuffles
// long enough to fill the repetition records, and made-up tokens.
std::string moveList(FuzzedDataProvider& in) {
    std::string list;
    // Zero parts leave the list empty, which makes a bare "moves" at the end of the position line.
    const int parts = in.ConsumeIntegralInRange(0, 6);
    for (int p = 0; p < parts; ++p) {
        std::string part;
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
        case 1: {
            const std::string_view game = pick(in, GAMES);
            const size_t tokens = in.ConsumeIntegralInRange<size_t>(1, 40);
            size_t end = 0;
            // Finds the end of the last wanted token. With tokens = 2 and "e2e4 g8f6 e4e5 ...",
            // end goes 0, 4, 9 and the part is "e2e4 g8f6". A game with fewer tokens leaves end at
            // npos, and substr() then takes all of it; without the npos test, end + 1 would wrap
            // to 0 and the search would start over.
            for (size_t t = 0; t < tokens && end != std::string_view::npos; ++t)
                end = game.find(' ', end + 1);
            part = game.substr(0, end);
            break;
        }
        case 2: {
            // Each round is four moves that bring both knights home, so from the start position
            // the same position returns after every round. Ninety rounds make 360 moves.
            const int rounds = in.ConsumeIntegralInRange(1, 90);
            for (int r = 0; r < rounds; ++r) part += r ? " g1f3 g8f6 f3g1 f6g8" : "g1f3 g8f6 f3g1 f6g8";
            break;
        }
        case 3: part = square(in) + square(in); break;
        // The [0] takes the letter out of the one-character string. "k" and "x" are there as
        // suffixes that no promotion allows.
        case 4: part = square(in) + square(in) + static_cast<char>(pick(in, std::array{"q", "r", "b", "n", "k", "x"})[0]); break;
        case 5: part = pick(in, std::array{"e1g1", "e1c1", "e8g8", "e8c8", "a7a8q", "a7a8n", "h2h1q", "e5d6"}); break;
        case 6: part = in.ConsumeRandomLengthString(8); break;
        default: part = square(in) + square(in) + " " + square(in) + square(in); break;
        }
        // The separator goes before each part, which is why position() adds none after "moves". An
        // empty one fuses tokens, as in "movese2e4" or "e2e4e7e5".
        list += blank(in) + part;
    }
    return list;
}

// A FEN: a realistic one, one with a field replaced, or one made up rank by rank.
std::string fen(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: {
        std::string f;
        // Rank count and contents are drawn independently, so a board may have too few or too many
        // ranks, and a rank may be empty or overrun its eight squares.
        const int ranks = in.ConsumeIntegralInRange(6, 9);
        for (int r = 0; r < ranks; ++r) {
            if (r) f += '/';
            const int men = in.ConsumeIntegralInRange(0, 9);
            for (int m = 0; m < men; ++m) f += pick(in, std::array{"K", "k", "Q", "q", "R", "r", "B", "b", "N", "n", "P", "p", "1", "2", "3", "8", "9", "0"});
        }
        f += std::string(" ") + pick(in, std::array{"w", "b", "W", "-"});
        f += std::string(" ") + pick(in, std::array{"KQkq", "-", "QK", "Kk", "q", "KQkqKQkq", "x"});
        f += " " + (in.ConsumeBool() ? std::string("-") : in.ConsumeBool() ? square(in) : std::string("i9"));
        f += " " + number(in, 0, 120) + " " + number(in, 1, 200);
        return f;
    }
    case 1: {
        // A realistic FEN with one field swapped for a made-up one.
        std::string f = pick(in, FENS);
        size_t start = 0;
        // Steps start to the first character of the chosen field: 1 lands on the side to move. A
        // table entry with fewer fields would make find() return npos, and adding 1 would wrap
        // start back to the board field.
        for (int field = in.ConsumeIntegralInRange(0, 5); field > 0; --field)
            start = f.find(' ', start) + 1; // every FEN in the table has six fields
        // The last field has no space after it, so end is npos and the replacement runs to the end
        // of the text. The new text may be empty or hold spaces, which changes the number of
        // fields.
        const size_t end = f.find(' ', start);
        f.replace(start, end == std::string::npos ? std::string::npos : end - start, in.ConsumeRandomLengthString(10));
        return f;
    }
    default: return pick(in, FENS);
    }
}

std::string position(FuzzedDataProvider& in) {
    std::string line = "position";
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
    case 1: line += " startpos"; break;
    case 2: line += " " + fen(in); break; // no "fen" word: the text is read as one anyway
    default: line += " fen " + fen(in); break;
    }
    if (in.ConsumeIntegralInRange(0, 3) != 0) line += " moves" + moveList(in);
    return line;
}

// A searching "go"; an infinite one comes with the lines sent while it runs.
std::vector<std::string> go(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
    case 1:
    case 2: return {"go depth " + number(in, -1, 4)};
    case 3: return {"go movetime " + number(in, -5, 50)};
    case 4: {
        std::vector<std::string> lines = {in.ConsumeBool() ? "go infinite" : "go infinite searchmoves e2e4"};
        for (int i = in.ConsumeIntegralInRange(0, 3); i > 0; --i)
            lines.push_back(pick(in, std::array{"isready", "stop ", "go depth 1", "ucinewgame", "position startpos"}));
        // Comes after the extra lines so that they are sent while the search is meant to be
        // running. grammarSession() may still mutate this line like the others.
        lines.push_back("stop");
        return lines;
    }
    case 5: {
        std::string line = "go";
        // Each word is kept or dropped on its own, so the result ranges from a bare "go" to all
        // five clocks, always in this order.
        for (const char* word : {"wtime", "btime", "winc", "binc", "movestogo"})
            if (in.ConsumeBool()) line += std::string(" ") + word + " " + number(in, 0, 1000);
        return {line};
    }
    case 6: return {std::string("go ") + pick(in, std::array{"ponder", "nodes 100", "mate 2", "searchmoves e2e4 d2d4", "wtime 10 btime 10", "movestogo 0"})};
    case 7: return {"go wtime " + number(in, 0, 2000) + " depth " + number(in, 0, 4)};
    default: return {"go"};
    }
}

std::string option(FuzzedDataProvider& in) {
    const std::string name = pick(in, OPTION_NAMES);
    // The three table names take sizes, so they get a small range; the other names get piece-value
    // magnitudes.
    const bool table = name == "Hash" || name == "Evaluation Table" || name == "Pawn Table";
    const std::string value = table ? number(in, -1, 4) : number(in, -100, 1600);
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return "setoption name " + name;
    case 1: return "setoption value " + value + " name " + name;
    default: return "setoption name " + name + " value " + value;
    }
}

std::string tuning(FuzzedDataProvider& in) {
    return std::string("setvalue ") + pick(in, TUNING_NAMES) + blank(in) + number(in, -50, 300);
}

std::string perft(FuzzedDataProvider& in) {
    // An empty separator gives "perft3". Depths mostly stay at 3 or less because the tree grows
    // steeply with each ply.
    return std::string(in.ConsumeBool() ? "perft" : "divide") + blank(in) + number(in, -1, 3);
}

// One to three edits: delete, insert, repeat a stretch, or cut the line.
void mutate(FuzzedDataProvider& in, std::string& line) {
    for (int edits = in.ConsumeIntegralInRange(1, 3); edits > 0; --edits) {
        // The position may equal line.size(), one past the last character. There an insert
        // appends, while erasing, repeating and cutting leave the line as it is.
        const size_t at = in.ConsumeIntegralInRange<size_t>(0, line.size());
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            if (at < line.size()) line.erase(at, 1);
            break;
        case 1: line.insert(at, 1, EDIT_CHARS[in.ConsumeIntegralInRange<size_t>(0, EDIT_CHARS.size() - 1)]); break;
        // Puts a copy of the stretch right before itself: position 0 and length 3 turn "perft 3"
        // into "perperft 3". Near the end substr() shortens the stretch to what is left.
        case 2: line.insert(at, line.substr(at, in.ConsumeIntegralInRange<size_t>(1, 12))); break;
        default: line.resize(at); break;
        }
    }
}

} // namespace

std::vector<std::string> grammarSession(FuzzedDataProvider& in) {
    std::vector<std::string> session;
    const int commands = in.ConsumeIntegralInRange(1, 24);
    // Stops when the bytes are used up. Otherwise each remaining command would take the lower
    // bound of every draw and add the same line, "osition startpos": the first position form with
    // its first character erased.
    for (int c = 0; c < commands && in.remaining_bytes() > 0; ++c) {
        std::vector<std::string> lines;
        // Out of sixteen draws, position gets four, go three, perft two and the fixed lines three;
        // the other four kinds get one each.
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0:
        case 1:
        case 2:
        case 3: lines = {position(in)}; break;
        case 4:
        case 5:
        case 6: lines = go(in); break;
        case 7:
        case 8: lines = {perft(in)}; break;
        case 9: lines = {option(in)}; break;
        case 10: lines = {tuning(in)}; break;
        case 11: lines = {pick(in, std::array{"eval_dump_white", "eval_dump_black"})}; break;
        case 12: lines = {in.ConsumeRandomLengthString(40)}; break;
        default: lines = {pick(in, OTHER_LINES)}; break;
        }
        for (std::string& line : lines) {
            if (in.ConsumeIntegralInRange(0, 7) == 0) mutate(in, line);
            // A line never holds a line end: the reader splits there.
            for (char& ch : line)
                if (ch == '\n' || ch == '\r') ch = ' ';
            session.push_back(std::move(line));
        }
    }
    return session;
}
