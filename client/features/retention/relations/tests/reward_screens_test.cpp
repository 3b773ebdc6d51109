/*
 * Drives the party result, level-up and gift screens on a fake popup stage and checks their texts,
 * stars, reward lists and closing flights. The fixture builds the screens once per test; tests
 * then fill them through SetData or open them through the static Show functions and advance frames
 * so that opening and closing can finish. Reservations are the shared thread: a live one lowers
 * the amount the HUD reports, and removing its references brings the amount back. With 150 coins
 * owned and 50 reserved, the HUD reads 100 until the icon's reference is removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/features/retention/relations/character_gift_screen.h"
#include "client/features/retention/relations/party_result_screen.h"
#include "client/features/retention/relations/upgrade_relations_level_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/resource_fake_system.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/presentation_services.h"
#include "client/features/retention/common/retention_registration.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/progression/relations.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::PartyCompleteResult;

// The popup stage with the three reward screens built as their layouts are (picture, texts, three
// stars, a stack list, the gift screen's video button), the item drop template under an overlay
// canvas (so closing screens spawn icons), a character "Mira" with a Relations record and relation
// milestones starting at levels 1, 4 and 8. The player has 150 coins, of which 50 were just
// awarded.
class RewardScreensTest : public PopupTest {
protected:
    RewardScreensTest() {
        profile.Add(relations);
        world.controller->overayCanvas = &world.gui.Object("Overlay");
        engine::core::SceneObject& dropTemplate = world.gui.Object("ItemDrop");
        dropTemplate.SetActive(false);
        content.itemDrop = &dropTemplate.Add<ItemDropView>();
        // The lambda captures the fixture and returns a reference to its content member, so it
        // must not outlive the fixture; the destructor resets the services for that reason.
        PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
        mira->caption = korv::localization::Lkey<>("Mira");
        // The position in this list selects the milestone name: level 1 is index 0, level 4 is
        // index 1 and level 8 is index 2. The list is filled before Reload hands the configs over.
        relationsData->milestiones = {{1}, {4}, {8}};
        loaded.Reload({mira, relationsData});
        // The map shares the record with the fixture, so a test that writes record->totalLevel
        // changes the level the level-up screen reads through the character.
        relations.characters.Set(mira, record);
        SetMoney(150);

        result = &Screen<PartyResultScreen>("PartyResult", [this](PartyResultScreen& s, engine::core::SceneObject& o) {
            s.characterImage = &world.gui.Object("Character", &o).Add<engine::ui::SpriteImage>();
            s.header = &world.gui.Object("Header", &o).Add<LText>();
            s.score = &world.gui.Object("Score", &o).Add<LText>();
            // Stars are added from left index to right, since the tests expect the full ones to
            // come first in this vector.
            for (int i = 0; i < 3; ++i) s.stars.push_back(&world.gui.Object("Star " + std::to_string(i), &o).Add<engine::ui::SpriteImage>());
            s.starFull = BorrowedSprite(full);
            s.starEmpty = BorrowedSprite(empty);
            s.rewards.view = ListTemplate(o, "Rewards");
        });
        levelUp = &Screen<UpgradeRelationsLevelScreen>("LevelUp", [this](UpgradeRelationsLevelScreen& s, engine::core::SceneObject& o) {
            s.characterImage = &world.gui.Object("Character", &o).Add<engine::ui::SpriteImage>();
            s.header = &world.gui.Object("Header", &o).Add<LText>();
            s.subheader = &world.gui.Object("Subheader", &o).Add<LText>();
            s.rank = &world.gui.Object("Rank", &o).Add<LText>();
            s.rewards.view = ListTemplate(o, "Rewards");
        });
        gift = &Screen<CharacterGiftScreen>("Gift", [this](CharacterGiftScreen& s, engine::core::SceneObject& o) {
            s.portrait = &world.gui.Object("Portrait", &o).Add<engine::ui::SpriteImage>();
            s.gift = &world.gui.Object("GiftIcon", &o).Add<engine::ui::SpriteImage>();
            s.text = &world.gui.Object("Text", &o).Add<LText>();
            engine::core::SceneObject& button = world.gui.Object("Video", &o);
            world.gui.Object("Content", &button);
            s.adsButton = &button.Add<RewardVideoButton>();
            // Content is the one child created under the button, so front() is that object. It has
            // to exist before this line runs.
            s.adsButton->content = button.Children().front();
        });
    }
    ~RewardScreensTest() override {
        // The destructor body runs before the members are destroyed, so the services let go of
        // content while it still exists.
        PresentationServices::Reset();
        // Some of these may already have been disposed by a screen, for example when a second
        // SetData replaces the first reservation, so this relies on Dispose accepting a repeated
        // call.
        for (const std::shared_ptr<ResourceFake>& reservation : kept) reservation->Dispose();
    }

    // A reservation of the stacks, disposed at the end of the test unless a screen takes it.
    std::shared_ptr<ResourceFake> Reserve(const std::vector<ItemStack>& stacks) {
        // The fixture keeps a shared handle next to the screen's, so a reservation stays reachable
        // here even after the screen has dropped it.
        kept.push_back(std::make_shared<ResourceFake>(std::span<const ItemStack>(stacks)));
        return kept.back();
    }
    // The coins the HUD shows.
    static std::int32_t ShownMoney() { return ResourceFakeSystem::Instance()->GetAmount(ItemStack::Money(0)); }
    // The icons on the overlay from the `from`-th on, each with its stack and reservation.
    std::vector<ItemDropView*> Icons(std::size_t from = 0) const {
        std::vector<ItemDropView*> icons;
        for (engine::core::SceneObject* icon : world.controller->overayCanvas->Children()) icons.push_back(icon->Get<ItemDropView>());
        // Relies on new icons being appended after older ones. With four children and from = 2,
        // the icons at indexes 2 and 3 remain; min keeps a larger from within the vector, which
        // then ends up empty.
        icons.erase(icons.begin(), icons.begin() + static_cast<std::ptrdiff_t>(std::min(from, icons.size())));
        return icons;
    }
    // A label's text as its source texts read: a key's own text, a key with its argument filled in
    // (a name key's text, or a number), else the rendered text.
    static std::string TextOf(const engine::core::ObjectRef<LText>& label) {
        using korv::localization::LStringPtr;
        const LStringPtr& text = label->text();
        if (text == nullptr) return "<none>";
        if (const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(text.get())) return key->placeholder();
        if (const auto* named = dynamic_cast<const korv::localization::LParamString<LStringPtr>*>(text.get())) {
            const auto* name = dynamic_cast<const korv::localization::Lkey<>*>(named->data().get());
            return Filled(named->source().placeholder(), "[name]", name != nullptr ? name->placeholder() : "<none>");
        }
        if (const auto* number = dynamic_cast<const korv::localization::LParamString<int>*>(text.get())) {
            return Filled(number->source().placeholder(), "[value]", std::to_string(number->data()));
        }
        return text->ToString();
    }
    static std::string Filled(std::string text, const std::string& marker, const std::string& value) {
        // Replaces the first marker only, and returns a text without the marker unchanged.
        const std::size_t at = text.find(marker);
        return at == std::string::npos ? text : text.replace(at, marker.size(), value);
    }

    PresentationContent content;
    modules::Relations relations;
    std::shared_ptr<configs::CharacterRelationsData> mira = configs::testing::MakeItem<configs::CharacterRelationsData>(0x7301, "Mira");
    std::shared_ptr<configs::RelationsData> relationsData = configs::testing::MakeItem<configs::RelationsData>(0x7302, "Relations");
    // Starts with an empty list; the constructor reloads it once the caption and the milestones
    // are set.
    configs::testing::LoadedConfigs loaded{{}};
    std::shared_ptr<configs::CharacterRelation> record = std::make_shared<configs::CharacterRelation>();
    // The tests tell these two sprites apart by address, so they must stay separate objects that
    // live as long as the screens' stars refer to them.
    engine::render::Sprite full, empty;
    PartyResultScreen* result = nullptr;
    UpgradeRelationsLevelScreen* levelUp = nullptr;
    CharacterGiftScreen* gift = nullptr;
    std::vector<std::shared_ptr<ResourceFake>> kept;
};

TEST_F(RewardScreensTest, APartyResultShowsItsTitleAFullStarPerResultStepAndTheScoreOnlyAboveZero) {
    struct Case {
        PartyCompleteResult result;
        std::int32_t score;
        int fullStars;
        const char* title;
        const char* shownScore;
    };
    // The cases run on the same screen, so the last one also proves that a zero score clears the
    // "900" left by the case before it.
    const Case cases[] = {
        {PartyCompleteResult::Poor, 120, 1, "Вечеринка прошла так себе", "120"},
        {PartyCompleteResult::Medium, 450, 2, "Вечеринка прошла нормально", "450"},
        {PartyCompleteResult::Good, 900, 3, "Вечеринка прошла хорошо", "900"},
        {PartyCompleteResult::Good, 0, 3, "Вечеринка прошла хорошо", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.score));
        result->SetData({mira, c.result, c.score, Reserve({ItemStack::Money(50)})});
        // A Medium result has fullStars 2, so stars 0 and 1 must be full and star 2 empty.
        // Checking the empty ones too catches stars left over from an earlier case.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(result->stars[i]->sprite, i < c.fullStars ? &full : &empty) << "star " << i;
        EXPECT_EQ(TextOf(result->header), c.title);
        EXPECT_EQ(TextOf(result->score), c.shownScore);
    }
}

TEST_F(RewardScreensTest, TheLevelUpScreenTitlesAMeetingAndNamesTheMilestoneThatStartsAtTheLevel) {
    struct Case {
        std::int32_t level;
        const char* title;
        bool subheader;
        const char* rank;
    };
    // Level 1 alone gets the meeting title. Level 2 starts no milestone, so the subheader is
    // hidden and the rank falls back to the number; level 4 matches index 1 and takes that
    // milestone's name.
    const Case cases[] = {
        {1, "Вы встретили Mira!", true, "Initial"},
        {2, "Вы повысили уровень отношений с Mira!", false, "Level 2"},
        {4, "Вы повысили уровень отношений с Mira!", true, "Familiar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Must come before SetData, which reads the level once and does not follow later changes.
        record->totalLevel = c.level;
        levelUp->SetData(mira, Reserve({ItemStack::Money(50)}));
        EXPECT_EQ(TextOf(levelUp->header), c.title);
        EXPECT_EQ(levelUp->subheader->Owner().ActiveSelf(), c.subheader);
        EXPECT_EQ(TextOf(levelUp->rank), c.rank);
        EXPECT_EQ(Shown(levelUp->rewards), std::vector<ItemStack>{ItemStack::Money(50)});
    }
}

// Closing the result and level-up screens hands their reservation to one icon per listed stack,
// each from its view; without a reservation they close without a flight.
TEST_F(RewardScreensTest, ClosingTheResultAndLevelUpScreensFliesTheListedStacksOverTheirReservation) {
    struct Case {
        const char* name;
        bool levelUp;
        bool reserved;
    };
    for (const Case c : {Case{"result", false, true}, Case{"level-up", true, true}, Case{"result without", false, false},
                         Case{"level-up without", true, false}}) {
        SCOPED_TRACE(c.name);
        // Icons from earlier cases stay on the overlay, so the count taken here marks where this
        // case's icons begin.
        const std::size_t earlier = Icons().size();
        const std::vector<ItemStack> stacks = {ItemStack::Money(50), ItemStack::Cash(2)};
        // Made directly instead of through Reserve, so the fixture never disposes it. It must end
        // through the RemoveRef calls below, which the live() check confirms.
        std::shared_ptr<ResourceFake> reservation = c.reserved ? std::make_shared<ResourceFake>(std::span<const ItemStack>(stacks)) : nullptr;
        UIScreen<>* screen = nullptr;
        if (c.levelUp) {
            (void)UpgradeRelationsLevelScreen::Show(mira, reservation);
            screen = levelUp;
        } else {
            (void)PartyResultScreen::Show({mira, PartyCompleteResult::Good, 900, reservation});
            screen = result;
        }
        world.Frames(3);
        ASSERT_TRUE(screen->IsFullyOpened());
        if (c.reserved) {
            EXPECT_EQ(ShownMoney(), 100) << "the counters keep the old amount while the screen is open";
        }
        screen->Close();
        world.Frames(3);
        EXPECT_FALSE(screen->visible());
        const std::vector<ItemDropView*> icons = Icons(earlier);
        if (!c.reserved) {
            EXPECT_TRUE(icons.empty());
            continue;
        }
        ASSERT_EQ(icons.size(), 2u);
        // Compares by index, so the icons must also come in the order of the listed stacks: coins
        // first, then cash.
        for (std::size_t i = 0; i < icons.size(); ++i) {
            EXPECT_EQ(icons[i]->stack, stacks[i]);
            EXPECT_EQ(icons[i]->fake, reservation) << "the screen's own reservation rides with the icons";
        }
        EXPECT_EQ(ShownMoney(), 100) << "until the icons land";
        // Stands in for the icons landing. Both stacks must give up their reference before the
        // reservation stops being live; the 50 coins then count again and the HUD reads 150.
        for (ItemDropView* icon : icons) icon->fake->RemoveRef(icon->stack);
        EXPECT_EQ(ShownMoney(), 150);
        EXPECT_FALSE(reservation->live());
    }
    EXPECT_FALSE(world.Logged("garbage collected without disposing"));
}

// A watched video closes the gift screen exactly as a tap on close does: the screen's reservation
// is released, and the gift flies from the screen centre over a fresh one, so the HUD keeps the old
// amount until the icons land. A video not watched changes nothing.
TEST_F(RewardScreensTest, AWatchedVideoOnTheGiftScreenClosesItAndFliesTheGiftAsANormalCloseDoes) {
    for (const char* how : {"close", "watched video"}) {
        SCOPED_TRACE(how);
        const std::size_t earlier = Icons().size();
        const std::vector<ItemStack> stacks = {ItemStack::Money(50)};
        // The aliasing constructor with an empty owner yields a pointer that does not own Gift, so
        // dropping it never deletes the static key.
        CharacterGiftScreen::Show(mira, korv::localization::LStringPtr(korv::localization::LStringPtr(), &CharacterGiftScreen::Gift),
                                  nullptr, stacks);
        world.Frames(3);
        ASSERT_TRUE(gift->IsFullyOpened());
        EXPECT_EQ(TextOf(gift->text), "Получи и распишись!");
        EXPECT_EQ(ShownMoney(), 100) << "the gift is held back while the screen is open";
        // This extra handle keeps the object alive after the screen lets go, so the later live()
        // check shows that it was released explicitly and not merely destroyed.
        const std::shared_ptr<ResourceFake> held = gift->fake;
        // Runs in both rounds, so the normal close is also tested after an unwatched video.
        gift->adsButton->onRewarded.Invoke(false);
        world.Frames(3);
        EXPECT_TRUE(gift->IsFullyOpened()) << "a video not watched keeps the screen";
        if (std::string(how) == "close") {
            gift->Close();
        } else {
            gift->adsButton->onRewarded.Invoke(true);
        }
        world.Frames(3);
        EXPECT_FALSE(gift->visible());
        EXPECT_FALSE(held->live()) << "the screen's reservation is released";
        const std::vector<ItemDropView*> icons = Icons(earlier);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->stack, stacks[0]);
        ASSERT_NE(icons[0]->fake, nullptr);
        // Differs from the result and level-up screens, whose icons carry the very reservation the
        // screen held.
        EXPECT_NE(icons[0]->fake, held) << "a fresh reservation";
        EXPECT_EQ(ShownMoney(), 100) << "until the icon lands";
        icons[0]->fake->RemoveRef(icons[0]->stack);
        EXPECT_EQ(ShownMoney(), 150);
        // Sent to a screen that is already closed: the icon count must stay at 1, or the gift
        // would fly twice.
        gift->adsButton->onRewarded.Invoke(true);
        world.Frames(3);
        EXPECT_EQ(Icons(earlier).size(), 1u) << "a result after the close flies nothing more";
    }
}

// The mailbox's tap reaches the gift screen through the world objects' slot once installed.
TEST_F(RewardScreensTest, TheMailboxSlotOpensTheGiftScreenWithTheGiftsTitleAndIcon) {
    // Fills the showCharacterGiftScreen slot, so it has to run before the call through
    // WorldObjectServices.
    InstallRetentionServices();
    WorldObjectServices::Current().showCharacterGiftScreen(mira, nullptr, {ItemStack::Money(50)});
    world.Frames(3);
    EXPECT_TRUE(gift->IsFullyOpened());
    EXPECT_EQ(TextOf(gift->text), "Получи и распишись!");
    EXPECT_EQ(gift->rewards, std::vector<ItemStack>{ItemStack::Money(50)});
    gift->Close();
    world.Frames(3);
    // The slots are global, so they are cleared here to keep the installed handler from reaching
    // later tests.
    WorldObjectServices::Reset();
}

}  // namespace
}  // namespace tamrows::client::testing
