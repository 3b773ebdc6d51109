/*
 * Finds the scenes module of a profile and supplies throwing defaults for operations an
 * implementation does not override. Each lookup checks that the module is registered, fetches it
 * from the profile and casts it to the facts interface, giving null when a step finds nothing.
 */
#include "shared/configs/catalog/world/scenes_facts.h"

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

namespace {

// Being noreturn lets the defaults below that have a return type end without a return statement.
[[noreturn]] void NotProvided(const char* operation) {
    throw korv::NotSupportedException(std::string("The scenes module does not provide ") + operation);
}

}  // namespace

void IScenesFacts::SetCurrentNpe(std::shared_ptr<NewPlayerExperienceConfig>) { NotProvided("SetCurrentNpe"); }
void IScenesFacts::SetNpeActive(bool) { NotProvided("SetNpeActive"); }
std::vector<SceneProgress*> IScenesFacts::SceneProgresses() { NotProvided("SceneProgresses"); }
void IScenesFacts::InitScene(const SceneData&) { NotProvided("InitScene"); }
std::shared_ptr<SceneData> IScenesFacts::GetCurrentScene() const { NotProvided("GetCurrentScene"); }
void IScenesFacts::SetCurrentScene(std::shared_ptr<SceneData>) { NotProvided("SetCurrentScene"); }
void IScenesFacts::Validate() { NotProvided("Validate"); }

const IScenesFacts* IScenesFacts::Of(korv::Profile& profile) {
    if (!korv::ModuleBase::ModuleExists("Scenes")) return nullptr;
    // Casting the address gives null, not an exception, when the module does not implement this
    // interface.
    return dynamic_cast<const IScenesFacts*>(&profile.GetModule("Scenes", true));
}

const IScenesFacts* IScenesFacts::Current() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? Of(*profile) : nullptr;
}

// Unlike Current, this passes false to GetModule and returns a non-const pointer, so callers that
// change scene state go through here.
IScenesFacts* IScenesFacts::CurrentForUpdate() {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("Scenes")) return nullptr;
    return dynamic_cast<IScenesFacts*>(&profile->GetModule("Scenes", false));
}

}  // namespace tamrows::configs
