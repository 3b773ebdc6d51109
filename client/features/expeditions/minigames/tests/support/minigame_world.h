#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/kit_controller.h"
#include "client/features/expeditions/minigames/minigame_instance.h"
#include "client/features/expeditions/minigames/minigame_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/presentation_services.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/modules/finish_minigame.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

// The level controller of the tests: it counts its starts, keeps the variant it was started with
// and may fail its start.
class TestLevelController final : public minigame_kit::MinigameController {
public:
    korv::Task<void> StartInternal(std::shared_ptr<IMinigameBridge> bridge, const std::string& variant) override {
        korv::Task<void> started = MinigameController::StartInternal(std::move(bridge), variant);
        ++starts;
        startedVariant = variant;
        if (failStart) throw std::runtime_error("the level broke");
        return started;
    }
    static inline int starts = 0;
    static inline std::string startedVariant;
    static inline bool failStart = false;
    // Authored by nothing: the kit's own fields are set in code.
    BOOST_DESCRIBE_CLASS(TestLevelController, (), (), (), ())
};

// The world with a mini-game: the level scene "Coins" (a root carrying a TestLevelController) in
// the "Minigames" catalogue beside "Plain" (a scene without a controller) and "Gone" (a GUID no
// bundle knows); a mini-game (4723) whose variant "Main" (file id 1) pays 5 Money and, on top, up
// to 20 prizes (4721) and 2 gems (4722); a profile with an Inventory holding 3 boosters (4720),
// ProfileExtra recording "Main" as played, Status and Scenes (the player in the lagoon); a screen
// controller with the reward icons' overlay and template; and a fresh MinigameSystem. Requests are recorded; PlayNext plays them on the profile's modules as the
// local server does.
class MinigameWorld {
public:
    static constexpr const char* kLevelGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a90";

    // `extraScenes`: more level scenes (path, tree text), their GUIDs known to the bundles.
    explicit MinigameWorld(std::vector<engine::assets::BundleContents::Scene> extraScenes = {},
                           std::vector<std::string> extraGuids = {});
    ~MinigameWorld();

    // A variant `name` (file id `fileId`) of the mini-game with the scene `scene` and the
    // replacement `replacement`.
    std::shared_ptr<configs::MinigameVariant> Variant(std::int32_t fileId, const std::string& name, const std::string& scene,
                                                      std::shared_ptr<configs::MinigameVariant> replacement = nullptr);
    // A level resource converting to `conversion` ("" for none).
    static std::shared_ptr<MinigameResource> Resource(const std::string& conversion, bool booster = false);
    // Loads the variant's level (home not reloaded unless asked) and runs frames until it has
    // started or failed; the bridge, or null.
    std::shared_ptr<MinigameInstance> Load(std::shared_ptr<configs::MinigameVariant> variant, bool returnHome = false);
    // Plays the oldest pending request locally (its refusal fails it).
    void PlayNext();
    // The reward icons on the overlay.
    std::size_t Icons() const;
    // Plays every pending request, then runs frames.
    void PlayAll(int frames = 3);
    // The requests of type T sent so far.
    template <class T>
    std::vector<T*> Sent() const {
        return world.Sent<T>();
    }
    void Frames(int n = 1) { world.Frames(n); }

    World world;
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    WidgetProfile profile;
    modules::Scenes scenes;
    Status status;
    ProfileExtra extra;
    std::shared_ptr<configs::ItemData> booster, prize, gem;
    std::shared_ptr<configs::MinigameData> game;
    std::shared_ptr<configs::MinigameVariant> main;
    std::shared_ptr<MinigameSystem> system;
    ScreenController* screens = nullptr;
    // The screen overlay the reward icons fly over, and the icons' template.
    engine::core::SceneObject* overlay = nullptr;
    PresentationContent content;
};

}  // namespace tamrows::client::testing
