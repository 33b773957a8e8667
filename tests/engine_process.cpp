/*
 * Runs the engine as a child process behind three pipes and reads its replies against deadlines.
 * The constructor forks and connects the pipes, the send methods write to the child's input, and
 * fillOut is the one place that moves its standard output into outBuf_, from which readLine,
 * waitFor and readRest take their text. Once outEnded_ is set no more output is read, and once
 * exited_ is set the child has been reaped and its pid is not used again. runSession puts these
 * steps together for a whole exchange.
 */
#include "engine_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef KORVEX_BINARY
#error "KORVEX_BINARY must name the built engine"
#endif

namespace {

int64_t nowMs() {
    using namespace std::chrono;
    // The steady clock keeps deadlines right when the system time is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

EngineProcess::EngineProcess(const std::string& cwd, uint64_t addressSpaceLimit) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) throw std::runtime_error("pipe failed");
    // Without this, writing to an engine that has ended would kill the test process; sendRaw
    // relies on getting an error instead.
    signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // The engine starts as an interface would start it: with SIGPIPE at
        // its default, not ignored as in this process.
        signal(SIGPIPE, SIG_DFL);
        // The child must drop its copy of the input pipe's write end, or it would never see the
        // end of its own input.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        // The codes 126, 125 and 127 tell a failed chdir, setrlimit and execl apart. _exit skips
        // the exit handlers and stream buffers inherited from the test process.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        if (addressSpaceLimit != 0) {
            const rlimit limit{addressSpaceLimit, addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        }
        execl(KORVEX_BINARY, KORVEX_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    // If the parent kept the write ends, reads from the engine's output would not end when the
    // engine does.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
}

EngineProcess::~EngineProcess() {
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
        if (fd >= 0) close(fd);
}

void EngineProcess::sendRaw(const std::string& bytes) {
    size_t done = 0;
    // A write may take only part of the bytes, so the loop goes on from where the last one
    // stopped.
    while (done < bytes.size()) {
        ssize_t n = write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return; // the engine has gone; the reads will show it
        }
        done += static_cast<size_t>(n);
    }
}

void EngineProcess::send(const std::string& line) { sendRaw(line + "\n"); }

void EngineProcess::closeInput() {
    if (in_ >= 0) close(in_);
    // The -1 keeps the destructor from closing the same number again, which may belong to another
    // file by then.
    in_ = -1;
}

void EngineProcess::closeOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
    outEnded_ = true;
}

// Returns true only when bytes were added. A timeout leaves the output open, while end of file or
// a read error marks it as ended.
bool EngineProcess::fillOut(int timeoutMs) {
    if (outEnded_) return false;
    pollfd p{out_, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r <= 0) return false;
    char buf[65536];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
        outEnded_ = true;
        return false;
    }
    outBuf_.append(buf, static_cast<size_t>(n));
    return true;
}

std::optional<std::string> EngineProcess::readLine(int timeoutMs) {
    const int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        // The buffer is searched before the clock is checked, so a line already received is
        // returned even with no time left. An unfinished line stays in the buffer for readRest.
        size_t nl = outBuf_.find('\n');
        if (nl != std::string::npos) {
            std::string line = outBuf_.substr(0, nl);
            outBuf_.erase(0, nl + 1);
            return line;
        }
        int64_t left = deadline - nowMs();
        if (left <= 0 || outEnded_) return std::nullopt;
        fillOut(static_cast<int>(left));
    }
}

std::optional<std::string> EngineProcess::waitFor(const std::string& prefix, int timeoutMs,
                                                  std::vector<std::string>* skipped) {
    // One deadline covers all lines, so steady chatter without the prefix cannot extend the wait.
    const int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        int64_t left = deadline - nowMs();
        if (left <= 0) return std::nullopt;
        auto line = readLine(static_cast<int>(left));
        if (!line) return std::nullopt;
        if (line->rfind(prefix, 0) == 0) return line;
        if (skipped) skipped->push_back(*line);
    }
}

std::string EngineProcess::readRest(int timeoutMs) {
    const int64_t deadline = nowMs() + timeoutMs;
    while (!outEnded_) {
        int64_t left = deadline - nowMs();
        if (left <= 0) break;
        fillOut(static_cast<int>(left));
    }
    std::string rest = std::move(outBuf_);
    // A moved-from string has no specified content, so it is emptied before further use.
    outBuf_.clear();
    return rest;
}

std::string EngineProcess::stderrText() {
    std::string text;
    char buf[65536];
    for (;;) {
        pollfd p{err_, POLLIN, 0};
        // Stops at the end of the stream or after 100 ms without data, so a running engine does
        // not block the call.
        if (poll(&p, 1, 100) <= 0) break;
        ssize_t n = read(err_, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

int EngineProcess::wait(int timeoutMs) {
    // A child can be reaped only once, so later calls return the stored status.
    if (exited_) return status_;
    const int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            // A signal is added to 128, so SIGKILL, number 9, gives 137.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        if (nowMs() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exited_ = true;
            status_ = -1;
            return status_;
        }
        usleep(2000);
    }
}

Session runSession(const std::vector<std::string>& input, const std::string& cwd, int timeoutMs) {
    EngineProcess engine(cwd);
    for (const auto& line : input) engine.send(line);
    engine.closeInput();
    Session s;
    std::string out = engine.readRest(timeoutMs);
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        s.lines.push_back(out.substr(start, nl - start));
    // Text after the last line feed counts as a line too: "a\nb" gives two lines, "a\n" only one.
    if (start < out.size()) s.lines.push_back(out.substr(start));
    s.status = engine.wait(timeoutMs);
    return s;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvex-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code is used so that a failed removal does not throw from the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}
