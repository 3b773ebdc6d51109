/*
 * Keeps a countdown as one stored end time, which attaching sets and a speed-up pulls back to the
 * present.
 */
#include "client/samples/sample_timed_entity.h"

#include "client/samples/sample_shape.h"

#include "client/widgets/speedup_tooltip.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

void SampleTimedEntity::OnAttach(GameScene& scene) {
    EntityBehaviour::OnAttach(scene);
    // Not checked against durationSeconds: the defaults, 300 of 600, start the timer half done.
    end = korv::Timestamp(korv::Timestamp::Now().value + startLeftSeconds);
}

void SampleTimedEntity::Tap(engine::ui::PointerData*) { SpeedupTooltip::Show(*this, true); }

// The cash amount is ignored; isReady() reads `end`, so no separate flag needs updating.
void SampleTimedEntity::Speedup(std::int32_t) { end = korv::Timestamp::Now(); }

korv::localization::LStringPtr SampleTimedEntity::speedupHeader() const { return korv::localization::LString::FromText(Owner().name); }

void RegisterSampleWorldTypes(engine::content::ContentTypes& types) {
    types.Component<SampleTimedEntity>("SampleTimedEntity");
    // Included so one call registers both component sets.
    RegisterSampleShapeTypes(types);
}

}  // namespace tamrows::client
