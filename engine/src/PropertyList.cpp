// Property-list reading on pugixml.
#include "engine/PropertyList.h"

#include "engine/Services.h"

#include <cerrno>
#include <cstdlib>
#include <pugixml.hpp>

namespace engine::plist {

// Turns property-list XML into a tree of Values and reads brace-written tuples such as "{1,2}"
// into floats. loadDictFile finds and reads a file, then hands its text to parse, which walks the
// elements through parseNode; dicts go on to parseDict, which calls parseNode again for each
// value. Failures come back as an empty optional, with the reason in the caller's error string if
// one was given. The brace readers work on plain strings, apart from the XML, and report no
// reason.
std::optional<double> Value::asNumber() const {
    // Integers above 2^53 may be rounded here; a string, bool, dict or array gives nullopt.
    if (auto i = std::get_if<long long>(&data)) return double(*i);
    if (auto d = std::get_if<double>(&data)) return *d;
    return std::nullopt;
}

namespace {

// Far deeper than any frame list or particle file; a damaged file nested deeper is refused rather than
// read into a stack overflow.
constexpr int MAX_DEPTH = 64;

bool parseNode(const pugi::xml_node& n, Value& out, std::string* error, int depth);

// Returns false so that a bool parser can report and leave in one statement; callers returning an
// optional ignore the result.
bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

bool parseDict(const pugi::xml_node& n, Value& out, std::string* error, int depth) {
    auto dict = std::make_shared<Dict>();
    std::string key;
    // Kept apart from key because an empty key element is legal: key.empty() could not tell it
    // from no key at all.
    bool haveKey = false;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        // Skips comments and stray text between elements, which would otherwise break the key and
        // value pairing.
        if (c.type() != pugi::node_element) continue;
        if (std::string(c.name()) == "key") {
            if (haveKey) return fail(error, "key \"" + key + "\" has no value");
            key = c.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) return fail(error, std::string("<") + c.name() + "> in a dict without a key");
        Value v;
        if (!parseNode(c, v, error, depth + 1)) {
            // Only the innermost keys, so that a deep path does not make a huge message.
            if (error && depth < 8) *error = "in \"" + key + "\": " + *error;
            return false;
        }
        (*dict)[key] = std::move(v);
        haveKey = false;
    }
    // Catches a key at the very end of the dict, which no later key or value would expose. A
    // repeated key is no error: its last value wins.
    if (haveKey) return fail(error, "key \"" + key + "\" has no value");
    out.data = std::move(dict);
    return true;
}

bool parseNode(const pugi::xml_node& n, Value& out, std::string* error, int depth) {
    std::string name = n.name();
    // The top element has depth 0, so containers at depths 0 to 63 pass and one at 64 is refused.
    // Plain values are not checked, as they do not recurse.
    if ((name == "dict" || name == "array") && depth >= MAX_DEPTH)
        return fail(error, "nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    if (name == "dict") return parseDict(n, out, error, depth);
    if (name == "array") {
        auto arr = std::make_shared<Array>();
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Value v;
            if (!parseNode(c, v, error, depth + 1)) return false;
            arr->push_back(std::move(v));
        }
        out.data = std::move(arr);
        return true;
    }
    if (name == "string") {
        out.data = std::string(n.child_value());
        return true;
    }
    if (name == "true" || name == "false") {
        out.data = name == "true";
        return true;
    }
    if (name == "integer" || name == "real") {
        std::string text = n.child_value();
        const char* begin = text.c_str();
        char* end = nullptr;
        // strtoll and strtod set errno on a range error but never clear it, so an old error would
        // reject a good number. The checks after each call also refuse empty text and trailing
        // characters, even a space.
        errno = 0;
        if (name == "integer") {
            long long v = std::strtoll(begin, &end, 10);
            if (end == begin || *end || errno) return fail(error, "bad integer \"" + text + "\"");
            out.data = v;
        } else {
            double v = std::strtod(begin, &end);
            if (end == begin || *end || errno) return fail(error, "bad real \"" + text + "\"");
            out.data = v;
        }
        return true;
    }
    return fail(error, "unknown element <" + name + ">");
}

// Reads "{a,b,...}" of numbers or nested braces, flattening the numbers in order.
bool readBraces(const char*& p, std::vector<float>& out, int depth, std::vector<int>& shape) {
    while (*p == ' ')
        ++p;
    // No shape of ours nests deeper than two.
    if (*p != '{' || depth > 2) return false;
    ++p;
    int items = 0;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == '{') {
            if (!readBraces(p, out, depth + 1, shape)) return false;
        } else {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // Also refuses "{}" and a trailing comma, since neither leaves a number to read.
            if (end == p) return false;
            out.push_back(v);
            p = end;
        }
        ++items;
        while (*p == ' ')
            ++p;
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p != '}') return false;
        ++p;
        break;
    }
    // Pushed on the closing brace, so inner groups come before the one holding them:
    // "{{1,2},{3,4}}" gives 12, 12, then 2, with values 1, 2, 3, 4.
    shape.push_back(depth * 10 + items);
    return true;
}

std::optional<std::vector<float>> readShape(const std::string& text, const std::vector<int>& want) {
    const char* p = text.c_str();
    std::vector<float> values;
    std::vector<int> shape;
    if (!readBraces(p, values, 0, shape)) return std::nullopt;
    while (*p == ' ')
        ++p;
    // The whole text must be used up and the grouping must match exactly, so callers can index the
    // values without checking the count.
    if (*p || shape != want) return std::nullopt;
    return values;
}

} // namespace

std::optional<Value> parse(const std::string& xml, std::string* error) {
    // Lives only for this call; names and text are copied into the Values, so the result does not
    // depend on it.
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        fail(error, std::string("not well-formed XML (") + res.description() + " at byte " +
                        std::to_string(res.offset) + ")");
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        fail(error, "no <plist> element");
        return std::nullopt;
    }
    // Only the first element inside the root is read; later siblings are ignored.
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element)
        top = top.next_sibling();
    if (!top) {
        fail(error, "empty <plist>");
        return std::nullopt;
    }
    Value v;
    if (!parseNode(top, v, error, 0)) return std::nullopt;
    return v;
}

// Shapes are recorded innermost first as depth * 10 + item count.
std::optional<std::vector<float>> parsePoint(const std::string& text) {
    return readShape(text, {2});
}
std::optional<std::vector<float>> parseRect(const std::string& text) {
    return readShape(text, {12, 12, 2});
}

std::optional<Value> loadDictFile(const std::string& path, std::string* resolved, std::string* error) {
    std::string full = services().files.fullPath(path);
    // Set before any check, so a caller has the path even when reading or parsing fails; it is
    // empty when the file was not found.
    if (resolved) *resolved = full;
    if (full.empty()) {
        fail(error, "file not found");
        return std::nullopt;
    }
    auto xml = FileUtils::readFile(full);
    if (!xml) {
        fail(error, "cannot read the file");
        return std::nullopt;
    }
    auto doc = parse(*xml, error);
    // parse has already filled in the error.
    if (!doc) return std::nullopt;
    if (!doc->asDict()) {
        fail(error, "the top level is not a dict");
        return std::nullopt;
    }
    return doc;
}

} // namespace engine::plist
