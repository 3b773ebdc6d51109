#include "shared/configs/live/expeditions/minigame_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tamrows::configs {
namespace {

// A chain of `length` variants named v0, v1, ... whose scenes are s0, s1, ...; each links to the
// next, the last to none.
std::vector<std::shared_ptr<MinigameVariant>> Chain(std::size_t length) {
    std::vector<std::shared_ptr<MinigameVariant>> chain(length);
    for (std::size_t i = length; i-- > 0;) {
        chain[i] = std::make_shared<MinigameVariant>();
        chain[i]->variantName = "v" + std::to_string(i);
        chain[i]->sceneName = "s" + std::to_string(i);
        if (i + 1 < length) chain[i]->replacement = chain[i + 1];
    }
    return chain;
}

TEST(MinigameVariantTest, TheReplacementChainDecidesWhichVariantIsPlayed) {
    const std::set<std::string> catalogue{"s0", "s1", "s2", "s9"};
    const auto inCatalogue = [&](const std::string& scene) { return catalogue.count(scene) != 0; };
    const struct {
        const char* name;
        std::size_t length;
        const char* played;  // null: cannot be played
    } cases[] = {
        {"a single variant", 1, "v0"},
        {"a replaced variant is never played itself", 2, "v1"},
        {"the chain's end has no scene in the catalogue", 4, nullptr},
        {"the tenth variant is still examined", 10, "v9"},
    };
    for (const auto& c : cases) {
        const auto chain = Chain(c.length);
        const MinigameVariant* played = MinigameVariant::GetPlayableVariant(chain.front().get(), inCatalogue);
        EXPECT_EQ(played ? played->displayName() : "none", c.played ? c.played : "none") << c.name;
    }

    // An eleventh variant is not reached, and a cycle ends the same way.
    auto eleven = Chain(11);
    eleven.back()->sceneName = "s0";
    EXPECT_EQ(MinigameVariant::GetPlayableVariant(eleven.front().get(), inCatalogue), nullptr);
    auto cycle = Chain(2);
    cycle[1]->replacement = cycle[0];
    EXPECT_EQ(MinigameVariant::GetPlayableVariant(cycle.front().get(), inCatalogue), nullptr);
    cycle[1]->replacement = nullptr;  // frees the cycle

    // A variant without a scene name cannot be played, whatever the catalogue says.
    auto unnamed = Chain(1);
    unnamed[0]->sceneName.clear();
    EXPECT_EQ(MinigameVariant::GetPlayableVariant(unnamed[0].get(), [](const std::string&) { return true; }), nullptr);
    EXPECT_EQ(MinigameVariant::GetPlayableVariant(nullptr, inCatalogue), nullptr);
}

}  // namespace
}  // namespace tamrows::configs
