/*
 * Guides the player through the endless-luck event with four coroutines, each a chain of steps
 * awaited one at a time. The introduction works on the main screen; the other three wait for the
 * event screen and point at its parts. Those parts are fetched just before the step that needs
 * them, because the screen may close during a wait. The start and black-mark tutorials speak
 * through the screen's own bubbles and tidy up with scope guards, while the other texts hang on
 * the steps with the pirate as speaker.
 */
#include "client/features/tutorials/scenarios/events/endless_luck_tutorial.h"

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/events/event_tutorial_texts.h"
#include "client/features/tutorials/scenarios/events/endless_luck_screen.h"
#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/kernel/routine_coroutine.h"
#include "client/presentation/main_audio.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "client/widgets/speech_bubble.h"
#include "shared/configs/live/events/endless_luck_event.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;
using korv::localization::LStringPtr;

using namespace tutorial_anchor;

// Each of the four tutorials calls this before it uses a text.
void NameKeys() { NameEventTutorialKeys<EndlessLuckTutorial>(); }

LStringPtr Text(const Lkey<>& key) { return EventTutorialText(key); }

// Null when there is no scenarios asset. The result is a bare pointer that keeps nothing alive, so
// it is fetched anew for each step rather than stored.
const configs::CharacterData* Pirate() {
    std::shared_ptr<TutorialScenarios> shared = TutorialScenarios::Instance();
    return shared != nullptr ? shared->nalanyPirate().get() : nullptr;
}

// The row holding the cards (the first card's parent); null without cards.
engine::core::SceneObject* CardRow(const IEndlessLuckScreen* screen) {
    if (screen == nullptr) return nullptr;
    const std::vector<engine::core::SceneObject*> cards = screen->cards();
    return cards.empty() || cards.front() == nullptr ? nullptr : cards.front()->Parent();
}

// A forced click on any card of the row (the click opens that card), with the pirate's text.
std::shared_ptr<ITutorialStep> ClickAnyCard(const IEndlessLuckScreen* screen, const Lkey<>& text) {
    // The step is only built here; the caller has to await it. Without a screen or cards the
    // target is null.
    std::shared_ptr<ITutorialStep> step =
        TutorialSteps::ForceClickUI(CardRow(screen), TutorialFocusMode::Arrow, 0, true, false, true);
    TutorialStepExtensions::AddText(*step, Text(text), kLowerLeft, Pirate());
    return step;
}

// An any-tap step with a plain arrow at `target` (none: no arrow).
std::shared_ptr<ITutorialStep> TapWithArrow(engine::core::SceneObject* target, float angle) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    // AddArrow wants a variable to hand the arrow back through; nothing here uses it afterwards.
    TutorialArrow* arrow = nullptr;
    if (target != nullptr) step->AddArrow(target, arrow, angle);
    return step;
}

// A part of the screen, none once the screen is gone.
using ScreenRef = ScreenContractRef<IEndlessLuckScreen>;
// Takes the getter, not its result, so that the screen's liveness is checked before the getter is
// called. Callers pass a null result on: TapWithArrow then draws no arrow, and a forced click
// aborts.
engine::core::SceneObject* PartOf(const ScreenRef& screen, engine::core::SceneObject* (IEndlessLuckScreen::*part)() const) {
    const IEndlessLuckScreen* live = screen.Get();
    return live != nullptr ? (live->*part)() : nullptr;
}

// Whether the screen is gone or no longer stacked (closed).
bool Closed(const ScreenRef& screen) {
    // The cast goes from the contract to the screen class and gives null for a null contract, so a
    // destroyed screen counts as closed. So does a live one that has left the stack.
    const auto* live = dynamic_cast<const UIScreen<>*>(screen.Get());
    ScreenController* controller = ScreenController::Instance();
    return live == nullptr || controller == nullptr || !controller->HasInStack(*live);
}

// An empty reference resets the music, which is how the start tutorial ends its jingle.
void SetMusicOverride(const AssetReference<AudioClip>& clip) {
    if (MainAudio* audio = MainAudio::Instance()) audio->SetMusicOverride(clip);
}

}  // namespace

korv::localization::StaticKeyClass EndlessLuckTutorial::KeyClass() {
    using korv::localization::StaticKeyField;
    // The quoted names become part of the localization keys, so they must match the field names,
    // and a new text needs its own entry here.
    return TutorialKeyClass("EndlessLuckTutorial",
                            {StaticKeyField::Key("IntroText", IntroText), StaticKeyField::Key("StartText1", StartText1),
                             StaticKeyField::Key("StartText2", StartText2), StaticKeyField::Key("StartText3", StartText3),
                             StaticKeyField::Key("StartText4", StartText4),
                             StaticKeyField::Key("BlackMarkText1", BlackMarkText1),
                             StaticKeyField::Key("BlackMarkText2", BlackMarkText2),
                             StaticKeyField::Key("BlackMarkText3", BlackMarkText3),
                             StaticKeyField::Key("SafeMoveText1", SafeMoveText1)});
}

// `data` is read again after the screens have closed, so the event must outlive that wait.
DelayedTask EndlessLuckTutorial::IntroEventTutorial(const configs::EndlessLuckGameEventData* data) {
    NameKeys();
    MainScreen* main = co_await TutorialSteps::CloseAllScreens();
    SideBarIconView* icon = main != nullptr ? main->GetEventIcon(data) : nullptr;
    // Relies on Abort leaving the coroutine, as the next statement dereferences the icon.
    if (icon == nullptr) TutorialSteps::Abort("Event icon does not exist for event " + (data != nullptr ? data->ToString() : std::string()));
    // The final true scrolls the side list until the icon is in view.
    std::shared_ptr<ITutorialStep> step =
        TutorialSteps::ForceClickUI(&icon->Owner(), TutorialFocusMode::ArrowAndFocus, -90, true, false, false, true);
    TutorialStepExtensions::AddText(*step, Text(IntroText), kMiddleCentre, Pirate());
    co_await *step;
}

DelayedTask EndlessLuckTutorial::StartEvenTutorial() {
    NameKeys();
    const ScreenRef screen(co_await TutorialSteps::WaitForScreen<IEndlessLuckScreen>());
    std::shared_ptr<TutorialScenarios> shared = TutorialScenarios::Instance();
    SetMusicOverride(shared != nullptr ? shared->pirateJingle : AssetReference<AudioClip>());
    // The bubble is held by reference: the screen may have gone by the end.
    SpeechBubble* bubbleAtStart = screen.Get()->cooldownSpeechBubble();
    const engine::core::ObjectRef<SpeechBubble> bubble(bubbleAtStart);
    // Runs on normal completion, on an abort and when the task is dropped midway. The bubble
    // reference is captured by value and checked again, since the screen may be gone by then.
    const ScopeExit reset([bubble] {
        SetMusicOverride({});
        if (SpeechBubble* live = bubble.Get()) live->Hide();
    });
    if (bubbleAtStart != nullptr) bubbleAtStart->Show(Text(StartText1));
    co_await *TutorialSteps::ForceClickUI(PartOf(screen, &IEndlessLuckScreen::startButton), TutorialFocusMode::Arrow, 0);
    if (SpeechBubble* live = bubble.Get()) live->Hide();
    co_await *ClickAnyCard(screen.Get(), StartText2);
    // Opening a card locks the screens until its animation ends or the black-mark plate shows.
    co_await *TutorialSteps::Condition([] {
        // A missing controller counts as unlocked, so the wait cannot hang on it.
        ScreenController* controller = ScreenController::Instance();
        return controller == nullptr || !controller->locked();
    });
    std::shared_ptr<ITutorialStep> prizes = TapWithArrow(PartOf(screen, &IEndlessLuckScreen::rewards), 0);
    TutorialStepExtensions::AddText(*prizes, Text(StartText3), kUpperLeft, Pirate());
    co_await *prizes;
    co_await *ClickAnyCard(screen.Get(), StartText4);
}

DelayedTask EndlessLuckTutorial::BlackMarkTutorial() {
    NameKeys();
    const ScreenRef screen(co_await TutorialSteps::WaitForScreen<IEndlessLuckScreen>());
    const engine::core::ObjectRef<SpeechBubble> bubble(screen.Get()->speechBubble());
    const ScopeExit reset([bubble] {
        if (SpeechBubble* live = bubble.Get()) live->Hide();
    });
    // Looks the bubble up on each call because taps are awaited between the texts; a vanished
    // bubble just skips its text.
    const auto say = [&bubble](const Lkey<>& text) {
        if (SpeechBubble* live = bubble.Get()) live->Show(Text(text));
    };
    const engine::core::ObjectRef<engine::core::SceneObject> plate(PartOf(screen, &IEndlessLuckScreen::badLuckPlate));
    // A screen closed before its plate showed ends the tutorial here.
    co_await *TutorialSteps::Condition([plate, screen] {
        engine::core::SceneObject* live = plate.Get();
        return (live != nullptr && live->ActiveSelf()) || Closed(screen);
    });
    // The wait above ends for either reason, so the closed case is sorted out here, before any
    // text is shown or a step built.
    if (Closed(screen)) co_return;
    say(BlackMarkText1);
    co_await *TutorialSteps::AnyTap();
    say(BlackMarkText2);
    co_await *TapWithArrow(PartOf(screen, &IEndlessLuckScreen::badLuckRewards), 0);
    say(BlackMarkText3);
    co_await *TutorialSteps::ForceClickUI(PartOf(screen, &IEndlessLuckScreen::continueButton), TutorialFocusMode::Arrow, 0);
}

DelayedTask EndlessLuckTutorial::SafeMoveTutorial() {
    NameKeys();
    // A plain pointer is enough: the screen is not read after the next suspension, which is the
    // final step.
    IEndlessLuckScreen* screen = co_await TutorialSteps::WaitForScreen<IEndlessLuckScreen>();
    const configs::EndlessLuckGameEventData* data = screen->eventData();
    if (data == nullptr) co_return;
    // With 5 moves per round, move 1 gives 5 - 1 - 1 = 3, the fourth image; move 4 gives 0 and
    // ends the tutorial below.
    const int index = SafeMoveIndex(data->movesPerRound, screen->currentMove());
    const std::vector<engine::core::SceneObject*> images = screen->moveImages();
    // The round's last move (index 0) has no sign to point at.
    if (index < 1 || index >= static_cast<int>(images.size())) co_return;
    // The range check above also keeps a negative index from turning into a huge unsigned one in
    // this cast.
    std::shared_ptr<ITutorialStep> step = TapWithArrow(images[static_cast<std::size_t>(index)], 90);
    TutorialStepExtensions::AddText(*step, Text(SafeMoveText1), kLowerLeft, Pirate());
    co_await *step;
}

}  // namespace tamrows::client
