#pragma once

#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

// Builds a list of element objects under `container` from prototypes that lie in it: the first
// element of a prototype is the hidden prototype itself (when it is an inactive child of the
// container), later ones are copies under the prototype's parent, destroyed by the next Clear.
// A plain object held by its view. Main thread.
class MultiListBuilderHelper {
public:
    MultiListBuilderHelper() = default;
    explicit MultiListBuilderHelper(engine::core::SceneObject* parent) : container(parent) {}
    virtual ~MultiListBuilderHelper() = default;

    // The parent whose children are the elements.
    engine::core::ObjectRef<engine::core::SceneObject> container;
    // The element objects handed out since the last Clear, in build order.
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> elements;
    // The objects this builder made itself; none until the first copy.
    std::optional<std::vector<engine::core::ObjectRef<engine::core::SceneObject>>> copies;

    int count() const { return count_; }

    // One more element for `prototype` (see the class comment): the prototype when it is an
    // inactive direct child of the container (moved to the last place and activated), else a
    // new copy under the prototype's parent. Null for no prototype.
    engine::core::SceneObject* AddOrCopyElement(engine::core::SceneObject* prototype);
    // The same, answering the element's component T (null when the copy has none).
    template <class T>
    T* AddOrCopyElement(T* prototype) {
        engine::core::SceneObject* element = AddOrCopyElement(prototype != nullptr ? &prototype->Owner() : nullptr);
        return element != nullptr ? element->Get<T>() : nullptr;
    }
    // The component T of each element built since the last Clear, in build order (null for an
    // element without one, or one destroyed from outside).
    template <class T>
    std::vector<T*> GetElements() const {
        std::vector<T*> found;
        found.reserve(elements.size());
        for (const auto& element : elements) {
            engine::core::SceneObject* object = element.Get();
            found.push_back(object != nullptr ? object->Get<T>() : nullptr);
        }
        return found;
    }
    // Takes back one handed-out element that is active in the hierarchy: a copy is destroyed,
    // a prototype hidden. Nothing for any other object.
    void RemoveElement(engine::core::SceneObject* element);
    // Destroys the copies, forgets the elements and hides every child of the container, so the
    // prototypes can be handed out again.
    void Clear();

private:
    int count_ = 0;
};
// Layouts set the container; the rest is built at run time.
BOOST_DESCRIBE_STRUCT(MultiListBuilderHelper, (), (container))

// A builder that shows a sequence of items, each through AddElement (which picks the prototype
// for the item and binds it).
template <class T>
class MultiList : public MultiListBuilderHelper {
public:
    using MultiListBuilderHelper::MultiListBuilderHelper;

    // Clear, then AddElement for every item in order.
    template <class Range>
    void SetData(const Range& items) {
        Clear();
        for (const auto& item : items) AddElement(item);
    }

protected:
    virtual void AddElement(const T& item) = 0;
};

// An authoring preview of list elements: it removes its object as soon as it is created while
// the game runs. `target` is the element object it previews.
class ListPlaceholder : public engine::ui::SpriteImage {
public:
    engine::core::ObjectRef<engine::core::SceneObject> target;
    void OnCreated() override;
};
BOOST_DESCRIBE_STRUCT(ListPlaceholder, (), (target))

}  // namespace tamrows::client
