#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

// The mailbox of the characters' periodic gifts (the Relations module): while a gift waits it
// shows `mailFull` and the mail icon and a tap collects the gift under a screen lock and opens the
// gift screen; before that a tap shows the time left in the speed-up tooltip (no buttons), and a
// mailbox without any next gift ignores taps apart from the click. Main thread.
class MailboxEntityBehaviour final : public EntityBehaviour,
                                     public IEntityTapHandler,
                                     public IEntityOverheadUi,
                                     public ISpeedupProvider {
public:
    static inline korv::localization::Lkey<> MailboxHeader = "Почтовый ящик";
    static inline korv::localization::Lkey<> MailboxNextGift = "Следующий подарок через:";

    // Authored: shown while a gift waits (optional), and the overhead icon then.
    engine::core::ObjectRef<engine::core::SceneObject> mailFull;
    std::shared_ptr<engine::render::Sprite> mailIcon;

    MailboxEntityBehaviour() = default;
    MailboxEntityBehaviour(const MailboxEntityBehaviour& other)
        : EntityBehaviour(other), mailFull(other.mailFull), mailIcon(other.mailIcon) {}

    // The next gift's time as of the last overhead update.
    korv::Timestamp nextGiftTime() const { return nextGiftTime_; }

    // Reads the next gift's time: passed, the mail icon and `mailFull`; else nothing shown and a
    // state update armed at that time.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // Relations.CollectCharacterGift under a screen lock, then the gift screen with the giver, the
    // first reward's icon and the rewards. A failure releases the lock, opens nothing and
    // propagates.
    korv::Task<void> CollectGift();

    EntityBehaviour& entity() override { return *this; }
    // From the last gift to the next one.
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override { return nextGiftTime_; }
    // Never called while the type is Invalid: NotImplementedException.
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::Invalid; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override;
    const configs::ISpeedupable& speedupData() const override { return configs::ISpeedupable::Empty(); }
    const ISourceTag* source() const override { return nullptr; }

    void OnSpawn() override;

    BOOST_DESCRIBE_CLASS(MailboxEntityBehaviour, (EntityBehaviour), (mailIcon, mailFull), (), ())

private:
    korv::Timestamp nextGiftTime_;
};

// The mailbox of the announcements: its icon shows once the map step of the new-player
// experience is reached while a time-pressing expedition event runs, until the announcements
// screen has been opened from it in this scene's life. Main thread.
class MailboxNewEntityBehaviour final : public EntityBehaviour, public IEntityTapHandler, public IEntityOverheadUi {
public:
    std::shared_ptr<engine::render::Sprite> mailIcon;

    MailboxNewEntityBehaviour() = default;
    MailboxNewEntityBehaviour(const MailboxNewEntityBehaviour& other) : EntityBehaviour(other), mailIcon(other.mailIcon) {}

    bool screenShown() const { return screenShown_; }

    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The base tap; once the map step is reached, the announcements screen.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(MailboxNewEntityBehaviour, (EntityBehaviour), (mailIcon), (), ())

private:
    bool screenShown_ = false;
};

}  // namespace tamrows::client
