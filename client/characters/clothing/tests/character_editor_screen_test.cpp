/*
 * Runs the avatar editor in a test world and checks what it lists, puts on, records for undo and
 * sends. The usual path is to fill an EditorWorld with clothes and profile data, Start it, Open
 * the screen in or out of initial mode, act through tabs, cells and buttons, then step frames and
 * read the result. Edits live on the screen's own copy of the body, and the profile's avatar
 * changes when the sent request is played. Locale, censor message, storage and folders are global,
 * so the cases that replace them have to mind what they leave behind.
 */
#include "client/characters/clothing/character_editor_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/tests/support/editor_world.h"
#include "client/characters_base/motion/tests/support/character_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/world_objects/world_object_services.h"
#include "engine/host/input_script.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/localization/locale.h"

namespace tamrows::client {
namespace {

using configs::AvatarBody;
using configs::ClothingData;
using configs::ClothingGroupType;
using testing::EditorWorld;

// The censor of a locale that refuses the name "bad".
struct StrictLocale final : korv::localization::Locale {
    // None means the name is refused; any other text comes back unchanged. Only the exact text
    // "bad" is refused, so a longer name that contains it passes.
    std::optional<std::string> CensorString(const std::string& s) const override {
        if (s == "bad") return std::nullopt;
        return s;
    }
};

// Keeps the strict locale while it lives.
struct StrictCensor {
    // Initialized before the constructor's body runs, so it holds the locale from before the
    // replacement, which the destructor puts back even when a test ends early.
    std::shared_ptr<korv::localization::Locale> previous = korv::localization::Locale::current();
    StrictCensor() { korv::localization::Locale::SetLocale(std::make_shared<StrictLocale>()); }
    ~StrictCensor() { korv::localization::Locale::SetLocale(previous); }
};

// Types `text` into the name field as the keyboard does, the field selected and editing.
void Type(EditorWorld& t, const std::string& text) {
    // The name field belongs to the body tab, so that tab has to be shown before the field can be
    // selected and edited.
    t.ShowTab(configs::ClothingGroupType::None);
    t.screen->playerName->Select();
    t.screen->playerName->Activate();
    // The text takes the way of real input, so the field's validator and its character limit act
    // on it.
    engine::host::testing::InputScript script(t.w.entities.world.host());
    script.Text(text).Then(2);
    script.Run();
}

// The nick is the profile's name before the screen opens. The last two fields give the number of
// requests after closing and the name in the request, none when it carries no name.
struct CloseCase {
    const char* name;
    bool initial;
    std::string nick;
    std::size_t sent;
    std::optional<std::string> sentNick;
};

// Each case makes the same body change and closes the screen without confirming, so what goes out
// depends on the mode and the name alone.
TEST(CharacterEditorScreenTest, ClosingSendsTheAvatarAndTheNameInInitialModeOnly) {
    const std::vector<CloseCase> cases = {
        {"initial mode: the avatar and the name go out", true, "Anna", 1, "Anna"},
        {"outside it closing discards the edits", false, "Anna", 0, std::nullopt},
        {"a white-space name from initial mode goes as no name", true, "  \t", 1, std::nullopt},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld t;
        t.roleplaying.nick = c.nick;
        t.Start();
        CharacterEditorScreen& screen = t.Open(c.initial);
        EXPECT_EQ(EditorWorld::KeyOf(screen.saveButtonText), c.initial ? "Start" : "Save");
        EXPECT_EQ(screen.randomize->ActiveSelf(), !c.initial);
        EXPECT_EQ(screen.clothingMenuRoot->ActiveSelf(), !c.initial);
        // The profile's avatar is female, so this edit tells the editor's body from the profile's
        // in the checks below.
        t.screen->SelectBodyType(*t.BodyType(AvatarBody::Gender::Male, AvatarBody::Modification::Black));

        screen.Close();
        t.w.Frames(60);
        const auto sent = t.Sent();
        ASSERT_EQ(sent.size(), c.sent);
        // The profile's avatar is untouched until the request is played.
        EXPECT_EQ(t.roleplaying.character->type, AvatarBody::Gender::Female);
        // With nothing sent there is nothing to wait for, so the screen is already gone; the rest
        // of the loop needs a request to look at.
        if (c.sent == 0) {
            EXPECT_FALSE(screen.visible());
            continue;
        }
        EXPECT_TRUE(screen.visible()) << "open until the request answers";
        EXPECT_EQ(sent[0]->nick, c.sentNick);
        ASSERT_NE(sent[0]->character, nullptr);
        // The request must not share the screen's body, or an edit made while it waits would
        // change what was sent.
        EXPECT_NE(sent[0]->character, screen.avatarBody) << "a copy goes out";
        EXPECT_EQ(sent[0]->character->type, AvatarBody::Gender::Male);
        EXPECT_EQ(sent[0]->character->modification, AvatarBody::Modification::Black);
        // Plays the request against the profile; its answer is what lets the screen close.
        t.w.PlayNext();
        t.w.Frames(60);
        EXPECT_FALSE(screen.visible());
        EXPECT_EQ(t.roleplaying.character->type, AvatarBody::Gender::Male);
        // In the white-space case no name was sent, so the profile still holds the two spaces and
        // the tab.
        EXPECT_EQ(t.roleplaying.nick, c.nick) << "no name sent leaves the profile's";
    }
}

// Walks one player through the whole refusal: two confirms without a name, then a typed one. The
// steps build on each other, since the second confirm has to find the first one's arrow still
// there.
TEST(CharacterEditorScreenTest, ConfirmingInInitialModeWithABlankNameAsksForTheNameFirst) {
    EditorWorld t;
    // Removed before Start, so the screen opens with an empty field and the highlight on.
    t.roleplaying.nick.reset();
    t.Start();
    CharacterEditorScreen& screen = t.Open(true);
    EXPECT_TRUE(screen.playerNameHighlight->ActiveSelf());

    EditorWorld::ClickOn(screen.confirmButton->Owner());
    t.w.Frames(3);
    // The click was taken but answered with a tooltip, not with a request.
    EXPECT_TRUE(t.Sent().empty());
    TextTooltip* tooltip = t.OpenTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(EditorWorld::KeyOf(tooltip->text), "Сначала введи имя");
    ASSERT_EQ(t.arrows.size(), 1u);
    // The arrow points at the field to fill in, not at the button that was clicked.
    EXPECT_EQ(t.arrows[0].target, &screen.playerName->Owner());
    EXPECT_EQ(t.arrows[0].angle, -90);
    EXPECT_TRUE(t.arrows[0].hand);
    t.CloseTooltip();
    EditorWorld::ClickOn(screen.confirmButton->Owner());
    t.w.Frames(3);
    // The list records the arrows asked for. A second confirm with the first arrow still standing
    // shows the tooltip again but asks for no other arrow.
    EXPECT_EQ(t.arrows.size(), 1u) << "one arrow at a time";
    t.CloseTooltip();

    // A typed name takes the arrow and the highlight away; the confirm then sends.
    Type(t, "Mia");
    EXPECT_EQ(screen.playerName->text(), "Mia");
    // The arrow and the highlight go with the typed name itself, before any confirm.
    EXPECT_EQ(screen.arrow.Get(), nullptr);
    EXPECT_FALSE(screen.playerNameHighlight->ActiveSelf());
    screen.OnConfirmClick();
    t.w.Frames(3);
    ASSERT_EQ(t.Sent().size(), 1u);
    EXPECT_EQ(t.Sent()[0]->nick, "Mia");
}

// The censor runs when the edit ends, and the emptied field then confirms as no name. Outside
// initial mode a missing name does not stop the request, unlike in the test above.
TEST(CharacterEditorScreenTest, ANameTheCensorRefusesEmptiesTheFieldAndGoesOutAsNoName) {
    // Declared first, so the strict locale is in force before the world is built and is put back
    // after the world is gone.
    const StrictCensor censor;
    std::vector<std::string> shown;
    const LocalizationUtils::CensorMessage previous = LocalizationUtils::showCensorMessage;
    // The hook is static and this lambda refers to a local list, so it must be put back before the
    // test returns. No ASSERT stands between here and that line, because a failing one would skip
    // it.
    LocalizationUtils::showCensorMessage = [&](const korv::localization::LString& text, const korv::localization::LString&) {
        shown.push_back(text.keySource() != nullptr ? text.keySource()->debugValue() : "<no key>");
    };
    EditorWorld t;
    t.Start();
    CharacterEditorScreen& screen = t.Open(false);
    screen.playerName->SetText("bad");
    // Called directly, as SetText alone changes the text without ending an edit.
    screen.OnNameEndEdit();
    t.w.Frames(3);
    EXPECT_EQ(screen.playerName->text(), "");
    EXPECT_TRUE(screen.playerNameHighlight->ActiveSelf());
    EXPECT_EQ(shown, std::vector<std::string>{"Введенное выражение не может быть использовано в качестве имени"});
    LocalizationUtils::showCensorMessage = previous;

    screen.OnConfirmClick();
    t.w.Frames(3);
    ASSERT_EQ(t.Sent().size(), 1u);
    // No name is different from an empty one: the profile keeps "Anna" after the request is
    // played.
    EXPECT_EQ(t.Sent()[0]->nick, std::nullopt);
    t.w.PlayNext();
    t.w.Frames(30);
    EXPECT_EQ(t.roleplaying.nick, "Anna");
}

// Follows one edit through a confirm, a second confirm while the first is pending, a failed answer
// and a retry.
TEST(CharacterEditorScreenTest, AFailedRequestReleasesTheLockAndKeepsTheEditsOpen) {
    EditorWorld t;
    auto blouse = t.Owned(0xC01, "Blouse");
    t.Start();
    CharacterEditorScreen& screen = t.Open(false);
    t.ShowTab(ClothingGroupType::Shirt);
    t.Tap(blouse);
    screen.OnConfirmClick();
    t.w.Frames(3);
    ASSERT_EQ(t.Sent().size(), 1u);
    // The screen lock holds from the confirm until the answer, and a failure has to release it as
    // well, or no screen could be used afterwards.
    EXPECT_TRUE(ScreenController::Instance()->locked());
    screen.OnConfirmClick();
    t.w.Frames(3);
    EXPECT_EQ(t.Sent().size(), 1u) << "nothing more while one is in flight";

    // The argument makes the answer a failure, so the profile is not changed.
    t.w.AnswerNext(true);
    t.w.Frames(5);
    EXPECT_FALSE(ScreenController::Instance()->locked());
    EXPECT_TRUE(screen.IsFullyOpened());
    EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), blouse);
    // The undo step survives along with the worn blouse, so the player can still go back after the
    // failure.
    EXPECT_EQ(screen.bodyHistory.size(), 1u);
    EXPECT_EQ(t.roleplaying.character->Worn(ClothingGroupType::Shirt), nullptr);
    // It can be confirmed again.
    screen.OnConfirmClick();
    t.w.Frames(3);
    // The count covers both confirms; the failed request stays in the list.
    EXPECT_EQ(t.Sent().size(), 2u);
}

// Fills every rank with at least two pieces, most pairs named or added against the expected order,
// so that a wrong key or direction shows in the list.
TEST(CharacterEditorScreenTest, TheDisplayOrderRanksByStatusThenKeyThenName) {
    EditorWorld t;
    t.Clothing(0xC01, "Y none", ClothingGroupType::Shirt, false)->autoUnlock = true;
    auto late = t.Clothing(0xC02, "Offered late");
    auto soon = t.Clothing(0xC03, "Offered soon");
    // Two sets that differ in their second number only: the piece with 100 must come before the
    // one with 200, although it was added later.
    t.ShopSet(-60, 200, {late});
    t.ShopSet(-60, 100, {soon});
    t.Owned(0xC04, "Owned A");
    t.Owned(0xC05, "Owned B");
    // Y gets the lower id and is added first, yet X is expected first, so the name decides here
    // and not the id or the order of adding.
    for (auto [id, name] : {std::pair{0xC06, "Auto Y"}, std::pair{0xC07, "Auto X"}}) t.Clothing(id, name)->autoUnlock = true;
    for (auto [id, name] : {std::pair{0xC08, "Pattern A"}, std::pair{0xC09, "Pattern B"}}) {
        auto pattern = t.Clothing(id, name);
        pattern->requirePattern = true;
        // The pattern added last is listed first, as with the owned pieces, so B comes before A.
        t.roleplaying.patterns.push_back(pattern);
    }
    for (auto [id, name] : {std::pair{0xC0A, "Later Q"}, std::pair{0xC0B, "Later P"}}) {
        auto later = t.Clothing(id, name);
        later->autoUnlock = true;
        // The level is all that separates these two from the Auto pieces, and it moves them to the
        // end of the list.
        later->requrieLevel = 20;
    }
    // Neither this piece nor the hat below may appear in the first list: one does not fit the
    // female body, the other belongs to another tab.
    t.Owned(0xC0C, "Male owned")->genderRestriction = AvatarBody::Gender::Male;
    t.Owned(0xC0D, "Hat owned", ClothingGroupType::Hat);
    t.Start();
    t.Open(false);
    t.ShowTab(ClothingGroupType::Shirt);
    // In order: the pieces that stand for wearing nothing, the offered ones, the owned ones latest
    // first, those unlocked by themselves by name, the patterns latest first, and those of a later
    // level by name.
    EXPECT_EQ(t.Listed(), (std::vector<std::string>{"Y none", "none 1", "Offered soon", "Offered late", "Owned B", "Owned A", "Auto X",
                                                    "Auto Y", "Pattern B", "Pattern A", "Later P", "Later Q"}));
    // The male body lists the male piece among the owned ones.
    t.ShowTab(ClothingGroupType::None);
    t.screen->SelectBodyType(*t.BodyType(AvatarBody::Gender::Male, AvatarBody::Modification::White));
    t.ShowTab(ClothingGroupType::Shirt);
    const std::vector<std::string> male = t.Listed();
    EXPECT_EQ(std::count(male.begin(), male.end(), "Male owned"), 1);
    // Indexes 0 to 3 are the two empty pieces and the two offers, so 4 is the first owned one. The
    // male piece was added after Owned B and therefore leads.
    EXPECT_EQ(male[4], "Male owned") << "the latest wardrobe entry first among the owned";
}

// A costume can hide other groups without taking their pieces off. The test starts with a blouse
// that is worn but hidden and follows what a tap on it does.
TEST(CharacterEditorScreenTest, PuttingOnAPieceOfAGroupHiddenByACostumeResetsTheCostume) {
    EditorWorld t;
    auto blouse = t.Owned(0xC01, "Blouse");
    auto dress = t.Owned(0xC02, "Dress", ClothingGroupType::Costume);
    // The hidden groups are a property of the dress, so the shirt tab learns from the worn costume
    // that it is suppressed.
    dress->hideClothings = {ClothingGroupType::Shirt, ClothingGroupType::Pants};
    t.roleplaying.character->Wear(ClothingGroupType::Shirt, blouse);
    t.roleplaying.character->Wear(ClothingGroupType::Costume, dress);
    t.Start();
    CharacterEditorScreen& screen = t.Open(false);
    t.ShowTab(ClothingGroupType::Shirt);
    EXPECT_EQ(screen.currentClothingTypeSuppressor, ClothingGroupType::Costume);
    // The blouse is still on the body here; a selected cell would tell the player that it can be
    // seen.
    EXPECT_EQ(t.SelectedCell(), nullptr) << "the hidden blouse shows no selected cell";

    // The worn blouse again: shown now, with the costume back to its default.
    t.Tap(blouse);
    // Index 7 is the costume group's default piece; the slot goes back to that and is not left
    // empty.
    EXPECT_EQ(t.Worn(ClothingGroupType::Costume), t.defaults[7]);
    EXPECT_EQ(screen.currentClothingTypeSuppressor, ClothingGroupType::None);
    EXPECT_EQ(t.SelectedCell(), blouse);
    // One tap makes one step, although it concerned two groups, so a single undo brings the
    // costume back.
    EXPECT_EQ(screen.bodyHistory.size(), 1u);
    EXPECT_TRUE(screen.undoBody->ActiveSelf());

    // Worn and shown: nothing, no step.
    t.Tap(blouse);
    EXPECT_EQ(screen.bodyHistory.size(), 1u);
    // The body type records no step.
    t.ShowTab(ClothingGroupType::None);
    t.screen->SelectBodyType(*t.BodyType(AvatarBody::Gender::Female, AvatarBody::Modification::Black));
    EXPECT_EQ(screen.avatarBody->modification, AvatarBody::Modification::Black);
    // The tab change cleared the earlier step and the body type added none, so there is nothing to
    // undo.
    EXPECT_TRUE(screen.bodyHistory.empty());
    EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), blouse) << "outside initial mode only unwearable pieces change";
}

// A step holds the body from before a change, so undoing the third piece brings back the second
// and leaves two steps.
TEST(CharacterEditorScreenTest, UndoRestoresTheBodyBeforeTheLastChangeAndATabClearsTheSteps) {
    EditorWorld t;
    auto first = t.Owned(0xC01, "First");
    auto second = t.Owned(0xC02, "Second");
    auto third = t.Owned(0xC03, "Third");
    t.Start();
    CharacterEditorScreen& screen = t.Open(false);
    t.ShowTab(ClothingGroupType::Shirt);
    EXPECT_FALSE(screen.undoBody->ActiveSelf());
    // Three taps on three different pieces give three steps; tapping a piece already worn and
    // shown would add none.
    for (const auto& piece : {first, second, third}) t.Tap(piece);
    ASSERT_EQ(t.Worn(ClothingGroupType::Shirt), third);

    EditorWorld::ClickOn(*screen.undoBody);
    EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), second);
    // Undo has to move the selected cell along with the body.
    EXPECT_EQ(t.SelectedCell(), second);
    EXPECT_TRUE(screen.undoBody->ActiveSelf());
    t.ShowTab(ClothingGroupType::Hat);
    // Steps belong to the tab they were made on; leaving it drops them but keeps the clothes.
    EXPECT_TRUE(screen.bodyHistory.empty());
    EXPECT_FALSE(screen.undoBody->ActiveSelf());
    // With no steps left this must do nothing, neither fail nor take the shirt off.
    screen.PopBodyHistory();
    EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), second) << "nothing left to undo";
}

// `source` says whether a shop set offers the locked piece. The other two fields are what the
// message box then shows: the text key of its first button and whether there is a cancel button.
struct UnavailableCase {
    const char* name;
    bool source;
    std::string ok;
    bool cancel;
};

// The locked piece may be tried on but not saved: confirming takes off the last step, closes the
// editor and tells the player why.
TEST(CharacterEditorScreenTest, AnUnavailablePieceIsUndoneAndConfirmingClosesWithoutARequest) {
    const std::vector<UnavailableCase> cases = {
        {"with a recorded source the box leads there", true, "Перейти", true},
        {"without one it only tells", false, "Ok", false},
    };
    for (const UnavailableCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld t;
        auto blouse = t.Owned(0xC01, "Blouse");
        auto locked = t.Clothing(0xC02, "Locked shirt");
        // The offer both lists the piece on the shirt tab and gives the box a place to lead to.
        if (c.source) t.ShopSet(-60, 3600, {locked});
        t.Start();
        CharacterEditorScreen& screen = t.Open(false);
        t.ShowTab(ClothingGroupType::Shirt);
        if (!c.source) {
            // Not listed without a source: put on as the tailor's editor button would pass it.
            ClothingElementView& cell = *screen.clothingElements.GetElement(0);
            // The first cell is given the locked piece, so CellOf finds it below whether or not
            // the list itself contains it.
            cell.SetData(locked);
        }
        // Puts an available piece on first, so the single undo further down has a known body to
        // return to.
        t.Tap(blouse);
        t.CloseTooltip();
        ClothingElementView* cell = t.CellOf(locked);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isLocked());
        EXPECT_TRUE(cell->locked->ActiveSelf());
        cell->Click();
        t.CloseTooltip();
        EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), locked) << "a locked piece can be tried on";
        EXPECT_FALSE(screen.confirmButton->interactable);
        // One step for the blouse and one for the locked shirt; confirming may take back only the
        // second.
        EXPECT_EQ(screen.bodyHistory.size(), 2u);

        // The button is disabled at this point, so the handler is called directly to reach its own
        // check of the worn pieces.
        screen.OnConfirmClick();
        t.w.Frames(30);
        EXPECT_TRUE(t.Sent().empty());
        EXPECT_TRUE(t.w.entities.world.Logged("Unavailable clothing: Locked shirt"));
        EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), blouse) << "one step undone";
        EXPECT_FALSE(screen.visible());
        ASSERT_TRUE(t.box->visible());
        EXPECT_EQ(EditorWorld::KeyOf(t.box->header), "Одежда недоступна");
        EXPECT_EQ(EditorWorld::KeyOf(t.box->text), "Данный предмет экипировки еще не разблокирован");
        EXPECT_EQ(EditorWorld::KeyOf(t.box->okText), c.ok);
        EXPECT_EQ(t.box->cancelButton->ActiveSelf(), c.cancel);
        // Closes the box, so it does not stay open when this case's world goes away.
        t.box->CloseCancel();
        t.w.Frames(30);
    }
}

// Checks the share of draws that leave a group on its first piece, and that nothing unwearable is
// ever drawn. The shirt group has a chance set and the hat group has none, so both ways of drawing
// run side by side.
TEST(CharacterEditorScreenTest, ARandomOutfitLeavesAGroupOnItsFirstPieceAtItsChanceAndPicksOnlyWearablePieces) {
    EditorWorld t;
    // Index 1 is the shirt group, whose first piece is defaults[1].
    t.customization->groups[1].randomizerChanceNothing = 0.3f;
    auto blouse = t.Owned(0xC01, "Blouse");
    auto tee = t.Owned(0xC02, "Tee");
    // This piece and the male one below are bait: one is not owned, the other does not fit the
    // female body, and neither may turn up in the draws.
    t.Clothing(0xC03, "Not owned");
    t.Owned(0xC04, "Male only")->genderRestriction = AvatarBody::Gender::Male;
    auto hat = t.Owned(0xC05, "Hat", ClothingGroupType::Hat);
    t.Start();
    CharacterEditorScreen& screen = t.Open(false);
    t.ShowTab(ClothingGroupType::Shirt);

    int first = 0;
    std::vector<std::shared_ptr<ClothingData>> others;
    std::vector<std::shared_ptr<ClothingData>> hats;
    configs::testing::InRequest(20260, [&] {
        for (int draw = 0; draw < 2000; ++draw) {
            screen.RandomizeClothes();
            const auto shirt = t.Worn(ClothingGroupType::Shirt);
            if (shirt == t.defaults[1]) {
                ++first;
            } else {
                others.push_back(shirt);
            }
            hats.push_back(t.Worn(ClothingGroupType::Hat));
        }
    });
    // About 600 of 2000 draws are expected. One standard deviation is about 20, so the tolerance
    // of 60 is roughly three of them. If the first piece were also among the ordinary draws, the
    // share would be near 0.53 and fail.
    EXPECT_NEAR(first / 2000.0, 0.3, 0.03);
    EXPECT_TRUE(std::all_of(others.begin(), others.end(), [&](const auto& piece) { return piece == blouse || piece == tee; }));
    // Both owned shirts must turn up; the check above would also pass if just one of them were
    // ever drawn.
    EXPECT_GT(std::count(others.begin(), others.end(), blouse), 0);
    EXPECT_GT(std::count(others.begin(), others.end(), tee), 0);
    // Without a chance the hat group draws among every wearable piece, its first one included.
    EXPECT_TRUE(std::all_of(hats.begin(), hats.end(), [&](const auto& piece) { return piece == hat || piece == t.defaults[8]; }));
    EXPECT_GT(std::count(hats.begin(), hats.end(), t.defaults[8]), 0);
    // Each draw records its own step, and 2000 of them are kept without a limit.
    EXPECT_EQ(screen.bodyHistory.size(), 2000u);
    EXPECT_EQ(t.SelectedCell(), t.Worn(ClothingGroupType::Shirt));
}

// The text sent as input and what the field must hold afterwards. A refused character drops out
// alone, and the characters after it still arrive.
struct TypedCase {
    const char* name;
    std::string typed;
    std::string kept;
};

// Checks the character rule through the live field and not by calling the function, so it also
// proves that the validator is installed and works along with the limit.
TEST(CharacterEditorScreenTest, TheNameFieldRefusesMarksSymbolsAndInvisibleCharacters) {
    const std::vector<TypedCase> cases = {
        {"letters and digits", "Zoë 7", "Zoë 7"},
        {"an emoji has no effect", "A\U0001F600", "A"},
        {"a combining accent has no effect", "e\u0301", "e"},
        {"a right-to-left override is refused", "a\u202Eb", "ab"},
        {"a zero-width joiner is refused", "a\u200Db", "ab"},
        {"a private-use character is refused", "a\uE000", "a"},
        {"a control character is refused", "a\tb", "ab"},
        {"an unassigned code point is refused", "a\u0378b", "ab"},
        {"past the field's 20 characters", "abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrst"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld t;
        // With no name in the profile the field starts empty, so its text is exactly what was
        // typed.
        t.roleplaying.nick.reset();
        t.Start();
        t.Open(false);
        Type(t, c.typed);
        // The accent case keeps a plain "e": the mark is dropped, not joined to the letter. The
        // long case types 23 letters and keeps the first 20.
        EXPECT_EQ(t.screen->playerName->text(), c.kept);
    }
}

// Follows the set of known clothes through its life: seeded when first read, one piece forgotten
// again, shown and so known once more, and then used to choose the opening tab.
TEST(CharacterEditorScreenTest, NothingIsNewAfterTheFirstOpeningAndAnAwardedPieceIsNewAgain) {
    EditorWorld t;
    auto blouse = t.Owned(0xC01, "Blouse");
    auto hat = t.Owned(0xC02, "Hat", ClothingGroupType::Hat);
    auto offered = t.Clothing(0xC03, "Offered");
    auto locked = t.Clothing(0xC04, "Locked");
    t.ShopSet(-60, 3600, {offered});
    t.Start();
    CharacterEditorScreen& screen = t.Open(false);
    // None asks about all groups at once here. The owned pieces, the offered one and the locked
    // one all count as known after the first opening.
    EXPECT_FALSE(CharacterEditorScreen::HasNewClothes(ClothingGroupType::None));
    EXPECT_EQ(screen.selectedGroup.selected(), t.Tab(ClothingGroupType::Shirt)) << "no marked tab: the second tab";
    for (ClothingElementView* cell : screen.clothingElements.Elements()) {
        EXPECT_FALSE(cell->excMark->ActiveSelf()) << cell->data->sheetName();
    }
    (void)locked;

    // The hat is awarded again (as the reward icon's landing does): new in its group only.
    CharacterEditorScreen::RemoveKnownClothing(hat.get());
    // A null piece is accepted and changes nothing; the checks below still find just the hat's
    // group marked.
    CharacterEditorScreen::RemoveKnownClothing(nullptr);
    EXPECT_TRUE(CharacterEditorScreen::HasNewClothes(ClothingGroupType::Hat));
    EXPECT_FALSE(CharacterEditorScreen::HasNewClothes(ClothingGroupType::Shirt));
    // Setting the same group again makes the tab read the set anew, since forgetting a piece does
    // not redraw the tabs by itself.
    t.Tab(ClothingGroupType::Hat)->SetData(ClothingGroupType::Hat);
    EXPECT_TRUE(t.Tab(ClothingGroupType::Hat)->notification->ActiveSelf());
    t.ShowTab(ClothingGroupType::Hat);
    // The cell keeps its mark while it is shown, although the piece is already recorded as seen;
    // otherwise the player would never see the mark.
    EXPECT_TRUE(t.CellOf(hat)->excMark->ActiveSelf());
    EXPECT_FALSE(CharacterEditorScreen::HasNewClothes(ClothingGroupType::Hat)) << "shown once, seen";
    (void)blouse;

    // The next opening starts on the first marked tab.
    screen.Close();
    // The closing has to finish before the same screen can be opened again.
    t.w.Frames(60);
    // Showing the tab made the hat known, so it is forgotten once more to leave one marked tab for
    // the next opening.
    CharacterEditorScreen::RemoveKnownClothing(hat.get());
    t.Open(false);
    EXPECT_EQ(screen.selectedGroup.selected(), t.Tab(ClothingGroupType::Hat));
}

// `store` breaks the saved value in its own way, and `logged` is a text the log must contain; an
// empty one means the log is not checked.
struct StoredSetCase {
    const char* name;
    std::function<void()> store;
    // Saved and loaded again before the editor reads it.
    bool reload;
    std::string logged;
};

// An emptied set would mark every piece in the wardrobe as new, so a value that cannot be read has
// to be seeded like a first start.
TEST(CharacterEditorScreenTest, ASeenSetThatCannotBeReadIsSeededAgainNotEmptied) {
    const std::vector<StoredSetCase> cases = {
        {"a text instead of a list", [] { LocalStorage::Get<std::string>("CharacterEditorScreen.KnownClothesSet") = "broken"; },
         true, ""},
        {"a stored null reads as a set without a list",
         [] { LocalStorage::Get<LocalStorageSet<korv::ItemId>>("CharacterEditorScreen.KnownClothesSet").set.reset(); }, false,
         "holds no list"},
    };
    for (const StoredSetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh folders, so the broken file saved by one is not read by the next.
        Engine::SetFolders(std::make_shared<testing::TempFolders>());
        EditorWorld t;
        auto blouse = t.Owned(0xC01, "Blouse");
        t.Start();
        // Runs after Start and before the first read of the set, so the broken value is what the
        // editor finds.
        c.store();
        if (c.reload) {
            // The text only meets the reader of the set when it comes from the file, so it is
            // written out and dropped from memory first. The null case is broken in memory and
            // needs no reload.
            LocalStorage::Save();
            LocalStorage::Unload();
        }
        // This call reads the set and so triggers the seeding that the next two checks rely on.
        EXPECT_FALSE(CharacterEditorScreen::HasNewClothes(ClothingGroupType::None));
        EXPECT_TRUE(CharacterEditorScreen::knownSet().Contains(blouse->itemId));
        // The seed covers the groups' default pieces as well as the owned ones.
        EXPECT_TRUE(CharacterEditorScreen::knownSet().Contains(t.defaults[0]->itemId));
        if (!c.logged.empty()) {
            EXPECT_TRUE(t.w.entities.world.Logged(c.logged));
        }
    }
}

// The tailor reaches the editor through a service slot, not through the screen class, so this
// covers the installed function and the piece it hands over.
TEST(CharacterEditorScreenTest, TheTailorsEditorSlotOpensTheEditorWearingThePiece) {
    EditorWorld t;
    auto blouse = t.Owned(0xC01, "Blouse");
    t.Start();
    // Fills the slot called below; it has to run before the call.
    InstallClothingServices(WorldObjectServices::Current());
    (void)CharacterServices::Current().showCharacterEditor(blouse);
    t.w.Frames(60);
    ASSERT_TRUE(t.screen->IsFullyOpened());
    EXPECT_FALSE(t.screen->initial);
    // The piece is put on the editor's body only. The profile's shirt slot is still empty, as
    // nothing has been confirmed.
    EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), blouse);
    EXPECT_EQ(t.roleplaying.character->Worn(ClothingGroupType::Shirt), nullptr);
    // Closed, so the slot's flow that waits for the editor ends before the world goes.
    t.screen->Close();
    t.w.Frames(60);
}

// The same body change is made in both modes; the flag decides whether a piece that fits the new
// body is reset with the rest.
struct BodyTypeCase {
    const char* name;
    bool initial;
    // The shirt worn after the change: the blouse kept, or the group's default.
    bool blouseKept;
};

// The blouse fits both genders and the skirt only the female one, so between them they tell a full
// reset from one that removes just what no longer fits.
TEST(CharacterEditorScreenTest, ABodyTypeResetsEveryGroupInInitialModeAndOnlyUnwearablePiecesOtherwise) {
    const std::vector<BodyTypeCase> cases = {
        {"initial mode: every group back to its default", true, false},
        {"outside it the blouse fits both and stays", false, true},
    };
    for (const BodyTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld t;
        auto blouse = t.Owned(0xC01, "Blouse");
        auto skirt = t.Owned(0xC02, "Skirt", ClothingGroupType::Pants);
        // Set before Start and worn from the beginning, so the change to a male body makes a piece
        // invalid that was valid when the editor opened.
        skirt->genderRestriction = AvatarBody::Gender::Female;
        t.roleplaying.character->Wear(ClothingGroupType::Shirt, blouse);
        t.roleplaying.character->Wear(ClothingGroupType::Pants, skirt);
        t.Start();
        CharacterEditorScreen& screen = t.Open(c.initial);
        t.ShowTab(ClothingGroupType::None);
        EditorWorld::ClickOn(t.BodyType(AvatarBody::Gender::Male, AvatarBody::Modification::Black)->Owner());
        EXPECT_EQ(screen.avatarBody->type, AvatarBody::Gender::Male);
        // The check mark has to move: on at the chosen type and off at the one before.
        EXPECT_TRUE(t.BodyType(AvatarBody::Gender::Male, AvatarBody::Modification::Black)->check->ActiveSelf());
        EXPECT_FALSE(t.BodyType(AvatarBody::Gender::Female, AvatarBody::Modification::White)->check->ActiveSelf());
        EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), c.blouseKept ? blouse : t.defaults[1]);
        // Index 3 is the default of the Pants group. The result is the same in both modes, by the
        // full reset in one and by the gender rule in the other.
        EXPECT_EQ(t.Worn(ClothingGroupType::Pants), t.defaults[3]) << "the female skirt never stays on a male body";
    }
}

// Both functions take the world as a parameter because each case gets a new one, built after this
// table.
struct ButtonCase {
    const char* name;
    std::function<void(EditorWorld&)> click;
    std::function<void(EditorWorld&)> check;
};

// The editor's buttons, cells and tabs run their actions when clicked.
TEST(CharacterEditorScreenTest, ItsButtonsCellsAndTabsRunTheirActionsWhenClicked) {
    const std::vector<ButtonCase> cases = {
        {"a tab shows its group",
         [](EditorWorld& t) { EditorWorld::ClickOn(t.Tab(ClothingGroupType::Hat)->Owner()); },
         [](EditorWorld& t) {
             EXPECT_EQ(t.screen->selectedGroup.selected(), t.Tab(ClothingGroupType::Hat));
             // No hat was added, so the tab lists the group's default piece alone.
             EXPECT_EQ(t.Listed(), std::vector<std::string>{"none 8"});
         }},
        {"the body tab shows the body and the name, not the clothes",
         [](EditorWorld& t) { EditorWorld::ClickOn(t.Tab(ClothingGroupType::None)->Owner()); },
         [](EditorWorld& t) {
             EXPECT_TRUE(t.screen->basicSettings->ActiveSelf());
             EXPECT_FALSE(t.screen->clothingMenuContent->ActiveSelf());
         }},
        {"the random button records a step",
         [](EditorWorld& t) { EditorWorld::ClickOn(*t.screen->randomize); },
         [](EditorWorld& t) {
             EXPECT_EQ(t.screen->bodyHistory.size(), 1u);
             EXPECT_TRUE(t.screen->undoBody->ActiveSelf());
         }},
        {"the remove-all button empties every slot without a step",
         [](EditorWorld& t) { EditorWorld::ClickOn(*t.screen->removeAllButton); },
         [](EditorWorld& t) {
             // The slots become null and do not go back to the groups' default pieces, unlike
             // after a body type change in initial mode.
             for (const auto& piece : t.screen->avatarBody->clothes) EXPECT_EQ(piece, nullptr);
             EXPECT_TRUE(t.screen->bodyHistory.empty());
         }},
        {"a cell puts its piece on",
         [](EditorWorld& t) { EditorWorld::ClickOn(t.CellOf(t.defaults[1])->Owner()); },
         [](EditorWorld& t) { EXPECT_EQ(t.SelectedCell(), t.defaults[1]); }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld t;
        // The blouse is worn from the start, so clicking the default shirt's cell is a real change
        // and not a tap on the worn piece.
        t.roleplaying.character->Wear(ClothingGroupType::Shirt, t.Owned(0xC01, "Blouse"));
        t.Start();
        t.Open(false);
        c.click(t);
        // Checked right after the click with no frames between, so these actions have to take
        // effect at once.
        c.check(t);
    }
}

// Two changes in quick succession must both reach the body, while only the first is acted out. The
// frame counts below place the second change in the middle of the first clip.
TEST(CharacterEditorScreenTest, APreviewReactionPlaysOneAtATimeAndOneAskedMeanwhileIsDropped) {
    EditorWorld t;
    testing::CharacterAnimations animations;
    animations.Animate(*t.previewAvatar);
    auto blouse = t.Owned(0xC01, "Blouse");
    auto tee = t.Owned(0xC02, "Tee");
    // A single reaction of half a second makes the played clip and its end predictable.
    t.screen->clothingChangeReactions = {animations.Clip("turn", 1, 0.5f)};
    t.screen->idleActionAnim = animations.Clip("idle action", 2, 0.5f);
    t.Start();
    CharacterEditorScreen& screen = t.Open(false);
    t.ShowTab(ClothingGroupType::Shirt);
    t.Tap(blouse);
    t.w.Frames(2);
    // The flag is up two frames after the tap; 18 more make 20, about 0.33 seconds.
    EXPECT_TRUE(screen.isPlayingAnimation);
    t.w.Frames(18);
    // A second change 0.33 seconds in: put on, its reaction dropped.
    t.Tap(tee);
    EXPECT_EQ(t.Worn(ClothingGroupType::Shirt), tee);
    // Now 35 frames, about 0.58 seconds, after the first change. Had the second tap restarted the
    // half-second clip at frame 20, it would run to about frame 50 and the flag would still be up.
    t.w.Frames(15);
    EXPECT_FALSE(screen.isPlayingAnimation) << "the first reaction ended on its own time";
    // Then reactions play again.
    t.Tap(blouse);
    t.w.Frames(2);
    // The dropped request must not leave the flag or the preview stuck, so a later change plays as
    // usual.
    EXPECT_TRUE(screen.isPlayingAnimation);
}

}  // namespace
}  // namespace tamrows::client
