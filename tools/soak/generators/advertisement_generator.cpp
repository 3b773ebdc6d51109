// The advertisement's requests besides the rewards of watched ads (local play's script sends
// those): the start of watching reported, the no-ads offer's impression, the home chest that shows
// ads chosen, and a placement's extra reward taken.
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/commerce/advertisement.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Advertisement;

using Placements = std::vector<std::shared_ptr<configs::AdvertisementData>>;

// The home scene's map chests, which may show ads.
constexpr std::int32_t kChests[] = {5};

std::vector<Move> AdvertisementMoves() {
    const Placements placements = configs::GameData::All<configs::AdvertisementData>();
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(Advertisement::ShowFlashNoAdsOffer{}); });
    if (placements.empty()) return moves;
    moves.push_back([placements](GeneratorContext& context) -> std::optional<Candidate> {
        Advertisement::SendWatchingEvent watching;
        watching.data = PickOf(context, placements);
        return Fits(watching);
    });
    moves.push_back([placements](GeneratorContext& context) -> std::optional<Candidate> {
        Advertisement::ChangeHomeActiveChest change;
        change.data = PickOf(context, placements);
        change.chest = SceneId{PickOf(context, kChests)};
        return Fits(change);
    });
    moves.push_back([placements](GeneratorContext& context) -> std::optional<Candidate> {
        Advertisement::TakeExtraReward extra;
        extra.data = PickOf(context, placements);
        const auto& record = Stored<Advertisement>(context, "Advertisement").GetProgress(*extra.data);
        const bool due = !extra.data->extraRewards.empty() && record && record->showCount >= extra.data->extraRewards.front().score;
        return Fits(extra, due);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeAdvertisementGenerator() {
    return std::make_unique<MovesGenerator>("Advertisement", 4, AdvertisementMoves());
}

}  // namespace tamrows::soak
