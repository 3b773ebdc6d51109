/*
 * Draws one passport as two lists, the level cards and the other exercises, and pays out an
 * exercise when the button on its card is tapped. The progress record is looked up in the Passport
 * module for each draw and each comparison, so a Refresh is what brings a change to the screen.
 * The cards read the passport from their owning screen, which therefore needs its data before the
 * lists are bound. Taking a reward sends the request, drops the rewards and then refreshes; a
 * level card first plays its hide animation and lets the cards behind it slide up, under a screen
 * lock, before that refresh.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/stations/passport_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltime_left.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/stations/detail/station_flow.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/one_purchase.h"
#include "engine/loop/routine_runner.h"
#include "engine/ui/layout_group.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/progression/passport.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;
using configs::PassportExercise;
using configs::PassportState;

modules::Passport* PassportModule() { return stations_detail::ModuleOrNull<modules::Passport>(); }

// Null when the module is absent or the passport is null, so a non-null record also proves that
// the passport is there. Several callers rely on that instead of testing the passport again.
const configs::PassportProgress* ProgressOf(const configs::PassportData* passport) {
    const modules::Passport* module = PassportModule();
    return module != nullptr && passport != nullptr ? module->GetProgress(passport) : nullptr;
}

// Matches by address, not by content: an equal copy of an exercise does not count as completed, so
// callers must pass the object that the record itself refers to.
bool Completed(const configs::PassportProgress& progress, const PassportExercise* exercise) {
    return std::any_of(progress.completedExercises.begin(), progress.completedExercises.end(),
                       [exercise](const std::shared_ptr<PassportExercise>& done) { return done.get() == exercise; });
}

// Does not check the passport or the exercise itself; both SetData callers get here only after a
// progress record was found, which rules out a null passport.
bool CanComplete(const configs::PassportData* passport, const PassportExercise* exercise) {
    const modules::Passport* module = PassportModule();
    return module != nullptr && module->CanCompleteExercise(passport, exercise);
}

// Sends Passport.CompleteExercise for the exercise and drops what it paid from `from`.
korv::Task<void> CompleteExercise(std::shared_ptr<configs::PassportData> passport, std::shared_ptr<PassportExercise> exercise,
                                  engine::core::ObjectRef<engine::core::Component> from) {
    // The passport and the exercise come in by value and move into the request, so they stay alive
    // while the coroutine is suspended, whatever happens to the card that started it.
    auto request = std::make_shared<modules::Passport::CompleteExercise>();
    request->passportData = std::move(passport);
    request->exercise = std::move(exercise);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // The view may have been destroyed during the request, so the reference is resolved only now.
    // Without a view or a response nothing is dropped; a request that throws never gets this far,
    // and the exception goes to the caller.
    if (engine::core::Component* view = from.Get(); view != nullptr && response != nullptr) {
        RewardIcons::SpawnRewards(*response, view->Owner(), RewardSpawnAnimation::Drop);
    }
}

}  // namespace

// ---- ExerciseComparer ----

int PassportScreen::ExerciseComparer::Compare(const PassportExercise* x, const PassportExercise* y) const {
    // Puts completed exercises after open ones and treats all others as equal, so a stable sort
    // keeps the passport's own order within each half. With A and C done, the sequence A, B, C, D
    // becomes B, D, A, C. Nulls come first, and without a progress record no two exercises are
    // told apart.
    if (x == y) return 0;
    if (x == nullptr) return -1;
    if (y == nullptr) return 1;
    const configs::PassportProgress* record = ProgressOf(passport_.get());
    if (record == nullptr) return 0;
    const bool xDone = Completed(*record, x), yDone = Completed(*record, y);
    if (xDone == yDone) return 0;
    return xDone ? 1 : -1;
}

// ---- PassportExerciseView ----

void PassportExerciseView::OnCreated() {
    rewards.InitOnCreate();
    take_.Listen(takeButton, [this] { TakeReward(); });
}

// Without a record or an exercise it returns before touching any part, so the card keeps whatever
// look it had.
void PassportExerciseView::SetData(std::shared_ptr<PassportExercise> value) {
    exercise_ = std::move(value);
    PassportScreen* screen = owner();
    const configs::PassportData* passport = screen != nullptr ? screen->data.get() : nullptr;
    const configs::PassportProgress* record = ProgressOf(passport);
    if (record == nullptr || exercise_ == nullptr) return;
    const bool active = record->state == PassportState::Active;
    ShowPart(lockIcon, !active);
    ShowPart(unlockGroup, active);
    const bool canTake = CanComplete(passport, exercise_.get());
    const bool done = Completed(*record, exercise_.get());
    ShowPart(takeButton, canTake);
    ShowPart(completeIcon, done);
    // The fallback look, shown only when the exercise can neither be taken nor is already done.
    ShowPart(notCompletedGroup, !canTake && !done);
    if (engine::ui::SpriteImage* icon = locationIcon.Get()) GlobalContentExtensions::SetIcon(*icon, exercise_->icon);
    if (engine::ui::SpriteImage* background = locationBackground.Get(); background != nullptr && exercise_->background.IsSet()) {
        BundlerImageUtils::SetSpriteAsync(*background, SpriteReference(exercise_->background.assetGuid));
    }
    // Expedition exercises are titled by name: a chapter by the passport's caption, a map by the
    // caption of its scene, or an empty text when it has no scene. Other kinds show the free
    // description instead. Each branch sets both labels, since a card can be bound again to
    // another kind.
    if (const auto* expedition = dynamic_cast<const configs::ExpeditionCompleteExercise*>(exercise_.get())) {
        ShowPart(locationName, true);
        ShowPart(freeDescription, false);
        if (LText* label = locationName.Get()) {
            if (expedition->isChapter) {
                label->SetText(ExerciseChapterText[std::make_shared<korv::localization::Lkey<>>(passport->caption)]);
            } else {
                label->SetText(ExerciseMapText[expedition->scene != nullptr
                                                   ? std::make_shared<korv::localization::Lkey<>>(expedition->scene->caption)
                                                   : korv::localization::LString::FromText("")]);
            }
        }
    } else {
        ShowPart(freeDescription, true);
        ShowPart(locationName, false);
    }
    const configs::PassportReward reward = exercise_->GetReward();
    std::vector<ItemStack> shown = reward.rewards;
    // The screen cannot be null here: without one the passport would be null, and so would the
    // record checked above.
    const bool bonus = screen->BonusApplies();
    if (bonus) shown.insert(shown.end(), reward.bonusRewards.begin(), reward.bonusRewards.end());
    stations_detail::ShowList(rewards, shown);
    ShowPart(plus, bonus);
    // The index equals the number of regular rewards, since the bonus ones were appended after
    // them. With 2 regular and 1 bonus reward the list gets 3 stacks and the mark goes to child
    // index 2.
    if (engine::core::SceneObject* mark = plus.Get(); mark != nullptr && bonus) mark->SetChildIndex(static_cast<int>(reward.rewards.size()));
}

void PassportExerciseView::TakeReward() { RunLogged(Take()); }

korv::Task<void> PassportExerciseView::Take() {
    PassportScreen* screen = owner();
    if (screen == nullptr || exercise_ == nullptr) co_return;
    // The card and its screen may both go away while the request runs. After the await only the
    // weak screen reference and the local passport pointer are used, no member of the card; the
    // passport check runs even if the screen is gone.
    const engine::core::ObjectRef<PassportScreen> owning(screen);
    const std::shared_ptr<configs::PassportData> passport = screen->data;
    co_await CompleteExercise(passport, exercise_, engine::core::ObjectRef<engine::core::Component>(this));
    if (PassportScreen* alive = owning.Get()) alive->Refresh();
    if (passport != nullptr) HomeServices::Current().checkPassport(*passport);
}

// ---- LevelExerciseView ----

void LevelExerciseView::OnCreated() {
    rewards.InitOnCreate();
    // Here takeButton is a component rather than a scene object, so the listener gets the object
    // that owns it, or null when the button is not set.
    take_.Listen(takeButton.Get() != nullptr ? &takeButton->Owner() : nullptr, [this] { TakeReward(); });
}

// Shows at most one of the five state parts. An exercise that is not a level exercise is stored,
// but the card is not redrawn.
void LevelExerciseView::SetData(std::shared_ptr<PassportExercise> value) {
    exercise_ = std::move(value);
    const auto* levelExercise = dynamic_cast<const configs::LevelPassportExercise*>(exercise_.get());
    if (levelExercise == nullptr) return;
    if (LText* label = level.Get()) label->SetText(korv::localization::LString::FromInt(levelExercise->level));
    stations_detail::ShowList(rewards, exercise_->GetReward().rewards);
    // All five are hidden first, because the card may have shown another state before; without a
    // progress record none comes back.
    for (const auto* state : {&lockState, &openState, &takeState, &playMoreState, &doneState}) ShowPart(*state, false);
    PassportScreen* screen = owner();
    const configs::PassportData* passport = screen != nullptr ? screen->data.get() : nullptr;
    const configs::PassportProgress* record = ProgressOf(passport);
    if (record == nullptr) return;
    if (Completed(*record, exercise_.get())) {
        ShowPart(doneState, true);
    } else if (record->state == PassportState::Active) {
        ShowPart(CanComplete(passport, exercise_.get()) ? takeState : playMoreState, true);
    } else {
        // The passport is not active yet, so the player's level decides between the two looks. For
        // a level 5 exercise, a player at level 4 sees lockState and a player at level 5 sees
        // openState.
        const std::int32_t playerLevel = korv::Module<Inventory>::Instance().level;
        ShowPart(levelExercise->level > playerLevel ? lockState : openState, true);
    }
}

void LevelExerciseView::TakeReward() { RunLogged(Take()); }

korv::Task<void> LevelExerciseView::Take() {
    PassportScreen* screen = owner();
    // lockInstance_ doubles as the busy flag: it is set from the tap until AfterHide or a failed
    // request clears it, so a second tap in between sends nothing.
    if (screen == nullptr || exercise_ == nullptr || lockInstance_ != nullptr) co_return;
    const engine::core::ObjectRef<LevelExerciseView> self(this);
    const std::shared_ptr<configs::PassportData> passport = screen->data;
    lockInstance_ = ScreenController::LockScreen();
    try {
        co_await CompleteExercise(passport, exercise_, engine::core::ObjectRef<engine::core::Component>(this));
    } catch (...) {
        // A failed request must give the lock back here, since AfterHide will not run; the card
        // stays in place and can be tapped again. The exception then goes on to RunLogged.
        if (LevelExerciseView* view = self.Get(); view != nullptr && view->lockInstance_ != nullptr) {
            view->lockInstance_->Dispose();
            view->lockInstance_ = nullptr;
        }
        throw;
    }
    LevelExerciseView* view = self.Get();
    if (view == nullptr) co_return;
    SimpleAnimation* clip = view->animation.Get();
    // AfterHide has to run on both paths, because it releases the lock and closes the gap in the
    // list. With no clip to play, or on an inactive animation component, it is called directly
    // instead of from the end of the animation. The callback holds a weak reference, as the card
    // may be gone by then.
    if (clip != nullptr && view->hideAnim != nullptr && clip->ActiveAndEnabled()) {
        clip->Play(view->hideAnim, [self] {
            if (LevelExerciseView* alive = self.Get()) alive->AfterHide();
        }, false);
    } else {
        view->AfterHide();
    }
    // Runs as soon as the hide animation has started; it does not wait for the animation or the
    // slide to end.
    if (passport != nullptr) HomeServices::Current().checkPassport(*passport);
}

void LevelExerciseView::AfterHide() {
    // The screen takes its own lock inside ShiftLevelList before the card's lock is released
    // below, so there is no moment between the two in which input gets through to a half-moved
    // list.
    if (PassportScreen* screen = owner()) screen->ShiftLevelList(*this);
    if (lockInstance_ != nullptr) lockInstance_->Dispose();
    lockInstance_ = nullptr;
}

// Brings the card back to full scale and opacity after the hide, since the same view can be bound
// to another exercise by the next refresh. It is called from code and is also registered as an
// invokable.
void LevelExerciseView::ResetAfterAnim() {
    Owner().localScale = {1, 1, 1};
    if (engine::ui::UiGroup* group = canvasGroup.Get()) group->alpha = 1;
}

// ---- PassportScreen ----

GUIPromise<PassportScreen> PassportScreen::Show(std::shared_ptr<configs::PassportData> passport) {
    // Opening a passport without progress is an error of the caller and throws before any screen
    // is created; this covers a null passport too, which is named "null" in the text. The message
    // must contain "{0}", because replace throws when find does not locate it.
    if (ProgressOf(passport.get()) == nullptr) {
        std::string message = kNotStartedMessage;
        const std::string name = passport != nullptr ? passport->displayName() : std::string("null");
        message.replace(message.find("{0}"), 3, name);
        throw korv::InvalidOperationException(message);
    }
    std::shared_ptr<const AssetReference<>> skin;
    // The skin is read before the passport is moved into ShowRaw below. A passport without one
    // passes a null skin.
    if (passport->skin.IsSet()) skin = std::make_shared<AssetReferenceScene>(passport->skin);
    return ShowRaw<PassportScreen>(std::move(passport), std::move(skin));
}

void PassportScreen::SetData(std::shared_ptr<configs::PassportData> passport) {
    data = std::move(passport);
    // The comparer holds a passport of its own for looking up progress, so it is rebuilt together
    // with data; otherwise the lists would be sorted by the progress of the previous passport.
    comparer = ExerciseComparer(data);
}

const configs::PassportProgress* PassportScreen::progress() const { return ProgressOf(data.get()); }

bool PassportScreen::BonusApplies() const {
    const configs::PassportProgress* record = progress();
    if (record == nullptr || data == nullptr) return false;
    // The bonus counts for bonusDuration after the start, and after that only if the record has
    // the flag set. With a duration of 3 days and no flag, a card drawn on day 2 includes the
    // bonus rewards and one drawn on day 4 does not.
    return record->IsBonusEnable || !(record->startTime + data->bonusDuration).Passed();
}

void PassportScreen::OnCreated() {
    UIScreen<>::OnCreated();
    exercises.InitOnCreate();
    levelExercises.InitOnCreate();
}

void PassportScreen::FirstRefresh() {
    UIScreen<>::FirstRefresh();
    const configs::PassportData::PassportPurchaseInfo* info = data != nullptr ? data->GetPurchaseInfo() : nullptr;
    if (info != nullptr && info->purchase != nullptr) {
        // Sent from the first refresh, so later redraws do not report another impression. The
        // request is a parameter and not a capture: the lambda object is gone once this statement
        // ends, while a coroutine's parameters live in its own frame until it finishes.
        RunLogged([](std::shared_ptr<modules::Offers::SendOfferClientAnalytics> request) -> korv::Task<void> {
            co_await *request;
        }(modules::Offers::SendOfferClientAnalytics::Impression(info->purchase.get())));
    }
}

void PassportScreen::Refresh() {
    UIScreen<>::Refresh();
    const configs::PassportProgress* record = progress();
    if (record == nullptr || data == nullptr) {
        Close();
        return;
    }
    // Only a Started passport can run out, and a duration of 0 means that it has no end. An Active
    // one stays open past the same moment.
    const bool timedOut = data->duration.Seconds() != 0 && (record->startTime + data->duration).Passed() &&
                          record->state == PassportState::Started;
    if (timedOut || record->state == PassportState::Finished) {
        Close();
        return;
    }
    if (engine::ui::SpriteImage* image = banner.Get(); image != nullptr && data->banner.IsSet()) {
        BundlerImageUtils::SetSpriteAsync(*image, SpriteReference(data->banner.assetGuid));
    }
    if (LText* label = title.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(data->caption));

    const bool started = record->state == PassportState::Started;
    ShowPart(tamrowBonusWidget, record->state != PassportState::Active);
    ShowPart(purchaseSceneNode, started);
    ShowPart(purchaseButton, started);
    ShowPart(boughtSceneNode, !started);
    const configs::PassportData::PassportPurchaseInfo* info = data->GetPurchaseInfo();
    if (started && info != nullptr) {
        const IPurchaseData* product = info->purchase.get();
        const configs::ABTestOfferPurchaseReplacement* test = nullptr;
        if (product != nullptr && configs::ABTestsData::GetAbTestByType(test, nullptr) && test != nullptr) test->GetReplacement(product);
        if (engine::core::SceneObject* button = purchaseButton.Get()) {
            // Every refresh in the Started state replaces the previous binding. The callback
            // redraws the screen, which moves it to the bought look once the record has changed
            // state.
            purchaseBinding_ = HomeServices::Current().bindPurchaseButton(*button, tamrowBonusWidget.Get(), product,
                                                                          [this] { Refresh(); });
        }
    }

    const korv::Timestamp bonusEnd = record->startTime + data->bonusDuration;
    if (timerGroup.Get() != nullptr) {
        const bool counting = !record->IsBonusEnable && !bonusEnd.Passed();
        ShowPart(timerGroup, counting);
        if (LText* label = bonusTimer.Get(); label != nullptr && counting) label->SetText(std::make_shared<LTimeLeft>(bonusEnd));
    }
    // Scheduled even when there is no timer group, because the end of the bonus time also changes
    // which rewards the cards list.
    if (!bonusEnd.Passed()) refreshTimer().Schedule(bonusEnd);

    // The totals describe the whole passport: they include exercises already completed, and bonus
    // rewards even when the bonus no longer applies. The stacks of amount 0 only say which kind to
    // look for. An exercise with 10 energy as reward and 5 as bonus adds 15.
    std::int32_t energy = 0, cash = 0;
    const ItemStack energyStack = ItemStack::Energy(configs::EnergyType::Normal, 0);
    const ItemStack cashStack = ItemStack::Cash(0);
    std::vector<std::shared_ptr<PassportExercise>> others, levels;
    for (const std::shared_ptr<PassportExercise>& exercise : data->elements) {
        if (exercise == nullptr) continue;
        const configs::PassportReward reward = exercise->GetReward();
        for (const std::vector<ItemStack>* list : {&reward.rewards, &reward.bonusRewards}) {
            energy += ItemStackExtensions::Amount(*list, energyStack);
            cash += ItemStackExtensions::Amount(*list, cashStack);
        }
        (dynamic_cast<const configs::LevelPassportExercise*>(exercise.get()) != nullptr ? levels : others).push_back(exercise);
    }
    if (LText* label = energyCount.Get()) label->SetText(korv::localization::LString::FromInt(energy));
    if (LText* label = cashCount.Get()) label->SetText(korv::localization::LString::FromInt(cash));
    const auto order = [this](const std::shared_ptr<PassportExercise>& x, const std::shared_ptr<PassportExercise>& y) {
        return comparer.Compare(x.get(), y.get()) < 0;
    };
    // The sort must be stable: the comparer only separates done from open, and the order within
    // each of these comes from data->elements.
    std::stable_sort(others.begin(), others.end(), order);
    std::stable_sort(levels.begin(), levels.end(), order);
    // An empty group is not passed on, so its list is left as it stands.
    if (!others.empty()) stations_detail::ShowList(exercises, others);
    if (!levels.empty()) stations_detail::ShowList(levelExercises, levels);

    if (LText* label = profit.Get(); label != nullptr && info != nullptr) label->SetText(GlobalKeys::Percentage[static_cast<float>(info->profit)]);
    if (LText* label = durationTimer.Get()) {
        // A bought passport no longer ends, and one without a duration never does: neither has a
        // countdown, so its group (the timer and its caption) goes rather than show an unset text.
        if (record->state == PassportState::Active || data->duration.Seconds() == 0) {
            if (engine::core::SceneObject* parent = label->Owner().Parent()) parent->SetActive(false);
        } else {
            const korv::Timestamp end = record->startTime + data->duration;
            label->SetText(std::make_shared<LTimeLeft>(end));
            // This end still lay ahead when the check at the top ran, or the screen would have
            // closed there. A refresh after it has passed finds the passport timed out and closes
            // the screen.
            refreshTimer().Schedule(end);
        }
    }
}

// Switches the row's automatic layout as a whole. It has to be off while Slide moves the cards by
// hand, since an active layout would set their positions itself.
void PassportScreen::SetListLayout(bool enabled) {
    engine::core::SceneObject* container = levelExercises.container();
    if (container == nullptr) return;
    if (auto* row = container->Get<engine::ui::RowGroup>()) row->SetEnabled(enabled);
    if (auto* fit = container->Get<engine::ui::FitToContent>()) fit->SetEnabled(enabled);
}

// Closes the gap left by a taken card. The lock taken here is released either in the early exit
// below or at the end of Slide, and both paths also reset the card, restore the layout and
// refresh.
void PassportScreen::ShiftLevelList(LevelExerciseView& view) {
    lockInstance = ScreenController::LockScreen();
    SetListLayout(false);
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> after;
    if (engine::core::SceneObject* container = levelExercises.container()) {
        bool found = false;
        for (engine::core::SceneObject* child : container->Children()) {
            // Tested before found is set, so the taken card itself is left out. With children A,
            // B, C, D and B taken, the cards to move are C and D.
            if (found) after.emplace_back(child);
            if (child == &view.Owner()) found = true;
        }
    }
    // The last card leaves no gap to close, so the closing steps run at once and no routine is
    // started.
    if (after.empty()) {
        lockInstance->Dispose();
        lockInstance = nullptr;
        view.ResetAfterAnim();
        SetListLayout(true);
        Refresh();
        return;
    }
    GuiContext::Current().routines().Start(*this, Slide(&view, std::move(after)));
}

engine::loop::RoutineTask PassportScreen::Slide(engine::core::ObjectRef<LevelExerciseView> taken,
                                                std::vector<engine::core::ObjectRef<engine::core::SceneObject>> cards) {
    // At 1200 units a second the 440 units take about 0.37 seconds. The step follows the frame
    // time: a frame of 0.02 seconds moves the cards by 24 units.
    constexpr float kDistance = 440;
    constexpr float kSpeed = 1200;
    float travelled = 0;
    while (travelled < kDistance) {
        co_yield engine::loop::NextFrame{};
        const float step = GuiContext::Current().clock().frameDuration * kSpeed;
        travelled = std::min(kDistance, travelled + step);
        for (const auto& card : cards) {
            // Cards are held by weak reference across frames; one destroyed during the slide is
            // skipped and the others go on moving.
            if (engine::core::SceneObject* object = card.Get()) {
                if (auto* rect = object->Get<engine::ui::UiRect>()) rect->anchoredPosition.x -= step;
            }
        }
    }
    co_yield engine::loop::NextFrame{};
    if (LevelExerciseView* view = taken.Get()) view->ResetAfterAnim();
    // The layout comes back before Refresh, so that the newly bound cards are placed by the row
    // again and not left at their slid positions.
    SetListLayout(true);
    if (lockInstance != nullptr) lockInstance->Dispose();
    lockInstance = nullptr;
    Refresh();
}

// ---- Registration ----

namespace {
// Lists the two static texts that PassportExerciseView formats its location name with; a further
// static key of that class needs its own entry here.
korv::localization::StaticKeyClass ExerciseKeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PassportExerciseView";
    type.fields = {StaticKeyField::Key("ExerciseMapText", PassportExerciseView::ExerciseMapText),
                   StaticKeyField::Key("ExerciseChapterText", PassportExerciseView::ExerciseChapterText)};
    return type;
}
}  // namespace

// The strings are the names under which content finds these types and methods, so a rename in C++
// must leave them as they are. Both card classes register a TakeReward, each bound to its own
// type.
void RegisterPassportScreenTypes(engine::content::ContentTypes& types) {
    types.Component<PassportScreen>("PassportScreen");
    types.Component<PassportExerciseView>("PassportExerciseView");
    types.Invokable<PassportExerciseView>("TakeReward", &PassportExerciseView::TakeReward);
    types.Component<LevelExerciseView>("LevelExerciseView");
    types.Invokable<LevelExerciseView>("TakeReward", &LevelExerciseView::TakeReward);
    types.Invokable<LevelExerciseView>("ResetAfterAnim", &LevelExerciseView::ResetAfterAnim);
}

void RegisterPassportScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<PassportExerciseView>("PassportExerciseView", "tamrows::client::PassportExerciseView")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ExerciseKeyClass));
}

}  // namespace tamrows::client
