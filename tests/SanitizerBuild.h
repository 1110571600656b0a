#pragma once

// TINZEL_UNDER_ASAN is defined in an AddressSanitizer build, whose shadow memory makes tests
// that cap the address space or count page faults meaningless.
#if defined(__SANITIZE_ADDRESS__)
#define TINZEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TINZEL_UNDER_ASAN 1
#endif
#endif
