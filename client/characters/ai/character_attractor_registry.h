#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/characters/ai/character_attractor.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/event.h"

namespace tamrows::configs {
class IExpeditionTargetSceneObjects;
}

namespace tamrows::client {

class ExcavateCompoundAttractor;
class GameScene;

// The live attractors of one world scene, sorted by priority (higher first; equal priorities by
// identity number, smaller first), and the expedition targets whose hidden objects draw the
// digging helpers. Answers which attractor a character should serve now by a weighted random pick
// among the best accepting ones, and announces changes of the list once per frame, on the next
// frame. A component on the scene's root object (Of), so it dies with the scene; it holds the
// attractors and targets without owning them: each unregisters itself before it goes. Main
// thread.
class CharacterAttractorRegistry final : public engine::core::Component {
public:
    // Makes the scene's excavation attractor, the first of the list.
    CharacterAttractorRegistry();
    // A copy of a scene gets a registry of its own, holding only its own excavation attractor.
    CharacterAttractorRegistry(const CharacterAttractorRegistry& other);
    ~CharacterAttractorRegistry() override;

    // The registry of the scene, added to the scene's root object on first use.
    static CharacterAttractorRegistry& Of(GameScene& scene);
    // The registry of the scene when it has one, else none (for leaving: never adds one).
    static CharacterAttractorRegistry* Find(const GameScene& scene);

    // The list order (after the excavation attractor, which heads the list): negative when `x`
    // comes before `y`, 0 only for the same object (or equal priority and identity).
    static int Compare(const ICharacterAttractor& x, const ICharacterAttractor& y);

    // Inserts the attractor at its sorted place and announces the change; nothing when it is
    // listed already. The excavation attractor is always listed and never leaves.
    void RegisterAttractor(ICharacterAttractor& attractor);
    // Removes the attractor and announces the change; nothing when it is not listed. An attractor
    // whose priority changed since it was inserted is still found (by a walk of the list).
    void UnregisterAttractor(ICharacterAttractor& attractor);
    // Whether the attractor is listed at its sorted place.
    bool Contains(const ICharacterAttractor& attractor) const;

    // The attractor `character` should serve, or none: among the accepting attractors of the best
    // priority (not below `minPriority`), a weighted random pick on the global random generator
    // (weight 0 for the character's current attractor, 0.5 for its previous one, 1 otherwise); a
    // single accepting attractor is returned whatever its weight. The excavation attractor, first
    // in the list, is asked at its own priority, before the others of that priority.
    ICharacterAttractor* GetAttractor(const CharacterEntityBehaviour* character, std::int32_t minPriority = 0);

    // Announces a change of the attractors: one AttractorsChanged on the next frame however often
    // it is called within a frame; nothing when nobody listens. Before announcing, an attractor
    // whose priority changed is moved to its new place.
    void NotifyAttractorsChanged();
    // Subscribes to the announcement; the token unsubscribes when dropped.
    korv::Subscription AttractorsChanged(std::function<void()> listener) {
        return attractorsChanged_.Subscribe(std::move(listener), "CharacterAttractorRegistry");
    }

    // The expedition targets of this scene: registering lists a target that points at an object
    // of this scene (twice when registered twice), unregistering removes its first occurrence,
    // updating tells that its state changed; each change raises excavateCacheVersion.
    void RegisterExcavate(const configs::IExpeditionTargetSceneObjects& target);
    void UnregisterExcavate(const configs::IExpeditionTargetSceneObjects& target);
    void UpdateExcavate(const configs::IExpeditionTargetSceneObjects& target);
    std::uint32_t excavateCacheVersion() const { return excavateCacheVersion_; }
    const std::vector<const configs::IExpeditionTargetSceneObjects*>& excavates() const { return excavates_; }
    // The scene's excavation attractor (the first of the list).
    const ICharacterAttractor* excavateAttractor() const { return excavateAttractor_; }
    ExcavateCompoundAttractor& excavateCompoundAttractor() const { return *excavate_; }

    // Hooks the character behaviour calls when it takes and leaves an attractor; they do nothing.
    void Reserve(const CharacterEntityBehaviour&, const ICharacterAttractor&) {}
    void Unreserve(const CharacterEntityBehaviour&, const ICharacterAttractor&) {}

    // Every listed attractor that accepts `character`, in list order (a diagnostic listing).
    std::vector<ICharacterAttractor*> EditorGetAllAttractors(const CharacterEntityBehaviour* character) const;
    // The list in its order.
    const std::vector<ICharacterAttractor*>& attractors() const { return attractors_; }

private:
    // The first index whose attractor does not come before `attractor`.
    std::size_t LowerBound(const ICharacterAttractor& attractor) const;
    // Restores the order after priorities changed in place (a stable sort keeps equal ones).
    void Resort();
    void DispatchAttractorsChanged();
    const GameScene* scene() const;

    std::uint32_t excavateCacheVersion_ = 0;
    std::vector<const configs::IExpeditionTargetSceneObjects*> excavates_;
    std::vector<ICharacterAttractor*> attractors_;
    std::unique_ptr<ExcavateCompoundAttractor> excavate_;
    ICharacterAttractor* excavateAttractor_ = nullptr;
    // Where the pick asks the excavation attractor: the index of the first attractor of its
    // priority or lower (the list's size when none), kept by Resort.
    std::size_t excavateSlot_ = 1;
    korv::Event<> attractorsChanged_;
    bool attractorChangeNotifyScheduled_ = false;
};

}  // namespace tamrows::client
