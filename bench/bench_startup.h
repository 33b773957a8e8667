// The engine's start-up, once per benchmark process (tables, board, engine,
// a new game), with no standard input to read.
#pragma once

#include "platform/linereader.h"
#include "search/search.h"
#include "uci/uci.h"

inline Engine& startedEngine() {
    static StringLineSource noInput;
    static const bool started = (Main::startUp(&noInput), true);
    (void)started;
    return *Main::theSearch;
}
