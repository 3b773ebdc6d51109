#pragma once

#include <boost/describe/class.hpp>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/scripted_attractor.h"
#include "client/world/game_scene.h"
#include "client/world_objects/home/entity_attractor.h"

namespace tamrows::client {

// A scripted attractor bound to the first entity behaviour of type T in its scene (inactive ones
// included; T implements IEntityAttractor): it joins the registry when the entity becomes active
// and leaves it when the entity becomes inactive, and accepts a character only while the entity
// can attract. In a scene without a T it stays unbound and accepts no one. Main thread.
template <class T>
class EntityAttractor : public ScriptedAttractor {
public:
    // The bound entity behaviour (none: unbound, or gone).
    engine::core::ObjectRef<T> attractorEntity;

    // The bound entity as an attractor, or none.
    IEntityAttractor* attractor() const { return attractorEntity.Get(); }

    void OnEnabled() override {
        ScriptedAttractor::OnEnabled();
        GameScene* own = scene.Get();
        if (attractorEntity.Get() == nullptr && own != nullptr) {
            const std::vector<T*> found = own->template GetEntitiesRaw<T>(true);
            if (!found.empty()) attractorEntity = found.front();
        }
        // Subscribed on every enabling, not only at the binding, so an attractor enabled again
        // still follows its entity.
        if (T* bound = attractorEntity.Get()) {
            changed_ = static_cast<IEntityAttractor&>(*bound).Changed([self = engine::core::ObjectRef<EntityAttractor>(this)](bool isActive) {
                if (EntityAttractor* attractor = self.Get()) attractor->CheckState(isActive);
            });
        }
    }
    void OnDisabled() override {
        ScriptedAttractor::OnDisabled();
        changed_ = korv::Subscription();
        LeaveRegistry();
    }
    // Joins (true) or leaves (false) the registry, then announces the change.
    void CheckState(bool isActive) {
        GameScene* own = scene.Get();
        if (own == nullptr) return;
        CharacterAttractorRegistry& registry = CharacterAttractorRegistry::Of(*own);
        if (isActive) {
            registry.RegisterAttractor(*this);
        } else {
            registry.UnregisterAttractor(*this);
        }
        registry.NotifyAttractorsChanged();
    }
    bool Filter(const CharacterEntityBehaviour* character) override {
        const IEntityAttractor* bound = attractor();
        return ScriptedAttractor::Filter(character) && bound != nullptr && bound->CanAttract();
    }

    BOOST_DESCRIBE_CLASS(EntityAttractor, (ScriptedAttractor), (), (), ())

private:
    korv::Subscription changed_;
};

}  // namespace tamrows::client
