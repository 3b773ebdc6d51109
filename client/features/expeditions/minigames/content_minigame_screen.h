#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/gui/core/bundler_image_utils.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

// The base of a screen mini-game whose board is an authored content template named by the map
// behaviour T (its `content`): each opening copies a fresh content into `container` under the
// screen lock, kept in `content`; closing destroys it before the base close (which reports a win).
// A copy that arrives after the screen closed, or for an older opening, is destroyed. Main thread.
template <class T>
class ContentMinigameScreen : public MinigameScreen<T> {
public:
    // The parent of the content (the screen's own object when not set).
    engine::core::ObjectRef<engine::core::SceneObject> container;
    // The content of this opening, once loaded.
    engine::core::ObjectRef<engine::core::SceneObject> content;

    // The base entry flow, then the content's load (not awaited).
    void SetData(T& data) override {
        MinigameScreen<T>::SetData(data);
        AwaitableExtensions::Eat(LoadContent(data.content, ++openings_));
    }
    // Destroys the content, then the base close.
    void Close() override {
        engine::core::Destroy(content.Get());
        content = nullptr;
        MinigameScreen<T>::Close();
    }

    BOOST_DESCRIBE_CLASS(ContentMinigameScreen, (), (container, content), (), ())

protected:
    // Opens a screen TScreen (a kind of this class) with the behaviour as its data.
    template <class TScreen>
    static GUIPromise<TScreen> ShowFor(T& minigame) {
        const engine::core::ObjectRef<T> target(&minigame);
        return UIScreen<bool>::template ShowRaw<TScreen>([target](TScreen& screen) {
            if (T* behaviour = target.Get()) screen.SetData(*behaviour);
        });
    }

    ContentMinigameScreen() = default;
    ContentMinigameScreen(const ContentMinigameScreen& other)
        : MinigameScreen<T>(other), container(other.container), content(other.content) {}

private:
    korv::Task<void> LoadContent(ObjectTemplateReference reference, std::uint64_t opening) {
        const engine::core::ObjectRef<ContentMinigameScreen> self(this);
        engine::core::SceneObject* loaded = nullptr;
        {
            const expeditions::ScreenLockHold lock;
            engine::core::SceneObject* parent = container.Get() != nullptr ? container.Get() : &this->Owner();
            loaded = co_await BundlerImageUtils::InstantiateAsync(reference, parent, false);
        }
        ContentMinigameScreen* screen = self.Get();
        if (screen == nullptr || screen->openings_ != opening || !screen->opened()) {
            engine::core::Destroy(loaded);
            co_return;
        }
        screen->content = loaded;
    }

    std::uint64_t openings_ = 0;
};

}  // namespace tamrows::client
