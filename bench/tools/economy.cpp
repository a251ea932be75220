// The player simulation of tests/support/Economy over the real tables, for a player who spends no
// diamonds and one who spends those the game gives; writes docs/economy.md (or the path given).
#include "support/Economy.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int SEEDS = 8;
// Each entry is a first and a last level, both inclusive. The array of five replay means in
// player() is indexed by the same rows, so the two sizes must stay in step.
const auto& BANDS = LEVEL_BANDS;

// Three doubles are passed whatever the format holds, so use only floating-point conversions such
// as %.0f, and at most three. Arguments the format doesn't use are ignored, and text beyond 127
// characters is cut.
std::string fmt(const char* f, double a, double b = 0, double c = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// Sums the per-level records of one run into a row per band. Level l sits at index l - 1.
void bandTable(std::ostream& out, const EconomyRun& run) {
    out << "| levels | power asked | reachable on arrival | won | replays (a level) | hours of energy | day "
           "at the end | coins earned | coins spent | experience earned | experience spent |\n"
           "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& band : BANDS) {
        int won = 0, replays = 0, lastDay = 0;
        // minReach starts above any real power so the first value replaces it; maxReach staying at
        // 0 later means that no level in the band had a reachable power, and the cell shows a
        // dash.
        double energy = 0, minReach = 1e18, maxReach = 0;
        long long ce = 0, cs = 0, xe = 0, xs = 0;
        for (int l = band[0]; l <= band[1] && l <= int(run.levels.size()); ++l) {
            const LevelEconomy& e = run.levels[std::size_t(l - 1)];
            won += e.won;
            replays += e.replays;
            energy += e.energy;
            // Levels with no reachable power recorded are left out, or they would drag the minimum
            // down to 0.
            if (e.reachable > 0) {
                minReach = std::min(minReach, e.reachable);
                maxReach = std::max(maxReach, e.reachable);
            }
            lastDay = std::max(lastDay, e.day);
            ce += e.coinsEarned, cs += e.coinsSpent, xe += e.experienceEarned, xs += e.experienceSpent;
        }
        // The full width of the band, won or not: 41-51 gives 11. It divides the replays and is
        // also the number of wins a band needs to count as completed.
        const int n = band[1] - band[0] + 1;
        const LevelEconomy &first = run.levels[std::size_t(band[0] - 1)],
                           &last = run.levels[std::size_t(band[1] - 1)];
        // Five replays over ten levels print as "5 (0.5)", and 300 energy divided by 12 prints as
        // 25 hours. The day appears only when the whole band is won; otherwise a last day would
        // suggest the player got through, so "stuck" is written.
        out << "| " << band[0] << "-" << band[1] << " | " << first.asked << "-" << last.asked << " | "
            << (maxReach > 0 ? fmt("%.0f-%.0f", minReach, maxReach) : std::string("-")) << " | " << won
            << " | " << replays << fmt(" (%.1f)", double(replays) / n) << " | " << fmt("%.0f", energy / 12)
            << " | " << (won == n ? std::to_string(lastDay) : std::string("stuck")) << " | " << ce << " | "
            << cs << " | " << xe << " | " << xs << " |\n";
    }
}

// Reports only the first level not won, since that is the one that stopped the player. A run that
// won them all writes nothing.
void stuckLine(std::ostream& out, const EconomyRun& run) {
    for (const LevelEconomy& e : run.levels)
        if (!e.won) {
            out << "\nStuck before level " << e.level << ": it asks " << e.asked << ", the plane reaches "
                << fmt("%.0f", e.reachable) << " (body " << e.plane[0].id << " Lv" << e.plane[0].level
                << ", armor " << e.plane[1].id << " Lv" << e.plane[1].level << ", wingman " << e.plane[2].id
                << " Lv" << e.plane[2].level << ", weapon " << e.plane[3].id << " Lv" << e.plane[3].level
                << ").\n";
            return;
        }
}

// Writes one player's section in two parts: the details of a single run, then the spread over
// several drop seeds. The same options object serves both, so only the seed differs between the
// runs.
void player(std::ostream& out, const char* title, bool spend) {
    EconomyOptions o;
    o.spendDiamonds = spend;
    // The seed is left at its default here, while the text below calls this run seed 1; the two
    // must agree.
    const EconomyRun run = simulateEconomy(o);
    out << "## " << title << "\n\n";
    bandTable(out, run);
    stuckLine(out, run);
    out << "\nSeed 1: " << (run.finished ? "finished" : "not finished") << " after " << run.days << " days, "
        << fmt("%.0f", run.energy / 12) << " hours of energy; diamonds earned " << run.diamondsEarned
        << ", spent " << run.diamondsSpent << "; experience never fed " << run.experienceUnused << ".\n";
    // The minimums start above any real value and the maximums at 0, so the first finished seed
    // sets both. They mean nothing until one has finished.
    int finished = 0, minDays = 1 << 30, maxDays = 0;
    double minHours = 1e18, maxHours = 0;
    std::array<double, 5> replays{};
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        o.seed = seed;
        const EconomyRun r = simulateEconomy(o);
        int stuckAt = 0;
        // 0 stands for "not stuck", so only the first unwon level is kept and later ones don't
        // overwrite it.
        for (const LevelEconomy& e : r.levels)
            if (!e.won && !stuckAt) stuckAt = e.level;
        // The temporary string behind c_str() lives until the end of this full expression, so
        // printf can still read it.
        std::printf("  seed %u: %s, day %d, %.0f hours of energy\n", seed,
                    r.finished ? "finished" : ("stuck before level " + std::to_string(stuckAt)).c_str(),
                    r.days, r.energy / 12);
        // Added before unfinished seeds are skipped, so the replay means cover all eight seeds,
        // while the days and hours cover only those that finish. Dividing each term by SEEDS makes
        // the sum the mean.
        for (std::size_t b = 0; b < replays.size(); ++b)
            replays[b] += replaysPerLevel(r, BANDS[b][0], BANDS[b][1]) / SEEDS;
        if (!r.finished) continue;
        ++finished;
        minDays = std::min(minDays, r.days);
        maxDays = std::max(maxDays, r.days);
        minHours = std::min(minHours, r.energy / 12);
        maxHours = std::max(maxHours, r.energy / 12);
    }
    out << "Over the drop seeds 1-" << SEEDS << ": " << finished << " of " << SEEDS << " finish";
    // With no finished seed the ranges still hold their starting values, so they are left out of
    // the sentence.
    if (finished)
        out << ", on days " << minDays << " to " << maxDays
            << fmt(" after %.0f to %.0f hours of energy", minHours, maxHours);
    out << ". Replays a level, the mean over those seeds:";
    for (std::size_t b = 0; b < replays.size(); ++b)
        out << (b ? ", " : " ") << BANDS[b][0] << "-" << BANDS[b][1] << fmt(": %.1f", replays[b]);
    out << ".\n\n";
    std::printf("%s: %s in %d days (seed 1); %d of %d seeds finish\n", title,
                run.finished ? "finished" : "stuck", run.days, finished, SEEDS);
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : std::string(HALVORINTH_SOURCE_DIR) + "/docs/economy.md";
    std::ofstream out(path);
    // This text describes the simulation's rules by hand; only the daily energy is filled in from
    // a constant. A change to the rules in Economy has to be carried over here. The hour of energy
    // follows from one point every five minutes, 60 / 5 = 12, the same 12 that the tables divide
    // by.
    out << "# Economy\n\n"
           "Written by `build/bench/economy` from the simulation in tests/support/Economy over the game's "
           "tables; no\nbattle is played. The player:\n\n"
           "- plays the levels in order and wins each with three stars, picking up every star that falls "
           "(the coins of a\n  first win are the level's star quotas and its boss's burst); a repeat win "
           "at three stars pays no coins;\n"
           "- replays a level only when the next asks more power than the plane reaches: the highest won "
           "level with\n"
           "  wins left today that drops something the plane waits for (an advance material it lacks, the "
           "spare of\n"
           "  an advance that only a drop gives, or a piece of equipment whose top is above what its slot's "
           "line\n"
           "  reaches), else the highest won level with wins left;\n"
           "- rolls the win drops as the win screen does (seeded), feeds every resource (and any equipment "
           "beyond\n"
           "  two spares of an id), and spends as soon as it can: advances first, else one level of "
           "strengthening\n"
           "  on the item furthest below the top of its band (attack slots before the armor on a tie); it "
           "works on\n"
           "  the equipped items and, per kind, on the item whose line it can advance furthest; spares for "
           "an\n"
           "  advance come from the depot, the shop's coin goods or the advance of a spare of the step "
           "before;\n"
           "- equips the strongest item of each kind, takes the free first lottery draw, claims every task "
           "as it\n"
           "  comes due; three small feeds a day earn the daily strengthen tasks while any item can grow, "
           "and each\n"
           "  advance counts for the daily advance tasks;\n"
           "- regenerates "
        << ENERGY_PER_DAY
        << " energy a day (one every five minutes, coming back "
           "before the bar is full) and keeps at most\n  100 overnight; an hour of energy is 12 energy "
           "spent on wins.\n"
           "- The diamond spender changes every diamond the game gives into coins (the largest pack, the "
           "best rate)\n"
           "  whenever coins run short, and plans advance lines around the dear coin goods too; the free "
           "player plans\n"
           "  only around coin goods of up to 50,000 coins.\n\n"
           "Replays are counted at the level that was out of reach; energy, coins and experience at the "
           "level being\napproached when they were earned or spent.\n\n";
    // Both sections go to the same stream after the introduction, so the order of these calls is
    // the order in the document. Each call runs its own simulations and shares no state with the
    // other.
    player(out, "No diamonds spent", false);
    player(out, "The diamonds the game gives, spent", true);
    std::printf("written to %s\n", path.c_str());
    return 0;
}
