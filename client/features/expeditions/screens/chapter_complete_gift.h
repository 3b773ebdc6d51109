#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "client/features/expeditions/map/chapter_view.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The chapter-complete gift of a chapter picture: while the chapter is unfinished a tap shows the
// gift's rewards in a tooltip; once every location is completed a tap collects it
// (TamrowerBonus.CollectChapterGift) and it hides for good. Hidden for a chapter without a
// configured gift. Owned by its chapter view. Main thread.
class ChapterCompleteGift : public BoundView<world_map::ChapterView> {
public:
    static inline korv::localization::Lkey<> TooltipMessage = "За прохождение главы вы получите награду!";
    // The static keys, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    // Shown when the gift can be collected.
    engine::core::ObjectRef<engine::core::SceneObject> exclamationMark;
    bool opened = false;
    std::int32_t chapterIndex = 0;
    // The chapter's gift from the loyalty config; empty when it has none.
    std::vector<configs::ItemStack> rewards;

    ChapterCompleteGift() = default;
    ChapterCompleteGift(const ChapterCompleteGift& other);

    // Called by the chapter view once its picture has loaded.
    void Init(std::int32_t index);
    // The collected bit, the gift's own object (shown while not collected and configured) and the
    // exclamation mark (the chapter is completed).
    void Refresh();
    // The tap (also the gift's button): the reward tooltip for an unfinished chapter, sending
    // nothing; else the collection under the screen lock, released on every path, with the reward
    // screen on success.
    korv::Task<void> OnClick();
    // Listens to the button on its object.
    void OnCreated() override;

private:
    ButtonClickListener click_;
};
BOOST_DESCRIBE_STRUCT(ChapterCompleteGift, (), (exclamationMark))

}  // namespace tamrows::client
