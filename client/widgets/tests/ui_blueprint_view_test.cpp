/*
 * Checks how a world template is shown inside a UI rectangle: its copy is scaled, centred, sorted
 * above the canvas, masked and faded. Tests either pass a template straight to the view or set a
 * reference, whose load stays pending until the test completes it. Frames are run where a result
 * needs time, as with the second centring pass, fades and destroyed copies. The last test covers
 * the plain container, which holds one instance without fitting it.
 */
#include "client/widgets/ui_blueprint_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "client/widgets/blueprint_container.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/widgets/ui_blueprint_mask.h"
#include "client/scene/scene_node_utils.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/renderer_group.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::math::Vector3;

// Marks the copies told that they are shown in the UI.
class UiLook final : public engine::core::Component, public IBlueprintViewNotification {
public:
    // Starts false on the template and is copied as such, so true on the copy proves that the copy
    // itself was told.
    bool spawned = false;
    void SpawnInBlueprintView() override { spawned = true; }
};

// A view of 200 × 100 under the canvas, and templates with a box collider of a given size and a
// sprite on the default layer; template loads finish when the test says.
class UIBlueprintViewTest : public WidgetTest {
protected:
    UIBlueprintViewTest() {
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            // Looking up the guid creates its source if there is none, so a request stays pending
            // until Finish or SetException completes the same entry.
            return loads[guid.ToString()].GetTask();
        });
    }
    ~UIBlueprintViewTest() override { AssetLoading::SetLoader({}); }

    // Equal bounds pin the scale to that value, while 0 to infinity leaves it wholly to the fit
    // into the 200 × 100 rectangle.
    UIBlueprintView& View(float minScale, float maxScale) {
        SceneObject& object = world.gui.Object("Blueprint", &canvas);
        object.Add<engine::ui::UiRect>().sizeDelta = {200, 100};
        auto& view = object.Add<UIBlueprintView>();
        view.minScale = minScale;
        view.maxScale = maxScale;
        return view;
    }
    SceneObject& Template(std::string name, Vector3 scale, Vector3 box) {
        SceneObject& templ = world.gui.Object(std::move(name));
        templ.SetActive(false);
        templ.localScale = scale;
        templ.Add<engine::physics::SolidBox>().size = box;
        // A non-zero order lets a test see that the view adds its offset to the template's order
        // and does not replace it.
        templ.Add<engine::render::SpriteDisplay>().sortingOrder = 1;
        templ.Add<UiLook>();
        return templ;
    }
    void Finish(const std::string& guid, SceneObject& templ) {
        // The pointer has no owner, as the GUI world keeps the template.
        loads[guid].SetResult(std::shared_ptr<void>(std::shared_ptr<void>(), &templ));
    }
    static ObjectTemplateReference Ref(const std::string& guid) { return ObjectTemplateReference(korv::Guid::Parse(guid)); }

    std::map<std::string, korv::TaskCompletionSource<std::shared_ptr<void>>> loads;
    const std::string first = "00000000-0000-0000-0000-0000000b1001";
    const std::string second = "00000000-0000-0000-0000-0000000b1002";
};

TEST_F(UIBlueprintViewTest, ACopyKeepsTheTemplatesStretchUpToTheCapAndIsScaledByTheFixedScale) {
    struct Case {
        const char* name;
        Vector3 scale;
        float scaleY;
    };
    // The vertical stretch is the template's y scale over its x scale, held between 1 and the cap:
    // 0.8 / 1 is raised to 1, 1.5 / 1 is cut to the cap, and 2.2 / 2 = 1.1 passes unchanged. The
    // template's overall size drops out, so the last case ends at 2 × 1.1 = 2.2 in height.
    const Case cases[] = {
        {"taller than wide", {1, 1.5f, 1}, UIBlueprintView::kMaxScaleY},
        {"flatter than wide", {1, 0.8f, 1}, 1.0f},
        {"a slight stretch", {2, 2.2f, 2}, 1.1f},
    };
    // One view serves all the cases, so each call also replaces the copy of the case before.
    UIBlueprintView& view = View(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& templ = Template(c.name, c.scale, {1, 1, 1});
        view.SetViewFromBlueprint(templ);
        ASSERT_NE(view.rawView(), nullptr);
        EXPECT_NEAR(view.scaleY, c.scaleY, 1e-4f);
        const Vector3 shown = view.rawView()->localScale;
        EXPECT_FLOAT_EQ(shown.x, 2);
        EXPECT_NEAR(shown.y, 2 * c.scaleY, 1e-4f) << "minScale = maxScale gives that scale whatever the bounds";
        EXPECT_FLOAT_EQ(shown.z, 2);
        EXPECT_TRUE(view.GetContent<UiLook>()->spawned) << "the copy is told it is shown in the UI";
        EXPECT_EQ(view.rawView()->Parent(), view.container.Get());
    }
}

TEST_F(UIBlueprintViewTest, FittingFillsTheTighterAxisCentresTheBoundsAndDrawsAboveTheCanvas) {
    UIBlueprintView& view = View(0, std::numeric_limits<float>::infinity());
    // 50 × 10 in a 200 × 100 rect: the width is tighter (ratio 1/4 against 1/10), so scale 4.
    SceneObject& templ = Template("Wide", {1, 1, 1}, {50, 10, 10});
    // The collider sits off the object's origin, so placing the origin at the container's centre
    // is not enough. At scale 4 the bounds would be off by 20 and 12.
    templ.Get<engine::physics::SolidBox>()->centre = {5, 3, 0};
    view.SetViewFromBlueprint(templ);
    SceneObject* shown = view.rawView();
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->localScale.x, 4, 1e-3f);
    EXPECT_NEAR(shown->localScale.y, 4, 1e-3f);
    // Centred before the scale is fitted, so the next frame's second pass centres the scaled copy.
    world.Frames(1);
    EXPECT_NEAR(shown->localScale.x, 4, 1e-3f);
    // The bounds are measured afresh from the scaled copy, so the check does not depend on what
    // the view worked out for itself.
    const engine::math::Box bounds = SceneNodeUtils::CalculateBounds(*shown, std::numeric_limits<float>::infinity(), true);
    const Vector3 centre = view.container->Position();
    EXPECT_NEAR(bounds.centre.x, centre.x, 1e-2f);
    EXPECT_NEAR(bounds.centre.y, centre.y, 1e-2f);
    const auto* sprite = shown->Get<engine::render::SpriteDisplay>();
    const RenderSorting& sorting = RenderSorting::Get();
    EXPECT_EQ(shown->Layer(), sorting.RenderUI) << "moved from the default layer to the UI";
    // The template's own order 1 stays in the sum, which keeps sprites of one template in their
    // order relative to each other.
    EXPECT_EQ(sprite->sortingOrder, 1 + view.sortingOrder + RenderSorting::OrderWorldBlueprintToScreen);
}

TEST_F(UIBlueprintViewTest, ADegenerateBoundsOrRectangleKeepsThePreviousScale) {
    UIBlueprintView& view = View(0, 100);
    view.SetViewFromBlueprint(Template("Box", {1, 1, 1}, {20, 20, 20}));
    SceneObject* shown = view.rawView();
    ASSERT_NE(shown, nullptr);
    const float fitted = shown->localScale.x;
    // The box allows 200 / 20 = 10 across and 100 / 20 = 5 down. The smaller one wins and lies
    // within the limit of 100.
    EXPECT_NEAR(fitted, 5, 1e-3f);
    struct Case {
        const char* name;
        Vector3 box;
        engine::math::Vector2 rect;
    };
    // Each case has one zero extent. Fitting the flat box by its width alone would give 200 / 20 =
    // 10, and the empty rect would give 0, so staying at 5 shows that the fit was skipped.
    const Case cases[] = {
        {"a flat box", {20, 0, 20}, {200, 100}},
        {"an empty rect", {20, 20, 20}, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change is made on the shown copy and not on its template, because the copy's
        // collider is what gets measured.
        shown->Get<engine::physics::SolidBox>()->size = c.box;
        view.Owner().Get<engine::ui::UiRect>()->sizeDelta = c.rect;
        world.Frames(1);
        // Asks for the fit directly as well, so the check does not rest on the frame having done
        // it.
        view.UpdateBlueprintPosition();
        EXPECT_FLOAT_EQ(shown->localScale.x, fitted);
        EXPECT_FALSE(std::isnan(shown->localScale.y));
    }
}

TEST_F(UIBlueprintViewTest, OnlyTheLastSetReferenceIsShownWhicheverLoadEndsFirst) {
    SceneObject& a = Template("A", {1, 1, 1}, {1, 1, 1});
    SceneObject& b = Template("B", {1, 1, 1}, {1, 1, 1});
    for (bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first load ends first" : "the second load ends first");
        // Drops the completed sources of the previous pass. The same guids then start pending
        // again, and the order of completion is once more up to the test.
        loads.clear();
        UIBlueprintView& view = View(1, 1);
        korv::Task<void> earlier = view.Set(Ref(first));
        korv::Task<void> later = view.Set(Ref(second));
        if (firstEndsFirst) {
            Finish(first, a);
            Finish(second, b);
        } else {
            Finish(second, b);
            Finish(first, a);
        }
        // The overtaken call completes too, so a caller waiting for it is not left hanging.
        ASSERT_TRUE(earlier.IsCompleted() && later.IsCompleted());
        // Copies that were replaced leave the container by the end of this frame, so the child
        // count below sees what remains.
        world.Frames(1);
        ASSERT_NE(view.rawView(), nullptr);
        EXPECT_EQ(view.rawView()->name, "B");
        EXPECT_EQ(view.container->Children().size(), 1u) << "one copy at a time";
    }
}

TEST_F(UIBlueprintViewTest, AFailedLoadFailsTheSet) {
    UIBlueprintView& view = View(1, 1);
    korv::Task<void> set = view.Set(Ref(first));
    loads[first].SetException(std::make_exception_ptr(std::runtime_error("no bundle")));
    ASSERT_TRUE(set.IsCompleted());
    // The loader's exception comes out through the task with its type kept, and no copy has been
    // made.
    EXPECT_THROW(set.GetResult(), std::runtime_error);
    EXPECT_EQ(view.rawView(), nullptr);
}

TEST_F(UIBlueprintViewTest, MaskGivesTheCopyItsMaterialAndRefusesACanvasUnderAnotherRoot) {
    SceneObject& maskObject = world.gui.Object("Mask", &canvas);
    auto& sprite = maskObject.Add<engine::render::SpriteDisplay>();
    auto& mask = maskObject.Add<UIBlueprintMask>();
    UIBlueprintView& view = View(1, 1);
    // The mask is assigned before the template is shown, so the new copy receives the masked
    // material as it is made.
    view.mask = &mask;
    view.SetViewFromBlueprint(Template("Masked", {1, 1, 1}, {1, 1, 1}));
    const auto* copySprite = view.GetContent<engine::render::SpriteDisplay>();
    ASSERT_NE(mask.maskedMaterial(), nullptr);
    ASSERT_EQ(copySprite->materials.size(), 1u);
    EXPECT_EQ(copySprite->materials.front(), mask.maskedMaterial());
    EXPECT_EQ(mask.rootCanvas.Get(), canvas.Get<engine::ui::Canvas>());
    // The mask's sprite is sorted one step above its root canvas.
    EXPECT_EQ(sprite.sortingOrder, canvas.Get<engine::ui::Canvas>()->sortingOrder + 1);

    // This canvas lies under the mask's own root, so it is accepted. Its order goes two above the
    // mask's, and the graphic below it takes the masked material.
    SceneObject& nested = world.gui.Object("Nested", &canvas);
    nested.Add<engine::ui::UiRect>();
    auto& inner = nested.Add<engine::ui::Canvas>();
    auto& graphic = world.gui.Object("Graphic", &nested).Add<engine::ui::UiGraphic>();
    mask.Mask(inner);
    EXPECT_EQ(inner.sortingOrder, mask.sortingOrder + 2);
    EXPECT_EQ(graphic.material, mask.maskedMaterial());

    // Created without a parent, so this canvas is its own root and does not share the mask's.
    SceneObject& otherRoot = world.gui.Object("Other root");
    auto& foreign = otherRoot.Add<engine::ui::Canvas>();
    // Caught by hand because the message is compared as well as the type. Reaching the line after
    // Mask counts as a failure.
    try {
        mask.Mask(foreign);
        ADD_FAILURE() << "masking a canvas under another root";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Can't mask this canvas");
    }

    // Nothing draws with the mask's material once it is gone.
    world.gui.host().Table().DestroyNow(&mask);
    // The mask was destroyed on the spot, with no frame in between, so `mask` must not be read
    // from here on. The sprite has to end up with some material, while the graphic goes back to
    // having none set.
    EXPECT_NE(copySprite->materials.front(), nullptr);
    EXPECT_EQ(graphic.material, nullptr) << "the graphic draws with its own material again";
}

TEST_F(UIBlueprintViewTest, FadingTakesHalfASecondAndMovesTheGroupsAlpha) {
    UIBlueprintView& view = View(1, 1);
    view.SetViewFromBlueprint(Template("Faded", {1, 1, 1}, {1, 1, 1}));
    float delay = 0;
    EXPECT_FLOAT_EQ(view.Fade(false, true, delay), 0.5f);
    EXPECT_FLOAT_EQ(delay, 0) << "no stagger of its own";
    // 10 frames of 0.02 s make 0.2 s of the 0.5 s fade, so alpha must lie strictly between the
    // ends, whatever the curve.
    world.Frames(10, 0.02f);
    const float midway = view.group->alpha();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    // The total is now 40 × 0.02 = 0.8 s, well past the end of the fade. The fade back in gets 30
    // × 0.02 = 0.6 s, which is also enough.
    world.Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(view.group->alpha(), 0);
    view.Fade(true, false, delay);
    world.Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(view.group->alpha(), 1);
}

TEST_F(UIBlueprintViewTest, ContainerInstanceIsNotSavedAndTheSameTemplateKeepsIt) {
    SceneObject& parent = world.gui.Object("Holder");
    BlueprintContainer holder;
    holder.container = &parent;
    SceneObject& a = Template("A", {1, 1, 1}, {1, 1, 1});
    // A non-zero offset shows whether the instance keeps the template's local position under its
    // new parent.
    a.localPosition = {3, 0, 0};
    holder.SetBlueprint(&a);
    SceneObject* instance = holder.blueprintInstance.Get();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->notSaved);
    EXPECT_EQ(instance->Parent(), &parent);
    EXPECT_FLOAT_EQ(instance->localPosition.x, 3) << "local coordinates kept";
    holder.SetBlueprint(&a);
    EXPECT_EQ(holder.blueprintInstance.Get(), instance) << "the same template keeps its instance";
    holder.SetBlueprint(nullptr);
    // The old instance is gone after this frame, and the holder's reference to it then reads as
    // null.
    world.Frames(1);
    EXPECT_EQ(holder.blueprintInstance.Get(), nullptr);
    EXPECT_TRUE(parent.Children().empty()) << "the old instance is destroyed";
}

}  // namespace
}  // namespace tamrows::client::testing
