// JSON parsing for files and replies from outside: no exceptions, and a nesting limit, so that a damaged
// or hostile document cannot exhaust the stack of the code that walks it.
#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// Deeper than any document of ours; a document nested deeper is refused as a whole.
inline constexpr int MAX_JSON_DEPTH = 64;

// The document, or a discarded value (`is_discarded()`) when it is not JSON or is nested deeper than
// `maxDepth` arrays and objects.
nlohmann::json parseJson(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

} // namespace engine
