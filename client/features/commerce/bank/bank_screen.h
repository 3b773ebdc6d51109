#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/multi_list_builder.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/delegate.h"
#include "client/sdk/placements/placement_teasers.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "shared/framework/core/task.h"
#include "shared/profile/source_tag.h"

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::configs {
class BundlePurchaseData;
}

namespace tamrows::modules {
class SeasonPass;
}

namespace tamrows::client {

class BundlePackageView;
class CashPackageView;

// The player's season pass module; null without a profile or without the module.
const modules::SeasonPass* BankSeasonPass();

// The shared frame of the bank screens: a full-width and a half-width list built from prototypes,
// a compact and a full form, the purchases the current fill shows (for the impression analytics)
// and the opening and closing analytics events. Every opening starts compact; ShowFull and
// ShowCompact switch while open, each switch filling again. Main thread.
class BankScreenBase : public UIScreen<> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> content;
    MultiListBuilderHelper fullSizeList;
    MultiListBuilderHelper halfSizeList;
    // What the current fill shows, in order of adding.
    std::vector<const IPurchaseData*> shownPurchases;
    bool compact = true;
    engine::core::ObjectRef<engine::core::SceneObject> showFull;
    engine::core::ObjectRef<engine::core::SceneObject> showOfferwall;
    engine::core::ObjectRef<engine::ui::ScrollView> scroll;

    // Opens screen T and sends "WindowsOpened" with T's class name and the source's type, id and
    // extra id (none, 0 and 0 without a source).
    template <class T>
    static GUIPromise<T> Show(const ISourceTag* source) {
        SendOpened(GUIProvider::SimpleName<T>(), source);
        return ShowRaw<T>();
    }

    // The full and the compact form: fill again, send the impression and replay the content's
    // fade-in animations. Bound to the screens' show-everything buttons; tutorials call them too.
    void ShowFull();
    void ShowCompact();

    // The concrete class name ("BankScreen", "EnergyBankScreen"): the analytics detail and the
    // last-opening key.
    std::string ScreenName() const;

    // Notes the opening (LastScreenOpenTimer), turns compact, fills and sends the impression.
    korv::Task<void> OnOpen() override;
    // Sends "WindowsClosed".
    korv::Task<void> OnClose() override;
    bool fadeTopScreen() const override { return true; }
    bool safeToPushAutoScreen() const override { return true; }
    // Fills again.
    void Refresh() override;
    // The opening fills in OnOpen, so the first refresh only cancels a pending one.
    void FirstRefresh() override { UIScreen<>::Refresh(); }
    // Clears both lists and shownPurchases; screens fill after it.
    virtual void FillLists();
    // Offers.SendOfferClientAnalytics with shownPurchases, not awaited.
    void SendImpression();
    // The "WindowsOpened" event (see Show).
    static void SendOpened(const std::string& screenName, const ISourceTag* source);

    // Creation binds the show-everything tile's button to ShowFull (engine buttons take their
    // listeners from code).
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(BankScreenBase, (), (content, fullSizeList, halfSizeList, showFull, showOfferwall, scroll), (), ())

private:
    void SwitchMode(bool toCompact);

    ButtonClickListener showFullClick_;
};

// The bank: teasers, bundles, the offer-wall entry and cash packs, with a running coupon's bonus
// on the amounts and new bundles marked. Compact: the first teaser or the best bundle of the
// player's payment group, filled up to two rows with the other bundles, three cash packs and the
// show-everything tile; full: every teaser, every bundle in configuration order and every cash
// pack. A purchase from a row rebuilds it on the next frame (once per frame). Main thread.
class BankScreen : public BankScreenBase, public IAdsTeaserOwner {
public:
    engine::core::ObjectRef<engine::core::SceneObject> showMoreNew;
    engine::core::ObjectRef<CashPackageView> cashPackage;
    engine::core::ObjectRef<BundlePackageView> bundlePackage;
    engine::core::ObjectRef<engine::core::SceneObject> firstPurchaseBonus;
    std::vector<engine::core::ObjectRef<RewardedVideoTeaser>> adsTeasers;
    engine::core::ObjectRef<engine::core::SceneObject> rouletteTeaser;
    engine::core::ObjectRef<engine::core::SceneObject> showFullButton;
    engine::core::ObjectRef<engine::core::SceneObject> couponGroup;
    engine::core::ObjectRef<LText> couponTimer;
    engine::core::ObjectRef<engine::core::SceneObject> seasonPassTicket;
    engine::core::ObjectRef<engine::core::SceneObject> seasonExtraPassTicket;
    engine::core::ObjectRef<LText> seasonPassTimer;
    engine::core::ObjectRef<engine::core::SceneObject> activeSeasonPassObjects;
    engine::core::ObjectRef<engine::core::SceneObject> inactiveSeasonPassObjects;

    // The coupon bonus of the last fill (a whole percentage; 0 without a coupon).
    std::int32_t couponBonus = 0;
    // The fills run so far (diagnostics and tests).
    std::int32_t fills = 0;

    BankScreen() = default;
    BankScreen(const BankScreen& other) = default;
    // Drops the scheduled rebuild, which names this screen.
    ~BankScreen() override;

    // BankScreenBase::Show<BankScreen>.
    static GUIPromise<BankScreen> Show(const ISourceTag* source) { return BankScreenBase::Show<BankScreen>(source); }
    // The amount with the coupon bonus: ceil(amount x (bonus + 100) / 100), the product in
    // integers and the division in single precision; the amount itself for a bonus of 0 or less.
    static std::int32_t WithCouponBonus(std::int32_t amount, std::int32_t bonus);
    // The best bundle of the payment group: the bank A/B test's array when the player is in it,
    // else the payment settings'; the group clamped to the array; null for an empty or missing
    // array.
    static std::shared_ptr<configs::BundlePurchaseData> BestBundle(std::int32_t group);

    // Schedules FillLists for the next frame, at most once per frame.
    void Rebuild();
    // Teaser buttons: the first-purchase bonus offer's screen, the ad roulette, the season ticket.
    void ShowFirstPurchase();
    void ShowRouletteScreen();
    void ShowSeasonPssBuyScreen();

    // The closing, then the trigger BankScreenClose.
    void Close() override;
    bool fadeOnActivate() const override { return true; }
    // Steps 1 to 9 of the fill (see the class comment).
    void FillLists() override;
    // Creation binds the buttons of the show-everything button and the teasers.
    void OnCreated() override;

    // IAdsTeaserOwner.
    engine::core::ObjectTable& Table() const override { return engine::core::TableEntry::Table(); }
    std::uint32_t Slot() const override { return engine::core::TableEntry::Slot(); }
    std::uint32_t Generation() const override { return engine::core::TableEntry::Generation(); }

    BOOST_DESCRIBE_CLASS(BankScreen, (BankScreenBase),
                         (showMoreNew, cashPackage, bundlePackage, firstPurchaseBonus, adsTeasers, rouletteTeaser,
                          showFullButton, couponGroup, couponTimer, seasonPassTicket, seasonExtraPassTicket,
                          seasonPassTimer, activeSeasonPassObjects, inactiveSeasonPassObjects),
                         (), ())

private:
    // The teasers in their order; stops when `yield` answers false.
    void GetTeasers(const std::function<bool(engine::core::SceneObject*)>& yield);
    // The coupon's bonus and look (step 1).
    void FillCoupon();

    ButtonClickListener showFullButtonClick_, firstPurchaseClick_, rouletteClick_, ticketClick_, extraTicketClick_;
};

}  // namespace tamrows::client
