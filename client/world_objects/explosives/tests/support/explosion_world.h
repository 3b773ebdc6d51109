#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/text/ltext.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "client/world_objects/explosives/dynamite_behaviour.h"
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"
#include "client/world_objects/explosives/map_position_editable.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/clearables.h"

namespace tamrows::client::testing {

// The obstacle world over a row of hexagonal cloud cells 0..cells-1 (each joined to its left and
// right neighbour), of which only `open` are unlocked; each rock stands in a cell of the test's
// choosing. With it, what the dynamites read: the game-feel tints, the global content (the
// `dynamite` template: a charge, an inactive explosion and a disabled one-second timed life; the
// obstacle effect with a looping emitter), the dynamite settings (item "Dynamite", `power`,
// `radius`), a message box screen, the confirm tooltip's template, and a map position tool that
// waits for the test. Requests are recorded; PlayLocally hands them to the shared modules.
class ExplosionWorld : public ObstacleWorld {
public:
    ExplosionWorld(std::int32_t cells, std::vector<std::int32_t> open, std::int32_t power = 10, float radius = 5);
    ~ExplosionWorld();

    // Rock `id` (energy `cost`, entity radius `radius`) at `at`, in cloud cell `cell`; the scene's
    // cloud map learns it at once.
    template <class T = ObstacleBehaviour>
    T& Rock(std::int32_t id, std::int32_t cost, std::int32_t cell, engine::math::Vector3 at, float radius = 1) {
        Grow(id);
        T& rock = Obstacle<T>("Rock " + std::to_string(id), id, cost, {}, at);
        rock.controller()->radius = radius;
        MoveToCell(id, cell);
        return rock;
    }
    // Marks cell `cell` not playable (its obstacles then have no playable group).
    void Unplayable(std::int32_t cell);
    // A fixed dynamite `id` at `at` in cell `cell` (radius, energy, price), with its record in the
    // scene configuration.
    FixedDynamiteBehaviour& Fixed(std::int32_t id, std::int32_t cell, engine::math::Vector3 at, float radius, std::int32_t energy,
                                  std::int32_t cashCost);

    // The dynamites the player owns, the cash.
    void SetDynamites(std::int32_t count);
    std::int32_t Dynamites() const;
    void SetCash(std::int32_t amount);
    std::int32_t Cash() const;

    // The position tool: the object it was opened with (null before), and its answer.
    IMapPositionEditable* editing = nullptr;
    int toolOpened = 0;
    // Confirms at `at`, moving the object there first unless `move` is false.
    void Confirm(engine::math::Vector3 at, bool move = true);
    void Cancel();
    // The purchase screen: how often it opened; its answer.
    int purchases = 0;
    bool purchaseAnswer = false;

    // The dynamite objects under the scene.
    std::vector<DynamiteBehaviour*> DynamiteObjects() const;
    // The obstacle effect under an obstacle (inactive ones included), or null.
    static ObstacleEffect* EffectOf(const ObstacleBehaviour& obstacle);
    const RendererGroupEffectTemplate* TintOf(const ObstacleBehaviour& obstacle) const;
    // The message box's header and text ("header: text") when it is open, else none.
    std::optional<std::string> MessageShown() const;
    bool ScreenLocked() const;

    std::shared_ptr<GameFeelParameters> parameters = std::make_shared<GameFeelParameters>();
    std::shared_ptr<GlobalContent> content = std::make_shared<GlobalContent>();
    std::shared_ptr<configs::DynamiteConfig> dynamiteConfig;
    std::shared_ptr<configs::ItemData> dynamiteItem;
    engine::core::SceneObject* dynamiteTemplate = nullptr;
    MessageBoxPopup* box = nullptr;

private:
    // The scene's object table holds `id`.
    void Grow(std::int32_t id);
    // The obstacle world files every obstacle under cell 1: moves obstacle `id` to `cell`.
    void MoveToCell(std::int32_t id, std::int32_t cell);
    korv::TaskCompletionSource<std::optional<engine::math::Vector3>> tool_;
};

}  // namespace tamrows::client::testing
