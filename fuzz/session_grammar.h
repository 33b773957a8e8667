// Turns fuzzer bytes into a session of plausible UCI command lines: every
// command the engine knows, with arguments drawn from realistic positions,
// move lists and numbers around their edges, and now and then a line
// mutated by a few character edits.
#pragma once

#include <string>
#include <vector>

class FuzzedDataProvider;

std::vector<std::string> grammarSession(FuzzedDataProvider& in);
