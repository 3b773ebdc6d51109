#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/gui/core/ui_blueprint.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

class PartyScreen;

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
    // `icon` the sprite of a dot of that colour (set by code), `lineColor` the chain line's colour.
    struct Data {
        std::int32_t id = 0;
        const engine::render::Sprite* icon = nullptr;
        engine::math::Color lineColor{1, 1, 1, 1};
        BOOST_DESCRIBE_CLASS(Data, (), (id, lineColor), (), ())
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
    // tint to opaque white, and makes the dot movable.
    void SetParameters(std::int32_t cellX, std::int32_t cellY, const Data& entry);

    // Still to come with the screen's presentation: the selection pulse (Select) and the removal
    // animation (Remove), which clears `canMove` until it ends. Until then Select does nothing and
    // Remove hides the dot and makes it movable again on the next frame.
    void Select();
    void Remove();

    // The press plays the selection pulse; the drag starts, moves and ends the owner's chain.
    void OnPointerDown(engine::ui::PointerData& pointer) override;
    void OnBeginDrag(engine::ui::PointerData& pointer) override;
    void OnDrag(engine::ui::PointerData& pointer) override;
    void OnEndDrag(engine::ui::PointerData& pointer) override;

    BOOST_DESCRIBE_CLASS(PartyMinigameDot, (), (image), (), ())
};

}  // namespace tamrows::client
