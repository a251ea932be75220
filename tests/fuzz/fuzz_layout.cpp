// The layout loader: any text builds a widget tree or is refused with a line, never a crash.
#include "FuzzSupport.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)engine::ui::loadLayoutFromString(text, "fuzz.json");
    return 0;
}
