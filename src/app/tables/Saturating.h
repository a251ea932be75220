// Currencies and counters of the player record stop at the int limits instead of wrapping: a save
// edited up to the limit plus a reward keeps the limit, never a negative purse.
#pragma once
#include <algorithm>
#include <climits>

namespace saturating {

// a + b, held within the int range.
constexpr int add(int a, long long b) {
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

// Adds `by` to a field of the record in place.
constexpr void raise(int& field, long long by) {
    field = add(field, by);
}

} // namespace saturating
