#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/delegate.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/presentation/notification_widget.h"
#include "client/presentation/presentation_services.h"
#include "client/screens/home/hud/main_screen_quest_list.h"
#include "client/screens/home/hud/offers_panel.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "client/widgets/energy_widget.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class GameEventData;
class GameItem;
}

namespace tamrows::client {

class ISpecialIconProvider;

// The main screen's authored widgets up to its side icons (the rest are MainScreen's own).
struct MainScreenWidgets {
    using Ref = engine::core::ObjectRef<engine::core::SceneObject>;
    Ref content;
    engine::core::ObjectRef<LText> sceneCloseTimer;
    // Feature buttons (a button control is added to each at creation when it has none).
    Ref avatarButton, orderboardButton, shopButton, dailyQuestButton, settingsButton, dynaButton, pendingGiftsButton,
        inventoryButton, collectionButton, relationsButton, battlePassButton, puzzlesButton;
    Ref collectionTimerGroup;
    engine::core::ObjectRef<engine::ui::SpriteImage> collectionIcon;
    engine::core::ObjectRef<LText> collectionTimer;
    engine::core::ObjectRef<NotificationWidget> collectionNotification;
    engine::core::ObjectRef<LText> dynaCounter;
    Ref dynaBuyButton;
    engine::core::ObjectRef<engine::ui::SpriteImage> shopExcMark, dailyQuestCheckMark, dailyQuestExckMark, orderBoardExcMark,
        avatarIcon, collectionExcMark, exchangeCollectionExcMark;
    Ref settingsExcMark, relationsExcMark, upgradeRelationsMark, upgradeRelationsNotEnoughMark, bankBundlesExcMark, avatarExcMark,
        newsIcon, puzzlesExcMark, cashCoupon;
    Ref mapButton, tamrowerBonusButton;
};
BOOST_DESCRIBE_STRUCT(MainScreenWidgets, (),
                      (content, sceneCloseTimer, avatarButton, orderboardButton, shopButton, dailyQuestButton, settingsButton,
                       dynaButton, pendingGiftsButton, inventoryButton, collectionButton, relationsButton, battlePassButton,
                       puzzlesButton, collectionTimerGroup, collectionIcon, collectionTimer, collectionNotification, dynaCounter,
                       dynaBuyButton, shopExcMark, dailyQuestCheckMark, dailyQuestExckMark, orderBoardExcMark, avatarIcon,
                       collectionExcMark, exchangeCollectionExcMark, settingsExcMark, relationsExcMark, upgradeRelationsMark,
                       upgradeRelationsNotEnoughMark, bankBundlesExcMark, avatarExcMark, newsIcon, puzzlesExcMark, cashCoupon,
                       mapButton, tamrowerBonusButton))

// The heads-up display over the home: the resource and energy widgets, the feature buttons with
// their marks, the three lists of side icons, the live events' custom icons, the quest list, the
// close timer of a time-limited location and the targets reward icons fly to. The bottom screen
// of the stack; the back key asks to quit instead of closing it. While open it is the fly targets
// of PresentationServices. Keeps no persisted state: every mark is recomputed on activation or
// when a watched module changes. Main thread.
class MainScreen final : public UIScreen<>, public IMainScreen, public IItemFlyTargets, public MainScreenWidgets {
public:
    static inline korv::localization::Lkey<> ExitGameHeader = "Exit game";
    static inline korv::localization::Lkey<> ExitGameMessage = "Do you really want to quit?";
    static inline korv::localization::Lkey<> NoQuestHeader = "Все задания выполнены";
    static inline korv::localization::Lkey<> NoQuestMessage = "Скоро появятся новые!";
    static inline korv::localization::Lkey<> NoQuestMessageSeparate = "Новое событие будет скоро!";
    // The keys as the static key pass sees them, in their order.
    static korv::localization::StaticKeyClass KeyClass();

    MainScreen();
    ~MainScreen() override;

    SimpleList<SideBarIconView> offersList;
    std::vector<engine::core::ObjectRef<CustomizableMainScreenIcon>> customIcons;
    engine::core::ObjectRef<engine::core::SceneObject> customWidgetOffersContainer;
    engine::core::ObjectRef<engine::core::SceneObject> inviteFriendWidget;
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTargetMoney, flyTargetCash, flyTargetEnergy, flyTargetEnergyAlt,
        flyTargetExperience, flyTargetRelations, flyTargetInventory, flyTargetCollection, flyTargetClothing, flyTargetConstruction,
        flyTargetMapObjectAwards, flyTargetTamrowerPoints;
    engine::core::ObjectRef<EnergyWidget> energy, energyAlt;
    // RefreshEvents, as subscribed to and removed from the event registry's changes.
    std::function<void()> refreshEvents;
    engine::core::ObjectRef<engine::ui::UiRect> mainScreenNotificationContainer;
    engine::core::ObjectRef<MainScreenQuestList> questList;
    std::vector<std::shared_ptr<ITemporaryEvent>> listRight, listCarousel1, listCarousel2;
    engine::core::ObjectRef<OfferCarousel> carousel1, carousel2;
    engine::core::ObjectRef<SideBarIconView> daily;

    // The open main screen (the one that is the fly targets), or null.
    static MainScreen* Current();
    // Opens the screen; its promise.
    static GUIPromise<MainScreen> Show();

    engine::core::SceneObject* bannerContainer() override {
        engine::ui::UiRect* rect = mainScreenNotificationContainer.Get();
        return rect != nullptr ? &rect->Owner() : nullptr;
    }
    bool fadeOnActivate() const override { return true; }
    bool fadeTopScreen() const override { return true; }
    bool allowWorldInteractions() const override { return true; }
    bool safeToPushAutoScreen() const override { return true; }

    void OnCreated() override;
    void OnDestroying() override;
    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    korv::Task<void> OnActivate(bool push) override;
    korv::Task<void> OnDeactivate(bool pop) override;
    void OnBackButtonPress() override;
    void Refresh() override;
    void FirstRefresh() override;

    // Sorts the registry's visible events into the three lists and the daily icon, and spawns the
    // providers' live icons into customIcons (each once).
    void RefreshEvents();
    // The same over given events and providers (the registry's by RefreshEvents).
    void RefreshEvents(const std::vector<std::shared_ptr<ITemporaryEvent>>& visible,
                       const std::vector<std::shared_ptr<ISpecialIconProvider>>& providers);
    void UpdateWidgetsInventory();
    void UpdateWidgetsResources();
    void UpdateWidgetsRelations();
    void UpdateDailyWidget();
    void UpdateExpedition();
    void CollectionsChanged(bool notify);
    // The quit dialog: true when it quit. A failure inside ends the flow without quitting.
    korv::Task<bool> QuitDialog();

    // The side icon of an event among offersList's views (that very object), or null.
    SideBarIconView* GetEventIcon(const std::shared_ptr<ITemporaryEvent>& event);
    // The side icon of a game event's behaviour, or null.
    SideBarIconView* GetEventIcon(const configs::GameItem* data);
    // The side icon of the running game event whose config is a T, or null when none runs.
    template <class T>
    SideBarIconView* GetEventIcon() {
        return GetEventIcon(RunningEvent<T>());
    }
    // The config of the first running (Active) game event of the profile's GameEvents module that
    // is a T; null when none runs or without a profile.
    template <class T>
    static const T* RunningEvent() {
        return static_cast<const T*>(
            RunningEventWhere([](const configs::GameEventData& data) { return dynamic_cast<const T*>(&data) != nullptr; }));
    }
    static const configs::GameEventData* RunningEventWhere(const std::function<bool(const configs::GameEventData&)>& isKind);
    // The list an event's icon stands in: offersList whatever the event.
    SimpleList<SideBarIconView>& GetIconTarget(const std::shared_ptr<ITemporaryEvent>&) { return offersList; }

    // Button handlers.
    void ClickDailyQuest();
    void ClickShop();
    void ClickMap();
    void ClickInventory();
    void ClickOrderboard();
    void ClickDynamite();
    void ClickGifts();
    void SettingsClick();
    void ClickNews();
    void EditAvatar();
    void ClickTamrowerBonus();
    void ClickCollection();
    void ClickRelations();

    // IItemFlyTargets, while the screen is open.
    bool mainScreenOnStack() const override;
    ItemDropViewFlyTarget* CounterTarget(Counter counter) override;
    ItemDropViewFlyTarget* GetCustomIconFlyTarget(const configs::ItemStack& stack) override;
    ItemDropViewFlyTarget* OfferSideIconTarget(const configs::ItemStack& stack) override;
    ItemDropViewFlyTarget* GameEventScreenTarget(SpecialRewardType type, const ISpecialReward* reward, bool& found) override;
    ItemDropViewFlyTarget* GetEventFlyTarget(const ISpecialReward* reward) override;
    void RemoveKnownClothing(const ISpecialReward* reward) override;
    ItemDropViewFlyTarget* ExtraOfferLineTarget(const ISpecialReward* reward) override;
    ItemDropViewFlyTarget* SeasonPassTarget(const ISpecialReward* reward) override;

    // The daily-offer flag request was sent by this screen object.
    bool dynamiteFlagSent() const { return dynamiteFlagSent_; }

private:
    void BindButtons();
    void InstallFlyTargets();
    void UninstallFlyTargets();
    korv::Task<void> SendDynamiteFlag();

    std::vector<engine::core::Subscription> clicks_;
    engine::core::Subscription eventsChanged_;
    std::shared_ptr<void> offerwall_;
    std::shared_ptr<void> collectionsChanged_;
    Action resourcesChanged_;
    bool resourcesSubscribed_ = false;
    bool dynamiteFlagSent_ = false;
    // Cleared when the object is destroyed: callbacks and flows holding it return at once.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<IItemFlyTargets*()> previousFlyTargets_;
    bool flyTargetsInstalled_ = false;
    std::shared_ptr<engine::render::Sprite> collectionSprite_;
};
BOOST_DESCRIBE_STRUCT(MainScreen, (MainScreenWidgets),
                      (offersList, customWidgetOffersContainer, inviteFriendWidget, flyTargetMoney, flyTargetCash, flyTargetEnergy,
                       flyTargetEnergyAlt, flyTargetExperience, flyTargetRelations, flyTargetInventory, flyTargetCollection,
                       flyTargetClothing, flyTargetConstruction, flyTargetMapObjectAwards, flyTargetTamrowerPoints, energy, energyAlt,
                       mainScreenNotificationContainer, questList, carousel1, carousel2, daily))

}  // namespace tamrows::client
