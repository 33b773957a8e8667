// Test positions for the evaluation, written as men such as "Kg1 Pf2 qh4"
// (upper case white, lower case black, then the square).
#pragma once

#include <string>
#include <vector>

#include "board/board.h"

struct PlacedMan {
    int square;
    int piece;
};

// The men of a text such as "Kg1 Pf2 qh4", in the order written.
std::vector<PlacedMan> parseMen(const std::string& text);

// Empties the board and places the men in the given order (so piece lists
// follow it), with the side to move, castle states, no en-passant square and
// the position key computed from scratch. Clears the evaluation's tables
// unless keepTables.
void setPosition(const std::vector<PlacedMan>& men, int turn = -1, int wCastle = 0,
                 int bCastle = 0, bool keepTables = false);
void setPosition(const std::string& men, int turn = -1, int wCastle = 0, int bCastle = 0);

// Fills the evaluation's attack sets and king data the way a full
// evaluation does before king safety, without the caches: pawn attacks,
// king zones, then the knight, queen, bishop and rook terms. Scratch terms
// are reset first.
void buildAttacks();
