/*
 * Binds one party's outcome to the widgets and passes the reservation of the awarded stacks on at
 * closing. Show captures the parameters and hands them to SetData, which fills the picture, texts,
 * stars and list and keeps the reservation in `fake`. Close empties `fake` and gives its content
 * to FlyListedRewards before the base class closes the screen.
 */
#include "client/features/retention/relations/party_result_screen.h"

#include <string>
#include <utility>

#include "client/features/retention/party/party_screen.h"
#include "client/features/retention/relations/relation_screen_parts.h"
#include "client/kernel/resource_fake_system.h"
#include "client/presentation/audio_utils.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/localization/lstring_values.h"

namespace tamrows::client {

// `fake` is left out on purpose of the list: a copy starts without a reservation, so two screens
// never hold the same one.
PartyResultScreen::PartyResultScreen(const PartyResultScreen& other)
    : UIScreen<>(other), characterImage(other.characterImage), header(other.header), stars(other.stars), score(other.score),
      starFull(other.starFull), starEmpty(other.starEmpty), rewards(other.rewards), showAudio(other.showAudio) {}

GUIPromise<PartyResultScreen> PartyResultScreen::Show(Parameters parameters) {
    return ShowRaw<PartyResultScreen>([parameters = std::move(parameters)](PartyResultScreen& screen) { screen.SetData(parameters); });
}

void PartyResultScreen::SetData(const Parameters& parameters) {
    ShowCharacterEmotion(characterImage.Get(), parameters.character.get(), configs::CharacterData::Emotion::Happy);
    if (LText* label = header.Get()) {
        label->SetText(std::make_shared<korv::localization::Lkey<>>(PartyScreen::FinishResult.GetKey(parameters.result)));
    }
    if (LText* label = score.Get()) {
        if (parameters.score >= 1) {
            label->SetText(std::make_shared<korv::localization::Lint>(parameters.score));
        } else {
            // An empty text replaces the number; skipping the call would leave the score of an
            // earlier opening on the label.
            label->SetText(std::make_shared<korv::localization::Lprimitive>(std::string()));
        }
    }
    // The result's number is the count of full stars: Medium is 2, so stars 0 and 1 get `starFull`
    // and star 2 gets `starEmpty`.
    const auto full = static_cast<std::size_t>(parameters.result);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (engine::ui::SpriteImage* star = stars[i].Get()) star->sprite = (i < full ? starFull : starEmpty).get();
    }
    // A reservation still held from an opening that never closed has no flight left to carry it.
    if (fake != nullptr && fake != parameters.rewards) fake->Dispose();
    fake = parameters.rewards;
    if (fake != nullptr) {
        rewards.SetData(*fake->resources());
    } else {
        rewards.SetData(nullptr);
    }
    if (showAudio.IsSet()) AudioUtils::PlayUi(showAudio);
}

void PartyResultScreen::Close() {
    // Taken before the base close: a Show waiting to reopen the screen binds its data inside it.
    FlyListedRewards(rewards, std::exchange(fake, nullptr));
    UIScreen<>::Close();
}

void PartyResultScreen::OnCreated() {
    UIScreen<>::OnCreated();
    rewards.InitOnCreate();
}

}  // namespace tamrows::client
