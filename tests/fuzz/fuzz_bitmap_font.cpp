// The bitmap-font reader: any text is a font or is refused, never a crash.
#include "FuzzSupport.h"
#include "engine/BitmapFont.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    (void)engine::BitmapFont::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.fnt");
    return 0;
}
