// Flag parsing. ArgumentReader walks the line, so every flag that takes a
// value accepts "--flag VALUE" and "--flag=VALUE"; this file knows the flags
// and what their values mean.
#include "app/command_line.h"

#include <limits>

#include "app/argument_reader.h"
#include "shell/zorvik_language_tools.h"

namespace {

// The longest level play a --taps time may name.
constexpr double MAX_TAP_SECONDS = 3600;

/// Splits KEY=VALUE; the key may not be empty.
bool SplitAssignment(const std::string& text, std::string& key, std::string& value) {
    // The first "=" splits: "a=b=c" gives the key "a" and the value "b=c". "a=" passes with an
    // empty value, so a caller that needs one must check for it, as --add-sound does. "=b" fails.
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

std::string LanguageNames() {
    std::string names;
    // Counts from 0 up to and including Unknown, so the enumerators must stay consecutive with
    // Unknown last. A value placed after it would be missing from the error text.
    for (int i = 0; i <= static_cast<int>(engine::SystemLanguage::Unknown); ++i) {
        names += (i == 0 ? "" : ", ");
        names += engine::SystemLanguageName(static_cast<engine::SystemLanguage>(i));
    }
    return names;
}

// The languages the system list lacks, so that the app asks the device, which
// reports them by their codes.
constexpr std::pair<std::string_view, std::string_view> DEVICE_ONLY[] = {
    {"Bengali", "bn"}, {"Croatian", "hr"}, {"Hindi", "hi"}};
// Written out by hand for the error message, so it has to change together with the table above.
constexpr const char* DEVICE_ONLY_NAMES = "Bengali, Croatian, Hindi";

/// --system-language: a name of the system list ("Japanese"); a language the
/// list lacks ("Hindi"), which stands for its locale; or a locale or language
/// code ("ja", "hi", "zh_TW", "pt-BR") that either knows, which stands for itself.
bool SystemLanguageArgument(const std::string& text, Options& o) {
    if (auto language = engine::SystemLanguageFromName(text)) {
        o.systemLanguage = language;
        return true;
    }
    // Such a name sets two options at once: "Hindi" gives the language Unknown and the locale
    // "hi". Both are needed, since Unknown alone does not say which language is meant.
    for (const auto& [name, code] : DEVICE_ONLY) {
        if (text == name) {
            o.systemLanguage = engine::SystemLanguage::Unknown;
            o.systemLocale = std::string(code);
            return true;
        }
    }
    // What is left must be a code. An Unknown language is not yet a fault here, because the
    // device-only languages give it as well; the text is refused only when its language code is
    // not in that table either.
    engine::SystemLanguage language = engine::SystemLanguageFromLocale(text);
    std::string code = engine::LocaleLanguage(text);
    bool deviceOnly = false;
    for (const auto& entry : DEVICE_ONLY) deviceOnly = deviceOnly || code == entry.second;
    if (language == engine::SystemLanguage::Unknown && !deviceOnly) return false;
    o.systemLanguage = language;
    // The text is kept whole, not cut down to its language, so a region such as the TW of "zh_TW"
    // is still there for whoever reads the locale.
    o.systemLocale = text;
    return true;
}

/// Every code --language takes: the written codes, "en" and the old "zh".
std::string LanguageCodes() {
    std::string codes = "en";
    for (int i = 0; i < static_cast<int>(ZorvikLanguage::Unknown); ++i) {
        std::string code = ZorvikLanguageTools::LanguageToString(static_cast<ZorvikLanguage>(i), "");
        // A language for which LanguageToString gives the empty fallback is left out, as it would
        // show up as a gap between two commas. "en" and "zh" are added by hand around the loop.
        if (!code.empty()) codes += ", " + code;
    }
    return codes + ", zh";
}

/// Splits ITEM@FRAME; false when there is no "@" or the frame is not a whole number of 0 or more.
bool SplitAtFrame(const std::string& text, std::string& item, long& frame) {
    // The last "@" splits, so the item itself may hold one: "A@B@10" gives the item "A@B" and
    // frame 10.
    size_t at = text.rfind('@');
    if (at == std::string::npos) return false;
    item = text.substr(0, at);
    // A minus sign gets through ParseWholeNumber, so "-1" is stopped by the second test. The item
    // has been written by then, and callers must not use it when this returns false.
    return ParseWholeNumber(text.substr(at + 1), frame) && frame >= 0;
}

/// ID@F:X,Y[;F:X,Y...] with frames strictly increasing; "" or what is wrong.
std::string ParseTouch(const std::string& text, InputScript::Touch& touch) {
    // Here the first "@" splits, since only the finger id comes before it. For
    // "1@10:640,360;22:700,420" the id is 1 and the points are frame 10 at (640, 360) and frame 22
    // at (700, 420).
    size_t at = text.find('@');
    if (at == std::string::npos || !ParseWholeNumber(text.substr(0, at), touch.id) || touch.id < 0) {
        return "is not ID@F:X,Y[;F:X,Y...] with a finger id of 0 or more";
    }
    touch.points.clear();
    // The test is <= so that "1@" and a ";" at the end still give one empty point, which is then
    // refused. A touch that parses therefore has at least one point.
    for (size_t start = at + 1; start <= text.size();) {
        size_t semicolon = text.find(';', start);
        std::string point = text.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
        size_t colon = point.find(':');
        size_t comma = point.find(',');
        InputScript::Touch::Point p{};
        double x = 0, y = 0;
        // The comma must come after the colon, or the length comma - colon - 1 would wrap around
        // to a huge number. ParseDecimal takes no sign, so negative pixels are refused, while
        // fractions such as 640.5 pass.
        if (colon == std::string::npos || comma == std::string::npos || comma < colon ||
            !ParseWholeNumber(point.substr(0, colon), p.frame) || p.frame < 0 ||
            !ParseDecimal(point.substr(colon + 1, comma - colon - 1), x) || !ParseDecimal(point.substr(comma + 1), y)) {
            return "has a point \"" + point + "\" that is not F:X,Y (a frame of 0 or more, then pixels)";
        }
        // Equal frames are refused as well, so a finger has one position for a given frame.
        if (!touch.points.empty() && p.frame <= touch.points.back().frame) {
            return "has its frames out of order: each point's frame must come after the one before";
        }
        p.position = {static_cast<float>(x), static_cast<float>(y)};
        touch.points.push_back(p);
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return "";
}

/// PATH or PATH[N]: the N-th (from 0) of the active elements at that path.
bool SplitIndex(const std::string& text, std::string& path, int& index) {
    index = 0;
    path = text;
    // Without a closing "]" the whole text is the path and the index stays 0, the first element
    // there. An empty path fails.
    if (text.empty() || text.back() != ']') return !text.empty();
    // For "Row[2]" the size is 6 and the bracket is at 3, so the path is "Row" and the number is
    // the 6 - 3 - 2 = 1 character between the brackets. "Row[]" leaves no digits and fails, and
    // "[2]" has no path.
    size_t open = text.rfind('[');
    if (open == std::string::npos || open == 0) return false;
    path = text.substr(0, open);
    return ParseWholeNumber(text.substr(open + 1, text.size() - open - 2), index) && index >= 0;
}

/// Reads the current flag of `args` into `o`; false once `args` holds an error.
bool ReadFlag(ArgumentReader& args, Options& o) {
    // A reference into the reader, not a copy. It keeps its text for this whole call because
    // Next() is the method that changes it; taking a value does not.
    const std::string& flag = args.Flag();
    std::string v;

    if (flag == "--headless" || flag == "--prefs" || flag == "--dump-ui" || flag == "--help" || flag == "-h" ||
        flag == "--level-report" || flag == "--audio-trace" || flag == "--external-gallery" || flag == "--version") {
        // One check serves every switch in the condition above. The chain below ends in help, so a
        // switch added to the condition but not to the chain would turn on the help text.
        if (!args.NoValue()) return false;
        if (flag == "--headless") o.headless = true;
        else if (flag == "--level-report") o.levelReport = true;
        else if (flag == "--audio-trace") o.audioTrace = true;
        else if (flag == "--external-gallery") o.externalGallery = true;
        else if (flag == "--prefs") o.printPrefs = true;
        else if (flag == "--dump-ui") o.dumpUi = true;
        else if (flag == "--version") o.version = true;
        else o.help = true;
    } else if (flag == "--taps") {
        if (!args.Value(v, "a list of seconds, such as 1.5,2,6.5")) return false;
        // A second --taps replaces the first list, whereas --keys, --touch and --click add to what
        // is there. Starting empty also means the rising order is checked within one list.
        o.taps.clear();
        size_t start = 0;
        // Runs while start <= size, so an empty value or a comma at the end gives an empty item
        // and an error, not a list that is silently shorter.
        while (start <= v.size()) {
            size_t comma = v.find(',', start);
            std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            double t = 0;
            // Times must rise strictly: "1.5,2,6.5" passes and "2,2" fails. A first time of 0 is
            // allowed, and back() is read only when there is an earlier tap.
            if (!ParseDecimal(item, t) || t > MAX_TAP_SECONDS || (!o.taps.empty() && t <= o.taps.back())) {
                return args.Fail("--taps: " + Quoted(item) +
                                 " is not a time in seconds (0 to 3600, each later than the one before)");
            }
            o.taps.push_back(t);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else if (flag == "--keys") {
        if (!args.NonEmptyValue(v, "a list of KEY@FRAME, such as escape@30")) return false;
        size_t start = 0;
        while (start <= v.size()) {
            size_t comma = v.find(',', start);
            std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::string name;
            long frame = 0;
            if (!SplitAtFrame(item, name, frame)) {
                return args.Fail("--keys: " + Quoted(item) + " is not KEY@FRAME with a frame of 0 or more");
            }
            // Checked apart from the frame so that a misspelt key gets the list of valid names,
            // while a bad frame gets the message about the form.
            engine::Input::Key key = InputScript::KeyFromName(name);
            if (key == engine::Input::Key::Unknown) {
                return args.Fail("--keys: " + Quoted(name) + " is not one of " + InputScript::KeyNames());
            }
            o.keys.push_back({key, frame});
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else if (flag == "--touch") {
        if (!args.Value(v, "ID@F:X,Y[;F:X,Y...], such as 1@10:640,360;22:700,420")) return false;
        InputScript::Touch touch;
        if (std::string wrong = ParseTouch(v, touch); !wrong.empty())
            return args.Fail("--touch: " + Quoted(v) + " " + wrong);
        // A finger's whole path has to come in one --touch; a second one with the same id is
        // refused, not joined to the first.
        for (const InputScript::Touch& other : o.touches) {
            if (other.id == touch.id)
                return args.Fail("--touch: finger " + std::to_string(touch.id) + " is given twice");
        }
        o.touches.push_back(std::move(touch));
    } else if (flag == "--click") {
        if (!args.Value(v, "PATH@FRAME, such as Canvas/SafeAreaPanel/Play@10")) return false;
        std::string target;
        InputScript::Click click;
        // PATH@F+N holds the press for N frames.
        std::string frames = v;
        // A "+" counts only after the last "@", so a path may contain one. "Canvas/Play@10+5" sets
        // a hold of 5 frames and leaves "Canvas/Play@10" for the split below. With no "@" at all,
        // rfind gives npos, this test is false, and the split reports the fault.
        if (size_t plus = v.rfind('+'); plus != std::string::npos && plus > v.rfind('@')) {
            if (!ParseWholeNumber(v.substr(plus + 1), click.holdFrames) || click.holdFrames < 1) {
                return args.Fail("--click: " + Quoted(v) + " holds for a number of frames of 1 or more after the +");
            }
            frames = v.substr(0, plus);
        }
        // The order matters: the frame is cut off first, which leaves a target such as "Row[2]"
        // whose "]" is the last character, as SplitIndex expects.
        if (!SplitAtFrame(frames, target, click.frame) || !SplitIndex(target, click.path, click.index)) {
            return args.Fail("--click: " + Quoted(v) + " is not PATH@FRAME or PATH[N]@FRAME with a frame of 0 or more");
        }
        o.clicks.push_back(click);
    } else if (flag == "--frames") {
        long n = 0;
        if (!args.Number(n, 0L, std::numeric_limits<long>::max(), "a number of frames",
                         "a number of frames (0 or more)")) {
            return false;
        }
        // Zero is a real value here and differs from no --frames at all, which leaves the optional
        // empty; the --screenshot check in ParseCommandLine depends on that.
        o.frames = n;
    } else if (flag == "--size") {
        if (!args.Value(v, "WIDTHxHEIGHT, such as 2340x1080")) return false;
        // Only a small "x" separates the two numbers. Each side must parse completely, so
        // "2340x1080" passes, while "2340X1080" and "2340x1080x2" fail.
        size_t x = v.find('x');
        int w = 0;
        int h = 0;
        if (x == std::string::npos || !ParseWholeNumber(v.substr(0, x), w) || !ParseWholeNumber(v.substr(x + 1), h) ||
            w < 320 || h < 240 || w > 8192 || h > 8192) {
            return args.Fail("--size: " + Quoted(v) + " is not WIDTHxHEIGHT between 320x240 and 8192x8192");
        }
        // With several --size flags the last one sets width and height, while the list keeps them
        // all for the store screenshots. Without any --size the list stays empty although width
        // and height have their defaults.
        o.width = w;
        o.height = h;
        o.sizes.emplace_back(w, h);
    } else if (flag == "--frame-time") {
        double s = 0;
        if (!args.Value(v, "a number of seconds")) return false;
        if (!ParseDecimal(v, s) || s <= 0 || s > 1) {
            return args.Fail("--frame-time: " + Quoted(v) +
                             " is not a frame length in seconds (more than 0, at most 1)");
        }
        o.frameTime = s;
    } else if (flag == "--data-dir" || flag == "--assets" || flag == "--scene" || flag == "--screenshot") {
        if (!args.NonEmptyValue(v)) return false;
        if (flag == "--data-dir") o.dataDir = v;
        else if (flag == "--assets") o.assetDir = v;
        else if (flag == "--scene") o.scene = v;
        else o.screenshot = v;
    } else if (flag == "--store-screenshots") {
        if (!args.NonEmptyValue(v, "a folder")) return false;
        o.storeScreenshots = v;
    } else if (flag == "--pref" || flag == "--pref-int") {
        std::string key;
        std::string text;
        if (!args.Value(v, "KEY=VALUE")) return false;
        if (!SplitAssignment(v, key, text)) return args.Fail(flag + ": " + Quoted(v) + " is not KEY=VALUE");
        if (flag == "--pref") {
            o.textPrefs.emplace_back(key, text);
        } else {
            int32_t n = 0;
            // Parsing into an int32_t also catches overflow: 2147483647 passes and 2147483648
            // fails. "KEY=" fails too, as there are no digits, although --pref takes it as an
            // empty text.
            if (!ParseWholeNumber(text, n)) {
                return args.Fail("--pref-int: " + Quoted(v) + ": " + Quoted(text) + " is not a 32-bit whole number");
            }
            o.intPrefs.emplace_back(key, n);
        }
    } else if (flag == "--system-language") {
        if (!args.Value(v, "a language name")) return false;
        if (!SystemLanguageArgument(v, o)) {
            return args.Fail("--system-language: " + Quoted(v) + " is not one of " + LanguageNames() + ", " +
                             DEVICE_ONLY_NAMES + ", nor a language code such as ja, hi or zh_TW");
        }
    } else if (flag == "--text") {
        if (!args.NonEmptyValue(v, "a text id")) return false;
        o.textId = v;
    } else if (flag == "--toast" || flag == "--copy") {
        if (!args.NonEmptyValue(v, "a text")) return false;
        if (flag == "--toast") o.toast = v;
        else o.copy = v;
    } else if (flag == "--export" || flag == "--import" || flag == "--save-picture") {
        if (!args.NonEmptyValue(v, "a file")) return false;
        (flag == "--export" ? o.exportData : flag == "--import" ? o.importData : o.savePicture) = v;
    } else if (flag == "--picture") {
        if (!args.NonEmptyValue(v, "FILE or FILE@N")) return false;
        o.picture = v;
        // Set again on each --picture, so that the orientation of an earlier one does not carry
        // over to a file given without "@N".
        o.pictureOrientation = 1;
        if (size_t at = v.rfind('@'); at != std::string::npos) {
            int n = 0;
            if (!ParseWholeNumber(v.substr(at + 1), n) || n < 0 || n > 8) {
                return args.Fail("--picture: " + Quoted(v) + " is not FILE@N with an EXIF orientation N from 0 to 8");
            }
            o.picture = v.substr(0, at);
            o.pictureOrientation = n;
        }
    } else if (flag == "--add-sound") {
        std::string name;
        std::string path;
        if (!args.Value(v, "NAME=PATH")) return false;
        if (!SplitAssignment(v, name, path) || path.empty()) {
            return args.Fail("--add-sound: " + Quoted(v) + " is not NAME=PATH with a name and a path");
        }
        o.addSounds.emplace_back(name, path);
    } else if (flag == "--language") {
        if (!args.Value(v, "a language code")) return false;
        // Reading a stored code turns anything unknown into English; a typo
        // on the command line should not pass for English.
        ZorvikLanguage language = ZorvikLanguageTools::StringToLanguage(v, ZorvikLanguage::Unknown);
        // "en" is let through by name, whatever StringToLanguage returns for it, and is set to
        // English below.
        if (v != "en" && language == ZorvikLanguage::Unknown) {
            return args.Fail("--language: " + Quoted(v) + " is not one of the language codes " + LanguageCodes());
        }
        o.language = v == "en" ? ZorvikLanguage::English : language;
    } else {
        // A plain word that belongs to no flag ends up here too. No value has been taken at this
        // point, so the message quotes the argument as it was typed, with any "=VALUE" part.
        return args.FailUnknown();
    }
    return true;
}

}  // namespace

// Reads all flags first and then checks the rules that join several of them, so the order of flags
// on the line does not matter to those rules. On an error the options hold whatever was read
// before it, and the caller should look at the error first.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of the result as it stands at the call, so any other field, such as
    // unknownOption, has to be set before calling it.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    ArgumentReader args(arguments);
    while (args.Next()) ReadFlag(args, o);
    // The loop ignores what ReadFlag returns, because Next() already stops once an error is set.
    // The error is picked up here.
    if (args.Failed()) {
        result.unknownOption = args.UnknownOption();
        return fail(args.Error());
    }
    // Done after the loop because a flag that clashes may come before or after
    // --store-screenshots.
    if (!o.storeScreenshots.empty()) {
        // The run drives the app by itself and ends by itself.
        const bool drives = o.frames || !o.scene.empty() || !o.screenshot.empty() || o.dumpUi || o.printPrefs ||
                            o.textId || o.language || !o.taps.empty() || o.levelReport || o.toast || o.copy ||
                            !o.keys.empty() || !o.clicks.empty() || !o.touches.empty() || o.audioTrace ||
                            o.externalGallery || !o.addSounds.empty();
        if (drives) {
            return fail(
                "--store-screenshots runs the app by itself; besides --size it takes only --headless, "
                "--frame-time, --data-dir, --assets, --pref, --pref-int and --system-language");
        }
    }
    // Only an explicit --frames 0 clashes. With no --frames the optional is empty, and the first
    // test on it keeps it from being read.
    if (!o.screenshot.empty() && o.frames && *o.frames == 0) {
        return fail("--screenshot needs at least one frame; --frames 0 draws none");
    }
    return result;
}

// The raw string starts right after its opening bracket and ends with a line break. ReportError
// prints it after a blank line and adds no line break of its own, so the last one has to stay.
std::string UsageText() {
    return R"(usage: corsavo [options]

For players:
  --size WxH              window or headless screen size in pixels (default 1280x720)
  --data-dir DIR          keep the preference store and the log in DIR
                          (default ~/.local/share/corsavo/)
  --assets DIR            read scenes, templates, art and sounds from DIR
                          (default: the installed copy, else the build tree's)
  --version               print the version and exit
  -h, --help              show this text

For developers:
  --headless              run without a window or audio, with a fixed clock
  --frames N              run N frames, then exit
  --frame-time S          seconds per headless frame (default 1/60)
  --scene NAME            load scene NAME after the first frame
  --taps S1,S2,...        in a level, tap the play field S1, S2, ... seconds after play began
  --level-report          print how the level ended (state, time, stars) and stop a few
                          frames after it ended
  --screenshot FILE       write the last frame to FILE as PNG
  --dump-ui               print every visible UI element at the end of the run
  --store-screenshots DIR
                          write the store screenshots of every language and --size (may
                          be given many times; default 1920x1080 and 2560x1600) to
                          DIR/screenshots/v{version}/{package}/{language}/{WxH}/N.png and
                          exit; uses a fresh data folder unless --data-dir is given
  --prefs                 print every stored preference, sorted, and exit
  --pref KEY=TEXT         store a text preference before the run
  --pref-int KEY=N        store a whole-number preference before the run
  --system-language NAME  act as if the system language were NAME (English, Spanish, ...)
  --text ID               print the catalogue text ID (in --language, default en) and exit
  --language CODE         the language of --text; in a run, the app switches to CODE
                          once it has started, as if chosen in the settings (en, es, ru, ja, ...)
  --keys KEY@F,...        press KEY in frame F and release it in the next (escape is the
                          back key; also enter, space, backspace, tab, left, right, up, down)
  --touch ID@F:X,Y[;F:X,Y...]
                          a finger: down at the first point's frame, moved every frame
                          along the later points, lifted in the frame after the last;
                          pixels from the bottom left; may be given for several fingers
  --click PATH@F          tap the middle of the UI element at object PATH (as --dump-ui
                          prints it) in frame F; PATH[N] picks the N-th of a shared path;
                          exit 1 when it is not there; may be given many times
                          PATH@F+N holds the press for N frames
  --audio-trace           headless: print every sound started and stopped, at the end
  --external-gallery      development: the sound chooser offers the external sound gallery
  --add-sound NAME=PATH   development: add the sound file PATH to the gallery as NAME
                          after start-up, as a file picker would; may be given many times
  --import FILE           development: the widgets gallery's data page reads its values from FILE
  --export FILE           development: ... and writes them to FILE (after any --import)
  --picture FILE[@N]      development: the gallery's picture page shows FILE turned by EXIF orientation N
  --save-picture OUT      development: ... and saves the picture it shows as the PNG OUT
  --toast TEXT            once the app has started, show TEXT as a long toast
  --copy TEXT             once the app has started, put TEXT on the system clipboard

exit codes: 0 done, 1 a run-time failure (such as a broken scene file), 2 a bad command line
)";
}
