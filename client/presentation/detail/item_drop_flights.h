#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "client/gui/text/ltext.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/presentation_services.h"
#include "client/kernel/reward_spawn_plan.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {
class ItemDropView;
struct ItemDropViewConfig;
}

namespace tamrows::client::detail {

// The trail particles of a category: the next emission time on a clock that restarts per phase.
struct ParticleClock {
    const ItemCategoryParameters* category = &ItemCategoryParameters::Empty;
    float next = 0;
    float elapsed = 0;

    bool active() const { return category->particleType != 0; }
    void Restart() {
        elapsed = 0;
        next = Engine::RandomValue() * category->particlePeriod;
    }
    // Adds a frame and emits one particle each time the clock passes the next emission time.
    void Advance(float frame, engine::core::SceneObject& at) {
        elapsed += frame;
        if (!active()) return;
        while (elapsed > next) {
            PresentationServices::Current().spawnParticles(category->particleType, at, 1);
            if (category->particlePeriod <= 0) {
                next = std::numeric_limits<float>::infinity();
                break;
            }
            next += category->particlePeriod;
        }
    }
};

// A reference to a live entry of a known type: the table's slot and generation check says whether
// it lives, and the pointer it was made from is then the entry (no type check per use).
template <class T>
class KnownRef {
public:
    KnownRef() = default;
    explicit KnownRef(T* entry) : ref_(entry), entry_(entry) {}
    T* Get() const { return ref_.Get() != nullptr ? entry_ : nullptr; }

private:
    engine::core::ObjectRef<engine::core::TableEntry> ref_;
    T* entry_ = nullptr;
};

// One icon's flight: its view, the world point of its start and the world steps of the whole
// flight along x and y, its scale, the label whose opacity follows (none when hidden), the time
// flown and the particle clock.
struct Flight {
    KnownRef<ItemDropView> view;
    KnownRef<engine::ui::UiGraphic> image;
    engine::math::Vector3 origin;
    engine::math::Vector3 stepX;
    engine::math::Vector3 stepY;
    float scale = 1;
    KnownRef<LText> text;
    float t = 0;
    std::uint64_t addedFrame = 0;
    ParticleClock particles;
};

// Every icon in flight, stepped once per frame from one routine over one contiguous list (so
// many icons cost a loop, not a routine each). The routine runs on a hidden object kept across
// scene loads, made on first use, and ends while nothing flies. Main thread.
class ItemDropFlights final : public engine::core::Component {
public:
    // Adds a flight whose first frame was shown already; it advances from the next frame.
    static void Add(Flight flight);
    // The icons in flight.
    static std::size_t Count();

private:
    engine::loop::RoutineTask Drive();
    void Step();

    std::vector<Flight> flights_;
    engine::loop::RoutineHandle drive_;
    bool driving_ = false;
};

// Applies the flight curves of `config` at u (0..1) to the flight's view.
void ShowFlightAt(const Flight& flight, const ItemDropViewConfig& config, ItemDropView& view, float u);

}  // namespace tamrows::client::detail
