// Settings held in memory, and the JSON file store that loads and replaces them atomically.
#include "engine/UserSettings.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace engine {

bool MemoryUserSettings::getBool(std::string_view key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return def;
}

int MemoryUserSettings::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

std::string MemoryUserSettings::getString(std::string_view key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* t = std::get_if<std::string>(&it->second)) return *t;
    return def;
}

void MemoryUserSettings::setString(std::string_view key, const std::string& value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemoryUserSettings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryUserSettings::setBool(std::string_view key, bool value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

void MemoryUserSettings::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

void MemoryUserSettings::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool MemoryUserSettings::flush() {
    ++flushes_;
    return true;
}

namespace {

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Moves a file we cannot read out of the way, so the next flush does not destroy what the player had.
void setAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".broken-" + std::to_string(n);
        if (pathExists(aside)) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            logWarning("settings: kept the unreadable file as %s", aside.c_str());
        else
            logWarning("settings: could not move the unreadable file %s aside", path.c_str());
        return;
    }
    logWarning("settings: too many broken copies beside %s; leaving it in place", path.c_str());
}

bool fitsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    if (v.is_number_integer())
        return v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
    return false;
}

} // namespace

JsonUserSettings::JsonUserSettings(std::string path) : path_(std::move(path)) {
    if (!pathExists(path_)) return;
    // Something other than a file in the way (a folder, say) is not ours to move; saving will report it.
    if (!isRegularFile(path_)) {
        logWarning("settings: %s is not a file; starting with defaults", path_.c_str());
        return;
    }
    std::optional<std::string> text = FileUtils::readFile(path_);
    if (!text) {
        logWarning("settings: cannot read %s; starting with defaults", path_.c_str());
        setAside(path_);
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logWarning("settings: %s is not a JSON object; starting with defaults", path_.c_str());
        setAside(path_);
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_boolean()) {
            values_.emplace(key, value.get<bool>());
        } else if (fitsInt(value)) {
            values_.emplace(key, static_cast<int>(value.get<std::int64_t>()));
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else {
            logWarning("settings: ignoring \"%s\" in %s: not a boolean, whole number or text", key.c_str(),
                       path_.c_str());
        }
    }
}

bool JsonUserSettings::flush() {
    ++flushes_;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        std::visit([&](const auto& v) { doc[key] = v; }, value);
    }
    std::string error;
    if (!FileUtils::writeFileAtomic(path_, doc.dump(1) + "\n", &error)) {
        logWarning("settings: not saved: %s", error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
