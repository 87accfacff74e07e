/*
 * Builds the Markdown page of the levels as one string, without touching a file. Document writes
 * the fixed introduction and the table's head, then appends one TableRow per row in the order
 * given. The head and both branches of TableRow must agree on fourteen columns, so a new column
 * means a change in each of these places. Values that are not known show as a dash or an empty
 * cell, which keeps the later cells under their headings.
 */
#include "levels/levels_table.h"

#include <cstdio>

namespace {

// Three decimals keep every millisecond: 12345 gives "12.345 s".
std::string Seconds(int milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", milliseconds / 1000.0);
    return text;
}

// The count comes first, then the times: {0.5, 1.25} gives "2: 0.5, 1.25". %g drops trailing zeros
// and keeps six significant digits, so 123.4567 shows as 123.457.
std::string Taps(const std::vector<double>& taps) {
    if (taps.empty()) return "none";
    std::string out = std::to_string(taps.size()) + ":";
    for (size_t i = 0; i < taps.size(); ++i) {
        char t[32];
        std::snprintf(t, sizeof t, "%s %g", i == 0 ? "" : ",", taps[i]);
        out += t;
    }
    return out;
}

// A negative share is the mark for "the file does not say" and becomes a dash, while a true 0
// shows as "0.0 %". One decimal is a thousandth of the share: 0.875 gives "87.5 %".
std::string Percent(double share) {
    if (share < 0) return "—";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

}  // namespace

// The index counts from 0 and the page's level numbers from 1, so index 3 is level 4, the last
// that needs 0.95, and index 4 is level 5, the first that needs 0.85. The introduction in Document
// spells out the same bands and must change with them.
double LevelsTable::RobustTarget(int index) {
    if (index <= 3) return 0.95;
    if (index <= 11) return 0.85;
    if (index <= 17) return 0.70;
    return 0.50;
}

// Scene, tutorial and picture go into the row as they are, so a pipe or a line break in them would
// upset the table.
std::string LevelsTable::TableRow(const Row& row) {
    std::string out = "| " + std::to_string(row.index + 1) + " (" + row.scene + ") | " + row.tutorial + " | ";
    // The zero test must come before the conversion: LimitMilliseconds(0) is 1000, which would
    // pass for a real limit of one second.
    int limit = row.seconds3Stars > 0 ? LimitMilliseconds(row.seconds3Stars) : 0;
    out += (limit > 0 ? std::to_string(limit) + " ms" : "no thresholds") + " | ";
    if (!row.solution) {
        // The ten pipes close the ten cells from the best time to the robust target, so that the
        // picture still lands in the last column.
        out += "not solved yet | | | | | | | | | |";
    } else {
        const LevelSolution& s = *row.solution;
        out += std::to_string(s.milliseconds) + " ms | ";
        // Without a limit the cell stays empty, which also avoids a division by zero. With
        // seconds3Stars at 20 the limit is 21000 ms, and a best time of 18900 ms shows as "90.0
        // %".
        if (limit > 0) {
            char percent[32];
            std::snprintf(percent, sizeof percent, "%.1f %%", 100.0 * s.milliseconds / limit);
            out += percent;
        }
        out += " | " + std::to_string(s.stars) + " | " + Taps(s.taps) + " | " + std::to_string(s.fewestTaps3Stars) +
               " | " + s.untappedEnd + " at " + Seconds(s.untappedMilliseconds) + " | ";
        out += s.tapShiftsTried >= 0 ? std::to_string(s.tapShiftsCleared) + " of " + std::to_string(s.tapShiftsTried)
                                     : std::string("—");
        out += " | " + Percent(s.toleranceFastest) + " / " + Percent(s.toleranceFewest) + " / " +
               Percent(s.robustTolerance) + " | ";
        if (s.robustTolerance >= 0) {
            out += Taps(s.robustTaps) + " in " + std::to_string(s.robustMilliseconds) + " ms, " +
                   std::to_string(s.robustStars) + " stars";
        } else {
            out += "—";
        }
        // For a target of 0.85 the bar is 850: a stored 0.850 gives 850.5 and is met, a stored
        // 0.849 gives 849.5 and is missed. The half also absorbs the small error of a binary
        // fraction.
        double target = RobustTarget(row.index);
        // The figure is stored rounded to a thousandth, so compare at that grain.
        bool met = s.robustTolerance >= 0 && s.robustTolerance * 1000 + 0.5 >= target * 1000;
        // Without a robust run the target stands alone, neither met nor missed.
        out += " | " + Percent(target) + (s.robustTolerance < 0 ? "" : met ? ": met" : ": MISSED") + " |";
    }
    out += row.picture.empty() ? " |" : " [picture](" + row.picture + ") |";
    return out;
}

// The text repeats in words what LimitMilliseconds and RobustTarget compute, and nothing ties the
// two together but care when either changes.
std::string LevelsTable::Document(const std::vector<Row>& rows) {
    std::string out =
        "# The levels\n"
        "\n"
        "Every level is proved by the solver: it replays the level headless with the game's own code and a\n"
        "deterministic clock (`LevelPlayer`), tries tap times, and keeps the fastest run and the run with the\n"
        "fewest taps that still earns three stars. Its results live in `tests/data/level_solutions.json`.\n"
        "The levels are fair when every level can be cleared with three stars; the best time found lies\n"
        "between 70 % and 97 % of the three-star limit, so three stars take care but no luck; from the\n"
        "third level (index 2) on, the run without a tap dies; and the taps needed grow through the game.\n"
        "\n"
        "The three-star limit is (seconds3Stars + 1) × 1000 ms, as the records count it. Each picture shows\n"
        "the whole level as the game draws it, with the player's path (white, arrows in the direction of\n"
        "travel), the pirates' paths, each cannon's range (red circle) and the headings it fires at (yellow),\n"
        "and the solver's best route (orange) with its taps numbered.\n"
        "\n"
        "The solver's taps are exact to the frame. The column \"one tap 0.05 s off\" replays the best run with\n"
        "each tap in turn moved 0.05 s earlier and later, and counts the runs that still clear with three\n"
        "stars: a measure of how much slack a player has, since no player taps to the frame.\n"
        "\n"
        "No player taps to the frame, and most are off by a tenth of a second either way. The column \"taps off\n"
        "by up to 0.1 s\" replays a run 200 times with every tap moved by its own random offset of up to 0.1 s\n"
        "either way (from a fixed seed, so the figures repeat) and gives the share of the replays that clear\n"
        "the level with any stars: for the fastest run, the run with the fewest taps for three stars, and the\n"
        "robust run. The robust run is the plan the solver found that clears most often like this, whatever\n"
        "its time: each tap sits in the middle of the span of times that still clear, with as few taps as\n"
        "it can. The target is what the robust run must reach: 95 % for levels 1-4, 85 % for levels 5-12,\n"
        "70 % for levels 13-18 and 50 % for the rest. A level may be hard to master; it must not be hard to\n"
        "clear.\n"
        "\n"
        "Regenerate the pictures and this page with `scripts/draw_levels`; check the level files with\n"
        "`build/check_levels`.\n"
        "\n"
        "| Level | Tutorial | 3-star limit | Best time | % of limit | Stars | Taps of the best run | Fewest taps "
        "for 3 stars | Without a tap | One tap 0.05 s off: 3-star clears | Taps off by up to 0.1 s: clears of "
        "the fastest / fewest-taps / robust run | Robust run | Robust target | Picture |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Row& row : rows) out += TableRow(row) + "\n";
    return out;
}
