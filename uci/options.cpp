#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/tables.h"
#include "platform/convert.h"
#include "platform/output.h"
#include "platform/text.h"
#include "search/evaluation.h"
#include "search/weights.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

// What the reply to "uci" offers for an option, every one a spin. The
// range is only offered: setoption refuses what cannot work, not what lies
// outside it.
struct Spin {
    int32_t defaultValue, min, max;
};

// A hash table whose size an option sets: the size is the value times a
// unit, written into `size` before `rebuild` builds the table anew.
struct TableSizeOption {
    std::string_view name;
    Spin spin;
    int32_t unit;
    int32_t* size;
    void (*rebuild)();
    // Puts the tables back in order after a rebuild ran out of memory, the
    // old size being written back already.
    void (*repair)();
    std::string_view reply;
};

// A piece value: written for the white piece and the black piece alike.
struct PieceValueOption {
    std::string_view name;
    Spin spin;
    int32_t piece; // the kind
    std::string_view reply;
};

// A row of an evaluation table that "setvalue" multiplies by value / divisor.
struct Scaler {
    std::string_view name;
    std::span<int32_t> row;
    double divisor;
};

// The options in the order the reply to "uci" lists them: the table sizes,
// then the piece values. A setoption line is tested in the same order; the
// first name the line contains anywhere decides.
const TableSizeOption kTableSizes[] = {
    // A single table is replaced only once the new one stands, so a
    // failure leaves the old one in place.
    {"Hash", {8, 8, 512}, 32768, &Global::HASHSIZE, [] { Engine::resetHash(); }, [] {}, "info string hashsize is "},
    // The two evaluation tables share one size: when the second could
    // not be made, the first is made again at the old size.
    {"Evaluation Table", {4, 1, 64}, 87381, &Global::EvalHASHSIZE, [] { Evaluation2::reSizeEvalHash(); },
     [] {
         if (Evaluation2::EvalTable->size != Evaluation2::EvalTableLazy->size) Evaluation2::reSizeEvalHash();
     },
     "info string evalHash is "},
    {"Pawn Table", {4, 1, 64}, 43690, &Global::PawnHASHSIZE, [] { Evaluation2::reSizePawnHash(); }, [] {},
     "info string pawnHash is "},
};

const PieceValueOption kPieceValues[] = {
    {"pawnv", {100, 0, 1500}, Global::PIECE_PAWN, "info string pawn value is "},
    {"bishopv", {325, 0, 1500}, Global::PIECE_BISHOP, "info string bishop value is "},
    {"knightv", {325, 0, 1500}, Global::PIECE_KNIGHT, "info string knight value is "},
    {"rookv", {500, 0, 1500}, Global::PIECE_ROOK, "info string rook value is "},
    {"queenv", {900, 0, 1500}, Global::PIECE_QUEEN, "info string queen value is "},
};

const TableSizeOption* findTableSize(std::string_view line) {
    for (const auto& option : kTableSizes)
        if (line.find(option.name) != std::string_view::npos) return &option;
    return nullptr;
}

const PieceValueOption* findPieceValue(std::string_view line) {
    for (const auto& option : kPieceValues)
        if (line.find(option.name) != std::string_view::npos) return &option;
    return nullptr;
}

const Scaler* findScaler(std::string_view line) {
    using E = Evaluation2;
    static const Scaler scalers[] = {
        {"passerMG", Weights::CandidatePawnBonus[E::MIDDLE_GAME], 10},
        {"passerEG", Weights::CandidatePawnBonus[E::END_GAME], 10},
        {"isolatedMG", Weights::IsolatedPawn[E::MIDDLE_GAME], 10},
        {"isolatedEG", Weights::IsolatedPawn[E::END_GAME], 10},
        {"chainMG", Weights::ChainPawn[E::MIDDLE_GAME], 10},
        {"weakMG", Weights::WeakPawn[E::MIDDLE_GAME], 10},
        {"weakEG", Weights::WeakPawn[E::END_GAME], 10},
        {"doubledMG", Weights::DoubledPawn[E::MIDDLE_GAME], 10},
        {"doubledEG", Weights::DoubledPawn[E::END_GAME], 10},
        {"bishopMobilityMG", Weights::BISHOP_MOBILITY[E::MIDDLE_GAME], 100},
        {"bishopMobilityEG", Weights::BISHOP_MOBILITY[E::END_GAME], 100},
        {"knightMobilityMG", Weights::KNIGHT_MOBILITY[E::MIDDLE_GAME], 100},
        {"knightMobilityEG", Weights::KNIGHT_MOBILITY[E::END_GAME], 100},
    };
    for (const auto& scaler : scalers)
        if (line.find(scaler.name) != std::string_view::npos) return &scaler;
    return nullptr;
}

void printOption(std::string_view name, const Spin& spin) {
    Output::line("option name " + std::string(name) + " type spin default " + std::to_string(spin.defaultValue) +
                 " min " + std::to_string(spin.min) + " max " + std::to_string(spin.max));
}

void notRecognized() { Output::line("info string command not recognized"); }

// The number in `text`, or nothing after a reply that names the problem.
std::optional<int32_t> readValue(std::string_view text, std::string_view name) {
    const auto value = Text::readDecimal(Text::trimBlanks(text));
    if (!value)
        Output::line("info string malformed value \"" + std::string(Text::trimFront(text)) + "\" for " +
                     std::string(name));
    return value;
}

// A size that cannot make a table is refused, and the table stays as it
// was: below 1 the index remainder would divide by zero, and the product
// must fit the 32-bit size.
void applyTableSize(const TableSizeOption& option, int32_t value) {
    const std::string name(option.name);
    if (value < 1) {
        Output::line("info string " + name + " must be at least 1, not " + std::to_string(value));
        return;
    }
    const int64_t size = int64_t{value} * option.unit;
    if (size > INT32_MAX) {
        Output::line("info string " + name + " of " + std::to_string(value) + " is too large");
        return;
    }
    const int32_t previous = *option.size;
    *option.size = static_cast<int32_t>(size);
    try {
        option.rebuild();
    } catch (const std::bad_alloc&) {
        *option.size = previous;
        option.repair();
        Output::line("info string not enough memory for " + name + " of " + std::to_string(value));
        return;
    }
    Output::line(std::string(option.reply) + std::to_string(value));
}

// A new piece value changes the material table and ends the game.
void applyPieceValue(const PieceValueOption& option, int32_t value) {
    Global::values[pieceCode(Global::COLOUR_WHITE, option.piece)] = value;
    Global::values[pieceCode(Global::COLOUR_BLACK, option.piece)] = value;
    Output::line(std::string(option.reply) + std::to_string(value));
    Main::Board->InitializeMaterialArray();
    Main::Board->newGame();
}

// Cumulative: each command scales the row as the last one left it, and
// each product is truncated toward zero again.
void applyScaler(const Scaler& scaler, int32_t value) {
    const double factor = value / scaler.divisor;
    for (int32_t& entry : scaler.row) entry = Convert::toInt32(entry * factor);
}

} // namespace

void Main::printOptions() {
    for (const auto& option : kTableSizes) printOption(option.name, option.spin);
    for (const auto& option : kPieceValues) printOption(option.name, option.spin);
}

void Main::setoption() {
    const std::string_view line = cmd;
    const TableSizeOption* table = findTableSize(line);
    const PieceValueOption* piece = table ? nullptr : findPieceValue(line);
    if (!table && !piece) {
        notRecognized();
        return;
    }
    const std::string_view name = table ? table->name : piece->name;
    const size_t at = line.find("value");
    if (at == std::string_view::npos) {
        Output::line("info string no value given for " + std::string(name));
        return;
    }
    const auto value = readValue(line.substr(at + 5), name);
    if (!value) return;
    if (table)
        applyTableSize(*table, *value);
    else
        applyPieceValue(*piece, *value);
}

void Main::setvalue() {
    const std::string_view line = cmd;
    if (const PieceValueOption* piece = findPieceValue(line)) {
        const auto value = readValue(line.substr(line.find(piece->name) + piece->name.size()), piece->name);
        if (value) applyPieceValue(*piece, *value);
        return;
    }
    if (const Scaler* scaler = findScaler(line)) {
        const auto value = readValue(line.substr(line.find(scaler->name) + scaler->name.size()), scaler->name);
        if (value) applyScaler(*scaler, *value);
        return;
    }
    notRecognized();
}
