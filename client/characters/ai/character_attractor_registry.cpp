#include "client/characters/ai/character_attractor_registry.h"

#include <algorithm>
#include <atomic>

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/excavate_compound_attractor.h"
#include "client/kernel/frame_schedule.h"
#include "client/world/game_scene.h"
#include "engine/math/global_random.h"
#include "shared/configs/live/expeditions/node_interfaces.h"

namespace tamrows::client {

namespace {

std::uint64_t NextAttractorId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

ICharacterAttractor::ICharacterAttractor() : attractorId_(NextAttractorId()) {}
ICharacterAttractor::ICharacterAttractor(const ICharacterAttractor&) : attractorId_(NextAttractorId()) {}

CharacterAttractorRegistry::CharacterAttractorRegistry() : excavate_(std::make_unique<ExcavateCompoundAttractor>(*this)) {
    // Added directly, not by the sorted insertion: it heads the list from the start.
    excavateAttractor_ = excavate_.get();
    attractors_.push_back(excavateAttractor_);
}

CharacterAttractorRegistry::CharacterAttractorRegistry(const CharacterAttractorRegistry& other)
    : Component(other), excavate_(std::make_unique<ExcavateCompoundAttractor>(*this)) {
    excavateAttractor_ = excavate_.get();
    attractors_.push_back(excavateAttractor_);
}

CharacterAttractorRegistry::~CharacterAttractorRegistry() {
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

CharacterAttractorRegistry& CharacterAttractorRegistry::Of(GameScene& scene) {
    if (CharacterAttractorRegistry* found = Find(scene)) return *found;
    return scene.Owner().Add<CharacterAttractorRegistry>();
}

CharacterAttractorRegistry* CharacterAttractorRegistry::Find(const GameScene& scene) {
    return scene.Owner().Get<CharacterAttractorRegistry>();
}

const GameScene* CharacterAttractorRegistry::scene() const { return Owner().Get<GameScene>(); }

int CharacterAttractorRegistry::Compare(const ICharacterAttractor& x, const ICharacterAttractor& y) {
    const std::int32_t px = x.priority();
    const std::int32_t py = y.priority();
    if (px != py) return px > py ? -1 : 1;
    if (x.attractorId() != y.attractorId()) return x.attractorId() < y.attractorId() ? -1 : 1;
    return 0;
}

std::size_t CharacterAttractorRegistry::LowerBound(const ICharacterAttractor& attractor) const {
    // The sorted part follows the excavation attractor.
    const auto at = std::lower_bound(attractors_.begin() + 1, attractors_.end(), &attractor,
                                     [](const ICharacterAttractor* a, const ICharacterAttractor* b) { return Compare(*a, *b) < 0; });
    return static_cast<std::size_t>(at - attractors_.begin());
}

bool CharacterAttractorRegistry::Contains(const ICharacterAttractor& attractor) const {
    if (&attractor == excavateAttractor_) return true;
    const std::size_t at = LowerBound(attractor);
    return at < attractors_.size() && attractors_[at] == &attractor;
}

void CharacterAttractorRegistry::RegisterAttractor(ICharacterAttractor& attractor) {
    if (&attractor == excavateAttractor_) return;
    const std::size_t at = LowerBound(attractor);
    if (at < attractors_.size() && attractors_[at] == &attractor) return;
    // A priority changed in place since the last notice can hide a listed attractor from the
    // binary search; listing it twice would break the list.
    if (std::find(attractors_.begin(), attractors_.end(), &attractor) != attractors_.end()) return;
    attractors_.insert(attractors_.begin() + static_cast<std::ptrdiff_t>(at), &attractor);
    NotifyAttractorsChanged();
}

void CharacterAttractorRegistry::UnregisterAttractor(ICharacterAttractor& attractor) {
    if (&attractor == excavateAttractor_) return;
    std::size_t at = LowerBound(attractor);
    if (at >= attractors_.size() || attractors_[at] != &attractor) {
        // The attractor's priority changed since it was placed: fall back to a walk, so a leaving
        // attractor never stays listed behind its own destruction.
        const auto found = std::find(attractors_.begin(), attractors_.end(), &attractor);
        if (found == attractors_.end()) return;
        at = static_cast<std::size_t>(found - attractors_.begin());
    }
    attractors_.erase(attractors_.begin() + static_cast<std::ptrdiff_t>(at));
    NotifyAttractorsChanged();
}

ICharacterAttractor* CharacterAttractorRegistry::GetAttractor(const CharacterEntityBehaviour* character, std::int32_t minPriority) {
    if (character == nullptr) return nullptr;
    ICharacterAttractor* candidate = nullptr;
    float weightSum = 0;
    // False at the first accepting attractor below the best priority: the walk ends there. The
    // priority is read only of accepting attractors.
    const auto consider = [&](ICharacterAttractor* attractor) {
        if (!attractor->Filter(character)) return true;
        const std::int32_t priority = attractor->priority();
        if (priority < minPriority) return false;
        const float weight = attractor == character->currentAttractor ? 0.0f : attractor == character->prevAttractor ? 0.5f : 1.0f;
        if (candidate == nullptr) {
            candidate = attractor;
            weightSum = weight;
            minPriority = priority;
            return true;
        }
        weightSum += weight;
        const float r = engine::math::GlobalRandom::Value();
        // r <= weight / weightSum, without the division: in double precision the product of a
        // 24-bit draw and a sum of halves is exact. With every weight so far 0 the sum is 0 and
        // the first candidate stays.
        if (weightSum > 0 && static_cast<double>(r) * weightSum <= weight) candidate = attractor;
        return true;
    };
    // The excavation attractor heads the list but takes its turn at its own priority (before the
    // first attractor of that priority or lower, kept by Resort), so every higher one wins over it.
    const std::size_t count = attractors_.size();
    for (std::size_t i = 1; i < count; ++i) {
        if (i == excavateSlot_ && !consider(excavateAttractor_)) return candidate;
        if (!consider(attractors_[i])) return candidate;
    }
    if (excavateSlot_ >= count) consider(excavateAttractor_);
    return candidate;
}

void CharacterAttractorRegistry::Resort() {
    std::stable_sort(attractors_.begin() + 1, attractors_.end(),
                     [](const ICharacterAttractor* a, const ICharacterAttractor* b) { return Compare(*a, *b) < 0; });
    const std::int32_t excavatePriority = excavateAttractor_->priority();
    excavateSlot_ = 1;
    while (excavateSlot_ < attractors_.size() && attractors_[excavateSlot_]->priority() > excavatePriority) ++excavateSlot_;
}

void CharacterAttractorRegistry::NotifyAttractorsChanged() {
    Resort();
    if (attractorChangeNotifyScheduled_ || attractorsChanged_.Count() == 0) return;
    attractorChangeNotifyScheduled_ = true;
    FrameSchedule::Get().ScheduleNextFrame(Action::Of<&CharacterAttractorRegistry::DispatchAttractorsChanged>(this));
}

void CharacterAttractorRegistry::DispatchAttractorsChanged() {
    attractorChangeNotifyScheduled_ = false;
    if (scene() == nullptr || attractorsChanged_.Count() == 0) return;
    attractorsChanged_.Invoke();
}

void CharacterAttractorRegistry::RegisterExcavate(const configs::IExpeditionTargetSceneObjects& target) {
    const GameScene* own = scene();
    if (own == nullptr) return;
    const std::shared_ptr<configs::SceneData>& config = own->attachedSceneData.Get();
    if (config == nullptr) return;
    for (const configs::SceneIdRef& ref : target.sceneRefs()) {
        if (!configs::GameItem::Equals(ref.scene.get(), config.get())) continue;
        excavates_.push_back(&target);
        ++excavateCacheVersion_;
        return;
    }
}

void CharacterAttractorRegistry::UnregisterExcavate(const configs::IExpeditionTargetSceneObjects& target) {
    const auto found = std::find(excavates_.begin(), excavates_.end(), &target);
    if (found == excavates_.end()) return;
    excavates_.erase(found);
    ++excavateCacheVersion_;
}

void CharacterAttractorRegistry::UpdateExcavate(const configs::IExpeditionTargetSceneObjects&) { ++excavateCacheVersion_; }

std::vector<ICharacterAttractor*> CharacterAttractorRegistry::EditorGetAllAttractors(const CharacterEntityBehaviour* character) const {
    std::vector<ICharacterAttractor*> accepting;
    for (ICharacterAttractor* attractor : attractors_) {
        if (attractor->Filter(character)) accepting.push_back(attractor);
    }
    return accepting;
}

}  // namespace tamrows::client
