// A flag is "--name", "--name=VALUE" or "-h"; only a "--" flag splits at "=",
// so a value given as the next argument may hold any text.
#include "app/argument_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

ArgumentReader::ArgumentReader(std::vector<std::string> arguments) : args(std::move(arguments)) {}

// With an argc of 0 or 1 the range from argv + 1 to argv + argc would be reversed or empty, so an
// empty list stands in.
ArgumentReader::ArgumentReader(int argc, const char* const* argv)
    : args(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>()) {}

bool ArgumentReader::Next() {
    if (Failed() || next >= args.size()) return false;
    flag = args[next++];
    hasInlineValue = false;
    inlineValue.clear();
    if (flag.starts_with("--")) {
        // The first "=" splits, so "--pref=a=b=c" becomes the flag "--pref" with the value
        // "a=b=c".
        if (size_t eq = flag.find('='); eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            hasInlineValue = true;
            flag.resize(eq);
        }
    }
    return true;
}

const std::string& ArgumentReader::Argument() const {
    static const std::string NONE;
    // Once Value or ExtraValue has taken the following argument, next - 1 points at that value and
    // no longer at the flag.
    return next == 0 ? NONE : args[next - 1];
}

bool ArgumentReader::IsHelp() { return (flag == "--help" || flag == "-h") && NoValue(); }

bool ArgumentReader::NoValue() {
    // Tests the marker and not the text, so that "--headless=" with nothing after it is refused
    // too.
    if (!hasInlineValue) return true;
    return Fail(flag + " takes no value");
}

bool ArgumentReader::Value(std::string& out, std::string_view needs) {
    if (hasInlineValue) {
        out = inlineValue;
        return true;
    }
    // The next argument is taken whatever it looks like: "--toast --help" makes "--help" the text.
    if (next >= args.size()) return Fail(flag + " needs " + std::string(needs));
    out = args[next++];
    return true;
}

bool ArgumentReader::NonEmptyValue(std::string& out, std::string_view needs) {
    std::string text;
    if (!Value(text, needs)) return false;
    if (text.empty()) return Fail(flag + " needs " + std::string(needs));
    out = std::move(text);
    return true;
}

bool ArgumentReader::ExtraValue(std::string& out) {
    if (next >= args.size() || args[next].starts_with("-")) return false;
    out = args[next++];
    return true;
}

bool ArgumentReader::Fail(std::string message) {
    // The first fault is the one to report; what follows it may only be its echo.
    if (error.empty()) error = std::move(message);
    return false;
}

bool ArgumentReader::FailUnknown() { return FailUnknown("unknown option " + Quoted(Argument())); }

bool ArgumentReader::FailUnknown(std::string message) {
    // Must run before Fail sets the error. An unknown option after an earlier fault leaves the
    // mark alone, so the usage is not printed for a bad value.
    if (error.empty()) unknownOption = true;
    return Fail(std::move(message));
}

int ArgumentReader::Report(std::string_view program, std::string_view usage) const {
    return ReportError(program, error, unknownOption, usage);
}

int ArgumentReader::ReportError(std::string_view program, std::string_view message, bool unknown,
                                std::string_view usage) {
    std::string text = std::string(program) + ": " + std::string(message);
    text += unknown ? "\n\n" + std::string(usage) : std::string(" (see --help)\n");
    std::fputs(text.c_str(), stderr);
    return 2;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool ParseDecimal(std::string_view text, double& out) {
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    // Without a point the fraction counts as "0", so "5" passes, while "5." has an empty fraction
    // and ".5" an empty whole part, and both fail.
    std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 15 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(fraction)) return false;
    const char* end = text.data() + text.size();
    // from_chars by itself would also take "-1" or "inf"; the digit checks above have already
    // turned those away.
    auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}
