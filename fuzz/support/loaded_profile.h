#pragma once

// The configs a fuzzer of stored module records loads and the test profile over them, kept for the
// life of the fuzzing process.

#include <memory>
#include <utility>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/game_item_base.h"
#include "shared/profile/test_profile.h"

namespace tamrows::fuzzing {

// Loads the items (initialising them), then makes a fresh profile whose clock starts at `start`.
struct LoadedProfile {
    LoadedProfile(std::vector<std::shared_ptr<korv::GameItemBase>> items, korv::Timestamp start)
        : loaded(std::make_unique<configs::testing::LoadedConfigs>(std::move(items))),
          profile(std::make_unique<TestProfile>(start)) {}

    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
    std::unique_ptr<TestProfile> profile;
};

}  // namespace tamrows::fuzzing
