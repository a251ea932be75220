// Depth-limited JSON parsing through the parser's callback.
#include "engine/JsonRead.h"

namespace engine {

nlohmann::json parseJson(std::string_view text, int maxDepth) {
    bool tooDeep = false;
    // The callback sees each array and object start with the depth it opens; dropping a too deep one
    // also keeps it from ever being built.
    auto limit = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    nlohmann::json doc = nlohmann::json::parse(text, limit, /*allow_exceptions=*/false);
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return doc;
}

} // namespace engine
