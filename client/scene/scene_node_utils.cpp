/*
 * Measures and prunes scene-object trees. CalculateBounds has Collect sort a tree's components
 * into shared lists, merges the boxes of one list through EncapsulateBounds, then caps the height.
 * The lists keep raw pointers from the last measurement, so they are meaningful only until that
 * call returns. DestroyAllChild is independent of them.
 */
#include "client/scene/scene_node_utils.h"

#include <algorithm>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"

namespace tamrows::client {

using engine::core::SceneObject;
using engine::math::Box;

namespace {

// The lists CalculateBounds refills on each call, so measuring allocates nothing once they have grown.
struct Lists {
    std::vector<const SceneObject*> stack;
    std::vector<const engine::physics::SolidShape*> colliders;
    std::vector<const engine::physics::FlatShape*> colliders2D;
    std::vector<const engine::render::Display*> renderers;
};

Lists& Shared() {
    static Lists lists;
    return lists;
}

// Walks the tree depth first with an explicit stack instead of recursion, and clears what the
// previous call left behind.
void Collect(const SceneObject& root, bool includeInactive, Lists& lists) {
    lists.colliders.clear();
    lists.colliders2D.clear();
    lists.renderers.clear();
    lists.stack.assign(1, &root);
    while (!lists.stack.empty()) {
        const SceneObject* node = lists.stack.back();
        lists.stack.pop_back();
        // Skipping a node before its children are pushed leaves out its whole subtree.
        if (!includeInactive && !node->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
            const engine::core::Component* component = node->ComponentAt(i);
            // The chain puts a component in one list at most, the first kind that matches.
            if (const auto* solid = dynamic_cast<const engine::physics::SolidShape*>(component)) {
                lists.colliders.push_back(solid);
            } else if (const auto* flat = dynamic_cast<const engine::physics::FlatShape*>(component)) {
                lists.colliders2D.push_back(flat);
            } else if (const auto* display = dynamic_cast<const engine::render::Display*>(component)) {
                lists.renderers.push_back(display);
            }
        }
        const auto& children = node->Children();
        // Children are pushed in reverse so that the first child is popped first, which keeps the
        // lists in hierarchy order.
        for (auto child = children.rbegin(); child != children.rend(); ++child) lists.stack.push_back(*child);
    }
}

template <class Shapes>
void EncloseAll(const Shapes& shapes, Box& bounds, bool& valid) {
    for (const auto* shape : shapes) SceneNodeUtils::EncapsulateBounds(bounds, valid, shape->WorldBounds());
}

}  // namespace

void SceneNodeUtils::DestroyAllChild(SceneObject& obj, const std::function<bool(SceneObject&, int)>& filter) {
    const std::vector<SceneObject*>& children = obj.Children();
    // The size becomes an int before 1 is subtracted, so an empty list starts at -1 and the loop
    // does not run; an unsigned size would wrap around.
    for (int index = static_cast<int>(children.size()) - 1; index >= 0; --index) {
        SceneObject* child = children[static_cast<std::size_t>(index)];
        // Children already dead or marked are passed over before the filter is asked, so it sees
        // only those that can still be destroyed.
        if (child == nullptr || !child->IsAlive() || child->IsMarkedForDestroy()) continue;
        if (filter && !filter(*child, index)) continue;
        engine::core::Destroy(child);
    }
}

void SceneNodeUtils::EncapsulateBounds(Box& bounds, bool& valid, const Box& other) {
    // The first box replaces the default one; merging with it instead would always pull the world
    // origin into the result.
    if (!valid) {
        bounds = other;
        valid = true;
    } else {
        bounds.Encapsulate(other);
    }
}

Box SceneNodeUtils::CalculateBounds(const SceneObject& go, float maxHeight, bool includeInvisible) {
    Box bounds{};
    bool valid = false;
    const engine::math::Vector3 p = go.Position();
    Lists& lists = Shared();
    Collect(go, includeInvisible, lists);
    if (!lists.colliders.empty()) {
        EncloseAll(lists.colliders, bounds, valid);
    } else if (!lists.colliders2D.empty()) {
        EncloseAll(lists.colliders2D, bounds, valid);
    } else {
        EncloseAll(lists.renderers, bounds, valid);
    }
    if (!valid) bounds = Box{p, {}};
    const float top = bounds.centre.y + bounds.extents.y;
    const float limit = p.y + maxHeight;
    if (top > limit) {
        const engine::math::Vector3 lo = bounds.min(), hi = bounds.max();
        // The top never drops below the bottom. With the object at y = 0 and maxHeight 2, a box
        // from 1 to 5 becomes 1 to 2, while one from 3 to 5 collapses to a flat box at 3.
        bounds = Box::FromMinMax(lo, {hi.x, std::max(limit, lo.y), hi.z});
    }
    return bounds;
}

}  // namespace tamrows::client
