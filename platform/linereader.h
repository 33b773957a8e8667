// Sources of command lines. A line ends at LF, CR or CR LF; the end of input
// gives no line. ready() tells without blocking whether reading would find
// something (a buffered character, waiting input, or the end of input).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::optional<std::string> readLine() = 0;
    virtual bool ready() = 0;
};

// Reads a file descriptor (standard input in the program) through its own buffer.
class FdLineReader : public LineSource {
public:
    explicit FdLineReader(int fd = 0) : fd_(fd) {}
    std::optional<std::string> readLine() override;
    bool ready() override;

private:
    bool fill();         // reads more bytes; false at the end of input
    void dropPendingLf(); // the LF of a CR LF pair read in two pieces

    int fd_;
    std::vector<char> buf_;
    size_t pos_ = 0;
    bool eof_ = false;
    bool skipLf_ = false;
};

// Lines given in advance: tests and the fuzzer drive the loops with it.
class StringLineSource : public LineSource {
public:
    StringLineSource() = default;
    explicit StringLineSource(std::deque<std::string> lines) : lines_(std::move(lines)) {}
    // Splits text at LF, CR and CR LF like the descriptor reader.
    static StringLineSource fromText(const std::string& text);
    void push(std::string line) { lines_.push_back(std::move(line)); }
    std::optional<std::string> readLine() override;
    bool ready() override { return true; }

private:
    std::deque<std::string> lines_;
};
