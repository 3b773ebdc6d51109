#include <algorithm>
#include <cstdlib>

#include "client/features/retention/party/party_screen.h"
#include "client/scene/scene_utils.h"
#include "engine/core/scene_object.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// A drag steps once the pointer is half a cell from the centre of the chain's last cell.
constexpr float kPartyDragStep = PartyScreen::DOT_SIZE / 2;

}  // namespace

void PartyScreen::BeginDragging(std::int32_t x, std::int32_t y, std::int32_t color) {
    HideHint();
    if (!CanMoveDot()) {
        // A chain left from before the dots moved must not be extended by this pointer.
        ResetChain();
        return;
    }
    currentDraggingDotId = color;
    looped = false;
    currentDraggingPosition = {x, y};
    currentConnection = {{x, y}};
}

void PartyScreen::DragInProgress(engine::math::Vector2 screenPosition) {
    if (!CanMoveDot() || currentConnection.empty()) return;
    engine::ui::UiRect* container = dotContainer.Get();
    if (container == nullptr) return;
    const engine::math::Vector3 local = SceneUtils::ScreenToLocalPos(container->Owner(), screenPosition);
    const engine::math::Vector3 centre = CellCentre(currentDraggingPosition);
    const float dx = std::abs(local.x - centre.x);
    const float dy = std::abs(local.y - centre.y);
    Cell neighbour = currentDraggingPosition;
    if (dx > dy) {
        if (dx < kPartyDragStep) return;
        neighbour.x += local.x > centre.x ? 1 : -1;
    } else {
        if (dy < kPartyDragStep) return;
        neighbour.y += local.y > centre.y ? 1 : -1;
    }
    PartyMinigameDot* dot = GetDot(neighbour.x, neighbour.y);
    if (dot == nullptr || dot->id() != currentDraggingDotId) return;
    dot->Select();
    if (currentConnection.size() >= 2 && currentConnection[currentConnection.size() - 2] == neighbour) {
        currentConnection.pop_back();
        currentDraggingPosition = neighbour;
        looped = false;
        PlayDisconnectSound();
    } else if (looped) {
        return;
    } else {
        looped = std::find(currentConnection.begin(), currentConnection.end(), neighbour) != currentConnection.end();
        currentConnection.push_back(neighbour);
        currentDraggingPosition = neighbour;
        PlayConnectSound();
    }
    RedrawChainLine();
}

void PartyScreen::EndDrag() {
    if (!CanMoveDot()) return;
    StartMoving(ReleaseRoutine());
}

void PartyScreen::RemoveDot(std::size_t index) {
    DotRef& cell = dots[index];
    if (cell.empty()) return;
    // The dot leaves for the pool, where its removal awaits the view pass; what awaited its view
    // in this cell is moot (the refill places it anew).
    buffer.push_back(std::exchange(cell, {}));
    cellColours_[index] = -1;
    cellViews_[index].flags = 0;
}

std::int32_t PartyScreen::RemoveChainDots() {
    std::int32_t removed = 0;
    if (ModelOutOfStep()) RefreshModel();
    const std::int32_t size = fieldSize();
    if (looped) {
        releaseSound_ = kReleaseSoundSquare;
        for (std::int32_t x = 0; x < size; ++x) {
            for (std::int32_t y = 0; y < size; ++y) {
                const auto index = static_cast<std::size_t>(x * size + y);
                if (cellColours_[index] < 0 || cellColours_[index] != currentDraggingDotId) continue;
                RemoveDot(index);
                OpenColumn(x);
                ++removed;
            }
        }
    } else {
        releaseSound_ = kReleaseSoundRegular;
        // RemoveDot for each cell of the chain, written out with every value in locals.
        const Cell* const chainEnd = currentConnection.data() + currentConnection.size();
        DotRef* const grid = dots.data();
        std::int32_t* const colours = cellColours_.data();
        CellView* const views = cellViews_.data();
        const auto side = static_cast<std::uint32_t>(size);
        std::uint64_t opened = 0;
        for (const Cell* chain = currentConnection.data(); chain != chainEnd; ++chain) {
            const auto x = static_cast<std::uint32_t>(chain->x);
            const auto y = static_cast<std::uint32_t>(chain->y);
            if (x >= side || y >= side) continue;
            const std::size_t index = static_cast<std::size_t>(x) * side + y;
            DotRef& cell = grid[index];
            if (cell.empty()) continue;
            buffer.push_back(cell);
            cell = {};
            colours[index] = -1;
            views[index].flags = 0;
            // A column past 64 marks another one, which costs that column one walk: the refill
            // walks every column of a board that wide anyway.
            opened |= std::uint64_t{1} << (x & 63);
        }
        openColumns_ |= opened;
        removed = static_cast<std::int32_t>(currentConnection.size());
    }
    viewsPending_ = true;
    score += removed * partyData->scorePerDot;
    return removed;
}

engine::loop::RoutineTask PartyScreen::ReleaseRoutine() {
    ClearChainLine();
    const bool matchesTutorial =
        !TutorialMoves || (currentConnection.size() == TutorialMoves->size() &&
                           std::all_of(currentConnection.begin(), currentConnection.end(), [this](Cell cell) {
                               return std::find(TutorialMoves->begin(), TutorialMoves->end(), cell) != TutorialMoves->end();
                           }));
    if (currentConnection.size() < 2 || !matchesTutorial) {
        ResetChain();
        co_return;
    }
    IsDotsMoving = true;
    RemoveChainDots();
    // The removals start in this frame's view pass; from the next frame on, the release waits for
    // them to end.
    co_yield engine::loop::NextFrame{};
    SyncViews();
    while (std::any_of(buffer.begin(), buffer.end(), [](const DotRef& dot) { return dot.Get() != nullptr && !dot->canMove; })) {
        co_yield engine::loop::NextFrame{};
    }
    TurnsLeft -= 1;
    UpdateScore();
    if (TurnsLeft < 1) {
        // Runs on its own; a failure (a refused settlement) is logged.
        endGame_ = EndGame();
        AwaitableExtensions::Eat(endGame_);
    }
    engine::loop::RoutineTask fall = DoGravityFilling(true);
    while (fall.Step()) co_yield fall.Current();
    // A shuffle started here stops this routine once this step returns, so the chain is reset in
    // this same step.
    ValidatePossibleMoves();
    ResetChain();
}

}  // namespace tamrows::client
