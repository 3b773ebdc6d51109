#pragma once

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/components/ui_animations.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/ui_screen.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tests/support/widget_world.h"
#include "engine/anim/clip.h"
#include "engine/content/detail/copy_fields.h"
#include "engine/core/object_table.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client::testing {

// A one-shot clip of `length` seconds moving its object's x (an open or show animation).
inline std::shared_ptr<const engine::anim::Clip> OneShotClip(float length) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = "one-shot";
    clip->length = length;
    clip->curves.push_back({"", engine::anim::ClipProperty::PositionX, engine::math::Curve({{0, 0, 1, 1}, {length, 1, 1, 1}})});
    return clip;
}

// A main screen whose banner container the test sets.
class BannerHud : public UIScreen<>, public IMainScreen {
public:
    bool safeToPushAutoScreen() const override { return true; }
    engine::core::SceneObject* bannerContainer() override { return container; }
    engine::core::SceneObject* container = nullptr;
};

// Builds a screen of type T as its scene file does: the parts first, then the screen component
// read over them (so its creation hook sees its authored references), in a table scene of its own
// registered as the screen's loaded scene.
template <class T>
T& ReadScreen(engine::core::ObjectTable& table, std::string name, const std::function<void(T&, engine::core::SceneObject&)>& parts) {
    const engine::core::SceneHandle scene = table.CreateScene();
    const engine::core::SceneHandle previous = table.RootScene();
    table.SetRootScene(scene);
    engine::core::SceneObject& object = table.Create(std::move(name));
    T& screen = object.AttachUnread(std::make_unique<T>(), &engine::content::detail::CopyDescribed<T>,
                                    &engine::content::detail::RemapDescribed<T>);
    parts(screen, object);
    table.FinishRead(object, object.ActiveSelf(), {&screen});
    table.SetRootScene(previous);
    GUIProvider::HandleLoadedScene<T>(scene);
    GUIProvider::RecordUsage(scene, typeid(T));
    return screen;
}

// The widget world with helpers that build a popup as its scene file does (ReadScreen).
class PopupTest : public WidgetTest {
protected:
    template <class T>
    T& Screen(std::string name, const std::function<void(T&, engine::core::SceneObject&)>& parts) {
        return ReadScreen<T>(world.gui.host().Table(), std::move(name), parts);
    }
    // Loads the banner screen with a container "Banners" on the canvas and opens it.
    BannerHud& OpenBannerHud() {
        BannerHud& hud = world.LoadedScreen<BannerHud>("Main");
        hud.container = &world.gui.Object("Banners", &canvas);
        hud.container->Add<engine::ui::UiRect>();
        (void)UIScreen<>::ShowRaw<BannerHud>();
        return hud;
    }
    // A banner template of type T (loaded as TKey's) under the canvas, inactive: a panel rect (its
    // tooltip) with a 0.25 s open clip.
    template <class T, class TKey = T>
    T& BannerTemplate(std::string name) {
        engine::core::SceneObject& templ = world.gui.Object(std::move(name), &canvas);
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>();
        engine::core::SceneObject& panel = world.gui.Object("Panel", &templ);
        auto& panelRect = panel.Add<engine::ui::UiRect>();
        auto& animations = panel.Add<UIAnimations>();
        T& banner = AddRead<T>(templ);
        banner.tooltip = &panelRect;
        banner.openAnimation = animations.AddClip(OneShotClip(0.25f));
        GUIProvider::LoadedUIElements()[typeid(TKey)] = &banner;
        return banner;
    }
    // An item stack view template "Item" (icon and count) under a new container `name`.
    ItemStackView* ListTemplate(engine::core::SceneObject& parent, std::string name) {
        engine::core::SceneObject& container = world.gui.Object(std::move(name), &parent);
        engine::core::SceneObject& item = world.gui.Object("Item", &container);
        auto& view = item.Add<ItemStackView>();
        view.icon = &world.gui.Object("Icon", &item).Add<engine::ui::SpriteImage>();
        view.count = &world.gui.Object("Count", &item).Add<LText>();
        return &view;
    }
    // The reward screen `name` as its scene builds it: a panel with the chest, the header and
    // description, seven widget slots, the reward grid and a show animation that plays on demand.
    RewardScreen& RewardScreenStage(std::string name) {
        return Screen<RewardScreen>(std::move(name), [this](RewardScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& panel = world.gui.Object("Panel", &o);
            s.chestIcon = &world.gui.Object("Chest", &panel).Add<engine::ui::SpriteImage>();
            s.header = &world.gui.Object("Header", &panel).Add<LText>();
            s.description = &world.gui.Object("Description", &panel).Add<LText>();
            for (int i = 0; i < 7; ++i) s.widgets.push_back(&world.gui.Object("Widget " + std::to_string(i), &panel));
            engine::core::SceneObject& scaled = world.gui.Object("Scale", &panel);
            s.rewardsGridScale = &scaled;
            s.awardList.view = ListTemplate(scaled, "Grid");
            s.rewardsGrid = &s.awardList.view->Owner().Parent()->Add<CustomGridLayout>();
            auto& animation = panel.Add<SimpleAnimation>();
            animation.autoPlay = false;
            s.showAnimation = &animation;
            s.fullAnimationClip = OneShotClip(0.5f);
            s.simpleAnimationClip = OneShotClip(0.5f);
        });
    }
    // The stacks the list shows, in order.
    static std::vector<configs::ItemStack> Shown(const ItemStackList& list) {
        std::vector<configs::ItemStack> stacks;
        for (ItemStackView* view : list.Elements()) stacks.push_back(view->stack());
        return stacks;
    }
    // Answers the oldest pending request with a failure.
    void Refuse(const std::string& message) {
        auto refused = sender->pending.front();
        sender->pending.pop_front();
        refused->Failure(std::make_exception_ptr(std::runtime_error(message)));
    }
};

}  // namespace tamrows::client::testing
