/*
 * Builds a home HUD and a fake cart screen for the cart event's tutorials and supplies the waits
 * and taps their tests need. The constructor sets the locale, creates the event with its record,
 * links its config to a side entry, shows the HUD and then loads the cart screen. A click on the
 * HUD icon goes through the side entry, which counts it and shows the cart screen; clicks on that
 * screen's parts are recorded by listeners. The locale and the home services are reached through
 * static calls, so the destructor clears both.
 */
#include "client/features/tutorials/scenarios/events/tests/support/cart_event_world.h"

#include <algorithm>
#include <string>

#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"
#include "client/features/tutorials/scenarios/events/tests/support/cart_texts_locale.h"
#include "client/gui/core/tutorial_text.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/localization/locale.h"

namespace tamrows::client::testing {

namespace {

using engine::core::SceneObject;

class ShopView final : public IGameEventShopView {
public:
    std::vector<SceneObject*> shopItems() const override { return items; }
    std::vector<SceneObject*> items;
};

class LeaderboardView final : public IGameEventLeaderboardView {
public:
    // The board reports itself present but lists no rows, which leaves the player's row as the
    // part to point at.
    std::vector<IGameEventLeaderboardElement*> rows() const override { return {}; }
    SceneObject* playerRow() const override { return player; }
    SceneObject* playerAvatar() const override { return nullptr; }
    bool HasLeaderboard() const override { return true; }
    SceneObject* player = nullptr;
};

// The award tooltip the bonus click opens.
class AwardTooltip final : public UIObject {};

// The running cart event's HUD side entry: its click opens the cart screen.
class CartSideEvent final : public ITemporaryEvent {
public:
    explicit CartSideEvent(CartEventWorld& world) : world_(world) {}
    std::shared_ptr<engine::render::Sprite> icon() const override { return nullptr; }
    void Click() override {
        // Counted before the screen is shown, so code that runs while it opens already sees the
        // click.
        ++world_.iconClicks;
        (void)UIScreen<>::ShowRaw<FakeCartScreen>();
    }
    korv::Timestamp startTime() const override { return {}; }
    korv::Timestamp endTime() const override { return {}; }
    bool exclamationMark() const override { return false; }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }

private:
    CartEventWorld& world_;
};

// The page layout of the fake screen (1920 x 1080, centred): orders along the top left, the bonus
// under them, the tabs along the bottom, each page's parts in the middle.
constexpr float kOrderY = 250;
constexpr float kTabY = -420;

}  // namespace

void FakeCartScreen::Select(SceneObject* tab) {
    selected_ = tab;
    // awardToolTip() gives null for a hidden tooltip, so the entry records its state at the moment
    // of the call; closing it later changes nothing here.
    tooltipOpenAtSelect.push_back(awardToolTip() != nullptr);
}

// The indices follow the order of `names` in the constructor below, and a change there has to be
// repeated here. Index 0, the main tab, belongs to no widget kind and is reached through
// mainTab().
SceneObject* FakeCartScreen::GetTabWithWidget(GameEventWidgetKind kind) const {
    switch (kind) {
        case GameEventWidgetKind::Shop: return tabs[1];
        case GameEventWidgetKind::Leaderboard: return tabs[2];
        case GameEventWidgetKind::SeasonPass: return tabs[3];
        case GameEventWidgetKind::FullPageRewardLine: return nullptr;
    }
    return nullptr;
}


CartEventWorld::CartEventWorld() {
    korv::localization::Locale::SetLocale(CartTextsLocale());
    cartEvent = configs::testing::MakeItem<configs::CartGameEventData>(0x7c01, "Cart festival");
    cartEvent->InitGameItem();
    auto record = std::make_shared<configs::GameEventProgress>();
    record->state = configs::GameEventProgressState::Active;
    gameEvents.events.Set(cartEvent, record);
    profile.Add(gameEvents);
    sideEvent = std::make_shared<CartSideEvent>(*this);
    // Matches by address, so another config with equal contents gets null. The lambda captures
    // this world, which is why the destructor resets the services.
    HomeServices::Current().eventOfData = [this](const configs::GameItem& data) {
        return &data == cartEvent.get() ? sideEvent : nullptr;
    };

    hud = &LoadHud(*this);
    SceneObject& root = hud->Owner();
    root.Get<engine::ui::UiRect>()->sizeDelta = {1920, 1080};
    root.Add<engine::ui::Canvas>();
    root.Add<engine::ui::GraphicHitTester>();
    // The template gets its size and graphic before RefreshEvents fills the list.
    SceneObject& iconTemplate = hud->offersList.view->Owner();
    iconTemplate.Get<engine::ui::UiRect>()->sizeDelta = {100, 100};
    iconTemplate.Add<engine::ui::UiGraphic>();
    iconTemplate.Parent()->Get<engine::ui::UiRect>()->anchoredPosition = {860, 200};
    (void)entities.world.Run(MainScreen::Show().ShowTask());
    Frames(2);
    hud->RefreshEvents({sideEvent}, {});
    Frames(2);

    cart = &Screen<FakeCartScreen>("Cart", [this](FakeCartScreen& s, SceneObject& o) {
        // Makes a part record its clicks: the listener notes the part first and then runs `also`.
        // `also` is captured by value because the parameter is gone when a click arrives, and the
        // subscription is kept in `clicks` with the screen.
        auto track = [&s](SceneObject& part, std::function<void()> also = {}) -> SceneObject& {
            s.clicks.push_back(part.Get<engine::ui::Button>()->onClick.AddListener([&s, &part, also] {
                s.clicked.push_back(&part);
                if (also) also();
            }));
            return part;
        };
        // The orders stand at x −600, −350 and −100.
        for (int i = 0; i < 3; ++i)
            s.orderViews.push_back(&track(ButtonPart(o, "Order " + std::to_string(i), {-600.0f + 250.0f * static_cast<float>(i), kOrderY})));
        SceneObject& tooltip = Part(o, "Award tooltip", {-100, 0});
        // Hidden at first, so awardToolTip() gives null until a click on the bonus shows it.
        tooltip.SetActive(false);
        s.award = &tooltip.Add<AwardTooltip>();
        s.bonus = &track(ButtonPart(o, "Bonus", {-600, 0}), [&tooltip] { tooltip.SetActive(true); });
        const char* names[] = {"Main tab", "Shop tab", "Leaderboard tab", "Pass tab"};
        // The tabs stand at x −450, −150, 150 and 450. The listener keeps the index by value and
        // looks the tab up when clicked, since its entry does not exist yet while the listener is
        // being made.
        for (int i = 0; i < 4; ++i) {
            s.tabs.push_back(&track(ButtonPart(o, names[i], {-450.0f + 300.0f * static_cast<float>(i), kTabY}),
                                    [&s, i] { s.Select(s.tabs[static_cast<std::size_t>(i)]); }));
        }
        // The parts of the shop and leaderboard pages sit directly on the screen; Select changes
        // what selected() returns but neither shows nor hides them.
        auto shop = std::make_shared<ShopView>();
        shop->items = {&Part(o, "Shop item 0", {300, 100}), &Part(o, "Shop item 1", {500, 100})};
        s.shop = shop;
        auto board = std::make_shared<LeaderboardView>();
        board->player = &Part(o, "Player row", {400, -200});
        s.leaderboard = board;
    });
}

CartEventWorld::~CartEventWorld() {
    // Tutorials end first, while the texts, the services and the screens they use are still in
    // place.
    EndTutorials();
    korv::localization::Locale::SetLocale(nullptr);
    HomeServices::Reset();
}

SceneObject* CartEventWorld::EventIcon() {
    SideBarIconView* icon = hud->GetEventIcon(sideEvent);
    return icon != nullptr ? &icon->Owner() : nullptr;
}

// Looks before each frame and once more after the last, so an arrow already in place costs no
// frame. A null target runs all the frames and gives false, so a hidden arrow never counts as a
// match.
bool CartEventWorld::ArrowReaches(const SceneObject* target, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (target != nullptr && layer->arrowTarget() == target) return true;
        Frames(1);
    }
    return target != nullptr && layer->arrowTarget() == target;
}

bool CartEventWorld::TapPointed(SceneObject* target) {
    // When the arrow does not arrive within the default 300 frames, nothing is tapped.
    if (!ArrowReaches(target)) return false;
    TapUi(*target);
    return true;
}

// Chosen anew at each call: the HUD's root takes the tap as long as the cart screen is hidden.
void CartEventWorld::TapAnywhere() { TapUi(cart->Owner().ActiveInHierarchy() ? cart->Owner() : hud->Owner()); }

std::string CartEventWorld::ShownText(bool rightBox) const {
    const TutorialText* box = rightBox ? right : left;
    if (box == nullptr || !box->Owner().ActiveInHierarchy() || box->text.Get() == nullptr) return {};
    return box->text->text();
}

void CartEventWorld::RunOut(const korv::Task<TutorialSystem::Result>& run, int frames) {
    // Stops quietly at the frame limit, so the caller still has to check that the run has
    // completed.
    for (int i = 0; i < frames && !run.IsCompleted(); ++i) Frames(1);
}

}  // namespace tamrows::client::testing
