#include "app/layers/DropPlan.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double EPSILON = 0.00001;

struct Range {
    int lo, hi;
};

// The quarter of the spawn order that pair number c goes to.
Range quarter(int c, int t) {
    const double td = t;
    switch (c % 4) {
    case 0:
        return {int(std::ceil(3 * td / 4 + EPSILON)), t};
    case 1:
        return {int(std::ceil(2 * td / 4 + EPSILON)), int(std::floor(3 * td / 4 + EPSILON))};
    case 2:
        return {int(std::ceil(td / 4 + EPSILON)), int(std::floor(2 * td / 4 + EPSILON))};
    default:
        return {1, int(std::floor(td / 4 + EPSILON))};
    }
}

bool taken(const DropList& list, int s) {
    return std::any_of(list.begin(), list.end(), [s](const DropPair& p) { return p.spawn == s; });
}

bool hasFree(const DropList& list, Range r) {
    for (int s = r.lo; s <= r.hi; ++s)
        if (!taken(list, s)) return true;
    return false;
}

} // namespace

DropList spreadDrops(const DropQuota& q, int entries, engine::Random& random) {
    DropList list;
    if (entries <= 0) return list;
    const bool anywhere = q.num < 4;
    int remainder = q.num;
    int c = 0;
    while (true) {
        int amount = random.range(q.min, q.max);
        // The range the next pair goes to: its quarter, or the next quarter that still has a free number.
        Range r{1, entries};
        if (!anywhere) {
            int step = 0;
            while (step < 4 && !hasFree(list, quarter(c + step, entries)))
                ++step;
            if (step == 4) return list;
            c += step;
            r = quarter(c, entries);
        } else if (!hasFree(list, r)) {
            return list;
        }
        bool last = false;
        if (remainder - amount <= 0) {
            amount = remainder;
            last = true;
        }
        const int s = random.range(r.lo, r.hi);
        // A number already given draws the pair again, its amount too.
        if (taken(list, s)) continue;
        list.push_back({s, amount});
        ++c;
        remainder -= amount;
        if (last) return list;
    }
}
