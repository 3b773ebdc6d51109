#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// The base of the icons features put on the main screen (an event's progress, a piggy bank, the
// season pass): a priority that orders them in their container, whether flying reward icons of a
// stack land on it, and a refresh. Main thread.
class CustomizableMainScreenIcon : public engine::core::Component, public engine::ui::PointerClickReceiver {
public:
    enum class Priority : std::int32_t { Normal = 0, Medium = 1, High = 2 };

    // Orders icons by priority, higher first.
    struct IconComparer {
        bool operator()(const CustomizableMainScreenIcon* a, const CustomizableMainScreenIcon* b) const {
            return a->priority() > b->priority();
        }
    };
    static inline const IconComparer comparer{};

    // Where flying reward icons land when this icon is their target.
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;

    virtual Priority priority() const { return Priority::Normal; }
    // What a tap does.
    void OnPointerClick(engine::ui::PointerData& data) override = 0;
    // Whether flying icons of `stack` land here; none in the base.
    virtual bool IsFlyTargetFor(const configs::ItemStack& /*stack*/) const { return false; }
    virtual void Refresh() {}

    // Shows `data` in the feature's icon under `container`: a live `icon` is moved there (keeping
    // its world position); otherwise a copy of the first of the global content's
    // `specialMainScreenIcons` that is a T is made there and kept in `icon` (the templates are
    // loaded in order until one is a T: those after it, other features' icons, stay unread). Either way the icon
    // gets `data` and the container is sorted. Null, with `icon` unchanged, when no loaded
    // template is a T (or there is no global content). Never destroys an icon.
    template <class T, class TData>
    static T* SpawnSpecialIcon(engine::core::SceneObject& container, engine::core::ObjectRef<T>& icon, TData data);

    // Gives the icons among `container`'s direct children the sibling indexes 0, 1, … in
    // priority order, highest first (equal priorities in no set order); the other children follow
    // in their previous order.
    static void Sort(engine::core::SceneObject& container);
    // The main screen's question for a flying reward icon: the `flyTarget` of the first icon among
    // `container`'s active direct children, in sibling order, that is the fly target for `stack`
    // and has one; none otherwise.
    static ItemDropViewFlyTarget* FlyTargetFor(const engine::core::SceneObject& container, const configs::ItemStack& stack);

private:
    // The number of `specialMainScreenIcons` (0 without global content), and the template at
    // `index` when it is at hand, else null (see GlobalContent::LoadedTemplate).
    static std::size_t TemplateCount();
    static std::shared_ptr<engine::core::SceneObject> LoadedTemplateAt(std::size_t index);
};
BOOST_DESCRIBE_STRUCT(CustomizableMainScreenIcon, (), (flyTarget))

// A main-screen icon that belongs to a live event: flying icons of the event's own item land on
// it. Main thread.
class GameEventCustomizableMainScreenIcon : public CustomizableMainScreenIcon {
public:
    // The item the event data of a live event's client behaviour names; the live events fill it.
    // Empty: no item is known.
    static inline std::function<korv::ItemId(const engine::core::Component& owner)> ownerItemId;

    // The client behaviour of the live event this icon belongs to.
    engine::core::ObjectRef<engine::core::Component> owner;

    // True exactly when `stack` is of the owner's event item; false without an owner or an item.
    bool IsFlyTargetFor(const configs::ItemStack& stack) const override;
};
BOOST_DESCRIBE_STRUCT(GameEventCustomizableMainScreenIcon, (CustomizableMainScreenIcon), ())

template <class T, class TData>
T* CustomizableMainScreenIcon::SpawnSpecialIcon(engine::core::SceneObject& container, engine::core::ObjectRef<T>& icon,
                                                TData data) {
    static_assert(std::is_base_of_v<CustomizableMainScreenIcon, T> && std::is_base_of_v<IDataView<TData>, T>,
                  "a special icon is a CustomizableMainScreenIcon that shows its data");
    T* shown = icon.Get();
    if (shown != nullptr) {
        shown->Owner().SetParent(&container, true);
    } else {
        for (std::size_t index = 0, count = TemplateCount(); index < count; ++index) {
            const std::shared_ptr<engine::core::SceneObject> templ = LoadedTemplateAt(index);
            if (templ == nullptr || templ->Get<T>() == nullptr) continue;
            engine::core::SceneObject& copy = container.Table().Instantiate(*templ, &container);
            copy.SetActive(true);
            shown = copy.Get<T>();
            break;
        }
        if (shown == nullptr) return nullptr;
        icon = shown;
    }
    static_cast<IDataView<TData>&>(*shown).SetData(std::move(data));
    Sort(container);
    return shown;
}

}  // namespace tamrows::client
