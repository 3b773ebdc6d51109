#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

// Containers of components: GameItemContainer<> is the untyped base, GameItemContainer<T> the
// container with an ordered element array of T.
template <class T = void>
class GameItemContainer;

// The untyped face of every container config item.
template <>
class GameItemContainer<void> : public GameItem {
public:
    // The elements in stored order (a new list of the same pointers).
    virtual std::vector<std::shared_ptr<GameItemComponent>> rawElements() const = 0;
    // The first element with that file id, or null.
    virtual std::shared_ptr<GameItemComponent> GetRaw(korv::FileId fileId) const = 0;

    BOOST_DESCRIBE_CLASS(GameItemContainer, (GameItem), (), (), ())
};

// A config item owning an ordered array of components; an element's position is its index.
template <class T>
class GameItemContainer : public GameItemContainer<> {
    static_assert(std::is_base_of_v<GameItemComponent, T>, "container elements are components");

public:
    // The elements; their order is the order of iteration everywhere.
    std::vector<std::shared_ptr<T>> elements;

    // The first element with that file id (linear scan in array order), or null.
    std::shared_ptr<T> operator[](korv::FileId fileId) const {
        for (const auto& element : elements) {
            if (element && element->fileId == fileId) return element;
        }
        return nullptr;
    }
    std::shared_ptr<GameItemComponent> GetRaw(korv::FileId fileId) const override { return (*this)[fileId]; }
    std::vector<std::shared_ptr<GameItemComponent>> rawElements() const override {
        return std::vector<std::shared_ptr<GameItemComponent>>(elements.begin(), elements.end());
    }

    // The first element that is a TEl, or null.
    template <class TEl>
    std::shared_ptr<TEl> ElementOfType() const {
        for (const auto& element : elements) {
            if (auto typed = std::dynamic_pointer_cast<TEl>(element)) return typed;
        }
        return nullptr;
    }
    // The elements that are TEl, in array order (walked afresh on every call).
    template <class TEl>
    std::vector<std::shared_ptr<TEl>> ElementsOfType() const {
        std::vector<std::shared_ptr<TEl>> result;
        for (const auto& element : elements) {
            if (auto typed = std::dynamic_pointer_cast<TEl>(element)) result.push_back(std::move(typed));
        }
        return result;
    }

    // Runs the base hook, then owns every element in array order (SetOwned with its position).
    void Init() override {
        GameItemContainer<>::Init();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i]) elements[i]->SetOwned(this, static_cast<std::int32_t>(i));
        }
    }

    BOOST_DESCRIBE_CLASS(GameItemContainer, (GameItemContainer<>), (elements), (), ())
};

// A container with per-type element lists computed once and shared. The lists are built under a
// lock, so requests of several profiles may ask at once; callers must not change them.
template <class T>
class ComponentContainer : public GameItemContainer<T> {
public:
    // The elements that are TC, in array order; the same list object on every call.
    template <class TC>
    const std::vector<std::shared_ptr<TC>>& GetComponents() const {
        std::lock_guard lock(typeMapLock_);
        auto& slot = typeMap[std::type_index(typeid(TC))];
        if (!slot) slot = std::make_shared<std::vector<std::shared_ptr<TC>>>(this->template ElementsOfType<TC>());
        return *static_cast<const std::vector<std::shared_ptr<TC>>*>(slot.get());
    }
    // The first entry of GetComponents<TC>(), or null.
    template <class TC>
    std::shared_ptr<TC> GetComponent() const {
        const auto& components = GetComponents<TC>();
        return components.empty() ? nullptr : components.front();
    }
    // The element with that file id when it is a TC, else null.
    template <class TC>
    std::shared_ptr<TC> GetComponent(korv::FileId fileId) const {
        return std::dynamic_pointer_cast<TC>((*this)[fileId]);
    }

    BOOST_DESCRIBE_CLASS(ComponentContainer, (GameItemContainer<T>), (), (), ())

private:
    // Requested component type to std::vector<std::shared_ptr<TC>>; not persisted.
    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> typeMap;
    mutable std::mutex typeMapLock_;
};

// A config item of which exactly one is loaded; Instance is the loaded one.
template <class T>
class GameItemSingleton : public GameItem {
public:
    GameItemSingleton() = default;
    GameItemSingleton(const GameItemSingleton&) = default;
    GameItemSingleton& operator=(const GameItemSingleton&) = default;
    // A published object that goes away takes Instance with it, so a later configuration that
    // lacks the item reads null instead of a freed object.
    ~GameItemSingleton() override {
        if (published_ == this) {
            instance_ = nullptr;
            published_ = nullptr;
        }
    }

    // The loaded object; null before the configuration is initialised, replaced by a later load,
    // null again once the published object is destroyed.
    static T* Instance() noexcept { return instance_; }

    // Runs the base hook, then publishes this object as Instance.
    void Init() override {
        GameItem::Init();
        instance_ = static_cast<T*>(this);
        published_ = this;
    }

    BOOST_DESCRIBE_CLASS(GameItemSingleton, (GameItem), (), (), ())

private:
    static inline T* instance_ = nullptr;
    // The published object seen as this base, which the destructor can still compare against.
    static inline const GameItemSingleton* published_ = nullptr;
};

// A container of which exactly one is loaded; Instance is published before the elements are
// owned, so their Init hooks already see it.
template <class TThis, class T>
class GameItemContainerSingleton : public GameItemContainer<T> {
public:
    GameItemContainerSingleton() = default;
    GameItemContainerSingleton(const GameItemContainerSingleton&) = default;
    GameItemContainerSingleton& operator=(const GameItemContainerSingleton&) = default;
    // As for GameItemSingleton: destroying the published container clears Instance.
    ~GameItemContainerSingleton() override {
        if (published_ == this) {
            instance_ = nullptr;
            published_ = nullptr;
        }
    }

    // The loaded container; null before initialisation and after the published one is destroyed.
    static TThis* Instance() noexcept { return instance_; }

    void Init() override {
        instance_ = static_cast<TThis*>(this);
        published_ = this;
        GameItemContainer<T>::Init();
    }

    BOOST_DESCRIBE_CLASS(GameItemContainerSingleton, (GameItemContainer<T>), (), (), ())

private:
    static inline TThis* instance_ = nullptr;
    static inline const GameItemContainerSingleton* published_ = nullptr;
};

// A 2D integer vector (editor positions).
struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
    BOOST_DESCRIBE_CLASS(Vector2Int, (), (x, y), (), ())
};

// The colour of a node in the editor's graph view.
enum class EditorNodeStyle : std::int32_t { Grey = 0, Blue = 1, Teal = 2, Green = 3, Yellow = 4, Orange = 5, Red = 6 };
BOOST_DESCRIBE_ENUM(EditorNodeStyle, Grey, Blue, Teal, Green, Yellow, Orange, Red)

// Graph nodes: GraphNode<> is a component with outgoing links, GraphNode<T> reads them typed.
template <class T = void>
class GraphNode;

template <>
class GraphNode<void> : public GameItemComponent {
public:
    // The outgoing edges, in order.
    std::vector<std::shared_ptr<GraphNode<>>> links;
    // The node's position in the editor's graph view (editor data).
    Vector2Int nodePos;

    // Editor only; Yellow in the base.
    virtual EditorNodeStyle editorNodeStyle() const { return EditorNodeStyle::Yellow; }

    BOOST_DESCRIBE_CLASS(GraphNode, (GameItemComponent), (links, nodePos), (), ())
};

template <class T>
class GraphNode : public GraphNode<> {
public:
    std::int32_t LinkCount() const noexcept { return static_cast<std::int32_t>(links.size()); }
    // Link i when it is a T, else null; an index outside the links is an IndexOutOfRangeException.
    std::shared_ptr<T> operator[](std::int32_t i) const {
        if (i < 0 || i >= LinkCount()) throw korv::IndexOutOfRangeException();
        return std::dynamic_pointer_cast<T>(links[static_cast<std::size_t>(i)]);
    }

    BOOST_DESCRIBE_CLASS(GraphNode, (GraphNode<>), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EditorNodeStyle)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GraphNode<void>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::Vector2Int)
