#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "client/gui/components/sprite_field.h"

namespace tamrows::client {

// One box of a row of on/off boxes: `image` takes `spriteOn` or `spriteOff` (when that sprite is
// set) and `colorOn` or `colorOff`; `stateOn` is active iff on and `stateOff` iff off. Every
// reference may be absent. Main thread.
class CheckBoxProgressBarElement : public engine::core::Component, public IDataView<bool> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> image;
    SpriteField spriteOn;
    SpriteField spriteOff;
    engine::core::ObjectRef<engine::core::SceneObject> stateOn;
    engine::core::ObjectRef<engine::core::SceneObject> stateOff;
    engine::math::Color colorOn{1, 1, 1, 1};
    engine::math::Color colorOff{1, 1, 1, 1};

    void SetData(bool on) override;
    using IDataView<bool>::SetData;
};
BOOST_DESCRIBE_STRUCT(CheckBoxProgressBarElement, (), (image, spriteOn, spriteOff, stateOn, stateOff, colorOn, colorOff))

// Progress as a row of boxes. Both fills reuse one shared list of booleans (one per form), cleared
// on every call, so refreshing a row allocates nothing new. Main thread only.
class CheckBoxProgressBar : public SimpleList<CheckBoxProgressBarElement> {
public:
    using SimpleList::SimpleList;
    // min(collected, total) boxes on, then total − collected off when collected < total.
    void SetData(int collected, int total);
    using SimpleList::SetData;

    BOOST_DESCRIBE_CLASS(CheckBoxProgressBar, (SimpleList<CheckBoxProgressBarElement>), (), (), ())
};

// The other fill of a box row: `progress` boxes on (not limited by `total`), then
// total − progress off when that is positive.
struct CheckBoxProgressBarElementExtensions {
    static void SetData(SimpleList<CheckBoxProgressBarElement>& list, int progress, int total);
};

}  // namespace tamrows::client
