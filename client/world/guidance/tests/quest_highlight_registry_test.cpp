/*
 * Checks that the quest highlight registry keeps one marker per scene object, and when it makes,
 * shares and removes that marker. HighlightWorld loads the Home scene and supplies a marker
 * template and a recording arrow function through global services. The tests add highlights by a
 * single reference or through a step's Targets, then ask Marker and size what the registry holds.
 * After a disposal or removal they run frames before checking that the marker object is gone.
 */
#include "client/world/guidance/quest_highlight_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "engine/core/object_table.h"
#include "shared/configs/live/expeditions/node_interfaces.h"

namespace tamrows::client {
namespace {

using configs::SceneIdRef;
using engine::core::ObjectRef;
using engine::core::SceneObject;
using engine::math::Vector3;

// A step pointing at scene objects: its references, the ids it no longer treats as active and how
// it highlights.
class Targets final : public configs::IExpeditionTargetSceneObjects {
public:
    std::vector<SceneIdRef> refs;
    std::set<SceneId> inactive;
    configs::HighlightType type = configs::HighlightType::Default;

    std::vector<SceneIdRef> sceneRefs() const override { return refs; }
    configs::HighlightType TargetHighlightType() const override { return type; }
    // Only the id is compared, so an id listed in inactive switches off a reference to it
    // whichever scene that names.
    bool IsReferencedObjectActive(const SceneIdRef& reference) const override { return !inactive.contains(reference.id); }
};

// The "Home" scene loaded as the current scene, a global content whose quest highlight template
// ("Marker") is at hand, and tutorial arrows recorded.
class HighlightWorld {
public:
    HighlightWorld() {
        templ.SetActive(false);
        auto [loaded, raw] = w.world.Run(w.world.controller->LoadScene(testing::World::Scene(testing::World::kHomeGuid), nullptr, nullptr, ""));
        scene = loaded;
        auto content = std::make_shared<GlobalContent>();
        content->questHighlight = ObjectTemplateReference(korv::Guid::Parse("00000000-0000-0000-0000-000000000f30"));
        // The loader answers with the template whatever guid or type is asked for, so the
        // reference set above needs no real asset behind it.
        AssetLoading::SetLoader([this](const korv::Guid&, std::type_index, bool) {
            // The aliasing constructor pairs an empty owner with the address of templ, which gives
            // a shared_ptr that never deletes. The template belongs to the object table, so an
            // owning pointer would destroy it behind the table's back.
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &templ));
        });
        GlobalContent::Install(content);
        overlay = &w.world.table().Create("Overlay canvas");
        w.screens->overayCanvas = overlay;
        WorldServices::Current().createArrowInstance = [this](SceneObject& target, float angle, SceneObject* parent, bool hand) {
            // The text tells parent and turn apart: an arrow at angle 0 without a hand, made under
            // the overlay for target 1, reads "Target 1 on the overlay".
            arrows.push_back(target.name + (parent == overlay ? " on the overlay" : " elsewhere") + (angle == 0 && !hand ? "" : " turned"));
            return &w.world.table().Create("Arrow", parent);
        };
    }
    // The content and the loader are global, and the loader captures this fixture, so both are
    // cleared before the fixture goes.
    ~HighlightWorld() {
        GlobalContent::Install(nullptr);
        AssetLoading::SetLoader({});
    }

    // An attached entity of the scene with `id` at (10, 0, 0), its UI pivot 2 above it.
    EntityController& Target(SceneId id, bool highlightPoint = false) {
        SceneObject& object = w.world.table().Create("Target " + std::to_string(static_cast<int>(id)), &scene->Owner());
        object.localPosition = {10, 0, 0};
        EntityAdvancedSettings& settings = object.Add<EntityAdvancedSettings>();
        settings.tooltipPosition = {0, 2, 0};
        // The UI pivot is set in either case, so a marker at (1, 1, 0) shows that the interaction
        // point wins over it.
        if (highlightPoint) settings.interactionPoints = {{"highlight", {1, 1, 0}}};
        EntityController& entity = object.Add<EntityController>();
        // References name the entity by this id, so it is set before the entity is attached.
        entity.id = id;
        scene->AttachEntity(&entity);
        return entity;
    }
    SceneIdRef Ref(SceneId id) const { return SceneIdRef(w.world.home, static_cast<std::int32_t>(id)); }
    QuestHighlightRegistry& registry() { return scene->highlightRegistry(); }

    // Declared first because templ and the scene come from its table. Members are destroyed in
    // reverse order, so it also outlives the others.
    testing::EntityWorld w;
    SceneObject& templ = w.world.table().Create("Marker");
    GameScene* scene = nullptr;
    SceneObject* overlay = nullptr;
    std::vector<std::string> arrows;
};

TEST(QuestHighlightRegistry, TheMarkerSitsAtTheHighlightPointOrTheUiPivot) {
    struct Case {
        std::string name;
        bool highlightPoint;
        Vector3 local;
    };
    const std::vector<Case> cases = {
        {"An object with an interaction point named \"highlight\" gets its marker at that point", true, {1, 1, 0}},
        {"one without gets it at its UI pivot", false, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HighlightWorld h;
        EntityController& target = h.Target(SceneId{4}, c.highlightPoint);
        (void)h.registry().AddHighlight(h.Ref(SceneId{4}));
        SceneObject* marker = h.registry().Marker(h.Ref(SceneId{4}));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->name, "Marker");
        // The marker is a copy that bears the template's name, never the template itself, which
        // has to remain for later markers.
        EXPECT_NE(marker, &h.templ);
        EXPECT_EQ(marker->Parent(), &target.Owner()) << "it moves and dies with the object";
        // The position is relative to the target: the point (1, 1, 0) on an object at (10, 0, 0)
        // lies at (11, 1, 0) in the space of that object's parent.
        EXPECT_NEAR(marker->localPosition.x, c.local.x, 1e-5f);
        EXPECT_NEAR(marker->localPosition.y, c.local.y, 1e-5f);
        EXPECT_NEAR(marker->localPosition.z, c.local.z, 1e-5f);
    }
}

TEST(QuestHighlightRegistry, HandlesShareOneMarkerAndTheFirstDisposalRemovesIt) {
    HighlightWorld h;
    EntityController& target = h.Target(SceneId{4});
    QuestHighlightRegistry::ActiveHighlight first = h.registry().AddHighlight(h.Ref(SceneId{4}));
    // An ObjectRef tests false once its object is destroyed, so it can still be asked after the
    // removal, when a plain pointer would dangle.
    const ObjectRef<SceneObject> marker(h.registry().Marker(h.Ref(SceneId{4})));
    QuestHighlightRegistry::ActiveHighlight second = h.registry().AddHighlight(h.Ref(SceneId{4}));
    EXPECT_EQ(h.registry().Marker(h.Ref(SceneId{4})), marker.Get()) << "one marker per object";
    EXPECT_EQ(target.Owner().Children().size(), 1u);

    first.Dispose();
    h.w.world.Frames();
    EXPECT_FALSE(marker) << "the first disposal removes the marker";
    EXPECT_EQ(h.registry().size(), 0u);
    // The first disposal already took the shared entry, so this one finds nothing to remove and
    // the size stays 0.
    second.Dispose();
    h.w.world.Frames();
    EXPECT_EQ(h.registry().size(), 0u);

    // An object not in the scene gets no marker; its handle's disposal does nothing.
    QuestHighlightRegistry::ActiveHighlight missing = h.registry().AddHighlight(h.Ref(SceneId{99}));
    EXPECT_EQ(h.registry().size(), 0u);
    missing.Dispose();

    // A handle outliving its registry does nothing.
    QuestHighlightRegistry::ActiveHighlight orphan;
    {
        // This registry is owned by the block alone and dies at its closing brace. The handle
        // outlives it, so the disposal afterwards has to manage without a registry.
        auto registry = std::make_shared<QuestHighlightRegistry>();
        orphan = registry->AddHighlight(h.Ref(SceneId{4}));
        EXPECT_NE(registry->Marker(h.Ref(SceneId{4})), nullptr);
    }
    orphan.Dispose();
}

TEST(QuestHighlightRegistry, AMarkerThatDiedIsMadeAgainWhenItsReferenceIsAdded) {
    HighlightWorld h;
    h.Target(SceneId{4});
    (void)h.registry().AddHighlight(h.Ref(SceneId{4}));
    SceneObject* dead = h.registry().Marker(h.Ref(SceneId{4}));
    ASSERT_NE(dead, nullptr);
    // Destroys the marker without going through the registry, which keeps the entry with a dead
    // reference in it.
    h.w.world.table().DestroyNow(dead);
    h.registry().RemoveHighlight(h.Ref(SceneId{4}));
    EXPECT_EQ(h.registry().size(), 1u) << "an entry whose marker is gone is left by a removal";
    (void)h.registry().AddHighlight(h.Ref(SceneId{4}));
    EXPECT_NE(h.registry().Marker(h.Ref(SceneId{4})), nullptr) << "but counts as absent when added again";
}

TEST(QuestHighlightRegistry, AStepsTargetsAreMarkedUpdatedAndRemoved) {
    HighlightWorld h;
    Targets targets;
    for (int id : {1, 2, 3}) {
        h.Target(SceneId{id});
        targets.refs.push_back(h.Ref(SceneId{id}));
    }
    targets.inactive = {SceneId{3}};
    h.registry().AddHighlight(targets);
    EXPECT_NE(h.registry().Marker(h.Ref(SceneId{1})), nullptr);
    EXPECT_NE(h.registry().Marker(h.Ref(SceneId{2})), nullptr);
    EXPECT_EQ(h.registry().Marker(h.Ref(SceneId{3})), nullptr) << "a target no longer active gets none";

    targets.inactive = {};
    // Adding the same step again gives target 3 the marker it was refused while inactive.
    h.registry().AddHighlight(targets);
    const ObjectRef<SceneObject> first(h.registry().Marker(h.Ref(SceneId{1}))), second(h.registry().Marker(h.Ref(SceneId{2}))),
        third(h.registry().Marker(h.Ref(SceneId{3})));
    ASSERT_TRUE(third);

    // With three targets of which the second stops being active, only its marker goes.
    targets.inactive = {SceneId{2}};
    // The update asks each target anew whether it is active, so the entries drop from 3 to 2.
    h.registry().UpdateHighlight(targets);
    h.w.world.Frames();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(h.registry().size(), 2u);

    // The step still names all three references although target 2 has no marker any more, so the
    // removal meets one reference without an entry.
    h.registry().RemoveHighlight(targets);
    h.w.world.Frames();
    EXPECT_FALSE(first);
    EXPECT_FALSE(third);
    EXPECT_EQ(h.registry().size(), 0u);

    // An arrow step asks the tutorial for arrows on the overlay canvas.
    targets.type = configs::HighlightType::Arrow;
    // Id 2 is still inactive, so arrows are made for 1 and 3 only, in the order of refs.
    h.registry().AddHighlight(targets);
    EXPECT_EQ(h.arrows, (std::vector<std::string>{"Target 1 on the overlay", "Target 3 on the overlay"}));
    SceneObject* arrow = h.registry().Marker(h.Ref(SceneId{1}));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->Parent(), h.overlay);
}

TEST(QuestHighlightRegistry, WithoutATemplateOrATutorialNoMarkerIsMade) {
    HighlightWorld h;
    h.Target(SceneId{4});
    GlobalContent::Install(nullptr);
    // Puts the function of a default-built WorldServices in place of the recording one. The target
    // itself exists, so the missing marker comes from the missing services.
    WorldServices::Current().createArrowInstance = WorldServices().createArrowInstance;
    QuestHighlightRegistry::ActiveHighlight highlight = h.registry().AddHighlight(h.Ref(SceneId{4}));
    QuestHighlightRegistry::ActiveHighlight arrow = h.registry().AddArrowHighlight(h.Ref(SceneId{4}));
    EXPECT_EQ(h.registry().size(), 0u);
    // Neither handle has an entry behind it, and disposing of them must still work.
    highlight.Dispose();
    arrow.Dispose();
}

}  // namespace
}  // namespace tamrows::client
