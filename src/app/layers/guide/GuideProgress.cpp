/*
 * Reads and writes the tutorial step through the settings service, with the fallback for an unset
 * key chosen per reader.
 */
#include "app/layers/guide/GuideProgress.h"

#include "engine/Services.h"

namespace GuideProgress {

int unsetAs(Reader reader) {
    switch (reader) {
    case Reader::Home:
    case Reader::Map:
    case Reader::LevelInfo:
    case Reader::Battle:
    case Reader::Strengthen:
        return UNSET_AS_START;
    case Reader::WinScreen:
    case Reader::LoseScreen:
        return UNSET_AS_AFTER_BATTLE;
    case Reader::SlotDialog:
    case Reader::Other:
        return UNSET_AS_DONE;
    }
    return UNSET_AS_DONE;
}

int read(Reader reader) {
    return read(unsetAs(reader));
}

int read(int whenUnset) {
    auto& settings = *engine::services().settings;
    // A stored 0 is a set value and wins over whenUnset, so a finished tutorial does not restart.
    return settings.has(KEY) ? settings.getInt(KEY, whenUnset) : whenUnset;
}

bool isSet() {
    return engine::services().settings->has(KEY);
}

void store(int step) {
    auto& settings = *engine::services().settings;
    settings.setInt(KEY, step);
    settings.flush();
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
bool advance(int from, int to, int unsetAs) {
    // For a new player, advance(1, 2, UNSET_AS_START) reads 1 and stores 2; the same call again
    // reads 2 and changes nothing.
    if (read(unsetAs) != from) return false;
    store(to);
    return true;
}

} // namespace GuideProgress
