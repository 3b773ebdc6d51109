/*
 * Keeps one BSON document open from construction until Build, so the pairs land in the order of
 * the Field calls. Field and Build both dereference the writer, which a default or spent builder
 * does not have, so neither may be called on one.
 */
#include "shared/profile/stat_event_detail_builder.h"

#include "shared/profile/detail/statistics_json.h"
#include "shared/profile/stat_event_old.h"

namespace tamrows {

StatEventDetailBuilder::StatEventDetailBuilder(StatEventOld& target)
    : writer_(std::make_unique<korv::BsonWriter>()), target_(&target) {
    writer_->WriteStartDocument();
}

StatEventDetailBuilder::~StatEventDetailBuilder() = default;

StatEventDetailBuilder& StatEventDetailBuilder::Field(std::string_view key, std::int32_t value) {
    writer_->WriteName(key);
    writer_->WriteInt32(value);
    return *this;
}

StatEventDetailBuilder& StatEventDetailBuilder::Field(std::string_view key, std::string_view value) {
    writer_->WriteName(key);
    // An empty view may carry no buffer, which the writer would store as null.
    writer_->WriteString(value.data() ? value : std::string_view(""));
    return *this;
}

StatEventDetailBuilder& StatEventDetailBuilder::Field(std::string_view key, double value) {
    writer_->WriteName(key);
    writer_->WriteDouble(value);
    return *this;
}

StatEventOld& StatEventDetailBuilder::Build() {
    StatEventOld& target = *target_;
    writer_->WriteEndDocument();
    target.event_detail = detail::StatisticsJson(*writer_->Document());
    writer_.reset();
    // With no target exists() turns false, which makes StatEvent::Builder open a new document on
    // its next use instead of writing to the released writer.
    target_ = nullptr;
    return target;
}

}  // namespace tamrows
