#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/enabled_set.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

// The sizes a layout input gives along one axis; a negative value gives nothing.
struct LayoutSizes {
    float min = -1;
    float preferred = -1;
    float flexible = -1;
};

// A component that tells the layout what size its object wants. In the input pass of an axis the
// layout calls CalculateInput(axis) on the inputs below a root children first, then reads Sizes.
// Where several inputs on one object give a value, the one of the highest priority wins (a tie:
// the largest value).
class LayoutInput {
public:
    virtual ~LayoutInput() = default;
    virtual void CalculateInput(Axis axis) { (void)axis; }
    virtual LayoutSizes Sizes(Axis axis) const = 0;
    virtual int Priority() const { return 0; }
    // True when the groups above leave this object out.
    virtual bool IgnoresLayout() const { return false; }
};

// A component that places rects: in the set pass of an axis the layout calls SetLayout(axis) on
// the controllers below a root parents first.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout(Axis axis) = 0;
};

// Which fields of a rect a layout component writes.
enum DrivenField : std::uint32_t {
    kDriveAnchoredX = 1,
    kDriveAnchoredY = 2,
    kDriveSizeX = 4,
    kDriveSizeY = 8,
    kDriveAnchorsX = 16,
    kDriveAnchorsY = 32,
};

// The record of the rect fields one layout component writes, so that code and tools can tell a
// value the layout will overwrite. Main thread.
class DriveMarkers {
public:
    DriveMarkers();
    ~DriveMarkers();
    DriveMarkers(const DriveMarkers&) = delete;
    DriveMarkers& operator=(const DriveMarkers&) = delete;
    void Clear() {
        driven_.clear();
        ++generation_;
    }
    void Drive(const UiRect& rect, std::uint32_t fields);
    // Forgets `rect` (it is being freed).
    void Release(const UiRect& rect) {
        if (driven_.erase(&rect) > 0) ++generation_;
    }
    // The fields of `rect` that any marker drives now.
    static std::uint32_t DrivenOf(const UiRect& rect);
    // Moves on whenever a record is dropped, so that a note of what was driven since still holds
    // while it stays.
    std::uint64_t Generation() const { return generation_; }

private:
    std::unordered_map<const UiRect*, std::uint32_t> driven_;
    std::uint64_t generation_ = 0;
};

// The base of the layout's components: enabling or disabling one, or a change of its settings or
// of its own rect's size, marks its layout root for the next layout phase.
class LayoutComponent : public core::Component {
public:
    void OnEnabled() override;
    void OnDisabled() override;
    // Writes the settings whose change calls for a new layout.
    virtual void Snapshot(std::vector<float>& out) const;

    // Marks the roots of the enabled components whose settings changed since the last call.
    static void MarkChanged();

protected:
    DriveMarkers markers_;

private:
    std::vector<float> last_;
    core::EnabledSet<LayoutComponent>::Member member_;
};

class LayoutGroupBase;

// Sizes and flags set by hand on an object: a negative size gives nothing. Setting a value that
// differs (bit for bit) marks its layout root and brings the groups' copies of it up to date at
// once, so that a long list with one on every row costs nothing in a frame where none changes.
// Main thread.
class LayoutHints final : public LayoutComponent, public LayoutInput {
public:
    // True: the groups above leave this object out.
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore);
    math::Vector2 min() const { return min_; }
    void SetMin(math::Vector2 min);
    math::Vector2 preferred() const { return preferred_; }
    void SetPreferred(math::Vector2 preferred);
    math::Vector2 flexible() const { return flexible_; }
    void SetFlexible(math::Vector2 flexible);
    // Above the groups' 0 unless set otherwise.
    int priority() const { return priority_; }
    void SetPriority(int priority);

    void OnEnabled() override;
    void OnDisabled() override;
    void CalculateInput(Axis) override {}
    LayoutSizes Sizes(Axis axis) const override;
    int Priority() const override { return priority_; }
    bool IgnoresLayout() const override { return ignoreLayout_; }

private:
    friend class LayoutGroupBase;
    // Tells the groups and the layout root that a setting changed (`ignoreChanged`: the flag).
    void Changed(bool ignoreChanged);

    bool ignoreLayout_ = false;
    math::Vector2 min_{-1, -1};
    math::Vector2 preferred_{-1, -1};
    math::Vector2 flexible_{-1, -1};
    int priority_ = 1;
    // The hints' place among the slots of the groups above, made at tree version `slotsVersion_`
    // by `group_` (and by others on the same parent when `moreGroups_`).
    std::uint64_t slotsVersion_ = 0;
    std::size_t slotIndex_ = 0;
    LayoutGroupBase* group_ = nullptr;
    bool moreGroups_ = false;
    // The layout root of the own rect as the tree was at version `rootVersion_`.
    UiRect* root_ = nullptr;
    std::uint64_t rootVersion_ = ~std::uint64_t{0};
};

// Space kept free inside a group's rect.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The base of the groups that place their children: the children laid out are the active ones
// with a rect that no input on them leaves out, in sibling order. Positions are measured from the
// group rect's top-left corner, x to the right and y downwards. `childAlignment` places what does
// not fill the rect: 0 upper left, 1 upper centre, 2 upper right, 3 middle left … 8 lower right.
class LayoutGroupBase : public LayoutComponent, public LayoutInput, public LayoutController {
public:
    Padding padding;
    int childAlignment = 0;

    LayoutSizes Sizes(Axis axis) const override { return sizes_[static_cast<int>(axis)]; }
    void Snapshot(std::vector<float>& out) const override;
    std::vector<UiRect*> LaidOutChildren() const;
    // Places `child` along `axis` at `position` from the group's top-left edge with `size`
    // (anchors and the pivot's point set to that edge).
    void SetChildAlongAxis(UiRect& child, Axis axis, float position, float size);

protected:
    // An active child with a rect, and the layout inputs enabled on it, as the tree was when the
    // list was made. The list is made again once the tree changes (SceneObject::TreeVersion).
    struct ChildSlot {
        UiRect* rect;
        // Its only input when that is a LayoutHints (read without virtual calls), else nullptr.
        const LayoutHints* hints;
        std::uint32_t inputsBegin, inputsEnd;
        // Its place in the laid-out lists while they are kept (LaidOut).
        std::uint32_t laidOut;
    };
    std::vector<ChildSlot>& Slots() const;
    // Whether the inputs on a slot's object leave it out, and its layout sizes, as they are now.
    bool Ignored(const ChildSlot& slot) const;
    LayoutSizes SizesOf(const ChildSlot& slot, Axis axis) const;

    // The laid-out children in order, side by side with their sizes along each axis, so that a
    // pass over them reads plain arrays. A value that is not finite is kept as NaN and counted.
    struct AxisSizes {
        std::vector<float> min, preferred, flexible;
        std::size_t nonFinite = 0;
        // The lists' stamp when these last changed.
        std::uint64_t stamp = 0;
    };
    struct LaidOutLists {
        std::vector<UiRect*> rects;
        std::array<AxisSizes, 2> sizes;
        // Moves on whenever a size in the lists changes.
        std::uint64_t stamp = 0;
        // The first place whose sizes changed since a line group last summed them along its line.
        std::size_t changedFrom = 0;
        // The axes (bit 1 << axis) whose fields the own markers record for every rect already.
        std::uint8_t driven = 0;
    };
    // The lists with the sizes along `axis` (none below +0 unless not finite) as an input pass of a group that sets (`control`) or
    // keeps the children's sizes reads them. Where every child has no input or only hints, they
    // are kept until the tree changes, the hints changing them in place; else they are read anew.
    LaidOutLists& LaidOut(Axis axis, bool control);
    // Stops the program naming the first laid-out child whose size along `axis` is not finite.
    [[noreturn]] void StopAtNonFinite(Axis axis) const;
    // Records the fields along `axis` of every laid-out rect in the own markers, once while they hold.
    void DriveLaidOut(Axis axis);

    // The alignment along `axis`: 0, 0.5 or 1 (vertical: from the top).
    float Alignment(Axis axis) const;
    float PaddingAlong(Axis axis) const;
    float PaddingStart(Axis axis) const;
    // The group's own rect size along `axis`.
    float OwnSize(Axis axis) const;
    std::array<LayoutSizes, 2> sizes_{LayoutSizes{0, 0, 0}, LayoutSizes{0, 0, 0}};

private:
    friend class LayoutHints;
    // A setting of `hints` changed: its copy in the kept lists follows.
    void HintsChanged(const LayoutHints& hints, bool ignoreChanged);
    void KeepLists();

    mutable std::vector<ChildSlot> slots_;
    mutable std::vector<std::pair<const core::Component*, const LayoutInput*>> slotInputs_;
    mutable std::uint64_t slotsVersion_ = ~std::uint64_t{0};
    // Every slot has no input or only hints.
    mutable bool slotsPlain_ = false;
    mutable std::size_t childCount_ = 0, activeCount_ = 0;
    LaidOutLists laidOut_;
    // The lists hold copies of the hints, made at tree version `keptVersion_`.
    bool kept_ = false;
    std::uint64_t keptVersion_ = 0;
    // The markers' generation `laidOut_.driven` was noted under.
    std::uint64_t drivenMarkers_ = 0;
};

// Children side by side along one axis (a row or a column), `spacing` apart (negative overlaps).
// `controlChildSize` per axis: the group sets the children's sizes from their layout sizes (else it
// keeps them); `expandChildren` per axis: spare room goes to the children (by their flexible
// sizes along the line, all of it across it).
class LineGroup : public LayoutGroupBase {
public:
    float spacing = 0;
    std::array<bool, 2> controlChildSize{true, true};
    std::array<bool, 2> expandChildren{true, true};

    void CalculateInput(Axis axis) override;
    void SetLayout(Axis axis) override;
    void Snapshot(std::vector<float>& out) const override;

protected:
    explicit LineGroup(Axis along) : along_(along) {}

private:
    Axis along_;
    // The running sums of the last input pass along the line, from 0 in the children's order: the
    // ones before the lists' first change since hold, so only the rest are added again. The
    // totals are at the lists' stamp `sumsStamp_`.
    std::vector<float> sumsMin_, sumsPreferred_, sumsFlexible_;
    float sumMin_ = 0, sumPreferred_ = 0, sumFlexible_ = 0;
    std::uint64_t sumsStamp_ = ~std::uint64_t{0};
    // The largest sizes across the line, of the sizes at stamp `acrossStamp_`.
    LayoutSizes across_;
    std::uint64_t acrossStamp_ = ~std::uint64_t{0};
    // Scratch list of a pass, kept to spare the allocations.
    std::vector<float> lengths_;
};

class RowGroup : public LineGroup {
public:
    RowGroup() : LineGroup(Axis::Horizontal) {}
};

class ColumnGroup : public LineGroup {
public:
    ColumnGroup() : LineGroup(Axis::Vertical) {}
};

// Children in cells of `cellSize`, `spacing` apart, `columns` to a row, filled row by row from the
// top left; the block of cells follows the child alignment.
class GridGroup : public LayoutGroupBase {
public:
    math::Vector2 cellSize{100, 100};
    math::Vector2 spacing{};
    int columns = 2;

    void CalculateInput(Axis axis) override;
    void SetLayout(Axis axis) override;
    void Snapshot(std::vector<float>& out) const override;
};

enum class FitMode { None, Min, Preferred };

// Sizes its own rect to the layout's min or preferred size of its object, per axis.
class FitToContent : public LayoutComponent, public LayoutController {
public:
    FitMode horizontal = FitMode::None;
    FitMode vertical = FitMode::None;

    void SetLayout(Axis axis) override;
    void Snapshot(std::vector<float>& out) const override;
};

// The layout's entry points. A root is the topmost of a rect and the ancestors above it that
// have an enabled group; marking one for rebuild lays it out once in the next layout phase (12),
// before the canvases are refreshed.
class Layout {
public:
    static void MarkForRebuild(const UiRect& rect);
    // Lays out the tree under `rect` now (its receivers' failures are logged).
    static void ForceRebuild(UiRect& rect);
    // Lays out the marked roots (and those whose components changed); the layout phase runs it.
    static void Run();
    static bool Pending();
    // Drops `rect` from the roots to lay out (it is being freed).
    static void Forget(const UiRect& rect);

    // The layout sizes of `rect`'s object, from its inputs (none: 0); preferred is at least min.
    // A size that is not a number or infinite stops the program naming the object's path.
    static float Min(const UiRect& rect, Axis axis);
    static float Preferred(const UiRect& rect, Axis axis);
    static float Flexible(const UiRect& rect, Axis axis);
    static LayoutSizes SizesOf(const UiRect& rect, Axis axis);

private:
    friend class LayoutHints;
    // The root MarkForRebuild(rect) marks, and marking it.
    static UiRect* RootOf(const UiRect& rect);
    static void MarkRoot(UiRect* root);
};

}  // namespace engine::ui
