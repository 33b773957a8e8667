/*
 * Feeds bytes through a pipe to the descriptor line reader and checks where lines end, when input
 * counts as ready and how the end of input is reported. A string source is held to the same
 * splitting rules.
 */
#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

#include "platform/linereader.h"

namespace {

struct Pipe {
    int fds[2];
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        close(fds[0]);
        // closeWrite leaves -1 here, which keeps the descriptor from being closed twice.
        if (fds[1] >= 0) close(fds[1]);
    }
    void write(const std::string& s) { ASSERT_EQ(::write(fds[1], s.data(), s.size()), (ssize_t)s.size()); }
    void closeWrite() {
        close(fds[1]);
        fds[1] = -1;
    }
};

TEST(FdLineReader, SplitsAtLfCrAndCrLf) {
    Pipe p;
    p.write("uci\nisready\rgo\r\n\nlast");
    p.closeWrite();
    FdLineReader r(p.fds[0]);
    // The unterminated "last" still counts as a line, and "\r\n\n" yields one empty line.
    for (const char* want : {"uci", "isready", "go", "", "last"}) EXPECT_EQ(r.readLine(), want);
    EXPECT_EQ(r.readLine(), std::nullopt);
    EXPECT_TRUE(r.ready()); // the end of input is "something to read"
}

TEST(FdLineReader, CrLfSplitAcrossWritesIsOneLineEnd) {
    Pipe p;
    FdLineReader r(p.fds[0]);
    EXPECT_FALSE(r.ready());
    p.write("stop\r");
    EXPECT_TRUE(r.ready());
    EXPECT_EQ(r.readLine(), "stop");
    p.write("\n");
    EXPECT_FALSE(r.ready()); // a lone LF after CR is not a line
    p.write("quit\n");
    EXPECT_TRUE(r.ready());
    EXPECT_EQ(r.readLine(), "quit");
}

TEST(FdLineReader, ReadsLongLinesWhole) {
    Pipe p;
    const std::string line(300000, 'x');
    FdLineReader r(p.fds[0]);
    std::thread writer([&] {
        p.write(line + "\nnext\n");
        p.closeWrite();
    });
    auto got = r.readLine();
    // Joining before the first read would hang: the text exceeds a default Linux pipe's 64 KiB, so
    // the writer blocks until the reader drains it.
    writer.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, line);
    EXPECT_EQ(r.readLine(), "next");
}

TEST(StringLineSource, SplitsLikeTheDescriptorReader) {
    auto src = StringLineSource::fromText("a\r\nb\rc\n");
    EXPECT_EQ(src.readLine(), "a");
    EXPECT_EQ(src.readLine(), "b");
    EXPECT_EQ(src.readLine(), "c");
    EXPECT_EQ(src.readLine(), std::nullopt);
}

} // namespace
