/*
 * Lays out UI trees and turns them into flat lists for drawing and hit tests. UiLayout::Run does
 * the layout passes, then refreshes the enabled root canvases; a refresh walks the tree from its
 * canvas down, placing rects, sending resize notices, rebuilding dirty meshes and recording an
 * entry for each enabled graphic. DrawList builds its items from those entries. A shared version
 * count tells a canvas that its entries are stale, and Entries() then gathers them again without
 * layout. The lists hold plain pointers, so call Entries() before reading the others.
 */
#include "engine/ui/canvas.h"

#include "engine/render/pipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/platform_host.h"
#include "engine/ui/detail/plane_point.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

// The count starts at 1 while a canvas's builtVersion_ starts at 0, so a canvas that was never
// walked is stale at its first Entries().
std::uint64_t& VersionCounter() {
    static std::uint64_t version = 1;
    return version;
}

// The canvas whose draw list holds the graphics of `canvas`: itself when it is a root or sorts on
// its own, else that of its parent canvas.
const Canvas* ListOwner(const Canvas* canvas) {
    while (canvas != nullptr && !canvas->IsRoot() && !canvas->ownSorting) {
        const core::SceneObject* parent = canvas->Owner().Parent();
        canvas = parent == nullptr ? nullptr : Canvas::Find(*parent);
    }
    return canvas;
}

// Tells the resize receivers on `object` that its rect changed size.
void NotifyResized(core::SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        core::Component* component = object.ComponentAt(i);
        if (auto* receiver = dynamic_cast<RectResizeReceiver*>(component); receiver != nullptr && component->ActiveAndEnabled()) {
            core::RunLogged([&] { receiver->OnRectResized(); }, [&] { return object.Path() + ": OnRectResized"; });
        }
    }
}

// Keeps the first part of its kind an object has.
template <class T>
void TakeFirst(T*& slot, UiComponent* part) {
    if (slot == nullptr) slot = static_cast<T*>(part);
}

}  // namespace

std::uint64_t UiLayout::Version() { return VersionCounter(); }
void UiLayout::Changed() { ++VersionCounter(); }

bool UiLayout::Run() {
    const auto members = core::EnabledSet<Canvas>::Members();
    if (members.empty()) return false;
    // The layout passes first, so that the refresh places, notices and meshes what they set.
    Layout::Run();
    static std::vector<Canvas*> roots;
    roots.clear();
    for (const auto& entry : members) {
        if (entry.item->IsRoot() && entry.item->ActiveAndEnabled()) roots.push_back(entry.item);
    }
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->CreationNumber() < b->CreationNumber(); });
    // A canvas a refresh disables or destroys leaves the set; refresh only those still in it.
    const std::vector<Canvas*> order = roots;
    for (Canvas* canvas : order) {
        if (canvas->IsAlive() && canvas->ActiveAndEnabled()) canvas->Refresh();
    }
    return true;
}

Canvas* Canvas::Find(const core::SceneObject& object) {
    return object.FindInParents<Canvas>(!object.ActiveInHierarchy());
}

bool Canvas::IsRoot() const {
    // Any canvas above counts, as the test does not ask whether it is enabled.
    for (const core::SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent()) {
        if (o->Get<Canvas>() != nullptr) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const core::SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->Get<Canvas>()) root = c;
    }
    return root;
}

view::Camera* Canvas::ShownBy() const {
    const Canvas* root = RootCanvas();
    return root->mode == CanvasMode::Camera ? root->camera.Get() : nullptr;
}

int Canvas::EffectiveSortingOrder() const { return ListOwner(this)->sortingOrder; }

math::Vector2 Canvas::Size() const {
    const platform::DisplayFacts* display = view::Cameras::Display();
    // Written as a negated test so that NaN is refused along with zero and negatives; the size is
    // then zero. A 1920 x 1080 screen at factor 2 gives 960 x 540.
    if (display == nullptr || !(scaleFactor > 0)) return {};
    return {static_cast<float>(display->width) / scaleFactor, static_cast<float>(display->height) / scaleFactor};
}

void Canvas::PlaceRoot() const {
    if (!IsRoot()) return;
    core::SceneObject& object = Owner();
    math::Vector3 position;
    math::Quaternion rotation = math::Quaternion::Identity();
    float scale = scaleFactor;
    const view::Camera* shownBy = ShownBy();
    if (shownBy != nullptr && shownBy->PixelWidth() > 0 && shownBy->PixelHeight() > 0) {
        const float w = static_cast<float>(shownBy->PixelWidth()), h = static_cast<float>(shownBy->PixelHeight());
        position = shownBy->ScreenToWorld({w / 2, h / 2}, distance);
        // Measures the view's width in the world at `distance`. If 1000 pixels span 20 units and
        // the factor is 2, scale is 20 / 1000 * 2 = 0.04, and a canvas 1000 / 2 = 500 units wide
        // spans 500 * 0.04 = 20 again.
        const math::Vector3 left = shownBy->ScreenToWorld({0, h / 2}, distance);
        const math::Vector3 right = shownBy->ScreenToWorld({w, h / 2}, distance);
        // World units per screen pixel at the canvas's distance, times the scale factor.
        scale = math::Length(right - left) / w * scaleFactor;
        rotation = shownBy->Owner().Rotation();
    } else {
        // Size() is already divided by the factor, so multiplying restores pixels: 960 * 2 / 2 =
        // 960 is the middle of a 1920-pixel screen, and the canvas's lower left corner lands on
        // the world origin.
        const math::Vector2 size = Size();
        position = {size.x * scaleFactor / 2, size.y * scaleFactor / 2, 0};
    }
    // Without a parent the local pose is the world pose. Under one, its scale is divided out: 0.04
    // below a parent scaled by 2 becomes 0.02. An axis scaled by 0 keeps the undivided value.
    if (object.Parent() == nullptr) {
        object.localPosition = position;
        object.localRotation = rotation;
        object.localScale = {scale, scale, scale};
    } else {
        object.SetPosition(position);
        object.SetRotation(rotation);
        const math::Vector3 above = object.Parent()->LossyScale();
        const auto divide = [](float s, float by) { return by == 0 ? s : s / by; };
        object.localScale = {divide(scale, above.x), divide(scale, above.y), divide(scale, above.z)};
    }
}

void Canvas::Refresh() {
    // Taken before the walk, so a change made by a resize receiver during it leaves this value
    // behind and the next Entries() gathers again.
    builtVersion_ = UiLayout::Version();
    Walk(true);
}

const std::vector<Canvas::Entry>& Canvas::Entries() {
    // An inactive canvas drops its lists, so no pointers to its graphics or clips stay behind in
    // them.
    if (!ActiveAndEnabled()) {
        entries_.clear();
        clips_.clear();
        shapes_.clear();
        offPlane_.clear();
    } else if (builtVersion_ != UiLayout::Version()) {
        builtVersion_ = UiLayout::Version();
        // Gathers only: no rects are placed, no resize notices sent and no meshes rebuilt.
        Walk(false);
    }
    return entries_;
}

// Visits the tree depth first with its own stack; each Item hands the clip, group, canvas, rect
// and matrix down to a child. Only with `layout` does it change objects, beyond filling the lists.
void Canvas::Walk(bool layout) {
    entries_.clear();
    clips_.clear();
    shapes_.clear();
    offPlane_.clear();
    if (layout) PlaceRoot();
    // Read after PlaceRoot, which may move the object; the inverse would otherwise belong to the
    // old pose.
    const math::Matrix4x4 canvasToWorld = Owner().LocalToWorld();
    worldToCanvas_ = canvasToWorld.Inverse();
    // Clip chains as linked nodes: each object's chain is its nearest enabled clip above it and that clip's chain.
    struct ClipNode {
        RectClip* clip;
        int parent;
    };
    std::vector<ClipNode> chain;
    struct Item {
        core::SceneObject* object;
        UiGroup::Combined group;
        int clip;
        Canvas* canvas;            // the nearest canvas above
        bool hasParentRect;
        math::Rect parentRect;     // the rect the object is laid out in
        math::Matrix4x4 relative;  // the parent's local-to-canvas matrix
    };
    Item start{&Owner(), {}, -1, this, false, {}, math::Matrix4x4::Identity()};
    if (const core::SceneObject* parent = Owner().Parent()) {
        start.group = UiGroup::Of(*parent);
        start.hasParentRect = UiRect::LayoutRectOf(*parent, start.parentRect);
    }
    std::vector<Item> stack;
    stack.reserve(64);
    stack.push_back(start);
    int drawDepth = 0;
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        core::SceneObject& object = *item.object;
        if (!object.ActiveInHierarchy()) continue;
        const bool self = &object == &Owner();
        // The object's UI parts, the first of each kind, and its groups folded in.
        UiRect* rect = nullptr;
        Canvas* nested = self ? this : nullptr;
        UiGraphic* graphic = nullptr;
        RectClip* clip = nullptr;
        bool modifiers = false;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            UiComponent* part = UiComponent::Of(object.ComponentAt(i));
            if (part == nullptr) continue;
            switch (part->UiKind()) {
            case UiComponent::kRect: TakeFirst(rect, part); break;
            case UiComponent::kCanvas: TakeFirst(nested, part); break;
            case UiComponent::kGraphic: TakeFirst(graphic, part); break;
            case UiComponent::kClip: TakeFirst(clip, part); break;
            // The loop goes over all parts before the graphic is recorded, so a group counts for
            // its own object's graphic wherever it stands among the components.
            case UiComponent::kGroup: static_cast<UiGroup*>(part)->Fold(item.group); break;
            case UiComponent::kModifier:
                modifiers = true;
                break;
            }
        }
        if (nested != nullptr) {
            // A disabled nested canvas hides everything below it as well, since its children are
            // not pushed.
            if (!nested->enabled()) continue;
            item.canvas = nested;
        }
        const bool rootSelf = self && IsRoot();
        math::Rect ownRect;
        bool hasOwnRect = false;
        if (rootSelf) {
            const math::Vector2 size = Size();
            ownRect = {-size.x / 2, -size.y / 2, size.x, size.y};
            hasOwnRect = true;
        } else if (rect != nullptr) {
            const math::Vector2 parentSize = item.hasParentRect ? math::Vector2{item.parentRect.width, item.parentRect.height} : math::Vector2{};
            // Placing comes before `relative` is composed from the object's local pose, so a pose
            // set here is in that matrix.
            if (layout && item.hasParentRect) rect->PlaceIn(item.parentRect);
            ownRect = rect->RectIn(parentSize);
            hasOwnRect = true;
        }
        // Only a layout walk compares and stores the size, so plain gathering cannot swallow a
        // notice. The mesh is marked before the dirty test below, so an enabled graphic is rebuilt
        // in this same visit.
        if (layout && rect != nullptr && !(ownRect.width == rect->notifiedSize_.x && ownRect.height == rect->notifiedSize_.y)) {
            rect->notifiedSize_ = {ownRect.width, ownRect.height};
            if (graphic != nullptr) graphic->MarkMeshDirty();
            NotifyResized(object);
        }
        // The canvas itself is identity, so the matrices below it lead to canvas space and do not
        // depend on where the canvas stands.
        const math::Matrix4x4 relative =
            self ? math::Matrix4x4::Identity()
                 : item.relative * math::Matrix4x4::Compose(object.localPosition, object.localRotation, object.localScale);
        if (graphic != nullptr && graphic->ActiveAndEnabled()) {
            if (layout && graphic->MeshDirty()) {
                if (hasOwnRect && !rootSelf) {
                    graphic->RebuildIn(ownRect, modifiers);
                } else {
                    graphic->RebuildMesh();
                }
            }
            const auto clipBegin = static_cast<std::uint32_t>(clips_.size());
            // Flattens the chain into this entry's own slice of clips_, nearest first: for a
            // graphic inside clip B inside clip A it appends B, A, and clipCount is 2.
            for (int n = item.clip; n >= 0; n = chain[n].parent) clips_.push_back(chain[n].clip);
            Entry entry{graphic, item.canvas, item.group.alpha, item.group.blocksHits, false, clipBegin,
                        static_cast<std::uint32_t>(clips_.size()) - clipBegin, 0, drawDepth++, ownRect};
            const math::Vector2 lo = ownRect.min(), hi = ownRect.max();
            HitShape shape{{}, lo.x, lo.y, hi.x, hi.y};
            // A graphic in the canvas's plane maps canvas points to its own by a 2-D affine map.
            const math::Matrix4x4& m = relative;
            // In the plane means that local points with z = 0 keep canvas z at 0. A zero
            // determinant, as from a scale of 0, has no 2-D inverse and takes the other branch.
            const float det = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
            if (m(2, 0) == 0 && m(2, 1) == 0 && m(2, 3) == 0 && det != 0 && std::isfinite(det)) {
                entry.planar = true;
                // Inverts the 2 x 2 part, then the offset. Scale 2 with offset (10, 4) gives det
                // 4, a = d = 0.5 and constants -5 and -2, so canvas point (30, 8) maps to (10, 2).
                const float a = m(1, 1) / det, b = -m(0, 1) / det, c = -m(1, 0) / det, d = m(0, 0) / det;
                shape.toLocal[0] = a;
                shape.toLocal[1] = b;
                shape.toLocal[2] = -(a * m(0, 3) + b * m(1, 3));
                shape.toLocal[3] = c;
                shape.toLocal[4] = d;
                shape.toLocal[5] = -(c * m(0, 3) + d * m(1, 3));
            } else {
                entry.offPlane = static_cast<std::uint32_t>(offPlane_.size());
                offPlane_.push_back((canvasToWorld * relative).Inverse());
            }
            // Pushed together, so the same index in entries_ and shapes_ is the same graphic.
            entries_.push_back(entry);
            shapes_.push_back(shape);
        }
        int childClip = item.clip;
        // The clip applies to children only; this object's entry was recorded with item.clip. A
        // rect is required because DrawList reads the clip's UiRect without a null test.
        if (clip != nullptr && clip->enabled() && rect != nullptr) {
            chain.push_back({clip, item.clip});
            childClip = static_cast<int>(chain.size()) - 1;
        }
        const auto& children = object.Children();
        // Pushed last child first so that the first is popped first: a parent comes before its
        // children in draw order, and later siblings come after earlier ones and their subtrees.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back({*it, item.group, childClip, item.canvas, hasOwnRect, ownRect, relative});
        }
    }
}

std::vector<UiDrawItem> Canvas::DrawList() {
    std::vector<UiDrawItem> list;
    const std::vector<Entry>& entries = Entries();
    const math::Matrix4x4 worldToCanvas = Owner().LocalToWorld().Inverse();
    for (const Entry& entry : entries) {
        // The entries also hold graphics of nested canvases that sort on their own; those belong
        // to the lists of these canvases.
        if (ListOwner(entry.canvas) != this || !entry.graphic->ActiveAndEnabled()) continue;
        UiGraphic& graphic = *entry.graphic;
        UiDrawItem item;
        item.graphic = &graphic;
        item.texture = &graphic.DrawnTexture();
        const math::Matrix4x4 toWorld = graphic.Owner().LocalToWorld();
        const UiMeshBuilder& mesh = graphic.Mesh();
        item.vertices.reserve(mesh.vertices.size());
        for (UiVertex v : mesh.vertices) {
            v.position = toWorld.MapPoint(v.position);
            if (entry.alpha != 1) {
                // Clamped so that the product fits a byte, then rounded to nearest: 0.5 * 255 =
                // 127.5 becomes 128 in the default rounding mode.
                v.color.a = static_cast<std::uint8_t>(std::nearbyint(std::clamp(entry.alpha, 0.0f, 1.0f) * v.color.a));
            }
            item.vertices.push_back(v);
        }
        item.triangles = mesh.triangles;
        if (graphic.maskable) {
            for (std::uint32_t i = 0; i < entry.clipCount; ++i) {
                const RectClip* clip = clips_[entry.clipBegin + i];
                if (!clip->ActiveAndEnabled()) continue;
                math::Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
                // The clip's rect as the walk placed it, in the canvas's space.
                const math::Rect r = clip->Get<UiRect>()->rect();
                const math::Matrix4x4 clipToCanvas = worldToCanvas * clip->Owner().LocalToWorld();
                // Any corner of a turned clip can be its extreme, so all four are mapped; the
                // result is the upright box around it in canvas space.
                for (const math::Vector2 corner : {r.min(), r.max(), math::Vector2{r.x, r.y + r.height}, math::Vector2{r.x + r.width, r.y}}) {
                    const math::Vector3 p = clipToCanvas.MapPoint({corner.x, corner.y, 0});
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                }
                if (item.clipped) {
                    const math::Vector2 a = item.clipRect.min(), b = item.clipRect.max();
                    // Nested clips intersect. If they do not overlap, say x from 0 to 10 and from
                    // 20 to 30, lo is 20 and hi is 10; the width is then held at 0 and the clip
                    // rect is empty.
                    lo = {std::max(lo.x, a.x), std::max(lo.y, a.y)};
                    hi = {std::min(hi.x, b.x), std::min(hi.y, b.y)};
                }
                item.clipped = true;
                item.clipRect = {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
            }
        }
        list.push_back(std::move(item));
    }
    return list;
}

void Canvas::OnEnabled() {
    // Joined first, so the canvas is already in the set that Run reads when the others are woken.
    member_.Join(*this);
    UiLayoutAttachment::WakeAll();
    render::Rendering::WakeCurrent();
    UiLayout::Changed();
}

void Canvas::OnDisabled() {
    member_.Leave();
    UiLayout::Changed();
}

std::optional<math::Vector2> ScreenToLocal(const UiRect& rect, math::Vector2 screen, const view::Camera* camera) {
    math::Vector3 world;
    return detail::PlanePoint(rect.Owner().LocalToWorld().Inverse(), screen, camera, world);
}

std::optional<math::Vector3> ScreenToWorldInRect(const UiRect& rect, math::Vector2 screen, const view::Camera* camera) {
    math::Vector3 world;
    if (!detail::PlanePoint(rect.Owner().LocalToWorld().Inverse(), screen, camera, world)) return std::nullopt;
    return world;
}

bool RectContainsScreenPoint(const UiRect& rect, math::Vector2 screen, const view::Camera* camera) {
    const auto local = ScreenToLocal(rect, screen, camera);
    return local.has_value() && rect.rect().Contains(*local);
}

}  // namespace engine::ui
