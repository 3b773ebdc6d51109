// The friends screen's invitation button pressed.
#include "shared/modules/social/friends.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Friends;

std::vector<Move> FriendsMoves() {
    std::vector<Move> moves;
    // The move ignores its context and gives Fits no condition, so each draw yields the same
    // request whatever the player's state, and this list, unlike a building-based one, cannot be
    // empty.
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(Friends::InviteButtonClick{}); });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeFriendsGenerator() { return std::make_unique<MovesGenerator>("Friends", 2, FriendsMoves()); }

}  // namespace tamrows::soak
