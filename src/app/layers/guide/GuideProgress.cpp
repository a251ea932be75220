#include "app/layers/guide/GuideProgress.h"

#include "engine/Services.h"

namespace GuideProgress {

int read(int whenUnset) {
    auto& settings = *engine::services().settings;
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
    if (read(unsetAs) != from) return false;
    store(to);
    return true;
}

} // namespace GuideProgress
