#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

namespace detail {
// Scrolls the scroll view nearest to `from` (on it or an ancestor) so that the middle of `item`
// comes to the middle of its viewport; nothing without one.
void ScrollNearestTo(engine::core::SceneObject& from, engine::ui::UiRect* item);
}  // namespace detail

// A short list of pooled element views built from one template: filling it binds item i to element
// i, copies the template only when the data is longer than any shown before, and hides the surplus
// by deactivating it; element views are never destroyed by the list. Optional separators are copied
// from a second template and show only between used elements. A described member of the view that
// owns it: `view`, `separator` and `reverseOrder` are authored. Main thread.
template <class TView>
class SimpleList {
    static_assert(std::is_base_of_v<engine::core::Component, TView>, "list elements are components");

public:
    SimpleList() = default;
    SimpleList(TView* viewTemplate, engine::core::SceneObject* separatorTemplate)
        : view(viewTemplate), separator(separatorTemplate) {}
    virtual ~SimpleList() = default;

    // Runs the one-time initialisation when it has not run.
    void Init() {
        if (inited) return;
        inited = true;
        OnInit();
    }
    // The same, for owners that call it when they are created.
    void InitOnCreate() { Init(); }

    // The parent of the copies.
    engine::core::SceneObject* container() {
        Init();
        return container_.Get();
    }
    int itemsCount() const { return curLength; }
    TView* GetBlueprint() const { return view.Get(); }

    // Binds the sequence to the elements (see the class comment). A failure raised by the
    // sequence or an element propagates after the walk ends; elements bound before it keep their
    // data and `curLength` its old value.
    template <class Range>
    void SetData(const Range& dataCollection) {
        Init();
        int n = 0;
        for (const auto& item : dataCollection) {
            TView* element = n < static_cast<int>(keys_.size()) ? Live(static_cast<std::size_t>(n)) : AddElement(n);
            if (element == nullptr) throw std::logic_error("a list element was destroyed");
            element->Owner().SetActive(true);
            using Item = std::remove_cvref_t<decltype(item)>;
            static_assert(std::is_base_of_v<IDataView<Item>, TView>, "the element view does not show this data");
            static_cast<IDataView<Item>&>(*element).SetData(item, n);
            ++n;
        }
        Finish(n);
    }
    // An empty sequence.
    void SetData(std::nullptr_t) { Init(); Finish(0); }

    // The element at `index` among all created ones, used or not; std::out_of_range naming the
    // index outside them.
    TView* GetElement(int index) const {
        if (index < 0 || index >= static_cast<int>(instances.size())) {
            throw std::out_of_range("SimpleList element " + std::to_string(index) + " is out of range (" +
                                    std::to_string(instances.size()) + " created)");
        }
        return instances[static_cast<std::size_t>(index)].Get();
    }
    // The used element views in order.
    std::vector<TView*> Elements() const {
        std::vector<TView*> elements;
        elements.reserve(static_cast<std::size_t>(curLength));
        for (int i = 0; i < curLength; ++i) elements.push_back(instances[static_cast<std::size_t>(i)].Get());
        return elements;
    }
    // The first / last used element that lives and matches; null when none.
    TView* Find(const std::function<bool(TView&)>& predicate) const {
        for (int i = 0; i < curLength; ++i) {
            TView* element = instances[static_cast<std::size_t>(i)].Get();
            if (element != nullptr && predicate(*element)) return element;
        }
        return nullptr;
    }
    TView* FindLast(const std::function<bool(TView&)>& predicate) const {
        for (int i = curLength - 1; i >= 0; --i) {
            TView* element = instances[static_cast<std::size_t>(i)].Get();
            if (element != nullptr && predicate(*element)) return element;
        }
        return nullptr;
    }
    // The position among all created elements, -1 when absent.
    int IndexOf(const TView* element) const {
        for (std::size_t i = 0; i < instances.size(); ++i) {
            if (element != nullptr && instances[i].Get() == element) return static_cast<int>(i);
        }
        return -1;
    }
    // The first created element whose scene object is `go`, -1 when none.
    int IndexOf(const engine::core::SceneObject* go) const {
        for (std::size_t i = 0; i < instances.size(); ++i) {
            const TView* element = instances[i].Get();
            if (go != nullptr && element != nullptr && &element->Owner() == go) return static_cast<int>(i);
        }
        return -1;
    }
    // Hides every used element; separators stay as they are.
    void Clear() {
        for (int i = 0; i < curLength; ++i) {
            if (TView* element = instances[static_cast<std::size_t>(i)].Get()) element->Owner().SetActive(false);
        }
        curLength = 0;
    }
    // Creates one more element (and the separator before it) and returns it.
    TView* AddElement(int index) {
        auto* parent = container_.Get();
        if (separator && instances.size() == separators.size() && parent != nullptr) {
            separators.push_back(&engine::core::Instantiate(*separator, parent, false));
        }
        TView* created = Instantiate(index);
        instances.push_back(created);
        keys_.push_back(created != nullptr ? Key{&created->Table(), created->Slot(), created->Generation()} : Key{});
        return created;
    }
    // Scrolls the enclosing scroll view to `item` (its middle to the viewport's middle).
    void ScrollTo(engine::ui::UiRect* item) {
        if (auto* parent = container()) detail::ScrollNearestTo(*parent, item);
    }
    void ScrollToFirst() { ScrollToIndex(0); }
    void ScrollToLast() { ScrollToIndex(curLength - 1); }

    // The element template, inside the container in the authored layout.
    engine::core::ObjectRef<TView> view;
    // Every element view created so far, in creation order.
    std::vector<engine::core::ObjectRef<TView>> instances;
    // Separator copies; entry k (k >= 1) is the one before element k, entry 0 stays empty.
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> separators{nullptr};
    int curLength = 0;
    // The separator template (none: no separators).
    engine::core::ObjectRef<engine::core::SceneObject> separator;
    // Each new element copy becomes the container's first child.
    bool reverseOrder = false;
    bool inited = false;

    BOOST_DESCRIBE_CLASS(SimpleList, (), (view, separator, reverseOrder), (), ())

protected:
    virtual void OnInit() {
        TView* blueprint = view.Get();
        if (blueprint == nullptr) return;
        container_ = blueprint->Owner().Parent();
        blueprint->Owner().SetActive(false);
    }
    // Copies the template under the container, named "{template name} #{index}".
    virtual TView* Instantiate(int index) {
        TView& blueprint = *view;
        auto& copy = engine::core::Instantiate(blueprint.Owner(), container_.Get(), false);
        copy.name = blueprint.Owner().name + " #" + std::to_string(index);
        if (reverseOrder) copy.MoveToFirst();
        return copy.template Get<TView>();
    }

private:
    void Finish(int n) {
        for (int i = n; i < curLength; ++i) {
            if (TView* element = Live(static_cast<std::size_t>(i))) element->Owner().SetActive(false);
        }
        if (separator) {
            const int last = std::max(curLength, n);
            for (int k = 1; k < last && k < static_cast<int>(separators.size()); ++k) {
                if (auto* copy = separators[static_cast<std::size_t>(k)].Get()) copy->SetActive(k < n);
            }
        }
        curLength = n;
    }
    void ScrollToIndex(int index) {
        if (index < 0 || index >= curLength) return;
        TView* element = instances[static_cast<std::size_t>(index)].Get();
        if (element != nullptr) ScrollTo(element->Owner().template Get<engine::ui::UiRect>());
    }

    // The created elements by table slot and generation, beside `instances`: refills resolve them
    // without the reference's checked cast (the slot's live entry of that generation is the view).
    struct Key {
        const engine::core::ObjectTable* table = nullptr;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };
    TView* Live(std::size_t index) const {
        const Key& key = keys_[index];
        if (key.table == nullptr) return nullptr;
        auto* entry = static_cast<engine::core::Component*>(key.table->Resolve(key.slot, key.generation));
        return static_cast<TView*>(entry);
    }

    engine::core::ObjectRef<engine::core::SceneObject> container_;
    std::vector<Key> keys_;
};

}  // namespace tamrows::client
