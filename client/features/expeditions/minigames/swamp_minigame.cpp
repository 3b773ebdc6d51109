/*
 * Runs a path game on a grid of rows and lanes: from the current lane the player tries one of up
 * to three tiles in the next row, and wrong ones sink away. A tile's tap goes to AdvanceClick,
 * which checks the cost, sends the try and then rereads the state. RefreshMinigameState brings
 * tiles and fog in line with that state and leaves a walk command, which the attracted character's
 * control routine picks up. Rows ahead lie under fog, the current row is open to taps, and passed
 * rows keep just the tile walked on. Completion asks the scene to clear the obstacle.
 */
#include "client/features/expeditions/minigames/swamp_minigame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/motion/detail/routine_support.h"
#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/routine_coroutine.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using configs::SwampMinigameStepState;

// The first sprite display on the object or below it.
engine::render::SpriteDisplay* FirstSprite(engine::core::SceneObject& object) {
    if (auto* own = object.Get<engine::render::SpriteDisplay>()) return own;
    for (engine::core::SceneObject* child : object.Children()) {
        if (auto* found = FirstSprite(*child)) return found;
    }
    return nullptr;
}

void SetAlpha(engine::render::SpriteDisplay& sprite, float alpha) { sprite.color.a = alpha; }

}  // namespace

// ---- SwampMinigamePathSegment ----

SwampMinigamePathSegment::~SwampMinigamePathSegment() = default;

// CurrentRow calls this again for tiles that stay open, so the owner and the index are renewed on
// each call, while the holder and its cost icons are made only on the first.
void SwampMinigamePathSegment::SetActive(SwampMinigameBehaviour& owner, std::int32_t tileIndex) {
    minigame = &owner;
    index = tileIndex;
    if (holder != nullptr) return;
    holder = std::make_unique<WorldUIHolder>(*this);
    holder->SetIcons(owner.tryCost(), IconTooltipSkin::ExpeditionBlue);
}

// Dropping the owner is what makes the tile deaf to taps, since Tap does nothing without one. The
// holder itself stays, emptied.
void SwampMinigamePathSegment::ClearUi() {
    minigame = nullptr;
    if (holder != nullptr) holder->ClearContent();
}

// The tile loses its UI and its taps at once, even when the hiding itself waits. A positive delay
// is counted down in OnFrame; zero or a negative one finishes in this call.
void SwampMinigamePathSegment::Hide(float delay) {
    ClearUi();
    isHiding = true;
    hideWait_ = std::max(delay, 0.0f);
    if (hideWait_ <= 0) FinishHiding();
}

// With an effect, a copy of it takes the tile's place under the same parent, with the same local
// transform and, where both have one, the tile's sprite; the tile is then destroyed. Without an
// effect, setting sink_ to 0 starts the sinking that OnFrame carries out.
void SwampMinigamePathSegment::FinishHiding() {
    hideWait_ = 0;
    if (const engine::core::SceneObject* effect = clearFx.Get()) {
        engine::core::SceneObject& copy = engine::core::Instantiate(*effect, Owner().Parent(), false);
        copy.localPosition = Owner().localPosition;
        copy.localRotation = Owner().localRotation;
        copy.localScale = Owner().localScale;
        copy.SetActive(true);
        engine::render::SpriteDisplay* own = FirstSprite(Owner());
        engine::render::SpriteDisplay* target = FirstSprite(copy);
        if (own != nullptr && target != nullptr) target->sprite = own->sprite;
        engine::core::Destroy(&Owner());
        return;
    }
    baseHeight_ = Owner().localPosition.y;
    sink_ = 0;
}

void SwampMinigamePathSegment::Tap(engine::ui::PointerData*) {
    if (SwampMinigameBehaviour* owner = minigame.Get()) AwaitableExtensions::Eat(owner->AdvanceClick(*this, index));
}

// A hiding tile already counts as not spawned, although its object lives on until the effect or
// the sinking is done.
bool SwampMinigamePathSegment::spawned() const { return !isHiding && enabled() && Owner().ActiveInHierarchy(); }

engine::core::SceneObject* SwampMinigamePathSegment::GetUi() const {
    WorldUIRoot* container = holder != nullptr ? holder->GetContainerIfExists() : nullptr;
    return container != nullptr ? &container->Owner() : nullptr;
}

void SwampMinigamePathSegment::OnFrame() {
    if (!isHiding) return;
    const float dt = routine_support::DeltaTime();
    // A negative sink_ means that the sinking has not begun, so only the delay runs here. The
    // return after FinishHiding matters because that call may have destroyed the tile; a sinking
    // it starts moves from the next frame on.
    if (sink_ < 0) {
        if (hideWait_ > 0) {
            hideWait_ -= dt;
            if (hideWait_ <= 0) FinishHiding();
        }
        return;
    }
    // The sinking takes a third of a second and speeds up through the square: at p = 0.5 the
    // opacity is 0.75 and the tile is 0.05 lower, at p = 1 it is transparent, 0.2 lower and
    // destroyed.
    sink_ += 3 * dt;
    const float p = std::min(sink_, 1.0f);
    if (engine::render::SpriteDisplay* sprite = FirstSprite(Owner())) SetAlpha(*sprite, 1 - p * p);
    Owner().localPosition.y = baseHeight_ - 0.2f * p * p;
    if (sink_ >= 1) engine::core::Destroy(&Owner());
}

// ---- SwampMinigameBehaviour ----

SwampMinigameBehaviour::SwampMinigameBehaviour(const SwampMinigameBehaviour& other)
    : EntityBehaviourWithAttachedNode(other), ICharacterAttractor(other), length(other.length), width(other.width),
      initialPosition(other.initialPosition), elementSize(other.elementSize),
      extraConnectionDistance(other.extraConnectionDistance), segmentPrototype(other.segmentPrototype),
      cloudPrototype(other.cloudPrototype), attractCharacter(other.attractCharacter),
      attractCharacterId(other.attractCharacterId), animationMove(other.animationMove),
      animationIncorrect(other.animationIncorrect) {}

// There is no state without a node, for a node in state None, or for an available node that has no
// live behaviour yet. Otherwise the stored swamp state is returned, and where no record holds one,
// the node's initial state, so a game just begun still has a position to draw.
std::optional<configs::SwampMinigameState> SwampMinigameBehaviour::GetState() const {
    if (node == nullptr) return std::nullopt;
    const configs::NodeState nodeState = node->state();
    if (nodeState == configs::NodeState::None) return std::nullopt;
    const std::shared_ptr<ExpeditionBehaviour> processor = HomeServices::Current().nodeProcessor(*node);
    if (nodeState == configs::NodeState::Available && processor == nullptr) return std::nullopt;
    // The live behaviour holds the record past the node's completion (the node keeps its state);
    // without one, the module's.
    configs::ExpeditionNodeProgress* record = processor != nullptr ? processor->progress().get() : nullptr;
    if (record == nullptr) record = node->GetNodeProgress();
    if (record != nullptr) {
        configs::SwampMinigameState stored;
        if (record->TryGetExtra(stored)) return stored;
    }
    return node->GetInitialState();
}

SwampMinigameStepState SwampMinigameBehaviour::state() const {
    const std::optional<configs::SwampMinigameState> s = GetState();
    return s ? s->stepState : SwampMinigameStepState::All;
}

configs::ItemStack SwampMinigameBehaviour::tryCost() const {
    if (node == nullptr) return configs::ItemStack();
    // In a tutorial the try is free until row 1 is reached; currentRow_ is -1 before the start and
    // 0 on the first row. From row 1 on the node's own cost applies.
    if (node->tutorial && currentRow_ < 1) return configs::ItemStack::Energy(configs::EnergyType::Normal, 0);
    return node->tryCost;
}

// Rows run along the object's local x axis and lanes along z: with an elementSize of 2, row 3 and
// lane 1 give the local point (6, 0, 2). Fractions and rows outside the grid are allowed, and the
// gateway points and the character's starting place use them.
engine::math::Vector3 SwampMinigameBehaviour::GridToWorldPos(float row, float lane) const {
    return Owner().ToWorldPoint({elementSize * row, 0, elementSize * lane});
}

SwampMinigamePathSegment* SwampMinigameBehaviour::ChooseSegment(std::int32_t row, std::int32_t lane) const {
    if (segmentPrototype.empty()) return nullptr;
    // Each call mixes the node, row and lane into a fresh generator, so the choice for a tile does
    // not depend on the order in which tiles are made.
    PseudoRandom random;
    if (node != nullptr) random.Mix(static_cast<const configs::GameItemComponent&>(*node));
    random.Mix(row);
    random.Mix(lane);
    const std::int32_t pick = random.Next(static_cast<std::int32_t>(segmentPrototype.size()));
    return segmentPrototype[static_cast<std::size_t>(pick)].Get();
}

// Tests against the vectors as they are filled, not against length and width, so every position is
// outside until OnSpawn has sized them.
bool SwampMinigameBehaviour::InGrid(std::int32_t row, std::int32_t lane) const {
    return row >= 0 && lane >= 0 && static_cast<std::size_t>(row) < visibleSegments.size() &&
           static_cast<std::size_t>(lane) < visibleSegments[static_cast<std::size_t>(row)].size();
}

SwampMinigamePathSegment* SwampMinigameBehaviour::TileAt(std::int32_t row, std::int32_t lane) const {
    return InGrid(row, lane) ? visibleSegments[static_cast<std::size_t>(row)][static_cast<std::size_t>(lane)].Get() : nullptr;
}

// An existing tile is returned as it is, so repeated refreshes make no duplicates. Null means a
// position outside the grid or no usable template.
SwampMinigamePathSegment* SwampMinigameBehaviour::EnsureTile(std::int32_t row, std::int32_t lane) {
    if (!InGrid(row, lane)) return nullptr;
    if (SwampMinigamePathSegment* existing = TileAt(row, lane)) return existing;
    SwampMinigamePathSegment* templ = ChooseSegment(row, lane);
    if (templ == nullptr) return nullptr;
    engine::core::SceneObject& copy = engine::core::Instantiate(templ->Owner(), &Owner(), false);
    copy.SetPosition(GridToWorldPos(static_cast<float>(row), static_cast<float>(lane)));
    copy.SetRotation(templ->Owner().Rotation());
    // The templates are switched off in OnSpawn, so a copy has to be switched on by itself.
    copy.SetActive(true);
    auto* tile = copy.Get<SwampMinigamePathSegment>();
    visibleSegments[static_cast<std::size_t>(row)][static_cast<std::size_t>(lane)] = tile;
    return tile;
}

// Lays fog over each lane of a row, leaving pieces that are already there. Without a fog prototype
// the row stays bare.
void SwampMinigameBehaviour::FutureRow(std::int32_t row) {
    const engine::core::SceneObject* fog = cloudPrototype.Get();
    if (fog == nullptr || row < 0 || static_cast<std::size_t>(row) >= clouds.size()) return;
    for (std::int32_t lane = 0; lane < width; ++lane) {
        auto& slot = clouds[static_cast<std::size_t>(row)][static_cast<std::size_t>(lane)];
        if (slot.Get() != nullptr) continue;
        engine::core::SceneObject& copy = engine::core::Instantiate(*fog, &Owner(), false);
        copy.SetPosition(GridToWorldPos(static_cast<float>(row), static_cast<float>(lane)));
        copy.SetRotation(fog->Rotation());
        copy.SetActive(true);
        slot = &copy;
    }
}

// Opens a row for the next try. Bit k of `closed` stands for lane + k - 1, and a set bit means
// that this tile is ruled out. With lane 2 and only bit 0 set, lane 1 is hidden, and lanes 2 and 3
// become tappable with indexes 1 and 2. Next to the edge, at lane 0, the position -1 is skipped
// and the other two keep their indexes.
void SwampMinigameBehaviour::CurrentRow(std::int32_t row, std::int32_t lane, SwampMinigameStepState closed, float delay) {
    Fade fade;
    if (row >= 0 && static_cast<std::size_t>(row) < clouds.size()) {
        for (auto& piece : clouds[static_cast<std::size_t>(row)]) {
            if (piece.Get() != nullptr) fade.pieces.push_back(piece);
            // The grid gives up the piece as the fade takes it over, so a second refresh of the
            // same row finds no fog and starts no second fade.
            piece = nullptr;
        }
    }
    for (std::int32_t s = lane - 1; s <= lane + 1; ++s) {
        if (!InGrid(row, s)) continue;
        const std::int32_t k = s - lane + 1;
        if ((static_cast<std::int32_t>(closed) & (1 << k)) != 0) {
            if (SwampMinigamePathSegment* tile = TileAt(row, s)) tile->Hide(delay);
            // The tile leaves the grid at once, though its object remains until the hiding ends. A
            // later refresh therefore does not hide it again and restart its delay.
            visibleSegments[static_cast<std::size_t>(row)][static_cast<std::size_t>(s)] = nullptr;
        } else if (SwampMinigamePathSegment* tile = EnsureTile(row, s)) {
            tile->SetActive(*this, k);
        }
    }
    if (!fade.pieces.empty()) fades_.push_back(std::move(fade));
}

// Rebuilds a row that was passed before this spawn: a single tile, on the lane that was walked.
void SwampMinigameBehaviour::PastRow(std::int32_t row, std::int32_t lane) {
    if (SwampMinigamePathSegment* tile = EnsureTile(row, lane)) tile->SetHistorical();
}

// Closes a row the character has just left. The other lanes hide without delay, and the tile
// walked on stays without its UI, so it takes no more taps.
void SwampMinigameBehaviour::PassRow(std::int32_t row, std::int32_t lane) {
    if (row < 0 || static_cast<std::size_t>(row) >= visibleSegments.size()) return;
    for (std::int32_t s = 0; s < width; ++s) {
        if (s == lane || !InGrid(row, s)) continue;
        if (SwampMinigamePathSegment* tile = TileAt(row, s)) tile->Hide(0);
        visibleSegments[static_cast<std::size_t>(row)][static_cast<std::size_t>(s)] = nullptr;
    }
    if (SwampMinigamePathSegment* kept = TileAt(row, lane)) kept->ClearUi();
}

// The lane walked in a passed row. Where the history is absent or too short for that row, the
// current lane stands in.
std::int32_t SwampMinigameBehaviour::HistoryLane(const configs::SwampMinigameState& s, std::int32_t row) const {
    if (s.history && row >= 0 && static_cast<std::size_t>(row) < s.history->size()) return (*s.history)[static_cast<std::size_t>(row)];
    return s.sidePos;
}

bool SwampMinigameBehaviour::Completed() const { return node != nullptr && node->completed(); }

void SwampMinigameBehaviour::OnSpawn() {
    EntityBehaviourWithAttachedNode::OnSpawn();
    if (!attractCharacter && attractCharacterId != korv::ItemId::None) {
        attractCharacter = configs::GameData::As<configs::CharacterData>(attractCharacterId, false);
    }
    for (const Tile& templ : segmentPrototype) {
        if (SwampMinigamePathSegment* tile = templ.Get()) tile->Owner().SetActive(false);
    }
    if (engine::core::SceneObject* fog = cloudPrototype.Get()) fog->SetActive(false);

    const std::optional<configs::SwampMinigameState> s = GetState();
    // Without a state the game has not begun, so each change of the expedition module is checked
    // until it has.
    if (!s) waitForStart_ = korv::Module<modules::Expedition>::Changed([this] { CheckStarted(); });

    // Negative sizes are raised to 0 first, because cast to std::size_t they would become huge
    // counts.
    const auto rows = static_cast<std::size_t>(std::max(length, 0));
    const auto lanes = static_cast<std::size_t>(std::max(width, 0));
    // A repeated spawn would otherwise leave the tiles and fog of the previous one in the scene,
    // since the vectors below are filled with empty references.
    for (auto& row : visibleSegments) {
        for (Tile& tile : row) {
            if (tile.Get() != nullptr) engine::core::Destroy(&tile->Owner());
        }
    }
    for (auto& row : clouds) {
        for (auto& piece : row) {
            if (piece.Get() != nullptr) engine::core::Destroy(piece.Get());
        }
    }
    visibleSegments.assign(rows, std::vector<Tile>(lanes));
    clouds.assign(rows, std::vector<engine::core::ObjectRef<engine::core::SceneObject>>(lanes));
    currentRow_ = s ? s->progress : -1;

    // With a length of 5 and a progress of 2, rows 0 and 1 are drawn as past, row 2 is open and
    // rows 3 and 4 lie under fog. Without a state every row is fog.
    for (std::int32_t r = 0; r < length; ++r) {
        if (!s || r > currentRow_) {
            FutureRow(r);
        } else if (r == currentRow_) {
            CurrentRow(r, s->sidePos, s->stepState, 0);
        } else {
            PastRow(r, HistoryLane(*s, r));
        }
    }
    if (!s) return;
    if (Completed()) {
        OnMinigameCompleted();
    } else {
        OnMinigameStart();
    }
}

// Does nothing until the node has a live behaviour. Then it drops the subscription, so later
// changes do not start the game again, and opens the first row without a walk.
void SwampMinigameBehaviour::CheckStarted() {
    if (node == nullptr || HomeServices::Current().nodeProcessor(*node) == nullptr) return;
    waitForStart_.Reset();
    RefreshMinigameState(false);
    OnMinigameStart();
}

// The flag keeps the attractor from being registered twice. The tutorial popup is offered only
// while the first row is still to be passed, and only if the service supplies one.
void SwampMinigameBehaviour::OnMinigameStart() {
    if (GameScene* game = scene(); game != nullptr && !registered_) {
        CharacterAttractorRegistry::Of(*game).RegisterAttractor(*this);
        registered_ = true;
    }
    if (node != nullptr && node->tutorial && currentRow_ == 0) {
        if (std::shared_ptr<IShowLaterScreen> popup = ExpeditionServices::Current().swampMinigameTutorial(*this)) {
            AutoScreens::ShowLater(popup, true, false);
        }
    }
}

korv::Task<void> SwampMinigameBehaviour::AdvanceClick(SwampMinigamePathSegment& tile, std::int32_t index) {
    // The behaviour and the tile can both be destroyed during the waits below, so they are reached
    // through references that then yield null. `tile` must not be used after the first wait. The
    // node is held by a shared pointer and outlives them.
    const engine::core::ObjectRef<SwampMinigameBehaviour> self(this);
    const engine::core::ObjectRef<SwampMinigamePathSegment> tapped(&tile);
    const std::shared_ptr<configs::ENodeSwampMinigame> swamp = node;
    if (swamp == nullptr) co_return;
    const configs::ItemStack cost = tryCost();
    const bool enough = co_await UserGlobal::EnsureEnough(cost, swamp.get(), true);
    if (!enough) co_return;
    if (self.Get() == nullptr) co_return;
    const auto logic = std::dynamic_pointer_cast<ExpeditionClientLogic>(HomeServices::Current().nodeProcessor(*swamp));
    if (logic == nullptr) co_return;
    const std::shared_ptr<modules::Expedition::CompleteNode> request = logic->Complete(index, 0);
    if (request == nullptr) co_return;
    // Held until the coroutine ends, so it covers the wait for the answer as well as the refresh
    // after it, whichever return is taken.
    const expeditions::ScreenLockHold lock;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    SwampMinigameBehaviour* alive = self.Get();
    if (alive == nullptr) co_return;
    if (response != nullptr) {
        // The rewards drop from the tapped tile, or from the behaviour when that tile has gone in
        // the meantime.
        if (const SwampMinigamePathSegment* from = tapped.Get()) {
            RewardIcons::SpawnRewards(*response, from->Owner(), RewardSpawnAnimation::Drop);
        } else {
            RewardIcons::SpawnRewards(*response, alive->Owner(), RewardSpawnAnimation::Drop);
        }
    }
    // Stored before the refresh, because the walk for a failed try works out from it which tile to
    // look at. The refresh runs even when there is no response.
    alive->lastTryIndex = index;
    alive->RefreshMinigameState(true);
}

void SwampMinigameBehaviour::RefreshMinigameState(bool animate) {
    const std::optional<configs::SwampMinigameState> s = GetState();
    if (s) {
        const std::int32_t reached = s->progress;
        float delay = 0;
        if (animate) {
            // Progress beyond the row shown means that the try succeeded; the same row means a
            // wrong tile. The command is only left here, and the character's control routine runs
            // it when it is free.
            if (currentRow_ < reached) {
                nextAttractedCharacterCommand = [this](IEntityActionScope& scope) { return SuccessfulWalk(scope); };
            } else {
                nextAttractedCharacterCommand = [this](IEntityActionScope& scope) { return FailedWalk(scope); };
                // The wrong tile starts to hide half a second short of the clip's length: a clip
                // of 2 seconds gives a delay of 1.5. For a clip under half a second the value is
                // negative, and Hide treats it as 0.
                if (animationIncorrect != nullptr) delay = animationIncorrect->length - 0.5f;
            }
        }
        // Starts at 0 because currentRow_ is -1 when the game has only just begun. Several rows
        // can be passed in one refresh.
        for (std::int32_t r = std::max(currentRow_, 0); r < reached; ++r) PassRow(r, HistoryLane(*s, r));
        // Set before CurrentRow, because new tiles ask tryCost for their icons, and that depends
        // on this value: in a tutorial, tiles of row 1 would otherwise show the free try of row 0.
        currentRow_ = reached;
        if (reached >= 0 && reached < length) CurrentRow(reached, s->sidePos, s->stepState, delay);
    }
    if (Completed()) OnMinigameCompleted();
}

// This also runs when an already completed node spawns, so the scene's progress is asked first and
// an obstacle already cleared sends no second request.
void SwampMinigameBehaviour::OnMinigameCompleted() {
    GameScene* game = scene();
    EntityController* entity = controller();
    if (game == nullptr || entity == nullptr) return;
    const std::shared_ptr<configs::SceneData> sceneData = game->attachedSceneData.Get();
    if (sceneData == nullptr) return;
    std::int32_t spent = 0;
    if (const configs::SceneProgress* progress = game->progress(); progress != nullptr && progress->IsCleared(entity->id, spent)) return;
    auto request = std::make_shared<modules::Scenes::Clear>();
    request->scene = sceneData;
    request->obstacle = entity->objectWithGroup();
    request->clearGroups = game->clouds().GetLockedGroups(entity->id);
    korv::RequestClientExtensions::Run(*request);
}

// The yaw is brought into 0 to 360 and a quarter turn is added, so the result lies between 90 and
// 450: a yaw of -30 becomes 330 and then 420.
float SwampMinigameBehaviour::Heading() const {
    const float yaw = Owner().Rotation().ToEuler().y;
    return std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f) + 90.0f;
}

// Attracts only the configured character, and nobody once the game is completed or when no
// character is set.
bool SwampMinigameBehaviour::Filter(const CharacterEntityBehaviour* character) {
    return character != nullptr && attractCharacter != nullptr && character->character == attractCharacter && !Completed();
}

namespace {

RoutineCoroutine ControlSwampCharacter(engine::core::ObjectRef<SwampMinigameBehaviour> swamp, IEntityActionScope& scope) {
    SwampMinigameBehaviour* self = swamp.Get();
    if (self == nullptr) co_return;
    const float heading = std::fmod(self->Owner().Rotation().ToEuler().y + 360.0f, 360.0f) + 90.0f;
    if (const std::optional<configs::SwampMinigameState> s = self->GetState()) {
        // Progress counts the row to be tried next, so the character stands one row before it. At
        // progress 0 that is row -1, just outside the grid.
        const engine::math::Vector3 at = self->GridToWorldPos(static_cast<float>(s->progress - 1), static_cast<float>(s->sidePos));
        EntityController* entity = self->controller();
        co_yield RoutineYield{CharacterAiRoutines::Teleport(scope, at, heading, entity != nullptr ? entity->plane() : nullptr, 0)};
    }
    while (true) {
        // The behaviour may be destroyed while the routine is suspended, so the pointer is fetched
        // again after each yield.
        self = swamp.Get();
        if (self == nullptr) co_return;
        if (!self->nextAttractedCharacterCommand) {
            co_yield RoutineYield{};
            continue;
        }
        // The command is taken out before it runs, so it runs once, and one that arrives during
        // the walk is kept for the next round.
        const auto command = std::exchange(self->nextAttractedCharacterCommand, nullptr);
        co_yield RoutineYield{command(scope)};
        self = swamp.Get();
        if (self == nullptr) co_return;
        // Checked only after a command has run, so the last walk is played before the character is
        // released.
        if (self->node != nullptr && self->node->completed()) {
            if (GameScene* game = self->scene()) {
                if (CharacterAttractorRegistry* registry = CharacterAttractorRegistry::Find(*game)) registry->UnregisterAttractor(*self);
            }
            co_return;
        }
        co_yield RoutineYield{CharacterAiRoutines::LookAtAngle(scope, heading)};
    }
}

}  // namespace

std::shared_ptr<IRoutine> SwampMinigameBehaviour::CharacterControl(CharacterEntityBehaviour&, IEntityActionScope& scope) {
    return RoutineCoroutine::Share(ControlSwampCharacter(engine::core::ObjectRef<SwampMinigameBehaviour>(this), scope));
}

std::shared_ptr<IRoutine> SwampMinigameBehaviour::SuccessfulWalk(IEntityActionScope& scope) {
    const std::optional<configs::SwampMinigameState> s = GetState();
    if (!s) return nullptr;
    // During the game the tile just won is the row before the current progress: the first success
    // raises progress to 1 and leads to row 0. Once the node is completed, the target is the row
    // of the progress itself.
    const float row = static_cast<float>(Completed() ? s->progress : s->progress - 1);
    const engine::math::Vector3 target = GridToWorldPos(row, static_cast<float>(s->sidePos));
    if (animationMove != nullptr) return CharacterAiRoutines::JumpMovement(scope, target, animationMove, 0.3f, 0.6f);
    return CharacterAiRoutines::StraightMovement(scope, target, target, configs::CharacterAnimationType::Walk);
}

std::shared_ptr<IRoutine> SwampMinigameBehaviour::FailedWalk(IEntityActionScope& scope) {
    const std::optional<configs::SwampMinigameState> s = GetState();
    if (!s) return nullptr;
    const engine::math::Vector3 wrong =
        GridToWorldPos(static_cast<float>(s->progress), static_cast<float>(s->sidePos + lastTryIndex - 1));
    std::shared_ptr<IRoutine> look = CharacterAiRoutines::LookAt(scope, wrong);
    if (animationIncorrect == nullptr) return look;
    const std::shared_ptr<const engine::anim::Clip> clip = animationIncorrect;
    // The lambda takes parameters and captures nothing, because the closure is gone once this
    // statement ends while the coroutine runs on. Parameters are kept in the coroutine's frame;
    // the scope is a reference, so it must outlive the routine.
    return RoutineCoroutine::Share([](std::shared_ptr<IRoutine> turn, IEntityActionScope& character,
                                      std::shared_ptr<const engine::anim::Clip> played) -> RoutineCoroutine {
        co_yield RoutineYield{std::move(turn)};
        co_yield RoutineYield{CharacterAiRoutines::RawAnimation(character, played, nullptr, CharacterAiRoutines::kForever)};
    }(std::move(look), scope, clip));
}

void SwampMinigameBehaviour::GetGatewayData(engine::math::Vector3& p0, engine::math::Vector3& p1, SceneId& gatewayId,
                                            bool& clearRequired) const {
    // Both ends lie outside the grid on the starting lane. With a length of 5 and an extra
    // distance of 0.5 they stand at rows -1.5 and 5.5, while the tiles fill rows 0 to 4.
    p0 = GridToWorldPos(-1 - extraConnectionDistance, static_cast<float>(initialPosition));
    p1 = GridToWorldPos(static_cast<float>(length) + extraConnectionDistance, static_cast<float>(initialPosition));
    gatewayId = id();
    clearRequired = true;
}

std::shared_ptr<configs::SceneObstacleExtraData> SwampMinigameBehaviour::GetSceneData() const {
    auto data = std::make_shared<configs::SceneObstacleExtraData>();
    data->prerequisite = node;
    return data;
}

void RegisterSwampMinigameTypes(engine::content::ContentTypes& types) {
    types.Component<SwampMinigameBehaviour>("SwampMinigameBehaviour");
    types.Component<SwampMinigamePathSegment>("SwampMinigamePathSegment");
}

void SwampMinigameBehaviour::ExportNodeSettings(configs::ENodeSwampMinigame& target) {
    target.length = length;
    target.width = width;
    target.initialPos = initialPosition;
}

void SwampMinigameBehaviour::OnFrame() {
    EntityBehaviourWithAttachedNode::OnFrame();
    if (fades_.empty()) return;
    const float dt = routine_support::DeltaTime();
    for (Fade& fade : fades_) {
        for (auto& piece : fade.pieces) {
            if (engine::core::SceneObject* object = piece.Get()) {
                if (engine::render::SpriteDisplay* sprite = FirstSprite(*object)) SetAlpha(*sprite, std::max(fade.alpha, 0.0f));
            }
        }
        // The opacity falls by 3 a second and is applied before it is lowered. Below 0 the pieces
        // are destroyed and the list emptied, which marks the fade for removal after the loop,
        // when nothing iterates over fades_ any more.
        fade.alpha -= 3 * dt;
        if (fade.alpha < 0) {
            for (auto& piece : fade.pieces) {
                if (engine::core::SceneObject* object = piece.Get()) engine::core::Destroy(object);
            }
            fade.pieces.clear();
        }
    }
    std::erase_if(fades_, [](const Fade& fade) { return fade.pieces.empty(); });
}

void SwampMinigameBehaviour::OnDestroying() {
    // The subscription's callback holds a plain pointer to this object, so it has to end before
    // the object does. The registry is likewise told to forget the attractor.
    waitForStart_.Reset();
    if (registered_) {
        if (GameScene* game = scene()) {
            if (CharacterAttractorRegistry* registry = CharacterAttractorRegistry::Find(*game)) registry->UnregisterAttractor(*this);
        }
        registered_ = false;
    }
    EntityBehaviourWithAttachedNode::OnDestroying();
}

}  // namespace tamrows::client
