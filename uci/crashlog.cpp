/*
 * Turns an exception that ended the session into a report: the handler describes the failure,
 * draws a random file name and writes the latest moves and the description there. The description
 * also goes to the normal and the error output, whether or not the log could be opened.
 */
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <random>
#include <typeinfo>

#include "platform/output.h"
#include "uci/uci.h"

std::string Main::describe(const std::exception& failure) {
    // Through a reference to a polymorphic class, typeid yields the type of the actual object, not
    // std::exception.
    const char* mangled = typeid(failure).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The raw name stands in when demangling fails. The demangled buffer is malloc'd and ours to
    // free; freeing null does nothing.
    std::string kind = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return kind + ": " + failure.what();
}

std::string Main::decimalText(double v) {
    if (v == 0) return "0.0";
    // Shortest round-trip digits d1..dn and point position k: v = 0.d1..dn x 10^k.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Scientific form has one digit before the point, so k is its exponent plus one: 123.45 reads
    // 1.2345e+02, giving digits 12345 and k = 3.
    const int k = std::stoi(sci.substr(e + 1)) + 1;
    const int n = static_cast<int>(digits.size());

    // 0.00012 has digits 12 and k = -3, which gives 1.2E-4.
    if (v < 0.001) {
        std::string out{digits[0], '.'};
        out += n == 1 ? std::string("0") : digits.substr(1);
        return out + "E-" + std::to_string(1 - k);
    }
    std::string out;
    if (k >= 1) {
        out = digits.substr(0, std::min(k, n));
        if (n < k) out.append(static_cast<size_t>(k - n), '0');
    } else {
        out = "0";
    }
    out += '.';
    // 0.00123 has k = -2, so two zeros precede the digits 123.
    if (k < 0) out.append(static_cast<size_t>(-k), '0');
    const std::string rest = k >= 1 ? (k < n ? digits.substr(k) : "") : digits;
    out += rest.empty() ? "0" : rest;
    return out;
}

int Main::crashHandler(const std::exception& failure) {
    const std::string description = describe(failure);
    Output::text("info string ");

    std::random_device seed;
    std::mt19937_64 gen(seed());
    const double v = std::uniform_real_distribution<double>(0.0, 1.0)(gen) * 500;
    const std::string name = "./errorLogs/file" + decimalText(v) + ".log";

    std::FILE* log = std::fopen(name.c_str(), "w");
    if (!log) {
        // Still say what went wrong, then why there is no log.
        Output::line(description);
        Output::errorLine(description);
        Output::errorLine("cannot create crash log " + name + ": " + std::strerror(errno));
        return 1;
    }
    const std::string content = latestMoves + "\n" + description + "\n";
    const bool written = std::fwrite(content.data(), 1, content.size(), log) == content.size();
    // Buffered data may reach the disk only at fclose, so its result counts too.
    const bool closed = std::fclose(log) == 0;
    if (!written || !closed)
        Output::text("cannot write crash log " + name + ": " + std::strerror(errno) + " ");
    Output::line(description);
    Output::errorLine(description);
    return 0;
}
