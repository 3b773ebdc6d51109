/*
 * Sizes and places rects by their layout components. A change marks the topmost rect of its chain
 * of groups; Layout::Run finds further changes by comparing snapshots, then runs, per marked root,
 * the input pass (children report sizes upward) and the set pass (parents place children), first
 * horizontally and then vertically. Marked roots, plans and drive markers hold bare rect
 * addresses, so a rect must go through Layout::Forget before it goes away. Slots, plans and roots
 * found once hold only for the tree version they were made at; groups also keep their children's
 * sizes, which hints patch in place.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/require.h"

namespace engine::ui {
namespace {

int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
// Bit for bit: a value that is not a number is the same while its bits are.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
float& At(math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
float At(const math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
const char* Name(Axis axis) { return axis == Axis::Horizontal ? "horizontal" : "vertical"; }

std::vector<DriveMarkers*>& AllMarkers() {
    static std::vector<DriveMarkers*> markers;
    return markers;
}

}  // namespace

namespace {

// `roots` keeps the order of marking and `known` answers whether a root is already there. Both
// hold the same rects, so every change must be made to both.
struct PendingSet {
    std::vector<UiRect*> roots;
    std::unordered_set<const UiRect*> known;
};
PendingSet& PendingRoots() {
    static PendingSet pending;
    return pending;
}

bool HasEnabledGroup(const core::SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const core::Component* c = object.ComponentAt(i);
        if (dynamic_cast<const LayoutGroupBase*>(c) != nullptr && c->ActiveAndEnabled()) return true;
    }
    return false;
}

// Names the object and axis, then ends the program. The abort keeps the noreturn promise should
// Require return, and the function stays out of line so that hot loops carry only the test.
[[noreturn, gnu::noinline, gnu::cold]] void StopNotFinite(const core::SceneObject& object, Axis axis) {
    const std::string message = "Layout of " + object.Path() + ": a " + Name(axis) + " layout size is not a finite number";
    core::Require(false, message.c_str());
    std::abort();
}

inline void CheckFinite(float value, const core::SceneObject& object, Axis axis) {
    if (!std::isfinite(value)) [[unlikely]] StopNotFinite(object, axis);
}

// The receivers under one root in the order of its passes, as the tree was when gathered.
struct Plan {
    std::uint64_t treeVersion = 0;
    // Children first is the reverse of this order. Hints are left out: their input pass does nothing.
    std::vector<std::pair<core::Component*, LayoutInput*>> inputs;
    std::vector<std::pair<core::Component*, LayoutController*>> controllers;
};

// Plans stay until Layout::Forget erases them by the root's address; a rect made later at that
// address would otherwise find an old plan.
std::unordered_map<const UiRect*, Plan>& Plans() {
    static std::unordered_map<const UiRect*, Plan> plans;
    return plans;
}

// The receivers under `root` (its active objects pre-order), gathered again once the tree changed.
const Plan& PlanOf(const UiRect& root) {
    Plan& plan = Plans()[&root];
    if (plan.treeVersion == core::SceneObject::TreeVersion()) return plan;
    plan.treeVersion = core::SceneObject::TreeVersion();
    plan.inputs.clear();
    plan.controllers.clear();
    std::vector<core::SceneObject*> stack{&root.Owner()};
    while (!stack.empty()) {
        core::SceneObject* o = stack.back();
        stack.pop_back();
        // An inactive object takes its whole subtree out of the plan, as its children are never
        // pushed.
        if (!o->ActiveInHierarchy()) continue;
        // On one object the controllers that size the object itself run before the groups that
        // place its children inside it.
        const std::size_t groupsFrom = plan.controllers.size();
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            core::Component* c = o->ComponentAt(i);
            if (auto* input = dynamic_cast<LayoutInput*>(c); input != nullptr && dynamic_cast<LayoutHints*>(c) == nullptr) {
                plan.inputs.emplace_back(c, input);
            }
            if (auto* controller = dynamic_cast<LayoutController*>(c)) plan.controllers.emplace_back(c, controller);
        }
        // Only this object's own entries are reordered, and both halves keep their component
        // order. FitToContent then sets the object's size before a group on the same object reads
        // it to place the children.
        std::stable_partition(plan.controllers.begin() + static_cast<std::ptrdiff_t>(groupsFrom), plan.controllers.end(),
                              [](const auto& entry) { return dynamic_cast<LayoutGroupBase*>(entry.first) == nullptr; });
        const auto& children = o->Children();
        // Pushed last to first, so the first child is popped first and its subtree is finished
        // before the second child: root, A, A's children, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return plan;
}

// The input pass of `axis` children first, then its set pass parents first, over the active
// objects under `root`.
void RunPasses(const UiRect& root) {
    // A copy: a receiver may change the tree, and with it the root's plan.
    const Plan plan = PlanOf(root);
    const auto& inputs = plan.inputs;
    const auto& controllers = plan.controllers;
    // The horizontal axis is finished, placing included, before the vertical input pass starts, so
    // a height may depend on the width just set.
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        // Backwards through the pre-order list each child comes before its parent: root, A, B runs
        // as B, A, root. A group can thus add up sizes its children have already computed.
        for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
            // Checked at the call, as an earlier receiver may have destroyed or disabled this one
            // since the plan was copied.
            if (!it->first->IsAlive() || !it->first->ActiveAndEnabled()) continue;
            LayoutInput* input = it->second;
            core::Component* c = it->first;
            core::RunLogged([&] { input->CalculateInput(axis); }, [&] { return c->Owner().Path() + ": CalculateInput"; });
        }
        for (const auto& entry : controllers) {
            core::Component* c = entry.first;
            LayoutController* controller = entry.second;
            if (!c->IsAlive() || !c->ActiveAndEnabled()) continue;
            core::RunLogged([&] { controller->SetLayout(axis); }, [&] { return c->Owner().Path() + ": SetLayout"; });
        }
    }
}

// Takes, per value, the input of the highest priority that gives it (a tie: the largest).
class SizeVote {
public:
    SizeVote(const core::SceneObject& object, Axis axis) : object_(object), axis_(axis) {}
    // A negative value means not given, and each of the three is voted on alone. With priority 1
    // giving min 10 and preferred -1, and priority 0 giving min 50 and preferred 80, the result is
    // min 10, preferred 80.
    void Add(const LayoutSizes& s, int priority) {
        const float v[3] = {s.min, s.preferred, s.flexible};
        for (int k = 0; k < 3; ++k) {
            CheckFinite(v[k], object_, axis_);
            if (v[k] < 0) continue;
            // `best_` starts at 0, so without the `given_` test an input of negative priority
            // could not win even when it is the only one.
            if (!given_[k] || priority > best_[k]) {
                value_[k] = v[k];
                best_[k] = priority;
                given_[k] = true;
            } else if (priority == best_[k]) {
                value_[k] = std::max(value_[k], v[k]);
            }
        }
    }
    // None gives 0; preferred is at least min.
    LayoutSizes Result() const {
        LayoutSizes out;
        out.min = given_[0] ? value_[0] : 0;
        out.preferred = std::max(out.min, given_[1] ? value_[1] : 0);
        out.flexible = given_[2] ? value_[2] : 0;
        return out;
    }

private:
    const core::SceneObject& object_;
    Axis axis_;
    float value_[3] = {-1, -1, -1};
    int best_[3] = {0, 0, 0};
    bool given_[3] = {false, false, false};
};

int Depth(const core::SceneObject& object) {
    int depth = 0;
    for (const core::SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) ++depth;
    return depth;
}

}  // namespace

// ---- DriveMarkers ----

DriveMarkers::DriveMarkers() { AllMarkers().push_back(this); }

DriveMarkers::~DriveMarkers() {
    auto& all = AllMarkers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void DriveMarkers::Drive(const UiRect& rect, std::uint32_t fields) { driven_[&rect] |= fields; }

std::uint32_t DriveMarkers::DrivenOf(const UiRect& rect) {
    std::uint32_t fields = 0;
    for (const DriveMarkers* markers : AllMarkers()) {
        if (const auto it = markers->driven_.find(&rect); it != markers->driven_.end()) fields |= it->second;
    }
    return fields;
}

// ---- LayoutComponent ----

void LayoutComponent::OnEnabled() {
    member_.Join(*this);
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

void LayoutComponent::OnDisabled() {
    member_.Leave();
    markers_.Clear();
    last_.clear();
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

void LayoutComponent::Snapshot(std::vector<float>& out) const {
    if (const UiRect* rect = Get<UiRect>()) {
        const math::Rect r = rect->rect();
        out.push_back(r.width);
        out.push_back(r.height);
    }
}

void LayoutComponent::MarkChanged() {
    static std::vector<float> now;
    for (const auto& entry : core::EnabledSet<LayoutComponent>::Members()) {
        LayoutComponent& component = *entry.item;
        now.clear();
        component.Snapshot(now);
        // A NaN never equals itself, so a component whose snapshot holds one is marked at each
        // check.
        if (now == component.last_) continue;
        component.last_ = now;
        if (const UiRect* rect = component.Get<UiRect>()) Layout::MarkForRebuild(*rect);
    }
}

// ---- LayoutHints ----

// The hints are not among the components checked for changes: their setters tell.
void LayoutHints::OnEnabled() {
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

void LayoutHints::OnDisabled() {
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

namespace {

// Sets `field` to `value` and tells whether that changed it bit for bit.
bool Assign(math::Vector2& field, math::Vector2 value) {
    if (Same(field.x, value.x) && Same(field.y, value.y)) return false;
    field = value;
    return true;
}

}  // namespace

void LayoutHints::SetIgnoreLayout(bool ignore) {
    if (ignore == ignoreLayout_) return;
    ignoreLayout_ = ignore;
    // The set of children laid out differs now, which patching one entry of a group's lists cannot
    // express.
    Changed(true);
}

void LayoutHints::SetMin(math::Vector2 min) {
    if (Assign(min_, min)) Changed(false);
}

void LayoutHints::SetPreferred(math::Vector2 preferred) {
    if (Assign(preferred_, preferred)) Changed(false);
}

void LayoutHints::SetFlexible(math::Vector2 flexible) {
    if (Assign(flexible_, flexible)) Changed(false);
}

void LayoutHints::SetPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    // The groups keep copies only of hints that are their object's one input, where the priority
    // does not matter; the root is marked all the same.
    Changed(false);
}

// Passes a change on twice: into the size lists of the parent's groups, so they need not be
// collected again, and to the root's mark, so that the next Run lays it out.
void LayoutHints::Changed(bool ignoreChanged) {
    // Disabled hints give nothing; enabling them marks the root.
    if (!ActiveAndEnabled()) return;
    // Only groups whose slots are of the tree as it is keep copies, and those noted themselves.
    const std::uint64_t version = core::SceneObject::TreeVersion();
    // Slots() wrote these fields: one group noted the hints at this tree version, so it is reached
    // without a search.
    if (slotsVersion_ == version && !moreGroups_ && group_ != nullptr) {
        group_->HintsChanged(*this, ignoreChanged);
    } else if (slotsVersion_ == version) {
        core::SceneObject& parent = *Owner().Parent();
        for (std::size_t i = 0; i < parent.ComponentCount(); ++i) {
            if (auto* group = dynamic_cast<LayoutGroupBase*>(parent.ComponentAt(i))) group->HintsChanged(*this, ignoreChanged);
        }
    }
    // The climb to the root is made once per tree version, so a run of setter calls costs it only
    // once. Without a UiRect there is no root to mark.
    if (rootVersion_ != version) {
        const UiRect* rect = Get<UiRect>();
        root_ = rect != nullptr ? Layout::RootOf(*rect) : nullptr;
        rootVersion_ = version;
    }
    if (root_ != nullptr) Layout::MarkRoot(root_);
}

LayoutSizes LayoutHints::Sizes(Axis axis) const { return {At(min_, axis), At(preferred_, axis), At(flexible_, axis)}; }

// ---- LayoutGroupBase ----

void LayoutGroupBase::Snapshot(std::vector<float>& out) const {
    LayoutComponent::Snapshot(out);
    // Called for `childCount_` and `activeCount_`, which it renews when the tree changed; reading
    // them without it could give old counts.
    Slots();
    out.insert(out.end(), {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment),
                           static_cast<float>(childCount_), static_cast<float>(activeCount_)});
}

// Gathers the active children with a UiRect, once per tree version. The inputs of all children sit
// in one flat list and each slot holds its range: a child with two inputs and then one with a
// single input get 0 to 2 and 2 to 3.
std::vector<LayoutGroupBase::ChildSlot>& LayoutGroupBase::Slots() const {
    if (slotsVersion_ == core::SceneObject::TreeVersion()) return slots_;
    slotsVersion_ = core::SceneObject::TreeVersion();
    slots_.clear();
    slotInputs_.clear();
    slotsPlain_ = true;
    childCount_ = Owner().Children().size();
    activeCount_ = 0;
    for (core::SceneObject* child : Owner().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        ++activeCount_;
        UiRect* rect = child->Get<UiRect>();
        if (rect == nullptr) continue;
        ChildSlot slot{rect, nullptr, static_cast<std::uint32_t>(slotInputs_.size()), 0, 0};
        for (std::size_t i = 0; i < child->ComponentCount(); ++i) {
            const core::Component* c = child->ComponentAt(i);
            const auto* input = dynamic_cast<const LayoutInput*>(c);
            if (input != nullptr && c->ActiveAndEnabled()) slotInputs_.emplace_back(c, input);
        }
        slot.inputsEnd = static_cast<std::uint32_t>(slotInputs_.size());
        // Lone hints can be read straight from their fields, without virtual calls or a vote, and
        // can report changes to the group.
        if (slot.inputsEnd == slot.inputsBegin + 1) {
            if (auto* hints = const_cast<LayoutHints*>(dynamic_cast<const LayoutHints*>(slotInputs_.back().first))) {
                // The first group to note the hints at this version becomes their `group_`; a
                // second group on the same object only sets `moreGroups_`. One `slotIndex_` serves
                // both, because both walk the same children in the same order.
                if (hints->slotsVersion_ != slotsVersion_) {
                    hints->slotsVersion_ = slotsVersion_;
                    hints->slotIndex_ = slots_.size();
                    hints->group_ = const_cast<LayoutGroupBase*>(this);
                    hints->moreGroups_ = false;
                } else if (hints->group_ != this) {
                    hints->moreGroups_ = true;
                }
                slot.hints = hints;
            }
        }
        // True while each child has either lone hints or no inputs at all; one child with anything
        // else sends LaidOut to the slower path.
        slotsPlain_ = slotsPlain_ && (slot.hints != nullptr || slot.inputsEnd == slot.inputsBegin);
        slots_.push_back(slot);
    }
    return slots_;
}

bool LayoutGroupBase::Ignored(const ChildSlot& slot) const {
    if (slot.hints != nullptr) return slot.hints->ignoreLayout_;
    for (std::uint32_t i = slot.inputsBegin; i < slot.inputsEnd; ++i) {
        if (slotInputs_[i].second->IgnoresLayout()) return true;
    }
    return false;
}

std::vector<UiRect*> LayoutGroupBase::LaidOutChildren() const {
    std::vector<UiRect*> children;
    for (const ChildSlot& slot : Slots()) {
        if (!Ignored(slot)) children.push_back(slot.rect);
    }
    return children;
}

namespace {

// Places `child` along `axis` at `position` from its parent's top-left edge with `size`.
inline void PlaceAlong(UiRect& child, Axis axis, float position, float size) {
    if (!std::isfinite(position) || !std::isfinite(size)) [[unlikely]] StopNotFinite(child.Owner(), axis);
    size = std::max(0.0f, size);
    if (axis == Axis::Horizontal) {
        // With both anchors on the parent's left edge, sizeDelta is the width itself and the
        // position counts from that edge: position 10, size 100 and pivot 0.5 give x = 60.
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        // Anchored to the top edge with y pointing up, so distances down are negative: position
        // 10, size 40 and pivot 0.5 give y = -30.
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
    }
}

// Must name exactly the fields that PlaceAlong and Put write; the pivot is only read and stays
// free.
std::uint32_t FieldsAlong(Axis axis) {
    return axis == Axis::Horizontal ? kDriveAnchorsX | kDriveAnchoredX | kDriveSizeX : kDriveAnchorsY | kDriveAnchoredY | kDriveSizeY;
}

}  // namespace

void LayoutGroupBase::SetChildAlongAxis(UiRect& child, Axis axis, float position, float size) {
    PlaceAlong(child, axis, position, size);
    markers_.Drive(child, FieldsAlong(axis));
}

// Marks the children once per axis and list instead of on each layout. LaidOut and KeepLists reset
// `driven` when the children may differ.
void LayoutGroupBase::DriveLaidOut(Axis axis) {
    // A different generation means the marks recorded in `driven` may no longer be there, so both
    // axes are marked again.
    if (drivenMarkers_ != markers_.Generation()) {
        laidOut_.driven = 0;
        drivenMarkers_ = markers_.Generation();
    }
    const auto bit = static_cast<std::uint8_t>(1u << Index(axis));
    if ((laidOut_.driven & bit) != 0) return;
    for (const UiRect* rect : laidOut_.rects) markers_.Drive(*rect, FieldsAlong(axis));
    laidOut_.driven |= bit;
    drivenMarkers_ = markers_.Generation();
}

float LayoutGroupBase::Alignment(Axis axis) const {
    // Values 0 to 8 read as a 3 by 3 grid, row by row: 5 is column 2, row 1, so 1 horizontally
    // (the far edge) and 0.5 vertically (the middle). Values out of range go to the nearest end.
    const int a = std::clamp(childAlignment, 0, 8);
    return axis == Axis::Horizontal ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroupBase::PaddingAlong(Axis axis) const {
    return axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
}

float LayoutGroupBase::PaddingStart(Axis axis) const { return axis == Axis::Horizontal ? padding.left : padding.top; }

float LayoutGroupBase::OwnSize(Axis axis) const {
    const UiRect* rect = Get<UiRect>();
    if (rect == nullptr) return 0;
    const math::Rect r = rect->rect();
    return axis == Axis::Horizontal ? r.width : r.height;
}

// ---- LineGroup ----

namespace {

// A child's current size as min and preferred, as a line group that does not set it uses it.
LayoutSizes OwnSizes(const UiRect& child, Axis axis) {
    const math::Rect r = child.rect();
    const float size = std::max(0.0f, axis == Axis::Horizontal ? r.width : r.height);
    return {size, size, 0};
}

}  // namespace

void LineGroup::Snapshot(std::vector<float>& out) const {
    LayoutGroupBase::Snapshot(out);
    // A setting that affects the layout must be listed here; one left out could change without the
    // group being marked.
    out.insert(out.end(), {spacing, controlChildSize[0] ? 1.0f : 0.0f, controlChildSize[1] ? 1.0f : 0.0f,
                           expandChildren[0] ? 1.0f : 0.0f, expandChildren[1] ? 1.0f : 0.0f});
}

namespace {

// Calls `run(tag)` with the axis as a constant of the tag's type, so that the loops inside carry
// no test of it.
template <class Run>
void ForAxis(Axis axis, Run&& run) {
    if (axis == Axis::Horizontal) {
        run(std::integral_constant<Axis, Axis::Horizontal>{});
    } else {
        run(std::integral_constant<Axis, Axis::Vertical>{});
    }
}

// PlaceAlong for a size of the laid-out lists (at least +0), its checks left to the caller.
template <Axis kAxis>
inline void Put(UiRect& child, float position, float size) {
    if constexpr (kAxis == Axis::Horizontal) {
        child.anchorMin.x = 0;
        child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        child.anchorMin.y = 1;
        child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
    }
}

// Infinity and NaN are the floats whose exponent bits are all set: 0x7f800000 fails, 1.0 with
// 0x3f800000 passes.
inline bool Finite(float v) { return (std::bit_cast<std::uint32_t>(v) & 0x7f800000u) != 0x7f800000u; }

// The largest of `n` values that are numbers, at least 0: what std::max from 0 over them in order
// gives (the order does not matter to it, and a zero of either sign never replaces the first +0).
float MaxOf(const float* v, std::size_t n) {
    using Four = float __attribute__((vector_size(16)));
    Four m{0, 0, 0, 0}, x;
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        // memcpy puts no alignment demand on the array. With n = 6 the vector loop takes values 0
        // to 3 and the last loop 4 and 5.
        std::memcpy(&x, v + k, sizeof x);
        m = x > m ? x : m;
    }
    float best = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
    for (; k < n; ++k) best = std::max(best, v[k]);
    return best;
}

}  // namespace

// Computes the line's min, preferred and flexible size: sums plus gaps along the line, the largest
// child across it, with the padding added to min and preferred. Three children of preferred 50,
// spacing 10 and padding 5 on both sides ask for 150 + 20 + 10 = 180.
void LineGroup::CalculateInput(Axis axis) {
    const int a = Index(axis);
    const bool control = controlChildSize[a];
    LaidOutLists& lists = LaidOut(axis, control);
    const AxisSizes& sizes = lists.sizes[a];
    if (sizes.nonFinite > 0) [[unlikely]] StopAtNonFinite(axis);
    const std::size_t count = lists.rects.size();
    const float* mins = sizes.min.data();
    const float* preferreds = sizes.preferred.data();
    const float* flexibles = sizes.flexible.data();
    float min = 0, preferred = 0, flexible = 0;
    if (axis == along_) {
        // Resumes the running sums at the first child that changed. With five children and a
        // change in the third, `from` is 2 and the sums go on from entry 1, adding only three
        // children. The additions and their order are those of a full pass, so the result is the
        // same to the bit.
        std::size_t from = std::min(lists.changedFrom, count);
        if (sumsMin_.size() != count) {
            sumsMin_.resize(count);
            sumsPreferred_.resize(count);
            sumsFlexible_.resize(count);
            from = 0;
        }
        float* runMin = sumsMin_.data();
        float* runPreferred = sumsPreferred_.data();
        float* runFlexible = sumsFlexible_.data();
        if (from > 0) min = runMin[from - 1], preferred = runPreferred[from - 1], flexible = runFlexible[from - 1];
        for (std::size_t k = from; k < count; ++k) {
            runMin[k] = min += mins[k];
            runPreferred[k] = preferred += preferreds[k];
            runFlexible[k] = flexible += flexibles[k];
        }
        // Everything up to the end is summed now; HintsChanged lowers this again, and refilling
        // the lists sets it to 0.
        lists.changedFrom = count;
        sumMin_ = min, sumPreferred_ = preferred, sumFlexible_ = flexible;
        sumsStamp_ = lists.stamp;
        // Without children there are no gaps, and count - 1 would wrap around.
        if (count > 0) {
            const float gaps = spacing * static_cast<float>(count - 1);
            min += gaps;
            preferred += gaps;
        }
    } else {
        // The axis has its own stamp: a change of hints that touches only the other axis keeps the
        // maxima found before.
        if (acrossStamp_ != sizes.stamp) {
            across_ = {MaxOf(mins, count), MaxOf(preferreds, count), MaxOf(flexibles, count)};
            acrossStamp_ = sizes.stamp;
        }
        min = across_.min, preferred = across_.preferred, flexible = across_.flexible;
    }
    const float pad = PaddingAlong(axis);
    LayoutSizes total;
    total.min = std::max(0.0f, min + pad);
    total.preferred = std::max(total.min, preferred + pad);
    total.flexible = flexible;
    sizes_[a] = total;
}

// Places the children along or across the line. Across, each stands alone. Along, there are four
// cases: preferred sizes, a squeeze between min and preferred when room is short, and spare room
// shared by flexible weight or, with no weights, equally.
void LineGroup::SetLayout(Axis axis) {
    const int i = Index(axis);
    const bool control = controlChildSize[i], expand = expandChildren[i];
    LaidOutLists& lists = LaidOut(axis, control);
    const std::size_t count = lists.rects.size();
    if (count == 0) return;
    const AxisSizes& sizes = lists.sizes[i];
    if (sizes.nonFinite > 0) [[unlikely]] StopAtNonFinite(axis);
    DriveLaidOut(axis);
    UiRect* const* rects = lists.rects.data();
    const float* mins = sizes.min.data();
    const float* preferreds = sizes.preferred.data();
    const float* flexibles = sizes.flexible.data();
    const float available = OwnSize(axis) - PaddingAlong(axis);
    const float start = PaddingStart(axis);
    const float align = Alignment(axis);
    // At the start edge with finite room, start + (room − lengths) × 0 is start itself.
    const bool atStart = align == 0 && Finite(start) && Finite(available) && std::bit_cast<std::uint32_t>(start) != 0x80000000u;
    // Each loop below places the children through `put`; when it finds a position or size that is
    // not finite it runs again with a `put` that stops the program at the first such child.
    const auto stopAt = [axis](UiRect& child, float position, float size) {
        if (!Finite(position) || !Finite(size)) StopNotFinite(child.Owner(), axis);
    };
    ForAxis(axis, [&](auto tag) {
        constexpr Axis kAxis = decltype(tag)::value;
        const auto put = [](UiRect& child, float position, float size) { Put<kAxis>(child, position, size); };
        if (axis != along_) {
            // Each child across the line: `size(k)`, placed by the alignment.
            const auto across = [&](auto&& size) {
                if (atStart) {
#pragma GCC unroll 4
                    for (std::size_t k = 0; k < count; ++k) put(*rects[k], start, size(k));
                    return;
                }
                const auto line = [&](auto&& place) {
                    bool finite = true;
                    for (std::size_t k = 0; k < count; ++k) {
                        // With start 10, available 200, size 50 and align 0.5 the child goes to 10
                        // + 150 × 0.5 = 85. A child larger than the room gets a negative offset
                        // and sticks out on both sides when centred.
                        const float position = start + (available - size(k)) * align;
                        finite = finite && Finite(position);
                        place(*rects[k], position, size(k));
                    }
                    return finite;
                };
                if (!line(put)) [[unlikely]] line(stopAt);
            };
            // An expanded child fills the room but keeps its min: min 250 in a room of 200 stays
            // 250. Otherwise `preferreds` stands, even beyond the room; without control that is
            // the child's own current size.
            if (control && expand) {
                across([&](std::size_t k) { return std::max(mins[k], available); });
            } else {
                across([&](std::size_t k) { return preferreds[k]; });
            }
            return;
        }
        const float gaps = spacing * static_cast<float>(count - 1);
        float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0;
        // Lists refilled on every LaidOut call take a new stamp each time, so only kept lists can
        // match. The gaps must be +0 because the sums below start from them, and another starting
        // value can round differently.
        if (sumsStamp_ == lists.stamp && std::bit_cast<std::uint32_t>(gaps) == 0) {
            // The input pass summed the same values from 0, which gives the same numbers.
            totalMin = sumMin_, totalPreferred = sumPreferred_, totalFlexible = sumFlexible_;
        } else {
            for (std::size_t k = 0; k < count; ++k) {
                totalMin += mins[k];
                totalPreferred += preferreds[k];
                totalFlexible += flexibles[k];
            }
        }
        // Between min and preferred when the room is short; spare room to the flexible children.
        const float shortfall =
            totalPreferred > totalMin ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 0;
        const float extra = control && expand ? std::max(0.0f, available - totalPreferred) : 0;
        const bool squeeze = control && available < totalPreferred;
        // Places the children one after another with `lengths` that add up to `total` in order.
        // Once a position is not finite the ones after it are not either.
        const auto inLine = [&](const float* lengths, float total) {
            const auto line = [&](auto&& place) {
                float position = start + (available - total) * align;
#pragma GCC unroll 4
                for (std::size_t k = 0; k < count; ++k) {
                    place(*rects[k], position, lengths[k]);
                    position += lengths[k] + spacing;
                }
                return Finite(position);
            };
            if (!line(put)) [[unlikely]] line(stopAt);
        };
        // A NaN `available` makes `squeeze` false and `extra` 0, so it lands here, where inLine
        // finds the position that is not finite.
        if (!squeeze && !(extra > 0)) {
            // Every child gets its preferred size.
            inLine(preferreds, totalPreferred);
            return;
        }
        // The children get `lengthOf(k)`. At the start edge the first position is start itself,
        // so the children are placed as their lengths are added up; once anything there is not
        // finite the lengths are found again the other way, which names the child.
        const auto share = [&](auto&& lengthOf) {
            // Away from the start edge the first position depends on the total, so the lengths
            // must all be known before a child is placed.
            if (atStart) {
                float used = gaps, position = start;
#pragma GCC unroll 4
                for (std::size_t k = 0; k < count; ++k) {
                    const float size = lengthOf(k);
                    put(*rects[k], position, size);
                    position += size + spacing;
                    used += size;
                }
                if (Finite(available - used) && Finite(position)) return;
            }
            lengths_.resize(count);
            float* lengths = lengths_.data();
            float used = gaps;
            for (std::size_t k = 0; k < count; ++k) used += lengths[k] = lengthOf(k);
            inLine(lengths, used);
        };
        // Short of room and spare room exclude each other.
        if (squeeze) {
            // Two children of min 40 and preferred 100, without spacing, in a room of 140: the
            // shortfall is (140 - 80) / (200 - 80) = 0.5 and each gets 70. Below the total min it
            // is 0, so the children keep their min and overflow.
            share([&](std::size_t k) { return mins[k] + (preferreds[k] - mins[k]) * shortfall; });
        } else if (totalFlexible > 0) {
            // With extra 100 and weights 1 and 3 the children get 25 and 75 on top of their
            // preferred sizes.
            share([&](std::size_t k) { return preferreds[k] + extra * flexibles[k] / totalFlexible; });
        } else {
            // No child is flexible, so all share alike: 90 over three children is 30 each.
            const float each = extra / static_cast<float>(count);
            share([&](std::size_t k) { return preferreds[k] + each; });
        }
    });
}

// ---- GridGroup ----

void GridGroup::Snapshot(std::vector<float>& out) const {
    LayoutGroupBase::Snapshot(out);
    out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(columns)});
}

void GridGroup::CalculateInput(Axis axis) {
    const auto n = static_cast<int>(LaidOutChildren().size());
    const int c = std::max(1, columns);
    // A full set of columns is counted even when there are fewer children; rows are rounded up, so
    // 7 children in 3 columns give 6 / 3 + 1 = 3.
    const int count = axis == Axis::Horizontal ? c : (n - 1) / c + 1;
    const float cell = std::max(0.0f, At(cellSize, axis)), gap = At(spacing, axis);
    // One gap fewer than cells: three cells of 50 with gap 10 take 60 × 3 - 10 = 170 before the
    // padding.
    const float size = std::max(0.0f, (cell + gap) * static_cast<float>(count) - gap + PaddingAlong(axis));
    sizes_[Index(axis)] = {size, size, 0};
}

void GridGroup::SetLayout(Axis axis) {
    const std::vector<UiRect*> children = LaidOutChildren();
    const int c = std::max(1, columns);
    const float cell = std::max(0.0f, At(cellSize, axis)), step = cell + At(spacing, axis);
    // Reads the size CalculateInput stored for this axis, which therefore has to run first. That
    // size includes the padding: a rect 300 wide with a stored size of 200, centred, and left
    // padding 10 starts at 50 + 10 = 60.
    const float offset = Alignment(axis) * (OwnSize(axis) - sizes_[Index(axis)].min) + PaddingStart(axis);
    for (std::size_t k = 0; k < children.size(); ++k) {
        const int index = static_cast<int>(k);
        const int slot = axis == Axis::Horizontal ? index % c : index / c;
        SetChildAlongAxis(*children[k], axis, offset + step * static_cast<float>(slot), cell);
    }
}

// ---- FitToContent ----

void FitToContent::Snapshot(std::vector<float>& out) const {
    LayoutComponent::Snapshot(out);
    out.insert(out.end(), {static_cast<float>(horizontal), static_cast<float>(vertical)});
}

void FitToContent::SetLayout(Axis axis) {
    UiRect* rect = Get<UiRect>();
    if (rect == nullptr) return;
    // Horizontal is the first axis of a pass, so old marks go here and a mode set back to None
    // leaves none behind. Clearing on the vertical axis too would lose the width's mark.
    if (axis == Axis::Horizontal) markers_.Clear();
    const FitMode mode = axis == Axis::Horizontal ? horizontal : vertical;
    if (mode == FitMode::None) return;
    markers_.Drive(*rect, axis == Axis::Horizontal ? kDriveSizeX : kDriveSizeY);
    rect->SetSizeKeepingAnchors(axis, mode == FitMode::Min ? Layout::Min(*rect, axis) : Layout::Preferred(*rect, axis));
}

// ---- Layout ----

UiRect* Layout::RootOf(const UiRect& rect) {
    // Climbs while the parent has both a rect and an enabled group, since such a parent's layout
    // can depend on this rect. The first parent without them ends the climb, and groups above it
    // are not looked at.
    const core::SceneObject* root = &rect.Owner();
    for (const core::SceneObject* p = root->Parent(); p != nullptr && p->Get<UiRect>() != nullptr && HasEnabledGroup(*p);
         p = p->Parent()) {
        root = p;
    }
    return root->Get<UiRect>();
}

void Layout::MarkRoot(UiRect* root) {
    PendingSet& pending = PendingRoots();
    if (!pending.known.insert(root).second) return;
    pending.roots.emplace_back(root);
}

void Layout::MarkForRebuild(const UiRect& rect) { MarkRoot(RootOf(rect)); }

bool Layout::Pending() { return !PendingRoots().roots.empty(); }

// Has to run before a rect's memory is released: the tables hold bare addresses, and Run would
// otherwise follow a dead one.
void Layout::Forget(const UiRect& rect) {
    for (DriveMarkers* markers : AllMarkers()) markers->Release(rect);
    Plans().erase(&rect);
    PendingSet& pending = PendingRoots();
    if (pending.known.erase(&rect) == 0) return;
    pending.roots.erase(std::remove(pending.roots.begin(), pending.roots.end(), &rect), pending.roots.end());
}

// Runs at once from this rect rather than from its root, and leaves pending marks alone.
void Layout::ForceRebuild(UiRect& rect) { RunPasses(rect); }

void Layout::Run() {
    LayoutComponent::MarkChanged();
    PendingSet& pending = PendingRoots();
    if (pending.roots.empty()) return;
    std::vector<UiRect*> roots;
    for (UiRect* r : pending.roots) {
        if (r->IsAlive() && r->Owner().ActiveInHierarchy()) roots.push_back(r);
    }
    // Emptied before the passes, which may mark roots again while they run.
    pending.roots.clear();
    pending.known.clear();
    // Parents come before their descendants, so the check below finds a root that was covered by
    // an earlier pass.
    std::stable_sort(roots.begin(), roots.end(), [](const UiRect* a, const UiRect* b) { return Depth(a->Owner()) < Depth(b->Owner()); });
    std::unordered_set<const core::SceneObject*> done;
    for (UiRect* root : roots) {
        bool covered = false;
        // The passes of a root reach its whole active subtree; a second run from inside it would
        // repeat the work.
        for (const core::SceneObject* o = &root->Owner(); o != nullptr && !covered; o = o->Parent()) covered = done.count(o) > 0;
        if (covered) continue;
        done.insert(&root->Owner());
        RunPasses(*root);
    }
    // What the passes themselves changed is laid out already.
    LayoutComponent::MarkChanged();
    // The comparison above renewed the snapshots; the marks it made go, together with those set by
    // receivers during the passes, so the next Run does not lay out the same change again.
    pending.roots.clear();
    pending.known.clear();
}

LayoutSizes Layout::SizesOf(const UiRect& rect, Axis axis) {
    const core::SceneObject& object = rect.Owner();
    SizeVote vote(object, axis);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const core::Component* c = object.ComponentAt(i);
        const auto* input = dynamic_cast<const LayoutInput*>(c);
        if (input != nullptr && c->ActiveAndEnabled()) vote.Add(input->Sizes(axis), input->Priority());
    }
    return vote.Result();
}

namespace {

// The sizes of an object whose one input is `hints`: each value it gives (not negative) stands.
LayoutSizes HintSizes(const LayoutHints& hints, Axis axis) {
    const float min = At(hints.min(), axis), preferred = At(hints.preferred(), axis), flexible = At(hints.flexible(), axis);
    LayoutSizes out;
    out.min = min >= 0 ? min : 0;
    out.preferred = std::max(out.min, preferred >= 0 ? preferred : 0);
    out.flexible = flexible >= 0 ? flexible : 0;
    return out;
}

bool HintsFinite(const LayoutHints& hints, Axis axis) {
    return std::isfinite(At(hints.min(), axis)) && std::isfinite(At(hints.preferred(), axis)) &&
           std::isfinite(At(hints.flexible(), axis));
}

// The copy a group keeps of hints' sizes: NaN for all three when one is not finite, a zero as +0
// (the sizes are placed as at least +0).
LayoutSizes CopyOf(const LayoutHints& hints, Axis axis) {
    // All three become NaN so that testing min alone tells whether the entry is usable.
    if (!HintsFinite(hints, axis)) return {NAN, NAN, NAN};
    const LayoutSizes s = HintSizes(hints, axis);
    return {s.min + 0.0f, s.preferred + 0.0f, s.flexible + 0.0f};
}

constexpr std::uint32_t kNotLaidOut = ~std::uint32_t{0};

}  // namespace

LayoutSizes LayoutGroupBase::SizesOf(const ChildSlot& slot, Axis axis) const {
    if (const LayoutHints* hints = slot.hints) {
        if (!HintsFinite(*hints, axis)) CheckFinite(NAN, slot.rect->Owner(), axis);
        return HintSizes(*hints, axis);
    }
    SizeVote vote(slot.rect->Owner(), axis);
    for (std::uint32_t i = slot.inputsBegin; i < slot.inputsEnd; ++i) {
        const LayoutInput& input = *slotInputs_[i].second;
        vote.Add(input.Sizes(axis), input.Priority());
    }
    return vote.Result();
}

// Fills both axes at once from the slots and keeps them until the tree changes; HintsChanged then
// patches single entries. Every slot must have lone hints or no inputs, as LaidOut checks first.
void LayoutGroupBase::KeepLists() {
    LaidOutLists& lists = laidOut_;
    lists.rects.clear();
    for (AxisSizes& sizes : lists.sizes) {
        sizes.min.clear();
        sizes.preferred.clear();
        sizes.flexible.clear();
        sizes.nonFinite = 0;
    }
    for (ChildSlot& slot : slots_) {
        if (slot.hints != nullptr && slot.hints->ignoreLayout_) {
            slot.laidOut = kNotLaidOut;
            continue;
        }
        // The place in the lists, which differs from the slot's own once a child is ignored: slots
        // A, B (ignored), C get 0, none and 1.
        slot.laidOut = static_cast<std::uint32_t>(lists.rects.size());
        lists.rects.push_back(slot.rect);
        for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            // An object without inputs gives 0 for each.
            const LayoutSizes s = slot.hints != nullptr ? CopyOf(*slot.hints, axis) : LayoutSizes{0, 0, 0};
            AxisSizes& sizes = lists.sizes[Index(axis)];
            sizes.min.push_back(s.min);
            sizes.preferred.push_back(s.preferred);
            sizes.flexible.push_back(s.flexible);
            sizes.nonFinite += s.min != s.min ? 1 : 0;
        }
    }
    lists.driven = 0;
    ++lists.stamp;
    for (AxisSizes& sizes : lists.sizes) sizes.stamp = lists.stamp;
    lists.changedFrom = 0;
    kept_ = true;
    keptVersion_ = slotsVersion_;
}

LayoutGroupBase::LaidOutLists& LayoutGroupBase::LaidOut(Axis axis, bool control) {
    const std::vector<ChildSlot>& slots = Slots();
    // Without control the sizes are the rects' own, which change with no notice to the group, so
    // they are read afresh on each call.
    if (control && slotsPlain_) {
        if (!kept_ || keptVersion_ != slotsVersion_) KeepLists();
        return laidOut_;
    }
    // The lists are about to hold one axis in another form, so the next controlled read has to
    // build them anew.
    kept_ = false;
    LaidOutLists& lists = laidOut_;
    AxisSizes& sizes = lists.sizes[Index(axis)];
    const std::size_t before = lists.rects.size();
    // Written through local pointers: a push_back keeps the vector's end in memory each time.
    lists.rects.resize(std::max(before, slots.size()));
    sizes.min.resize(slots.size());
    sizes.preferred.resize(slots.size());
    sizes.flexible.resize(slots.size());
    UiRect** rects = lists.rects.data();
    bool same = true;
    std::size_t n = 0;
    for (const ChildSlot& slot : slots) {
        if (Ignored(slot)) continue;
        // Compares with the rects of the previous call, still in place, before overwriting them;
        // the same children in the same order keep their drive marks.
        same = same && n < before && rects[n] == slot.rect;
        rects[n] = slot.rect;
        const LayoutSizes s = control ? SizesOf(slot, axis) : OwnSizes(*slot.rect, axis);
        // As the kept copies: a zero is +0.
        sizes.min[n] = s.min + 0.0f;
        sizes.preferred[n] = s.preferred + 0.0f;
        sizes.flexible[n] = s.flexible + 0.0f;
        ++n;
    }
    lists.rects.resize(n);
    sizes.min.resize(n);
    sizes.preferred.resize(n);
    sizes.flexible.resize(n);
    sizes.nonFinite = 0;
    if (!same || n != before) lists.driven = 0;
    ++lists.stamp;
    sizes.stamp = lists.stamp;
    lists.changedFrom = 0;
    return lists;
}

void LayoutGroupBase::HintsChanged(const LayoutHints& hints, bool ignoreChanged) {
    // Lists that are not kept or are of an older tree are built anew when next read, so there is
    // nothing to patch.
    if (!kept_ || keptVersion_ != slotsVersion_ || slotsVersion_ != core::SceneObject::TreeVersion()) return;
    if (hints.slotsVersion_ != slotsVersion_ || hints.slotIndex_ >= slots_.size()) return;
    const ChildSlot& slot = slots_[hints.slotIndex_];
    if (slot.hints != &hints) return;
    if (ignoreChanged) {
        // The children laid out change: the lists are made again when next read.
        kept_ = false;
        return;
    }
    if (slot.laidOut == kNotLaidOut) return;
    ++laidOut_.stamp;
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        AxisSizes& sizes = laidOut_.sizes[Index(axis)];
        const LayoutSizes s = CopyOf(hints, axis);
        float& min = sizes.min[slot.laidOut];
        float& preferred = sizes.preferred[slot.laidOut];
        float& flexible = sizes.flexible[slot.laidOut];
        // An unchanged axis keeps its stamp and with it the maxima stored for it.
        if (Same(s.min, min) && Same(s.preferred, preferred) && Same(s.flexible, flexible)) continue;
        sizes.nonFinite = sizes.nonFinite - (min != min ? 1 : 0) + (s.min != s.min ? 1 : 0);
        min = s.min, preferred = s.preferred, flexible = s.flexible;
        sizes.stamp = laidOut_.stamp;
    }
    // Only ever lowered here, so several changes before the next input pass leave the first
    // changed child.
    laidOut_.changedFrom = std::min<std::size_t>(laidOut_.changedFrom, slot.laidOut);
}

// Finds the first bad child to name; the group itself is named should none be found, so the
// function never returns.
void LayoutGroupBase::StopAtNonFinite(Axis axis) const {
    const AxisSizes& sizes = laidOut_.sizes[Index(axis)];
    for (std::size_t k = 0; k < sizes.min.size(); ++k) {
        if (sizes.min[k] != sizes.min[k]) StopNotFinite(laidOut_.rects[k]->Owner(), axis);
    }
    StopNotFinite(Owner(), axis);
}

float Layout::Min(const UiRect& rect, Axis axis) { return SizesOf(rect, axis).min; }
float Layout::Preferred(const UiRect& rect, Axis axis) { return SizesOf(rect, axis).preferred; }
float Layout::Flexible(const UiRect& rect, Axis axis) { return SizesOf(rect, axis).flexible; }

}  // namespace engine::ui
