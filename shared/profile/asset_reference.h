#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "shared/framework/core/guid.h"
#include "shared/framework/core/task.h"

namespace tamrows {

// The engine's sprite; the shared logic only passes pointers to it.
class Sprite;

// Serializable references to loadable assets by GUID: AssetReference<> untyped, AssetReference<T>
// for assets of type T.
template <class T = void>
class AssetReference;

// A reference to a loadable asset by its GUID. It is bound when its GUID is set; an unbound
// reference compares equal to nullptr. GUIDs cross to the asset-bundle system as their lower-case
// hyphenated text (korv::Guid::ToString), the form the asset list holds.
template <>
class AssetReference<void> {
public:
    AssetReference() = default;
    explicit AssetReference(korv::Guid assetGuid) : assetGuid(assetGuid) {}
    virtual ~AssetReference() = default;

    // True when the reference is bound (names an asset).
    bool IsSet() const { return !assetGuid.IsEmpty(); }
    // True when the reference can be loaded: bound (a scene reference also asks the asset list).
    virtual bool IsValid() const { return IsSet(); }
    explicit operator bool() const { return IsSet(); }
    friend bool operator==(const AssetReference& reference, std::nullptr_t) { return !reference.IsSet(); }
    // References of any kinds are equal when their GUIDs are.
    friend bool operator==(const AssetReference& left, const AssetReference& right) {
        return left.assetGuid == right.assetGuid;
    }
    // 0 when unbound, else the hash of the GUID's text.
    std::size_t GetHashCode() const;
    // The GUID's text as the asset list holds it; empty when unbound.
    std::string guid() const;

    // The referenced asset's GUID (empty for none).
    korv::Guid assetGuid;
};

// Loads an asset by GUID as the given type (given as typeid(T*) for AssetReference<T>); installed
// by the asset-bundle system on the client.
using AssetLoadFunction =
    std::function<korv::Task<std::shared_ptr<void>>(const korv::Guid& assetGuid, std::type_index type, bool synchronousIfPossible)>;

// The process's asset loader hook. Main thread.
class AssetLoading {
public:
    // Installs the loader (an empty function removes it).
    static void SetLoader(AssetLoadFunction loader);
    // Loads through the installed loader; without one, or for an empty GUID, the task fails with
    // korv::InvalidOperationException.
    static korv::Task<std::shared_ptr<void>> Load(const korv::Guid& assetGuid, std::type_index type,
                                                  bool synchronousIfPossible);

    // Installs the check whether the loaded asset list knows a GUID (an empty function removes it).
    static void SetReferenceCheck(std::function<bool(const korv::Guid&)> check);
    // The installed check's answer; false without one.
    static bool ReferenceExists(const korv::Guid& assetGuid);
};

namespace detail {

// The task of `next` run on the result of `task` once it completes (inline, on the completing
// thread); a failure of `task`, of `next` or of the task `next` returns fails the result. Written
// with continuations rather than a coroutine so the sanitizer build of the fuzzers compiles it.
template <class R, class A, class F>
korv::Task<R> Then(korv::Task<A> task, F next) {
    korv::TaskCompletionSource<R> source;
    task.OnCompleted([task, source, next = std::move(next)]() mutable {
        korv::Task<R> following;
        try {
            following = next(task.GetResult());
        } catch (...) {
            source.SetException(std::current_exception());
            return;
        }
        following.OnCompleted([following, source] {
            try {
                source.SetResult(following.GetResult());
            } catch (...) {
                source.SetException(std::current_exception());
            }
        });
    });
    return source.GetTask();
}

}  // namespace detail

// A reference to an asset of type T.
template <class T>
class AssetReference : public AssetReference<void> {
public:
    using AssetReference<void>::AssetReference;

    // Loads the asset (at once when the loader can and `synchronousIfPossible` asks for it); the
    // task fails with the loader's error. An unbound reference gives a finished task with null.
    virtual korv::Task<std::shared_ptr<T>> Load(bool synchronousIfPossible) const {
        if (assetGuid.IsEmpty()) return korv::Task<std::shared_ptr<T>>::FromResult(std::shared_ptr<T>());
        // The type is passed as a pointer type so that T may stay incomplete (the engine sprite).
        return Typed(AssetLoading::Load(assetGuid, std::type_index(typeid(T*)), synchronousIfPossible));
    }
    // Load(false).
    korv::Task<std::shared_ptr<T>> Load() const { return Load(false); }

private:
    static korv::Task<std::shared_ptr<T>> Typed(korv::Task<std::shared_ptr<void>> load) {
        return detail::Then<std::shared_ptr<T>>(std::move(load), [](const std::shared_ptr<void>& asset) {
            return korv::Task<std::shared_ptr<T>>::FromResult(std::static_pointer_cast<T>(asset));
        });
    }
};

// A reference to a scene asset (offer screens, event screens, world scenes), by its GUID.
// Loading and unloading it is the client's (quarnel::bundler::SceneReferences).
class AssetReferenceScene : public AssetReference<void> {
public:
    using AssetReference<void>::AssetReference;

    // Bound, and the loaded asset list knows the GUID (AssetLoading::ReferenceExists).
    bool IsValid() const override;
};

}  // namespace tamrows
