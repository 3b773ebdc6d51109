/*
 * Draws leaderboard rows and hands them out to the users of a listing. LeaderboardRowPool::Fill
 * walks the listing, picks or makes a row for each user, and calls SetData on it, which goes
 * through the board's hooks for awards and art and ends in RenderUser. The row remembers the
 * payload and the award it last drew, so a refill with the same ones skips that work. The free
 * functions hold the drawing rules, and LeaderboardRowPin separately shifts a row to keep it
 * within its scroll view.
 */
#include "client/features/retention/prompts/leaderboard_rows.h"

#include <algorithm>
#include <memory>

#include "client/features/retention/prompts/leaderboard_row_user.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/economy/inventory.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring_values.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

bool ListLeaderboardRowRewards(ItemStackList& list, engine::core::SceneObject* rewardsBox, const std::vector<configs::ItemStack>& rewards) {
    // Four stacks list two and leave two to the tooltip, while exactly three are all listed and
    // need no box.
    if (rewards.size() > 3) {
        if (rewardsBox != nullptr) rewardsBox->SetActive(true);
        list.SetData(std::vector<configs::ItemStack>(rewards.begin(), rewards.begin() + 2));
        // The box moves only after the list is filled, so elements that the list adds beside it
        // would still stand before it.
        if (rewardsBox != nullptr) rewardsBox->MoveToLast();
        return true;
    }
    if (rewardsBox != nullptr) rewardsBox->SetActive(false);
    list.SetData(rewards);
    return false;
}

std::vector<configs::ItemStack> LeaderboardTooltipRewards(std::vector<configs::ItemStack> rewards, bool listedOnlyFirst) {
    // The cut must match the two stacks listed in the row. The minimum keeps the erase within the
    // vector when fewer than two rewards come in.
    if (listedOnlyFirst) rewards.erase(rewards.begin(), rewards.begin() + std::min<std::ptrdiff_t>(2, std::ssize(rewards)));
    return rewards;
}

void ShowLeaderboardRowArt(engine::ui::SpriteImage* giftIcon, engine::ui::SpriteImage* specialArt, std::int32_t place,
                           const engine::render::Sprite* prize, const std::vector<SpriteField>& specialSprites) {
    const bool topThree = place >= 1 && place <= 3;
    // The prize art overrides the row's own gift picture, which stays for the other places.
    if (giftIcon != nullptr) giftIcon->overrideSprite = topThree ? prize : nullptr;
    if (specialArt == nullptr) return;
    const engine::render::Sprite* sprite = nullptr;
    // Place 2 reads entry 1, and with only one entry in the table it gets no sprite. The lower
    // bound in topThree keeps the index from going below zero.
    if (topThree && static_cast<std::size_t>(place) <= specialSprites.size()) sprite = specialSprites[static_cast<std::size_t>(place - 1)].get();
    specialArt->sprite = sprite;
    specialArt->Owner().SetActive(sprite != nullptr);
}

void RenderLeaderboardPlayer(LText* level, LText* nickname, AvatarView* avatar) {
    const korv::Profile* profile = korv::Profile::current();
    // The module is read only with a current profile; without one the row shows level 0 and the
    // default name.
    const modules::Roleplaying* roleplaying = profile != nullptr ? &modules::Roleplaying::InstanceReadonly() : nullptr;
    if (level != nullptr) {
        level->SetText(std::make_shared<korv::localization::Lint>(profile != nullptr ? Inventory::InstanceReadonly().level : 0));
    }
    if (nickname != nullptr) {
        if (roleplaying != nullptr && roleplaying->nick && !roleplaying->nick->empty()) {
            nickname->SetText(std::make_shared<korv::localization::Lprimitive>(roleplaying->nick));
        } else {
            nickname->SetText(std::make_shared<korv::localization::Lkey<>>(modules::Roleplaying::DefaultNameInLeaderboards));
        }
    }
    if (avatar != nullptr) avatar->SetCurrentPlayer();
}

void ShowLeaderboardPlaceChange(engine::ui::SpriteImage* mark, std::int32_t previous, std::int32_t current,
                                const engine::render::Sprite* decreased, const engine::render::Sprite* increased) {
    if (mark == nullptr) return;
    // A previous place of 0 or less shows no mark. Going from 5 to 3 shows the increased sprite,
    // and from 3 to 5 the decreased one, since a smaller place number is better.
    const bool moved = previous > 0 && previous != current;
    mark->Owner().SetActive(moved);
    if (moved) mark->sprite = previous < current ? decreased : increased;
}

// The top edge is tested first. With contentY 100, rowY -50 and top 10, y is 60 and the result -60
// puts the row 10 below the view's top. With contentY 0, rowY -500, a row of 80, a view of 400,
// top 0 and bottom 10, room is 310 and the result 190 puts the row's lower edge 10 above the
// view's bottom.
float LeaderboardRowPin::Offset(float contentY, float rowY, float rowHeight, float viewHeight, float top, float bottom) {
    const float y = contentY + rowY + top;
    if (y > 0) return -y;
    const float room = viewHeight - rowHeight - bottom;
    if (-y > room) return -y - room;
    return 0;
}

// Meant to run again after each layout pass. pinnedY_ starts as NaN, which equals no number, so
// the first call takes the row's current position as the laid-out one.
void LeaderboardRowPin::Apply(engine::ui::UiRect& row, engine::ui::ScrollView* view, float topPadding, float bottomPadding) {
    engine::ui::UiRect* content = view != nullptr ? view->content.Get() : nullptr;
    engine::ui::UiRect* viewport =
        view != nullptr ? (view->viewport.Get() != nullptr ? view->viewport.Get() : view->Owner().Get<engine::ui::UiRect>()) : nullptr;
    if (content == nullptr || viewport == nullptr) return;
    // A position this pin did not write is the list layout's own.
    if (row.anchoredPosition.y != pinnedY_) laidOutY_ = row.anchoredPosition.y;
    // The offset is computed from the laid-out position and not from the pinned one, so repeated
    // calls do not add up, and the row returns to its own place once that is in view.
    const float offset = Offset(content->anchoredPosition.y, laidOutY_, row.rect().height, viewport->rect().height, topPadding, bottomPadding);
    pinnedY_ = laidOutY_ + offset;
    row.anchoredPosition.y = pinnedY_;
}

korv::localization::StaticKeyClass LeaderboardRow::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "GameEventLeaderboardElement";
    type.fields = {StaticKeyField::Key("RewardForPlace", RewardForPlace)};
    return type;
}

void LeaderboardRow::OnCreated() { giftList.InitOnCreate(); }

void LeaderboardRow::OnAfterRead() {
    engine::core::Component::OnAfterRead();
    // Starts from a fresh list and carries over three fields only. A further authored field of
    // ItemStackList has to be copied here too, or a row read from data loses it.
    ItemStackList authored;
    authored.view = giftList.view;
    authored.separator = giftList.separator;
    authored.reverseOrder = giftList.reverseOrder;
    giftList = std::move(authored);
}

void LeaderboardRow::SetData(const configs::LeaderboardUser& user, std::int32_t placeValue, std::int32_t tierValue) {
    ShowScoreIcon();
    userScore = user.score;
    if (LText* label = score.Get()) label->SetText(std::make_shared<korv::localization::Lint>(user.score));
    tier = tierValue;
    // The same bytes as the last fill's (a refetch of an unchanged player) are not read again.
    if (!payloadRead_ || readPayload_ != user.payload) {
        // payloadRead_ is needed beside the stored bytes: on a new row an entry without a payload
        // equals the empty readPayload_, and userInfo would stay without its default avatar.
        userInfo = LeaderboardRowUser(user);
        readPayload_ = user.payload;
        payloadRead_ = true;
    }

    // The place and the tier are stored before PlaceAward is called, because that hook takes no
    // arguments and has to find the entry from the row itself.
    currentPlace = placeValue;
    if (LText* label = place.Get()) label->SetText(std::make_shared<korv::localization::Lint>(placeValue));
    const std::vector<configs::ItemStack>* award = PlaceAward();
    if (!awardListed_ || award != listedAward_) {
        // Awards are compared by address, not by content. The flag tells a row that has already
        // listed a null award from one never filled, so a first fill without an award still clears
        // the list.
        listedAward_ = award;
        awardListed_ = true;
        listedOnlyFirst_ = ListAwards(award != nullptr ? *award : std::vector<configs::ItemStack>());
    }
    static const std::vector<SpriteField> noArt;
    const std::vector<SpriteField>* special = SpecialPlaceSprites();
    ShowLeaderboardRowArt(giftIcon.Get(), specialPlaceArtIcon.Get(), placeValue, PrizeSprite(), special != nullptr ? *special : noArt);
    RenderUser();
}

void LeaderboardRow::RenderUser() {
    if (LText* label = level.Get()) label->SetText(std::make_shared<korv::localization::Lint>(userInfo.level));
    if (LText* label = nickname.Get()) label->SetText(LeaderboardRowName(userInfo));
    if (AvatarView* view = avatar.Get()) view->setAvatar(userInfo.avatar);
}

std::vector<configs::ItemStack> LeaderboardRow::GetRewards() const {
    const std::vector<configs::ItemStack>* award = PlaceAward();
    return award != nullptr ? *award : std::vector<configs::ItemStack>();
}

void LeaderboardRow::ShowRewards() {
    const std::vector<configs::ItemStack> rewards = TooltipRewards();
    engine::core::SceneObject* anchor = rewardsBox.Get();
    if (anchor == nullptr && giftIcon.Get() != nullptr) anchor = &giftIcon->Owner();
    engine::ui::UiRect* target = anchor != nullptr ? anchor->Get<engine::ui::UiRect>() : nullptr;
    AwardToolTip::Show(rewards, RewardForPlace[currentPlace], target, TooltipPosition::Top);
}

void LeaderboardRowPool::Fill(const configs::LeaderboardResponse& response, std::int32_t tier, LeaderboardRow* playerRow,
                              const std::function<LeaderboardRow*()>& makeRegular) {
    const korv::Profile* profile = korv::Profile::current();
    const std::string playerId = profile != nullptr ? profile->id() : std::string();
    // Rows whose objects are gone leave the pool first, so the reuse below does not hand out a
    // null row in place of making a new one.
    std::erase_if(regular_, [](const auto& row) { return row.Get() == nullptr; });
    shown_.clear();
    shown_.reserve(response.result.size());
    bool playerRowUsed = false;
    std::size_t regularUsed = 0;
    std::int32_t place = 0;
    for (const configs::LeaderboardUser& user : response.result) {
        // The place is counted before a row is found. If place 2 gets no row, the next user still
        // shows place 3, though its row stands second among the siblings.
        ++place;
        LeaderboardRow* row = nullptr;
        // Only the first matching entry takes the player's row; a repeated id falls through to the
        // regular rows.
        if (!playerRowUsed && playerRow != nullptr && user.id && *user.id == playerId) {
            playerRowUsed = true;
            playerRow->isPlayer = true;
            row = playerRow;
        } else if (regularUsed < regular_.size()) {
            row = regular_[regularUsed++].Get();
        } else if (LeaderboardRow* made = makeRegular ? makeRegular() : nullptr) {
            regular_.emplace_back(made);
            // Counting the new row keeps regularUsed equal to the pool's size, so the loop that
            // hides spare rows does not hide it.
            ++regularUsed;
            row = made;
        }
        if (row == nullptr) continue;
        engine::core::SceneObject& object = row->Owner();
        if (!object.ActiveSelf()) object.SetActive(true);
        // Taken before the row joins shown_, so the first row gets index 0. The row is active and
        // in position before SetData draws it.
        const int index = static_cast<int>(shown_.size());
        if (object.SiblingIndex() != index) object.SetChildIndex(index);
        shown_.emplace_back(row);
        row->SetData(user, place, tier);
    }
    // With ten rows made and seven used, rows 7 to 9 are hidden and stay in the pool for a longer
    // listing.
    for (std::size_t i = regularUsed; i < regular_.size(); ++i) {
        if (LeaderboardRow* spare = regular_[i].Get()) spare->Owner().SetActive(false);
    }
    if (!playerRowUsed && playerRow != nullptr) playerRow->Owner().SetActive(false);
}

}  // namespace tamrows::client
