// Walks a command line one argument at a time, for the corsavo executable and
// the level tools: "--flag VALUE" and "--flag=VALUE" both work, and every
// error is one line that names the flag and, where there is one, the value.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

class ArgumentReader {
public:
    /// `args` without the program's name.
    explicit ArgumentReader(std::vector<std::string> args);
    /// main()'s arguments; argv[0] is left out.
    ArgumentReader(int argc, const char* const* argv);

    /// Moves to the next argument: false at the end of the line and once an
    /// error is set, so `while (reader.Next())` stops at the first fault.
    bool Next();

    /// The current argument without an "=VALUE" part ("--frames" of
    /// "--frames=3"); an argument that is not a flag as it was given.
    const std::string& Flag() const { return flag; }
    /// The current argument as it was given.
    const std::string& Argument() const;
    /// True when the current argument starts with "-".
    bool IsFlag() const { return !flag.empty() && flag[0] == '-'; }
    /// True for "--help" and "-h". "--help=VALUE" is false, with the error
    /// of NoValue.
    bool IsHelp();

    /// For a flag that takes no value: false, with the error "FLAG takes no
    /// value", when one came after "=".
    bool NoValue();
    /// The flag's value: the text after "=", else the next argument. Without
    /// one: false, with the error "FLAG needs NEEDS".
    bool Value(std::string& out, std::string_view needs = "a value");
    /// Like Value, and an empty value counts as none.
    bool NonEmptyValue(std::string& out, std::string_view needs = "a value");
    /// A second value that may follow the first: the next argument when there
    /// is one and it is not a flag; false, and nothing is read, otherwise.
    bool ExtraValue(std::string& out);
    /// A whole number from `least` to `most`. Without a value: the error
    /// "FLAG needs NEEDS"; with a bad one: FLAG: "VALUE" is not WHAT.
    template <class T>
    bool Number(T& out, T least, T most, std::string_view needs, std::string_view what);
    /// A whole number from `least` to `most`, with the errors "FLAG needs a
    /// value" and FLAG: "VALUE" is not a number from LEAST to MOST.
    template <class T>
    bool Number(T& out, T least, T most);

    /// Sets the error unless there is one already: the first fault is the
    /// one reported. Next() returns false from then on. Returns false, for
    /// `return reader.Fail(...)`.
    bool Fail(std::string message);
    /// Fails with `unknown option "ARGUMENT"` (or `message`), which the
    /// caller answers with the usage rather than one line.
    bool FailUnknown();
    bool FailUnknown(std::string message);

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    bool UnknownOption() const { return unknownOption; }

    /// Prints the error to stderr the way every program here does, and
    /// returns 2, the exit status of a bad command line; see ReportError.
    int Report(std::string_view program, std::string_view usage) const;
    /// An unknown option: "PROGRAM: ERROR", a blank line and the usage. A bad
    /// value: "PROGRAM: ERROR (see --help)" alone, so that it is not buried.
    static int ReportError(std::string_view program, std::string_view message, bool unknown, std::string_view usage);

private:
    std::vector<std::string> args;
    size_t next = 0;   // index of the argument after the current one
    std::string flag;  // the current argument up to any "="
    std::string inlineValue;
    bool hasInlineValue = false;
    std::string error;
    bool unknownOption = false;
};

/// `text` in double quotes, as the errors show values.
std::string Quoted(std::string_view text);

/// A whole number in decimal digits with an optional "-", and nothing else:
/// no space, "+", or trailing text.
template <class T>
bool ParseWholeNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// A decimal number as every flag writes it: digits, and a point with more
/// digits after it; no sign, exponent, space or hexadecimal form.
bool ParseDecimal(std::string_view text, double& out);

template <class T>
bool ArgumentReader::Number(T& out, T least, T most, std::string_view needs, std::string_view what) {
    std::string text;
    if (!Value(text, needs)) return false;
    T n{};
    if (!ParseWholeNumber(text, n) || n < least || n > most) {
        return Fail(flag + ": " + Quoted(text) + " is not " + std::string(what));
    }
    out = n;
    return true;
}

template <class T>
bool ArgumentReader::Number(T& out, T least, T most) {
    std::string what = "a number from " + std::to_string(least) + " to " + std::to_string(most);
    return Number(out, least, most, "a value", what);
}
