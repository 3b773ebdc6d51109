#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "shared/runtime/game_item_base.h"

// Sample config classes the tool knows until the game's config libraries register theirs.
namespace tamrows::tools {

enum class SampleRarity : std::int32_t { Common = 0, Rare = 1, Epic = 2 };
BOOST_DESCRIBE_ENUM(SampleRarity, Common, Rare, Epic)

struct SampleAmount {
    korv::ItemId item = korv::ItemId::None;
    std::int32_t amount = 0;
};
BOOST_DESCRIBE_STRUCT(SampleAmount, (), (item, amount))

struct SampleStep {
    std::string text;
    std::int32_t seconds = 0;
};
BOOST_DESCRIBE_STRUCT(SampleStep, (), (text, seconds))

class SampleItemData : public korv::GameItemBase {
public:
    SampleRarity rarity = SampleRarity::Common;
    float price = 0;
    std::optional<std::string> title;
    std::vector<SampleAmount> rewards;
    std::vector<SampleStep> steps;
    std::shared_ptr<SampleItemData> upgrade;
    BOOST_DESCRIBE_CLASS(SampleItemData, (korv::GameItemBase), (rarity, price, title, rewards, steps, upgrade), (), ())
};

// The sample library's name, the library part of its types' packed names.
inline constexpr const char* kSampleLibrary = "Tamrows.ToolSamples";

// Registers the sample library (config bases included).
void RegisterSampleConfigs();

}  // namespace tamrows::tools
