#pragma once

#include <cstdio>

// A fuzz target's invariant check: a broken one stops the run with the condition, file and line
// named, so a finding says what went wrong and where.
namespace fuzz_support {

[[noreturn]] inline void Fail(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, condition);
    __builtin_trap();
}

}  // namespace fuzz_support

#define Check(condition) ((condition) ? void() : ::fuzz_support::Fail(__FILE__, __LINE__, #condition))
