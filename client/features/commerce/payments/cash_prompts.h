#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/callback_token.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_view.h"
#include "client/world/world_fields.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/economy/inventory.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace korv {
class TypeRegistrar;
}

namespace engine::content {
class ContentTypes;
}

namespace tamrows::configs {
class GameItem;
class SimplePurchase;
}  // namespace tamrows::configs

namespace tamrows::client {

// Asks the player to confirm a spend of cash: Allow closes it with true, Deny (or closing it
// otherwise) with false. Main thread.
class CashConfirmationScreen : public UIScreen<bool> {
public:
    static inline korv::localization::Lkey<> Header = "Подтверждение траты кристаллов";
    static inline korv::localization::Lkey<> Confirm = "Ты точно хочешь потратить?";
    static inline korv::localization::Lkey<> DisableInSettings = "Ты можешь отключить подтверждение в настройках";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> count;
    engine::core::ObjectRef<engine::core::SceneObject> allowButton;
    engine::core::ObjectRef<engine::core::SceneObject> denyButton;

    // True for Allow, false otherwise, once the screen has closed.
    static korv::Task<bool> Show(std::int32_t cash);
    // Whether the object lies inside an open cash confirmation screen.
    static bool Contains(const engine::core::SceneObject& object);

    void SetData(std::int32_t cash);
    void Allow() { CloseWithResult(true); }
    void Deny() { CloseWithResult(false); }
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(CashConfirmationScreen, (), (count, allowButton, denyButton), (), ())

private:
    ButtonClickListener allow_;
    ButtonClickListener deny_;
};

// A pack of energy for cash when the player runs out of energy, for players above the flash
// offer's level in an active group of the monetization test: the pack of the player's payment
// group, bought with Inventory.BuyPackage. Main thread.
class EnergyForCashScreen : public UIScreen<bool> {
public:
    engine::core::ObjectRef<ItemStackView> rewards;
    engine::core::ObjectRef<CashButton> price;
    engine::core::ObjectRef<engine::ui::SpriteImage> illustration;
    // The pack offered (set at the first refresh).
    std::shared_ptr<configs::SimplePurchase> purchase;

    // False at once below or at the level, or outside the test; otherwise opens the screen and
    // gives its result (true only after a purchase).
    static korv::Task<bool> ShowAb();
    // Opens the screen without the checks.
    static korv::Task<bool> Show();
    // The pack of the payment group, clamped into the list; null without packs.
    static std::shared_ptr<configs::SimplePurchase> PurchaseOfGroup(std::int32_t group);

    void FirstRefresh() override;
    // Buys the pack under a screen lock and closes with true; a failed request leaves the screen
    // open and unlocked.
    korv::Task<void> PurchaseClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(EnergyForCashScreen, (), (rewards, price, illustration), (), ())

private:
    ButtonClickListener buy_;
    bool buying_ = false;
};

// The HUD's cash-store button pulses with a teaser while a rewarded-ad teaser is available: at
// most once per teaserTimeout, re-checked on the Advertisement module's changes and on every ad
// load. Main thread.
class CashStoreNotifier : public engine::core::Component {
public:
    float diffNotifierChangeTimeout = 0;
    engine::core::ObjectRef<engine::core::SceneObject> body;
    UIAnimationReference show;
    UIAnimationReference hide;
    UIAnimationReference idle;
    korv::Duration teaserTimeout = korv::Duration::Minutes(10);
    float teaserIdleTimeout = 0;
    bool isShowing = false;
    korv::Timestamp teaserNextShowTime;
    std::optional<CallbackToken> nextShowTeaserCallback;

    // Seconds the idle animation plays.
    static constexpr float kIdleSeconds = 10;
    // Whether a rewarded-ad teaser is active; default: the ads placement system's answer (false
    // without it). Tests replace it.
    static std::function<bool()>& TeaserActive();

    bool CanShowTeaser() const;
    void Refresh();
    korv::Task<void> Show();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(CashStoreNotifier, (),
                         (diffNotifierChangeTimeout, body, show, hide, idle, teaserTimeout, teaserIdleTimeout), (), ())

private:
    void Stop();
    void SetBody(bool visible);

    korv::Subscription adsModule_;
    korv::Subscription adsAvailable_;
    // Bumped whenever the component is disabled: a teaser flow of an earlier generation stops.
    std::int64_t generation_ = 0;
};

// One Inventory.BuyPackage of a package, sent under a screen lock that is released in every case:
// its response, or its failure (the response then null). Main thread.
struct PackagePurchase {
    std::shared_ptr<Inventory::RewardsResponse> response;
    std::exception_ptr failure;
};
korv::Task<PackagePurchase> BuyPackageUnderScreenLock(std::shared_ptr<configs::GameItem> package);

// The cash prompts to the start-up's reflection pass and the content types.
void RegisterCashPromptReflection(korv::TypeRegistrar& registrar);
void RegisterCashPromptTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
