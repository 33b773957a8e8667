#include "platform/output.h"

#include <cerrno>
#include <unistd.h>

namespace {

// write(2) until everything is out; a closed pipe loses the rest quietly,
// as there is nobody left to read it.
void writeAll(int fd, std::string_view s) {
    while (!s.empty()) {
        ssize_t n = ::write(fd, s.data(), s.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        s.remove_prefix(static_cast<size_t>(n));
    }
}

void emit(int fd, std::string_view text, bool newline) {
    if (std::string* into = fd == 1 ? Output::capture : Output::errorCapture) {
        into->append(text);
        if (newline) into->push_back('\n');
        return;
    }
    if (!newline) {
        writeAll(fd, text);
        return;
    }
    std::string buf;
    buf.reserve(text.size() + 1);
    buf.append(text);
    buf.push_back('\n');
    writeAll(fd, buf);
}

} // namespace

void Output::line(std::string_view t) { emit(1, t, true); }
void Output::text(std::string_view t) { emit(1, t, false); }
void Output::errorLine(std::string_view t) { emit(2, t, true); }
