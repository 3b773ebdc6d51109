#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_set_event.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/kernel/local_storage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/world_objects/world_object_services.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client::testing {

// The obstacle world with the Roleplaying and PlayerMap modules, a female avatar, coins, a
// clothing shop whose sets the test adds (times relative to the clock's start), a tailor building
// config the test may place on the map, a game clock the test moves, and recorders of the HUD side
// list. Queued automatic pop-ups stay queued (the main screen does not take them) so the test can
// read the queue. Requests are answered by PlayNext, through the shared rules.
class ClothingSetWorld {
public:
    static constexpr std::int32_t kStart = 1'000'000;

    ClothingSetWorld() {
        // The price checks refuse while no initialisation has run.
        if (korv::SharedInitialization::initId() == 0) korv::SharedInitialization::DispatchInitializationEvent();
        UserGlobal::EnsureEnoughInProgress = 0;
        LocalStorage::Clear();
        w.profile.Add(roleplaying);
        w.profile.Add(map);
        roleplaying.character = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female,
                                                                      configs::AvatarBody::Modification::White);
        w.profile.inventory.level = 10;
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 1000;
        UserGlobal::Screens().cashSpendConfirmEnabled = [] { return false; };
        shop = configs::testing::MakeItem<configs::ClothingShop>(0xC10, "clothing shop");
        tailor = configs::testing::MakeItem<configs::PlayerEntityData>(0xC20, "tailor");
        shop->craftBuilding = tailor;
        shop->clothingSetCooldown = korv::Duration::Days(1);
        WorldObjectServices& services = WorldObjectServices::Current();
        services.addTemporaryEvent = [this](std::shared_ptr<ITemporaryEvent> event) { hud.push_back(std::move(event)); };
        services.removeTemporaryEvent = [this](const std::shared_ptr<ITemporaryEvent>& event) {
            std::erase(hud, event);
            ++removed;
        };
        TestMainScreen::acceptsAutoScreens = false;
        AutoScreens::ShowLaterQueue.clear();
    }
    ~ClothingSetWorld() {
        AutoScreens::ShowLaterQueue.clear();
        TestMainScreen::acceptsAutoScreens = true;
        if (ClothesSystem* system = ClothesSystem::Instance()) system->Dispose();
        LocalStorage::Unload();
    }
    ClothingSetWorld(const ClothingSetWorld&) = delete;
    ClothingSetWorld& operator=(const ClothingSetWorld&) = delete;

    std::shared_ptr<configs::ClothingData> Clothing(std::int32_t id, bool pattern = true) {
        auto clothing = configs::testing::MakeItem<configs::ClothingData>(id, "clothing " + std::to_string(id));
        clothing->requirePattern = pattern;
        items.push_back(clothing);
        return clothing;
    }
    // A set from the clock's start plus `starts` to plus `ends`, selling the clothes for 10 coins.
    void Set(std::int32_t starts, std::int32_t ends, const std::vector<std::shared_ptr<configs::ClothingData>>& clothes) {
        configs::ClothingShopSet set;
        set.starts = korv::Timestamp(kStart + starts);
        set.ends = korv::Timestamp(kStart + ends);
        for (const auto& clothing : clothes) set.entries.push_back({clothing, configs::ItemStack::Money(10)});
        set.collectionRewards = {configs::ItemStack::Money(50)};
        shop->shopSets.push_back(set);
    }
    const configs::ClothingShopSet& SetAt(std::size_t index) const { return shop->shopSets.at(index); }
    // The tailor building on the home map.
    void BuildTailor() {
        auto object = std::make_shared<configs::PlayerMapObject>();
        object->id = tailor->itemId;
        map.objects.Set(SceneId{-7}, object);
    }
    // Loads the catalogue and creates the clothes system anew (its Init updates the set event).
    ClothesSystem& Start() {
        std::vector<std::shared_ptr<korv::GameItemBase>> all{w.entities.world.home, w.entities.world.lagoon, shop, tailor};
        all.insert(all.end(), items.begin(), items.end());
        w.entities.world.configs->Reload(all);
        return Restart();
    }
    // Creates the clothes system anew over the loaded catalogue.
    ClothesSystem& Restart() {
        System<ClothesSystem>::CreateSystem();
        ClothesSystem::Instance()->Init();
        return *ClothesSystem::Instance();
    }
    // Moves the clock to its start plus `offset` and runs a frame, so waiting callbacks run.
    void At(std::int32_t offset) {
        clock.Set(kStart + offset);
        w.Frames(2);
    }
    // Plays every pending request through the shared rules, letting the flows resume between.
    void PlayAll() {
        while (!w.sender->pending.empty()) {
            w.PlayNext();
            w.Frames(2);
        }
    }
    template <class T>
    std::size_t SentCount() const {
        return w.Sent<T>().size();
    }
    // Whether the queue of automatic pop-ups holds a popup of type T.
    template <class T>
    static bool Queued() {
        for (const auto& screen : AutoScreens::ShowLaterQueue) {
            if (dynamic_cast<T*>(screen.get()) != nullptr) return true;
        }
        return false;
    }
    // Builds screen T as its scene file does: `parts` first, then the component read over them,
    // in a table scene of its own registered as the screen's loaded scene.
    template <class T>
    T& Screen(const std::string& name, const std::function<void(T&, engine::core::SceneObject&)>& parts = {}) {
        engine::core::ObjectTable& table = w.entities.world.table();
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        table.SetRootScene(scene);
        engine::core::SceneObject& object = table.Create(name);
        T& screen = object.AttachUnread(std::make_unique<T>(), &engine::content::detail::CopyDescribed<T>,
                                        &engine::content::detail::RemapDescribed<T>);
        if (parts) parts(screen, object);
        table.FinishRead(object, object.ActiveSelf(), {&screen});
        table.SetRootScene(previous);
        GUIProvider::HandleLoadedScene<T>(scene);
        return screen;
    }

    ObstacleWorld w;
    TestGameClock clock{w.profile, kStart};
    modules::Roleplaying roleplaying;
    modules::PlayerMap map;
    std::shared_ptr<configs::ClothingShop> shop;
    std::shared_ptr<configs::PlayerEntityData> tailor;
    std::vector<std::shared_ptr<korv::GameItemBase>> items;
    std::vector<std::shared_ptr<ITemporaryEvent>> hud;
    int removed = 0;
};

}  // namespace tamrows::client::testing
