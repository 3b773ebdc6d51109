#include "client/characters/clothing/clothes_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/characters/clothing/tests/support/clothing_set_world.h"
#include "client/gui/core/screen_controller.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_data.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::Lkey;

// Where a clothing comes from in these tests.
enum class Source { None, RunningEvent, ShopSet };

// The clothing-set world with a catalogue clothing offered by one source, an event that the live
// events' slot reports running, the tailor and pattern-shop screens, and recorders of the
// tutorials and event screens that the navigation starts.
struct NavigationWorld {
    explicit NavigationWorld(Source source) {
        clothing = world.Clothing(0xC01);
        if (source == Source::RunningEvent) {
            auto shop = configs::testing::MakeComponent<configs::GameEventShopSystem>(1, "shop");
            configs::GameEventShopSystem::ShopItem item;
            item.rewards.push_back(configs::ItemStack::Special(clothing.get(), 1));
            shop->shops.resize(1);
            shop->shops[0].shopItems.push_back(item);
            event = configs::testing::MakeItem<configs::GameEventData>(0xE01, "event");
            event->elements = {shop};
            world.items.push_back(event);
        }
        if (source == Source::ShopSet) world.Set(-100, 3600, {clothing});
        WorldObjectServices& services = WorldObjectServices::Current();
        services.gameEventBehaviourEnd = [](const configs::GameEventData&) {
            return std::optional<korv::Timestamp>(korv::Timestamp(ClothingSetWorld::kStart + 3600));
        };
        services.openGameEventScreen = [this](const configs::GameEventData& opened) { shown.push_back("event " + opened.assetName); };
        services.openMapTutorial = [this](const std::shared_ptr<configs::SceneData>& scene) {
            shown.push_back(scene ? "map tutorial to a scene" : "map tutorial");
            return korv::Task<TutorialResult>::FromResult(TutorialResult::Finished);
        };
        tailor = &world.w.LoadScreen<ClothingCraftScreen>("Tailor");
        patternShop = &world.w.LoadScreen<ClothingShopScreen>("Pattern shop");
    }

    ClothingSetWorld world;
    std::shared_ptr<configs::ClothingData> clothing;
    std::shared_ptr<configs::GameEventData> event;
    ClothingCraftScreen* tailor = nullptr;
    ClothingShopScreen* patternShop = nullptr;
    std::vector<std::string> shown;
};

// Whether the text is the key K (or K bound to an argument).
template <class K>
bool IsKey(const korv::localization::LStringPtr& text, const K& key) {
    const auto* shown = text ? dynamic_cast<const K*>(text->keySource()) : nullptr;
    return shown != nullptr && shown->SameKey(key);
}

// A screen open over the main screen when a navigation starts.
class UnderneathScreen final : public UIScreen<> {};

TEST(ClothingSourceNavigationTest, LockedTooltipNamesTheSourceOrTheTailor) {
    struct Case {
        const char* name;
        Source source;
        bool pattern, tailor;
        // The plain key expected (null: none), or the event's key bound to its caption.
        const Lkey<>* expected;
        bool eventKey = false;
    };
    const Case cases[] = {
        {"a running event", Source::RunningEvent, false, true, nullptr, true},
        {"a shop set with a tailor building", Source::ShopSet, false, true, &ClothesSystem::ClothesPatternShop},
        {"a shop set without a tailor building", Source::ShopSet, false, false, &ClothesSystem::ClothesAtelierNotBuilt},
        {"no source", Source::None, false, true, nullptr},
        {"an owned pattern with a tailor building", Source::ShopSet, true, true, &ClothesSystem::ClothesAtelier},
        {"an owned pattern without a tailor building", Source::None, true, false, &ClothesSystem::ClothesAtelierNotBuilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationWorld n(c.source);
        if (c.pattern) n.world.roleplaying.patterns.push_back(n.clothing);
        if (c.tailor) n.world.BuildTailor();
        ClothesSystem& system = n.world.Start();
        const korv::localization::LStringPtr text = system.GetLockedTooltip(*n.clothing);
        if (c.eventKey) {
            EXPECT_TRUE(IsKey(text, ClothesSystem::ClothesEvent));
        } else if (c.expected == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            EXPECT_TRUE(IsKey(text, *c.expected));
        }
    }
}

// Leading the player to a clothing: with its pattern to the tailor (all screens closed first; the
// map tutorial away from home without a tailor building); a shop set opens the pattern shop over
// the open screens with a tailor building; a running event opens its screen after closing the
// screens; without a source nothing happens.
TEST(ClothingSourceNavigationTest, GoingToTheSource) {
    enum class Opens { Nothing, Tailor, PatternShop, Shown };
    struct Case {
        const char* name;
        Source source;
        bool pattern, tailor;
        Opens opens;
        bool screensClosed;
        std::vector<std::string> shown = {};
    };
    const Case cases[] = {
        {"an owned pattern goes to the tailor", Source::None, true, true, Opens::Tailor, true},
        {"an owned pattern without a tailor building runs the tutorial", Source::None, true, false, Opens::Shown, true, {"map tutorial"}},
        {"a shop set opens the pattern shop over the screens", Source::ShopSet, false, true, Opens::PatternShop, false},
        {"a shop set without a tailor building closes the screens and runs the tutorial", Source::ShopSet, false, false, Opens::Shown,
         true, {"map tutorial"}},
        {"a running event opens its screen", Source::RunningEvent, false, true, Opens::Shown, true, {"event event"}},
        {"no source does nothing", Source::None, false, true, Opens::Nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationWorld n(c.source);
        if (c.pattern) n.world.roleplaying.patterns.push_back(n.clothing);
        if (c.tailor) n.world.BuildTailor();
        ClothesSystem& system = n.world.Start();
        // A screen open over the main screen before the navigation starts.
        n.world.w.LoadScreen<UnderneathScreen>("Underneath");
        (void)UIScreen<>::ShowRaw<UnderneathScreen>();
        n.world.w.Frames(5);
        korv::Task<void> going = system.GoToClothingSource(n.clothing);
        n.world.w.Frames(8);
        EXPECT_EQ(ScreenController::Instance()->HasInStack<UnderneathScreen>(), !c.screensClosed);
        EXPECT_EQ(n.tailor->visible(), c.opens == Opens::Tailor);
        EXPECT_EQ(n.patternShop->visible(), c.opens == Opens::PatternShop);
        EXPECT_EQ(n.shown, c.shown);
        const bool waits = c.opens == Opens::Tailor || c.opens == Opens::PatternShop;
        EXPECT_EQ(going.IsCompleted(), !waits) << "a screen's way completes when it closes";
        if (c.opens == Opens::Tailor) n.tailor->Close();
        if (c.opens == Opens::PatternShop) n.patternShop->Close();
        n.world.w.Frames(5);
        EXPECT_TRUE(going.IsCompleted());
        if (UnderneathScreen* open = ScreenController::Instance()->GetScreenNow<UnderneathScreen>()) open->Close();
        n.world.w.Frames(5);
        n.world.PlayAll();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
