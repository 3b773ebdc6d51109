#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::configs::testing {

// Registers the shared logic's types, the configuration model's included, and initialises the
// reflection pass; once per test program.
void RegisterConfigModelOnce();

// A fixture whose shared-logic object holds the loaded items for the life of the fixture.
class ConfigModelTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterConfigModelOnce(); }

    // Replaces the loaded items (initialising them).
    void Load(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) { configs_.Reload(items); }

    // An item of class T with the id and the asset name "item<id>".
    template <class T>
    static std::shared_ptr<T> Item(std::int32_t id) {
        return MakeItem<T>(id, "item" + std::to_string(id));
    }

private:
    LoadedConfigs configs_{{}};
};

}  // namespace tamrows::configs::testing
