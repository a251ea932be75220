// Whether the tests run under AddressSanitizer, whose allocator keeps pages and shadow memory of its own:
// tests that count pages or faults allow for it or step aside.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_ASAN = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_ASAN = true;
#else
constexpr bool UNDER_ASAN = false;
#endif
#else
constexpr bool UNDER_ASAN = false;
#endif
