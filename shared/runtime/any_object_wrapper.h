#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "shared/framework/serialization/serialization.h"

namespace korv {

// A serializable bag holding one value of any serializable type where the declared type cannot
// say which (per-offer state, node extras, request payloads, local storage). The stored form is
// the value's own BSON form with no type name beside it: what is read stays raw BSON until the
// owner asks for it under a type, and from then on the wrapper holds that typed value. So code
// that does not know the content can read and write the wrapper unchanged. A plain value read from
// BSON keeps the type BSON gave it (Int32 as std::int32_t, Int64 as std::int64_t, Double as double,
// String as std::string, ObjectId, Boolean as bool), so a value that must survive storage is an
// object, a collection or exactly one of those types. Copies hold copies of the value. Not
// thread-safe.
class AnyObjectWrapper final : public ISelfSerializer {
public:
    using Bytes = std::vector<std::uint8_t>;

    AnyObjectWrapper() = default;
    // Holds `value`.
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, AnyObjectWrapper>)
    explicit AnyObjectWrapper(T value) {
        Set(std::move(value));
    }
    AnyObjectWrapper(const AnyObjectWrapper& other);
    AnyObjectWrapper& operator=(const AnyObjectWrapper& other);
    AnyObjectWrapper(AnyObjectWrapper&&) noexcept = default;
    AnyObjectWrapper& operator=(AnyObjectWrapper&&) noexcept = default;

    // Holds a copy of `value`.
    template <class T>
    void Set(T value) {
        obj = MakeHeld(std::make_shared<T>(std::move(value)));
        rawArray_ = false;
    }
    // Holds nothing.
    void Clear() { obj = std::monostate(); }

    // The held value as T: raw BSON is read now as a T (Serialization::Deserialize, not in safe
    // mode) and held typed from then on. Null when the wrapper holds nothing. Throws
    // NotSupportedException "AnyObjectWrapper should be accessed as object of single type" when it
    // holds a value of another type, and the serializer's error when the raw BSON does not read
    // as a T; the wrapper then keeps what it held.
    template <class T>
    T* TryGetPtr() {
        if (const Bytes* raw = std::get_if<Bytes>(&obj)) {
            std::shared_ptr<T> value = New<T>::CreateShared();
            Serialization::Deserialize(std::span<const std::uint8_t>(*raw), *value);
            obj = MakeHeld(std::move(value));
        }
        Held* held = std::get_if<Held>(&obj);
        if (held == nullptr) {
            return nullptr;
        }
        if (held->type != typeid(T)) {
            ThrowSingleType();
        }
        return static_cast<T*>(held->value.get());
    }
    // As TryGetPtr: true with `result` the value, or false with `result` the default of T.
    template <class T>
    bool TryGet(T& result) {
        if (T* value = TryGetPtr<T>()) {
            result = *value;
            return true;
        }
        result = T{};
        return false;
    }
    // The value of TryGet, or the default of T.
    template <class T>
    T GetOrDefault() {
        T* value = TryGetPtr<T>();
        return value ? *value : T{};
    }
    // The held T; when there is none, a new T is held and returned (the same object on later calls).
    template <class T>
    T& GetOrCreateNew() {
        if (T* value = TryGetPtr<T>()) {
            return *value;
        }
        std::shared_ptr<T> created = New<T>::CreateShared();
        T& result = *created;
        obj = MakeHeld(std::move(created));
        return result;
    }

    // True when the wrapper holds raw BSON not yet typed.
    bool containsRawData() const noexcept { return std::holds_alternative<Bytes>(obj); }
    // True when the wrapper holds anything.
    bool HasValue() const noexcept { return !std::holds_alternative<std::monostate>(obj); }

    // Written only when it holds something.
    bool ShouldSerialize() const override { return HasValue(); }
    // Raw BSON is embedded unchanged, a document as a document and an array as an array; an empty
    // wrapper writes a BSON null; a typed value is written by its serializer
    // (NotSupportedException, after the not-serializable warning, when it has none).
    void Serialize(BsonWriter& writer) const override;
    // A stored null (an absent member) leaves the wrapper holding nothing, a typed value included.
    // Otherwise a typed value is read in place from the stored value, and without one the stored
    // value decides: a document or array is held as raw bytes, a Double, String, ObjectId, Boolean,
    // Int32 or Int64 as that plain value, anything else as nothing.
    void Deserialize(const BsonReader& reader) override;

private:
    struct Held {
        std::shared_ptr<void> value;
        std::type_index type;
        void (*write)(BsonWriter& writer, const void* value);
        void (*read)(const BsonReader& reader, void* value);
        std::shared_ptr<void> (*clone)(const void* value);
    };

    template <class T>
    static Held MakeHeld(std::shared_ptr<T> value) {
        return Held{
            std::move(value),
            typeid(T),
            [](BsonWriter& writer, const void* held) { Serialization::SerializeTo(*static_cast<const T*>(held), writer); },
            [](const BsonReader& reader, void* held) { BsonCodec<T>::Deserialize(reader, *static_cast<T*>(held), false); },
            [](const void* held) -> std::shared_ptr<void> { return std::make_shared<T>(*static_cast<const T*>(held)); },
        };
    }
    [[noreturn]] static void ThrowSingleType();
    void CopyFrom(const AnyObjectWrapper& other);

    // What the wrapper holds: nothing, raw BSON (document or array bytes) or a typed value.
    std::variant<std::monostate, Bytes, Held> obj;
    // The raw bytes were read from an array (written back as one).
    bool rawArray_ = false;
};

}  // namespace korv
