// Small steps the move generators share while they fill a list.
#pragma once

#include <cstdint>

#include "search/search.h"

namespace ListBuild {

// Appends a move with its ordering key at the same index of Engine::moveOrder.
inline void add(MoveList& moves, int32_t& n, int32_t move, int32_t key) {
    moves[n] = move;
    Engine::moveOrder[n] = key;
    ++n;
}

} // namespace ListBuild
