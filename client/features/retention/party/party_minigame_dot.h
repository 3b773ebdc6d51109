#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/gui/core/ui_blueprint.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

class PartyScreen;

// A weak reference to a dot view or one of its parts (T, a component type): none once it is
// destroyed, as an engine object reference is. It only ever names what it was made from, so it
// resolves without the engine reference's type check (the board looks up its cells on every move).
// Main thread.
template <class T>
class PartyViewRef {
public:
    PartyViewRef() = default;
    PartyViewRef(std::nullptr_t) {}
    PartyViewRef(T* entry) {
        if (entry != nullptr) {
            table_ = &entry->Table();
            slot_ = entry->Slot();
            generation_ = entry->Generation();
        }
    }
    // Whether it names nothing at all (a destroyed entry still counts as named).
    bool empty() const { return table_ == nullptr; }
    // The entry while it lives, else nullptr.
    T* Get() const {
        if (table_ == nullptr) return nullptr;
        return static_cast<T*>(static_cast<engine::core::Component*>(table_->Resolve(slot_, generation_)));
    }
    // The entry; calls the dead-object thrower when it is dead.
    T& operator*() const {
        T* entry = Get();
        if (entry == nullptr) engine::core::ThrowDeadObject();
        return *entry;
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const PartyViewRef& a, const PartyViewRef& b) {
        return a.table_ == b.table_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

private:
    engine::core::ObjectTable* table_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// One dot of the party board: its cell, its colour entry and the picture showing it. Every dot
// object lies under the screen's `dotContainer`; a press, a drag and a release on a dot go to the
// owning screen (BeginDragging, DragInProgress, EndDrag). Main thread.
class PartyMinigameDot : public BoundView<PartyScreen>,
                         public engine::ui::PointerDownReceiver,
                         public engine::ui::BeginDragReceiver,
                         public engine::ui::DragReceiver,
                         public engine::ui::EndDragReceiver {
public:
    // One colour of the board: `id` is its colour number (its index in the screen's `dotsData`),
    // `icon` the sprite of a dot of that colour, `lineColor` the chain line's colour.
    struct Data {
        // The colour number of an entry left as made.
        static constexpr std::int32_t kNoColourId = 0;
        std::int32_t id = kNoColourId;
        SpriteField icon;
        engine::math::Color lineColor{1, 1, 1, 1};
        BOOST_DESCRIBE_CLASS(Data, (), (id, icon, lineColor), (), ())
    };

    // The cell (x the column from the left, y the row from the bottom).
    std::int32_t x = 0;
    std::int32_t y = 0;
    Data data;
    // False while the removal animation runs.
    bool canMove = true;
    // Authored: the picture showing `data.icon`.
    engine::core::ObjectRef<engine::ui::SpriteImage> image;

    PartyMinigameDot() = default;
    PartyMinigameDot(const PartyMinigameDot& other);

    // The colour number.
    std::int32_t id() const { return data.id; }
    // Stores the cell and the colour entry, shows the entry's icon, resets the scale to 1 and the
    // tint to opaque white, and makes the dot movable. The owning screen then reads its colour
    // model anew from the dots (the board's own writes go through Place).
    void SetParameters(std::int32_t cellX, std::int32_t cellY, const Data& entry);
    // SetParameters as the board's view pass writes it (the board's model already holds the
    // change): the colour entry `entry`, or the dot's own for none.
    void Place(std::int32_t cellX, std::int32_t cellY, const Data* entry);

    // The dot's position in the dot container's space (its rectangle's anchored position follows,
    // so the next layout keeps it there).
    engine::math::Vector3 position() const;
    void MoveTo(engine::math::Vector3 local);

    // The selection pulse: the scale to 1.1, 0.9 and back to 1, a tenth of a second each (not
    // while the dot is being removed). The removal: `canMove` false, the scale to 1.25 in a tenth of
    // a second, then to 0 while it fades out in two tenths, then `canMove` true again. Each runs on
    // the dot and replaces the one running there.
    void Select();
    void Remove();
    // What a removal's steps read of the frame, taken once for every dot a release removes: the
    // routine runner, the frame time, and the frame a step taken now makes the next one due in.
    struct RemovalFrame {
        engine::loop::RoutineRunner* routines = nullptr;
        float frameDuration = 0;
        std::uint64_t nextStepFrame = 0;
    };
    static RemovalFrame CurrentRemovalFrame();
    // Remove as the board calls it for each dot of a release: `screen` is the dot's owner (the
    // screen whose board holds it), `frame` the current frame's reading.
    void Remove(PartyScreen* screen, const RemovalFrame& frame);

    // Calls every action with t ÷ duration each frame, t growing by the frame time from 0, and ends
    // at the first frame that finds t past the duration (the last value is 1 or a little more; the
    // actions clamp). A duration of 0 or less calls each action once with that duration.
    static engine::loop::RoutineTask LerpTimeRoutine(float duration, std::vector<std::function<void(float)>> actions);
    // One step of the animations: the scale the fraction t (clamped to [0, 1]) of the way to
    // `target`; the tint from opaque to transparent white by t (clamped).
    void ScaleStep(float target, float t);
    void Fade(float t);

    // The press plays the selection pulse; the drag starts, moves and ends the owner's chain.
    void OnPointerDown(engine::ui::PointerData& pointer) override;
    void OnBeginDrag(engine::ui::PointerData& pointer) override;
    void OnDrag(engine::ui::PointerData& pointer) override;
    void OnEndDrag(engine::ui::PointerData& pointer) override;

    BOOST_DESCRIBE_CLASS(PartyMinigameDot, (), (image), (), ())

private:
    // The object's rectangle, looked up at the first move; until then the object's position may
    // not have been laid out yet.
    PartyViewRef<engine::ui::UiRect> rect_;
    bool placed_ = false;
    // `image` as resolved at its first use (the board sets dots' parameters on every release, and
    // the engine reference's type check was most of that); looked up again once that one is gone.
    // `image` is authored, not pointed elsewhere later.
    PartyViewRef<engine::ui::SpriteImage> picture_;
    engine::ui::SpriteImage* Picture();
    engine::loop::RoutineHandle animation_;
    void Animate(engine::loop::RoutineTask routine);
    engine::loop::RoutineTask PulseRoutine();
    // The removal's state, advanced by the one routine that moves every removing dot (a release
    // removes several dots at once; a routine each was most of a release's cost): the phase (0
    // growing, 1 shrinking and fading), the time into it, and the frame its next step is due.
    bool removing_ = false;
    int removalPhase_ = 0;
    float removalTime_ = 0;
    std::uint64_t removalDueFrame_ = 0;
    // One frame of the removal; false once it has ended.
    bool RemovalStep(const RemovalFrame& frame);
    static engine::loop::RoutineTask RemovalDriver(engine::core::ObjectRef<PartyScreen> screen);
    engine::loop::RoutineTask RemovalRoutine();
};

// The board's reference to a dot.
using PartyDotRef = PartyViewRef<PartyMinigameDot>;

}  // namespace tamrows::client
