/*
 * Runs the lab offer's screen: on opening it claims any award that is due, then replays the change
 * on the bars and tubes from the old progress to the new. OnOpen snapshots the stored progress,
 * sends the request and reads the progress again; StartAnimations then walks the energy steps
 * between the two, paying each completed step into its tube through Empty and Fill. Both ends are
 * passed to the routine by value, while the segment, the fake and the completed flag are shared
 * through the screen. When the last reward has been taken, TakeMainPrize ends the offer, shows the
 * reward and closes the screen. Close stops the routines before the base closes.
 */
#include "client/features/commerce/offer_screens/lab_offer_screen.h"

#include <algorithm>
#include <span>
#include <utility>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/await.h"
#include "client/kernel/resource_fake_system.h"
#include "client/presentation/audio_utils.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/content/content_types.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/modules/commerce/offers.h"

namespace tamrows::client {

namespace {

using engine::loop::NextFrame;
using Offer = configs::LabOffer;

// An unset sound is skipped, so callers can pass optional clips without checking them.
void LabPlay(const AssetReference<AudioClip>& sound) {
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

// The main-prize points a tube step's reward holds: the amount of its first lab-offer stack.
std::int32_t LabMainPrizePoints(const std::vector<configs::ItemStack>& reward) {
    for (const configs::ItemStack& stack : reward) {
        if (std::dynamic_pointer_cast<Offer>(ItemStackExtensions::GetSpecialReward(stack))) return stack.amount;
    }
    return 0;
}

// Null when the tube or the step lies outside the segment, a negative step included. The result
// points into the segment passed in, so it is valid only while that segment's lists stay
// unchanged.
const Offer::LabOfferTubeStep* LabTubeStep(const Offer::LabOfferSegment& segment, std::size_t tube, std::int32_t step) {
    if (tube >= segment.tubeSteps.size()) return nullptr;
    const auto& steps = segment.tubeSteps[tube].steps;
    if (step < 0 || static_cast<std::size_t>(step) >= steps.size()) return nullptr;
    return &steps[static_cast<std::size_t>(step)];
}

// A missing entry reads as 0, so progress lists shorter than the tube count behave like tubes not
// started yet.
std::int32_t LabAt(const std::vector<std::int32_t>& values, std::size_t index) {
    return index < values.size() ? values[index] : 0;
}

// A bar's fill animation that reports its arrival through a shared flag, so a stopped routine
// leaves nothing pointing into its frame.
struct LabBarWait {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    engine::loop::RoutineHandle handle;

    // The callback holds its own share of the flag, so it can still fire after this object is
    // gone. The caller yields frames while Running is true.
    LabBarWait(ProgressBar& bar, float current, float total, engine::core::Component& host, float speed) {
        handle = bar.SetProgress(current, total, &host, nullptr, speed, [flag = done] { *flag = true; });
    }
    // An empty handle counts as arrived, so a bar that started no routine does not hold up its
    // caller.
    bool Running() const { return handle && !*done; }
};

}  // namespace

// Describes the screen's two static texts to the localization; RegisterLabOfferScreenReflection
// hands this function to the registrar.
korv::localization::StaticKeyClass LabOfferScreen::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "LabOfferScreen";
    type.fields = {korv::localization::StaticKeyField::Key("MainRewardText", MainRewardText),
                   korv::localization::StaticKeyField::Key("ProgressText", ProgressText)};
    return type;
}

// ---- Tubes ----

void LabOfferScreen::TubeView::ShowFinished(bool finished) {
    // The completed mark and the pair of reward list and progress label exclude each other: one
    // side is shown exactly when the other is hidden. Each part may be missing.
    if (engine::core::SceneObject* mark = completed.Get()) mark->SetActive(finished);
    if (engine::core::SceneObject* list = rewardsList.container()) list->SetActive(!finished);
    if (LText* label = progress.text.Get()) label->Owner().SetActive(!finished);
}

// Draws the tube at rest, without animation: either the finished look with a full bar, or the
// points and reward of its current step. The two sounds are kept for Empty to play later.
void LabOfferScreen::TubeView::Init(TubeType type, const Segment& segment, const Progress& localProgress,
                                    const AssetReference<AudioClip>& fullSound, const AssetReference<AudioClip>& finishSound) {
    fullAnimationSound = fullSound;
    finishAnimationSound = finishSound;
    const auto tube = static_cast<std::size_t>(type);
    const std::size_t stepCount = tube < segment.tubeSteps.size() ? segment.tubeSteps[tube].steps.size() : 0;
    const std::int32_t step = LabAt(localProgress.stepByTube, tube);
    // A tube the segment does not list has 0 steps and counts as finished. With 3 steps, indices 0
    // to 2 are in progress and 3 is finished; a negative step turns huge in the cast and is
    // finished too.
    const bool finished = static_cast<std::size_t>(step) >= stepCount;
    if (finished) {
        progress.SetProgress(1, 1);
    } else {
        // Cannot be null: an unfinished tube has a step inside the list, which is just what
        // LabTubeStep checks.
        const Offer::LabOfferTubeStep* current = LabTubeStep(segment, tube, step);
        progress.SetProgress(static_cast<float>(LabAt(localProgress.pointsByTube, tube)), static_cast<float>(current->totalPoints));
        rewardsList.SetData(current->reward);
    }
    ShowFinished(finished);
}

// Brings the bar to the tube's present points. With fillNew the tube has just been emptied, so the
// bar restarts at 0 with the next step's reward and the empty animation; otherwise only the drop
// of points plays first.
engine::loop::RoutineTask LabOfferScreen::TubeView::Fill(std::int32_t current, std::int32_t total, bool fillNew, Stacks rewards,
                                                         LabOfferScreen& owner, float animSpeed) {
    if (fillNew) {
        progress.SetProgress(0, 1);
        rewardsList.SetData(rewards);
        AnimationPlayback play = emptyAnimation.Play();
        while (!play.IsCompleted()) co_yield NextFrame{};
    } else {
        AnimationPlayback play = dropPointsAnimation.Play();
        while (!play.IsCompleted()) co_yield NextFrame{};
    }
    LabBarWait bar(progress, static_cast<float>(current), static_cast<float>(total), owner, animSpeed);
    while (bar.Running()) co_yield NextFrame{};
}

// Plays the completion of one tube step: points drop in, the bar runs full, the full or finish
// animation plays, and the rewards fly out. The caller passes the completed step's total and
// reward, not those of the next step.
engine::loop::RoutineTask LabOfferScreen::TubeView::Empty(std::int32_t points, bool isFinished, Stacks rewards, LabOfferScreen& owner,
                                                          float animSpeed, ResourceFake* mainFake) {
    rewardsList.SetData(rewards);
    LabPlay(fullAnimationSound);
    {
        AnimationPlayback play = dropPointsAnimation.Play();
        while (!play.IsCompleted()) co_yield NextFrame{};
    }
    {
        // Current and total are the same number, so the bar runs exactly to full; points beyond
        // the total are left to the Fill that follows.
        LabBarWait bar(progress, static_cast<float>(points), static_cast<float>(points), owner, animSpeed);
        while (bar.Running()) co_yield NextFrame{};
    }
    auto items = std::make_shared<std::vector<configs::ItemStack>>(rewards);
    // Without a main fake the step's stacks get a fake of their own, so SpawnRewards receives one
    // in either case.
    std::shared_ptr<ResourceFake> split =
        mainFake != nullptr ? std::shared_ptr<ResourceFake>(mainFake->Split(items)) : std::make_shared<ResourceFake>(items);
    {
        AnimationPlayback play = (isFinished ? finishAnimation : fullAnimation).Play();
        while (!play.IsCompleted()) co_yield NextFrame{};
    }
    if (!isFinished) LabPlay(finishAnimationSound);
    // The rewards are spawned before ShowFinished, because a finished tube then hides the
    // container of this list.
    rewardsList.SpawnRewards(split);
    ShowFinished(isFinished);
}

void LabOfferScreen::TubeView::Reset() {
    // Only animations still playing are stopped and reset; the others keep the pose they ended in.
    for (UIAnimationReference* animation : {&fullAnimation, &emptyAnimation, &finishAnimation, &dropPointsAnimation}) {
        if (animation->IsPlaying()) animation->StopAndReset();
    }
}

// ---- The screen ----

void LabOfferScreen::Show(std::shared_ptr<configs::LabOffer> offer) {
    (void)OfferScreen::ShowOfferScreen<LabOfferScreen, configs::LabOffer>(std::move(offer));
}

void LabOfferScreen::SetData(std::shared_ptr<configs::LabOffer> data) {
    // The base receives a copy of the pointer first; moving it before this call would hand the
    // base a null offer.
    OfferScreen::SetData(data);
    labOffer = std::move(data);
}

korv::Task<void> LabOfferScreen::OnOpen() {
    completed = false;
    std::shared_ptr<configs::OfferInfo> record = RecordOf(labOffer.get());
    Progress before;
    // Copied by value, because the request below can change the stored state and the animation
    // needs the old one as its start.
    if (const Progress* stored = record != nullptr ? Offer::TryGetOfferState<Progress>(record.get()) : nullptr) before = *stored;
    localProgress.energyStep = before.energyStep;
    localProgress.pointsByTube = before.pointsByTube;
    // The step list is made at least as long as the points list, and steps missing from the record
    // become 0. With three tubes' points and stored steps {2}, the first three entries become 2,
    // 0, 0.
    localProgress.stepByTube.resize(std::max(localProgress.stepByTube.size(), before.pointsByTube.size()), 0);
    for (std::size_t i = 0; i < before.pointsByTube.size(); ++i) localProgress.stepByTube[i] = LabAt(before.stepByTube, i);

    std::int32_t mainPrizePoints = 0, mainPrizeTotal = 0;
    // Read before the award is claimed, so the main bar can start from the old count and grow with
    // each tube reward.
    if (labOffer != nullptr) labOffer->GetMainPrizePoints(mainPrizePoints, mainPrizeTotal);

    bool interacted = false;
    Stacks rewards;
    {
        // Screens stay locked across the request only; the scope ends before the animations start.
        ScreenLockScope lock;
        std::int32_t count = 0;
        if (labOffer != nullptr && labOffer->CanTakeAward(count)) {
            auto request = std::make_shared<modules::Offers::InteractWithOffer>();
            request->offer = labOffer;
            const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
            interacted = true;
            // A null response leaves the rewards empty, yet the opening still counts as interacted
            // and the fake is still replaced. The previous fake is disposed before the new one
            // takes its place.
            if (response != nullptr) rewards = response->rewards;
            if (fake != nullptr) fake->Dispose();
            fake = std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(rewards));
        }
    }

    // Segment and record are fetched again after the request, so everything from here on works
    // with the state the claim left behind.
    segment = labOffer != nullptr ? labOffer->GetSegment() : Segment();
    record = RecordOf(labOffer.get());
    Progress progress;
    if (const Progress* stored = record != nullptr ? Offer::TryGetOfferState<Progress>(record.get()) : nullptr) progress = *stored;

    const bool active = record != nullptr && !record->ends.Passed();
    if (engine::core::SceneObject* button = closeButton.Get()) button->SetActive(active);
    if (engine::core::SceneObject* button = helpButton.Get()) button->SetActive(active);
    if (engine::core::SceneObject* look = activeGO.Get()) look->SetActive(active);
    if (engine::core::SceneObject* look = inactiveGO.Get()) look->SetActive(!active);
    if (active) {
        // The routine is bound to this screen, which is how Close can stop it. It copies
        // localProgress at the call, so the assignment further down does not disturb the replay.
        if (Owner().ActiveInHierarchy()) GuiContext::Current().routines().Start(*this, StartAnimations(progress, localProgress, mainPrizePoints));
    } else {
        // The rewards plate shows only when this very opening claimed something; an ended offer
        // opened without a claim shows the inactive look alone.
        if (engine::core::SceneObject* plate = finisRewardsPlate.Get()) plate->SetActive(interacted);
        finishList.SetData(rewards);
    }
    // Remembers the energy points now displayed as the starting point of the next opening. If the
    // bar ends at 70 here, the next replay starts at 70; unlike the step and tube values, this one
    // is not taken from the stored record.
    localProgress.energyPoints = progress.energyPoints;
    co_await OfferScreen::OnOpen();
}

// Draws the starting state that the replay moves on from. An energy step outside the segment's
// list shows the bar at its maximum and hides the tube points' icon and count.
void LabOfferScreen::InitProgress(const Progress& from, std::int32_t mainPrizePoints) {
    const auto& steps = segment.energySteps;
    if (from.energyStep >= 0 && static_cast<std::size_t>(from.energyStep) < steps.size()) {
        const Offer::LabOfferStep& step = steps[static_cast<std::size_t>(from.energyStep)];
        energyProgress.SetProgress(static_cast<float>(from.energyPoints), static_cast<float>(step.energyToSpend));
        if (engine::ui::SpriteImage* icon = tubePointsIcon.Get()) {
            icon->Owner().SetActive(true);
            GlobalContentExtensions::SetIcon(*icon, labOffer->GetTubePointsIcon(step.type));
        }
        if (LText* count = tubePointsCount.Get()) {
            count->Owner().SetActive(true);
            count->SetText(korv::localization::LString::FromText(std::to_string(step.rewardCount)));
        }
    } else {
        energyProgress.SetProgressMax(korv::localization::LString::FromText(std::string()));
        if (engine::ui::SpriteImage* icon = tubePointsIcon.Get()) icon->Owner().SetActive(false);
        if (LText* count = tubePointsCount.Get()) count->Owner().SetActive(false);
    }
    std::int32_t current = 0, total = 0;
    if (labOffer != nullptr) labOffer->GetMainPrizePoints(current, total);
    // The count comes from the caller and only the total from the offer, whose own count may
    // already include the award just claimed.
    mainProgress.SetProgress(static_cast<float>(mainPrizePoints), static_cast<float>(total));
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        tubes[i].Init(static_cast<TubeType>(i), segment, from, fullAnimationSound, finishAnimationSound);
    }
}

engine::loop::RoutineTask LabOfferScreen::StartAnimations(Progress progress, Progress from, std::int32_t mainPrizePoints) {
    InitProgress(from, mainPrizePoints);
    const auto& steps = segment.energySteps;
    const auto stepCount = static_cast<std::int32_t>(steps.size());
    // All energy steps were already done before this opening, so nothing is left to replay and the
    // main prize follows at once. This exit also keeps the index below within the list.
    if (from.energyStep >= stepCount) {
        completed = true;
        // The nested routine is advanced by hand: each Step runs it to its next yield, which is
        // passed on, so this routine goes on only once the inner one has ended.
        engine::loop::RoutineTask prize = TakeMainPrize();
        while (prize.Step()) co_yield prize.Current();
        co_return;
    }
    energyProgress.SetProgress(static_cast<float>(from.energyPoints),
                               static_cast<float>(steps[static_cast<std::size_t>(from.energyStep)].energyToSpend));
    if (progress.energyPoints == from.energyPoints && progress.energyStep == from.energyStep) co_return;

    std::int32_t current = 0, total = 0;
    labOffer->GetMainPrizePoints(current, total);
    // Going from step 2 to step 4, steps 2 and 3 fill the bar and pay their tubes, and step 4
    // fills only to the new energy points. When the new step equals the step count, the loop ends
    // after the last full step.
    for (std::int32_t i = from.energyStep; i <= progress.energyStep && i < stepCount; ++i) {
        const Offer::LabOfferStep& step = steps[static_cast<std::size_t>(i)];
        if (engine::ui::SpriteImage* icon = tubePointsIcon.Get()) GlobalContentExtensions::SetIcon(*icon, labOffer->GetTubePointsIcon(step.type));
        if (LText* count = tubePointsCount.Get()) count->SetText(korv::localization::LString::FromText(std::to_string(step.rewardCount)));
        if (i < progress.energyStep) {
            {
                LabBarWait bar(energyProgress, 1, 1, *this, energyProgressSpeed);
                while (bar.Running()) co_yield NextFrame{};
            }
            energyProgress.SetProgress(0, 1);
            const auto t = static_cast<std::size_t>(step.type);
            // A tube without a view or without local progress is passed over; the energy bar still
            // goes on to the next step.
            if (t >= tubes.size() || t >= from.pointsByTube.size() || t >= from.stepByTube.size()) continue;
            from.pointsByTube[t] += step.rewardCount;
            const Offer::LabOfferTubeStep* tubeStep = LabTubeStep(segment, t, from.stepByTube[t]);
            if (tubeStep == nullptr) continue;
            bool finished = false;
            bool fillNew = false;
            // The surplus carries over: a tube with 8 points that gains 5 against a total of 10 is
            // emptied, keeps 3 and moves one step on. Fill then shows 3 of the next step's total.
            if (from.pointsByTube[t] >= tubeStep->totalPoints) {
                from.pointsByTube[t] -= tubeStep->totalPoints;
                from.stepByTube[t] += 1;
                finished = static_cast<std::size_t>(from.stepByTube[t]) == segment.tubeSteps[t].steps.size();
                {
                    // tubeStep still points at the completed step although the tube's step index
                    // has moved on, so its own total and reward are animated.
                    engine::loop::RoutineTask empty =
                        tubes[t].Empty(tubeStep->totalPoints, finished, tubeStep->reward, *this, tubeProgressSpeed, fake.get());
                    while (empty.Step()) co_yield empty.Current();
                }
                // The running count grows with each tube reward: from 20, a reward holding 5
                // points moves the main bar to 25 of the total.
                if (const std::int32_t points = LabMainPrizePoints(tubeStep->reward); points > 0) {
                    mainPrizePoints += points;
                    LabBarWait bar(mainProgress, static_cast<float>(mainPrizePoints), static_cast<float>(total), *this, mainPrizeProgressSpeed);
                    while (bar.Running()) co_yield NextFrame{};
                }
                fillNew = true;
            }
            // A finished tube has no next step to fill towards and keeps the finished look that
            // Empty gave it.
            if (!finished) {
                const Offer::LabOfferTubeStep* next = LabTubeStep(segment, t, from.stepByTube[t]);
                if (next == nullptr) continue;
                engine::loop::RoutineTask fill =
                    tubes[t].Fill(from.pointsByTube[t], next->totalPoints, fillNew, next->reward, *this, tubeProgressSpeed);
                while (fill.Step()) co_yield fill.Current();
            }
        } else {
            LabBarWait bar(energyProgress, static_cast<float>(progress.energyPoints), static_cast<float>(step.energyToSpend), *this,
                           energyProgressSpeed);
            while (bar.Running()) co_yield NextFrame{};
        }
    }
    if (labOffer->LastRewardTaken()) {
        // Set before the bar and the prize animation, so that stacks arriving from now on no
        // longer play the ordinary reward sound.
        completed = true;
        {
            LabBarWait bar(mainProgress, 1, 1, *this, mainPrizeProgressSpeed);
            while (bar.Running()) co_yield NextFrame{};
        }
        engine::loop::RoutineTask prize = TakeMainPrize();
        while (prize.Step()) co_yield prize.Current();
    } else {
        // Settles the bar on the offer's own count, read after the claim, whatever the replay
        // added up to.
        mainProgress.SetProgress(static_cast<float>(current), static_cast<float>(total));
    }
}

engine::loop::RoutineTask LabOfferScreen::TakeMainPrize() {
    // Released on every way out, a stopped routine included.
    ScreenLockScope lock;
    // Copied before the offer is ended, so the reward shown later does not depend on what ending
    // does to the offer.
    const Stacks reward = labOffer->GetSegment().mainReward;
    (void)OfferSystem::EndOffer(labOffer, info, configs::LastChanceMode::NoLastChance);
    LabPlay(mainRewardSound);
    {
        AnimationPlayback play = mainPrizeAnimation.Play();
        while (!play.IsCompleted()) co_yield NextFrame{};
    }
    (void)RewardScreen::Show(reward, std::make_shared<korv::localization::Lkey<>>(MainRewardText), nullptr, RewardAnimation::Box);
    // Released by hand before Close, because Close stops this screen's routines, the one running
    // here included. Keep Close as the last step.
    lock.Release();
    Close();
}

void LabOfferScreen::FirstRefresh() {
    // The old listener handle is cleared first, so a former subscription is dropped even when
    // there is no fly target now.
    itemCollected_ = {};
    if (ItemDropViewFlyTarget* target = flyTarget.Get()) {
        itemCollected_ = target->OnItemStackCollected.AddListener([this, target] { OnMainProgressIncreased(target->collectedStack()); });
    }
    OfferScreen::FirstRefresh();
}

void LabOfferScreen::OnMainProgressIncreased(const configs::ItemStack&) {
    if (!completed) LabPlay(otherRewardSound);
}

ItemDropViewFlyTarget* LabOfferScreen::GetItemStackFlyTarget(const configs::ItemStack& stack) {
    // Lab-offer stacks count towards the main prize and fly to its target, which gives null when
    // none is set; other stacks go where the base sends them.
    if (std::dynamic_pointer_cast<Offer>(ItemStackExtensions::GetSpecialReward(stack))) return flyTarget.Get();
    return OfferScreen::GetItemStackFlyTarget(stack);
}

korv::Task<void> LabOfferScreen::OnClose() {
    // The pointer is cleared as well, since a later opening without a claim creates no new fake
    // and must not find a disposed one.
    if (fake != nullptr) fake->Dispose();
    fake = nullptr;
    co_await OfferScreen::OnClose();
}

void LabOfferScreen::Close() {
    // The routines go first, so none of them goes on driving the tubes or using the fake while the
    // tubes are reset and the base closes.
    GuiContext::Current().routines().StopAll(*this);
    for (TubeView& tube : tubes) tube.Reset();
    OfferScreen::Close();
}

void LabOfferScreen::ShowMainPrizeHelp() {
    // Uses the segment that OnOpen stored, so the tooltip matches what the screen is showing.
    AwardToolTip::Show(segment.mainReward, nullptr, mainPrize.Get(), TooltipPosition::Top);
}

void LabOfferScreen::ShowHelp() { (void)FullScreenHelpScreen::ShowFullScreenHelp(help); }

// Fades the hint in, waits as long as Fade reports, fades it out and then switches its object off.
korv::Task<void> LabOfferScreen::ShowHint() {
    // The screen may be gone when a wait ends: look it up again after each.
    const engine::core::ObjectRef<LabOfferScreen> self(this);
    AnimatedLayoutElement* element = hint.Get();
    if (element == nullptr) co_return;
    element->Owner().SetActive(true);
    float delay = 3.0f;
    const float in = element->Fade(true, true, delay);
    co_await Await::GetAwaiter(in);
    // The screen is checked before its hint is read; the other order would touch a member of an
    // object that may no longer exist.
    if (self.Get() == nullptr || (element = hint.Get()) == nullptr) co_return;
    const float out = element->Fade(false, true);
    co_await Await::GetAwaiter(out);
    if (self.Get() == nullptr || (element = hint.Get()) == nullptr) co_return;
    element->Owner().SetActive(false);
}

// Always empty: this screen reports no purchases as seen.
OfferScreen::Purchases LabOfferScreen::GetCurrentImpressions(const configs::OfferInfo&) { return {}; }

void RegisterLabOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<LabOfferScreen>("LabOfferScreen", "tamrows::client::LabOfferScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&LabOfferScreen::KeyClass));
}

void RegisterLabOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<LabOfferScreen>("LabOfferScreen");
    types.Invokable<LabOfferScreen>("ShowMainPrizeHelp", &LabOfferScreen::ShowMainPrizeHelp);
    types.Invokable<LabOfferScreen>("ShowHelp", &LabOfferScreen::ShowHelp);
    // The scene's name ShowHint is bound to ShowHintClick, not to the ShowHint that returns a
    // task.
    types.Invokable<LabOfferScreen>("ShowHint", &LabOfferScreen::ShowHintClick);
    // Gives the factory its lab row with the generic opening, for this screen and offer type.
    OfferScreenFactory::Register(OfferScreenFactory::Row::Lab, OfferScreenFactory::Generic<LabOfferScreen, configs::LabOffer>());
}

}  // namespace tamrows::client
