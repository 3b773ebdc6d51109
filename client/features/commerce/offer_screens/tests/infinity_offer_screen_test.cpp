// The infinity offer screen over the offer system's world, its requests played on the profile as
// the local server plays them: the row a record's variant gives, taking a free entry (rewards out,
// the leave, shift and unlock animations, the row rebuilt, one impression more), a currency entry
// with and without its price, and taps on entries that are not yet active; the token-endless
// screen on the regular form (its token beside the row, its tooltip).
#include "client/features/commerce/offer_screens/infinity_offer_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offer_screens/token_endless_offer_screen.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/detail/copy_fields.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/commerce/offers.h"

namespace tamrows::client::testing {
namespace {

using configs::InfinityOfferEntry;
using configs::ItemStack;
using Item = configs::InfinityOffers::InfinityOfferItem;

// The screen's form: the regular one, the animated one, or the token-endless screen (the regular
// form with a token view and its tooltip) for a token-endless chain.
enum class InfinityForm { Regular, Animated, TokenEndless };

// The offer world with an infinity chain of four entries (50 coins free, 5 gems for 30 coins, a
// store package, 3 gems free) and its screen in the regular form, built as its scene holds it: a
// row template card with its free, currency and purchase buttons, lock, taken mark, arrow, glow
// and a reward list; the card's leave, unlock and the row's shift animations 0.25 s each. Parts
// with references are added as a scene file adds them, so each copy of the card refers to its own.
class InfinityScreenWorld {
public:
    // Order matters here: the configs are completed and loaded first, then the tooltip template
    // and the screen are put where the GUI looks for loaded elements, and the factory learns last
    // which screen belongs to which offer.
    explicit InfinityScreenWorld(InfinityForm form = InfinityForm::Regular) {
        auto& world = offers.flow.world;
        pack = configs::testing::MakeComponent<configs::OfferPurchaseData>(9, "inf.pack");
        pack->purchaseId = "inf.pack";
        pack->pricepoint = offers.flow.small;
        pack->rewards = {ItemStack::Cash(20)};
        // Added before the Reload below, which is given the purchases config with the package
        // already in it.
        offers.flow.purchases->elements.push_back(pack);
        // Both kinds are held as InfinityOffers, under the same id and with the same entries, so
        // the tests can treat them alike; the kind decides which screen the factory opens.
        if (form == InfinityForm::TokenEndless) {
            chain = configs::testing::MakeItem<configs::TokenEndlessOffer>(0x6201, "Chain");
        } else {
            chain = configs::testing::MakeItem<configs::InfinityOffers>(0x6201, "Chain");
        }
        configs::InfinityOffers::PurchaseGroup group;
        group.paymentGroups = {0, 100};
        // The order is what the tests' variants count: a record at variant n has taken the first n
        // entries, so variant 2 starts at the store package and variant 4 is past the end.
        group.offers = {Free({ItemStack::Money(50)}), Priced(ItemStack::Money(30), {ItemStack::Cash(5)}), Paid(pack),
                        Free({ItemStack::Cash(3)})};
        chain->groups = {group};
        world.configs->Reload({world.home, world.lagoon, offers.flow.pricepoints, offers.flow.purchases, offers.simple, chain});

        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& tooltip = table.Create("Text tooltip");
        // This object is just the template for tooltips, so it stays hidden; the tests count the
        // copies made from it.
        tooltip.SetActive(false);
        auto& tooltipView = tooltip.Add<TextTooltip>();
        tooltipView.text = &table.Create("Text", &tooltip).Add<LText>();
        // Entered under its type as though its scene had been loaded, so showing a text tooltip
        // finds it at once.
        GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &tooltipView;
        screen = &BuildScreen(table, form);
        RegisterInfinityOfferScreenRow();
        RegisterTokenEndlessOfferScreenRow();
    }
    // The element table and the factory are shared by the whole process and would keep pointers
    // into this world after its end, so each entry is removed here. Only one of the two screen
    // types was entered, and erasing an absent key does nothing.
    ~InfinityScreenWorld() {
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        GUIProvider::LoadedUIElements().erase(typeid(InfinityOfferScreen));
        GUIProvider::LoadedUIElements().erase(typeid(TokenEndlessOfferScreen));
        OfferScreenFactory::Reset();
    }
    // A copy would share the global entries, and the first of the two to be destroyed would remove
    // them from under the other.
    InfinityScreenWorld(const InfinityScreenWorld&) = delete;
    InfinityScreenWorld& operator=(const InfinityScreenWorld&) = delete;

    // The three makers fill an item's purchase, free rewards and price in that order. A free item
    // has rewards alone and a priced one adds a price, while a paid one leaves its rewards empty
    // because they come with the package.
    static Item Free(std::vector<ItemStack> rewards) { return Item{nullptr, std::move(rewards), ItemStack::None}; }
    static Item Priced(ItemStack price, std::vector<ItemStack> rewards) { return Item{nullptr, std::move(rewards), price}; }
    static Item Paid(std::shared_ptr<configs::OfferPurchaseData> purchase) { return Item{std::move(purchase), {}, ItemStack::None}; }

    // The record at step `variant`, Active for an hour, and the screen opened through the factory.
    void Open(std::int32_t variant) {
        // Active for 3600 seconds, far longer than any test runs, so the offer cannot expire
        // halfway through.
        record = offers.Record(chain, configs::OfferState::Active, offers.In(3600));
        record->variant = variant;
        // Plain pointers are stored; the package stays alive through the world's own reference to
        // it.
        record->purchases = std::vector<const IPurchaseData*>{pack.get()};
        (void)OfferScreenFactory::ShowOfferScreen(chain);
        Frames(10);
    }
    void Frames(int frames) { offers.flow.world.Frames(frames); }
    // Plays the oldest pending interaction on the profile as the local server does, then raises
    // the module's change as the applied answer would.
    void PlayLocally() {
        // The opening has already sent an impression that may be waiting ahead of the interaction.
        // Taking the interaction out and putting it at the front makes it the next one played and
        // leaves the impression to be counted.
        offers.flow.world.sender->pending.push_front(offers.flow.Take<modules::Offers::InteractWithOffer>());
        offers.flow.world.PlayNextLocally();
        offers.Changed();
        Frames(1);
    }
    std::vector<modules::Offers::InteractWithOffer*> Interactions() const {
        return offers.flow.world.Sent<modules::Offers::InteractWithOffer>();
    }
    std::vector<modules::Offers::SendOfferClientAnalytics*> Impressions() const {
        return offers.flow.world.Sent<modules::Offers::SendOfferClientAnalytics>();
    }
    Inventory& inventory() { return offers.flow.profile.inventory; }
    // Gives a reference without a check, so the position must be one the row really has; tests
    // assert the row's length first where it varies.
    InfinityOfferItemView& View(int position) { return *screen->GetActiveView(position); }
    // The regular form's list.
    SimpleList<InfinityOfferItemView>& List() { return static_cast<InfinityOfferScreenRegular*>(screen)->offers; }
    // The number of tooltips shown so far with the key.
    int TooltipsShowing(const korv::localization::Lkey<>& key) const {
        int count = 0;
        for (TextTooltip* tooltip : AllTooltips()) {
            // A tooltip without a text part, or with no text set yet, cannot match and is passed
            // over.
            if (tooltip->text.Get() == nullptr || tooltip->text->text() == nullptr) continue;
            // The text is held through a general string type, so it is first narrowed to a plain
            // key; a text of another kind gives null and is not counted.
            const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(tooltip->text->text().get());
            if (shown != nullptr && shown->SameKey(key)) ++count;
        }
        return count;
    }
    int Tooltips() const { return static_cast<int>(AllTooltips().size()); }

    OfferWorld offers;
    std::shared_ptr<configs::OfferPurchaseData> pack;
    std::shared_ptr<configs::InfinityOffers> chain;
    std::shared_ptr<configs::OfferInfo> record;
    // Owned by the object table; set once the constructor has built the screen.
    InfinityOfferScreen* screen = nullptr;

private:
    // The tooltips' copies, wherever their target's hierarchy put them.
    std::vector<TextTooltip*> AllTooltips() const {
        // Searches below the screen and below the screen controller. The template was created
        // without a parent and belongs to neither tree, so a count of 1 means one tooltip was
        // shown.
        std::vector<TextTooltip*> found = screen->Owner().FindAllInChildren<TextTooltip>(true);
        for (TextTooltip* tooltip : offers.flow.screens->Owner().FindAllInChildren<TextTooltip>(true)) found.push_back(tooltip);
        return found;
    }

    // The screen in the regular form (one card template), the animated one (four cards) or the
    // token-endless screen (the regular form, its token view and its hidden tooltip).
    InfinityOfferScreen& BuildScreen(engine::core::ObjectTable& table, InfinityForm form) {
        // The screen gets a scene of its own, as a loaded one has. Objects created without a
        // parent go to the root scene, so the new scene is made root for the time of the build and
        // the former one is put back afterwards.
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        table.SetRootScene(scene);
        engine::core::SceneObject& object = table.Create("InfinityOfferScreen");
        object.Add<engine::ui::UiRect>();
        InfinityOfferScreen* s = nullptr;
        // Each form is attached unread, because its references are filled in step by step below;
        // the FinishRead near the end closes the read for whichever form was built.
        if (form == InfinityForm::Animated) {
            s = &object.AttachUnread(std::make_unique<InfinityOfferScreenAnimated>(),
                                     &engine::content::detail::CopyDescribed<InfinityOfferScreenAnimated>,
                                     &engine::content::detail::RemapDescribed<InfinityOfferScreenAnimated>);
        } else if (form == InfinityForm::TokenEndless) {
            // The token-endless screen needs its token view and tooltip on top of the regular
            // parts, and both are children of the screen object, so they belong to its scene.
            auto& token = AddUnread<TokenEndlessOfferScreen>(object);
            engine::core::SceneObject& tokenObject = table.Create("Token", &object);
            auto& tokenView = AddRead<ItemStackView>(tokenObject);
            tokenView.count = &table.Create("Count", &tokenObject).Add<LText>();
            token.tokenView = &tokenView;
            engine::core::SceneObject& tooltip = table.Create("TokenTooltip", &object);
            tooltip.Add<engine::ui::UiRect>();
            token.tokenTooltip = &AddRead<InlineTooltip>(tooltip);
            s = &token;
        } else {
            s = &object.AttachUnread(std::make_unique<InfinityOfferScreenRegular>(),
                                     &engine::content::detail::CopyDescribed<InfinityOfferScreenRegular>,
                                     &engine::content::detail::RemapDescribed<InfinityOfferScreenRegular>);
        }
        s->header = &table.Create("Header", &object).Add<LText>();
        s->timer = &table.Create("Timer", &object).Add<LText>();
        // The shift clip sits on the screen object, apart from the clips of the cards, because it
        // moves the row as a whole.
        s->shiftAnim = object.Add<UIAnimations>().AddClip(OneShotClip(0.25f));
        engine::core::SceneObject& row = table.Create("Offers", &object);
        row.Add<engine::ui::UiRect>();
        // The animated form works with a fixed set of four cards, while the regular form gets a
        // single card that its list uses as the template for as many as it needs.
        if (auto* animatedForm = dynamic_cast<InfinityOfferScreenAnimated*>(s)) {
            for (int i = 0; i < 4; ++i) animatedForm->elements.push_back(&Card(table, row));
        } else {
            static_cast<InfinityOfferScreenRegular*>(s)->offers.view = &Card(table, row);
        }
        table.FinishRead(object, object.ActiveSelf(), {s});
        table.SetRootScene(previous);
        // The screen is entered under the type by which it will be looked up. The regular and the
        // animated form share the InfinityOfferScreen entry, so one world can hold only one of
        // them.
        if (form == InfinityForm::TokenEndless) {
            GUIProvider::HandleLoadedScene<TokenEndlessOfferScreen>(scene);
            GUIProvider::RecordUsage(scene, typeid(TokenEndlessOfferScreen));
        } else {
            GUIProvider::HandleLoadedScene<InfinityOfferScreen>(scene);
            GUIProvider::RecordUsage(scene, typeid(InfinityOfferScreen));
        }
        return *s;
    }
    // One card under the row.
    InfinityOfferItemView& Card(engine::core::ObjectTable& table, engine::core::SceneObject& row) {
        // Builds a complete card with all three kinds of button, the lock, the taken mark and both
        // backgrounds; which of them show is decided when the card is bound to an entry.
        engine::core::SceneObject& card = table.Create("Entry", &row);
        card.Add<engine::ui::UiRect>();
        auto& view = AddUnread<InfinityOfferItemView>(card);
        auto& cardAnimations = card.Add<UIAnimations>();
        // Four clips drive a step: these two for the card leaving, the unlock clip and the row's
        // shift. Each lasts 0.25 s, which sets the frame counts the tests wait.
        view.dissappearAnim = cardAnimations.AddClip(OneShotClip(0.25f));
        view.dissappearAnimDone = cardAnimations.AddClip(OneShotClip(0.25f));
        view.unlockAnim = cardAnimations.AddClip(OneShotClip(0.25f));
        view.canvasGroup = &card.Add<engine::ui::UiGroup>();
        // Captures by reference, which is fine as it is only called within this function. Each
        // call makes a separate child, so the buttons can be shown and hidden one by one.
        const auto button = [&table, &card](const char* name) {
            engine::core::SceneObject& b = table.Create(name, &card);
            b.Add<engine::ui::UiRect>();
            b.Add<engine::ui::SpriteImage>();
            return &b.Add<engine::ui::Button>();
        };
        view.freeButton = button("Free");
        view.currencyButton = button("Currency");
        // A child of the currency button, so the price disappears together with it.
        engine::core::SceneObject& price = table.Create("Price", &view.currencyButton->Owner());
        auto& priceView = AddRead<ItemStackView>(price);
        priceView.count = &table.Create("Count", &price).Add<LText>();
        view.currencyPrice = &priceView;
        engine::core::SceneObject& pairObject = table.Create("Pair", &card);
        pairObject.Add<engine::ui::UiRect>();
        engine::core::SceneObject& buy = table.Create("Buy", &pairObject);
        buy.Add<engine::ui::UiRect>();
        // The button is complete before the pair refers to it, and both lie under one object that
        // is shown or hidden as a whole.
        auto& buyButton = AddRead<PurchaseButton>(buy);
        buyButton.price = &table.Create("Price", &buy).Add<LText>();
        auto& pair = AddRead<PurchaseButtonPair>(pairObject);
        pair.purchaseButton = &buyButton;
        view.purchaseButton = &pair;
        view.lockIcon = &table.Create("Lock", &card);
        view.doneGroup = &table.Create("Done", &card);
        view.activeBg = &table.Create("ActiveBg", &card);
        view.inactiveBg = &table.Create("InactiveBg", &card);
        // The arrow and the glow are faded through their groups, so the tests read the arrow's
        // alpha and not whether its object is active.
        view.arrowCanvasGroup = &table.Create("Arrow", &card).Add<engine::ui::UiGroup>();
        view.glowCanvasGroup = &table.Create("Glow", &card).Add<engine::ui::UiGroup>();
        engine::core::SceneObject& rewards = table.Create("Rewards", &card);
        // The template of the reward list, placed inside the card so that a copied card brings its
        // own.
        engine::core::SceneObject& reward = table.Create("Reward", &rewards);
        auto& rewardView = AddRead<ItemStackView>(reward);
        rewardView.count = &table.Create("Count", &reward).Add<LText>();
        view.rewardsList.view = &rewardView;
        // Last, once each reference of the card is set; the regular list later copies the card in
        // this finished state.
        table.FinishRead(card, true, {&view});
        return view;
    }
    // For components whose references are still to be set: the caller must pass the object to
    // FinishRead afterwards, as BuildScreen and Card do. The copy and remap functions work from
    // the type's described fields, so a member left out of its description would not be carried
    // over to a copy.
    template <class T>
    static T& AddUnread(engine::core::SceneObject& object) {
        return object.AttachUnread(std::make_unique<T>(), &engine::content::detail::CopyDescribed<T>,
                                   &engine::content::detail::RemapDescribed<T>);
    }
};

// Some screen lock is held.
bool Locked() {
    // Without a screen controller nothing can be locked, so the answer is false and not a crash.
    const ScreenController* screens = ScreenController::Instance();
    return screens != nullptr && screens->locked();
}

// Looks at the object's own flag and ignores its parents; an unset reference counts as not shown.
bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& object) { return object.Get() != nullptr && object->ActiveSelf(); }
// The same question for a component, answered by the object it sits on. For a reference to a scene
// object the plain overload above is the better match, so the two do not compete.
template <class T>
bool Shown(const engine::core::ObjectRef<T>& component) {
    return component.Get() != nullptr && component->Owner().ActiveSelf();
}

// What one card shows.
struct CardLook {
    // The expected looks below are written as bare lists of values, so changing this order changes
    // their meaning without a compile error.
    bool active, lock, done, free, currency, purchase;
    std::vector<ItemStack> rewards;
};

// Whether `object` lies in `root`'s tree.
bool Inside(const engine::core::SceneObject* object, const engine::core::SceneObject& root) {
    // The object itself counts as inside, and a null object gives false, as does a climb that ends
    // at the top without meeting the root.
    for (; object != nullptr; object = object->Parent()) {
        if (object == &root) return true;
    }
    return false;
}

// The card's look; its rewards only as far as they show inside the card itself (not in the row
// template's hidden list).
CardLook Look(InfinityOfferItemView& view) {
    std::vector<ItemStack> rewards;
    for (ItemStackView* shown : view.rewardsList.Elements()) {
        // A row's list may hold views whose objects hang elsewhere or under a hidden parent, so
        // both the place and the visibility up to the top are checked.
        if (Inside(&shown->Owner(), view.Owner()) && shown->Owner().ActiveInHierarchy()) rewards.push_back(shown->stack());
    }
    return {view.isActive, Shown(view.lockIcon), Shown(view.doneGroup), Shown(view.freeButton), Shown(view.currencyButton),
            Shown(view.purchaseButton), rewards};
}

TEST(InfinityOfferScreen, TheRowOfAVariantPutsPlaceholdersInFrontNearTheChainsEnd) {
    const CardLook placeholder{false, false, true, false, false, false, {}};
    // The looks of one entry before and after its turn differ in the first two flags alone: a
    // locked card already shows its own button and rewards, with the lock beside them.
    const CardLook coinsFree{true, false, false, true, false, false, {ItemStack::Money(50)}};
    const CardLook gemsForCoins{false, true, false, false, true, false, {ItemStack::Cash(5)}};
    const CardLook packLocked{false, true, false, false, false, true, {ItemStack::Cash(20)}};
    const CardLook packActive{true, false, false, false, false, true, {ItemStack::Cash(20)}};
    const CardLook gemsFreeLocked{false, true, false, true, false, false, {ItemStack::Cash(3)}};
    const CardLook gemsFreeActive{true, false, false, true, false, false, {ItemStack::Cash(3)}};
    // A row is filled up to three cards: of four entries, variant 2 leaves two and gets one
    // placeholder, and variant 3 leaves one and gets two. The active position moves behind the
    // placeholders, to 1 and 2. At variant 4 it is 3, one past the last card, so no card is
    // active.
    const struct {
        const char* name;
        std::int32_t variant;
        std::int32_t active;
        std::vector<CardLook> cards;
    } cases[] = {
        {"the start: four entries, the first active", 0, 0, {coinsFree, gemsForCoins, packLocked, gemsFreeLocked}},
        {"two entries left", 2, 1, {placeholder, packActive, gemsFreeLocked}},
        {"the last entry", 3, 2, {placeholder, placeholder, gemsFreeActive}},
        {"the chain taken to its end: placeholders only, none active", 4, 3, {placeholder, placeholder, placeholder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that no screen, tooltip or factory entry is carried over
        // from the one before.
        InfinityScreenWorld w;
        w.Open(c.variant);
        ASSERT_EQ(ScreenController::Current<InfinityOfferScreen>(), w.screen);
        EXPECT_EQ(w.screen->activeOfferNo(), c.active);
        // Has to stop the test on a mismatch, because the loop below would otherwise ask for cards
        // that do not exist.
        ASSERT_EQ(w.List().itemsCount(), static_cast<int>(c.cards.size()));
        for (std::size_t i = 0; i < c.cards.size(); ++i) {
            SCOPED_TRACE("position " + std::to_string(i));
            const CardLook look = Look(w.View(static_cast<int>(i)));
            const CardLook& want = c.cards[i];
            EXPECT_EQ(look.active, want.active);
            EXPECT_EQ(look.lock, want.lock);
            EXPECT_EQ(look.done, want.done);
            EXPECT_EQ(look.free, want.free);
            EXPECT_EQ(look.currency, want.currency);
            EXPECT_EQ(look.purchase, want.purchase);
            EXPECT_EQ(look.rewards, want.rewards);
        }
        // The chain ends within the five entries fetched: no arrow after the last card.
        EXPECT_EQ(w.View(static_cast<int>(c.cards.size()) - 1).arrowCanvasGroup->alpha, 0.0f);
        if (c.variant == 2) {
            EXPECT_TRUE(w.View(1).purchaseButton->purchasable()) << "the active package can be bought";
        }
        if (c.variant == 0) {
            EXPECT_FALSE(w.View(2).purchaseButton->purchasable()) << "a package further on cannot";
            EXPECT_EQ(w.View(0).arrowCanvasGroup->alpha, 1.0f);
        }
    }
}

// Of the four cards the fourth is a spare held for the shift. At the start it is already bound to
// the fourth entry but hidden, so an entry can be listed and still not be seen.
TEST(InfinityOfferScreen, TheAnimatedFormPresentsOneViewLessThanItHoldsAndKeepsTheSpareHidden) {
    const struct {
        const char* name;
        std::int32_t variant;
        std::int32_t active;
        std::vector<bool> shown;
        // The last listed card's arrow: hidden when the chain ends within the four fetched.
        std::int32_t lastListed;
        float lastArrow;
    } cases[] = {
        {"four entries fetched: the fourth waits in the spare", 0, 0, {true, true, true, false}, 3, 1.0f},
        {"two entries left", 2, 1, {true, true, true, false}, 2, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InfinityScreenWorld w(InfinityForm::Animated);
        w.Open(c.variant);
        ASSERT_EQ(ScreenController::Current<InfinityOfferScreen>(), w.screen);
        EXPECT_EQ(w.screen->presentedOffers(), 3);
        EXPECT_EQ(w.screen->visibleOffers(), 4);
        EXPECT_EQ(w.screen->activeOfferNo(), c.active);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            // Position 3 is the spare, which has to stay hidden in both cases; the other three
            // show even when one of them is a placeholder.
            EXPECT_EQ(w.View(static_cast<int>(i)).Owner().ActiveSelf(), c.shown[i]) << "view " << i;
        }
        EXPECT_TRUE(w.View(c.active).isActive);
        EXPECT_EQ(w.View(c.lastListed).arrowCanvasGroup->alpha, c.lastArrow);
    }
}

TEST(InfinityOfferScreen, TakingTheFreeEntryShiftsTheRowUnlocksTheNextAndReportsTheNewRow) {
    InfinityScreenWorld w;
    w.Open(0);
    ASSERT_EQ(w.Impressions().size(), 1u) << "one impression for the opening";
    // The handler runs inside this call, so the request can be checked with no frame in between.
    w.View(0).freeButton->onClick.Invoke();
    ASSERT_EQ(w.Interactions().size(), 1u);
    EXPECT_EQ(w.Interactions().front()->offer, w.chain);
    EXPECT_FALSE(w.View(0).freeButton->interactable) << "a second tap while it runs sends nothing";
    EXPECT_TRUE(Locked()) << "the screens are locked while the interaction runs";

    w.PlayLocally();
    EXPECT_EQ(w.record->variant, 1);
    EXPECT_EQ(w.inventory().money(), 50) << "the server rule awards the free coins";
    EXPECT_TRUE(w.screen->isAnimate) << "the leave animation plays";
    // The old first entry must stay in place until its card has left; a rebuild at the moment of
    // the answer would cut the animation off.
    EXPECT_EQ(w.List().GetElement(0)->entry.freeRewards, std::vector<ItemStack>{ItemStack::Money(50)})
        << "the row is not rebuilt while the step animates";
    EXPECT_EQ(w.Impressions().size(), 1u);
    EXPECT_FALSE(Locked()) << "the interaction's lock ends with its answer";
    // The leave animation (0.25 s), then the shift under the lock.
    w.Frames(20);
    EXPECT_TRUE(Locked()) << "the screens are locked through the shift";

    // Covers the rest of the step: the shift, the rebuild of the row and the unlocking of the new
    // first card.
    w.Frames(60);
    EXPECT_FALSE(w.screen->isAnimate);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(w.screen->activeOfferNo(), 0);
    // Three of the four entries are left, so the row needs no placeholder and its first card is
    // the active one again.
    ASSERT_EQ(w.List().itemsCount(), 3);
    EXPECT_EQ(w.View(0).entry.price, ItemStack::Money(30)) << "the currency entry moved to the front";
    EXPECT_TRUE(w.View(0).isActive);
    EXPECT_FALSE(Shown(w.View(0).lockIcon)) << "and is unlocked";
    EXPECT_TRUE(Shown(w.View(1).lockIcon));
    ASSERT_EQ(w.Impressions().size(), 2u) << "the new row is reported once";
    const auto& purchases = w.Impressions().back()->purchases;
    ASSERT_TRUE(purchases.has_value());
    // One element for each card in row order: the currency entry and the free one have no package
    // and give null, and the store package stands between them.
    EXPECT_EQ(*purchases, (std::vector<const IPurchaseData*>{nullptr, w.pack.get(), nullptr}));
}

TEST(InfinityOfferScreen, TheCurrencyEntryIsTakenOnlyWithItsPriceAtHand) {
    const struct {
        const char* name;
        std::int32_t coins;
        bool sent;
    } cases[] = {
        {"short of the price: the not-enough tooltip, nothing sent", 29, false},
        {"with the price: the interaction goes out", 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InfinityScreenWorld w;
        // The price is 30, so 29 and 30 test both sides of the limit and show that having exactly
        // the price is enough.
        w.inventory().CurrencyOf(configs::CurrencyType::Money).count = c.coins;
        w.Open(1);
        w.View(0).currencyButton->onClick.Invoke();
        // Counted straight after the tap and before any frame, so a tooltip that goes away by
        // itself later cannot spoil the count.
        const int tooltips = w.Tooltips(), notEnough = w.TooltipsShowing(GlobalKeys::NotEnoughItems);
        w.Frames(3);
        EXPECT_EQ(w.Interactions().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            w.PlayLocally();
            // All 30 coins are spent, and the entry's reward of 5 goes to the other currency, so
            // the two amounts cannot be mixed up.
            EXPECT_EQ(w.inventory().money(), 0) << "the server rule spends the price";
            EXPECT_EQ(w.inventory().cash(), 5);
        } else {
            EXPECT_EQ(tooltips, 1);
            EXPECT_EQ(notEnough, 1);
            EXPECT_EQ(w.record->variant, 1);
        }
    }
}

// At variant 0 only position 0 is active, and positions 1 to 3 offer one entry of each kind.
// Whichever button is tapped, the answer is the same tooltip and no request.
TEST(InfinityOfferScreen, TapsOnEntriesNotYetActiveShowTheCompleteThePreviousOffersTooltip) {
    const struct {
        const char* name;
        int position;
        // The taps capture nothing, so each converts to a plain function pointer and can be stored
        // in the table.
        void (*tap)(InfinityOfferItemView&);
    } cases[] = {
        {"the free button of a later entry", 3, [](InfinityOfferItemView& v) { v.freeButton->onClick.Invoke(); }},
        {"the currency button of a later entry", 1, [](InfinityOfferItemView& v) { v.currencyButton->onClick.Invoke(); }},
        // (a layout keeps a purchase button that is not purchasable tappable with its disabled look)
        {"the purchase button of a later entry", 2, [](InfinityOfferItemView& v) { v.purchaseButton->purchaseButton->Tap(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InfinityScreenWorld w;
        // More than the price of 30, so the tooltip on the currency entry can only come from its
        // place in the row and not from a lack of coins.
        w.inventory().CurrencyOf(configs::CurrencyType::Money).count = 100;
        w.Open(0);
        c.tap(w.View(c.position));
        EXPECT_EQ(w.Tooltips(), 1);
        EXPECT_EQ(w.TooltipsShowing(InfinityOfferItemView::TooltipText), 1);
        // Some frames pass before the check, so a request sent with a delay would be caught as
        // well.
        w.Frames(3);
        EXPECT_TRUE(w.Interactions().empty());
    }
}

TEST(TokenEndlessOfferScreen, ShowsOneOfTheOffersTokensBesideTheChainsRowAndOpensItsTooltip) {
    const struct {
        const char* name;
        std::int32_t variant;
        std::int32_t active;
        int cards;
    } cases[] = {
        {"the start: four entries, the first active", 0, 0, 4},
        {"two entries left: a placeholder in front", 2, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InfinityScreenWorld w(InfinityForm::TokenEndless);
        w.Open(c.variant);
        // Asked for by the derived type, which shows that the factory chose the token-endless
        // screen and not the plain infinity one.
        auto* token = ScreenController::Current<TokenEndlessOfferScreen>();
        ASSERT_NE(token, nullptr) << "the factory opens the token-endless screen for its offer";
        ASSERT_EQ(token, w.screen);
        EXPECT_EQ(token->tokenView->stack(), ItemStack::Special(w.chain.get(), 1)) << "one unit of the offer's own token";
        // The same numbers as the plain form gives at variants 0 and 2: the token is added beside
        // the row and leaves its binding as it was.
        EXPECT_EQ(w.screen->activeOfferNo(), c.active) << "the regular infinity form's binding follows";
        EXPECT_EQ(w.List().itemsCount(), c.cards);
        EXPECT_TRUE(w.View(c.active).isActive);
        ASSERT_EQ(w.Impressions().size(), 1u) << "one impression for the opening";

        EXPECT_FALSE(token->tokenTooltip->Owner().ActiveSelf()) << "the tooltip waits hidden";
        // Called directly, without a button, so this covers the opening of the tooltip and not the
        // way a tap reaches it.
        token->ShowTooltip();
        EXPECT_TRUE(token->tokenTooltip->Owner().ActiveSelf());
    }
}

}  // namespace
}  // namespace tamrows::client::testing
