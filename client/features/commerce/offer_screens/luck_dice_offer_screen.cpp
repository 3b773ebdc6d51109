/*
 * Drives the dice board from binding to landing. SetData, Refresh and Roll draw from the progress
 * and segment that ReadBoard copies out of the offer's record, so a read has to come before
 * drawing. RollClick checks the conditions and starts Roll, which sends the request, reads the
 * board again and turns the change of position into die faces and pawn steps. Roll then hands over
 * to Refresh, which settles the board on the recorded state, and shows the rewards. A shared flag,
 * set while Roll's frame lives, holds back a second roll and Close.
 */
#include "client/features/commerce/offer_screens/luck_dice_offer_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <utility>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/luck_dice_hud_icon.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using engine::loop::NextFrame;
using DiceOffer = configs::LuckDiceOffer;

// The main rewards as a span, for the searches over them.
std::span<const configs::GameEventScoreAward> DiceMainRewards(const DiceOffer::Segment& segment) {
    return std::span<const configs::GameEventScoreAward>(segment.mainRewards);
}

// The slot of a board cell, or null when the cell holds no reward.
const DiceOffer::Slot* DiceSlotOf(const DiceOffer::Segment& segment, std::int32_t cell) {
    // A linear search: if two slots name the same cell, the first one in the list wins.
    for (const DiceOffer::Slot& slot : segment.fieldRewards) {
        if (slot.slot == cell) return &slot;
    }
    return nullptr;
}

// Plays the face animation of a die (1 to 6; the index clamped to the animations there are).
AnimationPlayback PlayDieFace(std::vector<UIAnimationReference>& faces, std::int32_t face) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound of 0.
    if (faces.empty()) return {};
    // Faces count from 1 and animations from 0: face 6 gives index 5, or index 3 when the list
    // holds four animations.
    const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(face - 1, 0, static_cast<std::int32_t>(faces.size()) - 1));
    return faces[index].Play();
}

}  // namespace

korv::localization::StaticKeyClass LuckDiceOfferScreen::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "LuckDiceOfferScreen";
    type.fields = {korv::localization::StaticKeyField::Key("TooltipCantRoll", TooltipCantRoll),
                   korv::localization::StaticKeyField::Key("TooltipMainReward", TooltipMainReward)};
    return type;
}

// ---- Cells ----

void LuckDiceCell::Clear() { ShowPart(icon, false); }

void LuckDiceCell::SetReward(const configs::LuckDiceOffer::Slot& reward) {
    engine::ui::SpriteImage* image = icon.Get();
    if (image == nullptr) return;
    GlobalContentExtensions::SetIcon(*image, reward.icon != nullptr ? reward.icon : ItemStackExtensions::GetIcon(reward.reward));
    // Clear deactivates the icon's object, so setting the picture alone would leave it hidden.
    image->Owner().SetActive(true);
}

bool LuckDiceCell::HasIcon() const {
    const engine::ui::SpriteImage* image = icon.Get();
    return image != nullptr && image->Owner().ActiveSelf();
}

void LuckDiceCell::Animate(bool final) {
    // Depends on the icon still being shown, so the landing cell has to be animated before it is
    // cleared.
    if (final && HasIcon()) {
        (void)touchWin.Play();
    } else {
        (void)touch.Play();
    }
}

void LuckDiceCell::Reset() {
    if (HasIcon()) touchWin.Reset();
}

// ---- The board ----

GUIPromise<LuckDiceOfferScreen> LuckDiceOfferScreen::Show(std::shared_ptr<Offer> offer) {
    return UIScreen<>::ShowRaw<LuckDiceOfferScreen, std::shared_ptr<Offer>>(std::move(offer));
}

void LuckDiceOfferScreen::ReadBoard() {
    const std::shared_ptr<configs::OfferInfo> record = RecordOf(diceOffer.get());
    const Progress* stored = record != nullptr ? Offer::TryGetOfferState<Progress>(record.get()) : nullptr;
    // A record without stored state, or no record at all, gives a default Progress, so callers
    // need no null check. Progress and segment are copies: a later change of the record shows here
    // after another ReadBoard.
    progress = stored != nullptr ? *stored : Progress();
    const Segment* found = diceOffer != nullptr && record != nullptr ? diceOffer->GetSegment(*record) : nullptr;
    segment = found != nullptr ? *found : Segment();
}

void LuckDiceOfferScreen::SetData(std::shared_ptr<Offer> data) {
    OfferScreen::SetData(data);
    // Moved from after the base binding has received its own copy of the pointer; the other order
    // would hand the base a null offer.
    diceOffer = std::move(data);
    if (LText* price = priceCount.Get()) price->SetText(korv::localization::LString::FromInt(1));
    // Has to follow the assignment of diceOffer and precede the cells, which would otherwise be
    // filled from the previous offer's segment.
    ReadBoard();
    // The loop over the slots touches just the cells that hold a reward, so icons left from an
    // earlier binding are hidden first.
    for (const engine::core::ObjectRef<LuckDiceCell>& cell : cells) {
        if (LuckDiceCell* shown = cell.Get()) shown->Clear();
    }
    for (const DiceOffer::Slot& slot : segment.fieldRewards) {
        // The sign is tested before the cast, since a negative slot would become a huge unsigned
        // index. Slots beyond the layout's cells are skipped.
        if (slot.slot < 0 || static_cast<std::size_t>(slot.slot) >= cells.size()) continue;
        if (LuckDiceCell* cell = cells[static_cast<std::size_t>(slot.slot)].Get()) cell->SetReward(slot);
    }
    // A layout may leave the list out.
    if (mainRewards.view.Get() != nullptr) {
        mainRewards.SetData(segment.mainRewards.empty() ? std::vector<configs::ItemStack>() : segment.mainRewards.back().awards);
    }
}

LuckDiceCell* LuckDiceOfferScreen::GetCell(std::int32_t position) const {
    if (cells.empty()) return nullptr;
    // The remainder of a negative number is negative in C++, hence the addition and second
    // remainder. On 18 cells position 20 gives 2, and position -1 gives -1, then 17.
    const std::int32_t onBoard = ((position % Offer::FIELD_SIZE) + Offer::FIELD_SIZE) % Offer::FIELD_SIZE;
    // With just ten cells in the layout, board cell 15 falls back to index 9.
    const auto index = static_cast<std::size_t>(std::min<std::int32_t>(onBoard, static_cast<std::int32_t>(cells.size()) - 1));
    return cells[index].Get();
}

void LuckDiceOfferScreen::PlacePawn(const LuckDiceCell* cell) {
    engine::core::SceneObject* pawn = pawnContainer.Get();
    if (pawn == nullptr || cell == nullptr) return;
    const engine::ui::SpriteImage* image = cell->icon.Get();
    // Kept so that the shift in local position can be carried over to the anchored position: a
    // move from x 10 to x 35 adds 25 to the anchor.
    const engine::math::Vector3 before = pawn->localPosition;
    pawn->SetPosition(image != nullptr ? image->Owner().Position() : cell->Owner().Position());
    // A laid-out pawn keeps the place: its rect writes its local x and y from its anchored position.
    if (engine::ui::UiRect* rect = pawn->Get<engine::ui::UiRect>()) {
        rect->anchoredPosition.x += pawn->localPosition.x - before.x;
        rect->anchoredPosition.y += pawn->localPosition.y - before.y;
    }
}

void LuckDiceOfferScreen::Refresh() {
    ReadBoard();
    LuckDiceCell* under = GetCell(progress.position);
    // Hides just the icon under the pawn. Icons of other cells are not restored here; Roll brings
    // back the one on the cell the pawn leaves.
    if (under != nullptr) under->Clear();
    PlacePawn(under);
    pawnReset.Reset();

    const std::span<const configs::GameEventScoreAward> main = DiceMainRewards(segment);
    // Takes the last entry as the highest score, so the list must be in ascending order, as the
    // binary searches over it also need.
    const std::int32_t lastScore = main.empty() ? 0 : main.back().score;
    if (ProgressView* track = allRewards.Get()) {
        const std::int32_t level = 1 + BinarySearch::FindIndex(main, progress.rolls);
        track->SetAwards(diceOffer != nullptr ? diceOffer->diceIcon : nullptr, progress.rolls, level, main, progress.rolls, true, nullptr,
                         false, false);
    }
    if (LText* throws = throwsText.Get()) {
        throws->SetText(GlobalKeys::Relative(static_cast<float>(progress.rolls), static_cast<float>(lastScore)));
    }
    if (ItemStackView* dice = diceCount.Get(); dice != nullptr && diceOffer != nullptr) {
        dice->SetData(configs::ItemStack::Special(diceOffer.get(), 1));
    }
    // Without the emptiness test a segment with no main rewards would count as reached, because 0
    // rolls >= a last score of 0.
    const bool reached = !main.empty() && progress.rolls >= lastScore;
    ShowPart(mainRewardCheck, reached);
    ShowPart(mainRewardNoCheck, !reached);
    OfferScreen::Refresh();
}

void LuckDiceOfferScreen::FirstRefresh() {
    OfferScreen::FirstRefresh();
    if (ProgressView* track = allRewards.Get()) track->ScrollToNextAward();
}

void LuckDiceOfferScreen::Close() {
    if (rollInProgress()) return;
    OfferScreen::Close();
}

void LuckDiceOfferScreen::RollClick() {
    if (rollInProgress()) return;
    // The limit of one die matches the price of 1 that SetData writes.
    if (diceOffer == nullptr || diceOffer->resourceCount() < 1) {
        engine::ui::Button* button = rollButton.Get();
        (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(TooltipCantRoll),
                                button != nullptr ? button->Owner().Get<engine::ui::UiRect>() : nullptr, nullptr, nullptr,
                                TooltipPosition::Top);
        return;
    }
    // Leaves before the routine is created, so an inactive screen sends no request either.
    if (!Owner().ActiveInHierarchy()) return;
    GuiContext::Current().routines().Start(*this, Roll());
}

void LuckDiceOfferScreen::HelpClick() { (void)FullScreenHelpScreen::ShowFullScreenHelp(help); }

void LuckDiceOfferScreen::MainRewardClick(engine::ui::UiRect* target) {
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(TooltipMainReward), target, nullptr, nullptr,
                            TooltipPosition::Top);
}

void LuckDiceOfferScreen::MainRewardClickAtList() {
    engine::core::SceneObject* list = mainRewards.container();
    MainRewardClick(list != nullptr ? list->Get<engine::ui::UiRect>() : nullptr);
}

std::pair<std::int32_t, std::int32_t> LuckDiceOfferScreen::DiceFaces(std::int32_t delta, float r) {
    // The number of ways two dice make the distance (none outside 2 to 12: one clamped split).
    const std::int32_t ways = std::max(1, 6 - std::abs(7 - delta));
    // The floor picks one of the splits by index and the clamp covers r at its upper edge.
    // Distance 5 has 4 ways: r 0.6 gives k 2, so the faces are 3 and 2.
    const std::int32_t k = std::clamp(static_cast<std::int32_t>(std::floor(r * static_cast<float>(ways))), 0, ways - 1);
    // From 8 up the first die counts down from 6, as a low first die would need more than 6 on the
    // second. Distance 10 has 3 ways: r 0.6 gives k 1 and faces 5 and 5.
    const std::int32_t first = delta < 8 ? k + 1 : 6 - k;
    return {std::clamp(first, 1, 6), std::clamp(delta - first, 1, 6)};
}

float LuckDiceOfferScreen::WalkSpeed(std::int32_t delta) {
    if (delta < 5) return 1.0f;
    if (delta <= 8) return 1.3f;
    return 1.5f;
}

engine::loop::RoutineTask LuckDiceOfferScreen::Roll() {
    // Set for the routine's life: its frame clears the flag however the roll ends.
    struct RollingMark {
        // The frame holds its own reference to the flag, so the destructor writes to live memory
        // even if the screen is destroyed first.
        std::shared_ptr<bool> flag;
        explicit RollingMark(std::shared_ptr<bool> value) : flag(std::move(value)) { *flag = true; }
        // A copy's destructor would clear the flag while the roll is still running.
        RollingMark(const RollingMark&) = delete;
        RollingMark& operator=(const RollingMark&) = delete;
        ~RollingMark() { *flag = false; }
    } mark(rolling_.value);

    ReadBoard();
    // Kept by value, because the second ReadBoard overwrites progress and the distance needs both
    // positions.
    const std::int32_t prevScore = progress.position;
    auto request = std::make_shared<modules::Offers::InteractWithOffer>();
    request->offer = diceOffer;
    // Not awaited here, so the dice start turning while the request is under way; its completion
    // is polled after the animation.
    korv::RequestClientExtensions::Run(*request);

    (void)d1roll.Play();
    {
        // Both dice start together, and just the second one's animation is waited for.
        AnimationPlayback rolled = d2roll.Play();
        while (!rolled.IsCompleted()) co_yield NextFrame{};
    }
    while (!request->IsCompleted()) co_yield NextFrame{};
    std::shared_ptr<Inventory::RewardsResponse> response;
    bool failed = false;
    try {
        response = request->GetResult();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[LuckDiceOfferScreen] The roll failed: ") + error.what());
        failed = true;
    }
    // The pawn and icons have not been touched yet, so the board stays as it was, and leaving the
    // frame clears the flag for another try.
    if (failed) co_return;

    ReadBoard();
    const std::int32_t newScore = progress.position;
    // GetCell does the wrapping, so a walk across the board's end still gives its full distance:
    // 16 to 21 is 5 steps, ending on cell 3 of 18.
    const std::int32_t delta = newScore - prevScore;
    const auto [die1, die2] = DiceFaces(delta, Engine::RandomValue());
    (void)PlayDieFace(d1result, die1);
    {
        AnimationPlayback shown = PlayDieFace(d2result, die2);
        while (!shown.IsCompleted()) co_yield NextFrame{};
    }

    // Wrapped as in GetCell, because the slot lookups compare board cells, not running positions.
    const std::int32_t leftCell = ((prevScore % Offer::FIELD_SIZE) + Offer::FIELD_SIZE) % Offer::FIELD_SIZE;
    if (segment.SlotHasReward(leftCell)) {
        const DiceOffer::Slot* slot = DiceSlotOf(segment, leftCell);
        LuckDiceCell* left = GetCell(prevScore);
        // The icon was hidden while the pawn stood here. It has to return before the Reset below,
        // which does nothing on a cell without a shown icon.
        if (slot != nullptr && left != nullptr) left->SetReward(*slot);
    }
    const float speed = WalkSpeed(delta);
    LuckDiceCell* cell = GetCell(prevScore);
    if (cell != nullptr) cell->Reset();
    // From 3 to 5 the pawn leaves cell 3 while cell 4 plays its touch, then leaves 4 while 5
    // animates as the final cell. A distance of zero or less skips the walk.
    for (std::int32_t score = prevScore; score < newScore;) {
        // Puts the pawn on the cell it is about to leave, the starting place for that cell's move
        // animation.
        PlacePawn(cell);
        AnimationPlayback move = cell != nullptr ? cell->pawnMoveFrom.Play(false, speed) : AnimationPlayback();
        score += 1;
        cell = GetCell(score);
        if (cell != nullptr) cell->Animate(score == newScore);
        while (!move.IsCompleted()) co_yield NextFrame{};
    }
    // Hidden after the last move has ended, since the win animation is chosen by the icon being
    // shown.
    if (cell != nullptr) cell->Clear();
    Refresh();

    const std::span<const configs::GameEventScoreAward> main = DiceMainRewards(segment);
    // Needs an exact match: a main reward at 10 rolls counts on roll 10 but not on roll 11. The
    // emptiness test keeps the search off an empty list.
    const bool mainReward = !main.empty() && BinarySearch::At(main, progress.rolls).score == progress.rolls;
    if (response == nullptr) co_return;
    if (mainReward) {
        (void)RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr,
                                 RewardAnimation::Box);
    } else if (engine::core::SceneObject* pawn = pawnContainer.Get(); pawn != nullptr && !response->rewards.empty()) {
        (void)RewardIcons::SpawnRewards(*response, *pawn, RewardSpawnAnimation::Drop);
    }
}

OfferScreen::Purchases LuckDiceOfferScreen::GetCurrentImpressions(const configs::OfferInfo& record) {
    // A record without purchases yields an empty set instead of an access to a missing value.
    return record.purchases.value_or(Purchases{});
}

void RegisterLuckDiceOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<LuckDiceOfferScreen>("LuckDiceOfferScreen", "tamrows::client::LuckDiceOfferScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&LuckDiceOfferScreen::KeyClass));
}

void RegisterLuckDiceOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<LuckDiceOfferScreen>("LuckDiceOfferScreen");
    types.Component<LuckDiceCell>("LuckDiceCell");
    types.Invokable<LuckDiceOfferScreen>("RollClick", &LuckDiceOfferScreen::RollClick);
    types.Invokable<LuckDiceOfferScreen>("HelpClick", &LuckDiceOfferScreen::HelpClick);
    // Bound to the form without a parameter, which finds its own tooltip target.
    types.Invokable<LuckDiceOfferScreen>("MainRewardClick", &LuckDiceOfferScreen::MainRewardClickAtList);
    RegisterLuckDiceHudIconTypes(types);
    OfferScreenFactory::Register(OfferScreenFactory::Row::LuckDice, OfferScreenFactory::Direct<LuckDiceOfferScreen, configs::LuckDiceOffer>());
}

}  // namespace tamrows::client
