/*
 * Loads a script of timed events in one go, then hands the Director each event once as the frame
 * count reaches it.
 */
#include "InputReplay.h"

#include "engine/FileUtils.h"

namespace engine {

std::optional<InputReplay> InputReplay::load(const std::string& path, std::string& error) {
    InputReplay replay;
    if (path.empty()) return replay;
    auto text = FileUtils::readFile(path);
    if (!text) {
        error = "cannot read the input file '" + path + "'";
        return std::nullopt;
    }
    auto parsed = parseInputScript(*text, error);
    if (!parsed) {
        error = path + ": " + error;
        return std::nullopt;
    }
    replay.script_ = std::move(*parsed);
    return replay;
}

void InputReplay::feed(int frame, Director& director) {
    // Stops at the first event of a later frame, so script_ has to be in frame order.
    while (next_ < script_.size() && script_[next_].frame <= frame)
        director.queueInput(script_[next_++].event);
}

} // namespace engine
