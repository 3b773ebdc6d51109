#pragma once

#include <memory>
#include <vector>

namespace korv {
class Profile;
}

namespace tamrows::configs {

class NewPlayerExperienceConfig;
class SceneData;
class SceneProgress;

// What the scene and new-player-experience rules read of the player's scenes module. The module
// sits above the configuration model and implements this interface; the rules find it through the
// profile by the module's name "Scenes", so they never depend on the module. The profile's thread;
// only the rules that change a progress record (the home respawn) take the module for writing.
class IScenesFacts {
public:
    virtual ~IScenesFacts() = default;

    // Whether the player is in a new-player experience.
    virtual bool IsNpeActive() const = 0;
    // The new-player experience in effect, or null.
    virtual std::shared_ptr<NewPlayerExperienceConfig> GetCurrentNpe() const = 0;
    // The player's progress of the scene, or null when the module has none for it.
    virtual const SceneProgress* GetSceneProgress(const SceneData& scene) const = 0;
    // The same record for a rule that changes it, or null.
    virtual SceneProgress* GetSceneProgressForUpdate(const SceneData& scene) = 0;

    // The operations the new-player setup and conversion run on the module. Each default raises
    // NotSupportedException, so a module without them fails those rules instead of skipping a step.
    // Sets the experience in effect (null: none).
    virtual void SetCurrentNpe(std::shared_ptr<NewPlayerExperienceConfig> npe);
    virtual void SetNpeActive(bool active);
    // Every scene progress record, in the module's order, each with its `config` set.
    virtual std::vector<SceneProgress*> SceneProgresses();
    // Creates the scene's progress when the module has none (an existing record is kept).
    virtual void InitScene(const SceneData& scene);
    // The scene the player is in, or null.
    virtual std::shared_ptr<SceneData> GetCurrentScene() const;
    virtual void SetCurrentScene(std::shared_ptr<SceneData> scene);
    // The module's validation after a change of the experience.
    virtual void Validate();

    // The profile's "Scenes" module, taken read-only, as these facts; null when no module of that
    // name is registered or the registered one does not provide them (a profile without them has no
    // experience and no scene progress).
    static const IScenesFacts* Of(korv::Profile& profile);
    // The same for the current profile; null without one.
    static const IScenesFacts* Current();
    // The current profile's "Scenes" module taken for writing, as these facts; null as for Current.
    static IScenesFacts* CurrentForUpdate();
};

}  // namespace tamrows::configs
