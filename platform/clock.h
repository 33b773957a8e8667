// Wall clock in milliseconds.
#pragma once

#include <chrono>
#include <cstdint>

namespace Clock {

inline int64_t millis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace Clock
