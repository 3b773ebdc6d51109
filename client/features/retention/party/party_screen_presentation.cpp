/*
 * Runs a party game from its opening to its result, apart from the board's own rules. OnOpen
 * counts up game_, and the flows that wait on a popup compare it with the number they began with,
 * so an answer meant for an older game changes nothing. EndGame offers extra moves and finishes
 * the party only when none are granted, while Close asks for confirmation as long as isGameStarted
 * is set. The idle hint and the falling dots run as frame-loop routines that keep their shared
 * state on the screen.
 */
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "client/features/retention/party/party_screen.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/resource_fake_system.h"
#include "client/presentation/audio_utils.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/placements/screens/ads_message_box_popup.h"
#include "engine/core/scene_object.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

// The screen around the board: the opening, the score display, the chain line, the dot movement,
// the idle hint, the reward tooltip, the end of the game and leaving.
namespace tamrows::client {

namespace {

korv::localization::LStringPtr PartyText(const korv::localization::Lkey<>& key) { return std::make_shared<korv::localization::Lkey<>>(key); }

// The answer of a box of the screen stack: its result once it has closed, `fallback` when it
// did not open.
korv::Task<bool> PartyAwaitAnswer(korv::Task<UIScreen<bool>*> shown, bool fallback) {
    UIScreen<bool>* box = co_await shown;
    if (box == nullptr) co_return fallback;
    co_return co_await *box;
}

// Reduces the promise of a concrete popup to its base screen, so that PartyAwaitAnswer can take
// popups of different types; a null box stays null.
template <class T>
korv::Task<UIScreen<bool>*> PartyAsBox(GUIPromise<T> promise) {
    T* box = co_await promise.ShowTask();
    co_return box;
}

float PartyFrameTime() { return GuiContext::Current().clock().frameDuration; }

}  // namespace

// One slot shared by all party screens, empty at first. It is returned by reference so that a
// caller can assign the handler that EndGame calls.
std::function<void(PartyScreen::FinishedParty)>& PartyScreen::ShowResult() {
    static std::function<void(FinishedParty)> slot;
    return slot;
}

korv::Task<void> PartyScreen::StartPartyWith(std::shared_ptr<configs::CharacterRelationsData> character, std::int32_t cash) {
    auto request = std::make_shared<modules::Relations::StartParty>();
    request->character = std::move(character);
    request->cash = cash;
    // The request completes before the screen is shown, because OnOpen reads the party's character
    // from the Relations module.
    co_await *request;
    (void)co_await Show().ShowTask();
}

void PartyScreen::PlayConnectSound() {
    if (dotsConnectSound.IsSet()) AudioUtils::PlayUi(dotsConnectSound);
}
void PartyScreen::PlayDisconnectSound() {
    if (dotsDisconnectSound.IsSet()) AudioUtils::PlayUi(dotsDisconnectSound);
}
void PartyScreen::PlayRegularMoveSound() {
    if (moveRegularSound.IsSet()) AudioUtils::PlayUi(moveRegularSound);
}
void PartyScreen::PlaySquareMoveSound() {
    if (moveSquareSound.IsSet()) AudioUtils::PlayUi(moveSquareSound);
}

// A null text hides the bubble and leaves the label's old text in place. The bubble is the parent
// of the label's object, not the label itself.
void PartyScreen::SetSpeechBubbleText(korv::localization::LStringPtr text) {
    LText* label = speechBubbleText.Get();
    if (label == nullptr) return;
    if (engine::core::SceneObject* bubble = label->Owner().Parent()) bubble->SetActive(text != nullptr);
    if (text != nullptr) label->SetText(std::move(text));
}

// Looks the loop up once and keeps it, so a routine is stopped on the loop that started it even if
// the current context has changed since.
engine::loop::FrameLoop& PartyScreen::PartyLoop() {
    if (partyLoop_ == nullptr) partyLoop_ = &GuiContext::Current().loop();
    return *partyLoop_;
}

// Can be called with no hint running. It also drops a pending restart, and it empties the handle
// so that the next StartHint begins a new routine.
void PartyScreen::HideHint() {
    if (engine::ui::SpriteImage* picture = hint.Get()) picture->Owner().SetActive(false);
    SetSpeechBubbleText(nullptr);
    hintRestartPending_ = false;
    if (hintRoutine) PartyLoop().routines.Stop(hintRoutine);
    hintRoutine = {};
    hintWaiting = false;
}

// Restarts the idle countdown. A hint that is still waiting only gets a later due time; one that
// is already showing is stopped and replaced by a new wait.
void PartyScreen::StartHint() {
    engine::loop::FrameLoop& loop = PartyLoop();
    engine::loop::RoutineRunner& routines = loop.routines;
    const double due = loop.clock.frameTimeDouble + HintTimeout;
    if (hintRoutine && hintWaiting) {
        // Still waiting: the wait starts over in the running routine.
        hintDue = due;
        return;
    }
    if (hintRoutine) routines.Stop(hintRoutine);
    hintRoutine = {};
    hintWaiting = false;
    if (!Owner().ActiveInHierarchy()) return;
    hintDue = due;
    hintWaiting = true;
    hintRoutine = routines.Start(*this, HintLoop());
    if (!hintRoutine) hintWaiting = false;
}

engine::loop::RoutineTask PartyScreen::HintLoop() {
    // The wait ends however the routine does (stopped with the screen's object too).
    const engine::core::ObjectRef<PartyScreen> self(this);
    // A shared_ptr built from nullptr with a deleter still calls the deleter, so this clears
    // hintWaiting when the coroutine frame is destroyed. It goes through an ObjectRef, as the
    // screen may be gone by then.
    const std::shared_ptr<void> waiting(nullptr, [self](void*) {
        if (PartyScreen* screen = self.Get()) screen->hintWaiting = false;
    });
    co_yield engine::loop::Seconds{HintTimeout};
    // StartHint may have moved hintDue during the wait. With a timeout of 5 seconds, a wait begun
    // at 0 and pushed at 3 wakes at 5, finds 8 due and sleeps 3 more.
    while (PartyLoop().clock.frameTimeDouble < hintDue) {
        co_yield engine::loop::Seconds{hintDue - PartyLoop().clock.frameTimeDouble};
    }
    hintWaiting = false;
    // No hint while a tutorial lists its moves, nor without at least two dots to travel between.
    if ((TutorialMoves && !TutorialMoves->empty()) || possibleMove.size() < 2) co_return;
    engine::ui::SpriteImage* picture = hint.Get();
    if (picture == nullptr) co_return;
    SetSpeechBubbleText(PartyText(HintText));
    engine::core::SceneObject& marker = picture->Owner();
    picture->color = {0, 0, 0, 0};
    picture->MarkMeshDirty();
    marker.SetActive(true);
    marker.MoveToLast();
    const auto place = [&marker](engine::math::Vector3 at) { marker.SetPosition({at.x, at.y, 0}); };
    while (true) {
        const PartyMinigameDot* first = possibleMove.front().Get();
        if (first == nullptr) co_return;
        engine::math::Vector3 at = first->Owner().Position();
        place(at);
        // Alpha grows by 3 per second: with frames of 0.1 s it goes 0.3, 0.6, 0.9 and then 1,
        // capped by min.
        for (float alpha = 0; alpha < 1;) {
            alpha = std::min(1.0f, alpha + 3 * PartyFrameTime());
            picture->color = {1, 1, 1, alpha};
            picture->MarkMeshDirty();
            co_yield engine::loop::NextFrame{};
        }
        for (std::size_t i = 1; i < possibleMove.size(); ++i) {
            const PartyMinigameDot* next = possibleMove[i].Get();
            if (next == nullptr) co_return;
            const engine::math::Vector3 to = next->Owner().Position();
            if (to == at) continue;
            for (float progress = 0; progress < 1;) {
                progress = std::min(1.0f, progress + PartyFrameTime());
                place({at.x + (to.x - at.x) * progress, at.y + (to.y - at.y) * progress, 0});
                co_yield engine::loop::NextFrame{};
            }
            at = to;
        }
        for (float alpha = 1; alpha > 0;) {
            alpha = std::max(0.0f, alpha - 3 * PartyFrameTime());
            picture->color = {1, 1, 1, alpha};
            picture->MarkMeshDirty();
            co_yield engine::loop::NextFrame{};
        }
    }
}

// Takes the colour of the dot type being dragged and keeps the last colour when the id lies
// outside dotsData. A chain of one cell yields no points and so wipes the line; a closed loop
// holds its closing cell twice, which draws its last side too.
void PartyScreen::RedrawChainLine() {
    CanvasLineView* line = canvasLine.Get();
    if (line == nullptr) return;
    if (currentDraggingDotId >= 0 && static_cast<std::size_t>(currentDraggingDotId) < dotsData.size()) {
        line->color = dotsData[static_cast<std::size_t>(currentDraggingDotId)].lineColor;
    }
    std::vector<engine::math::Vector2> points;
    if (currentConnection.size() > 1) {
        points.reserve(currentConnection.size());
        for (Cell cell : currentConnection) {
            const engine::math::Vector3 centre = CellCentre(cell);
            points.push_back({centre.x, centre.y});
        }
    }
    line->SetLine(std::move(points));
}

void PartyScreen::ClearChainLine() {
    if (CanvasLineView* line = canvasLine.Get(); line != nullptr && !line->line.empty()) line->SetLine({});
}

void PartyScreen::ShowScore() {
    const float total = partyData != nullptr ? static_cast<float>(partyData->scoreForGoodResult) : 0.0f;
    scoreProgress.SetProgress(static_cast<float>(score), total);
    if (LText* label = scoreText.Get()) label->SetText(Score[score]);
    if (LText* label = turnsText.Get()) label->SetText(CardsLeft[TurnsLeft]);
    const std::int32_t stars = GetStarsCount();
    for (std::size_t k = 0; k < scoreProgressStars.size(); ++k) {
        if (engine::ui::SpriteImage* star = scoreProgressStars[k].Get()) {
            star->sprite = static_cast<std::int32_t>(k) + 1 <= stars ? starFull.get() : starEmpty.get();
            star->MarkMeshDirty();
        }
    }
}

void PartyScreen::DisplayRewards() {
    if (PartyRewardTooltip* tooltip = rewardTooltip.Get()) tooltip->Show(GetStarsCount());
}

// Moves the dots of one fall by a frame and returns whether to go on. Over the calls r runs from 1
// to 0 in about a third of a second.
bool PartyScreen::StepFall(std::uint32_t fill, float& r) {
    // A newer fall has taken over. This one ends without clearing IsDotsMoving, which now belongs
    // to the newer one.
    if (fill != fills_) return false;
    if (r <= 0) {
        IsDotsMoving = false;
        return false;
    }
    const float a = std::clamp(r - 3 * PartyFrameTime(), 0.0f, 1.0f);
    // The distance left shrinks by a² / r² in each step, so it is always a² of the whole, whatever
    // the frame rate. At 0.1 s a frame, r goes 1, 0.7, 0.4: the first step covers 0.51 and leaves
    // 0.49, the second leaves 0.16. When a reaches 0, f is 1 and the dot lands on its cell.
    const float f = std::clamp(1 - std::min(1.0f, a * a / (r * r)), 0.0f, 1.0f);
    // The refill changed the board's model: its views are written before they move.
    SyncViews();
    const std::int32_t size = fieldSize();
    const std::size_t cells = std::min(dots.size(), cellViews_.size());
    for (std::size_t i = 0; i < cells; ++i) {
        if (cellViews_[i].fall != fill) continue;
        PartyMinigameDot* dot = dots[i].Get();
        if (dot == nullptr) continue;
        // Cells are stored column by column: with a size of 6, index 8 is x = 1, y = 2.
        const engine::math::Vector3 target = CellCentre({static_cast<std::int32_t>(i) / size, static_cast<std::int32_t>(i) % size});
        const engine::math::Vector3 from = dot->position();
        dot->MoveTo({from.x + (target.x - from.x) * f, from.y + (target.y - from.y) * f, 0});
    }
    r = a;
    return true;
}

engine::loop::RoutineTask PartyScreen::MoveDotsToTargets(std::uint32_t fill) {
    // The steps live on the screen, so the routine's own frame holds only the easing's state.
    float r = 1;
    while (StepFall(fill, r)) co_yield engine::loop::NextFrame{};
}

// Ends the current game unless extra moves prolong it. The battle pass offer comes before the ad,
// each is granted at most once a game, and a Good result skips both. When moves are granted, the
// flow returns with the game still running.
korv::Task<void> PartyScreen::EndGame() {
    const engine::core::ObjectRef<PartyScreen> self(this);
    const std::uint32_t game = game_;
    // A flow that awaited across the end of its game (the screen closed or was destroyed, another
    // game began) stops there.
    const auto current = [&self, game]() -> PartyScreen* {
        PartyScreen* screen = self.Get();
        return screen != nullptr && screen->game_ == game && screen->isGameStarted ? screen : nullptr;
    };
    const configs::PartyCompleteResult result = GetCurrentResult();
    const bool good = result == configs::PartyCompleteResult::Good;
    configs::BattlePassPartyAdvantage* bonus = advantage.get();
    if (!good && !isAdvantageUsed && configs::AdvantageUtils::IsAvailable(bonus)) {
        auto box = std::make_shared<MessageBoxPopupParams>(nullptr, PartyText(MoreMovesWithBattlePass));
        box->ok = PartyText(GlobalKeys::Ok);
        box->icon = bonus->icon;
        // Taken before the wait, so nothing is read from bonus afterwards. The answer itself is
        // ignored: the moves are granted however the box is closed.
        const std::int32_t moves = bonus->moves;
        (void)co_await PartyAwaitAnswer(PartyAsBox(MessageBoxPopup::Show(box)), true);
        PartyScreen* screen = current();
        if (screen == nullptr) co_return;
        screen->TurnsLeft += moves;
        screen->isAdvantageUsed = true;
        screen->UpdateScore();
        co_return;
    }
    // Here the fallback is false: a box that did not open grants nothing, like one that was
    // declined, and the flow goes on to finish the party.
    if (!good && !isAdsWatched && adsData) {
        const AdsController* ads = AdsController::Instance();
        std::shared_ptr<modules::AdvertisementProgress> progress;
        if (korv::Profile::current() != nullptr) progress = modules::Advertisement::InstanceReadonly().GetProgress(*adsData);
        if (ads != nullptr && ads->IsRewardedAvailable() && progress != nullptr && progress->IsAvailable()) {
            const bool watched = co_await PartyAwaitAnswer(
                PartyAsBox(AdsMessageBoxPopup::Show(PartyText(MoreMovesWithAds), GlobalKeys::PlusValue[static_cast<float>(adsMove)],
                                                    adsData.Get())),
                false);
            PartyScreen* screen = current();
            if (screen == nullptr) co_return;
            if (watched) {
                screen->TurnsLeft += screen->adsMove;
                screen->isAdsWatched = true;
                screen->UpdateScore();
                co_return;
            }
        }
    }
    PartyScreen* screen = current();
    if (screen == nullptr) co_return;
    // The screen lock, released when the flow leaves, on failure too.
    const std::shared_ptr<void> lock(nullptr, [held = ScreenController::LockScreen()](void*) {
        if (held) held->Dispose();
    });
    // Cleared before the request is awaited, so that the Close at the end does not ask for
    // confirmation and other waiting flows stop at their check.
    screen->isGameStarted = false;
    // The score is copied out because the screen may be destroyed during the request; after it
    // only self is consulted.
    const std::int32_t finalScore = screen->score;
    std::shared_ptr<configs::CharacterRelationsData> character;
    if (korv::Profile::current() != nullptr) character = modules::Relations::InstanceReadonly().partyWithCharacter;
    auto finish = std::make_shared<modules::Relations::FinishParty>();
    finish->completeResult = result;
    const auto response = co_await *finish;
    auto event = std::make_shared<Status::SendEvent>();
    event->action = "2dotsCompleted";
    event->detail = result == configs::PartyCompleteResult::Good     ? "Good"
                    : result == configs::PartyCompleteResult::Medium ? "Medium"
                                                                     : "Poor";
    event->amount = static_cast<float>(finalScore);
    korv::RequestClientExtensions::Run(*event);
    FinishedParty finished;
    finished.character = std::move(character);
    finished.result = result;
    finished.score = finalScore;
    // A null response counts as no rewards. The conditional yields a temporary vector, so the span
    // is good only until this statement ends.
    finished.rewards = std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(
        response != nullptr ? response->rewards : std::vector<configs::ItemStack>{}));
    if (const auto& show = ShowResult()) {
        show(std::move(finished));
    } else {
        // Nothing takes the reservation over: the counters show the new amounts at once.
        finished.rewards->Dispose();
    }
    if (PartyScreen* still = self.Get()) still->Close();
}

// A true answer means stay, and so do the default result and a box that did not open; only a false
// answer leaves the party.
korv::Task<void> PartyScreen::AskBeforeLeaving() {
    const engine::core::ObjectRef<PartyScreen> self(this);
    const std::uint32_t game = game_;
    auto box = std::make_shared<MessageBoxPopupParams>(PartyText(ClosePartyMessage), PartyText(GlobalKeys::Warning));
    box->ok = PartyText(Stay);
    box->cancel = PartyText(Leave);
    box->defaultResult = true;
    const bool stay = co_await PartyAwaitAnswer(PartyAsBox(MessageBoxPopup::Show(box)), true);
    PartyScreen* screen = self.Get();
    if (screen == nullptr || screen->game_ != game || !screen->isGameStarted) co_return;
    if (stay) {
        screen->ValidatePossibleMoves();
        co_return;
    }
    // Nothing is sent: the party stays pending with the best result reported so far.
    screen->isGameStarted = false;
    screen->UIScreen<>::Close();
}

// Closes at once when no game runs. During a game it starts the question and returns without
// waiting, so the screen is still open when the caller continues.
void PartyScreen::Close() {
    HideHint();
    if (!isGameStarted) {
        UIScreen<>::Close();
        return;
    }
    // One confirmation at a time.
    if (leaving_.IsValid() && !leaving_.IsCompleted()) return;
    leaving_ = AskBeforeLeaving();
    AwaitableExtensions::Eat(leaving_);
}

korv::Task<void> PartyScreen::OnOpen() {
    // Counted first, so flows left over from the previous game fail their check from here on.
    ++game_;
    StartGame();
    if (engine::ui::SpriteImage* avatar = characterAvatar.Get()) {
        avatar->sprite = nullptr;
        avatar->MarkMeshDirty();
    }
    UpdateScore();
    if (partyData != nullptr && partyData->scoreForGoodResult > 0) {
        const auto good = static_cast<float>(partyData->scoreForGoodResult);
        // Puts each star on the bar where its score lies. With 15 turns, 10 points a dot, Medium
        // at 400 and Good at 800, the first star sits at 2 × 15 × 10 / 800 = 0.375, the second at
        // 0.5 and the last at the end.
        const float fractions[3] = {static_cast<float>(2 * partyData->turnsLimit * partyData->scorePerDot) / good,
                                    static_cast<float>(partyData->scoreForMediumResult) / good, 1.0f};
        for (std::size_t k = 0; k < scoreProgressStars.size() && k < 3; ++k) {
            engine::ui::SpriteImage* star = scoreProgressStars[k].Get();
            engine::ui::UiRect* rect = star != nullptr ? star->Owner().Get<engine::ui::UiRect>() : nullptr;
            if (rect == nullptr) continue;
            rect->anchorMin = {fractions[k], 0.5f};
            rect->anchorMax = {fractions[k], 0.5f};
        }
    }
    if (korv::Profile::current() != nullptr) {
        const auto& character = modules::Relations::InstanceReadonly().partyWithCharacter;
        engine::ui::SpriteImage* avatar = characterAvatar.Get();
        if (character != nullptr && avatar != nullptr && character->head.IsSet()) {
            BundlerImageUtils::SetImageSpriteAsync(*avatar, SpriteReference(character->head.assetGuid), true, false);
        }
    }
    isAdsWatched = false;
    isGameStarted = true;
    isAdvantageUsed = false;
    co_await UIScreen<>::OnOpen();
}

}  // namespace tamrows::client
