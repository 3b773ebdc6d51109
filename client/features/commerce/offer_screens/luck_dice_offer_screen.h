#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/progress_view.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// One cell of the luck-dice board: the icon of the reward it holds (hidden when it holds none or
// the pawn stands on it), a touch animation for the pawn passing, a win animation for the pawn
// landing on a reward, and the pawn's move from this cell to the next. Main thread.
class LuckDiceCell : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    UIAnimationReference touch, touchWin, pawnMoveFrom;

    // Hides the icon.
    void Clear();
    // Shows the slot's own icon, else its reward's icon.
    void SetReward(const configs::LuckDiceOffer::Slot& reward);
    // The pawn reaches the cell: the win animation when it stops here on a shown reward, else
    // the touch.
    void Animate(bool final);
    // Poses the win animation at its start when the icon shows.
    void Reset();
    // The icon is shown.
    bool HasIcon() const;

    BOOST_DESCRIBE_CLASS(LuckDiceCell, (), (icon, touch, touchWin, pawnMoveFrom), (), ())
};

// The luck-dice board: 18 cells with the segment's rewards, the pawn on the cell of the player's
// position, the dice held, the main-reward track by the number of rolls. A roll sends
// Offers.InteractWithOffer at once and plays the dice while it travels; the faces shown follow
// the distance the server moved the pawn, then the pawn walks cell by cell and the landing cell's
// rewards fly (or, at a main reward's roll count, the reward screen opens). While a roll runs
// neither a second roll nor closing happens. The roll is a routine on the screen: a screen that
// goes away mid-roll stops it with everything it plays. Opened directly. Main thread.
class LuckDiceOfferScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::LuckDiceOffer>> {
public:
    using Offer = configs::LuckDiceOffer;
    using Progress = configs::LuckDiceOffer::LuckDiceProgress;
    using Segment = configs::LuckDiceOffer::Segment;

    // "Тултип кубики закончились": a roll asked for without a die.
    static inline korv::localization::Lkey<> TooltipCantRoll = "Тултип кубики закончились";
    // "Тултип главная награда": the main reward's tooltip.
    static inline korv::localization::Lkey<> TooltipMainReward = "Тултип главная награда";
    static korv::localization::StaticKeyClass KeyClass();

    // Board order from cell 0; at least Offer::FIELD_SIZE.
    std::vector<engine::core::ObjectRef<LuckDiceCell>> cells;
    FullScreenHelpPage help;
    UIAnimationReference pawnReset, d1roll;
    // The first die showing 1 to 6.
    std::vector<UIAnimationReference> d1result;
    UIAnimationReference d2roll;
    std::vector<UIAnimationReference> d2result;
    engine::core::ObjectRef<engine::core::SceneObject> pawnContainer;
    engine::core::ObjectRef<LText> priceCount;
    engine::core::ObjectRef<ItemStackView> diceCount;
    engine::core::ObjectRef<engine::ui::Button> rollButton;
    engine::core::ObjectRef<ProgressView> allRewards;
    engine::core::ObjectRef<LText> throwsText;
    ItemStackList mainRewards;
    engine::core::ObjectRef<engine::core::SceneObject> mainRewardCheck, mainRewardNoCheck;

    // The player's board as the record holds it (empty without one), and the record's segment.
    Progress progress;
    Segment segment;
    std::shared_ptr<Offer> diceOffer;

    // The direct open (no skin, no showing record).
    static GUIPromise<LuckDiceOfferScreen> Show(std::shared_ptr<Offer> offer);

    // The base binding, the price of a roll, the segment and progress, the cells' rewards and the
    // last main reward's awards.
    void SetData(std::shared_ptr<Offer> data) override;
    using IDataView<std::shared_ptr<Offer>>::SetData;
    // The pawn on its cell (whose icon hides), the track, the roll count, the dice, the main
    // reward's mark; then the base refresh.
    void Refresh() override;
    // The base first refresh (with the impression), then the track scrolled to the next award.
    void FirstRefresh() override;
    // Ignored while a roll runs; otherwise the base close.
    void Close() override;
    // The cell of a position (modulo the board), clamped to the cells there are; null without any.
    LuckDiceCell* GetCell(std::int32_t position) const;

    // Nothing while a roll runs; without a die the tooltip at the roll button; else the roll.
    void RollClick();
    void HelpClick();
    // The main reward's tooltip at `target`.
    void MainRewardClick(engine::ui::UiRect* target);
    // The layout's form: the tooltip at the main rewards' list.
    void MainRewardClickAtList();
    // The roll as a routine (RollClick starts it on the screen).
    engine::loop::RoutineTask Roll();
    // A roll is running.
    bool rollInProgress() const { return *rolling_.value; }

    // The faces two dice show for a distance of 2 to 12, with `r` a uniform value in [0, 1): one
    // of the splits of the distance, the first die rising with r below 8 and falling from 6 at 8
    // and above. Distances outside 2 to 12 give faces clamped to 1 to 6.
    static std::pair<std::int32_t, std::int32_t> DiceFaces(std::int32_t delta, float r);
    // The pawn's speed for a distance: 1 below 5, 1.3 up to 8, 1.5 from 9.
    static float WalkSpeed(std::int32_t delta);

    // The record's purchases.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    BOOST_DESCRIBE_CLASS(LuckDiceOfferScreen, (OfferScreen),
                         (cells, help, pawnReset, d1roll, d1result, d2roll, d2result, pawnContainer, priceCount, diceCount,
                          rollButton, allRewards, throwsText, mainRewards, mainRewardCheck, mainRewardNoCheck),
                         (), ())

private:
    // Reads the record's progress and segment afresh.
    void ReadBoard();
    void PlacePawn(const LuckDiceCell* cell);
    // Shared with the running roll's frame, which clears it however the roll ends (a stopped
    // routine included). A copy of the screen starts with its own, cleared flag.
    struct RollFlag {
        std::shared_ptr<bool> value = std::make_shared<bool>(false);
        RollFlag() = default;
        RollFlag(const RollFlag&) : RollFlag() {}
        RollFlag& operator=(const RollFlag&) { return *this; }
    };
    RollFlag rolling_;
};

// Declares the board's static texts.
void RegisterLuckDiceOfferScreenReflection(korv::TypeRegistrar& registrar);
// Registers the board's and the cell's components, their invokables and the factory's row.
void RegisterLuckDiceOfferScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
