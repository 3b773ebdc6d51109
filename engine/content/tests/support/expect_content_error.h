#pragma once

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_error.h"

namespace engine::content::test_support {

// Expects `read` to throw a ContentError whose message contains `message`.
template <class F>
void ExpectContentError(F&& read, const std::string& message) {
    try {
        read();
        ADD_FAILURE() << "no error: " << message;
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(message));
    }
}

}  // namespace engine::content::test_support
