// Whether the engine is compiled with AddressSanitizer: g++ tells it by
// __SANITIZE_ADDRESS__, clang (the fuzzing build) by __has_feature.
#pragma once

namespace zarn {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer_build = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer_build = true;
#else
constexpr bool address_sanitizer_build = false;
#endif
#else
constexpr bool address_sanitizer_build = false;
#endif

// Whether the engine library was compiled with AddressSanitizer, asked at
// run time: the test code links the sanitized engine but is itself
// compiled without the sanitizers, so its own address_sanitizer_build is
// false.
bool engine_address_sanitizer_build() noexcept;

}  // namespace zarn
