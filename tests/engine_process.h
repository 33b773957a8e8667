// Drives the built engine end to end: starts it with pipes on its standard
// streams, writes lines and reads its replies with a timeout.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class EngineProcess {
public:
    // Starts the engine in `cwd` (the current directory when empty). A
    // nonzero `addressSpaceLimit` caps the engine's address space at that many
    // bytes (RLIMIT_AS), so that an allocation beyond it fails.
    explicit EngineProcess(const std::string& cwd = "", uint64_t addressSpaceLimit = 0);
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Writes text and a line feed.
    void send(const std::string& line);
    // Writes raw bytes.
    void sendRaw(const std::string& bytes);
    // Closes the engine's standard input.
    void closeInput();
    // Stops reading the engine's standard output: its later writes find no reader.
    void closeOutput();

    // The next line of standard output, or nothing when none arrives in time
    // or the output has ended.
    std::optional<std::string> readLine(int timeoutMs = 5000);
    // Reads lines until one starts with `prefix`; returns it, or nothing on
    // timeout. Lines read on the way are appended to `skipped` when given.
    std::optional<std::string> waitFor(const std::string& prefix, int timeoutMs = 10000,
                                       std::vector<std::string>* skipped = nullptr);
    // Everything on standard output until it ends (or the timeout passes).
    std::string readRest(int timeoutMs = 10000);
    // Everything on standard error so far, once the process has ended.
    std::string stderrText();

    // Waits for the exit; the exit status, or -1 when it did not end in time
    // (then it is killed), or 128 + signal when a signal ended it.
    int wait(int timeoutMs = 10000);

private:
    bool fillOut(int timeoutMs);

    int pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuf_;
    bool outEnded_ = false;
    bool exited_ = false;
    int status_ = -1;
};

// Runs a whole session: writes the lines, closes standard input, and gives
// the standard output, split into lines, and the exit status.
struct Session {
    std::vector<std::string> lines;
    int status = -1;
};
Session runSession(const std::vector<std::string>& input, const std::string& cwd = "",
                   int timeoutMs = 20000);

// A fresh temporary directory, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
