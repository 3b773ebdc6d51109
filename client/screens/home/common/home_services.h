#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/screens/home/common/expedition_behaviour.h"
#include "client/screens/home/common/expedition_quest.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/scene_id.h"
#include "shared/profile/special_reward.h"

namespace engine::ui {
class UiRect;
}

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::configs {
class BattlePassAdvantage;
class GameEventData;
class PassportData;
class GameItem;
}

namespace tamrows::client {

class GameScene;
class ITemporaryEvent;
class ItemDropViewFlyTarget;
class MainScreenQuestList;
template <class TResult>
class UIScreen;

// The collection the HUD's collection button shows: its icon, whether it can be completed, its
// finish time (none: untimed) and what a tap does.
struct HomeActiveCollection {
    std::shared_ptr<engine::render::Sprite> icon;
    bool canComplete = false;
    std::optional<korv::Timestamp> finishTime;
    std::function<void()> onClick = [] {};
};

// What later subsystems give the home screens: function slots with neutral defaults (as
// GuiServices), so the HUD runs before those subsystems exist. Replace members to install them;
// Reset puts the defaults back. Main thread.
struct HomeServices {
    // ---- The quest hub and the expeditions' quests (filled by the expeditions) ----
    // The quests the HUD lists, in the hub's order: none.
    std::function<std::vector<std::shared_ptr<ExpeditionQuest>>()> visibleQuests = [] {
        return std::vector<std::shared_ptr<ExpeditionQuest>>();
    };
    // The hub's current list: it binds a list given to it to the visible quests at once; forgetting
    // clears the hub's reference only when it is that list. Default: nothing is kept.
    std::function<void(MainScreenQuestList&)> setCurrentQuestList = [](MainScreenQuestList&) {};
    std::function<void(MainScreenQuestList&)> removeCurrentQuestList = [](MainScreenQuestList&) {};
    // Starts a quest the player has not viewed yet (the expedition system's StartQuest): done at once.
    std::function<korv::Task<void>(const std::shared_ptr<ExpeditionQuest>&)> startQuest =
        [](const std::shared_ptr<ExpeditionQuest>&) { return korv::Task<void>::Completed(); };
    // Opens the quest's HUD notification panel at once (show mode Manual, the reason text): none
    // opens (done at once).
    std::function<korv::Task<void>(const std::shared_ptr<ExpeditionQuest>&, const std::string& reason)> showQuestTask =
        [](const std::shared_ptr<ExpeditionQuest>&, const std::string&) { return korv::Task<void>::Completed(); };

    // ---- The expeditions' queries (filled by the expeditions) ----
    // Tells the active collection nodes the world scene changed: none run.
    std::function<void(GameScene*)> collectionNodesSceneChanged = [](GameScene*) {};

    // ---- The screens behind the HUD's buttons (each filled by the feature that owns it; each
    // default logs that the screen is not installed) ----
    std::function<void()> showDailyQuests = NotInstalled("DailyQuestNewScreen");
    std::function<void()> showShop = NotInstalled("ShopScreen");
    std::function<void(std::int32_t tab)> showSettings = [](std::int32_t) { NotInstalled("SettingsScreen")(); };
    std::function<void()> showTamrowerBonus = NotInstalled("VIPAccountScreen");

    // ---- The avatar (filled by the client program over the characters) ----
    // Opens the avatar editor: logs that it is not installed.
    std::function<void()> editAvatar = NotInstalled("CharacterEditorScreen");
    // The avatar button's mark: none.
    std::function<bool()> avatarMark = [] { return false; };
    // Marks the clothing of a clothing reward as not yet seen: nothing.
    std::function<void(const ISpecialReward*)> removeKnownClothing = [](const ISpecialReward*) {};

    // ---- The other features' marks and facts (filled by commerce, the retention, account and
    // advertising features, the live events; each answers false or none) ----
    std::function<bool()> hasNewBankBundles = [] { return false; };
    std::function<bool()> roulettePlacementActive = [] { return false; };
    std::function<bool()> hasNewNews = [] { return false; };
    std::function<bool()> hasNewSupportConversations = [] { return false; };
    std::function<bool()> shouldShowLogInIndication = [] { return false; };
    // The new-player experience test is active (the avatar button is hidden then). Filled by
    // InstallHomeScreenServices with the shared new-player A/B test; default: not active.
    std::function<bool()> newPlayerExperienceActive = [] { return false; };
    std::function<bool()> couponOfferRunning = [] { return false; };
    // The event is the daily offer (DailyActiveOffer): none is.
    std::function<bool(const ITemporaryEvent&)> isDailyOffer = [](const ITemporaryEvent&) { return false; };
    // The active collection of the small systems: none; and a listener told when the collections
    // change, with whether to notify the player (the handle keeps it): never told.
    std::function<std::optional<HomeActiveCollection>()> activeCollection = [] { return std::optional<HomeActiveCollection>(); };
    std::function<std::shared_ptr<void>(std::function<void(bool notify)>)> onCollectionsChanged = [](std::function<void(bool)>) {
        return std::shared_ptr<void>();
    };

    // ---- The offers (filled by commerce and the advertising) ----
    // The active offer of the offer screen that encloses an object (an offer row's panel), which
    // the row selects: none (not in an offer screen, or its offer is not active), so the row falls
    // back to the last interacted event.
    std::function<std::shared_ptr<ITemporaryEvent>(engine::core::SceneObject& inside)> offerScreenFocus =
        [](engine::core::SceneObject&) { return std::shared_ptr<ITemporaryEvent>(); };
    // Listens to the offer wall's availability (the handle keeps the listener): never told.
    std::function<std::shared_ptr<void>(std::function<void(bool)>)> onOfferwallAvailable = [](std::function<void(bool)>) {
        return std::shared_ptr<void>();
    };
    // The running offer whose item a fake or offer-currency stack names: none.
    std::function<std::shared_ptr<ITemporaryEvent>(const configs::ItemStack&)> offerEventOf = [](const configs::ItemStack&) {
        return std::shared_ptr<ITemporaryEvent>();
    };

    // ---- The purchase widgets of the home screens (filled by commerce) ----
    // Binds the purchase button on `button` (and the bonus-points widget on `bonusWidget`, when
    // given) to a product: the button shows its price and buys it, and `onPurchased` runs when its
    // purchase completed. The handle keeps the `onPurchased` listener; a new bind replaces the
    // product. Default: nothing is shown or bought, `onPurchased` never runs (null handle).
    std::function<std::shared_ptr<void>(engine::core::SceneObject& button, engine::core::SceneObject* bonusWidget,
                                        const IPurchaseData* product, std::function<void()> onPurchased)>
        bindPurchaseButton = [](engine::core::SceneObject&, engine::core::SceneObject*, const IPurchaseData*,
                                std::function<void()>) { return std::shared_ptr<void>(); };

    // ---- The screens the HUD keeps the world tooltips open for (filled by commerce) ----
    // The screen is the cash confirmation or the bank: neither.
    std::function<bool(UIScreen<void>&)> isCashConfirmationOrBank = [](UIScreen<void>&) { return false; };

    // ---- The live events' fly targets (filled by the live events and the season pass) ----
    // The event behind a game-event component reward, and behind a game event's data: none.
    std::function<std::shared_ptr<ITemporaryEvent>(const ISpecialReward*)> eventOfReward = [](const ISpecialReward*) {
        return std::shared_ptr<ITemporaryEvent>();
    };
    std::function<std::shared_ptr<ITemporaryEvent>(const configs::GameItem&)> eventOfData = [](const configs::GameItem&) {
        return std::shared_ptr<ITemporaryEvent>();
    };
    // An open event screen's widget for a reward (`found` tells whether such a screen is open), the
    // extra-offer line's icon and the season pass's target: no screen, none.
    std::function<ItemDropViewFlyTarget*(SpecialRewardType, const ISpecialReward*, bool& found)> eventScreenTarget =
        [](SpecialRewardType, const ISpecialReward*, bool& found) {
            found = false;
            return static_cast<ItemDropViewFlyTarget*>(nullptr);
        };
    std::function<ItemDropViewFlyTarget*(const ISpecialReward*)> extraOfferLineTarget = [](const ISpecialReward*) {
        return static_cast<ItemDropViewFlyTarget*>(nullptr);
    };
    std::function<ItemDropViewFlyTarget*(const ISpecialReward*)> seasonPassTarget = [](const ISpecialReward*) {
        return static_cast<ItemDropViewFlyTarget*>(nullptr);
    };

    // A default that logs "[MainScreen] <screen> is not installed".
    static std::function<void()> NotInstalled(std::string screen);

    // ---- The level-up and inventory screens (filled by the analytics and the expeditions) ----
    // Reports a raised level to the external analytics (ExternalAnalytics.LevelUp): nothing.
    std::function<void()> reportLevelUp = [] {};
    // The held expedition item stacks of the running expeditions, in the expedition system's order
    // (ExpeditionSystem.GetAllItems): none.
    std::function<std::vector<configs::ItemStack>()> expeditionItems = [] { return std::vector<configs::ItemStack>(); };
    // The expedition system's developer report on an expedition-item stack whose node produces
    // expedition items (ExpeditionSystem.DebugReportItemStack); none for any other stack: none.
    std::function<std::optional<std::string>(const configs::ItemStack&)> debugReportItemStack = [](const configs::ItemStack&) {
        return std::optional<std::string>();
    };

    // ---- The world map and the quest views (filled by the expeditions) ----
    // The running expeditions (the expedition system's active expeditions): none.
    std::function<std::vector<std::shared_ptr<const configs::ExpeditionData>>()> activeExpeditions = [] {
        return std::vector<std::shared_ptr<const configs::ExpeditionData>>();
    };
    // The live quests of a game event (none: of every expedition); with `allQuests` also those
    // not shown yet. Default: none.
    std::function<std::vector<std::shared_ptr<ExpeditionQuest>>(const configs::GameEventData*, bool allQuests)> activeQuests =
        [](const configs::GameEventData*, bool) { return std::vector<std::shared_ptr<ExpeditionQuest>>(); };
    // The live behaviour of a node: none.
    std::function<std::shared_ptr<ExpeditionBehaviour>(const configs::ExpeditionNode&)> nodeProcessor =
        [](const configs::ExpeditionNode&) { return std::shared_ptr<ExpeditionBehaviour>(); };
    // The guidance hint towards what a node needs: none.
    std::function<std::shared_ptr<TutorialHint>(const configs::ExpeditionNode&)> nodeTutorial =
        [](const configs::ExpeditionNode&) { return std::shared_ptr<TutorialHint>(); };
    // Shows a hint from a help button (the node's resources behaviour when it asks for some):
    // nothing.
    std::function<void(engine::ui::UiRect*, const std::shared_ptr<TutorialHint>&, const std::shared_ptr<ExpeditionBehaviour>&,
                       QuestTutorialContext)>
        showHintOnButton = [](engine::ui::UiRect*, const std::shared_ptr<TutorialHint>&,
                              const std::shared_ptr<ExpeditionBehaviour>&, QuestTutorialContext) {};
    // Shows a hint's message in a message box (running it when confirmed) or runs a hint without
    // one, with the other-scene warning when asked (the quest notification's rows): nothing.
    std::function<void(const std::shared_ptr<TutorialHint>&, bool warnIfOtherScene)> showHintOrMessageBox =
        [](const std::shared_ptr<TutorialHint>&, bool) {};

    // The passport screen: the passport system's re-check of a started passport after one of its
    // exercises paid (its HUD icon and prompts). Filled by the live events; default: nothing.
    std::function<void(const configs::PassportData&)> checkPassport = [](const configs::PassportData&) {};

    // ---- The build shop's tutorial steps (filled by the tutorials) ----
    // A forced click on a UI object with an arrow at the angle (focus mode Arrow), and pointing at
    // one for the seconds; each yields whether it ran. Default: skipped (false) at once.
    std::function<korv::Task<bool>(engine::core::SceneObject&, float angle)> tutorialForceClickUi = [](engine::core::SceneObject&,
                                                                                                       float) {
        return korv::Task<bool>::FromResult(false);
    };
    std::function<korv::Task<bool>(engine::core::SceneObject&, float angle, float seconds)> tutorialPointUi =
        [](engine::core::SceneObject&, float, float) { return korv::Task<bool>::FromResult(false); };

    // ---- The energy fox screen's invitation button (filled by the account features) ----
    // Opens the friend invitations (the settings screen's invites): logs that it is not installed.
    std::function<void()> openInvites = NotInstalled("SettingsScreen invites");

    // The installed services (one per process; Reset puts the defaults back).
    // ---- The production screens (craft, not-enough-power, fuel hearth, mansion, power station) ----
    // The recipe index last selected in each craft building, by its scene id (the retention
    // features' SmallSystems.lastOpenedRecipes), held in memory only: empty until a craft screen
    // closes; Reset empties it.
    std::unordered_map<SceneId, std::int32_t> lastOpenedRecipes;
    // The guidance hint that points at the power station of the home scene (the expeditions'
    // hints): nothing.
    std::function<void()> powerStationHint = [] {};
    // The power-bought message box (commerce's PowerBoughtMessageBox) with the power bought; the
    // task ends when it has closed. Default: the shared message box showing "+[value]" with it.
    std::function<korv::Task<void>(std::int32_t power)> showPowerBought = DefaultPowerBought;
    // Binds a season-pass perk to its teaser (the live events' AdvantageTeaserButton and
    // CraftAdvantageView): none is shown, the teaser object is hidden.
    std::function<void(engine::core::SceneObject* teaser, const std::shared_ptr<configs::BattlePassAdvantage>& advantage)>
        bindAdvantageTeaser = [](engine::core::SceneObject* teaser, const std::shared_ptr<configs::BattlePassAdvantage>&) {
            if (teaser != nullptr) teaser->SetActive(false);
        };

    static HomeServices& Current();
    static void Reset();

private:
    static korv::Task<void> DefaultPowerBought(std::int32_t power);
};

}  // namespace tamrows::client
