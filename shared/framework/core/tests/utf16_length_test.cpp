/*
 * Compares Utf16Length with hand-counted code units for well-formed, truncated and invalid UTF-8.
 */
#include "shared/framework/core/utf16_length.h"

#include <gtest/gtest.h>

#include <string>

namespace korv {
namespace {

TEST(Utf16Length, CountsCodeUnitsNotBytes) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t units;
    };
    // The lone continuation byte is written as two literals because a hex escape would otherwise
    // take the following b as another digit.
    const Case cases[] = {
        {"empty", "", 0},
        {"ASCII", "abc", 3},
        {"two-byte letters", "Привет", 6},
        {"three-byte characters", "\xE4\xBD\xA0\xE5\xA5\xBD", 2},
        {"a character beyond the basic plane", "\xF0\x9F\x98\x80", 2},
        {"a lone continuation byte", "a\x80" "b", 3},
        {"a sequence cut short", "\xE4\xBD", 2},
        {"an invalid lead byte", "\xFF", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.what;
}

}  // namespace
}  // namespace korv
