/*
 * Checks the HUD icon of a luck-dice offer: when a changed dice count queues a banner, which items
 * may fly to the icon, and how the icon goes away. DiceIconWorld ties an offer record, its client
 * offer and the icon together. A test writes a count into the record, hands the client offer to
 * the icon or refreshes it, then reads the popup queue and the counter.
 */
#include "client/features/commerce/offers/luck_dice_hud_icon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/main_screen_notification.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/offers/luck_dice_offer.h"

namespace tamrows::client::testing {
namespace {

using Dice = configs::LuckDiceOffer;
using GenericBanner = MainScreenNotificationSchedule<MainScreenNotificationViewGenericProgress, MainScreenNotificationGenericProgress>;

// A plain screen over the main screen: banners wait in the popup queue, where the test reads them.
class DiceCoverScreen : public UIScreen<> {};

// The offer world with a luck-dice offer, its client offer and its HUD icon (a counter group
// holding the counter text); a screen covers the main screen.
class DiceIconWorld {
public:
    DiceIconWorld() {
        dice = configs::testing::MakeItem<Dice>(0x7B11, "Dice");
        w.flow.world.configs->Reload(
            {w.flow.world.home, w.flow.world.lagoon, w.flow.pricepoints, w.flow.purchases, w.simple, w.other, w.rush, w.noAds, dice});
        record = w.Record(dice, configs::OfferState::Active, w.In(3600));
        Held(0);
        // The cast gives null if the factory makes another kind of client offer, and the Init
        // below would then go through a null pointer.
        client = std::dynamic_pointer_cast<LuckDiceActiveOffer>(OfferSystem::ActiveOfferFactory(dice));
        client->Init(dice, record);

        engine::core::ObjectTable& table = w.flow.world.table();
        engine::core::SceneObject& object = table.Create("DiceIcon");
        object.Add<engine::ui::UiRect>();
        icon = &object.Add<LuckDiceHudIcon>();
        icon->counterGroup = &table.Create("Counter", &object);
        icon->counterText = &table.Create("Count", icon->counterGroup.Get()).Add<LText>();
        client->hudIcon = icon;

        (void)LoadBareScreen<DiceCoverScreen>(table, "Cover");
        (void)UIScreen<>::ShowRaw<DiceCoverScreen>();
        w.flow.world.Frames(5);
    }
    // Writes the record alone; the test's SetData or Refresh has to follow for the icon to show
    // the new count.
    void Held(std::int32_t count) {
        Dice::LuckDiceProgress progress;
        progress.dice = count;
        record->data.Set(progress);
    }
    // The progress banners queued so far.
    static std::size_t Banners() {
        std::size_t found = 0;
        for (const auto& screen : AutoScreens::ShowLaterQueue) found += std::dynamic_pointer_cast<GenericBanner>(screen) != nullptr;
        return found;
    }

    OfferWorld w;
    std::shared_ptr<Dice> dice;
    std::shared_ptr<configs::OfferInfo> record;
    std::shared_ptr<LuckDiceActiveOffer> client;
    // A plain pointer that isn't cleared when the icon is destroyed, so the removal test reads
    // client->hudIcon instead.
    LuckDiceHudIcon* icon = nullptr;
};

TEST(LuckDiceHudIcon, ABannerComesWhenTheDiceEnterANewGroupOfFive) {
    // The expected banners fit groups of 1 to 5, 6 to 10 and so on, with 0 in none: 4 to 6 enters
    // the second group, 6 to 9 stays in it, 0 to 12 skips two groups but still gives one banner,
    // and 6 to 4 falls back without one.
    const struct {
        std::int32_t from, to;
        std::size_t banners;
    } cases[] = {{4, 6, 1}, {6, 9, 0}, {0, 1, 1}, {0, 12, 1}, {6, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        DiceIconWorld d;
        const std::size_t before = DiceIconWorld::Banners();
        d.Held(c.from);
        d.icon->SetData(d.client);
        EXPECT_EQ(DiceIconWorld::Banners(), before) << "the first count never announces";
        d.Held(c.to);
        d.client->Refresh();
        EXPECT_EQ(DiceIconWorld::Banners(), before + c.banners);
        EXPECT_EQ(d.icon->counterGroup->ActiveSelf(), c.to > 0);
        EXPECT_EQ(d.icon->counterText->text()->Text(), std::to_string(c.to));
    }
}

TEST(LuckDiceHudIcon, FlyingDiceLandOnItAndRemovingTheOffersIconDestroysIt) {
    DiceIconWorld d;
    d.icon->SetData(d.client);
    EXPECT_TRUE(d.icon->IsFlyTargetFor(configs::ItemStack::Special(d.dice.get(), 1)));
    EXPECT_FALSE(d.icon->IsFlyTargetFor(configs::ItemStack::Cash(1)));
    // Removing the client offer's icon destroys it.
    d.client->RemoveIcon();
    // The icon's destruction may wait for a frame, so frames run before the handle is read.
    d.w.flow.world.Frames(2);
    EXPECT_EQ(d.client->hudIcon.Get(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
