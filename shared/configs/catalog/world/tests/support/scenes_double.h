#pragma once

// A current profile whose "Scenes" module is a double: the scenes module sits above the
// configuration model, so the rules' tests give it the facts they read as plain fields.

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "shared/configs/catalog/tests/support/current_test_profile.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/scenes.h"

namespace tamrows::configs::testing {

// The registered "Scenes" module class with the scene facts as plain fields.
class ScenesDouble : public tamrows::Scenes, public IScenesFacts {
public:
    bool active = false;
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    // Progress by scene item id.
    std::map<korv::ItemId, SceneProgress> progress;

    bool IsNpeActive() const override { return active; }
    std::shared_ptr<NewPlayerExperienceConfig> GetCurrentNpe() const override { return npe; }
    const SceneProgress* GetSceneProgress(const SceneData& scene) const override {
        const auto it = progress.find(scene.itemId);
        return it == progress.end() ? nullptr : &it->second;
    }
    SceneProgress* GetSceneProgressForUpdate(const SceneData& scene) override {
        const auto it = progress.find(scene.itemId);
        return it == progress.end() ? nullptr : &it->second;
    }

    // The scene the player is in, and how often the module was validated.
    std::shared_ptr<SceneData> current;
    std::int32_t validations = 0;

    void SetCurrentNpe(std::shared_ptr<NewPlayerExperienceConfig> value) override { npe = std::move(value); }
    void SetNpeActive(bool value) override { active = value; }
    std::vector<SceneProgress*> SceneProgresses() override {
        std::vector<SceneProgress*> records;
        for (auto& [id, record] : progress) records.push_back(&record);
        return records;
    }
    void InitScene(const SceneData& scene) override {
        auto [it, added] = progress.try_emplace(scene.itemId);
        if (added) it->second.config = std::static_pointer_cast<SceneData>(
                       std::const_pointer_cast<korv::GameItemBase>(scene.shared_from_this()));
    }
    std::shared_ptr<SceneData> GetCurrentScene() const override { return current; }
    void SetCurrentScene(std::shared_ptr<SceneData> scene) override { current = std::move(scene); }
    void Validate() override { ++validations; }
};

// Current for its lifetime; holds one scenes module: the double, or the plain module class without
// the facts (withFacts false). Every other module is unknown to it.
class ScenesProfile final : public CurrentTestProfile {
public:
    explicit ScenesProfile(bool withFacts = true) : CurrentTestProfile("scenes-profile", korv::Timestamp{}) {
        if (withFacts) {
            double_ = std::make_unique<ScenesDouble>();
        } else {
            plain_ = std::make_unique<tamrows::Scenes>();
        }
    }

    // The double (withFacts only).
    ScenesDouble& scenes() { return *double_; }

    korv::ModuleBase& GetModule(std::type_index type, bool) override {
        if (tamrows::Scenes::StandsFor(type)) {
            if (double_) return *double_;
            return *plain_;
        }
        throw korv::KeyNotFoundException("The scenes profile holds no module " + std::string(type.name()));
    }
    using CurrentTestProfile::GetModule;

private:
    std::unique_ptr<ScenesDouble> double_;
    std::unique_ptr<tamrows::Scenes> plain_;
};

}  // namespace tamrows::configs::testing
