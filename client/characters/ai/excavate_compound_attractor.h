#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "client/characters/ai/character_attractor.h"
#include "engine/core/object_ref.h"
#include "shared/profile/cloud_id.h"

namespace tamrows::configs {
class CharacterData;
}

namespace tamrows::client {

class CharacterAttractorRegistry;
class ClientCloud;

// The one attractor of a scene that draws the characters that can help digging towards the
// objects an expedition still hides under the fog: a character walks to the opened cloud nearest
// to the hidden objects and idles there, so that the excavation queue can hand it the clearing
// jobs. It keeps one distance map per character config (PerCharacterExcavateCache), recomputed
// only when the registry's excavation targets change or a hidden object comes into view. Created
// by its registry and first in its list; priority Excavate (100). Main thread.
class ExcavateCompoundAttractor final : public ICharacterAttractor {
public:
    // The cloud distances of one character config from the hidden objects it is drawn to, shared
    // by every character of that config, and the routine those characters run.
    class PerCharacterExcavateCache {
    public:
        PerCharacterExcavateCache(std::shared_ptr<configs::CharacterData> character, CharacterAttractorRegistry& registry);

        // Recomputes the map when it is missing, the registry's version moved, or one of the
        // hidden objects found last came into view; otherwise nothing.
        void UpdateCacheIfNeeded();
        // Whether every object found at the last recomputation is still fully hidden.
        bool ActiveExcavatesValid() const;
        // Whether a character of this config at cloud `position` counts as near its work: the
        // map's value there is below `extraRadius` + currentDistance, the config can help digging
        // and the character running the routine still exists.
        bool CanHelpExcavating(CloudId position, std::int32_t extraRadius) const;
        // The routine of a character of this config (see client/characters/README.md,
        // "Character attractors").
        std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope);

        std::shared_ptr<configs::CharacterData> character;
        CharacterAttractorRegistry* registry;
        // The character running the routine now, or none.
        engine::core::ObjectRef<CharacterEntityBehaviour> characterBehaviour;
        // By cloud index: 0 unreached, −1 the clouds hiding the objects, else the distance; none
        // while inactive.
        std::unique_ptr<std::vector<std::int32_t>> distanceMap;
        // The value of the cloud the character stands at or walks to.
        std::int32_t currentDistance = INT32_MAX;
        std::uint32_t excavateCacheVersion = 0;
        // Some object this config is drawn to is hidden.
        bool active = false;
        // The hidden objects found at the last recomputation.
        std::vector<SceneId> activeExcavates;

    private:
        // The scratch set of clouds every cache shares; emptied before and after each use.
        static std::unordered_set<ClientCloud*>& TempCloudSet();
    };

    explicit ExcavateCompoundAttractor(CharacterAttractorRegistry& registry);

    // The cache of the config (the same item id), made and kept on first need.
    PerCharacterExcavateCache& GetCachedExcavationMap(const std::shared_ptr<configs::CharacterData>& character);
    // The character's cache is recomputed when needed; true while it is active.
    bool Filter(const CharacterEntityBehaviour* character) override;
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) override;
    std::int32_t priority() const override { return static_cast<std::int32_t>(configs::AttractorPriority::Excavate); }
    // The query of the config's cache; false when the config has none yet.
    bool CanHelpExcavating(const std::shared_ptr<configs::CharacterData>& character, CloudId position, std::int32_t extraRadius) const;

    CharacterAttractorRegistry* registry;
    std::vector<std::unique_ptr<PerCharacterExcavateCache>> excavateCaches;
};

}  // namespace tamrows::client
