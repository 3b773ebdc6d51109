/*
 * Shows sprites in images once they have loaded, and copies loaded object templates into the scene
 * or a container. SetSpriteAsync puts up a placeholder and tint at once, then SetImageSpriteAsync
 * records a job under the image's key and starts the load; the completion callback touches the
 * image only while that job is still the recorded one. The jobs and the sprites kept alive for
 * images sit in one unlocked State, so calls and callbacks must stay on one thread.
 * InstantiateAsync uses none of that state.
 */
#include "client/gui/core/bundler_image_utils.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <tuple>

#include "client/bundles/bundler.h"
#include "client/gui/core/gui_context.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

using ImageKey = std::tuple<const engine::core::ObjectTable*, std::uint32_t, std::uint32_t>;

// The generation is part of the key, so images that had the same slot under different generations
// never share a job or a kept sprite.
ImageKey KeyOf(const engine::ui::SpriteImage& image) { return {&image.Table(), image.Slot(), image.Generation()}; }

struct Job {
    std::uint64_t id = 0;
    korv::Task<void> done;
};

struct State {
    std::map<ImageKey, Job> lastImageLoadingJob;
    // The sprites shown through these helpers, kept alive while their image shows them.
    std::map<ImageKey, std::shared_ptr<const engine::render::Sprite>> shown;
    // Clearing the jobs does not reset this counter, so a load started before a clear cannot match
    // a job recorded after it.
    std::uint64_t nextId = 0;
};

State& S() {
    static State state;
    return state;
}

// One static object, so that removing and adding name the same handler.
const Action& ClearHandler() {
    static const Action handler(&BundlerImageUtils::ClearImageLoadingJobs);
    return handler;
}

// The image holds only a raw pointer. It is switched to the new sprite before the map entry is
// overwritten, because that overwrite may release the old sprite.
void Show(engine::ui::SpriteImage& image, std::shared_ptr<const engine::render::Sprite> sprite) {
    auto& s = S();
    image.sprite = sprite.get();
    image.MarkMeshDirty();
    if (sprite) {
        s.shown[KeyOf(image)] = std::move(sprite);
    } else {
        s.shown.erase(KeyOf(image));
    }
}

}  // namespace

const engine::render::Sprite& BundlerImageUtils::EmptySprite() {
    static const engine::render::Sprite sprite = [] {
        engine::render::Sprite empty;
        empty.texture = &engine::render::Texture::White();
        empty.texelRect = {0, 0, 0, 0};
        empty.pivot = {0.5f, 0.5f};
        return empty;
    }();
    return sprite;
}

void BundlerImageUtils::ClearImageLoadingJobs() { S().lastImageLoadingJob.clear(); }

// Removing first keeps repeated calls from stacking up subscriptions.
void BundlerImageUtils::FollowProviderChanges() {
    quarnel::bundler::Bundler::RemoveProviderChanged(ClearHandler());
    quarnel::bundler::Bundler::AddProviderChanged(ClearHandler());
}

// Counts images rather than loads: a newer request replaces the image's entry while the older load
// still runs.
std::size_t BundlerImageUtils::PendingCount() { return S().lastImageLoadingJob.size(); }

void BundlerImageUtils::SetSpriteAsync(engine::ui::SpriteImage& image, const SpriteReference& sprite,
                                       const engine::render::Sprite* def, engine::math::Color defColor) {
    if (def != nullptr) {
        // Only sprites loaded here are owned by the map; the caller must keep `def` alive for as
        // long as the image shows it.
        S().shown.erase(KeyOf(image));
        image.sprite = def;
        image.MarkMeshDirty();
    } else if (image.sprite == nullptr) {
        image.sprite = &EmptySprite();
        image.MarkMeshDirty();
    }
    // Alpha counts like the other channels: opaque black gives 1 and is applied, while {0, 0, 0,
    // 0} gives 0 and leaves the image's colour alone.
    const float lengthSquared =
        defColor.r * defColor.r + defColor.g * defColor.g + defColor.b * defColor.b + defColor.a * defColor.a;
    const bool colourGiven = lengthSquared >= 9.9999994e-11f;
    if (colourGiven) image.color = defColor;
    // A tint given for the placeholder is reset to white once the load ends. Without a `def`, a
    // null result replaces whatever the image showed with EmptySprite; with one, `def` stays.
    if (sprite.IsSet()) SetImageSpriteAsync(image, sprite, colourGiven, def == nullptr);
}

void BundlerImageUtils::SetImageSpriteAsync(engine::ui::SpriteImage& image, const SpriteReference& sprite,
                                            bool setColor, bool setNull) {
    auto& s = S();
    const ImageKey key = KeyOf(image);
    const std::uint64_t id = ++s.nextId;
    korv::TaskCompletionSource<void> done;
    // Recorded before the load starts, so the callback finds its entry even if it runs at once.
    // This also supersedes any earlier job of the image.
    s.lastImageLoadingJob[key] = Job{id, done.GetTask()};
    const engine::core::ObjectRef<engine::ui::SpriteImage> ref(&image);
    auto load = sprite.Load(true);
    load.OnCompleted([load, key, id, ref, setColor, setNull, done] {
        auto& state = S();
        const auto entry = state.lastImageLoadingJob.find(key);
        // With requests 7 and 8 for one image the entry holds 8, so load 7 finds a different id
        // and leaves both the entry and the image alone. After ClearImageLoadingJobs there is no
        // entry, and the result is likewise dropped.
        const bool latest = entry != state.lastImageLoadingJob.end() && entry->second.id == id;
        if (load.IsFaulted()) {
            if (latest) state.lastImageLoadingJob.erase(entry);
            try {
                std::rethrow_exception(load.Exception());
            } catch (const std::exception& error) {
                korv::Logger::Current().LogException(error);
            } catch (...) {
                korv::Logger::Current().LogError("SetImageSpriteAsync: the sprite load failed");
            }
            // Waiters see a normal completion even for a failed load; the image keeps its
            // placeholder and tint.
            done.SetResult();
            return;
        }
        engine::ui::SpriteImage* image = ref.Get();
        // The image was destroyed during the load, so the sprite kept for it has no user left.
        if (image == nullptr) {
            if (latest) state.lastImageLoadingJob.erase(entry);
            state.shown.erase(key);
        } else if (latest) {
            state.lastImageLoadingJob.erase(entry);
            if (setColor) image->color = {1, 1, 1, 1};
            std::shared_ptr<const engine::render::Sprite> loaded = load.GetResult();
            if (loaded != nullptr) {
                Show(*image, std::move(loaded));
            } else if (setNull) {
                state.shown.erase(key);
                image->sprite = &EmptySprite();
                image->MarkMeshDirty();
            }
        }
        // Superseded loads complete their task too, so whoever waits on an older request is not
        // left hanging.
        done.SetResult();
    });
}

korv::Task<void> BundlerImageUtils::GetImageLoadingTask(const engine::ui::SpriteImage& image) {
    auto& s = S();
    const auto it = s.lastImageLoadingJob.find(KeyOf(image));
    return it == s.lastImageLoadingJob.end() ? korv::Task<void>::Completed() : it->second.done;
}

korv::Task<engine::core::SceneObject*> BundlerImageUtils::InstantiateAsync(const ObjectTemplateReference& obj,
                                                                            engine::core::SceneObject* container,
                                                                            bool inWorldSpace) {
    if (!obj.IsSet()) {
        korv::TaskCompletionSource<engine::core::SceneObject*> failed;
        failed.SetException(std::make_exception_ptr(std::invalid_argument("BundlerReference is not bound to anything")));
        return failed.GetTask();
    }
    // Remembered separately because a destroyed container also reads as null from `parent`, and
    // the copy must not land in the scene then.
    const bool toScene = container == nullptr;
    const engine::core::ObjectRef<engine::core::SceneObject> parent(container);
    korv::TaskCompletionSource<engine::core::SceneObject*> result;
    auto load = obj.Load(false);
    load.OnCompleted([load, toScene, parent, inWorldSpace, result] {
        try {
            const std::shared_ptr<engine::core::SceneObject> source = load.GetResult();
            if (source == nullptr) throw std::invalid_argument("BundlerReference loaded no template");
            auto& table = GuiContext::Current().table();
            if (toScene) {
                result.SetResult(&table.Instantiate(*source, nullptr, false));
            } else if (auto* target = parent.Get()) {
                result.SetResult(&table.Instantiate(*source, target, inWorldSpace));
            } else {
                result.SetResult(nullptr);
            }
        } catch (...) {
            result.SetException(std::current_exception());
        }
    });
    return result.GetTask();
}

}  // namespace tamrows::client
