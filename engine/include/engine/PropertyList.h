// A reader for Apple XML property lists (the frame-list format): dict, array, string, integer, real,
// true/false. Errors name what is wrong; the caller adds the file name.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::plist {

struct Value;
using Dict = std::map<std::string, Value>;
using Array = std::vector<Value>;

struct Value {
    std::variant<std::monostate, std::string, long long, double, bool, std::shared_ptr<Dict>,
                 std::shared_ptr<Array>>
        data;

    const std::string* asString() const { return std::get_if<std::string>(&data); }
    const Dict* asDict() const {
        auto p = std::get_if<std::shared_ptr<Dict>>(&data);
        return p ? p->get() : nullptr;
    }
    const Array* asArray() const {
        auto p = std::get_if<std::shared_ptr<Array>>(&data);
        return p ? p->get() : nullptr;
    }
    const bool* asBool() const { return std::get_if<bool>(&data); }
    // Integers and reals alike.
    std::optional<double> asNumber() const;
};

// Parses the document's top-level value. On failure returns nothing and sets `error`.
std::optional<Value> parse(const std::string& xml, std::string* error);
// Finds a file through the search paths, reads and parses it, and checks that its top level is a dict
// (what every frame list and particle file is). Sets `resolved` to the file's full path when found.
std::optional<Value> loadDictFile(const std::string& path, std::string* resolved, std::string* error);

// Geometry texts such as "{{x,y},{w,h}}" and "{x,y}"; nothing when the text is not of that shape.
std::optional<std::vector<float>> parsePoint(const std::string& text);
std::optional<std::vector<float>> parseRect(const std::string& text);

} // namespace engine::plist
