#pragma once

#include <exception>
#include <string>

namespace tamrows::configs::testing {

// The text of the exception the action raises (its what()), or "" when it raises none.
template <class F>
std::string FailureOf(F&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

}  // namespace tamrows::configs::testing
