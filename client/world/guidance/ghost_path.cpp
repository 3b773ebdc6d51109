/*
 * Turns a path of clouds into spaced dots and draws them frame by frame, with a marker over the
 * target. ShowGhostPath records the path as the active one, builds the dots, stops a running
 * drawing and hands a new GhostPathDrawing to the global routine host. That routine fixes its
 * timing in the first step, then redraws the trail until its time is up or the target is spawned
 * or gone. Two function-local statics hold the shared state: Active the cloud ids for the obstacle
 * queries, Slot the current drawing.
 */
#include "client/world/guidance/ghost_path.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/kernel/engine_seams.h"
#include "client/kernel/routine.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"
#include "client/visuals/math/world_utils.h"
#include "client/world/world_services.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/pipeline.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::client {

using engine::math::Vector3;

namespace {

// More dots than any segment of a scene needs: a broken position cannot make a trail unbounded.
constexpr std::int32_t kMaxSegmentPoints = 100000;

// The clouds of the last trail, by id in the scene they belong to: a scene unloaded since gives
// no path rather than clouds that are gone.
struct ActivePath {
    engine::core::ObjectRef<GameScene> scene;
    std::vector<CloudId> clouds;
    bool set = false;
};
ActivePath& Active() {
    static ActivePath active;
    return active;
}

class GhostPathDrawing;

// The one drawing slot: the host it runs on, its handle and the drawing while it runs.
struct DrawingSlot {
    std::weak_ptr<IRoutineHost> host;
    RoutineHandle handle = 0;
    const GhostPathDrawing* running = nullptr;
};
DrawingSlot& Slot() {
    static DrawingSlot slot;
    return slot;
}

// One drawing of a trail, stepped once a frame by the global routine host.
class GhostPathDrawing final : public IRoutine {
public:
    // Names its cloud by id, so each frame looks the cloud up again and one removed meanwhile
    // reads as absent.
    struct Point {
        Vector3 position;
        CloudId cloud = CloudId{-1};
        bool hasCloud = false;
    };

    GhostPathDrawing(std::shared_ptr<GhostPath> look, GameScene* scene, std::vector<Point> points, EntityController& target,
                     std::vector<engine::core::ObjectRef<EntityController>> others, float appearDuration)
        : look_(std::move(look)), scene_(scene), points_(std::move(points)), target_(&target), others_(std::move(others)),
          appearDuration_(appearDuration) {}
    ~GhostPathDrawing() override { Finish(); }

    bool MoveNext() override {
        if (!Step()) {
            Finish();
            return false;
        }
        return true;
    }
    RoutineYield Current() const override { return current_; }

private:
    void Finish() {
        // A replaced drawing may be destroyed after its successor took the slot; the comparison
        // keeps it from clearing the successor's entry.
        if (Slot().running == this) Slot().running = nullptr;
    }

    bool Step() {
        current_ = std::monostate{};
        if (!started_) {
            started_ = true;
            if (!Prepare()) return false;
            if (waitFirst_ > 0) {
                current_ = WaitSeconds{waitFirst_};
                return true;
            }
        } else if (drawnOnce_) {
            // Time runs only after the first drawn frame, so that frame is drawn at t_ = 0 whether
            // or not a wait came before it.
            t_ += Engine::Clock().frameDuration();
        }
        EntityController* target = target_.Get();
        if (!(t_ < fullEnd_) || target == nullptr || target->spawned()) return false;
        DrawFrame(*target);
        drawnOnce_ = true;
        return true;
    }

    bool Prepare() {
        GhostPath& look = *look_;
        // Meshes and material are stored on the shared look, so later drawings reuse them. An
        // absent sprite leaves its mesh null, and Draw then skips that part.
        if (!look.intermediatePointMesh && look.intermediatePoint) look.intermediatePointMesh = VisualUtils::GetMesh(*look.intermediatePoint, true);
        if (!look.finalPointMesh && look.finalPoint) look.finalPointMesh = VisualUtils::GetMesh(*look.finalPoint, true);
        if (!look.shadowMesh && look.shadow) look.shadowMesh = VisualUtils::GetMesh(*look.shadow, true);
        if (look.intermediatePointMesh) look.intermediatePointMesh->name = "Ghost path dot";
        if (look.finalPointMesh) look.finalPointMesh->name = "Ghost path marker";
        if (look.shadowMesh) look.shadowMesh->name = "Ghost path shadow";
        if (!look.texturedMaterial && look.material) {
            look.texturedMaterial = std::make_unique<engine::render::Material>(*look.material);
            if (look.intermediatePoint) {
                look.texturedMaterial->SetTexture(RenderSorting::Get().ShaderPropertyMainTex, look.intermediatePoint->texture);
            }
        }
        // Taken once, so the dots keep this facing even when the camera turns during the trail.
        rotation_ = WorldUtils::RotationFacingCamera();
        const float stagger = look.offsetTime * static_cast<float>(points_.size());
        visibleEnd_ = look.duration + stagger;
        fullEnd_ = look.appearTime + visibleEnd_;
        // Compares the time the trail needs to grow with the time left until the camera arrives.
        // 10 points at 0.2 s give a stagger of 2 s: with 5 s left, delay is -3 and drawing starts
        // after 3 s; with 1.5 s left it is 0.5 and the offsets start at -0.5. An arrival time
        // equal to now gives -1, a wait of one second.
        const float delay = appearDuration_ == 0 ? -1.0f : stagger - appearDuration_;
        if (delay < 0) {
            waitFirst_ = -delay;
            startOffset_ = 0;
        } else {
            // Already partly grown, so the trail completes as the camera arrives.
            startOffset_ = -delay;
            fullEnd_ += delay;
        }
        return true;
    }

    bool Accessible(const Point& point) const {
        if (!point.hasCloud) return false;
        const GameScene* scene = scene_.Get();
        const ClientCloud* cloud = scene != nullptr ? scene->clouds().GetGroup(point.cloud) : nullptr;
        return cloud != nullptr && cloud->accessible;
    }

    void DrawFrame(const EntityController& target) {
        drawn_ = 0;
        float offset = startOffset_;
        // Points run from the target outwards, so walking backwards lets the dots on the player's
        // side appear first. Index 0 is the target's own position, left to the marker below. The
        // first dot in an accessible cloud ends the walk, and dots closer to the target are then
        // not drawn either.
        for (std::size_t i = points_.size(); i-- > 1;) {
            if (Accessible(points_[i])) break;
            DrawPoint(points_[i].position, offset, false);
            offset += look_->offsetTime;
        }
        DrawPoint(target.Owner().Position(), offset, true);
        for (const auto& other : others_) {
            const EntityController* entity = other.Get();
            if (entity == nullptr || entity == &target || entity->spawned()) continue;
            offset += look_->offsetTime;
            DrawPoint(entity->Owner().Position(), offset, true);
        }
    }

    void DrawPoint(Vector3 position, float offset, bool marker) {
        const GhostPath& look = *look_;
        // Negative offsets are raised to 0, so dots due before the drawing began fade in together.
        // With a start of -0.5 and steps of 0.2, the offsets -0.5, -0.3 and -0.1 share t_ = 0, and
        // 0.1 follows.
        const float local = t_ - std::max(offset, 0.0f);
        float alpha = 1;
        float lift = 0;
        if (t_ < visibleEnd_) {
            if (local < 0) return;
            if (local < look.appearTime) {
                alpha = local / look.appearTime;
                if (!marker) lift = look.pointY.Evaluate(alpha) * look.intermediateOffsetY;
            }
        } else {
            // The fade-out runs on the common clock rather than on `local`, so the points vanish
            // together, without the stagger they came with.
            alpha = 1 - (t_ - visibleEnd_) / look.appearTime;
        }
        const engine::render::Mesh* mesh = marker ? look.finalPointMesh.get() : look.intermediatePointMesh.get();
        if (marker) {
            // The shadow is drawn at the unlifted position, so it stays put while the marker bobs.
            // Sine plus 1 keeps the marker's lift between 0 and twice finalOffsetY, 0 to 1 with
            // the default 0.5.
            Draw(look.shadowMesh.get(), position, alpha);
            lift = look.finalOffsetY * (std::sin(local * look.finalFrequencyScale) + 1);
        }
        Draw(mesh, {position.x, position.y + lift, position.z}, alpha);
    }

    void Draw(const engine::render::Mesh* mesh, Vector3 position, float alpha) {
        const engine::render::Material* material = look_->texturedMaterial.get();
        if (mesh == nullptr || material == nullptr) return;
        engine::render::PropertyBlock& block = look_->PointBlock(drawn_++);
        block.SetColor(RenderSorting::Get().ShaderPropertyColor, {1, 1, 1, alpha});
        engine::render::Draw::Mesh(*mesh, engine::math::Matrix4x4::Compose(position, rotation_, {1, 1, 1}), *material,
                                   std::max(RenderSorting::Get().RenderDefault, 0), nullptr, 0, &block);
    }

    std::shared_ptr<GhostPath> look_;
    engine::core::ObjectRef<GameScene> scene_;
    std::vector<Point> points_;
    engine::core::ObjectRef<EntityController> target_;
    std::vector<engine::core::ObjectRef<EntityController>> others_;
    float appearDuration_;
    engine::math::Quaternion rotation_{};
    float visibleEnd_ = 0, fullEnd_ = 0, startOffset_ = 0, waitFirst_ = 0, t_ = 0;
    bool started_ = false, drawnOnce_ = false;
    std::size_t drawn_ = 0;
    RoutineYield current_;
};

}  // namespace

// Each block is allocated on its own, so references handed out earlier stay valid when the vector
// grows.
engine::render::PropertyBlock& GhostPath::PointBlock(std::size_t n) {
    while (blocks_.size() <= n) blocks_.push_back(std::make_unique<engine::render::PropertyBlock>());
    return *blocks_[n];
}

std::int32_t GhostPath::NearbyRadius() {
    const std::shared_ptr<GameFeelParameters> parameters = GameFeelParameters::Instance();
    return parameters ? parameters->obstacleClearConfig.autoShowNearestObstacleRadius : 0;
}

void GhostPath::BuildGhostPathNodeSegment(std::vector<GhostPathPoint>& points, Vector3 prev, Vector3 mid, ClientCloud* cloud) {
    const Vector3 d = mid - prev;
    // A distance of 4 gives 4 / 1.53 = 2.61, rounded to 3 dots at one third, two thirds and the
    // end. Below about half the spacing the count is 0 and no dot is added. A count above the
    // limit drops the whole segment instead of shortening it.
    const std::int32_t n = korv::RoundToInt32(static_cast<double>(engine::math::Length(d)) / kPointSpacing);
    if (n <= 0 || n > kMaxSegmentPoints) return;
    for (std::int32_t k = 1; k <= n; ++k) {
        points.push_back({k == n ? mid : prev + d * (static_cast<float>(k) / static_cast<float>(n)), cloud});
    }
}

std::vector<GhostPathPoint> GhostPath::BuildTrail(const std::vector<ClientCloud*>& path, Vector3 entityPosition) {
    std::vector<GhostPathPoint> points{{entityPosition, nullptr}};
    Vector3 prev = entityPosition;
    // For clouds A, B, C the dots run from the entity to the A-B midpoint as part of A, then to
    // the B-C midpoint as part of B. A null entry cuts the trail there; fewer than two clouds
    // leave just the entity's position.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i - 1] == nullptr || path[i] == nullptr) break;
        const Vector3 mid = (path[i - 1]->worldPosition + path[i]->worldPosition) * 0.5f;
        BuildGhostPathNodeSegment(points, prev, mid, path[i - 1]);
        prev = mid;
    }
    return points;
}

void GhostPath::ShowGhostPath(const std::vector<ClientCloud*>& path, EntityController& entity,
                              std::span<EntityController* const> otherEntities, float endTime) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    ShowGhostPath(content ? content->ghostPath : nullptr, path, entity, otherEntities, endTime);
}

void GhostPath::ShowGhostPath(std::shared_ptr<GhostPath> look, const std::vector<ClientCloud*>& path, EntityController& entity,
                              std::span<EntityController* const> otherEntities, float endTime) {
    // Comes before the look and host checks, so the path becomes active for the obstacle queries
    // even when nothing can be drawn.
    SetActiveGhostPath(path, entity.scene());
    WorldServices::Current().offerNextGhostPathObstacle();
    GameScene* scene = Active().scene.Get();

    const Vector3 origin = entity.Owner().Position();
    std::vector<GhostPathDrawing::Point> points;
    for (const GhostPathPoint& point : BuildTrail(path, origin)) {
        points.push_back({point.position, point.cloud != nullptr ? point.cloud->index() : CloudId{-1}, point.cloud != nullptr});
    }
    std::vector<EntityController*> others(otherEntities.begin(), otherEntities.end());
    std::erase(others, nullptr);
    // Squared distance sorts like distance without needing a root. Nearest first sets the order in
    // which the extra markers appear, and the stable sort keeps the caller's order for ties.
    const auto squared = [origin](const EntityController* e) {
        const Vector3 d = e->Owner().Position() - origin;
        return engine::math::Dot(d, d);
    };
    std::stable_sort(others.begin(), others.end(),
                     [&](const EntityController* a, const EntityController* b) { return squared(a) < squared(b); });
    std::vector<engine::core::ObjectRef<EntityController>> otherRefs(others.begin(), others.end());

    StopDrawing();
    if (!look) return;
    const std::shared_ptr<IRoutineHost> host = Engine::GlobalRoutineHost();
    if (!host) return;
    auto routine = std::make_shared<GhostPathDrawing>(std::move(look), scene, std::move(points), entity, std::move(otherRefs),
                                                      endTime - Engine::Clock().time());
    DrawingSlot& slot = Slot();
    slot.host = host;
    // Set before StartRoutine: should the routine be stepped and end within that call, Finish must
    // find it in the slot, and a later assignment would leave a finished drawing marked as
    // running.
    slot.running = routine.get();
    slot.handle = host->StartRoutine(routine);
}

bool GhostPath::drawing() {
    DrawingSlot& slot = Slot();
    return slot.running != nullptr && !slot.host.expired();
}

void GhostPath::StopDrawing() {
    DrawingSlot& slot = Slot();
    if (const std::shared_ptr<IRoutineHost> host = slot.host.lock(); host && slot.handle != 0) host->StopRoutine(slot.handle);
    slot = {};
}

void GhostPath::Reset() {
    StopDrawing();
    Active() = {};
}

void GhostPath::SetActiveGhostPath(const std::vector<ClientCloud*>& path, GameScene* fallbackScene) {
    GameScene* scene = nullptr;
    for (const ClientCloud* cloud : path) {
        if (cloud != nullptr && cloud->clouds != nullptr) scene = cloud->clouds->scene;
    }
    if (scene == nullptr) scene = fallbackScene;
    ActivePath& active = Active();
    active.scene = scene;
    active.clouds.clear();
    for (const ClientCloud* cloud : path) {
        if (cloud != nullptr) active.clouds.push_back(cloud->index());
    }
    active.set = true;
}

std::vector<ClientCloud*> GhostPath::activeGhostPath() {
    const ActivePath& active = Active();
    std::vector<ClientCloud*> clouds;
    const GameScene* scene = active.scene.Get();
    if (!active.set || scene == nullptr) return clouds;
    for (const CloudId id : active.clouds) {
        // Ids whose cloud is no longer there are left out, so the result can be shorter than the
        // path that was set.
        if (ClientCloud* cloud = scene->clouds().GetGroup(id)) clouds.push_back(cloud);
    }
    return clouds;
}

ClientCloud* GhostPath::GetActiveGhostPathCloud(const EntityController& obstacle) {
    const std::vector<ClientCloud*> path = activeGhostPath();
    // A path that is not empty proves the scene still exists, so the scene below needs no null
    // check.
    if (path.empty()) return nullptr;
    const GameScene* scene = Active().scene.Get();
    const std::vector<ClientCloud*>* groups = scene->clouds().GetGroups(obstacle.id, true);
    // Stops before index 0, the target's own cloud, so a path of one cloud finds nothing.
    // Membership is tested before `unlocked`: the first cloud that is not unlocked is still
    // examined, but none behind it.
    for (std::size_t i = path.size(); i-- > 1;) {
        ClientCloud* cloud = path[i];
        if (groups != nullptr && std::find(groups->begin(), groups->end(), cloud) != groups->end()) return cloud;
        if (!cloud->unlocked) return nullptr;
    }
    return nullptr;
}

}  // namespace tamrows::client
