// Every reply leaves at once: each call writes and flushes. Tests and the
// fuzzer may route standard output and standard error into strings instead.
#pragma once

#include <string>
#include <string_view>

class Output {
public:
    Output() = delete;

    // Writes text and a line feed to standard output.
    static void line(std::string_view text);
    // Writes text without a line end (the crash report's first half).
    static void text(std::string_view text);
    // Writes text and a line feed to standard error.
    static void errorLine(std::string_view text);

    // When set, standard-output text is appended here instead of written.
    static inline std::string* capture = nullptr;
    // When set, standard-error text is appended here instead of written.
    static inline std::string* errorCapture = nullptr;
};
