#pragma once

// The world of the avatar and social modules' tests: the whole shared logic registered (the real
// Roleplaying, Inventory and Status modules), the economy's test balance, a recorder of the
// clothing events, and loaded clothing configs:
// - a customization whose hair group defaults to `hairF` (female) and `hairM` (male), and whose
//   shirt group defaults to `shirt` for both;
// - `dress` (shirt group, made from a pattern, crafted for 50 Money), `hat` (hides the hair),
//   `coat` (hides the hair), `costume` (hides the coat), `boots` (male only) and `scarf` (face
//   accessory, unlocks by itself);
// - a clothing shop whose one set runs from an hour before the start for two days and sells the
//   dress pattern for 30 Money and the hat for 2 Cash, paying 100 Money once both are owned.
// The player's statistics are kept as the status debug lines; the clock starts at `start`.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"

namespace tamrows::modules::testing {

// Records the clothing events dispatched to the profile.
class ClothingEventRecorder : public korv::Module<ClothingEventRecorder>,
                              public korv::IServerEventObserver<ClothesChangedEvent>,
                              public korv::IServerEventObserver<CraftClothesEvent>,
                              public korv::IServerEventObserver<PurchasePatternEvent> {
public:
    using ObservedEvents = std::tuple<ClothesChangedEvent, CraftClothesEvent, PurchasePatternEvent>;

    std::int32_t changes = 0;
    std::vector<const configs::ClothingData*> crafted;
    std::vector<const configs::ClothingData*> bought;

    void Event(const ClothesChangedEvent&, bool&) override { ++changes; }
    void Event(const CraftClothesEvent& data, bool&) override { crafted.push_back(data.clothes); }
    void Event(const PurchasePatternEvent& data, bool&) override { bought.push_back(data.pattern); }

    BOOST_DESCRIBE_CLASS(ClothingEventRecorder, (), (), (), ())
};

}  // namespace tamrows::modules::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::testing::ClothingEventRecorder)

namespace tamrows::modules::testing {

using configs::testing::MakeItem;

class SocialWorld {
public:
    static constexpr korv::Timestamp start = korv::Timestamp(1'000'000'000);
    using Group = configs::ClothingGroupType;
    using Gender = configs::AvatarBody::Gender;

    SocialWorld() {
        IEconomyBalance::SetCurrent(balance);
        shirt->clothingType = Group::Shirt;
        dress->clothingType = Group::Shirt;
        dress->requirePattern = true;
        dress->craftPrice = {configs::ItemStack::Money(50)};
        hat->clothingType = Group::Hat;
        hat->hideClothings = {Group::Hairs};
        coat->clothingType = Group::Coat;
        coat->hideClothings = {Group::Hairs};
        costume->clothingType = Group::Costume;
        costume->hideClothings = {Group::Coat};
        boots->clothingType = Group::Boots;
        boots->genderRestriction = Gender::Male;
        scarf->clothingType = Group::FaceAccessory;
        scarf->autoUnlock = true;
        hairF->genderRestriction = Gender::Female;
        hairM->genderRestriction = Gender::Male;
        customization->groups.resize(2);
        customization->groups[0].defaults = {hairF, hairM};
        customization->groups[1].defaults = {shirt, shirt};
        configs::ClothingShopSet set;
        set.starts = start - korv::Duration::Hours(1);
        set.ends = start + korv::Duration::Days(2);
        set.entries = {{dress, configs::ItemStack::Money(30)}, {hat, configs::ItemStack::Cash(2)}};
        set.collectionRewards = {configs::ItemStack::Money(100)};
        shop->shopSets = {set};
        Load();
    }
    ~SocialWorld() { korv::Profile::SetCurrent(nullptr); }

    // Loads the clothing configs and `extraItems`, and starts a fresh profile at `start`.
    void Load() {
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {hairF, hairM, shirt, dress, hat, coat, costume, boots, scarf,
                                                                  customization, shop};
        items.insert(items.end(), extraItems.begin(), extraItems.end());
        profile.reset();
        loaded.Reload(items);
        profile = std::make_unique<TestProfile>(start);
        status().logEnabled = true;
    }

    Roleplaying& avatar() { return profile->GetModule<Roleplaying>(false); }
    Inventory& inventory() { return profile->GetModule<Inventory>(false); }
    Status& status() { return profile->GetModule<Status>(false); }
    ClothingEventRecorder& events() { return profile->GetModule<ClothingEventRecorder>(false); }
    void Give(configs::CurrencyType currency, std::int32_t amount) { inventory().CurrencyOf(currency).count += amount; }
    std::vector<std::string> TakeStats(std::string_view name) {
        return configs::testing::TakeLinesContaining(status().debugLines, name);
    }

    // Runs the request's rule on its module inside a request scope.
    template <class TModule, class TRequest>
    void Run(TRequest& request, TModule& module) {
        configs::testing::InRequest(7, [&] { request.Process(module); });
    }
    template <class TResponse, class TRequest, class TModule>
    TResponse Answer(TRequest& request, TModule& module) {
        return AnswerInRequest<TResponse>(request, module);
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance = std::make_shared<::tamrows::testing::TestBalance>();
    std::shared_ptr<configs::ClothingData> hairF = MakeItem<configs::ClothingData>(0x201, "hair.f");
    std::shared_ptr<configs::ClothingData> hairM = MakeItem<configs::ClothingData>(0x202, "hair.m");
    std::shared_ptr<configs::ClothingData> shirt = MakeItem<configs::ClothingData>(0x203, "shirt");
    std::shared_ptr<configs::ClothingData> dress = MakeItem<configs::ClothingData>(0x204, "dress");
    std::shared_ptr<configs::ClothingData> hat = MakeItem<configs::ClothingData>(0x205, "hat");
    std::shared_ptr<configs::ClothingData> coat = MakeItem<configs::ClothingData>(0x206, "coat");
    std::shared_ptr<configs::ClothingData> costume = MakeItem<configs::ClothingData>(0x207, "costume");
    std::shared_ptr<configs::ClothingData> boots = MakeItem<configs::ClothingData>(0x208, "boots");
    std::shared_ptr<configs::ClothingData> scarf = MakeItem<configs::ClothingData>(0x209, "scarf");
    std::shared_ptr<configs::CharacterCustomization> customization = MakeItem<configs::CharacterCustomization>(0x20A, "look");
    std::shared_ptr<configs::ClothingShop> shop = MakeItem<configs::ClothingShop>(0x20B, "tailor");
    std::vector<std::shared_ptr<korv::GameItemBase>> extraItems;

private:
    bool registered_ = RegisterWithStandIns<ClothingEventRecorder>();
    configs::testing::LoadedConfigs loaded{{}};

public:
    std::unique_ptr<TestProfile> profile;
};

}  // namespace tamrows::modules::testing
