#include "client/features/retention/party/party_screen.h"
#include "engine/core/scene_object.h"

// The screen around the board. Until its presentation is built these members are stand-ins: no
// hint, no chain line, no score display, dots that jump to their cells on the next frame, and a
// game that simply stops when its moves are spent.
namespace tamrows::client {

void PartyScreen::HideHint() {}

void PartyScreen::StartHint() {}

void PartyScreen::RedrawChainLine() {}

void PartyScreen::ClearChainLine() {}

void PartyScreen::ShowScore() {}

korv::Task<void> PartyScreen::EndGame() { co_return; }

engine::loop::RoutineTask PartyScreen::MoveDotsToTargets(std::vector<MoveTarget> targets) {
    co_yield engine::loop::NextFrame{};
    for (const MoveTarget& move : targets) {
        if (PartyMinigameDot* dot = move.dot.Get()) dot->MoveTo(move.target);
    }
    IsDotsMoving = false;
}

korv::Task<void> PartyScreen::OnOpen() {
    StartGame();
    UpdateScore();
    co_await UIScreen<>::OnOpen();
}

}  // namespace tamrows::client
