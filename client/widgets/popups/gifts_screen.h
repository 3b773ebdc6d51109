#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class GiftsScreen;

// One kind of gift: an award of the player map's pending awards and how many equal awards
// (the same decor with the same charges) it stands for.
struct GiftAwardWrapper {
    configs::PlayerMapObjectAward award;
    std::int32_t count = 0;
};

// One kind of gift on the gifts screen: its icon, caption and count, and either the button that
// places it (at home) or the warning with the button that moves home. Main thread.
class GiftView : public BoundView<GiftsScreen>, public IDataView<GiftAwardWrapper> {
public:
    // Slots of later subsystems, neutral until filled: whether the player is at home (the world;
    // none: not at home), the decor placement tool (places one copy from a screen point; true when
    // placed, false when cancelled; none: nothing placed) and the move to the home scene.
    static inline std::function<bool()> isAtHome;
    static inline std::function<korv::Task<bool>(std::shared_ptr<configs::PlayerNonPersistentEntityData> decor,
                                                 engine::math::Vector2 from, const configs::PlayerMapObjectAward& award)>
        placeDecor;
    static inline std::function<korv::Task<void>()> moveToHome;

    engine::core::ObjectRef<engine::core::SceneObject> placeButton, moveHomeButton;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> caption, amount, warningMessage;
    configs::PlayerMapObjectAward data;

    const std::shared_ptr<configs::PlayerNonPersistentEntityData>& decor() const { return data.obj; }
    void SetData(GiftAwardWrapper wrapper) override;
    // Places copy after copy of this decor until none is pending or a placement is cancelled.
    korv::Task<void> PlaceDecor();
    // Closes the gifts screen, moves home, then opens the gifts screen again.
    korv::Task<void> MoveToHome();
    // The buttons' actions (failures are logged).
    void PlaceDecorClick();
    void MoveToHomeClick();

    BOOST_DESCRIBE_CLASS(GiftView, (), (placeButton, moveHomeButton, icon, caption, amount, warningMessage), (), ())
};

// The gifts screen: one view per kind of map object the player received and has not placed yet.
// Main thread.
class GiftsScreen : public UIScreen<> {
public:
    SimpleList<GiftView> list;
    // The kinds of the last showing, rebuilt by every Show.
    static inline std::vector<GiftAwardWrapper> awardsList;

    // Groups the pending awards by decor and charges, in award order, and opens the screen.
    static void Show();
    // The player map holds pending awards.
    static bool HaveAnyGifts();
    // The groups of the pending awards (equal: the same decor config and the same charges).
    static std::vector<GiftAwardWrapper> Group(const std::vector<configs::PlayerMapObjectAward>& awards);

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GiftsScreen, (), (list), (), ())
};

}  // namespace tamrows::client
