#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/input_module_with_tutorial.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_group.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace tamrows {
class Icon;
}
namespace tamrows::configs {
class ItemStack;
}

namespace tamrows::client {

class TooltipIcons;

// The looks of the world icon row, indexes into the global content's `worldUiIconLists`.
enum class IconTooltipSkin : std::int32_t {
    DefaultBlack = 0,
    ExpeditionBlue = 1,
    CashGreen = 2,
    GiftYellow = 3,
    White = 4,
    CraftBeige = 5,
};

// The on-screen container of one target's world UI, under the screen controller's world UI
// canvas: follows the target's anchor at the end of every frame, keeps the containers in
// descending anchor depth, forwards clicks to the world as taps on the target, and removes itself
// when empty or when its target is gone or despawned. Main thread.
class WorldUIRoot : public engine::core::Component,
                    public engine::ui::PointerClickReceiver,
                    public engine::ui::PointerDownReceiver,
                    public engine::ui::BeginDragReceiver,
                    public engine::ui::DragReceiver,
                    public ILongTapHandler {
public:
    IWorldUiTarget* target() const { return target_; }
    // Stores the target and places the container after the last sibling container whose anchor
    // lies at least as deep (first child when none).
    void setTarget(IWorldUiTarget* target);
    // Forgets the target (it is going).
    void ForgetTarget(const IWorldUiTarget* target) {
        if (target_ == target) target_ = nullptr;
    }
    // Keeps the container alive while the task runs.
    void SetLoadTask(korv::Task<void> task) { promise_ = std::move(task); }
    // Positions the container at the target's anchor on the screen; its canvas is on only within
    // -0.2 × width < x < 1.2 × width and -0.5 × height < y < height.
    void Refresh();
    engine::math::Vector3 targetPivot() const { return targetPivot_; }
    engine::ui::Canvas* canvas() const { return canvas_.Get(); }

    // Pointer input: a click (or long tap) on a spawned target becomes the world tool's UiTap; a
    // drag starting here moves the camera unless a tutorial forbids it.
    void OnClick(engine::ui::PointerData* pointer, bool isLongTap);
    void OnPointerClick(engine::ui::PointerData& data) override { OnClick(&data, false); }
    void OnPointerLongTap(engine::ui::PointerData& data) override { OnClick(&data, true); }
    void OnPointerDown(engine::ui::PointerData&) override {}
    void OnDrag(engine::ui::PointerData&) override {}
    void OnBeginDrag(engine::ui::PointerData& data) override;

    void OnCreated() override;
    void OnFrameEnd() override;

private:
    void FindCanvas();

    IWorldUiTarget* target_ = nullptr;
    engine::math::Vector3 targetPivot_{};
    engine::core::ObjectRef<engine::ui::Canvas> canvas_;
    engine::core::ObjectRef<engine::ui::Canvas> rootCanvas_;
    std::optional<korv::Task<void>> promise_;

public:
    BOOST_DESCRIBE_CLASS(WorldUIRoot, (), (), (), ())
};

// The world UI of one target: the container, made on first need, and one replaceable content
// object in it, with a version counter every content request advances. Main thread.
class WorldUIHolder {
public:
    explicit WorldUIHolder(IWorldUiTarget& owner) : owner_(owner) {}
    ~WorldUIHolder();
    WorldUIHolder(const WorldUIHolder&) = delete;
    WorldUIHolder& operator=(const WorldUIHolder&) = delete;

    // The container (made when there is none: a copy of the global world UI template for the
    // owner); with `bringToFront` last among its siblings. Null when no container can be made.
    WorldUIRoot* GetContainer(bool bringToFront);
    WorldUIRoot* GetContainerIfExists() const { return container_.Get(); }
    // Content from `templ` (a component of an object template; null clears): the same template
    // again keeps the instance; other content is replaced only with `overwrite` (else none is
    // returned). Content that is closing counts as none. Every call advances contentVersion.
    engine::core::Component* SetContent(const engine::core::Component* templ, bool overwrite, bool bringToFront);
    template <class T>
    T* SetContent(const T* templ, bool overwrite, bool bringToFront) {
        return dynamic_cast<T*>(SetContent(static_cast<const engine::core::Component*>(templ), overwrite, bringToFront));
    }
    // An instance of the template's object under the container; the copy's component that matches
    // `templ`.
    engine::core::Component* Spawn(const engine::core::Component& templ, bool bringToFront);
    void ClearContent() { SetContent(static_cast<const engine::core::Component*>(nullptr), true, false); }
    engine::core::Component* content() const { return content_.Get(); }
    std::int32_t contentVersion() const { return contentVersion_; }
    // Locks: the container stops taking input (alpha 0.5) and takes it again (alpha 1). Nothing
    // without a container.
    void SetNotInteractable();
    void ClearNotInteractable();
    engine::ui::UiGroup* containerGroup() const { return containerGroup_.Get(); }

    // The icon row of `skin` (the global content's `worldUiIconLists` entry) as the content,
    // replacing other content; null without that template. The icon forms fill it (an icon or
    // sprite that is null clears the content and answers null). Defined with the icon row
    // (client/widgets/tooltip_icons.cpp), so only code that links the widgets calls them.
    TooltipIcons* SetIconList(IconTooltipSkin skin);
    TooltipIcons* SetIcons(const std::vector<const engine::render::Sprite*>& sprites, IconTooltipSkin skin = IconTooltipSkin::DefaultBlack);
    TooltipIcons* SetIcons(const std::vector<std::shared_ptr<Icon>>& icons, IconTooltipSkin skin = IconTooltipSkin::DefaultBlack);
    TooltipIcons* SetIcons(const std::vector<configs::ItemStack>& stacks, IconTooltipSkin skin = IconTooltipSkin::DefaultBlack);
    TooltipIcons* SetIcons(const configs::ItemStack& stack, IconTooltipSkin skin = IconTooltipSkin::DefaultBlack);
    TooltipIcons* SetIcons(const std::shared_ptr<Icon>& icon, korv::localization::LStringPtr text, bool showHelp,
                           IconTooltipSkin skin = IconTooltipSkin::DefaultBlack);
    TooltipIcons* SetIcons(const engine::render::Sprite* sprite, korv::localization::LStringPtr text,
                           IconTooltipSkin skin = IconTooltipSkin::DefaultBlack);
    // A shared scratch list callers fill and pass to SetIcons. Main thread.
    static std::vector<std::shared_ptr<Icon>>& TempIconList();

private:
    void CreateContainer();

    IWorldUiTarget& owner_;
    engine::core::ObjectRef<WorldUIRoot> container_;
    engine::core::ObjectRef<engine::ui::UiGroup> containerGroup_;
    engine::core::ObjectRef<engine::core::Component> content_;
    const engine::core::Component* contentTemplate_ = nullptr;
    std::int32_t contentVersion_ = 0;
};

template <class T>
T* EntityBehaviour::GetUi() const {
    WorldUIRoot* container = Container(false);
    return container != nullptr ? container->FindInChildren<T>(true) : nullptr;
}

}  // namespace tamrows::client
