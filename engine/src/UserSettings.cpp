// Settings held in memory, and the JSON file store that loads and replaces them atomically.
#include "engine/UserSettings.h"

#include "engine/BackgroundWrites.h"
#include "engine/FileUtils.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace engine {

// Keeps settings as typed values in memory and, in the JSON store, loads them once at construction
// and writes them out on flush. Setters change memory only, so a change that is not flushed is
// lost with the object. The JSON store holds entries of other types apart, in kept_, and merges
// them with values_ into each saved document. keepOnDisk_ blocks saving while an unreadable file
// still sits at the path.
bool MemoryUserSettings::getBool(std::string_view key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return def;
}

int MemoryUserSettings::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // No conversion between types: a stored true or "5" yields the default here, not 1 or 5.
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
    // Looking up by view first means a std::string key is built only for a new entry.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemoryUserSettings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool MemoryUserSettings::hasInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second);
}

void MemoryUserSettings::setBool(std::string_view key, bool value) {
    // Assignment replaces the type too: after setInt and then setBool on one key, getInt returns
    // its default.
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
    // lstat looks at a link itself, so a link whose target is missing still counts as a taken
    // name.
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted as settings.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Moves a file we cannot read out of the way, so the next flush does not destroy what the player had;
// false when it had to stay where it is.
bool setAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".broken-" + std::to_string(n);
        // rename replaces an existing target, so taken names are skipped to keep earlier copies:
        // with .broken-1 present the file becomes .broken-2.
        if (pathExists(aside)) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            logWarning("settings: kept the unreadable file as %s", aside.c_str());
            return true;
        }
        logWarning("settings: could not move the unreadable file %s aside (%s)", path.c_str(),
                   std::strerror(errno));
        return false;
    }
    logWarning("settings: too many broken copies beside %s; leaving it in place", path.c_str());
    return false;
}

// Far more than any settings file; a larger one is set aside unread.
constexpr std::size_t MAX_SETTINGS_BYTES = std::size_t{16} << 20;

bool fitsInt(const nlohmann::json& v) {
    // Has to come first: is_number_integer is true for unsigned values as well, and
    // 18446744073709551615 read as int64_t would become -1 and seem to fit.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    if (v.is_number_integer())
        return v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
    // Floating point ends here, even 3.0, which the parser does not treat as an integer.
    return false;
}

} // namespace

JsonUserSettings::JsonUserSettings(std::string path) : path_(std::move(path)) {
    // Done before looking for the file, so leftovers go even when no save was ever completed.
    if (const int removed = FileUtils::removeStaleTemporaries(path_))
        logInfo("settings: removed %d temporary file(s) left by interrupted saves", removed);
    // A missing file is the normal first start: the store is empty and no warning is logged.
    if (!pathExists(path_)) return;
    // Something other than a file in the way (a folder, say) is not ours to move; saving will report it.
    if (!isRegularFile(path_)) {
        logWarning("settings: %s is not a file; starting with defaults", path_.c_str());
        return;
    }
    const FileUtils::ReadResult read = FileUtils::readFileWithin(path_, MAX_SETTINGS_BYTES);
    if (read.status != FileUtils::ReadResult::Status::Ok) {
        logWarning("settings: cannot read %s (%s); starting with defaults", path_.c_str(),
                   read.error.c_str());
        // Stays true for the life of this object if the move failed, and flush then refuses to
        // write.
        keepOnDisk_ = !setAside(path_);
        return;
    }
    nlohmann::json doc = parseJson(read.text);
    // Valid JSON such as an array or a bare number is refused too, as it has no keys to read.
    if (doc.is_discarded() || !doc.is_object()) {
        logWarning("settings: %s is not a JSON object; starting with defaults", path_.c_str());
        keepOnDisk_ = !setAside(path_);
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_boolean()) {
            values_.emplace(key, value.get<bool>());
        } else if (fitsInt(value)) {
            // fitsInt has checked the range, so the cast loses nothing; 2147483648 goes to kept_
            // instead.
            values_.emplace(key, static_cast<int>(value.get<std::int64_t>()));
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else {
            logWarning("settings: \"%s\" in %s is not a boolean, whole number or text; it is kept as it is",
                       key.c_str(), path_.c_str());
            // Without this, a nested object or a 0.5 in the file would vanish at the next save,
            // which rewrites the whole document.
            kept_[key] = std::move(value);
        }
    }
}

void JsonUserSettings::setBool(std::string_view key, bool value) {
    // The new value supersedes one of unsupported type, so a key lives in only one of the two
    // stores.
    kept_.erase(std::string(key));
    MemoryUserSettings::setBool(key, value);
}

void JsonUserSettings::setInt(std::string_view key, int value) {
    kept_.erase(std::string(key));
    MemoryUserSettings::setInt(key, value);
}

void JsonUserSettings::setString(std::string_view key, const std::string& value) {
    kept_.erase(std::string(key));
    MemoryUserSettings::setString(key, value);
}

void JsonUserSettings::remove(std::string_view key) {
    // If the entry stayed in kept_, the removed key would return with the next flush.
    kept_.erase(std::string(key));
    MemoryUserSettings::remove(key);
}

bool JsonUserSettings::flush() {
    ++flushes_;
    if (keepOnDisk_) {
        logWarning(
            "settings: not saved: the unreadable %s could not be moved aside, so it is not written over",
            path_.c_str());
        return false;
    }
    nlohmann::json doc = kept_;
    // No structured binding here: clang 14 does not let a lambda capture one.
    for (const auto& entry : values_) {
        // Each value is written with the type it holds, so a bool is saved as true rather than 1
        // and loads as a bool again.
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    }
    // In the game the write is done off the main thread, where a slow disk cannot hold a frame.
    return BackgroundWrites::instance().write(path_, doc.dump(1) + "\n", [](const std::string& error) {
        // Captures nothing, so it does not need this store to exist when the write ends.
        logWarning("settings: not saved: %s", error.c_str());
    });
}

} // namespace engine
