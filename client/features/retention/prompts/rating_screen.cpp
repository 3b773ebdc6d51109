#include "client/features/retention/prompts/rating_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/engine_seams.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/world/game_scene.h"
#include "client/world/player_control.h"
#include "client/world/world_controller.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/tutorials.h"
#include "shared/localization/lstring_values.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

const modules::Ratings* RatingScreenModule() {
    return korv::Profile::current() != nullptr ? &modules::Ratings::InstanceReadonly() : nullptr;
}

void RatingScreenShow(engine::core::SceneObject* object, bool visible) {
    if (object != nullptr) object->SetActive(visible);
}

void RatingScreenScoreIcon(engine::ui::SpriteImage* image) {
    if (image == nullptr) return;
    const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
    if (ratings == nullptr || !ratings->scoreIcon) return;
    BundlerImageUtils::SetSpriteAsync(*image, SpriteReference(ratings->scoreIcon->assetGuid));
}

std::shared_ptr<korv::localization::LString> RatingScreenPlain(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

}  // namespace

korv::localization::StaticKeyClass LeaderboardElement::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "GameEventLeaderboardElement";
    type.fields = {StaticKeyField::Key("RewardForPlace", RewardForPlace)};
    return type;
}

void LeaderboardElement::OnCreated() { giftList.InitOnCreate(); }

void LeaderboardElement::OnAfterRead() {
    BoundView<RatingScreen>::OnAfterRead();
    ItemStackList authored;
    authored.view = giftList.view;
    authored.separator = giftList.separator;
    authored.reverseOrder = giftList.reverseOrder;
    giftList = std::move(authored);
}

void LeaderboardElement::SetData(const configs::LeaderboardUser& user, std::int32_t placeValue, std::int32_t tierValue) {
    RatingScreenScoreIcon(scoreIcon.Get());
    userScore = user.score;
    if (LText* label = score.Get()) label->SetText(std::make_shared<korv::localization::Lint>(user.score));
    tier = tierValue;
    // The same bytes as the last fill's (a refetch of an unchanged player) are not read again.
    if (!payloadRead_ || readPayload_ != user.payload) {
        userInfo = LeaderboardRowUser(user);
        readPayload_ = user.payload;
        payloadRead_ = true;
    }

    currentPlace = placeValue;
    if (LText* label = place.Get()) label->SetText(std::make_shared<korv::localization::Lint>(placeValue));
    RatingScreen* screen = owner();
    const bool topThree = placeValue >= 1 && placeValue <= 3;
    // The prize art overrides the row's own gift picture, which stays for the other places.
    if (engine::ui::SpriteImage* gift = giftIcon.Get()) {
        gift->overrideSprite = topThree && screen != nullptr && screen->prizePlaceSprite ? screen->prizePlaceSprite.get() : nullptr;
    }

    const std::vector<configs::ItemStack>* award = PlaceAward();
    if (awardListed_ && award == listedAward_) {
        RenderRowArt(placeValue, screen);
        RenderUser();
        return;
    }
    listedAward_ = award;
    awardListed_ = true;
    const std::vector<configs::ItemStack> rewards = award != nullptr ? *award : std::vector<configs::ItemStack>();
    listedOnlyFirst_ = false;
    if (largeRewardList) {
        engine::core::SceneObject* box = rewardsBox.Get();
        if (rewards.size() > 3) {
            listedOnlyFirst_ = true;
            RatingScreenShow(box, true);
            giftList.SetData(std::vector<configs::ItemStack>(rewards.begin(), rewards.begin() + 2));
            if (box != nullptr) box->MoveToLast();
        } else {
            RatingScreenShow(box, false);
            giftList.SetData(rewards);
        }
    } else {
        RatingScreenShow(rewardsBox.Get(), true);
        giftList.SetData(rewards);
    }

    RenderRowArt(placeValue, screen);
    RenderUser();
}

void LeaderboardElement::RenderRowArt(std::int32_t placeValue, const RatingScreen* screen) {
    const bool topThree = placeValue >= 1 && placeValue <= 3;
    if (engine::ui::SpriteImage* art = specialPlaceArtIcon.Get()) {
        const engine::render::Sprite* sprite = nullptr;
        if (topThree && screen != nullptr && static_cast<std::size_t>(placeValue) <= screen->firstThreePlacesSpecialSprites.size()) {
            sprite = screen->firstThreePlacesSpecialSprites[static_cast<std::size_t>(placeValue - 1)].get();
        }
        art->sprite = sprite;
        art->Owner().SetActive(sprite != nullptr);
    }
}

void LeaderboardElement::RenderUser() {
    if (LText* label = level.Get()) label->SetText(std::make_shared<korv::localization::Lint>(userInfo.level));
    if (LText* label = nickname.Get()) label->SetText(LeaderboardRowName(userInfo));
    if (AvatarView* view = avatar.Get()) view->setAvatar(userInfo.avatar);
}

const std::vector<configs::ItemStack>* LeaderboardElement::PlaceAward() const {
    const modules::Ratings* ratings = RatingScreenModule();
    if (ratings == nullptr || !ratings->rating || !ratings->rating->config) return nullptr;
    return ratings->rating->config->PlacementAward(tier, currentPlace);
}

std::vector<configs::ItemStack> LeaderboardElement::GetRewards() const {
    const std::vector<configs::ItemStack>* award = PlaceAward();
    return award != nullptr ? *award : std::vector<configs::ItemStack>();
}

std::vector<configs::ItemStack> LeaderboardElement::TooltipRewards() const {
    std::vector<configs::ItemStack> rewards = GetRewards();
    if (hasLargeRewardList()) rewards.erase(rewards.begin(), rewards.begin() + std::min<std::ptrdiff_t>(2, std::ssize(rewards)));
    return rewards;
}

void LeaderboardElement::ShowRewards() {
    const std::vector<configs::ItemStack> rewards = TooltipRewards();
    engine::core::SceneObject* anchor = rewardsBox.Get();
    if (anchor == nullptr && giftIcon.Get() != nullptr) anchor = &giftIcon->Owner();
    engine::ui::UiRect* target = anchor != nullptr ? anchor->Get<engine::ui::UiRect>() : nullptr;
    AwardToolTip::Show(rewards, RewardForPlace[currentPlace], target, TooltipPosition::Top);
}

void PlayerLeaderboardElement::RenderUser() {
    const korv::Profile* profile = korv::Profile::current();
    const modules::Roleplaying* roleplaying = profile != nullptr ? &modules::Roleplaying::InstanceReadonly() : nullptr;
    if (LText* label = level.Get()) label->SetText(std::make_shared<korv::localization::Lint>(profile != nullptr ? Inventory::InstanceReadonly().level : 0));
    if (LText* label = nickname.Get()) {
        if (roleplaying != nullptr && roleplaying->nick && !roleplaying->nick->empty()) {
            label->SetText(std::make_shared<korv::localization::Lprimitive>(roleplaying->nick));
        } else {
            label->SetText(RatingScreenPlain(modules::Roleplaying::DefaultNameInLeaderboards));
        }
    }
    if (AvatarView* view = avatar.Get()) view->SetCurrentPlayer();
    if (engine::ui::SpriteImage* arrow = placeChangingImage.Get()) {
        RatingScreen* screen = owner();
        const std::int32_t previous = screen != nullptr ? screen->previousPlace : 0;
        const bool moved = previous > 0 && previous != currentPlace;
        arrow->Owner().SetActive(moved);
        if (moved) arrow->sprite = previous < currentPlace ? placeDecreased.get() : placeIncreased.get();
    }
}

float PlayerLeaderboardElement::PinOffset(float contentY, float rowY, float rowHeight, float viewHeight, float top, float bottom) {
    const float y = contentY + rowY + top;
    if (y > 0) return -y;
    const float room = viewHeight - rowHeight - bottom;
    if (-y > room) return -y - room;
    return 0;
}

void PlayerLeaderboardElement::SetLayout(engine::ui::Axis axis) {
    if (axis != engine::ui::Axis::Vertical) return;
    auto* rect = Owner().Get<engine::ui::UiRect>();
    RatingScreen* screen = owner();
    if (rect == nullptr || screen == nullptr) return;
    engine::ui::ScrollView* view = screen->scrollableArea.Get();
    engine::ui::UiRect* content = view != nullptr ? view->content.Get() : nullptr;
    engine::ui::UiRect* viewport = view != nullptr ? (view->viewport.Get() != nullptr ? view->viewport.Get()
                                                                                      : view->Owner().Get<engine::ui::UiRect>())
                                               : nullptr;
    if (content == nullptr || viewport == nullptr) return;
    // A position this pass did not write is the list layout's own.
    if (rect->anchoredPosition.y != pinnedY_) laidOutY_ = rect->anchoredPosition.y;
    const float offset = PinOffset(content->anchoredPosition.y, laidOutY_, rect->rect().height, viewport->rect().height, topPadding,
                                   bottomPadding);
    pinnedY_ = laidOutY_ + offset;
    rect->anchoredPosition.y = pinnedY_;
}

std::function<double()>& RatingScreen::EngineTime() {
    static std::function<double()> time = [] { return static_cast<double>(Engine::Clock().time()); };
    return time;
}

GUIPromise<RatingScreen> RatingScreen::Show() {
    const modules::Ratings* ratings = RatingScreenModule();
    if (ratings != nullptr && ratings->rating && ratings->rating->skin.IsSet()) {
        return ShowRaw<RatingScreen>({}, std::make_shared<const AssetReference<>>(ratings->rating->skin));
    }
    return ShowRaw<RatingScreen>();
}

void RatingScreen::OnCreated() {
    UIScreen<>::OnCreated();
    if (RegularLeaderboardElement* card = regularCard.Get()) card->Owner().SetActive(false);
    if (PlayerLeaderboardElement* card = playerCard.Get()) card->Owner().SetActive(false);
    if (engine::ui::ScrollView* view = scrollableArea.Get()) {
        scrolled_ = view->positionChanged.Subscribe([this](engine::math::Vector2 position) { UpdatePlayerCard(position); });
    }
}

void RatingScreen::UpdatePlayerCard(engine::math::Vector2 /*position*/) {
    if (engine::ui::UiRect* content = layoutGroup.Get()) engine::ui::Layout::MarkForRebuild(*content);
}

korv::Task<void> RatingScreen::OnOpen() {
    leaderboardRefreshTimer = -std::numeric_limits<double>::infinity();
    if (Owner().ActiveInHierarchy()) AwaitableExtensions::Eat(UpdateLeaderboardIfStale());

    const modules::Ratings* ratings = RatingScreenModule();
    if (LText* label = timer.Get()) label->SetText(std::make_shared<LTimeLeft>(ratings != nullptr ? ratings->endTime : korv::Timestamp::Null));
    if (ratings != nullptr && !ratings->endTime.IsNull()) refreshTimer().Schedule(ratings->endTime);

    // Cleared at each opening, so the button never leads to an event that stopped qualifying.
    eventAccess = feedingEventAccess ? feedingEventAccess() : nullptr;
    bool showGoTo = false;
    if (WorldController* world = WorldController::Instance()) {
        GameScene* scene = world->currentScene();
        showGoTo = scene != nullptr && eventAccess && eventAccess->scene && scene->attachedSceneData.Get() != eventAccess->scene;
    }
    RatingScreenShow(goToEventButton.Get(), showGoTo);

    if (korv::Profile::current() != nullptr) {
        const std::shared_ptr<TutorialScenarios> scenarios = TutorialScenarios::Instance();
        const auto type = SpecialTutorialType::GameFeelLeaderboard;
        if (scenarios && static_cast<std::size_t>(type) < scenarios->shownLimits.size() && scenarios->CanShowTutorial(type)) {
            auto encounter = std::make_shared<Tutorials::EncounterTutorial>();
            encounter->tutorialType = type;
            korv::RequestClientExtensions::Run(*encounter);
            OnHelpClick();
        }
    }
    return UIScreen<>::OnOpen();
}

void RatingScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::Ratings* ratings = RatingScreenModule();
    if (ratings != nullptr && !ratings->endTime.IsNull() && ratings->endTime <= korv::Timestamp::Now() && opened()) Close();
}

korv::Task<void> RatingScreen::UpdateLeaderboardIfStale() {
    const modules::Ratings* ratings = RatingScreenModule();
    if (ratings == nullptr) co_return;
    const double now = EngineTime()();
    if (now - leaderboardRefreshTimer < leaderboardRefreshTimeout && ratings->score == lastUpdatePlayerScore) co_return;

    if (engine::ui::ScrollView* view = scrollableArea.Get()) view->SetNormalizedPosition(engine::ui::Axis::Vertical, 1);
    const bool hasGroup = modules::Ratings::HasLeaderboard();
    RatingScreenShow(leaderboardRoot.Get(), hasGroup);
    RatingScreenShow(leaderboardLockedRoot.Get(), !hasGroup);
    if (!hasGroup) {
        const std::int32_t minimum = ratings->rating ? ratings->rating->minScoreForLeaderboard : 0;
        if (LText* label = minLeaderboardRequirements.Get()) {
            label->SetText(GlobalKeys::Relative(static_cast<float>(ratings->score), static_cast<float>(minimum)));
        }
        RatingScreenScoreIcon(requirementsIcon.Get());
        co_return;
    }

    leaderboardRefreshTimer = now;
    lastUpdatePlayerScore = ratings->score;
    const engine::core::ObjectRef<RatingScreen> self(this);
    auto request = std::make_shared<modules::Ratings::GetLeaderboards>();
    const std::shared_ptr<configs::LeaderboardResponse> response = co_await *request;
    // An answer arriving after the screen was destroyed or closed fills nothing: the next opening
    // fetches again.
    RatingScreen* screen = self.Get();
    if (screen == nullptr || screen->IsCompleted() || !response) co_return;
    screen->FillRows(*response);
}

std::vector<LeaderboardElement*> RatingScreen::Rows() const {
    std::vector<LeaderboardElement*> rows;
    rows.reserve(shownRows_.size());
    for (const auto& row : shownRows_) rows.push_back(row.Get());
    return rows;
}

void RatingScreen::FillRows(const configs::LeaderboardResponse& response) {
    previousPlace = response.prevPlace;
    const modules::Ratings* ratings = RatingScreenModule();
    const std::int32_t tier = ratings != nullptr ? ratings->tier : 0;
    const korv::Profile* profile = korv::Profile::current();
    const std::string playerId = profile != nullptr ? profile->id() : std::string();
    // The template shows no row: a copy of a filled row would carry the award views its list made.
    RegularLeaderboardElement* templ = regularCard.Get();
    PlayerLeaderboardElement* player = playerCard.Get();
    std::erase_if(regularRows_, [](const auto& row) { return row.Get() == nullptr; });
    shownRows_.clear();
    shownRows_.reserve(response.result.size());
    bool playerRowUsed = false;
    std::size_t regularUsed = 0;
    std::int32_t place = 0;
    for (const configs::LeaderboardUser& user : response.result) {
        ++place;
        LeaderboardElement* row = nullptr;
        if (!playerRowUsed && player != nullptr && user.id && *user.id == playerId) {
            playerRowUsed = true;
            player->isPlayer = true;
            row = player;
        } else if (regularUsed < regularRows_.size()) {
            row = regularRows_[regularUsed++].Get();
        } else if (templ != nullptr && templ->Owner().Parent() != nullptr) {
            engine::core::SceneObject& copy = templ->Owner().Table().Instantiate(templ->Owner(), templ->Owner().Parent());
            auto* made = copy.Get<RegularLeaderboardElement>();
            if (made == nullptr) continue;
            regularRows_.emplace_back(made);
            ++regularUsed;
            row = made;
        }
        if (row == nullptr) continue;
        engine::core::SceneObject& object = row->Owner();
        if (!object.ActiveSelf()) object.SetActive(true);
        // Rows stand in place order among the content's children.
        const int index = static_cast<int>(shownRows_.size());
        if (object.SiblingIndex() != index) object.SetChildIndex(index);
        shownRows_.emplace_back(row);
        row->SetData(user, place, tier);
    }
    for (std::size_t i = regularUsed; i < regularRows_.size(); ++i) {
        if (RegularLeaderboardElement* spare = regularRows_[i].Get()) spare->Owner().SetActive(false);
    }
    if (!playerRowUsed && player != nullptr) player->Owner().SetActive(false);
    if (engine::ui::UiRect* content = layoutGroup.Get()) engine::ui::Layout::MarkForRebuild(*content);
}

void RatingScreen::OnHelpClick() { help.Show(); }

void RatingScreen::OnGoToEventClick() { AwaitableExtensions::Eat(MoveToEvent()); }

korv::Task<void> RatingScreen::MoveToEvent() {
    const engine::core::ObjectRef<RatingScreen> self(this);
    if (eventAccess) {
        try {
            (void)co_await PlayerControl::MoveToScene(eventAccess, true, false);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogWarning(std::string("[RatingScreen] The move to the event failed: ") + error.what());
        }
    }
    if (RatingScreen* screen = self.Get()) screen->Close();
}

}  // namespace tamrows::client
