/*
 * Collected energy becomes prizes in two stages: Event adds spent energy to the record's progress,
 * and OnInteract later spends it on energy steps in their listed order. Pour holds the tube
 * arithmetic for both OnInteract and Init, so the rehearsal in Init meets the same tube steps as
 * real play. The readers, such as CanTakeAward and GetMainPrizePoints, work from the same progress
 * and award nothing. They all reach the configuration through GetSegment, which hides a refused
 * segment behind an empty one.
 */
#include "shared/configs/live/offers/lab_offer.h"

#include <string>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/logger.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// Must agree with the tube types and with the array length a new progress starts with.
constexpr std::size_t kTubeCount = 3;

using Segment = LabOffer::LabOfferSegment;
using Progress = LabOffer::LabOfferProgress;

// A stored progress whose tube arrays are short is read as if the missing tubes held 0.
void EnsureTubes(Progress& progress) {
    // Guarded because resize would also cut a longer array.
    if (progress.pointsByTube.size() < kTubeCount) progress.pointsByTube.resize(kTubeCount, 0);
    if (progress.stepByTube.size() < kTubeCount) progress.stepByTube.resize(kTubeCount, 0);
}

// The tube step an energy step of tube `tube` reads with the tube at step `step`; null when the
// configuration lacks it.
const LabOffer::LabOfferTubeStep* TubeStepAt(const Segment& segment, std::int32_t tube, std::int32_t step) {
    // Bounded by both limits: a fourth configured tube is rejected too, as the progress has no
    // counters for it.
    if (tube < 0 || static_cast<std::size_t>(tube) >= std::min(segment.tubeSteps.size(), kTubeCount)) return nullptr;
    const auto& steps = segment.tubeSteps[static_cast<std::size_t>(tube)].steps;
    return step >= 0 && static_cast<std::size_t>(step) < steps.size() ? &steps[static_cast<std::size_t>(step)] : nullptr;
}

// Pours one energy step into its tube: the tube pays at most one of its steps (returned, or null)
// and keeps the rest of its points. Throws through `fail` when the tube step does not exist.
template <class Fail>
const LabOffer::LabOfferTubeStep* Pour(const Segment& segment, const LabOffer::LabOfferStep& energy, Progress& progress,
                                       Fail fail) {
    const auto tube = static_cast<std::int32_t>(energy.type);
    // The range test comes first because the array is indexed before TubeStepAt can reject the
    // tube. The 0 is only a filler, since TubeStepAt returns null for such a tube whatever the
    // step.
    const LabOffer::LabOfferTubeStep* step =
        TubeStepAt(segment, tube, tube >= 0 && tube < 3 ? progress.stepByTube[static_cast<std::size_t>(tube)] : 0);
    if (step == nullptr) {
        fail();
        return nullptr;
    }
    const auto t = static_cast<std::size_t>(tube);
    std::int32_t points = korv::WrapAdd(progress.pointsByTube[t], energy.rewardCount);
    const bool filled = points >= step->totalPoints;
    // With 8 points held, 5 added and a total of 10, the tube pays and keeps 3. With 30 added it
    // still pays once and keeps 28; the surplus waits for the next energy step of this tube.
    if (filled) {
        ++progress.stepByTube[t];
        points = korv::WrapSub(points, step->totalPoints);
    }
    progress.pointsByTube[t] = points;
    // `step` was looked up before the counter moved, so it is the step just filled, not the one
    // now current. It points into the segment.
    return filled ? step : nullptr;
}

// The main-prize points of a tube step: the amount of the first stack of its reward naming a lab
// offer.
std::int32_t MainPrizeValue(const LabOffer::LabOfferTubeStep& step) {
    for (const ItemStack& stack : step.reward) {
        // The cast matches any lab offer, not a particular one. Later matching stacks in the same
        // reward are ignored.
        if (std::dynamic_pointer_cast<LabOffer>(ItemStackExtensions::GetSpecialReward(stack))) return stack.amount;
    }
    return 0;
}

}  // namespace

namespace {
struct TooFewTubeSteps {};
}  // namespace

void LabOffer::Init() {
    // Flags go by position, so segments must keep their order once they are set.
    refused_.assign(segments.size(), false);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Dependency<LabOfferSegment>& entry = segments[i];
        // The steps are taken in a fixed order and pour fixed points, so one walk finds every tube
        // step the interaction will ever read.
        Progress walk;
        try {
            for (const LabOfferStep& energy : entry.value.energySteps) {
                // The rewards returned are dropped; only the counters of `walk` matter. Throwing
                // ends the walk at the first missing tube step, so a segment is reported once.
                Pour(entry.value, energy, walk, [] { throw TooFewTubeSteps(); });
            }
        } catch (const TooFewTubeSteps&) {
            refused_[i] = true;
            korv::Logger::Current().LogWarning("[LabOffer] " + name() + ": the segment of key " + std::to_string(entry.key) +
                                               " has too few tube steps for its energy steps and is not used");
        }
    }
    CalendarOffer::Init();
}

const LabOffer::LabOfferSegment& LabOffer::GetSegment(const OfferInfo& state) const {
    // Static because the caller receives a reference that must outlive the call.
    static const LabOfferSegment empty;
    const std::int32_t index = BinarySearch::FindIndex(std::span<const Dependency<LabOfferSegment>>(segments), state.group);
    if (index < 0 || IsRefused(static_cast<std::size_t>(index))) return empty;
    return segments[static_cast<std::size_t>(index)].value;
}

const LabOffer::LabOfferSegment& LabOffer::GetSegment() const {
    static const LabOfferSegment empty;
    const OfferInfo* record = TryGetActiveOfferState();
    return record ? GetSegment(*record) : empty;
}

bool LabOffer::CanTakeAward(std::int32_t& count) const {
    count = 0;
    OfferInfo* record = TryGetActiveOfferState();
    const Progress* progress = TryGetOfferState<Progress>(record);
    if (progress == nullptr) return false;
    const auto& steps = GetSegment(*record).energySteps;
    // A local copy, so counting spends nothing; OnInteract does the real deduction.
    std::int64_t energy = progress->energyPoints;
    for (std::size_t i = static_cast<std::size_t>(std::max(progress->energyStep, 0)); i < steps.size(); ++i) {
        // Steps cannot be skipped, so a cheaper one further on does not count. With 25 energy and
        // costs of 10, 10 and 10, the count is 2 and 5 is left over.
        if (energy < steps[i].energyToSpend) break;
        energy -= steps[i].energyToSpend;
        ++count;
    }
    return count > 0;
}

void LabOffer::GetTooltipRewards(std::optional<LabOfferStep>& current, std::optional<LabOfferStep>& next) const {
    current.reset();
    next.reset();
    std::int32_t count = 0;
    if (!CanTakeAward(count)) return;
    OfferInfo* record = TryGetActiveOfferState();
    const auto& steps = GetSegment(*record).energySteps;
    // The progress needs no null check here, because CanTakeAward returned true only after finding
    // one. With energyStep 2 and a count of 3, `at` is 5: `current` is steps[4] and `next` is
    // steps[5], if it exists.
    const auto at = static_cast<std::size_t>(TryGetOfferState<Progress>(record)->energyStep + count);
    current = steps[at - 1];
    if (at < steps.size()) next = steps[at];
}

bool LabOffer::LastRewardTaken() const {
    OfferInfo* record = TryGetActiveOfferState();
    const Progress* progress = TryGetOfferState<Progress>(record);
    // An empty segment compares 0 with 0, so this is true for any progress.
    return progress && static_cast<std::size_t>(std::max(progress->energyStep, 0)) >= GetSegment(*record).energySteps.size();
}

std::shared_ptr<Icon> LabOffer::GetTubePointsIcon(LabOfferTubeType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < secondaryPointsIcons.size() ? secondaryPointsIcons[index] : nullptr;
}

void LabOffer::GetMainPrizePoints(std::int32_t& current, std::int32_t& total) const {
    current = 0;
    total = 0;
    OfferInfo* record = TryGetActiveOfferState();
    Progress* progress = TryGetOfferState<Progress>(record);
    if (progress == nullptr) return;
    EnsureTubes(*progress);
    const auto& tubes = GetSegment(*record).tubeSteps;
    for (std::size_t t = 0; t < tubes.size(); ++t) {
        // A tube beyond the tracked ones counts as unfilled: it adds to `total` but not to
        // `current`.
        const std::int32_t filled = t < kTubeCount ? progress->stepByTube[t] : 0;
        for (std::size_t i = 0; i < tubes[t].steps.size(); ++i) {
            const std::int32_t value = MainPrizeValue(tubes[t].steps[i]);
            total = korv::WrapAdd(total, value);
            // The tube's step number equals the steps it has filled. At step 2, with values 5, 10
            // and 20, `current` gains 15 and `total` 35.
            if (static_cast<std::int32_t>(i) < filled) current = korv::WrapAdd(current, value);
        }
    }
}

void LabOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    const LabOfferSegment& segment = GetSegment(state);
    Progress& progress = *GetOrCreateOfferState<Progress>(&state);
    EnsureTubes(progress);
    const auto& steps = segment.energySteps;
    const TransactionInfo transaction(&TransactionSource::LabOffer);
    while (progress.energyStep >= 0 && static_cast<std::size_t>(progress.energyStep) < steps.size()) {
        const LabOfferStep& energy = steps[static_cast<std::size_t>(progress.energyStep)];
        // Leftover energy stays in the progress for a later interaction.
        if (progress.energyPoints < energy.energyToSpend) return;
        progress.energyPoints = korv::WrapSub(progress.energyPoints, energy.energyToSpend);
        if (const LabOfferTubeStep* paid =
                Pour(segment, energy, progress, [&] { ExceptionExtensions::Fail(this, "Tube step out of range"); })) {
            transaction.Award(paid->reward);
        }
        ++progress.energyStep;
        // Checked inside the loop, right after the increment, so the main reward is paid once: a
        // later call finds energyStep at the end and does not enter the loop. An empty segment
        // never pays it.
        if (static_cast<std::size_t>(progress.energyStep) == steps.size()) {
            transaction.Award(segment.mainReward);
            return;
        }
    }
}

void LabOffer::OnActivate(OfferInfo& state) const {
    // Stored in the record, so GetSegment keeps reading this group while the offer runs, even if
    // the player's purchase group changes.
    state.group = PaymentsData::CurrentPurchaseGroup();
    state.data.Set(Progress());
    Activate(state, {});
}

void LabOffer::Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const {
    // The source is compared by address, so it must be the shared ClearObstacle object itself, not
    // an equal copy.
    if (spending.transaction.source != &TransactionSource::ClearObstacle || spending.stack.type != StackType::Energy) return;
    Progress& progress = *GetOrCreateOfferState<Progress>(&state);
    // Only collects; no step is taken until OnInteract runs.
    progress.energyPoints = korv::WrapAdd(progress.energyPoints, spending.stack.amount);
    changed = true;
}

}  // namespace tamrows::configs
