#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/require.h"

namespace engine::ui {
namespace {

int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
// How many entries ahead a walk over objects scattered in memory asks for their cache lines.
constexpr std::size_t kAhead = 8;
float& At(math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
float At(const math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
const char* Name(Axis axis) { return axis == Axis::Horizontal ? "horizontal" : "vertical"; }

std::vector<DriveMarkers*>& AllMarkers() {
    static std::vector<DriveMarkers*> markers;
    return markers;
}

// True while the layout phase's passes run on what its check of the hints saw: no receiver of
// another kind than the engine's own groups and fitters has run since, so the groups may keep
// copies of their children's hints.
bool hintsChecked = false;
// Whether a receiver of another kind ran in this layout phase's passes.
bool othersRan = false;

}  // namespace

// Each check of the hints gets a number; it lists the hints it saw change.
struct LayoutGroupBase::HintChecks {
    std::uint64_t number = 1;
    std::vector<const LayoutHints*> changed;
};

LayoutGroupBase::HintChecks& LayoutGroupBase::Checks() {
    static HintChecks checks;
    return checks;
}

namespace {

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
    // Only the engine's own groups and fitters: none of them writes hints.
    bool ownOnly = true;
};

bool OwnKind(const core::Component& c) {
    const std::type_info& type = typeid(c);
    return type == typeid(RowGroup) || type == typeid(ColumnGroup) || type == typeid(GridGroup) || type == typeid(FitToContent);
}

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
    plan.ownOnly = true;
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
                plan.ownOnly = plan.ownOnly && OwnKind(*c);
            }
            if (auto* controller = dynamic_cast<LayoutController*>(c)) {
                plan.controllers.emplace_back(c, controller);
                plan.ownOnly = plan.ownOnly && OwnKind(*c);
            }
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
    if (!plan.ownOnly) {
        hintsChecked = false;
        othersRan = true;
    }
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

void LayoutComponent::MarkChanged(bool withHints) {
    if (withHints) LayoutHints::MarkChanged();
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
    last_[0] = kUnchecked;
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

void LayoutHints::OnDisabled() {
    hintsMember_.Leave();
    if (const UiRect* rect = Get<UiRect>()) Layout::MarkForRebuild(*rect);
}

void LayoutHints::MarkChanged() {
    LayoutGroupBase::HintChecks& checks = LayoutGroupBase::Checks();
    ++checks.number;
    checks.changed.clear();
    const auto members = core::EnabledSet<LayoutHints>::Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The hints lie apart in memory: fetching a few ahead overlaps the waits.
        if (i + kAhead < members.size()) __builtin_prefetch(&members[i + kAhead].item->ignoreLayout);
        LayoutHints& hints = *members[i].item;
        if (hints.Unchanged()) [[likely]] continue;
        hints.last_ = hints.Current();
        ++hints.changes_;
        checks.changed.push_back(&hints);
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
    copiedAt_ = 0;
    slots_.clear();
    slotInputs_.clear();
    childCount_ = Owner().Children().size();
    activeCount_ = 0;
    for (core::SceneObject* child : Owner().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        ++activeCount_;
        UiRect* rect = child->Get<UiRect>();
        if (rect == nullptr) continue;
        ChildSlot slot{rect, nullptr, static_cast<std::uint32_t>(slotInputs_.size()), 0, 0, false, false, 0, {}};
        for (std::size_t i = 0; i < child->ComponentCount(); ++i) {
            const core::Component* c = child->ComponentAt(i);
            const auto* input = dynamic_cast<const LayoutInput*>(c);
            if (input != nullptr && c->ActiveAndEnabled()) slotInputs_.emplace_back(c, input);
        }
        slot.inputsEnd = static_cast<std::uint32_t>(slotInputs_.size());
        if (slot.inputsEnd == slot.inputsBegin + 1) slot.hints = dynamic_cast<const LayoutHints*>(slotInputs_.back().first);
        if (slot.hints != nullptr) {
            slot.hints->slotsVersion_ = slotsVersion_;
            slot.hints->slotIndex_ = slots_.size();
        }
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

namespace {

// Places `child` along `axis` at `position` from its parent's top-left edge with `size`.
inline void PlaceAlong(UiRect& child, Axis axis, float position, float size) {
    if (!std::isfinite(position) || !std::isfinite(size)) [[unlikely]] StopNotFinite(child.Owner(), axis);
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
}

std::uint32_t FieldsAlong(Axis axis) {
    return axis == Axis::Horizontal ? kDriveAnchorsX | kDriveAnchoredX | kDriveSizeX : kDriveAnchorsY | kDriveAnchoredY | kDriveSizeY;
}

}  // namespace

void LayoutGroupBase::SetChildAlongAxis(UiRect& child, Axis axis, float position, float size) {
    PlaceAlong(child, axis, position, size);
    markers_.Drive(child, FieldsAlong(axis));
}

void LayoutGroupBase::CheckDriven() const {
    if (slotsMarkers_ == markers_.Generation()) return;
    for (ChildSlot& s : slots_) s.driven = 0;
    slotsMarkers_ = markers_.Generation();
}

// Recording a rect's fields is a map update; a slot notes the axes it recorded since the markers
// last dropped anything (CheckDriven).
inline void LayoutGroupBase::PlaceSlot(ChildSlot& slot, Axis axis, float position, float size) {
    PlaceAlong(*slot.rect, axis, position, size);
    const auto bit = static_cast<std::uint8_t>(1u << Index(axis));
    if ((slot.driven & bit) != 0) [[likely]] return;
    markers_.Drive(*slot.rect, FieldsAlong(axis));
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

void LineGroup::Collect(Axis axis, bool control) {
    std::vector<ChildSlot>& slots = FreshSlots();
    // Written through local pointers: a push_back keeps the vector's end in memory each time.
    laidOut_.resize(slots.size());
    childSizes_.resize(slots.size());
    ChildSlot** children = laidOut_.data();
    LayoutSizes* sizes = childSizes_.data();
    std::size_t n = 0;
    for (ChildSlot& slot : slots) {
        if (SlotIgnored(slot)) continue;
        children[n] = &slot;
        sizes[n] = control ? SlotSizes(slot, axis) : OwnSizes(*slot.rect, axis);
        ++n;
    }
    laidOut_.resize(n);
    childSizes_.resize(n);
}

void LineGroup::CalculateInput(Axis axis) {
    const int a = Index(axis);
    const bool control = controlChildSize[a];
    const float pad = PaddingAlong(axis);
    float min = 0, preferred = 0, flexible = 0;
    std::size_t count = 0;
    const auto add = [&](const LayoutSizes& s) {
        ++count;
        if (axis == along_) {
            min += s.min;
            preferred += s.preferred;
            flexible += s.flexible;
        } else {
            min = std::max(min, s.min);
            preferred = std::max(preferred, s.preferred);
            flexible = std::max(flexible, s.flexible);
        }
    };
    const std::vector<ChildSlot>& slots = FreshSlots();
    if (control && allCopied_) {
        // Every child's sizes are copies of its hints: one pass over the slots.
        for (const ChildSlot& slot : slots) {
            if (slot.ignored) continue;
            const LayoutSizes& s = slot.sizes[a];
            if (s.min != s.min) [[unlikely]] StopNotFinite(slot.rect->Owner(), axis);
            add(s);
        }
    } else {
        Collect(axis, control);
        for (const LayoutSizes& s : childSizes_) add(s);
    }
    if (axis == along_ && count > 0) {
        const float gaps = spacing * static_cast<float>(count - 1);
        min += gaps;
        preferred += gaps;
    }
    LayoutSizes total;
    total.min = std::max(0.0f, min + pad);
    total.preferred = std::max(total.min, preferred + pad);
    total.flexible = flexible;
    sizes_[a] = total;
}

void LineGroup::SetLayout(Axis axis) {
    const int i = Index(axis);
    const bool control = controlChildSize[i], expand = expandChildren[i];
    CheckDriven();
    std::vector<ChildSlot>& slots = FreshSlots();
    // Every child's sizes are copies of its hints: the passes go over the slots themselves.
    const bool direct = control && allCopied_;
    std::size_t count = 0;
    if (direct) {
        count = copiedLaidOut_;
    } else {
        Collect(axis, control);
        count = laidOut_.size();
    }
    if (count == 0) return;
    // Calls `place(slot, sizes)` for the laid-out children in order.
    const auto each = [&](auto&& place) {
        if (direct) {
            for (std::size_t n = 0; n < slots.size(); ++n) {
                ChildSlot& slot = slots[n];
                if (n + kAhead < slots.size()) __builtin_prefetch(&slots[n + kAhead].rect->anchoredPosition, 1);
                if (slot.ignored) continue;
                const LayoutSizes& s = slot.sizes[i];
                if (s.min != s.min) [[unlikely]] StopNotFinite(slot.rect->Owner(), axis);
                place(slot, s);
            }
        } else {
            for (std::size_t k = 0; k < count; ++k) place(*laidOut_[k], childSizes_[k]);
        }
    };
    const float available = OwnSize(axis) - PaddingAlong(axis);
    const float start = PaddingStart(axis);
    const float align = Alignment(axis);
    if (axis != along_) {
        each([&](ChildSlot& slot, const LayoutSizes& s) {
            const float size = control && expand ? std::max(s.min, available) : s.preferred;
            PlaceSlot(slot, axis, start + (available - size) * align, size);
        });
        return;
    }
    const float gaps = spacing * static_cast<float>(count - 1);
    float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0;
    each([&](ChildSlot&, const LayoutSizes& s) {
        totalMin += s.min;
        totalPreferred += s.preferred;
        totalFlexible += s.flexible;
    });
    // Between min and preferred when the room is short; spare room to the flexible children.
    const float shortfall = totalPreferred > totalMin ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 0;
    const float extra = control && expand ? std::max(0.0f, available - totalPreferred) : 0;
    const bool squeeze = control && available < totalPreferred;
    if (!squeeze && !(extra > 0)) {
        // Every child gets its preferred size, and those add up to the total in the same order.
        float position = start + (available - totalPreferred) * align;
        each([&](ChildSlot& slot, const LayoutSizes& s) {
            PlaceSlot(slot, axis, position, s.preferred);
            position += s.preferred + spacing;
        });
        return;
    }
    lengths_.resize(count);
    float* lengths = lengths_.data();
    float used = gaps;
    std::size_t k = 0;
    each([&](ChildSlot&, const LayoutSizes& s) {
        float size = s.preferred;
        if (squeeze) size = s.min + (s.preferred - s.min) * shortfall;
        if (extra > 0) size += totalFlexible > 0 ? extra * s.flexible / totalFlexible : extra / static_cast<float>(count);
        lengths[k++] = size;
        used += size;
    });
    float position = start + (available - used) * align;
    k = 0;
    each([&](ChildSlot& slot, const LayoutSizes&) {
        PlaceSlot(slot, axis, position, lengths[k]);
        position += lengths[k] + spacing;
        ++k;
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
    // Whatever ends the passes, the groups' copies of the hints are not trusted outside them.
    struct Checked {
        Checked() { hintsChecked = true, othersRan = false; }
        ~Checked() { hintsChecked = false; }
    } checked;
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
    // What the passes themselves changed is laid out already. The engine's own receivers write
    // no hints, so those are checked again only after others ran.
    hintsChecked = false;
    LayoutComponent::MarkChanged(othersRan);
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
    const float min = At(hints.min, axis), preferred = At(hints.preferred, axis), flexible = At(hints.flexible, axis);
    LayoutSizes out;
    out.min = min >= 0 ? min : 0;
    out.preferred = std::max(out.min, preferred >= 0 ? preferred : 0);
    out.flexible = flexible >= 0 ? flexible : 0;
    return out;
}

bool HintsFinite(const LayoutHints& hints, Axis axis) {
    return std::isfinite(At(hints.min, axis)) && std::isfinite(At(hints.preferred, axis)) && std::isfinite(At(hints.flexible, axis));
}

}  // namespace

void LayoutGroupBase::Copy(ChildSlot& slot) {
    const LayoutHints& hints = *slot.hints;
    slot.copied = true;
    slot.seen = hints.changes_;
    slot.ignored = hints.ignoreLayout;
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        // A size that is not finite is copied as such: it stops the program where it is used.
        slot.sizes[Index(axis)] = HintsFinite(hints, axis) ? HintSizes(hints, axis) : LayoutSizes{NAN, NAN, NAN};
    }
}

std::vector<LayoutGroupBase::ChildSlot>& LayoutGroupBase::FreshSlots() const {
    std::vector<ChildSlot>& slots = Slots();
    if (!hintsChecked) {
        for (ChildSlot& slot : slots) slot.copied = false;
        copiedAt_ = 0;
        allCopied_ = false;
        return slots;
    }
    const HintChecks& checks = Checks();
    if (copiedAt_ == checks.number) return slots;
    if (copiedAt_ != 0 && copiedAt_ + 1 == checks.number) {
        // Since the last copy one check ran: only the hints it saw change need copying, found by
        // the place the slots gave them.
        for (const LayoutHints* hints : checks.changed) {
            if (hints->slotsVersion_ != slotsVersion_ || hints->slotIndex_ >= slots.size()) continue;
            ChildSlot& slot = slots[hints->slotIndex_];
            if (slot.hints != hints) continue;
            const bool wasIgnored = slot.ignored;
            Copy(slot);
            copiedLaidOut_ = copiedLaidOut_ + (wasIgnored ? 1 : 0) - (slot.ignored ? 1 : 0);
        }
    } else {
        allCopied_ = true;
        copiedLaidOut_ = 0;
        for (ChildSlot& slot : slots) {
            if (slot.hints != nullptr && !(slot.copied && slot.seen == slot.hints->changes_)) Copy(slot);
            allCopied_ = allCopied_ && slot.hints != nullptr;
            copiedLaidOut_ += slot.copied && !slot.ignored ? 1 : 0;
        }
    }
    copiedAt_ = checks.number;
    return slots;
}

LayoutSizes LayoutGroupBase::SizesOf(const ChildSlot& slot, Axis axis) const {
    if (const LayoutHints* hints = slot.hints) {
        if (!HintsFinite(*hints, axis)) CheckFinite(NAN, slot.rect->Owner(), axis);
        return HintSizes(*hints, axis);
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
