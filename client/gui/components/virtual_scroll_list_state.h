#pragma once

#include <functional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "client/gui/components/selection.h"
#include "client/gui/components/virtual_scroll_list.h"
#include "shared/framework/core/slot_map.h"

namespace tamrows::client {

// A view whose state a temporary-state container keeps while its item has no view.
template <class TState>
class IVirtualScrollListTemporaryState {
public:
    virtual ~IVirtualScrollListTemporaryState() = default;
    virtual TState state() const = 0;
    virtual void SetState(TState value) = 0;
};

// Keeps any state value per item: a reclaimed view's state is stored under its item and handed
// back when the item is bound again. Enumerates (item, state) over every item of the list.
template <class TView, class TData, class TState>
class VirtualScrollListTemporaryState : public VirtualScrollListTemporaryState<TView, TData, void> {
    static_assert(std::is_base_of_v<IVirtualScrollListTemporaryState<TState>, TView>, "the views expose a state");
    using Base = VirtualScrollListTemporaryState<TView, TData, void>;

public:
    using UpdateAllDelegate = std::function<void(const TData& data, TState& state)>;
    using Base::Base;

    std::unordered_map<TData, TState, korv::SlotHash<TData>> invisibleStates;

    void Store(TView& viewDisappear, const TData& data) override {
        invisibleStates.insert_or_assign(data, viewDisappear.state());
    }
    void Restore(TView& viewAppear, const TData& data) override {
        auto found = invisibleStates.find(data);
        if (found == invisibleStates.end()) return;
        TState value = std::move(found->second);
        invisibleStates.erase(found);
        viewAppear.SetState(std::move(value));
    }
    void Clear() override { invisibleStates.clear(); }

    // Applies `update` to the state of every item in item order: a built item's view state, the
    // others' stored (or default) value, which is stored afterwards.
    void UpdateAll(const UpdateAllDelegate& update) {
        const auto& items = this->list->itemData();
        const VirtualListRange range = this->list->GetVisibleRange();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const TData& item = items[static_cast<std::size_t>(i)];
            if (i < range.start || i > range.start + range.length) {
                TState value = StoredOrDefault(item);
                update(item, value);
                invisibleStates.insert_or_assign(item, std::move(value));
            } else {
                TView& view = *this->list->views()[static_cast<std::size_t>(i - range.start)];
                TState value = view.state();
                update(item, value);
                view.SetState(std::move(value));
            }
        }
    }
    // (item, state) for every item of the list in item order, taken now.
    std::vector<std::pair<TData, TState>> Entries() const {
        std::vector<std::pair<TData, TState>> out;
        const auto& items = this->list->itemData();
        const VirtualListRange range = this->list->GetVisibleRange();
        out.reserve(items.size());
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const TData& item = items[static_cast<std::size_t>(i)];
            if (i < range.start || i > range.start + range.length) {
                out.emplace_back(item, StoredOrDefault(item));
            } else {
                out.emplace_back(item, this->list->views()[static_cast<std::size_t>(i - range.start)]->state());
            }
        }
        return out;
    }

private:
    TState StoredOrDefault(const TData& item) const {
        auto found = invisibleStates.find(item);
        return found == invisibleStates.end() ? TState{} : found->second;
    }
};

// Keeps the selected flag of many items: the selected items without a view sit in a set, the
// built views carry their own flags. Select-all and counting run over the whole list.
template <class TView, class TData>
class VirtualScrollListMultiSelection : public VirtualScrollListTemporaryState<TView, TData> {
    static_assert(std::is_base_of_v<ISelectable, TView>, "the views are selectable");
    using Base = VirtualScrollListTemporaryState<TView, TData>;

public:
    using Base::Base;

    std::unordered_set<TData, korv::SlotHash<TData>> invisibleSelected;

    void Store(TView& viewDisappear, const TData& data) override {
        if (viewDisappear.selected()) invisibleSelected.insert(data);
    }
    void Restore(TView& viewAppear, const TData& data) override {
        auto found = invisibleSelected.find(data);
        if (found == invisibleSelected.end()) return;
        invisibleSelected.erase(found);
        viewAppear.SetSelected(true);
    }
    void Clear() override { invisibleSelected.clear(); }

    // The selected items: the invisible ones first (in the set's order), then the built ones in order.
    std::vector<TData> GetAllSelected() const {
        std::vector<TData> out(invisibleSelected.begin(), invisibleSelected.end());
        const auto& views = this->list->views();
        for (std::size_t k = 0; k < views.size(); ++k) {
            if (views[k]->selected()) out.push_back(ItemOfView(k));
        }
        return out;
    }
    bool IsAllSelected() const {
        const auto& views = this->list->views();
        if (invisibleSelected.size() + views.size() != static_cast<std::size_t>(this->list->Count())) return false;
        for (const TView* view : views) {
            if (!view->selected()) return false;
        }
        return true;
    }
    bool IsNoneSelected() const { return invisibleSelected.empty() && SelectedBuilt() == 0; }
    int GetSelectedCount() const { return static_cast<int>(invisibleSelected.size()) + SelectedBuilt(); }
    void SelectAll(bool check) {
        SelectAll([check](const TData&) { return check; });
    }
    // Selects exactly the items that satisfy `predicate`.
    template <class Predicate>
        requires std::is_invocable_r_v<bool, Predicate&, const TData&>
    void SelectAll(Predicate predicate) {
        Clear();
        const auto& items = this->list->itemData();
        const VirtualListRange range = this->list->GetVisibleRange();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (i >= range.start && i <= range.start + range.length) continue;
            if (predicate(items[static_cast<std::size_t>(i)])) invisibleSelected.insert(items[static_cast<std::size_t>(i)]);
        }
        const auto& views = this->list->views();
        for (std::size_t k = 0; k < views.size(); ++k) views[k]->SetSelected(predicate(ItemOfView(k)));
    }

private:
    const TData& ItemOfView(std::size_t k) const {
        return this->list->itemData()[static_cast<std::size_t>(this->list->viewOffset()) + k];
    }
    int SelectedBuilt() const {
        int n = 0;
        for (const TView* view : this->list->views()) n += view->selected() ? 1 : 0;
        return n;
    }
};

}  // namespace tamrows::client
