/*
 * Runs six scripted tutorials as coroutines: a puzzle drag lesson, a special order, a swamp
 * crossing, a timer gift, a trader visit and a greenhouse repair. Each body awaits TutorialSteps
 * one after another, so control goes back to the game between steps and anything on a screen or in
 * the world may be gone when the body resumes. For that reason pointers that steps, filters or
 * later code read again are often kept as ObjectRef and resolved at the moment of use. Some bodies
 * come with a check that reads live game state, and the install function at the end ties bodies
 * and checks to their scenario types.
 */
#include "client/features/tutorials/scenarios/node_feature_scenario_bodies.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"
#include "client/features/expeditions/minigames/puzzle_view.h"
#include "client/features/expeditions/minigames/swamp_minigame.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/expeditions/screens/timer_gift_screen.h"
#include "client/features/tutorials/configs/node_feature_scenarios.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/stations/detail/station_flow.h"
#include "client/screens/home/stations/orderboard_screen.h"
#include "client/screens/home/stations/trader_screen.h"
#include "client/widgets/speech_bubble.h"
#include "client/world/entity/entity_controller.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/trader.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;
using engine::core::SceneObject;

using namespace tutorial_anchor;
// The piece the puzzle is taught with (the fourth of the screen's list).
constexpr std::size_t kTaughtPiece = 3;

// --- Puzzle ---

bool PuzzleCheck(const PuzzleMinigameTutorial& scenario) {
    // True only while the scenario's node has an ExpeditionClientLogic that is activated. The
    // dynamic_cast gives null both for a node without a processor and for a processor of another
    // type, so one null test covers the two cases.
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    if (system == nullptr || scenario.node == nullptr) return false;
    const std::shared_ptr<ExpeditionBehaviour> processor = system->GetNodeProcessor(scenario.node.get());
    const auto* logic = dynamic_cast<const ExpeditionClientLogic*>(processor.get());
    return logic != nullptr && logic->IsActivated();
}

// The drag gesture of the step's pointer from `piece` over the one element `to`.
void DragPointer(ITutorialStep& step, PuzzleView& piece, engine::core::Component& to) {
    // The gesture's path holds a single element, so the pointer leads from the piece straight to
    // `to`. Both puzzle lessons use it: piece to field when placing, piece to the marker at its
    // old spot when lifting.
    const TutorialComponents drag{&to};
    TutorialArrow* arrow = nullptr;
    step.AddArrow(&piece.Owner(), arrow, 0, &drag, 1, 0);
}

// The puzzle's part while it is there. The screen's parts go with it when the player leaves the
// puzzle (its pieces at once): a step waiting on a part that went aborts the tutorial, as a step's
// target that goes under it does, instead of waiting over the map for good.
template <class T>
T& Live(const engine::core::ObjectRef<T>& part) {
    T* live = part.Get();
    if (live == nullptr) TutorialSteps::Abort("Tutorial target deactivated");
    // This relies on Abort not returning: with a part that went, `live` is null here.
    return *live;
}

// The taught piece while the puzzle shows it: closing the puzzle takes every piece off the
// screen's list at once (they go at the frame's end).
PuzzleView& Shown(const engine::core::ObjectRef<PuzzleMinigameScreen>& screen, const engine::core::ObjectRef<PuzzleView>& piece) {
    const std::vector<engine::core::ObjectRef<PuzzleView>>& pieces = Live(screen).puzzles();
    PuzzleView& live = Live(piece);
    // Membership is compared by address. A piece that still resolves but is no longer in the list
    // counts as gone, which Live alone would miss until the frame's end.
    if (std::none_of(pieces.begin(), pieces.end(), [&live](const auto& shown) { return shown.Get() == &live; }))
        TutorialSteps::Abort("Tutorial target deactivated");
    return live;
}

// A step that completes in the first frame in which the field's emptiness is `empty`.
std::shared_ptr<ITutorialStep> FieldStep(engine::core::ObjectRef<PuzzleMinigameScreen> screen, engine::core::ObjectRef<PuzzleView> piece,
                                         engine::core::ObjectRef<PuzzleField> field, bool empty) {
    // Shown is called only for its abort, and before the field is read, so a closed puzzle ends
    // the tutorial rather than being judged by its field. The refs are captured by value because
    // the predicate is evaluated in later frames, after this function has returned.
    return TutorialSteps::Condition([screen, piece, field, empty] {
        (void)Shown(screen, piece);
        return Live(field).IsEmpty() == empty;
    });
}

// Teaches one piece in two drags: into the field, then out again. Both waits come from FieldStep
// with the opposite flag, so the second can only complete after the first has seen the field
// filled. Parts are fetched anew through Live after each await, because the player may leave the
// puzzle during any of them.
DelayedTask Puzzle(std::shared_ptr<const PuzzleMinigameTutorial> scenario, Node) {
    const engine::core::ObjectRef<PuzzleMinigameScreen> screen(co_await TutorialSteps::WaitForScreen<PuzzleMinigameScreen>());
    {
        // The screen can be open before the puzzle has started, and the piece list is read only
        // after this wait. All UI events pass meanwhile, so the wait does not block the player.
        std::shared_ptr<ITutorialStep> started = TutorialSteps::Condition([screen] { return Live(screen).IsStarted(); });
        started->AddUiFilter(TutorialSteps::AllowEverythingUIFilter);
        co_await *started;
    }
    // A puzzle laid out with fewer pieces has nothing to teach with: the tutorial fails by error.
    const std::vector<engine::core::ObjectRef<PuzzleView>>& pieces = Live(screen).puzzles();
    // The size is tested before the index is used: with 3 pieces, 3 <= 3 throws; with 4, index 3
    // is the last valid one.
    if (pieces.size() <= kTaughtPiece || pieces[kTaughtPiece].Get() == nullptr)
        throw korv::InvalidOperationException("The puzzle has fewer than 4 pieces");
    // The ref is copied out of the list, since `pieces` refers to the screen's own vector, which
    // loses its entries when the puzzle closes.
    const engine::core::ObjectRef<PuzzleView> piece = pieces[kTaughtPiece];
    const engine::core::ObjectRef<PuzzleField> field = Live(screen).field;
    if (field.Get() == nullptr) throw korv::InvalidOperationException("The puzzle screen has no field");
    const configs::CharacterData* speaker = scenario->character.get();
    {
        std::shared_ptr<ITutorialStep> intro = TutorialSteps::AnyTap();
        TutorialStepExtensions::AddText(*intro, PuzzleMinigameTutorial::PuzzleFirstText, kUpperLeft, speaker);
        co_await *intro;
    }
    const engine::core::ObjectRef<engine::ui::UiRect> home = Live(screen).tutorialContainer;
    // Records where the piece lies before the player moves it: the marker takes over its pivot,
    // size and position. The lifting step later points at this marker, so it has to be set before
    // the placing step starts. A screen without the marker skips this and gets no pointer in that
    // later step.
    if (engine::ui::UiRect* marker = home.Get()) {
        if (const auto* rect = Live(piece).Owner().Get<engine::ui::UiRect>()) {
            marker->pivot = rect->pivot;
            marker->sizeDelta = rect->sizeDelta;
        }
        marker->Owner().SetPosition(Live(piece).Owner().Position());
    }
    {
        // Completes once the field is no longer empty. Two permissions are needed for one gesture:
        // the drag belongs to the piece, the drop to the field.
        std::shared_ptr<ITutorialStep> place = FieldStep(screen, piece, field, false);
        TutorialStepExtensions::AllowUIObject(*place, &Live(piece).Owner(), InputEvent::Drag);
        TutorialStepExtensions::AllowUIObject(*place, &Live(field).Owner(), InputEvent::Drop);
        DragPointer(*place, Live(piece), Live(field));
        TutorialStepExtensions::AddText(*place, PuzzleMinigameTutorial::PuzzleSecondText, kUpperLeft, speaker);
        co_await *place;
    }
    // Completes once the field is empty again. Just the drag is allowed here, with no drop target
    // named, because taking the piece out is enough wherever it ends up.
    std::shared_ptr<ITutorialStep> lift = FieldStep(screen, piece, field, true);
    TutorialStepExtensions::AllowUIObject(*lift, &Live(piece).Owner(), InputEvent::Drag);
    if (engine::ui::UiRect* marker = home.Get()) DragPointer(*lift, Live(piece), *marker);
    TutorialStepExtensions::AddText(*lift, PuzzleMinigameTutorial::PuzzleThirdText, kUpperLeft, speaker);
    co_await *lift;
}

// --- Special order ---

// Whether the order pays the item (any amount).
bool Rewards(const OrderView& view, const configs::ItemStack& item) {
    // A view without an order pays nothing. The search for the order therefore passes over such a
    // view, and the collect step ends if its view loses its order.
    if (view.order == nullptr) return false;
    for (const configs::ItemStack& award : view.order->award) {
        if (award == item) return true;
    }
    return false;
}

// Shows the needed item in the building's resource list, then the order on the board that pays it,
// and waits while the player works on that order. A missing row only leaves out the click on it; a
// missing order ends the tutorial with the board left open.
DelayedTask SpecialOrder(std::shared_ptr<const SpecialOrderTutorial> scenario, Node) {
    co_await TutorialSteps::Cutscene(&scenario->initial);
    co_await TutorialSteps::ForceClickEntity(SceneUtils::TryResolve(scenario->requiredBuilding));
    NeedResourcesBuildScreen* build = co_await TutorialSteps::WaitForScreen<NeedResourcesBuildScreen>();
    // A copy, because the collect step's predicate carries the item along and compares it in later
    // frames.
    const configs::ItemStack item = scenario->requriedItem;
    NeedResourcesBuildResource* row = build->resourceList.Find([&item](NeedResourcesBuildResource& resource) {
        const ItemStackViewHelp* view = resource.target.Get();
        return view != nullptr && view->stack() == item;
    });
    // The row's target needs no null test: the search above matches only rows whose target
    // resolved.
    if (row != nullptr) co_await *TutorialSteps::ForceClickUI(&row->target.Get()->Owner(), TutorialFocusMode::Arrow, 0, true);
    (void)co_await TutorialSteps::CloseAllScreens();
    (void)OrderboardScreen::Show();
    OrderboardScreen* board = co_await TutorialSteps::WaitForScreen<OrderboardScreen>();
    OrderView* order = board->orders.Find([&item](OrderView& view) { return Rewards(view, item); });
    if (order == nullptr) co_return;
    // The order must be selected before the step below starts, since that step completes as soon
    // as the order is not the selected one.
    board->SelectOrder(order);
    const engine::core::ObjectRef<OrderboardScreen> boardRef(board);
    const engine::core::ObjectRef<OrderView> orderRef(order);
    // Ends on success and on the player turning away alike: the board or the view is gone, another
    // screen is on top, another order is selected, or the view's order no longer pays the item.
    // Nothing here aborts, so leaving the board finishes the tutorial normally. The null tests
    // come first because the last line dereferences both pointers.
    std::shared_ptr<ITutorialStep> collect = TutorialSteps::Condition([boardRef, orderRef, item] {
        OrderboardScreen* live = boardRef.Get();
        OrderView* view = orderRef.Get();
        if (live == nullptr || view == nullptr) return true;
        ScreenController* controller = ScreenController::Instance();
        if (controller == nullptr || controller->GetTopScreen<OrderboardScreen>() != live) return true;
        return !live->IsOrderSelected(view) || !Rewards(*view, item);
    });
    collect->AddUiFilter(TutorialSteps::AllowEverythingUIFilter);
    TutorialStepExtensions::AddText(*collect, SpecialOrderTutorial::NeedCompleteSpecialOrder, kLowerLeft);
    TutorialArrow* arrow = nullptr;
    engine::ui::Button* button = board->collectButton.Get();
    collect->AddArrow(button != nullptr ? &button->Owner() : nullptr, arrow, -45);
    co_await *collect;
}

// --- Swamp ---

SwampMinigameBehaviour* Swamp(const SwampMinigameTutorial& scenario) {
    // Both the check and the body look the mini-game up through here, so they agree on what counts
    // as a missing target.
    EntityController* entity = SceneUtils::TryResolve(scenario.target);
    return entity != nullptr ? entity->GetBehaviour<SwampMinigameBehaviour>() : nullptr;
}

// An unresolved target (no entity, or no swamp mini-game on it) cannot be taught: false.
bool SwampCheck(const SwampMinigameTutorial& scenario) {
    const SwampMinigameBehaviour* swamp = Swamp(scenario);
    // Only a crossing still on row 0 is taught; once the player has advanced, the check is false.
    return swamp != nullptr && swamp->currentRow() == 0;
}

// Repeats click and cut-scene until the player leaves row 0, so a wrong choice leads to another
// round instead of the end. The target is looked up again because the body cannot count on the
// check's result; without it the tutorial aborts before the first cut-scene.
DelayedTask SwampCrossing(std::shared_ptr<const SwampMinigameTutorial> scenario, Node) {
    SwampMinigameBehaviour* swamp = Swamp(*scenario);
    if (swamp == nullptr) TutorialSteps::Abort("No target");
    const engine::core::ObjectRef<SceneObject> swampObject(&swamp->Owner());
    co_await TutorialSteps::Cutscene(&scenario->before);
    // The ref is tested before `swamp` is read: the raw pointer is only valid while its object
    // lives, and each round ends with awaits during which the object may go.
    while (swampObject.Get() != nullptr && swamp->currentRow() == 0) {
        const bool noneClosed = static_cast<std::int32_t>(swamp->state()) == 0;
        // Chosen before the click, from the state the player is about to act in. The click may
        // change the state, so reading it afterwards could pick the other cut-scene.
        const configs::Cutscene* after = noneClosed ? &scenario->afterFirst : &scenario->afterSecond;
        SwampMinigamePathSegment* segment = nullptr;
        // Takes the first spawned segment in the search's order. It is searched anew each round,
        // as the spawned segments may differ after a click.
        for (SwampMinigamePathSegment* candidate : swamp->Owner().FindAllInChildren<SwampMinigamePathSegment>(true)) {
            if (candidate->spawned()) {
                segment = candidate;
                break;
            }
        }
        co_await TutorialSteps::ForceClickWorld(segment, 0);
        co_await TutorialSteps::Cutscene(after);
    }
}

// --- Timer gift ---

DelayedTask TimerGift(std::shared_ptr<const TimerGiftTutorial>, Node tutorial) {
    // The cast gives null for an empty activeNode as well as for a node of another type, so `gift`
    // is set only for a real timer gift.
    const auto gift = tutorial != nullptr ? std::dynamic_pointer_cast<configs::ENodeTimerGift>(tutorial->activeNode) : nullptr;
    EntityController* chest = gift != nullptr ? SceneUtils::TryResolve(gift->sceneRef) : nullptr;
    // The order of the tests guards the pointer: `chest` is dereferenced only when it resolved.
    // Past the block below, `gift` is non-null too, because a chest is looked up only through a
    // gift.
    const bool enabled = chest != nullptr && chest->Owner().ActiveInHierarchy() && chest->enabled();
    if (!enabled) {
        // The reasons add up: without a timer gift the text names both the missing node and the
        // missing entity, while a chest that is found but inactive adds only "target entity
        // disabled". The skip is a normal return, so the tutorial finishes without an error.
        std::string warning = "TimerGiftTutorial skipped: ";
        if (gift == nullptr) warning += "activeNode has no ENodeTimerGift, ";
        if (chest == nullptr) warning += "target entity not found, ";
        else warning += "target entity disabled";
        korv::Logger::Current().LogWarning(warning);
        co_return;
    }
    co_await TutorialSteps::ForceClickEntity(chest);
    (void)co_await TutorialSteps::WaitForScreen<TimerGiftScreen>();
    std::shared_ptr<ITutorialStep> tap = TutorialSteps::AnyTap();
    // The speaker's head comes from the gift node, not from the scenario, which this body does not
    // use.
    TutorialStepExtensions::AddText(*tap, std::make_shared<korv::localization::Lkey<>>(TimerGiftTutorial::Text1), kMiddleRight,
                                    gift->tutorHead.get());
    co_await *tap;
}

// --- Trader ---

bool TraderCheck(const TraderTutorial&) {
    // A missing module and a trader with nothing active or upcoming both give false.
    const modules::Trader* trader = stations_detail::ModuleOrNull<modules::Trader>();
    return trader != nullptr && trader->hasActiveOrNext();
}

// An any-tap step with an arrow at `target` (none: no arrow) at `angle`.
korv::Task<void> TapWithArrow(SceneObject* target, float angle) {
    std::shared_ptr<ITutorialStep> tap = TutorialSteps::AnyTap();
    TutorialArrow* arrow = nullptr;
    // Without a target the step still waits for the tap, so a missing element costs the arrow but
    // not the pause for reading.
    if (target != nullptr) tap->AddArrow(target, arrow, angle);
    co_await *tap;
}

// The trader screen's texts, each shown in its own speech bubble (none: nothing shown).
korv::Task<void> TraderSequence(TraderScreen& screen, SpeechBubble* bubble) {
    // The text goes into the bubble before the step it belongs to is awaited, so it is already
    // showing while the player is asked to act.
    auto say = [bubble](const korv::localization::Lkey<>& text) {
        if (bubble != nullptr) bubble->Show(std::make_shared<korv::localization::Lkey<>>(text));
    };
    say(TraderTutorial::Text1);
    // No order shown: the tap goes without an arrow.
    const int shown = screen.orders.itemsCount();
    // The count guards the index: with 5 orders element 4 is taken, with none the list is not
    // asked at all.
    TraderOrderView* lastOrder = shown > 0 ? screen.orders.GetElement(shown - 1) : nullptr;
    co_await TapWithArrow(lastOrder != nullptr ? &lastOrder->Owner() : nullptr, -90);
    say(TraderTutorial::Text2);
    // Picks the last progress view that has something to give. The optional is tested before its
    // content, so a view without rewards is passed over like one with an empty list.
    TraderProgressView* progress = screen.traderProgress.FindLast(
        [](TraderProgressView& view) { return view.rewards().has_value() && !view.rewards()->empty(); });
    // Without such a view the click has no target and the step's activity check aborts it.
    co_await *TutorialSteps::ForceClickUI(progress != nullptr ? &progress->Owner() : nullptr, TutorialFocusMode::Arrow, 0, true);
    say(TraderTutorial::Text3);
    co_await *TutorialSteps::AnyTap();
    say(TraderTutorial::Text4);
    LText* timer = screen.timer.Get();
    co_await TapWithArrow(timer != nullptr ? &timer->Owner() : nullptr, -90);
}

// Wraps the trader screen's sequence so that its bubble is cleaned up at the end. An unresolved
// trader ends the tutorial quietly after the cut-scene, before any click is forced.
DelayedTask TraderVisit(std::shared_ptr<const TraderTutorial> scenario, Node) {
    co_await TutorialSteps::Cutscene(&scenario->cutscene);
    EntityController* trader = SceneUtils::TryResolve(scenario->traderEntity);
    if (trader == nullptr) co_return;
    co_await TutorialSteps::ForceClickEntity(trader);
    TraderScreen* screen = co_await TutorialSteps::WaitForScreen<TraderScreen>();
    SceneObject* bubbleObject = screen->speechBubble.Get();
    // Held as a ref because the screen may close during the sequence; the bubble is resolved once
    // more before it is hidden.
    const engine::core::ObjectRef<SpeechBubble> bubble(bubbleObject != nullptr ? bubbleObject->Get<SpeechBubble>() : nullptr);
    // The bubble is hidden however the sequence ends (finished, skipped, aborted or failed).
    std::exception_ptr failure;
    // The exception is stored rather than handled, so that one Hide call serves both the normal
    // and the failing end.
    try {
        co_await TraderSequence(*screen, bubble.Get());
    } catch (...) {
        failure = std::current_exception();
    }
    if (SpeechBubble* live = bubble.Get()) live->Hide();
    // Passes on the original exception, so a skip, abort or failure still reaches the caller as
    // what it was. It comes after Hide, which would otherwise not run on this path.
    if (failure) std::rethrow_exception(failure);
}

// --- Greenhouse ---

// The arrow click at -90 degrees on `target` that reaches it.
korv::Task<void> ClickDown(SceneObject* target) {
    co_await *TutorialSteps::ForceClickUI(target, TutorialFocusMode::Arrow, -90, true);
}

// Leads the player to the greenhouse, through its resource list and on to the build button. At
// most one missing resource is taught, by clearing the obstacle and coming back. The building can
// be opened by a tap during the quest hint or by the forced click after it.
DelayedTask Greenhouse(std::shared_ptr<const GreenhouseTutorial> scenario, Node tutorial) {
    co_await TutorialSteps::Cutscene(&scenario->firstCutscene);
    (void)co_await TutorialSteps::CloseAllScreens();
    EntityController* greenhouse = SceneUtils::TryResolve(scenario->greenhouse);
    // Shared rather than a plain local because the world filter that sets it is stored in the
    // hint's step, while this body reads it after the hint has ended.
    auto skipped = std::make_shared<bool>(false);
    // Without a node there is no quest to hint at: the hint is left out.
    if (tutorial != nullptr) {
        const engine::core::ObjectRef<EntityController> target(greenhouse);
        // Built in a local before the await: g++ 12 destroys a lambda temporary of an awaited
        // call's argument twice, which released the shared flag under the running body.
        TutorialSteps::ModifyStep letGreenhouseTap = [skipped, target](ITutorialStep& step) {
            // The filter accepts one thing only: a tap on the greenhouse, which also finishes the
            // hint at once.
            TutorialStepExtensions::AllowWorld(step, false);
            ITutorialStep* const self = &step;
            step.AddWorldFilter(WorldFilter([skipped, target, self](WorldEventType type, IDefaultTapHandler& tapped) {
                EntityController* live = target.Get();
                // The entity is cast to the handler type so that two pointers of the same type are
                // compared; a base part's address can differ from that of the whole object. A
                // greenhouse that is gone or never resolved matches no tap.
                if (type != WorldEventType::Tap || live == nullptr || &tapped != static_cast<IDefaultTapHandler*>(live)) return false;
                *skipped = true;
                self->Finish(nullptr);
                return true;
            }));
        };
        co_await TutorialSteps::QuestHint(*tutorial, false, std::move(letGreenhouseTap));
    }
    // A tap taken during the hint replaces the forced click. Forcing another would ask for a
    // second tap on a building the player has just tapped.
    if (!*skipped) co_await TutorialSteps::ForceClickEntity(greenhouse);
    NeedResourcesBuildScreen* build = co_await TutorialSteps::WaitForScreen<NeedResourcesBuildScreen>();
    // Each row falls into one of three cases: an active allocate button is clicked, an active
    // check mark is passed over, and a row with neither is treated as missing. For rows allocate,
    // check, missing, allocate, the first is clicked, the second passed over, the third starts the
    // obstacle detour, and the fourth is not visited.
    for (NeedResourcesBuildResource* row : build->resourceList.Elements()) {
        SceneObject* allocate = row->allocate.Get();
        if (allocate != nullptr && allocate->ActiveSelf()) {
            co_await ClickDown(allocate);
            continue;
        }
        SceneObject* check = row->check.Get();
        if (check != nullptr && check->ActiveSelf()) continue;
        ItemStackViewHelp* item = row->target.Get();
        co_await ClickDown(item != nullptr ? &item->Owner() : nullptr);
        (void)co_await TutorialSteps::CloseAllScreens();
        co_await TutorialSteps::ForceClearObstacle(scenario->obstacle, -30, false, engine::math::Vector2{0, 100},
                                                   engine::math::Vector2{1, 1.2f}, nullptr, false);
        // The building is resolved again rather than reusing the pointer from the start, since
        // several awaits lie in between.
        co_await TutorialSteps::ForceClickEntity(SceneUtils::TryResolve(scenario->greenhouse));
        build = co_await TutorialSteps::WaitForScreen<NeedResourcesBuildScreen>();
        // The loop must end here: it runs over the rows of the screen that was just closed, while
        // `build` now names the reopened one.
        break;
    }
    // `build` is the first screen or, after the detour, the reopened one, so the click goes to the
    // screen in front of the player.
    co_await ClickDown(build->buildButton.Get());
}

}  // namespace

// The puzzle, swamp and trader scenarios are filed with a check; the other three have none, and
// their bodies deal with missing targets themselves. Only the puzzle names a screen type, the one
// its body waits for first.
void InstallNodeFeatureScenarios() {
    TutorialScenarioBodies::File<PuzzleMinigameTutorial>(
        {.getTutorial = Puzzle,
         .check = PuzzleCheck,
         .onScreen = [](const PuzzleMinigameTutorial&) -> std::optional<std::type_index> { return typeid(PuzzleMinigameScreen); }});
    TutorialScenarioBodies::File<SpecialOrderTutorial>({.getTutorial = SpecialOrder});
    TutorialScenarioBodies::File<SwampMinigameTutorial>({.getTutorial = SwampCrossing, .check = SwampCheck});
    TutorialScenarioBodies::File<TimerGiftTutorial>({.getTutorial = TimerGift});
    TutorialScenarioBodies::File<TraderTutorial>({.getTutorial = TraderVisit, .check = TraderCheck});
    TutorialScenarioBodies::File<GreenhouseTutorial>({.getTutorial = Greenhouse});
}

}  // namespace tamrows::client
