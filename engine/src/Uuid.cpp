// Random UUIDs from libuuid, and a counting source for tests.
#include "engine/Uuid.h"

#include <cstdio>
#include <uuid/uuid.h>

namespace engine {

std::string SystemUuidSource::generate() {
    uuid_t id;
    uuid_generate_random(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

std::string SequenceUuidSource::generate() {
    ++n_;
    char text[48];
    // Version 4 and variant bits stay fixed so the text still parses as a random UUID.
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012llx", n_ & 0xffffffffffffULL);
    return text;
}

} // namespace engine
