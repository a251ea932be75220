/*
 * Builds the drop tables at start-up from short kind-and-chance pairs, stamping the table's number
 * on each entry.
 */
#include "ELeaves.h"

namespace {

std::vector<DropEntry> table(int id, std::initializer_list<std::pair<int, double>> entries) {
    std::vector<DropEntry> out;
    for (auto [kind, chance] : entries)
        out.push_back({id, kind, chance});
    return out;
}

} // namespace

// Repeated pairs are separate rolls, so table 2 surely yields seven rewards: kind 3 once, kind 2
// twice and kind 1 four times.
const std::map<int, std::vector<DropEntry>> ELeaves = {
    {1, table(1, {{4, 0.006}, {5, 0.001}, {6, 0.003}, {7, 0.003}})},
    {2, table(2, {{4, 0.006},
                  {5, 0.001},
                  {6, 0.003},
                  {7, 0.003},
                  {3, 1},
                  {2, 1},
                  {2, 1},
                  {1, 1},
                  {1, 1},
                  {1, 1},
                  {1, 1}})},
    {3, table(3, {{4, 0.25}, {6, 0.25}})},
    {4, table(4, {{4, 0.5}, {6, 0.5}})},
    {5, table(5, {{1, 0.5}, {1, 0.5}, {1, 0.5}, {1, 0.5}, {1, 0.5}, {2, 0.3}, {3, 0.05}, {1, 0.5}})},
};
