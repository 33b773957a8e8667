/*
 * Cuts input into lines, from a file descriptor or from text in memory. For a descriptor, buf_
 * holds the unread bytes from pos_ on: fill() appends to it, readLine() takes lines from its
 * front, and ready() checks it before polling with no wait. skipLf_ remembers across calls that
 * the last line ended in CR, so an LF that arrives later does not become an empty line.
 */
#include "platform/linereader.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

bool FdLineReader::fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
    }
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // A read error other than an interruption counts as the end of input, and eof_ makes that
        // final.
        if (n <= 0) {
            eof_ = true;
            return false;
        }
        buf_.insert(buf_.end(), chunk, chunk + n);
        return true;
    }
}

void FdLineReader::dropPendingLf() {
    if (skipLf_ && pos_ < buf_.size()) {
        if (buf_[pos_] == '\n') ++pos_;
        skipLf_ = false;
    }
}

std::optional<std::string> FdLineReader::readLine() {
    size_t scan = pos_;
    for (;;) {
        dropPendingLf();
        if (scan < pos_) scan = pos_;
        for (; scan < buf_.size(); ++scan) {
            char c = buf_[scan];
            if (c == '\n' || c == '\r') {
                std::string line(buf_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                 buf_.begin() + static_cast<std::ptrdiff_t>(scan));
                pos_ = scan + 1;
                if (c == '\r') skipLf_ = true;
                dropPendingLf();
                return line;
            }
        }
        // Kept as a distance because fill() moves the unread bytes to the front: pos_ 10 and scan
        // 15 become 0 and 5, so no byte is scanned twice.
        size_t consumed = scan - pos_;
        if (!fill()) {
            // A last line without its line end still counts as a line.
            if (pos_ < buf_.size()) {
                std::string line(buf_.begin() + static_cast<std::ptrdiff_t>(pos_), buf_.end());
                pos_ = buf_.size();
                return line;
            }
            return std::nullopt;
        }
        scan = pos_ + consumed;
    }
}

bool FdLineReader::ready() {
    dropPendingLf();
    if (pos_ < buf_.size() || eof_) return true;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, 0);
    if (r <= 0) return false;
    if (skipLf_) {
        // Only a leftover LF may be waiting; it is not a line of its own.
        if (!fill()) return true;
        dropPendingLf();
        // With only the LF read, the buffer is empty again, so the descriptor is polled afresh.
        return pos_ < buf_.size() || ready();
    }
    return true;
}

StringLineSource StringLineSource::fromText(const std::string& text) {
    StringLineSource src;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            src.push(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur.push_back(c);
        }
    }
    // Text that ends in a line end adds no empty last line: "a\r\n\nb\n" gives "a", "" and "b".
    if (!cur.empty()) src.push(cur);
    return src;
}

std::optional<std::string> StringLineSource::readLine() {
    if (lines_.empty()) return std::nullopt;
    std::string s = std::move(lines_.front());
    lines_.pop_front();
    return s;
}
