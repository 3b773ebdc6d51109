// Reads arbitrary bytes as the mini-game catalogue ("Minigames") and looks its levels up the way
// the mini-game system does: every listed name exists, its GUID either parses or gives no scene,
// and a chain of variants naming the listed scenes (with a cycle at its end) resolves to a listed
// scene or to none. Only the reader's std::invalid_argument may come out; anything else escaping,
// a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/bundles/bundler_catalog.h"
#include "fuzz/fuzz_check.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/framework/core/guid.h"

namespace {

using quarnel::bundler::BundlerMinigamesCatalog;
using tamrows::configs::MinigameVariant;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<BundlerMinigamesCatalog> catalogue;
    try {
        catalogue = BundlerMinigamesCatalog::FromJson(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    Check(catalogue != nullptr);
    catalogue->assetName = "Minigames";
    catalogue->Initialize();
    const auto sceneExists = [&](const std::string& name) { return catalogue->EntryExists(name); };

    // One variant per listed level, each replaced by the next; the last points back to the first.
    std::vector<std::shared_ptr<MinigameVariant>> chain;
    for (const auto& reference : catalogue->references) {
        Check(catalogue->EntryExists(reference.name));
        (void)korv::Guid::TryParse(catalogue->GetGuid(reference.name));
        auto variant = std::make_shared<MinigameVariant>();
        variant->sceneName = reference.name;
        variant->variantName = reference.name;
        // A variant without replacement plays its own scene when it is listed and named.
        const MinigameVariant* alone = MinigameVariant::GetPlayableVariant(variant.get(), sceneExists);
        Check(alone == (reference.name.empty() ? nullptr : variant.get()));
        if (!chain.empty()) chain.back()->replacement = variant;
        chain.push_back(std::move(variant));
        if (chain.size() >= 16) break;
    }
    if (!chain.empty()) {
        const MinigameVariant* last = MinigameVariant::GetPlayableVariant(chain.front().get(), sceneExists);
        Check(last == nullptr || (last->replacement == nullptr && sceneExists(last->sceneName)));
        // A cycle is walked a bounded number of steps and plays nothing.
        chain.back()->replacement = chain.front();
        Check(MinigameVariant::GetPlayableVariant(chain.front().get(), sceneExists) == nullptr);
        chain.back()->replacement.reset();  // no reference cycle left behind for the leak check
    }
    return 0;
}
