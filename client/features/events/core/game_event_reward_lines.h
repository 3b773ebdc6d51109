#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

class GameEventExtraRewardLineScreen;

// One slot of the extra reward line's window of three lines.
struct GameEventExtraRewardLineSlot {
    // The line's index in the ladder.
    std::int32_t level = 0;
    // The threshold of the line before it (0 for the first line).
    std::int32_t prevScore = 0;
    // The line; none for an empty slot (a line already claimed, or before the first).
    const configs::GameEventScoreAward* award = nullptr;
};

// One line of the extra reward line screen: its rewards, its price in tokens (the difference of
// its threshold and the one before) and its state. Only the current line (the next to claim) has
// a working button; a tap on a locked line says to buy the one before first. Main thread.
class GameEventExtraRewardLineElementView : public BoundView<GameEventExtraRewardLineScreen>,
                                            public IDataView<GameEventExtraRewardLineSlot> {
public:
    static inline korv::localization::Lkey<> BuyPreviousFirst = "Сначала купи предыдущую позицию";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    ItemStackList rewards;
    engine::core::ObjectRef<ItemStackView> price;
    engine::core::ObjectRef<engine::ui::Button> button;
    engine::core::ObjectRef<engine::core::SceneObject> lockObject;
    engine::core::ObjectRef<engine::core::SceneObject> nextArrow;
    UIAnimationReference collapse;
    UIAnimationReference highlight;
    engine::core::ObjectRef<engine::core::SceneObject> placeholderView;
    engine::core::ObjectRef<engine::core::SceneObject> normalView;
    engine::core::ObjectRef<engine::core::SceneObject> bgActive;
    engine::core::ObjectRef<engine::core::SceneObject> bgLock;
    // The line shown (-1 for an empty slot).
    std::int32_t level = -1;

    using IDataView<GameEventExtraRewardLineSlot>::SetData;
    void SetData(GameEventExtraRewardLineSlot slot) override;
    // The current line's button: claims it when the tokens reach it, else shows the hint that
    // leads to where tokens come from.
    void ClickPurchase();
    // A tap on a locked line: the "buy the previous one first" tooltip over the button.
    void ClickInactive();
    // An animation event of the line's clips; nothing to do.
    void OnAnimationChangeBg() {}
    // Whether the line is the current one (its button works).
    bool current() const { return current_; }
    // Lists the rewards' template and listens to the button and the lock.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GameEventExtraRewardLineElementView, (),
                         (rewards, price, button, lockObject, nextArrow, collapse, highlight, placeholderView, normalView,
                          bgActive, bgLock),
                         (), ())

private:
    bool current_ = false;
    ButtonClickListener purchase_;
    ButtonClickListener inactive_;
};

// The screen of an event's extra reward line (a token scoring system of type ExtraTokenOffer),
// opened from its side icon: the tokens gathered toward the current line, a window of three
// consecutive lines with the claim button on the current one, the last line's preview while it is
// outside the window, and the completed state once every line is claimed. A claim sends
// GameEvents.ClaimReward under the screen lock and flies the line's rewards from it. It does not
// close itself at the event's end (the end takes its side icon away). Main thread.
class GameEventExtraRewardLineScreen : public UIScreen<>, public IDataView<std::shared_ptr<configs::GameEventTokenScoringSystem>> {
public:
    using ElementData = GameEventExtraRewardLineSlot;
    // How long the opening shows the main reward's tooltip, in seconds of engine time.
    static constexpr float kMainRewardTooltipSeconds = 10;

    SimpleList<GameEventExtraRewardLineElementView> elements;
    engine::core::ObjectRef<ItemStackView> amount;
    engine::core::ObjectRef<LText> timer;
    // The scoring system's level at the last refresh.
    std::int32_t level = 0;
    engine::core::ObjectRef<engine::core::SceneObject> mainReward;
    engine::core::ObjectRef<engine::core::SceneObject> mainState;
    engine::core::ObjectRef<engine::core::SceneObject> completedState;
    std::vector<FullScreenHelpPage> help;
    std::shared_ptr<configs::GameEventTokenScoringSystem> data;
    UIAnimationReference moveElements;
    // The three slots of the window, reused by every refresh.
    std::array<ElementData, 3> listBuffer{};

    // Opens the screen of the line.
    static GUIPromise<GameEventExtraRewardLineScreen> Show(std::shared_ptr<configs::GameEventTokenScoringSystem> scoring);

    using IDataView<std::shared_ptr<configs::GameEventTokenScoringSystem>>::SetData;
    void SetData(std::shared_ptr<configs::GameEventTokenScoringSystem> scoring) override;
    // The window of three lines for a ladder at `level` (see Refresh).
    static std::array<ElementData, 3> Window(std::span<const configs::GameEventScoreAward> lines, std::int32_t level,
                                             std::int32_t prevScore);
    void Refresh() override;
    // The opening, then the main reward's tooltip for ten seconds (not awaited).
    korv::Task<void> OnOpen() override;
    // Claims the current line (fire and forget; see ClaimFlow).
    void ClaimNextReward();
    // The claim: under the screen lock, GameEvents.ClaimReward; the claimed line's rewards fly from
    // it and it collapses; the screen refreshes, slides its window when lines remain beyond it and
    // highlights the new current line. A failed request releases the lock and refreshes nothing.
    korv::Task<void> ClaimFlow();
    // The last line's rewards in a tooltip at the preview (a tap on it).
    void ShowMainReward();
    GUIPromise<AwardToolTip> ShowMainRewardTooltip();
    // The help pages.
    void ShowHelp();
    // The threshold of the line before the current one: 0 at level 0.
    std::int32_t GetPrevScore() const;
    // Shows the main reward's tooltip, waits until it is shown and ten seconds more, then closes
    // it if it is still there.
    korv::Task<void> DoShowTooltips();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GameEventExtraRewardLineScreen, (),
                         (elements, amount, timer, mainReward, mainState, completedState, help, moveElements), (), ())

private:
    ButtonClickListener mainRewardClick_;
};

// Registers the reward line views' component types under their scene names.
void RegisterRewardLineTypes(engine::content::ContentTypes& types);
// Declares their static keys to the reflection pass.
void RegisterRewardLineReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
