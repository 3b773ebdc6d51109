/*
 * Keeps the home HUD in step with the profile: it shows or hides buttons, marks, counters and
 * timers and passes clicks on to other features. Listeners on modules, resources, collections and
 * events lead to update methods that recompute their parts from the current state instead of
 * applying a difference. Many calls into other features run through a wrapper that logs an
 * exception and answers with a default, so one failing feature leaves the rest of the HUD working.
 * Opening installs the fly-target provider and the resource and collection listeners, and closing
 * or destroying takes them back. A shared alive flag is cleared at teardown, and the click, event,
 * collection and fly-target callbacks test it before they touch the screen.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/hud/main_screen.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/screens/home/hud/inventory_screen.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/world_objects/home/gazebo_entity_behaviour.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/world/game_scene_home.h"
#include "client/world/world_camera_controller.h"
#include "client/world/world_controller.h"
#include "client/world_objects/explosives/dynamite_behaviour.h"
#include "client/world_objects/shop/shop_system.h"
#include "client/world_objects/world_object_services.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/orderboard.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/requirement.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;
using korv::localization::LStringPtr;

LStringPtr Text(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

void LogError(const std::string& text) { korv::Logger::Current().LogError("[MainScreen] " + text); }

// Runs a slot of another feature; a throwing one is logged and answers `fallback`.
template <class F>
auto Ask(const char* what, F&& slot) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    try {
        // The slot is called inside the try, so an empty std::function lands in the catch too,
        // through std::bad_function_call.
        return slot();
    } catch (const std::exception& error) {
        LogError(std::string(what) + " failed: " + error.what());
        // The default is the value-initialised result: false for a mark, null for a pointer, an
        // empty optional for a collection. Callers that negate the answer therefore get true on
        // failure.
        if constexpr (!std::is_void_v<R>) return R{};
    }
}

// A profile module when the current profile has one.
template <class T>
T* ModuleOrNull() {
    // A missing profile and a throwing module lookup both come out as null, without a log entry.
    // Callers treat null as "not available yet" and hide the part concerned.
    try {
        if (korv::Profile::current() == nullptr) return nullptr;
        return &korv::Module<T>::InstanceReadonly();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Missing config data and a requirement that throws both count as not met, so the button that
// depends on it stays hidden.
bool RequirementMet(const IHasPrerequisites* data) {
    if (data == nullptr) return false;
    try {
        return data->requirement().met();
    } catch (const std::exception&) {
        return false;
    }
}

bool NpeMet(configs::NewPlayerExperienceProgression step) {
    try {
        return Requirement::NpeRequirement(step).met();
    } catch (const std::exception&) {
        return false;
    }
}

bool AtHome() {
    WorldController* world = WorldController::Instance();
    // dynamic_cast of a null scene gives null, so having no current scene also counts as not being
    // at home.
    return world != nullptr && dynamic_cast<GameSceneHome*>(world->currentScene()) != nullptr;
}

// Some order of the board has its cooldown passed and every item it asks for at hand.
bool SomeOrderReady() {
    auto* board = ModuleOrNull<modules::Orderboard>();
    if (board == nullptr) return false;
    // Reading the profile without a null test relies on the board found above, since ModuleOrNull
    // gives null when there is no profile.
    const korv::Timestamp now = korv::Profile::current()->time();
    for (const std::shared_ptr<Order>& order : board->GetOrders()) {
        // The comparison is inclusive: an order whose cooldown ends exactly now is ready. The
        // first ready order ends the search.
        if (order != nullptr && order->cooldown <= now && UserGlobal::Enough(std::span<const configs::ItemStack>(order->required))) return true;
    }
    return false;
}

// Returns a reference to the static pointer so that callers can assign through it.
MainScreen*& Open() {
    static MainScreen* open = nullptr;
    return open;
}

}  // namespace

korv::localization::StaticKeyClass MainScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "MainScreen";
    type.fields = {StaticKeyField::Key("ExitGameHeader", ExitGameHeader), StaticKeyField::Key("ExitGameMessage", ExitGameMessage),
                   StaticKeyField::Key("NoQuestHeader", NoQuestHeader), StaticKeyField::Key("NoQuestMessage", NoQuestMessage),
                   StaticKeyField::Key("NoQuestMessageSeparate", NoQuestMessageSeparate)};
    return type;
}

MainScreen::MainScreen() = default;

// Repeats the part of OnDestroying that outside code depends on, for a screen deleted without that
// call. Running both is harmless because UninstallFlyTargets returns at once when nothing is
// installed.
MainScreen::~MainScreen() {
    *alive_ = false;
    UninstallFlyTargets();
}

// Follows the fly targets: InstallFlyTargets sets it and UninstallFlyTargets clears it, so a
// screen that was created but not opened is not returned.
MainScreen* MainScreen::Current() { return Open(); }

GUIPromise<MainScreen> MainScreen::Show() { return UIScreen<>::ShowRaw<MainScreen>(); }

void MainScreen::OnCreated() {
    // The event subscription made in OnActivate goes through this member and tests it for being
    // empty, so assigning another function changes what an event change does.
    refreshEvents = [this] { RefreshEvents(); };
    UIScreen<>::OnCreated();
    // Inventory and relations changes take the full Refresh, because the relations marks depend on
    // both: party times come from the relations, affordable prices from the inventory.
    OnChangeWhenActive<Inventory>([this] { Refresh(); });
    OnChangeWhenActive<modules::Expedition>([this] { UpdateExpedition(); });
    OnChangeWhenActive<modules::GameEvents>([this] { UpdateExpedition(); });
    OnChangeWhenActive<modules::DailyQuests>([this] { UpdateDailyWidget(); });
    OnChangeWhenActive<modules::PlayerMap>([this] { UpdateWidgetsInventory(); });
    OnChangeWhenActive<modules::Relations>([this] { Refresh(); });
    if (engine::ui::SpriteImage* portrait = avatarIcon.Get(); portrait != nullptr && AvatarView::sprites.playerAvatarSprite) {
        if (const engine::render::Sprite* sprite = Ask("The player's portrait", AvatarView::sprites.playerAvatarSprite)) {
            // Reached only with a non-null sprite; otherwise the image keeps the picture it
            // already has.
            portrait->sprite = sprite;
        }
    }
    BindButtons();
    // The callback captures nothing of the screen and so needs no alive test. The subscription is
    // dropped in OnDestroying, not in OnClose, and thus outlasts a close.
    offerwall_ = Ask("The offer wall", [] {
        return HomeServices::Current().onOfferwallAvailable(
            [](bool) { korv::Logger::Current().Log("Offerwall available changed "); });
    });
}

void MainScreen::OnDestroying() {
    *alive_ = false;
    UninstallFlyTargets();
    // OnClose clears the flag after removing the listener, so the removal here takes effect only
    // for a screen destroyed while still open.
    if (resourcesSubscribed_) {
        if (ResourceFakeSystem* fakes = ResourceFakeSystem::Instance()) fakes->RemoveResourcesChanged(resourcesChanged_);
        resourcesSubscribed_ = false;
    }
    clicks_.clear();
    eventsChanged_ = {};
    offerwall_.reset();
    collectionsChanged_.reset();
    UIScreen<>::OnDestroying();
}

void MainScreen::BindButtons() {
    const auto bind = [this](const Ref& ref, void (MainScreen::*handler)()) {
        engine::core::SceneObject* object = ref.Get();
        if (object == nullptr) return;
        engine::ui::Button* button = object->Get<engine::ui::Button>();
        // A scene object without a Button gets one here, so the scene may reference plain objects.
        // A reference that is not set is skipped.
        if (button == nullptr) button = &object->Add<engine::ui::Button>();
        std::weak_ptr<bool> alive = alive_;
        clicks_.push_back(button->onClick.AddListener([this, alive, handler] {
            // Two cases are told apart: the lock fails once the screen and its flag are gone, and
            // a false flag means teardown has begun though the object still exists. The held
            // pointer also keeps the flag readable while the handler runs.
            const auto held = alive.lock();
            if (!held || !*held) return;
            (this->*handler)();
        }));
    };
    bind(avatarButton, &MainScreen::EditAvatar);
    bind(orderboardButton, &MainScreen::ClickOrderboard);
    bind(shopButton, &MainScreen::ClickShop);
    bind(dailyQuestButton, &MainScreen::ClickDailyQuest);
    bind(settingsButton, &MainScreen::SettingsClick);
    bind(dynaButton, &MainScreen::ClickDynamite);
    bind(pendingGiftsButton, &MainScreen::ClickGifts);
    bind(inventoryButton, &MainScreen::ClickInventory);
    bind(collectionButton, &MainScreen::ClickCollection);
    bind(relationsButton, &MainScreen::ClickRelations);
    bind(mapButton, &MainScreen::ClickMap);
    bind(tamrowerBonusButton, &MainScreen::ClickTamrowerBonus);
    bind(newsIcon, &MainScreen::ClickNews);
}

// Counterpart of OnClose: what is installed here is taken back there.
korv::Task<void> MainScreen::OnOpen() {
    InstallFlyTargets();
    if (ResourceFakeSystem* fakes = ResourceFakeSystem::Instance()) {
        // The action is kept in a member because removal has to be given the same one.
        resourcesChanged_ = Action::Of<&MainScreen::UpdateWidgetsResources>(this);
        fakes->AddResourcesChanged(resourcesChanged_);
        // Set only when the listener was really added, so that a close without the resource system
        // does not try to remove it.
        resourcesSubscribed_ = true;
    }
    std::weak_ptr<bool> alive = alive_;
    collectionsChanged_ = Ask("The collections' listener", [this, alive] {
        return HomeServices::Current().onCollectionsChanged([this, alive](bool notify) {
            const auto held = alive.lock();
            if (held && *held) CollectionsChanged(notify);
        });
    });
    // The listeners above report later changes, so the present state is computed once by hand. The
    // call also rebuilds the event lists and the collection button.
    UpdateWidgetsResources();
    return UIScreen<>::OnOpen();
}

korv::Task<void> MainScreen::OnClose() {
    if (resourcesSubscribed_) {
        // The resource system is looked up again rather than remembered, since it may be gone by
        // now.
        if (ResourceFakeSystem* fakes = ResourceFakeSystem::Instance()) fakes->RemoveResourcesChanged(resourcesChanged_);
        resourcesSubscribed_ = false;
    }
    collectionsChanged_.reset();
    UninstallFlyTargets();
    return UIScreen<>::OnClose();
}

void MainScreen::InstallFlyTargets() {
    // A second install would store this screen's own provider as the previous one, and
    // uninstalling would then put it back instead of removing it.
    if (flyTargetsInstalled_) return;
    PresentationServices& services = PresentationServices::Current();
    previousFlyTargets_ = services.flyTargets;
    std::weak_ptr<bool> alive = alive_;
    // Fly targets are asked for through this slot at any later time; once the screen is torn down
    // the provider answers null instead of a dead pointer.
    services.flyTargets = [this, alive]() -> IItemFlyTargets* {
        const auto held = alive.lock();
        return held && *held ? this : nullptr;
    };
    flyTargetsInstalled_ = true;
    Open() = this;
}

void MainScreen::UninstallFlyTargets() {
    if (!flyTargetsInstalled_) return;
    // Without an earlier provider the slot gets one that returns null, so it can still be called
    // after the screen has gone.
    PresentationServices::Current().flyTargets =
        previousFlyTargets_ ? previousFlyTargets_ : [] { return static_cast<IItemFlyTargets*>(nullptr); };
    previousFlyTargets_ = nullptr;
    flyTargetsInstalled_ = false;
    // Cleared only while it names this screen, so another one that has registered itself since
    // then stays registered.
    if (Open() == this) Open() = nullptr;
}

void MainScreen::FirstRefresh() {
    ShowPart(inviteFriendWidget, false);
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    // The scene may be null, when there is no world or no current scene, and is passed on as such.
    Ask("The collection nodes' scene change", [scene] { HomeServices::Current().collectionNodesSceneChanged(scene); });
    ShowPart(puzzlesButton, false);
    UIScreen<>::FirstRefresh();
}

// Covers the inventory and relations parts; the daily-quest marks and the scene timer have their
// own listeners from OnCreated.
void MainScreen::Refresh() {
    UIScreen<>::Refresh();
    UpdateWidgetsInventory();
    UpdateWidgetsRelations();
}

korv::Task<void> MainScreen::OnActivate(bool push) {
    HomeServices& home = HomeServices::Current();
    if (WorldController* world = WorldController::Instance()) world->cameraController.RestoreZoomLevel();
    // The subscription lasts from activation to deactivation, where it is replaced by an empty
    // one.
    eventsChanged_ = TemporaryEventSystem::Current().changed.Subscribe([alive = std::weak_ptr<bool>(alive_), this] {
        const auto held = alive.lock();
        if (held && *held && refreshEvents) refreshEvents();
    });
    if (MainScreenQuestList* quests = questList.Get()) quests->Refresh();
    // Catches up on event changes that happened while the screen was not subscribed.
    RefreshEvents();
    // 3. The bank's mark.
    const bool bankUnopened = !Ask("The bank's last opening", [] { return LastScreenOpenTimer::IsCurrentDay("BankScreen"); });
    // The sources are asked in turn and the first true one ends the chain, so the later slots run
    // only when the earlier ones said no.
    ShowPart(bankBundlesExcMark, bankUnopened || Ask("The bank's new bundles", home.hasNewBankBundles) ||
                                     Ask("The roulette placement", home.roulettePlacementActive));
    // 4. The avatar's mark.
    ShowPart(avatarExcMark, Ask("The avatar mark", home.avatarMark));
    // 5. News and settings.
    ShowPart(newsIcon, Ask("The news", home.hasNewNews));
    ShowPart(settingsExcMark, Ask("The support chat", home.hasNewSupportConversations) ||
                                  Ask("The sign-in indication", home.shouldShowLogInIndication));
    // 6. The secondary energy.
    const modules::Expedition* expedition = ModuleOrNull<modules::Expedition>();
    // Without the expedition module the secondary energy stays hidden.
    ShowPart(energyAlt, expedition != nullptr && expedition->IsEnergyTypeUseful(configs::EnergyType::Secondary));
    // 7.
    ShowPart(puzzlesExcMark, false);
    // The negation again decides the failure case: a failed test leaves the avatar button visible.
    ShowPart(avatarButton, !Ask("The new-player test", home.newPlayerExperienceActive));
    return UIScreen<>::OnActivate(push);
}

korv::Task<void> MainScreen::OnDeactivate(bool pop) {
    ShowPart(inviteFriendWidget, false);
    ScreenController* controller = ScreenController::Instance();
    // Null when no screen is being pushed, for instance without a controller; the tooltips are
    // then closed.
    UIScreen<>* pushed = controller != nullptr ? controller->pushingScreen() : nullptr;
    // The tooltips survive when the arriving screen is the not-enough-resources popup, a cash
    // confirmation or the bank. For another one, such as the map, they are closed. The cast comes
    // first, so the slot is not asked about the popup.
    const bool keepTooltips =
        pushed != nullptr && (dynamic_cast<NotEnoughResourcesPopup*>(pushed) != nullptr ||
                              Ask("The cash confirmation or bank check",
                                  [pushed] { return HomeServices::Current().isCashConfirmationOrBank(*pushed); }));
    if (!keepTooltips) {
        if (WorldController* world = WorldController::Instance()) world->CloseTooltips();
    }
    eventsChanged_ = {};
    return UIScreen<>::OnDeactivate(pop);
}

void MainScreen::RefreshEvents() {
    TemporaryEventSystem& events = TemporaryEventSystem::Current();
    RefreshEvents(events.GetVisibleEvents(), events.specialIconProviders());
}

void MainScreen::RefreshEvents(const std::vector<std::shared_ptr<ITemporaryEvent>>& visible,
                               const std::vector<std::shared_ptr<ISpecialIconProvider>>& providers) {
    ShowPart(cashCoupon, Ask("The coupon offers", HomeServices::Current().couponOfferRunning));
    // The lists are members that are emptied and refilled on each call, and they keep the order of
    // the visible events.
    listRight.clear();
    listCarousel1.clear();
    listCarousel2.clear();
    std::shared_ptr<ITemporaryEvent> dailyEvent;
    for (const std::shared_ptr<ITemporaryEvent>& event : visible) {
        if (!event) continue;
        switch (event->listTarget()) {
            case configs::TemporaryEventListTarget::OfferCarouselMain: listCarousel1.push_back(event); break;
            case configs::TemporaryEventListTarget::OfferCarouselSecond: listCarousel2.push_back(event); break;
            case configs::TemporaryEventListTarget::RightList: listRight.push_back(event); break;
            default:
                // Events for other targets matter only if they are the daily offer. Should several
                // qualify, the last one wins, as there is a single view for it.
                if (HomeServices::Current().isDailyOffer(*event)) dailyEvent = event;
                break;
        }
    }
    offersList.SetData(listRight);
    if (OfferCarousel* first = carousel1.Get()) first->SetData(listCarousel1);
    if (OfferCarousel* second = carousel2.Get()) second->SetData(listCarousel2);
    if (SideBarIconView* dailyView = daily.Get()) {
        // Without a daily offer the view is switched off and keeps its old data, which is replaced
        // before the next use.
        dailyView->Owner().SetActive(dailyEvent != nullptr);
        if (dailyEvent) dailyView->SetData(dailyEvent);
    }
    engine::core::SceneObject* container = customWidgetOffersContainer.Get();
    if (container == nullptr) return;
    for (const std::shared_ptr<ISpecialIconProvider>& provider : providers) {
        if (!provider) continue;
        CustomizableMainScreenIcon* icon = nullptr;
        // Handled by hand instead of through Ask so that a failing provider is skipped while the
        // remaining ones still get their turn.
        try {
            icon = provider->SpawnSpecialIcon(*container);
        } catch (const std::exception& error) {
            LogError(std::string("A special icon failed: ") + error.what());
            continue;
        }
        if (icon == nullptr) continue;
        icon->Refresh();
        // A provider may hand back an icon that is already held. It is then refreshed but not
        // added again, which keeps the list from growing with each refresh.
        const bool known = std::any_of(customIcons.begin(), customIcons.end(),
                                       [icon](const engine::core::ObjectRef<CustomizableMainScreenIcon>& held) { return held.Get() == icon; });
        if (!known) customIcons.emplace_back(icon);
    }
}

void MainScreen::UpdateWidgetsInventory() {
    // Guards the time between the start of teardown and the deletion of the object, when a
    // listener may still call in.
    if (!*alive_) return;
    const bool atHome = AtHome();
    ShowPart(dailyQuestButton, RequirementMet(configs::DailyQuestsData::Instance().get()));
    ShowPart(shopButton, atHome);
    // Needs both conditions: the new-player step has to be reached, and the board is offered only
    // in the home scene.
    ShowPart(orderboardButton, atHome && NpeMet(configs::NewPlayerExperienceProgression::Orderboard));
    ShowPart(orderBoardExcMark, Ask("The order board's orders", [] { return SomeOrderReady(); }));
    ShowPart(shopExcMark, Ask("The shop's new items", [] { return ShopSystem::HaveNewShopItems(); }));
    // The module test comes first, so the gifts are not looked up while the profile has no player
    // map.
    ShowPart(pendingGiftsButton, ModuleOrNull<modules::PlayerMap>() != nullptr && Ask("The gifts", [] { return GiftsScreen::HaveAnyGifts(); }));
    const configs::ExchangeCollectionData* exchange = configs::ExchangeCollectionData::Instance().get();
    // ClickInventory hides this mark; the next run of this method shows it again if a collection
    // can still be collected.
    ShowPart(exchangeCollectionExcMark,
             exchange != nullptr && Ask("The exchange collections", [exchange] { return exchange->CanCollectAnyCollection(); }));
    ShowPart(tamrowerBonusButton, RequirementMet(configs::TamrowerBonusData::Instance()));
    ShowPart(mapButton, NpeMet(configs::NewPlayerExperienceProgression::Map));
}

void MainScreen::UpdateWidgetsResources() {
    if (!*alive_) return;
    const configs::DynamiteConfig* config = configs::DynamiteConfig::Instance();
    std::int32_t count = 0;
    if (config != nullptr && config->dynamite != nullptr) {
        // A failed count reads as 0, so the button then depends on the prerequisite and the flag
        // alone.
        count = Ask("The dynamite count", [config] { return UserGlobal::InventoryCount(*config->dynamite, true); });
    }
    bool prerequisite = false;
    if (config != nullptr && config->prerequisite != nullptr) {
        try {
            prerequisite = Requirement::ExpeditionNode(config->prerequisite.get(), false).met();
        } catch (const std::exception&) {
            prerequisite = false;
        }
    }
    const ProfileExtra* extra = ModuleOrNull<ProfileExtra>();
    const bool flag = extra != nullptr && extra->HasFlag(ProfileFlag::DynamiteUnlocked);
    // Any of the three is enough. With the flag set and a count of 0 the button shows without a
    // number and with the buy button; with a count of 3 it shows "3" and no buy button. Because of
    // the flag the button stays after the last dynamite is used.
    const bool shown = prerequisite || count > 0 || flag;
    ShowPart(dynaButton, shown);
    if (shown) {
        if (LText* counter = dynaCounter.Get()) {
            counter->Owner().SetActive(count > 0);
            if (count > 0) counter->SetLocale(korv::localization::LString::FromText(std::to_string(count)));
        }
        ShowPart(dynaBuyButton, count == 0);
        // Sent once per screen: the profile takes the flag when the answer comes.
        if (!flag && !dynamiteFlagSent_) {
            // Set before the request goes out, because this method may run again before the answer
            // arrives. It is not reset on failure, so this screen object does not try a second
            // time.
            dynamiteFlagSent_ = true;
            AwaitableExtensions::Eat(SendDynamiteFlag());
        }
    }
    RefreshEvents();
    // False keeps the ribbon quiet: a mere resource change should not announce an updated
    // collection.
    CollectionsChanged(false);
}

// The caller discards this task, so a failure is caught and logged here instead of being passed
// on.
korv::Task<void> MainScreen::SendDynamiteFlag() {
    auto request = std::make_shared<ProfileExtra::SetFlagRequest>();
    request->flag = ProfileFlag::DynamiteUnlocked;
    request->value = true;
    std::string failure;
    try {
        co_await korv::RequestClientExtensions::GetAwaiter(*request);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) LogError("The dynamite flag request failed: " + failure);
}

void MainScreen::CollectionsChanged(bool notify) {
    if (!*alive_) return;
    const std::optional<HomeActiveCollection> collection =
        Ask("The active collection", HomeServices::Current().activeCollection);
    // Empty both when no collection is active and when the query failed; either way the button
    // goes.
    if (!collection) {
        ShowPart(collectionButton, false);
        return;
    }
    if (engine::ui::SpriteImage* icon = collectionIcon.Get()) {
        // The image takes a bare pointer, so the screen keeps the sprite alive in this member for
        // as long as it is displayed.
        collectionSprite_ = collection->icon;
        icon->sprite = collectionSprite_.get();
    }
    ShowPart(collectionButton, true);
    ShowPart(collectionExcMark, collection->canComplete);
    // A collection without a finish time hides the whole timer group, so the timer's old text does
    // not matter.
    ShowPart(collectionTimerGroup, collection->finishTime.has_value());
    if (collection->finishTime) {
        if (LText* timer = collectionTimer.Get()) timer->SetLocale(std::make_shared<LTimeLeft>(*collection->finishTime));
    }
    if (notify) {
        if (NotificationWidget* ribbon = collectionNotification.Get()) {
            ribbon->Show(Text(GlobalKeys::Updated)->ToString(), 5, NotificationColor::Updated);
        }
    }
}

void MainScreen::UpdateWidgetsRelations() {
    if (!*alive_) return;
    const modules::Relations* relations = ModuleOrNull<modules::Relations>();
    // Tested before the requirement: away from home, or without the module, the button is hidden
    // and nothing else is computed.
    if (!AtHome() || relations == nullptr) {
        ShowPart(relationsButton, false);
        return;
    }
    if (!RequirementMet(configs::RelationsData::Instance())) {
        ShowPart(relationsButton, false);
        return;
    }
    ShowPart(relationsButton, true);
    bool canStart = false;
    try {
        canStart = relations->canStartParty();
        // No module need change when the waiting time ends, so the refresh timer is set to the
        // next party time to have the mark recomputed then.
        if (!canStart) refreshTimer().Schedule(relations->nextPartyTime());
    } catch (const std::exception& error) {
        LogError(std::string("The party time failed: ") + error.what());
    }
    ShowPart(relationsExcMark, canStart);
    // Both level-up marks start hidden, so that the early returns below leave no stale one from
    // the previous run.
    ShowPart(upgradeRelationsNotEnoughMark, false);
    ShowPart(upgradeRelationsMark, false);
    // A party that can start takes precedence: its own mark is on and the level-up marks stay off.
    if (canStart) return;
    const configs::RelationsData* data = configs::RelationsData::Instance();
    if (data == nullptr) return;
    for (const GazeboEntityBehaviour::LevelUpPrice& price : GazeboEntityBehaviour::EarnedLevelUps(*relations, *data)) {
        // A level without a price counts as affordable.
        const bool affordable = !price || UserGlobal::Enough(std::span<const configs::ItemStack>(*price));
        ShowPart(upgradeRelationsMark, affordable);
        // The first affordable level settles the upgrade mark, so the remaining ones are not
        // examined.
        if (affordable) return;
        // For a level that is too dear the mark also depends on the event's showIcon setting.
        ShowPart(upgradeRelationsNotEnoughMark, GazeboEntityBehaviour::ShowIconEvent::Get().showIcon);
    }
}

void MainScreen::UpdateDailyWidget() {
    if (!*alive_) return;
    const modules::DailyQuests* daily = ModuleOrNull<modules::DailyQuests>();
    // One completed quest is enough. The null test comes first, so completed() is not called on an
    // entry without an exercise.
    const bool done = daily != nullptr && std::any_of(daily->active.begin(), daily->active.end(), [](const configs::DailyQuestProgress& quest) {
                          return quest.exercise != nullptr && quest.completed();
                      });
    ShowPart(dailyQuestCheckMark, done);
    ShowPart(dailyQuestExckMark, done);
}

void MainScreen::UpdateExpedition() {
    if (!*alive_) return;
    LText* timer = sceneCloseTimer.Get();
    if (timer == nullptr) return;
    const modules::Scenes* scenes = ModuleOrNull<modules::Scenes>();
    // A missing module, scene, progress or token all end in a null token, and the timer is hidden
    // below.
    const configs::SceneProgress* progress =
        scenes != nullptr && scenes->scene != nullptr ? scenes->GetSceneProgress(*scenes->scene) : nullptr;
    const configs::ISceneAccessToken* token = progress != nullptr ? progress->accessToken() : nullptr;
    // The countdown is shown in this one state; in every other state the timer object is switched
    // off, even if a close time exists.
    if (token != nullptr && token->GetState() == configs::ExpeditionState::DeactivatingTimer) {
        timer->Owner().SetActive(true);
        timer->SetLocale(std::make_shared<LTimeLeft>(token->GetCloseTimer()));
    } else {
        timer->Owner().SetActive(false);
    }
}

// Back asks whether to quit instead of closing the screen. The answer is handled inside the
// dialog's task, so its result is dropped here.
void MainScreen::OnBackButtonPress() { AwaitableExtensions::Eat(QuitDialog()); }

korv::Task<bool> MainScreen::QuitDialog() {
    bool quit = false;
    std::string failure;
    try {
        auto p = std::make_shared<MessageBoxPopupParams>(Text(ExitGameMessage), Text(ExitGameHeader));
        p->ok = Text(GlobalKeys::Ok);
        p->cancel = Text(GlobalKeys::Cancel);
        // The first await ends when the popup is up and yields the popup; the second waits for the
        // player's answer. The cast picks the base class whose awaited result is that bool. A null
        // popup counts as "no".
        MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
        if (box != nullptr) quit = co_await static_cast<UIScreen<bool>&>(*box);
        if (quit) Initialization::Services().QuitApplication();
    } catch (const std::exception& error) {
        failure = error.what();
        // The exception may come from the quit call itself, after the player has agreed, so the
        // answer is put back to false.
        quit = false;
    }
    if (!failure.empty()) LogError("The quit dialog failed: " + failure);
    co_return quit && failure.empty();
}

SideBarIconView* MainScreen::GetEventIcon(const std::shared_ptr<ITemporaryEvent>& event) {
    if (!event) return nullptr;
    // Compares by identity, not by content. The search covers offersList, which holds the
    // right-hand list, so an event shown in a carousel or as the daily offer is not found here.
    return offersList.Find([&event](SideBarIconView& view) { return view.temporaryEvent().get() == event.get(); });
}

SideBarIconView* MainScreen::GetEventIcon(const configs::GameItem* data) {
    if (data == nullptr) return nullptr;
    // A failed lookup gives a null event, for which the other overload returns null.
    return GetEventIcon(Ask("The event behaviour", [data] { return HomeServices::Current().eventOfData(*data); }));
}

const configs::GameEventData* MainScreen::RunningEventWhere(const std::function<bool(const configs::GameEventData&)>& isKind) {
    const modules::GameEvents* events = ModuleOrNull<modules::GameEvents>();
    if (events == nullptr) return nullptr;
    for (const auto& [gameEvent, record] : events->events) {
        // The predicate runs only for entries with both parts set and an active state, so it may
        // rely on a valid event. The first match in the container's order is returned.
        if (gameEvent != nullptr && record != nullptr && record->state == configs::GameEventProgressState::Active && isKind(*gameEvent))
            return gameEvent.get();
    }
    return nullptr;
}

// Like the other handlers that go through Ask, this one only forwards: if the target screen
// throws, the error is logged and the HUD stays usable.
void MainScreen::ClickDailyQuest() { Ask("The daily quests screen", HomeServices::Current().showDailyQuests); }
void MainScreen::ClickShop() { Ask("The shop", HomeServices::Current().showShop); }
void MainScreen::ClickMap() { Ask("The map", [] { (void)MapScreen::Show(); }); }
void MainScreen::ClickInventory() {
    // The mark goes at once on the click, without waiting for an inventory change.
    ShowPart(exchangeCollectionExcMark, false);
    Ask("The inventory", [] { InventoryScreen::Show(); });
}
void MainScreen::ClickOrderboard() { Ask("The order board", WorldObjectServices::Current().showOrderboardScreen); }
void MainScreen::ClickDynamite() { DynamiteBehaviour::PlaceRegularDynamite(); }
void MainScreen::ClickGifts() { Ask("The gifts", [] { GiftsScreen::Show(); }); }
void MainScreen::SettingsClick() {
    Ask("The settings", [] { HomeServices::Current().showSettings(0); });
}
void MainScreen::ClickNews() {
    // The same call as in SettingsClick, which passes 0 where this one passes 1.
    Ask("The news", [] { HomeServices::Current().showSettings(1); });
}
void MainScreen::EditAvatar() { Ask("The avatar editor", HomeServices::Current().editAvatar); }
void MainScreen::ClickTamrowerBonus() { Ask("The bonus screen", HomeServices::Current().showTamrowerBonus); }
void MainScreen::ClickCollection() {
    // The collection is asked for again at the click, so the action belongs to the one active now,
    // not to the one last drawn. The local copy keeps the handler alive while it runs.
    const std::optional<HomeActiveCollection> collection =
        Ask("The active collection", HomeServices::Current().activeCollection);
    if (collection && collection->onClick) Ask("The collection", collection->onClick);
}
void MainScreen::ClickRelations() { Ask("The relations", WorldObjectServices::Current().showRelationsScreen); }

bool MainScreen::mainScreenOnStack() const { return *alive_ && opened(); }

ItemDropViewFlyTarget* MainScreen::CounterTarget(Counter counter) {
    switch (counter) {
        case Counter::Money: return flyTargetMoney.Get();
        case Counter::Cash: return flyTargetCash.Get();
        case Counter::Experience: return flyTargetExperience.Get();
        case Counter::Inventory: return flyTargetInventory.Get();
        case Counter::Energy: return flyTargetEnergy.Get();
        case Counter::EnergyAlt: return flyTargetEnergyAlt.Get();
        case Counter::Relations: return flyTargetRelations.Get();
        case Counter::TamrowerPoints: return flyTargetTamrowerPoints.Get();
        case Counter::Collection: return flyTargetCollection.Get();
        case Counter::Clothing: return flyTargetClothing.Get();
        case Counter::Construction: return flyTargetConstruction.Get();
        case Counter::MapObjectAwards: return flyTargetMapObjectAwards.Get();
    }
    // Reached only for a value outside the listed counters; a listed one whose reference is empty
    // already returns null above.
    return nullptr;
}

ItemDropViewFlyTarget* MainScreen::GetCustomIconFlyTarget(const configs::ItemStack& stack) {
    engine::core::SceneObject* container = customWidgetOffersContainer.Get();
    return container != nullptr ? CustomizableMainScreenIcon::FlyTargetFor(*container, stack) : nullptr;
}

ItemDropViewFlyTarget* MainScreen::OfferSideIconTarget(const configs::ItemStack& stack) {
    // The stack leads to an event, the event to its icon and the icon to its target. A break
    // anywhere in the chain gives null, with no substitute.
    SideBarIconView* icon = GetEventIcon(Ask("The offer of a stack", [&stack] { return HomeServices::Current().offerEventOf(stack); }));
    return icon != nullptr ? icon->flyTarget.Get() : nullptr;
}

ItemDropViewFlyTarget* MainScreen::GameEventScreenTarget(SpecialRewardType type, const ISpecialReward* reward, bool& found) {
    // Preset so that the caller reads false when the call throws before setting it.
    found = false;
    return Ask("The event screen's target", [&] { return HomeServices::Current().eventScreenTarget(type, reward, found); });
}

ItemDropViewFlyTarget* MainScreen::GetEventFlyTarget(const ISpecialReward* reward) {
    SideBarIconView* icon = GetEventIcon(Ask("The event of a reward", [reward] { return HomeServices::Current().eventOfReward(reward); }));
    if (icon != nullptr && icon->flyTarget.Get() != nullptr) return icon->flyTarget.Get();
    // Unlike OfferSideIconTarget, this falls back to the inventory counter when the event has no
    // icon or the icon has no target.
    return flyTargetInventory.Get();
}

void MainScreen::RemoveKnownClothing(const ISpecialReward* reward) {
    Ask("The clothing's seen mark", [reward] { HomeServices::Current().removeKnownClothing(reward); });
}

ItemDropViewFlyTarget* MainScreen::ExtraOfferLineTarget(const ISpecialReward* reward) {
    return Ask("The extra offer line", [reward] { return HomeServices::Current().extraOfferLineTarget(reward); });
}

ItemDropViewFlyTarget* MainScreen::SeasonPassTarget(const ISpecialReward* reward) {
    // A failing call yields null, so the caller has to cope with no target but not with an
    // exception.
    return Ask("The season pass", [reward] { return HomeServices::Current().seasonPassTarget(reward); });
}

}  // namespace tamrows::client
