/*
 * Turns a flat list of turret lines into slots grouped by boss number and phase. Each line carries
 * three turret enemy ids, which the build step files under the three boss ids that can be in that
 * phase. The grouped table is built on the first lookup and then only read, so callers get
 * references to shared constant data.
 */
#include "TurretTable.h"
#include <array>

namespace {

// One source line per bone and phase. The three ids are positional, so their order must match the
// three assignments in build(). Slots may share an enemy id, as w1 and w2 of boss 1 phase 2 do;
// the bone name tells them apart.
struct SlotLine {
    int boss, phase;
    const char* name;
    int isLock;
    int single, twoForm, otherTwoForm; // ids under X00001/X00002, X10001/X10002, X10101/X10102
    std::vector<std::string> hits, changes;
};

const std::vector<SlotLine>& lines() {
    // A function-local static is made on first use, so build() finds it complete even if a lookup
    // happens during another file's static initialisation.
    static const std::vector<SlotLine> table = {
        {1, 1, "w1", 0, 811001, 111001, 111101, {"w1"}, {}},
        {1, 1, "w2", 0, 811002, 111002, 111101, {"w2"}, {}},
        {1, 2, "w1", 0, 821001, 121001, 121101, {"w1", "sw1_1", "sw1_2"}, {}},
        {1, 2, "w2", 0, 821001, 121001, 121101, {"w2", "sw2_1", "sw2_2"}, {}},
        {1, 2, "w3", 1, 821002, 121002, 121102, {}, {"sw3"}},
        {1, 2, "w4", 1, 821002, 121002, 121102, {}, {"sw4"}},
        {2, 1, "w1", 0, 831001, 211001, 211101, {"w1"}, {}},
        {2, 1, "w2", 0, 831002, 211002, 211102, {"w2"}, {}},
        {2, 1, "w3", 0, 831003, 211003, 211103, {"w3"}, {}},
        {2, 2, "w4", 0, 841001, 221001, 221101, {"w4"}, {}},
        {2, 2, "w5", 0, 841004, 221004, 221104, {"w5"}, {}},
        {2, 2, "w6", 0, 841002, 221002, 221102, {}, {"w6"}},
        {2, 2, "w7", 0, 841002, 221002, 221102, {}, {"w7"}},
        {2, 2, "w8", 0, 841003, 221003, 221103, {}, {"w8"}},
        {3, 1, "w1", 0, 851001, 311001, 311101, {"w1", "sw1_1", "sw1_2", "sw1_3", "sw1_4"}, {}},
        {3, 1, "w2", 0, 851001, 311001, 311101, {"w2", "sw2_1", "sw2_2", "sw2_3", "sw2_4"}, {}},
        {3, 1, "w3", 0, 851002, 311002, 311102, {"w3", "sw3_1", "sw3_2", "sw3_3", "sw3_4"}, {}},
        {3, 1, "w4", 0, 851002, 311002, 311102, {"w4", "sw4_1", "sw4_2", "sw4_3", "sw4_4"}, {}},
        {3, 2, "w5", 0, 861001, 321001, 321101, {"w5"}, {}},
        {3, 2, "w6", 0, 861004, 321004, 321104, {"w6"}, {}},
        {3, 2, "w7", 0, 861002, 321002, 321102, {"w7"}, {}},
        {3, 2, "w8", 0, 861002, 321002, 321102, {"w8"}, {}},
        {3, 2, "w9", 0, 861003, 321003, 321103, {"w9"}, {}},
        {3, 2, "w10", 0, 861003, 321003, 321103, {"w10"}, {}},
        {4, 1, "w1", 0, 871001, 411001, 411101, {"w1"}, {}},
        {4, 1, "w2", 0, 871003, 411003, 411103, {"w2"}, {}},
        {4, 1, "w3", 0, 871004, 411004, 411104, {"w3"}, {}},
        {4, 1, "w4", 0, 871005, 411005, 411105, {"w4"}, {}},
        {4, 1, "w5", 0, 871002, 411002, 411102, {"w5"}, {}},
        {4, 1, "w6", 0, 871002, 411002, 411102, {"w6"}, {}},
        {4, 2, "w7", 0, 881001, 421001, 421101, {"w7"}, {}},
        {4, 2, "w8", 0, 881004, 421004, 421104, {"w8"}, {}},
        {4, 2, "w9", 0, 881005, 421005, 421105, {"w9"}, {}},
        {4, 2, "w10", 0, 881006, 421006, 421106, {"w10"}, {}},
        {4, 2, "w11", 0, 881002, 421002, 421102, {"w11"}, {}},
        {4, 2, "w12", 0, 881002, 421002, 421102, {"w12"}, {}},
        {4, 2, "w13", 0, 881003, 421003, 421103, {"w13"}, {}},
        {4, 2, "w14", 0, 881007, 421007, 421107, {"w14"}, {}},
        {5, 1, "w1", 0, 891001, 511001, 511101, {"w1"}, {}},
        {5, 1, "w2", 0, 891003, 511003, 511103, {"w2"}, {}},
        {5, 1, "w3", 0, 891002, 511002, 511102, {"w3"}, {}},
        {5, 1, "w4", 0, 891002, 511002, 511102, {"w4"}, {}},
        {5, 2, "w5", 0, 521801, 521001, 521101, {"sw5"}, {"w5"}},
        {5, 2, "w6", 0, 521805, 521005, 521105, {"sw6"}, {"w6"}},
        {5, 2, "w7", 0, 521802, 521002, 521102, {"w7"}, {}},
        {5, 2, "w8", 0, 521802, 521002, 521102, {"w8"}, {}},
        {5, 2, "w9", 0, 521803, 521003, 521103, {"w9"}, {}},
        {5, 2, "w10", 0, 521803, 521003, 521103, {"w10"}, {}},
        {5, 2, "w11", 0, 521804, 521004, 521104, {"w11"}, {}},
    };
    return table;
}

using Phases = std::array<std::vector<TurretSlot>, 2>;

// Lines are appended as they come, so the order within a boss and phase in the list is the order
// of the slots returned.
std::array<Phases, BOSS_COUNT> build() {
    std::array<Phases, BOSS_COUNT> out;
    for (const SlotLine& line : lines()) {
        // A first-phase slot is keyed by the forms that open the fight, a second-phase slot by the
        // forms that reach it.
        int offset = line.phase == 1 ? 0 : 1;
        // The id map starts empty and is filled below; hits and changes are copied because the
        // source lines are const.
        TurretSlot slot{line.name, line.isLock, {}, line.hits, line.changes};
        // For boss 1 phase 1 the keys are 100001, 110001 and 110101; for phase 2 they are 100002,
        // 110002 and 110102.
        slot.id[bossIdOf(line.boss, BOSS_VARIANTS[0 + offset])] = line.single;
        slot.id[bossIdOf(line.boss, BOSS_VARIANTS[2 + offset])] = line.twoForm;
        slot.id[bossIdOf(line.boss, BOSS_VARIANTS[4 + offset])] = line.otherTwoForm;
        // Boss and phase count from 1 and the arrays from 0. A line's boss must lie in
        // 1..BOSS_COUNT and its phase in 1..2, so a further boss needs BOSS_COUNT raised too.
        out[line.boss - 1][line.phase - 1].push_back(std::move(slot));
    }
    return out;
}

} // namespace

const std::vector<TurretSlot>& turretSlotsOf(int bossNumber, int phase) {
    static const std::array<Phases, BOSS_COUNT> table = build();
    // Being static, the empty list outlives the call and can be returned by reference like a real
    // one.
    static const std::vector<TurretSlot> none;
    // This has to come before the indexing: boss 0, for instance, would otherwise become index -1.
    if (bossNumber < 1 || bossNumber > BOSS_COUNT || phase < 1 || phase > 2) return none;
    return table[bossNumber - 1][phase - 1];
}
