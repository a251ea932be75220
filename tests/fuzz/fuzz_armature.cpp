// The armature reader: any text is an armature or is refused with a reason.
#include "FuzzSupport.h"
#include "engine/ArmatureData.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    std::string error;
    auto arm = engine::parseArmatureData(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!arm && error.empty()) fuzz::broken("a refused armature gave no reason");
    return 0;
}
