// The settings reader: any file is read or set aside, and what was read (kept values included) survives a
// write and a second read unchanged.
#include "FuzzSupport.h"
#include "engine/FileUtils.h"
#include "engine/UserSettings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::string& folder() {
    static const std::string dir = fuzz::scratchFolder("settings");
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string path = folder() + "UserDefault.json";
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    engine::JsonUserSettings first(path);
    if (!first.flush()) fuzz::broken("a flush into a writable folder failed");
    const auto text = engine::FileUtils::readFile(path);
    engine::JsonUserSettings second(path);
    if (second.values() != first.values()) fuzz::broken("settings read back differently", text.value_or(""));
    if (!second.flush()) fuzz::broken("a second flush failed");
    if (engine::FileUtils::readFile(path) != text)
        fuzz::broken("a second write differs from the first", text.value_or(""));
    return 0;
}
