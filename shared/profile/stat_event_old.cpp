/*
 * Turns the flat record into JSON by writing it as a BSON document first and rendering that to
 * text. Serialize writes exactly what ToJson returns, so the two outputs cannot drift apart.
 */
#include "shared/profile/stat_event_old.h"

#include "shared/runtime/build_version.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/detail/statistics_json.h"
#include "shared/profile/stat_event_detail_builder.h"

namespace tamrows {

StatEventBaseOld::StatEventBaseOld() : server_region(korv::BuildVersion::Chinese ? "cn" : "ww") {}

// The builder keeps a plain pointer to this record, so the record must stay at its address until
// Build.
StatEventDetailBuilder StatEventOld::DetailBuilder() { return StatEventDetailBuilder(*this); }

std::string StatEventOld::ToJson() const {
    korv::BsonWriter writer;
    writer.WriteStartDocument();
    writer.WriteName("event");
    writer.WriteString(EventName);
    writer.WriteName("data");
    korv::Serialization::SerializeTo(*this, writer);
    writer.WriteEndDocument();
    return detail::StatisticsJson(*writer.Document());
}

void StatEventOld::Serialize(quarnel::MemoryStream& stream) const { stream.Write(ToJson()); }

}  // namespace tamrows
