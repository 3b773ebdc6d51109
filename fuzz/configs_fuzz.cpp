// Feeds arbitrary bytes to the packed configuration loader: as a stream of its own, and spliced
// into a valid packed configuration (so mutations reach deep into a well-formed stream), both with
// the loader's own test types and with the game's config classes. The game's streams are loaded
// through the config provider, so every class's initialisation runs on what was read. Every input
// must load or fail with an exception; crashes, leaks and undefined behaviour are bugs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/configloader/tests/support/config_test_types.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_config_provider.h"
#include "shared/startup/shared_logic_registration.h"
#include "tools/configtool/config_generator.h"

namespace {

using korv::testing::TestItem;

const std::vector<std::uint8_t>& ValidStream() {
    static const std::vector<std::uint8_t> bytes = [] {
        korv::testing::TestConfigTypes();
        auto item = std::make_shared<TestItem>();
        item->title = "title";
        item->values = {1, 2, 3};
        item->points = {{1, 2}};
        item->entries = {{"a", 1}};
        item->tags = {"x"};
        item->grid = {{1}, {}};
        auto other = std::make_shared<TestItem>();
        other->next = item;
        item->next = other;
        std::vector<korv::ConfigValue> roots;
        for (const auto& asset : {std::shared_ptr<korv::DataAsset>(item), std::shared_ptr<korv::DataAsset>(other)}) {
            roots.push_back(korv::ConfigValueTraits<std::shared_ptr<korv::DataAsset>>::Get(asset));
        }
        auto packed = korv::ConfigPacker::Pack(korv::ConfigType::Of<korv::DataAsset>(), roots);
        item->next.reset();  // the cycle would keep both alive
        return packed;
    }();
    return bytes;
}

void LoadOnce(const std::vector<std::uint8_t>& bytes) {
    try {
        korv::ConfigLoader loader(bytes, korv::testing::TestConfigTypes());
        const korv::ConfigLoadResult loaded = loader.BuildObjects();
        // What loaded must also be walkable and packable again.
        const auto roots = korv::RootObjects(loaded);
        korv::ConfigPacker::Pack(korv::ConfigType::Of<korv::DataAsset>(), roots);
    } catch (const std::exception&) {
    }
}

// The game's config classes in sections: a section's stream holds one object of each of its
// data-asset classes, every field set (references to other sections' classes stay null), so every
// class's initialisation runs on the stream of its section. Nested records reach two levels and
// arrays hold one element. A run loads one section, not every class: libFuzzer's bookkeeping
// grows with the code one input reaches, and a whole configuration per input ran 5 inputs a second.
constexpr std::size_t kSections = 16;

const std::vector<std::uint8_t>& GameStream(std::size_t section) {
    static const bool registered = [] {
        tamrows::RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        return true;
    }();
    (void)registered;
    static std::array<std::optional<std::vector<std::uint8_t>>, kSections> streams;
    std::optional<std::vector<std::uint8_t>>& stream = streams[section];
    if (!stream) {
        tamrows::tools::GenerateLimits limits{
            .maxDepth = 2,
            .arrayLength = 1,
            .takesRoot = [section](std::size_t position) { return position % kSections == section; }};
        // The generator's objects reference each other in cycles; they stay reachable for the
        // whole run instead of being reported as leaked.
        static std::array<const tamrows::tools::GeneratedConfigs*, kSections> kept{};
        kept[section] = new tamrows::tools::GeneratedConfigs(tamrows::tools::GenerateConfigs(1, korv::ConfigTypeTable::Global(), limits));
        stream = tamrows::tools::PackGenerated(kept[section]->roots);
    }
    return *stream;
}

void LoadGameOnce(const std::vector<std::uint8_t>& bytes) {
    try {
        korv::SharedLogicConfigProvider provider;
        const auto others = provider.LoadConfigsFromPackedStorage(bytes);
        // What loaded and initialised must also be packable again.
        std::vector<korv::ConfigValue> roots;
        for (const auto& item : provider.AllConfigs()) {
            roots.push_back(korv::ConfigValueTraits<std::shared_ptr<korv::DataAsset>>::Get(item));
        }
        korv::ConfigPacker::Pack(korv::ConfigType::Of<korv::DataAsset>(), roots);
    } catch (const std::exception&) {
    }
}

// `base` with the input's bytes from `prefix` on written over it at the offset its first
// `prefix` bytes give (big-endian, wrapped into the stream).
std::vector<std::uint8_t> Spliced(const std::vector<std::uint8_t>& base, const std::uint8_t* data, std::size_t size,
                                  std::size_t prefix) {
    std::vector<std::uint8_t> spliced = base;
    std::size_t at = 0;
    for (std::size_t i = 0; i < prefix; ++i) at = at << 8 | data[i];
    at %= spliced.size();
    for (std::size_t i = prefix; i < size && at + i - prefix < spliced.size(); ++i) spliced[at + i - prefix] = data[i];
    return spliced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input(data, data + size);
    LoadOnce(input);
    // The first byte picks the game section the rest is spliced into.
    const std::vector<std::uint8_t>& game = GameStream(size == 0 ? 0 : data[0] % kSections);
    LoadGameOnce(input);
    if (size >= 2) LoadOnce(Spliced(ValidStream(), data, size, 2));
    // A section's stream is larger than a 16-bit offset reaches.
    if (size >= 4) LoadGameOnce(Spliced(game, data + 1, size - 1, 3));
    return 0;
}
