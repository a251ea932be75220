// Persistent player settings: booleans, integers and texts with defaults, kept as one JSON file.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class UserSettings {
  public:
    virtual ~UserSettings() = default;
    virtual bool getBool(std::string_view key, bool def = false) const = 0;
    virtual int getInt(std::string_view key, int def = 0) const = 0;
    virtual std::string getString(std::string_view key, const std::string& def = {}) const = 0;
    virtual bool has(std::string_view key) const = 0;
    // Whether the key holds a whole number (has() is also true for a boolean or a text).
    virtual bool hasInt(std::string_view key) const = 0;
    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setString(std::string_view key, const std::string& value) = 0;
    virtual void remove(std::string_view key) = 0;
    // Writes the values through; false (after a console line) when the write failed.
    virtual bool flush() = 0;
};

// Values held in memory; `flush` counts calls so tests can see write-through.
class MemoryUserSettings : public UserSettings {
  public:
    using Value = std::variant<bool, int, std::string>;
    bool getBool(std::string_view key, bool def = false) const override;
    int getInt(std::string_view key, int def = 0) const override;
    std::string getString(std::string_view key, const std::string& def = {}) const override;
    bool has(std::string_view key) const override;
    bool hasInt(std::string_view key) const override;
    void setBool(std::string_view key, bool value) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, const std::string& value) override;
    void remove(std::string_view key) override;
    bool flush() override;

    int flushCount() const { return flushes_; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

  protected:
    std::map<std::string, Value, std::less<>> values_;
    int flushes_ = 0;
};

// The desktop store: a JSON object in the writable folder, replaced atomically on flush.
// A missing file starts empty; a broken one is reported, set aside and starts empty (and when it cannot
// be set aside, the store never writes over it). Values of a kind
// the store does not hold (fractions, lists, objects) are not readable through it, but are written back
// as they were until the key is set or removed.
class JsonUserSettings : public MemoryUserSettings {
  public:
    explicit JsonUserSettings(std::string path);
    void setBool(std::string_view key, bool value) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, const std::string& value) override;
    void remove(std::string_view key) override;
    bool flush() override;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    nlohmann::json kept_ = nlohmann::json::object(); // the values not understood, by key
    bool keepOnDisk_ = false; // an unreadable file could not be moved aside: never write over it
};

} // namespace engine
