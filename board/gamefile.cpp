#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "board/board.h"
#include "board/notation.h"
#include "platform/failure.h"
#include "platform/output.h"

namespace {

// The empty tag block that opens every game file: eight tags, LF-ended.
constexpr std::string_view kTagBlock = "[Event \"\"]\n"
                                       "[Site \"\"]\n"
                                       "[Date \"\"]\n"
                                       "[Round \"\"]\n"
                                       "[White \"\"]\n"
                                       "[Black \"\"]\n"
                                       "[TimeControl \"\"]\n"
                                       "[Result \"\"]\n";

void writeAll(std::FILE* out, std::string_view text, const std::string& file) {
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size())
        throw EngineFailure("cannot write game file " + file + ": " + std::strerror(errno));
}

} // namespace

void HistoryWriter::historyToFile(const std::string& file) {
    std::FILE* out = nullptr;
    try {
        // Binary mode: lines end with a bare LF wherever this runs.
        out = std::fopen(file.c_str(), "wb");
        if (!out) throw EngineFailure("cannot open game file " + file + ": " + std::strerror(errno));
        writeAll(out, kTagBlock, file);
        for (const std::string& entry : history) writeAll(out, entry, file);
        std::FILE* closing = out;
        out = nullptr;
        if (std::fclose(closing) != 0)
            throw EngineFailure("cannot close game file " + file + ": " + std::strerror(errno));
    } catch (const EngineFailure& failure) {
        // A lost game file must not end a test run: say so and go on.
        if (out) std::fclose(out);
        Output::line(std::string("EngineFailure: ") + failure.what());
    }
}

void Board::callFileWrite(const std::string& file) { writer->historyToFile(file); }
