#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/events/core/common_game_event_widget.h"
#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/tooltip_position.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The close button of the kinds the player may end early: shown only while the behaviour allows
// it (then it reports Normal); its click asks the behaviour and closes the screen when the player
// confirmed. Sits on the button it listens to. Main thread.
class GameEventCloseWidget : public CommonGameEventWidget {
public:
    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    // The button's click: when the behaviour still allows closing, awaits UserClose() and closes
    // the enclosing screen when it yields true (fire and forget, a failure logged).
    void UserCloseEvent();
    void OnCreated() override;

private:
    static korv::Task<void> DoUserClose(engine::core::ObjectRef<GameEventCloseWidget> self);
    ButtonClickListener click_;
};
BOOST_DESCRIBE_STRUCT(GameEventCloseWidget, (CommonGameEventWidget), ())

// An event currency's counter: the event's currency of `type` (else its first currency) as an item
// stack of the held amount, with a tooltip of the currency's name and description on click. Its
// `flyTarget` is where awarded currency lands while the screen is open. Main thread.
class GameEventCurrencyWidget : public CommonGameEventWidget {
public:
    std::shared_ptr<configs::GameEventCurrencySystem> currencySystem;
    engine::core::ObjectRef<ItemStackView> currency;
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;
    configs::EventCurrencyType type = configs::EventCurrencyType::Default;
    TooltipPosition tooltipPosition = TooltipPosition::Top;

    // Takes the event's currency system of `type`.
    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    // Shows the held amount.
    void Refresh() override;
    // The currency's tooltip over the widget.
    void OnGameEventCurrencyClick();
    void OnCreated() override;

private:
    ButtonClickListener click_;
};
BOOST_DESCRIBE_STRUCT(GameEventCurrencyWidget, (CommonGameEventWidget), (currency, flyTarget, type, tooltipPosition))

// The tutorials' view of the score widget, kept apart so the widget's own `score` field keeps its
// name: the contract's score() answers scoreObject().
class GameEventScoreWidgetContract : public IGameEventScoreWidget {
public:
    engine::core::SceneObject* score() const final { return scoreObject(); }

protected:
    virtual engine::core::SceneObject* scoreObject() const = 0;
};

// The event's score: the scoring system (a preset one of this event, else the event's system of
// `systemType`, else its first) as its special stack, with the event score tooltip on click. Its
// `flyTarget` is where awarded points land while the screen is open. Main thread.
class GameEventScoreWidget : public CommonGameEventWidget, public GameEventScoreWidgetContract {
public:
    std::shared_ptr<configs::GameEventScoringSystem> scoringSystem;
    engine::core::ObjectRef<ItemStackView> score;
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;
    configs::ScoringSystemType systemType = configs::ScoringSystemType::Default;

    // Keeps a preset scoring system of this event, else takes the event's of `systemType`.
    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    // Shows the scoring system as its special stack of 1 (nothing without one).
    void Refresh() override;
    // Replaces the scoring system and refreshes.
    void SetSystem(std::shared_ptr<configs::GameEventScoringSystem> system);
    // The event score tooltip ("Очки события", "Чем больше очков, тем выще в лиге") over `score`,
    // at the top (nothing without a scoring system).
    void OnGameEventCurrencyClick();
    void OnCreated() override;

protected:
    engine::core::SceneObject* scoreObject() const override;

private:
    ButtonClickListener click_;
};
BOOST_DESCRIBE_STRUCT(GameEventScoreWidget, (CommonGameEventWidget), (score, flyTarget, systemType))

// The player's place on the event's leaderboard: an icon for the top places, the number for the
// others, and a mark when the place changed since it was last viewed. Hidden until a place is
// known. Main thread.
class GameEventRatingWidget : public CommonGameEventWidget {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> firstPlaceImage;
    engine::core::ObjectRef<LText> nonFirstPlace;
    engine::core::ObjectRef<engine::core::SceneObject> nonFirstPlaceContainer;
    engine::core::ObjectRef<engine::ui::SpriteImage> placeDifference;
    // One icon per top place, the first place's first.
    std::vector<SpriteReference> firstPlaceIcons;
    SpriteReference placeDecreased;
    SpriteReference placeIncreased;

    // Hides the widget; for an event with a leaderboard, asks the place (fire and forget) and shows
    // it against the last viewed place.
    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    // Hides the place-change mark.
    void HidePlaceChanges();
    // Place 0 leaves the widget hidden; otherwise shows the place's icon (at most as many places
    // as icons) or number, and the change mark when oldPlace is known and differs (increased when
    // the number grew).
    void RefreshState(std::int32_t place, std::int32_t oldPlace);

private:
    static korv::Task<void> QueryPlace(engine::core::ObjectRef<GameEventRatingWidget> self, std::shared_ptr<GameEventBehaviour> gameEvent);
};
BOOST_DESCRIBE_STRUCT(GameEventRatingWidget, (CommonGameEventWidget),
                      (firstPlaceImage, nonFirstPlace, nonFirstPlaceContainer, placeDifference, firstPlaceIcons, placeDecreased,
                       placeIncreased))

// One reward step of an event's progress (not a widget): the reward's icon, a check once acquired,
// an optional help mark until then, and the progress toward it; a tap shows the reward's tooltip.
// Main thread.
class GameEventProgressRewardView : public engine::core::Component {
public:
    struct Data {
        configs::ItemStack rewards;
        std::int32_t required = 0;
        std::int32_t current = 0;
        bool acquired = false;
    };

    engine::core::ObjectRef<ItemStackView> mainIcon;
    engine::core::ObjectRef<engine::core::SceneObject> check;
    engine::core::ObjectRef<engine::core::SceneObject> help;
    ProgressBar bar;

    // The shown reward.
    configs::ItemStack rewards;

    void SetData(const Data& data);
    // The tap: Help().
    void OnClick() { Help(); }
    // The reward's award tooltip, anchored to the view, on its left.
    void Help();
    void OnCreated() override;

private:
    ButtonClickListener click_;
};
BOOST_DESCRIBE_STRUCT(GameEventProgressRewardView, (), (mainIcon, check, help, bar))

// The common widgets' and views' content types.
void RegisterGameEventWidgetTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
