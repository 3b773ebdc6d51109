#include "engine/ui/ui_content_types.h"

#include "engine/ui/layout_group.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

// An image's kind and fill method are authored by name ("Filled", "Horizontal") or number.
BOOST_DESCRIBE_ENUM(SpriteImage::Kind, Simple, Sliced, Filled)
BOOST_DESCRIBE_ENUM(SpriteImage::FillMethod, Horizontal, Vertical, Radial360)

// The grid is authored by its cells: their size, the spacing between them and the cells to a row.
BOOST_DESCRIBE_STRUCT(GridGroup, (), (cellSize, spacing, columns))
// The scroll view is authored by its content and viewport rects and the axes it scrolls along.
BOOST_DESCRIBE_STRUCT(ScrollView, (), (content, viewport, horizontal, vertical, wheelSensitivity))
// The clip has no fields: on its object it clips what lies below (a scroll view's rows).
BOOST_DESCRIBE_STRUCT(RectClip, (), ())

void RegisterComponentTypes(content::ContentTypes& types) {
    types.Component<UiRect>("UiRect");
    types.Component<SpriteImage>("SpriteImage");
    types.Component<TextureImage>("TextureImage");
    types.Component<TextInput>("TextInput");
    types.Component<GridGroup>("GridGroup");
    types.Component<ScrollView>("ScrollView");
    types.Component<UiGroup>("UiGroup");
    types.Component<RectClip>("RectClip");
}

}  // namespace engine::ui
