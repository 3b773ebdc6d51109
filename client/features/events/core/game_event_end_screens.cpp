/*
 * Fills and closes the two screens at either end of an event: the enter screen, with its countdown
 * and a text addressed to the player, and the completed screen, with the uncollected awards. Each
 * Show hands its data to ShowRaw in a callback that calls SetData on the screen. On the completed
 * screen `fake` carries state between calls: SetData makes the reservation, and Close passes it to
 * the flying icons or disposes it. The registration functions at the end make both types known to
 * reflection and to the content system.
 */
#include <memory>
#include <utility>
#include <vector>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_completed_screen.h"
#include "client/features/events/core/game_event_enter_screen.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/resource_fake_system.h"
#include "client/world_objects/shop/shop_system.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The player's nick, or the default name while it is empty.
korv::localization::LStringPtr EnterScreenPlayerName() {
    // The nick goes in as literal text, while the default name stays a localisation key. Without a
    // current profile the default is used too.
    if (korv::Profile* profile = korv::Profile::current()) {
        const auto& roleplaying = profile->GetModule<modules::Roleplaying>(true);
        if (roleplaying.nick.has_value() && !roleplaying.nick->empty()) return korv::localization::LString::FromText(*roleplaying.nick);
    }
    return std::make_shared<korv::localization::Lkey<>>(modules::Roleplaying::DefaultName);
}

}  // namespace

// ---- GameEventEnterScreen ----

korv::localization::StaticKeyClass GameEventEnterScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    // The registration below passes this function on, not its result. A further static key of the
    // screen is listed only if it is added to `fields`.
    korv::localization::StaticKeyClass type;
    type.name = "GameEventEnterScreen";
    type.fields = {StaticKeyField::Key("DescriptionFairyTale", DescriptionFairyTale)};
    return type;
}

GUIPromise<GameEventEnterScreen> GameEventEnterScreen::Show(std::shared_ptr<GameEventBehaviour> gameEvent, AssetReferenceScene skin) {
    // Only a valid skin becomes the layout; otherwise the pointer stays null and the choice is
    // left to ShowRaw.
    std::shared_ptr<const AssetReference<>> layout;
    if (skin.IsValid()) layout = std::make_shared<AssetReferenceScene>(std::move(skin));
    return ShowRaw<GameEventEnterScreen>(
        [gameEvent = std::move(gameEvent)](GameEventEnterScreen& screen) { screen.SetData(gameEvent); }, std::move(layout));
}

void GameEventEnterScreen::OnCreated() {
    UIScreen<>::OnCreated();
    go_.Listen(goButton, [this] { GoClick(); });
}

void GameEventEnterScreen::SetData(std::shared_ptr<GameEventBehaviour> behaviour) {
    gameEvent = std::move(behaviour);
    if (LText* shown = timer.Get(); shown != nullptr && gameEvent != nullptr) {
        // The timer's callback may run after the screen is gone, so it holds an ObjectRef and
        // looks the screen up at that moment; a captured `this` could dangle. The opened() test
        // keeps it from closing a screen that is no longer open.
        const engine::core::ObjectRef<GameEventEnterScreen> self(this);
        shown->SetText(LocalizationUtils::TimeLeftString(gameEvent->timeEnd(), [self] {
            if (GameEventEnterScreen* screen = self.Get(); screen != nullptr && screen->opened()) screen->Close();
        }));
    }
    if (LText* shown = description.Get()) shown->SetText(DescriptionFairyTale[EnterScreenPlayerName()]);
}

void GameEventEnterScreen::GoClick() { AwaitableExtensions::Eat(DoGo(engine::core::ObjectRef<GameEventEnterScreen>(this))); }

korv::Task<void> GameEventEnterScreen::Tutorial() { co_return; }

// The screen is closed from inside this task, so it is reached through an ObjectRef, which may
// turn out empty, and not through `this`. The lock lives in the coroutine's frame and is released
// when the body ends.
korv::Task<void> GameEventEnterScreen::DoGo(engine::core::ObjectRef<GameEventEnterScreen> self) {
    ScreenLockScope lock;
    if (GameEventEnterScreen* screen = self.Get()) screen->Close();
    // The time-pressing kind's travel to its expedition's first scene joins here with that kind.
    co_return;
}

// ---- GameEventCompletedScreen ----

GUIPromise<GameEventCompletedScreen> GameEventCompletedScreen::Show(std::shared_ptr<configs::GameEventData> gameEvent,
                                                                    const configs::GameEventCompletionResponse& response) {
    // The response is copied here, so the caller's object need not outlive the call.
    Data data{std::move(gameEvent), response};
    return ShowRaw<GameEventCompletedScreen>([data = std::move(data)](GameEventCompletedScreen& screen) { screen.SetData(data); });
}

void GameEventCompletedScreen::OnCreated() {
    UIScreen<>::OnCreated();
    uncollectedRewards.InitOnCreate();
}

void GameEventCompletedScreen::SetData(Data data) {
    // A second SetData on the same screen must end the earlier reservation first, or the HUD
    // counters would go on holding back the old rewards.
    if (fake) fake->Dispose();
    fake.reset();
    if (LText* shown = header.Get()) {
        shown->SetText(data.gameEvent != nullptr ? std::make_shared<korv::localization::Lkey<>>(data.gameEvent->caption) : nullptr);
    }
    const std::vector<configs::ItemStack>& uncollected = data.response.uncollectedAwards;
    if (engine::core::SceneObject* container = uncollectedRewardsContainer.Get()) container->SetActive(!uncollected.empty());
    std::vector<configs::ItemStack> merged;
    // Two lists of the response are at work: the screen shows uncollectedAwards, while the
    // reservation covers rewards and is made only when both are non-empty. Otherwise `fake` stays
    // null and Close has nothing to fly.
    if (!uncollected.empty()) {
        configs::AddMerged(merged, uncollected);
        ShopSystem::MarkAsNewShopItems(merged);
        // The HUD counters leave the rewards out until their icons land.
        if (!data.response.rewards.empty()) fake = std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(data.response.rewards));
    }
    // Called with an empty list as well, so that what an earlier SetData listed does not stay
    // behind.
    uncollectedRewards.SetData(merged);
}

void GameEventCompletedScreen::Close() {
    // The field is emptied before anything else happens, so a second Close while the icons are
    // still flying finds no reservation and neither spawns the rewards again nor disposes it under
    // them.
    if (std::shared_ptr<ResourceFake> reservation = std::exchange(fake, nullptr)) {
        uncollectedRewards.SpawnRewards(reservation);
        // No icon took the reservation (nothing listed, or no HUD to fly to): it ends here.
        if (reservation->GetRefCount() == 0) reservation->Dispose();
    }
    UIScreen<>::Close();
}

// ---- Registration ----

void RegisterGameEventEndScreensReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<GameEventEnterScreen>("GameEventEnterScreen", "tamrows::client::GameEventEnterScreen")
        .StaticKeys(StaticLocalization::PassOver(&GameEventEnterScreen::KeyClass));
    registrar.Type<GameEventCompletedScreen>("GameEventCompletedScreen", "tamrows::client::GameEventCompletedScreen");
}

// Uses the same short names as the reflection registration above, so a rename has to be made in
// both.
void RegisterGameEventEndScreenTypes(engine::content::ContentTypes& types) {
    types.Component<GameEventEnterScreen>("GameEventEnterScreen");
    types.Component<GameEventCompletedScreen>("GameEventCompletedScreen");
}

}  // namespace tamrows::client
