#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows {

class StatEventOld;

// The JSON writer of a flat statistics record's detail: one open document that each Field
// appends a pair to (a repeated key stays twice, in call order); Build closes it and stores its
// text in the target's event_detail as { "a" : 1, "b" : "x" } (relaxed extended JSON, no
// indentation). A default builder has no target and stands for "no builder". Movable, not
// copyable; used by one thread.
class StatEventDetailBuilder {
public:
    StatEventDetailBuilder() = default;
    // Starts the document for the target (which must outlive the builder).
    explicit StatEventDetailBuilder(StatEventOld& target);
    StatEventDetailBuilder(StatEventDetailBuilder&&) noexcept = default;
    StatEventDetailBuilder& operator=(StatEventDetailBuilder&&) noexcept = default;
    ~StatEventDetailBuilder();

    // True when the builder has a target.
    bool exists() const noexcept { return target_ != nullptr; }
    // The open document's writer. Requires exists().
    korv::BsonWriter& writer() { return *writer_; }

    StatEventDetailBuilder& Field(std::string_view key, std::int32_t value);
    StatEventDetailBuilder& Field(std::string_view key, std::string_view value);
    StatEventDetailBuilder& Field(std::string_view key, double value);
    // The value as written by the framework serializer, embedded after the name.
    template <class T>
    StatEventDetailBuilder& FieldJson(std::string_view key, const T& value) {
        writer_->WriteName(key);
        korv::Serialization::SerializeTo(value, *writer_);
        return *this;
    }

    // Ends the document, stores its text as the target's event_detail and returns the target.
    // The builder is spent afterwards (no target).
    StatEventOld& Build();

private:
    std::unique_ptr<korv::BsonWriter> writer_;
    StatEventOld* target_ = nullptr;
};

}  // namespace tamrows
