// The one failure type: raised for internal faults and carried to the
// crash handler of the program entry.
#pragma once

#include <stdexcept>
#include <string>

class EngineFailure : public std::runtime_error {
public:
    explicit EngineFailure(const std::string& what) : std::runtime_error(what) {}
};
