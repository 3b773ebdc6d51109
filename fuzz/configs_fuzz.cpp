// Feeds arbitrary bytes to the packed configuration loader: as a stream of its own, and spliced
// into a valid packed configuration (so mutations reach deep into a well-formed stream). Every
// input must load or fail with an exception; crashes, leaks and undefined behaviour are bugs.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/configloader/tests/support/config_test_types.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input(data, data + size);
    LoadOnce(input);
    if (size >= 2) {
        std::vector<std::uint8_t> spliced = ValidStream();
        const std::size_t at = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % spliced.size();
        for (std::size_t i = 2; i < size && at + i - 2 < spliced.size(); ++i) spliced[at + i - 2] = data[i];
        LoadOnce(spliced);
    }
    return 0;
}
