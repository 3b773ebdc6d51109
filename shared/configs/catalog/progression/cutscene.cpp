/*
 * Runs a cutscene as a chain of resumable steps: each MoveNext starts at most one action on the
 * player and offers its routine through Current. The play routine sets the portraits, plays the
 * slides one by one and then lets the player finish. GetNextSlide decides what follows, resolving
 * branches and keeping its position in an index and a list pointer owned by the caller. Dispose
 * continues the same walk from the same position to skip what was not played, and the destructor
 * calls it too. CollectAsyncAssets separately gathers the assets to load.
 */
#include "shared/configs/catalog/progression/cutscene.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "shared/configs/catalog/progression/cutscene_player.h"
#include "shared/configs/catalog/progression/cutscene_slides.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/versioning/version_errors.h"

namespace tamrows::configs {

namespace {

using Slides = std::vector<std::shared_ptr<CutsceneSlide>>;

// A skip walk never skips more slides than this, so a branch loop cannot hang it.
constexpr std::int32_t kMaxSkippedSlides = 100;
// One search for the next slide follows at most this many branches; a loop of branches alone would
// otherwise never return.
constexpr std::int32_t kMaxBranchJumps = 100;

// The position of the first entry equal to `slide` (an empty entry for a null slide); -1 when none.
std::int32_t IndexOf(const Slides& slides, const std::shared_ptr<CutsceneSlide>& slide) {
    // Slides are compared by address. If the same slide stands at positions 1 and 4, a jump to it
    // lands on 1.
    const auto found = std::find(slides.begin(), slides.end(), slide);
    return found == slides.end() ? -1 : static_cast<std::int32_t>(found - slides.begin());
}

// The cutscene's routine over the player (see CutsceneInstance::Play).
class CutscenePlayRoutine final : public CutsceneRoutine {
public:
    // Only references are kept, so the cutscene and the player must outlive the routine, including
    // its destruction, which may still walk the slides and call the skip player.
    CutscenePlayRoutine(const CutsceneInstance& cutscene, ICutscenePlayer& player, ICutsceneSkipPlayer& skipPlayer)
        : cutscene_(cutscene), player_(player), skipPlayer_(skipPlayer), elements_(&cutscene.elements) {}

    ~CutscenePlayRoutine() override {
        // An exception leaving a destructor would end the program, so a failing skip is logged
        // here instead.
        try {
            Dispose();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("Cutscene error: skipping failed: ") + error.what());
        }
    }

    bool MoveNext() override {
        // Cleared before the new step is made, so Current does not show the previous routine if a
        // player call throws.
        current_ = nullptr;
        switch (phase_) {
            // The first call yields an empty step: it returns true with a null Current and does
            // not touch the player.
            case Phase::Start:
                phase_ = Phase::Portraits;
                return true;
            case Phase::Portraits:
                // The slot advances before the character test, so empty slots cost no step. With
                // only left and left2 set, two calls return portraits and the third goes straight
                // on to the slides.
                while (slot_ < 4) {
                    const Portrait portrait = PortraitAt(slot_++);
                    if (!portrait.character) continue;
                    current_ = player_.SetCharacter(portrait.slot, portrait.character, portrait.emotion, nullptr,
                                                    CutsceneCharacterAnimation::None, nullptr);
                    return true;
                }
                phase_ = Phase::Slides;
                [[fallthrough]];
            case Phase::Slides:
                // The index has already moved past the slide when Play is called, so disposing
                // during a slide skips from the next one on, not the slide being played.
                if (const auto slide = CutsceneInstance::GetNextSlide(index_, elements_)) {
                    current_ = slide->Play(player_);
                } else {
                    // Finish is a step of its own and still returns true, so the caller can run
                    // its routine; the call after it returns false.
                    current_ = player_.Finish();
                    phase_ = Phase::Finished;
                }
                return true;
            case Phase::Finished:
                phase_ = Phase::Ended;
                return false;
            case Phase::Ended:
                return false;
        }
        return false;
    }

    CutsceneRoutinePtr Current() const override { return current_; }

    // The remaining slides, walked as the play would go on now, each skipped; after the end the
    // walk finds nothing.
    void Dispose() override {
        if (disposed_) return;
        // Set before the walk, so if Skip throws out of an explicit Dispose, the destructor does
        // not start skipping again.
        disposed_ = true;
        current_ = nullptr;
        for (std::int32_t skipped = 0; skipped < kMaxSkippedSlides; ++skipped) {
            // Each slide is skipped before the next is looked up, so branch conditions are checked
            // after the earlier skips. A loop of 3 slides closed by a branch that is always taken
            // ends after 100 Skip calls.
            const auto slide = CutsceneInstance::GetNextSlide(index_, elements_);
            if (!slide) break;
            slide->Skip(skipPlayer_);
        }
    }

private:
    enum class Phase { Start, Portraits, Slides, Finished, Ended };
    struct Portrait {
        SwitchCharacter::CharacterCutsceneSlot slot;
        std::shared_ptr<CharacterData> character;
        CharacterData::Emotion emotion;
    };

    // The portrait slots in the order left, right, left2, right2.
    Portrait PortraitAt(std::int32_t n) const {
        using Slot = SwitchCharacter::CharacterCutsceneSlot;
        switch (n) {
            case 0: return {Slot::Left, cutscene_.left, cutscene_.leftEmotion};
            case 1: return {Slot::Right, cutscene_.right, cutscene_.rightEmotion};
            case 2: return {Slot::Left2, cutscene_.left2, cutscene_.left2Emotion};
            default: return {Slot::Right2, cutscene_.right2, cutscene_.right2Emotion};
        }
    }

    const CutsceneInstance& cutscene_;
    ICutscenePlayer& player_;
    ICutsceneSkipPlayer& skipPlayer_;
    Phase phase_ = Phase::Start;
    std::int32_t slot_ = 0;
    // Together with elements_ this is the position of the walk. GetNextSlide changes both, and
    // after a branch into another cutscene elements_ points to that cutscene's list.
    std::int32_t index_ = 0;
    const Slides* elements_;
    CutsceneRoutinePtr current_;
    bool disposed_ = false;
};

}  // namespace

bool CutsceneStepRoutine::MoveNext() {
    current_ = nullptr;
    if (ended_) return false;
    // The number is advanced before the step runs, so a step that throws is not repeated by the
    // next call. After the first false the function is not called again.
    if (!step_(next_++, current_)) ended_ = true;
    return !ended_;
}

CutsceneRoutinePtr CutsceneStepRoutine::Of(std::vector<std::function<CutsceneRoutinePtr()>> steps) {
    // Each step function runs only when its turn comes, so its effects do not happen early. With
    // two steps, numbers 0 and 1 run and number 2 answers false, which ends the routine.
    return std::make_shared<CutsceneStepRoutine>([steps = std::move(steps)](std::int32_t step, CutsceneRoutinePtr& current) {
        if (step >= static_cast<std::int32_t>(steps.size())) return false;
        current = steps[static_cast<std::size_t>(step)]();
        return true;
    });
}

void CutsceneAssets::Add(const AssetReference<>& reference) {
    if (std::find(references_.begin(), references_.end(), reference) == references_.end()) references_.push_back(reference);
}

const korv::ConfigType& Cutscene::RecordType() { return korv::ConfigType::Of<CutsceneRecord>(); }

bool Cutscene::IsValid() const { return IsSet() && AssetLoading::ReferenceExists(assetGuid); }

// Checking for the skip interface here makes an unsuitable player fail at once instead of during a
// skip. Dropping the returned routine without a single MoveNext still skips the slides from the
// start, through its destructor.
CutsceneRoutinePtr CutsceneInstance::Play(ICutscenePlayer& player) const {
    auto* skipPlayer = dynamic_cast<ICutsceneSkipPlayer*>(&player);
    if (skipPlayer == nullptr) throw korv::ArgumentException("player", "The cutscene player must also be an ICutsceneSkipPlayer");
    return std::make_shared<CutscenePlayRoutine>(*this, player, *skipPlayer);
}

// Example with the list A, branch to C, B, C: the first call returns A and leaves index 1. If the
// branch condition holds, the second returns C and leaves 4, and the third returns null; otherwise
// the second returns B and leaves 3.
std::shared_ptr<CutsceneSlide> CutsceneInstance::GetNextSlide(std::int32_t& curIndex, const Slides*& currentElements) {
    std::int32_t jumps = 0;
    while (currentElements != nullptr && curIndex >= 0 && curIndex < static_cast<std::int32_t>(currentElements->size())) {
        const std::shared_ptr<CutsceneSlide>& slide = (*currentElements)[static_cast<std::size_t>(curIndex)];
        // The cast of an empty entry is also null, so empty entries take the path below and are
        // stepped over.
        const auto* branch = dynamic_cast<const CutsceneBranch*>(slide.get());
        if (branch == nullptr) {
            ++curIndex;
            if (slide) return slide;
            continue;
        }
        if (!branch->CheckBranchCondition()) {
            ++curIndex;
            continue;
        }
        // The count starts afresh in each call: 100 jumps are followed and the 101st gives up.
        // Index -1 keeps the position out of range, so later calls also return null and the play
        // goes on to Finish.
        if (++jumps > kMaxBranchJumps) {
            korv::Logger::Current().LogError("Cutscene error: Cutscene branches loop without a slide (" + branch->assetName + ")");
            curIndex = -1;
            break;
        }
        if (branch->targetCutscene) {
            currentElements = &branch->targetCutscene->elements;
            // Without a target slide the other cutscene starts at its first entry. A target slide
            // that is not in it gives -1, which ends the walk without a log entry.
            curIndex = branch->targetCutsceneSlide ? IndexOf(*currentElements, branch->targetCutsceneSlide) : 0;
            continue;
        }
        // The jump stays in the list being walked, which may already belong to another cutscene.
        // An unknown slide gives -1 and ends the walk with an error; with no target at all and no
        // empty entry to match, it ends quietly.
        curIndex = IndexOf(*currentElements, branch->targetCutsceneSlide);
        if (curIndex < 0 && branch->targetCutsceneSlide) {
            korv::Logger::Current().LogError(
                "Cutscene error: Cutscene branch must have target cutscene to jump to another cutscene (" + branch->assetName + ")");
        }
    }
    return nullptr;
}

// Goes through the list in order instead of using GetNextSlide, so no branch condition is checked
// here and the first slide with a scene decides.
std::shared_ptr<SceneData> CutsceneInstance::GetScene() const {
    for (const auto& slide : elements) {
        if (!slide) continue;
        if (auto scene = slide->GetScene()) return scene;
    }
    return nullptr;
}

void CutsceneInstance::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const {
    if (std::find(cutscenes.begin(), cutscenes.end(), this) != cutscenes.end()) return;
    // Recorded before the slides are visited, because they receive the same list: a slide that
    // leads back to this cutscene then returns at once instead of recursing without end.
    cutscenes.push_back(this);
    const std::pair<const std::shared_ptr<CharacterData>*, CharacterData::Emotion> portraits[] = {
        {&left, leftEmotion}, {&left2, left2Emotion}, {&right, rightEmotion}, {&right2, right2Emotion}};
    for (const auto& [character, emotion] : portraits) {
        if (*character) references.Add((*character)->GetSprite(emotion));
    }
    for (const auto& slide : elements) {
        if (slide) slide->CollectAsyncAssets(references, cutscenes);
    }
}

void PlayCharacterAnimation::AfterLoad() {
    CutsceneSlide::AfterLoad();
    // Filled playCommands take precedence and leave `characters` untouched. Otherwise characters A
    // and B with one animation become two commands sharing it, and `characters` is emptied, so a
    // second pass changes nothing.
    if (!playCommands.empty() || characters.empty()) return;
    playCommands.reserve(characters.size());
    for (auto& character : characters) playCommands.push_back(PlayCommand{std::move(character), animation});
    characters.clear();
}

}  // namespace tamrows::configs
