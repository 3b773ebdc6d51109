#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/require.h"

namespace engine::ui {
namespace {

int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
float& At(math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
float At(const math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
const char* Name(Axis axis) { return axis == Axis::Horizontal ? "horizontal" : "vertical"; }

std::vector<DriveMarkers*>& AllMarkers() {
    static std::vector<DriveMarkers*> markers;
    return markers;
}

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

void CheckFinite(float value, const core::SceneObject& object, Axis axis) {
    if (std::isfinite(value)) return;
    const std::string message = "Layout of " + object.Path() + ": a " + Name(axis) + " layout size is not a finite number";
    core::Require(false, message.c_str());
}

// The receivers under one root in the order of its passes, as the tree was when gathered.
struct Plan {
    std::uint64_t treeVersion = 0;
    // Children first is the reverse of this order. Hints are left out: their input pass does nothing.
    std::vector<std::pair<core::Component*, LayoutInput*>> inputs;
    std::vector<std::pair<core::Component*, LayoutController*>> controllers;
};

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
        std::stable_partition(plan.controllers.begin() + static_cast<std::ptrdiff_t>(groupsFrom), plan.controllers.end(),
                              [](const auto& entry) { return dynamic_cast<LayoutGroupBase*>(entry.first) == nullptr; });
        const auto& children = o->Children();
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
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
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
    void Add(const LayoutSizes& s, int priority) {
        const float v[3] = {s.min, s.preferred, s.flexible};
        for (int k = 0; k < 3; ++k) {
            CheckFinite(v[k], object_, axis_);
            if (v[k] < 0) continue;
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
    LayoutHints::MarkChanged();
    static std::vector<float> now;
    for (const auto& entry : core::EnabledSet<LayoutComponent>::Members()) {
        LayoutComponent& component = *entry.item;
        now.clear();
        component.Snapshot(now);
        if (now == component.last_) continue;
        component.last_ = now;
        if (const UiRect* rect = component.Get<UiRect>()) Layout::MarkForRebuild(*rect);
    }
}

// ---- LayoutHints ----

void LayoutHints::OnEnabled() {
    hintsMember_.Join(*this);
    checked_ = false;
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

void LayoutHints::OnDisabled() {
    hintsMember_.Leave();
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

void LayoutHints::MarkChanged() {
    for (const auto& entry : core::EnabledSet<LayoutHints>::Members()) {
        LayoutHints& hints = *entry.item;
        const Settings now = hints.Current();
        if (hints.checked_ && now == hints.last_) continue;
        hints.last_ = now;
        hints.checked_ = true;
        if (const UiRect* rect = hints.Get<UiRect>()) Layout::MarkForRebuild(*rect);
    }
}

LayoutSizes LayoutHints::Sizes(Axis axis) const { return {At(min, axis), At(preferred, axis), At(flexible, axis)}; }

void LayoutHints::Snapshot(std::vector<float>& out) const {
    // Hand-set sizes do not depend on the own rect's size.
    out.insert(out.end(), {ignoreLayout ? 1.0f : 0.0f, min.x, min.y, preferred.x, preferred.y, flexible.x, flexible.y,
                           static_cast<float>(priority)});
}

// ---- LayoutGroupBase ----

void LayoutGroupBase::Snapshot(std::vector<float>& out) const {
    LayoutComponent::Snapshot(out);
    Slots();
    out.insert(out.end(), {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment),
                           static_cast<float>(childCount_), static_cast<float>(activeCount_)});
}

std::vector<LayoutGroupBase::ChildSlot>& LayoutGroupBase::Slots() const {
    if (slotsVersion_ == core::SceneObject::TreeVersion()) return slots_;
    slotsVersion_ = core::SceneObject::TreeVersion();
    slots_.clear();
    slotInputs_.clear();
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
        if (slot.inputsEnd == slot.inputsBegin + 1) slot.hints = dynamic_cast<const LayoutHints*>(slotInputs_.back().first);
        slots_.push_back(slot);
    }
    return slots_;
}

bool LayoutGroupBase::Ignored(const ChildSlot& slot) const {
    if (slot.hints != nullptr) return slot.hints->ignoreLayout;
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

void LayoutGroupBase::SetChildAlongAxis(UiRect& child, Axis axis, float position, float size) {
    CheckFinite(position, child.Owner(), axis);
    CheckFinite(size, child.Owner(), axis);
    size = std::max(0.0f, size);
    if (axis == Axis::Horizontal) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
    }
    markers_.Drive(child, axis == Axis::Horizontal ? kDriveAnchorsX | kDriveAnchoredX | kDriveSizeX
                                                   : kDriveAnchorsY | kDriveAnchoredY | kDriveSizeY);
}

void LayoutGroupBase::PlaceSlot(ChildSlot& slot, Axis axis, float position, float size) {
    UiRect& child = *slot.rect;
    CheckFinite(position, child.Owner(), axis);
    CheckFinite(size, child.Owner(), axis);
    size = std::max(0.0f, size);
    if (axis == Axis::Horizontal) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
    }
    // Recording a rect's fields is a map update; a slot notes the axes it recorded since the
    // markers last dropped anything.
    if (slotsMarkers_ != markers_.Generation()) {
        for (ChildSlot& s : slots_) s.driven = 0;
        slotsMarkers_ = markers_.Generation();
    }
    const auto bit = static_cast<std::uint8_t>(1u << Index(axis));
    if ((slot.driven & bit) != 0) return;
    markers_.Drive(child, axis == Axis::Horizontal ? kDriveAnchorsX | kDriveAnchoredX | kDriveSizeX
                                                   : kDriveAnchorsY | kDriveAnchoredY | kDriveSizeY);
    slot.driven |= bit;
}

float LayoutGroupBase::Alignment(Axis axis) const {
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
    out.insert(out.end(), {spacing, controlChildSize[0] ? 1.0f : 0.0f, controlChildSize[1] ? 1.0f : 0.0f,
                           expandChildren[0] ? 1.0f : 0.0f, expandChildren[1] ? 1.0f : 0.0f});
}

void LineGroup::CalculateInput(Axis axis) {
    const bool control = controlChildSize[Index(axis)];
    const float pad = PaddingAlong(axis);
    LayoutSizes total{0, 0, 0};
    std::size_t count = 0;
    for (const ChildSlot& slot : Slots()) {
        if (Ignored(slot)) continue;
        ++count;
        const LayoutSizes s = control ? SizesOf(slot, axis) : OwnSizes(*slot.rect, axis);
        if (axis == along_) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    if (axis == along_ && count > 0) {
        const float gaps = spacing * static_cast<float>(count - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min = std::max(0.0f, total.min + pad);
    total.preferred = std::max(total.min, total.preferred + pad);
    sizes_[Index(axis)] = total;
}

void LineGroup::SetLayout(Axis axis) {
    std::vector<ChildSlot*>& children = laidOut_;
    children.clear();
    for (ChildSlot& slot : Slots()) {
        if (!Ignored(slot)) children.push_back(&slot);
    }
    if (children.empty()) return;
    const int i = Index(axis);
    const bool control = controlChildSize[i], expand = expandChildren[i];
    const float available = OwnSize(axis) - PaddingAlong(axis);
    const float start = PaddingStart(axis);
    const float align = Alignment(axis);
    std::vector<LayoutSizes>& sizes = childSizes_;
    sizes.clear();
    for (const ChildSlot* slot : children) sizes.push_back(control ? SizesOf(*slot, axis) : OwnSizes(*slot->rect, axis));
    if (axis != along_) {
        for (std::size_t k = 0; k < children.size(); ++k) {
            const LayoutSizes& s = sizes[k];
            const float size = control && expand ? std::max(s.min, available) : s.preferred;
            PlaceSlot(*children[k], axis, start + (available - size) * align, size);
        }
        return;
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0;
    for (const LayoutSizes& s : sizes) {
        totalMin += s.min;
        totalPreferred += s.preferred;
        totalFlexible += s.flexible;
    }
    // Between min and preferred when the room is short; spare room to the flexible children.
    const float shortfall = totalPreferred > totalMin ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 0;
    const float extra = control && expand ? std::max(0.0f, available - totalPreferred) : 0;
    std::vector<float>& lengths = lengths_;
    lengths.resize(children.size());
    float used = gaps;
    for (std::size_t k = 0; k < children.size(); ++k) {
        const LayoutSizes& s = sizes[k];
        float size = s.preferred;
        if (control && available < totalPreferred) size = s.min + (s.preferred - s.min) * shortfall;
        if (extra > 0) size += totalFlexible > 0 ? extra * s.flexible / totalFlexible : extra / static_cast<float>(children.size());
        lengths[k] = size;
        used += size;
    }
    float position = start + (available - used) * align;
    for (std::size_t k = 0; k < children.size(); ++k) {
        PlaceSlot(*children[k], axis, position, lengths[k]);
        position += lengths[k] + spacing;
    }
}

// ---- GridGroup ----

void GridGroup::Snapshot(std::vector<float>& out) const {
    LayoutGroupBase::Snapshot(out);
    out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(columns)});
}

void GridGroup::CalculateInput(Axis axis) {
    const auto n = static_cast<int>(LaidOutChildren().size());
    const int c = std::max(1, columns);
    const int count = axis == Axis::Horizontal ? c : (n - 1) / c + 1;
    const float cell = std::max(0.0f, At(cellSize, axis)), gap = At(spacing, axis);
    const float size = std::max(0.0f, (cell + gap) * static_cast<float>(count) - gap + PaddingAlong(axis));
    sizes_[Index(axis)] = {size, size, 0};
}

void GridGroup::SetLayout(Axis axis) {
    const std::vector<UiRect*> children = LaidOutChildren();
    const int c = std::max(1, columns);
    const float cell = std::max(0.0f, At(cellSize, axis)), step = cell + At(spacing, axis);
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
    if (axis == Axis::Horizontal) markers_.Clear();
    const FitMode mode = axis == Axis::Horizontal ? horizontal : vertical;
    if (mode == FitMode::None) return;
    markers_.Drive(*rect, axis == Axis::Horizontal ? kDriveSizeX : kDriveSizeY);
    rect->SetSizeKeepingAnchors(axis, mode == FitMode::Min ? Layout::Min(*rect, axis) : Layout::Preferred(*rect, axis));
}

// ---- Layout ----

void Layout::MarkForRebuild(const UiRect& rect) {
    const core::SceneObject* root = &rect.Owner();
    for (const core::SceneObject* p = root->Parent(); p != nullptr && p->Get<UiRect>() != nullptr && HasEnabledGroup(*p);
         p = p->Parent()) {
        root = p;
    }
    UiRect* rootRect = root->Get<UiRect>();
    PendingSet& pending = PendingRoots();
    if (!pending.known.insert(rootRect).second) return;
    pending.roots.emplace_back(rootRect);
}

bool Layout::Pending() { return !PendingRoots().roots.empty(); }

void Layout::Forget(const UiRect& rect) {
    for (DriveMarkers* markers : AllMarkers()) markers->Release(rect);
    Plans().erase(&rect);
    PendingSet& pending = PendingRoots();
    if (pending.known.erase(&rect) == 0) return;
    pending.roots.erase(std::remove(pending.roots.begin(), pending.roots.end(), &rect), pending.roots.end());
}

void Layout::ForceRebuild(UiRect& rect) { RunPasses(rect); }

void Layout::Run() {
    LayoutComponent::MarkChanged();
    PendingSet& pending = PendingRoots();
    if (pending.roots.empty()) return;
    std::vector<UiRect*> roots;
    for (UiRect* r : pending.roots) {
        if (r->IsAlive() && r->Owner().ActiveInHierarchy()) roots.push_back(r);
    }
    pending.roots.clear();
    pending.known.clear();
    std::stable_sort(roots.begin(), roots.end(), [](const UiRect* a, const UiRect* b) { return Depth(a->Owner()) < Depth(b->Owner()); });
    std::unordered_set<const core::SceneObject*> done;
    for (UiRect* root : roots) {
        bool covered = false;
        for (const core::SceneObject* o = &root->Owner(); o != nullptr && !covered; o = o->Parent()) covered = done.count(o) > 0;
        if (covered) continue;
        done.insert(&root->Owner());
        RunPasses(*root);
    }
    // What the passes themselves changed is laid out already.
    LayoutComponent::MarkChanged();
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

LayoutSizes LayoutGroupBase::SizesOf(const ChildSlot& slot, Axis axis) const {
    if (const LayoutHints* hints = slot.hints) {
        // One input: each value it gives (not negative) stands.
        const float min = At(hints->min, axis), preferred = At(hints->preferred, axis), flexible = At(hints->flexible, axis);
        if (!std::isfinite(min) || !std::isfinite(preferred) || !std::isfinite(flexible)) {
            CheckFinite(min + preferred + flexible, slot.rect->Owner(), axis);
        }
        LayoutSizes out;
        out.min = min >= 0 ? min : 0;
        out.preferred = std::max(out.min, preferred >= 0 ? preferred : 0);
        out.flexible = flexible >= 0 ? flexible : 0;
        return out;
    }
    SizeVote vote(slot.rect->Owner(), axis);
    {
        for (std::uint32_t i = slot.inputsBegin; i < slot.inputsEnd; ++i) {
            const LayoutInput& input = *slotInputs_[i].second;
            vote.Add(input.Sizes(axis), input.Priority());
        }
    }
    return vote.Result();
}

float Layout::Min(const UiRect& rect, Axis axis) { return SizesOf(rect, axis).min; }
float Layout::Preferred(const UiRect& rect, Axis axis) { return SizesOf(rect, axis).preferred; }
float Layout::Flexible(const UiRect& rect, Axis axis) { return SizesOf(rect, axis).flexible; }

}  // namespace engine::ui
