#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/retention/party/canvas_line_view.h"
#include "client/features/retention/party/party_minigame_dot.h"
#include "client/features/retention/party/party_reward_tooltip.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/audio_clip.h"
#include "client/widgets/progress_bar.h"
#include "client/world/config_ref.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/gui/core/ui_screen.h"
#include "engine/core/object_ref.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/lkey.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {

class ResourceFake;

// The party mini-game: a square board of coloured dots. The player drags a chain through
// orthogonal neighbours of one colour; the release removes the chained dots (a chain closed on
// itself removes every dot of its colour) and scores `scorePerDot` each; the dots above fall and
// new ones drop in with colours from a bag; a board without a neighbouring pair is shuffled. Each
// counted release spends one move; every improvement of the result is reported to the Relations
// module at once. When the moves run out the game offers extra moves (once from the season pass,
// once for a rewarded video) or settles the party and opens the party result screen; leaving early
// asks first and settles nothing. Main thread.
class PartyScreen : public UIScreen<> {
public:
    // The cell pitch: the centre of cell (x, y) lies at ((x + 0.5) × DOT_SIZE, (y + 0.5) × DOT_SIZE)
    // in `dotContainer`'s local space (y up). A drag steps once the pointer is half a cell away.
    static constexpr float DOT_SIZE = 120.0f;
    // Idle seconds before the hint shows a possible move.
    static constexpr float HintTimeout = 5.0f;

    static inline korv::localization::Lkey<> Header = "Вечеринка";
    static inline korv::localization::Lkey<std::int32_t> Score = "Очки: [count]";
    static inline korv::localization::Lkey<std::int32_t> CardsLeft = "Ходы: [value]";
    static inline korv::localization::Lkey<> Description = "Набирай за встречу как можно больше очков, чтобы полуичть награды";
    static inline korv::localization::Lkey<> ClosePartyMessage = "Вы действительно хотите прервать встречу?";
    static inline korv::localization::Lkey<> Leave = "Уйти";
    static inline korv::localization::Lkey<> Stay = "Остаться";
    static inline korv::localization::Lkey<> HintText = "Соединяй фишки одного цвета, чтобы заработать очки встречи.";
    static inline korv::localization::Lkey<> MoreMovesWithBattlePass = "Больше ходов с Золотым пропуском!";
    static inline korv::localization::Lkey<> MoreMovesWithAds = "Дополнительные ходы за просмотр рекламы";

    // The party result screen's title for each result.
    static inline korv::localization::LkeyCollection<configs::PartyCompleteResult> FinishResult = [] {
        korv::localization::LkeyCollection<configs::PartyCompleteResult> titles;
        titles.Add(configs::PartyCompleteResult::Good, "Вечеринка прошла хорошо");
        titles.Add(configs::PartyCompleteResult::Medium, "Вечеринка прошла нормально");
        titles.Add(configs::PartyCompleteResult::Poor, "Вечеринка прошла так себе");
        return titles;
    }();
    // The screen's keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    using Cell = engine::math::Vector2Int;
    using DotRef = PartyDotRef;

    // Authored: the board's area, parent of every dot object (exactly fieldSize² of them), and one
    // colour entry per colour (entry i has id i).
    engine::core::ObjectRef<engine::ui::UiRect> dotContainer;
    std::vector<PartyMinigameDot::Data> dotsData;
    // Authored: the rest of the layout. The logic never reads `dotPrototype` nor sets
    // `cardDescription`. `scoreProgressStars` are the three star markers on the score bar;
    // the speech bubble is `speechBubbleText`'s parent; `hint` is the hint picture.
    engine::core::ObjectRef<PartyMinigameDot> dotPrototype;
    engine::core::ObjectRef<CanvasLineView> canvasLine;
    engine::core::ObjectRef<LText> scoreText, turnsText, cardDescription;
    engine::core::ObjectRef<engine::ui::SpriteImage> characterAvatar;
    ProgressBar scoreProgress;
    std::vector<engine::core::ObjectRef<engine::ui::SpriteImage>> scoreProgressStars;
    engine::core::ObjectRef<PartyRewardTooltip> rewardTooltip;
    engine::core::ObjectRef<engine::core::SceneObject> rewardButton;
    engine::core::ObjectRef<LText> speechBubbleText;
    engine::core::ObjectRef<engine::ui::SpriteImage> hint;
    SpriteField starFull, starEmpty;
    // The season-pass advantage that gives extra moves, and the rewarded-video placement for them.
    ConfigRef<configs::BattlePassPartyAdvantage> advantage;
    ConfigRef<configs::AdvertisementData> adsData;
    std::int32_t adsMove = 3;
    AssetReference<AudioClip> dotsConnectSound, dotsDisconnectSound, moveRegularSound, moveSquareSound;

    // The board: fieldSize × fieldSize cells indexed [x, y] (GetDot); an empty cell holds none.
    std::vector<DotRef> dots;
    // The pool of dots off the board, in the order they left it.
    std::vector<DotRef> buffer;
    // The colour bag: what is left of each colour, and the total.
    std::vector<std::int32_t> nextColorsBuffer;
    std::int32_t nextDotsCount = 0;
    // The chain being dragged: its cells in order, its colour, its last cell, and whether it has
    // closed on itself.
    std::vector<Cell> currentConnection;
    std::int32_t currentDraggingDotId = 0;
    Cell currentDraggingPosition{};
    bool looped = false;
    // The first neighbouring pair of one colour the last check found (for the hint).
    std::vector<DotRef> possibleMove;
    std::int32_t score = 0;
    std::int32_t TurnsLeft = 0;
    // Dots are being removed, falling or sliding: every input is ignored meanwhile.
    bool IsDotsMoving = false;
    // When present, only a chain of exactly these cells counts as a move.
    std::optional<std::vector<Cell>> TutorialMoves;
    // The party settings: taken when the screen is created, and again at each game start when the
    // configs were loaded anew meanwhile.
    const configs::PartyData* partyData = nullptr;
    // The single movement slot: starting a routine there stops the one running in it.
    engine::loop::RoutineHandle movingAnimation;
    // Where the board draws from: none means RNG::AsyncRandom(); tests give a seeded generator.
    korv::Random* random = nullptr;
    // The idle hint's routine.
    engine::loop::RoutineHandle hintRoutine;
    // While `hintRoutine` still waits (`hintWaiting`), a restart moves its end (`hintDue`, in
    // frame time) instead of starting a new routine.
    bool hintWaiting = false;
    double hintDue = 0;
    // The dots whose removal animation runs, all advanced by one routine on the screen while
    // `removalDriverRunning`.
    std::vector<DotRef> removingDots;
    bool removalDriverRunning = false;
    // A game runs (leaving asks first); the two extra-move offers taken in this game.
    bool isGameStarted = false;
    bool isAdvantageUsed = false;
    bool isAdsWatched = false;

    // What the end of a game opens once the party is settled: the party result screen. A slot so
    // the board runs without it; its default does nothing.
    struct FinishedParty {
        std::shared_ptr<configs::CharacterRelationsData> character;
        configs::PartyCompleteResult result = configs::PartyCompleteResult::None;
        std::int32_t score = 0;
        std::shared_ptr<ResourceFake> rewards;
    };
    static std::function<void(FinishedParty)>& ShowResult();

    PartyScreen() = default;
    PartyScreen(const PartyScreen& other);

    // Opens the screen (no parameters).
    static GUIPromise<PartyScreen> Show();
    // Starts a party with the character (`cash` 0 after the cooldown, -1 paying the rest of it
    // with the speed-up item) and opens the screen; completes once it shows. A refused start fails
    // the task and opens nothing.
    static korv::Task<void> StartPartyWith(std::shared_ptr<configs::CharacterRelationsData> character, std::int32_t cash);

    // Input from the dots. BeginDragging starts a chain on the dot (x, y) of `color`; DragInProgress
    // follows the pointer (screen coordinates) and steps the chain to a neighbour once the pointer is
    // 60 units from the last cell's centre; EndDrag releases. All three are ignored while dots move
    // or no move is left.
    void BeginDragging(std::int32_t x, std::int32_t y, std::int32_t color);
    void DragInProgress(engine::math::Vector2 screenPosition);
    void EndDrag();

    // A new game: score 0, every move back, every dot to the pool, a new bag, the whole board drops
    // in from above, then the possible-move check.
    void StartGame();
    // A colour entry drawn from the bag (refilled with two of every colour when empty); an entry of
    // `dotsData` (an empty one when there is none), valid while `dotsData` is unchanged.
    const PartyMinigameDot::Data& GetNextDot();
    // Loads the bag for a new game: a common and a rare colour with their shares of the board, the
    // rest shared evenly among the other colours.
    void FillInitialColors();
    // Compacts every column downward and refills its empty cells from the pool (with `newColor`,
    // dropping in from above the board with colours from the bag; without, sliding from where they
    // are with their own colours); sets IsDotsMoving and returns the routine that moves the dots to
    // their cells and clears it. Run it in the movement slot (StartMoving). The board's model takes
    // the change at once; the dots' views follow in the next view pass (SyncViews).
    engine::loop::RoutineTask DoGravityFilling(bool newColor);
    // Finds the first neighbouring pair of one colour (then starts the hint); without one, shuffles
    // the board until one exists. After 20 fruitless shuffles one dot takes its neighbour's colour.
    void ValidatePossibleMoves();
    // Starts `routine` in the movement slot, stopping the one running there.
    void StartMoving(engine::loop::RoutineTask routine);
    // The removal part of the release: the dot of every chain cell in chain order (empty cells
    // skipped), or for a closed chain every dot of its colour on the board, goes to the pool and
    // starts its removal (in the next view pass); the score grows by scorePerDot for each. Returns
    // how many counted (the chain's cells for a plain chain).
    std::int32_t RemoveChainDots();
    // Refreshes the score display and reports a result better than the module's.
    void UpdateScore();
    // Stars and result of the current score: 0 stars below two dots a move, then 1 below the
    // Medium score, 2 below the Good score, else 3; Poor below Medium, Medium below Good, else Good.
    std::int32_t GetStarsCount() const;
    configs::PartyCompleteResult GetCurrentResult() const;
    // Not moving and a move left.
    bool CanMoveDot() const { return !IsDotsMoving && TurnsLeft > 0; }

    // Tutorial hooks (nothing in the client calls them). GetDot is null for an empty cell or one
    // off the board; SetDotData gives the dot in cell (index mod fieldSize, index div fieldSize) the
    // entry `dotId` (an empty entry when out of range), nothing for an empty cell. The forms on a
    // mutable board run the view pass first, so the dots they give show the board as it stands;
    // the const forms give the dots as the last view pass left them.
    const std::vector<DotRef>& GetPossibleMove() const { return possibleMove; }
    const std::vector<DotRef>& GetPossibleMove();
    PartyMinigameDot* GetDot(std::int32_t x, std::int32_t y) const;
    PartyMinigameDot* GetDot(std::int32_t x, std::int32_t y);
    void SetDotData(std::int32_t index, std::int32_t dotId);

    // The view pass: writes what the board's model changed since the last pass into the dots'
    // views (the removals' starts, each changed cell's dot: its cell, colour entry, start position
    // above the board). The release changes the model only; this pass runs at the end of every
    // frame (before the layout and the drawing), at each step of the fall, and before anything
    // reads or rearranges the dots. Nothing to do costs one test.
    void SyncViews();
    // A dot's cell or colour was set from outside the board (PartyMinigameDot::SetParameters):
    // the colour model is read anew from the dots before it is used next.
    void DotChangedOutsideBoard() { modelStale_ = true; }

    // The side of the board (2 at least).
    std::int32_t fieldSize() const;
    // The centre of a cell in dotContainer's local space.
    static engine::math::Vector3 CellCentre(Cell cell);

    // The hint: HideHint hides the picture and the bubble and stops the routine; StartHint restarts
    // it (after HintTimeout it shows a possible move, over and over).
    void HideHint();
    void StartHint();
    // The bubble with the text, or hidden for none.
    void SetSpeechBubbleText(korv::localization::LStringPtr text);
    // The chain line: the centres of the chain's cells in its colour (none for one cell); cleared.
    void RedrawChainLine();
    void ClearChainLine();
    // The score bar, the score and move labels and the three stars.
    void ShowScore();
    // Bound to the reward button: the tooltip for the current star count.
    void DisplayRewards();
    // The moves are spent: extra moves from the season pass or a video, else the party settled
    // and the result screen opened. Runs on its own.
    korv::Task<void> EndGame();

    // Board set-up: the settings, an empty board, every dot under dotContainer into the pool, the
    // bubble hidden, the line drawn under the dots.
    void OnCreated() override;
    // Starts a game.
    korv::Task<void> OnOpen() override;
    // Asks before leaving a running game; without one closes at once.
    void Close() override;
    // The frame's view pass (SyncViews), after the routines and before the layout.
    void OnFrameEnd() override { SyncViews(); }
    AudioMode audioMode() const override { return AudioMode::FullscreenUi; }
    // A click outside does nothing; the back key asks as Close does.
    void OutsideClick() override {}
    void OnBackButtonPress() override { Close(); }

    BOOST_DESCRIBE_CLASS(PartyScreen, (),
                         (dotContainer, dotsData, dotPrototype, canvasLine, scoreText, turnsText, cardDescription, characterAvatar,
                          scoreProgress, scoreProgressStars, rewardTooltip, rewardButton, speechBubbleText, hint, starFull,
                          starEmpty, advantage, adsData, adsMove, dotsConnectSound, dotsDisconnectSound, moveRegularSound,
                          moveSquareSound),
                         (), ())

private:
    // The release: removes the chain (or every dot of a loop's colour), scores, spends the move,
    // refills and checks again.
    engine::loop::RoutineTask ReleaseRoutine();
    // Moves the dots of the cells refill `fill` changed (their `fall`) to their cells' centres with
    // an ease-out over a third of a second, then clears IsDotsMoving. The routine of an older refill
    // (`fill` below the current count) moves nothing and ends: a newer refill took its cells over.
    engine::loop::RoutineTask MoveDotsToTargets(std::uint32_t fill);
    // One frame of it: false once it has ended (r, falling from 1, is what is left of the ease).
    bool StepFall(std::uint32_t fill, float& r);
    engine::loop::RoutineTask HintLoop();
    korv::Task<void> AskBeforeLeaving();
    // Takes the dot of the cell (its index in `dots`) off the board into the pool; its removal
    // starts in the next view pass.
    void RemoveDot(std::size_t index);
    // The first neighbouring pair of one colour in the colour model, in the check's order; false
    // without one.
    bool FindPossibleMove();
    // The shuffles of a board the check found no pair on, until one exists (after 20 of them one
    // dot takes its neighbour's colour); false when that dot or its neighbour is missing.
    bool ShuffleUntilAPairExists();
    // The same: the pair's cells (their indices in `dots`), both 0 without one.
    struct CellPair {
        std::size_t first = 0;
        std::size_t second = 0;
    };
    CellPair FindPairInModel() const;
    // Every dot of the board into the pool, columns from the left, rows from the bottom.
    void ClearBoardIntoPool();
    // Takes the party settings in force and sizes the grid for their board (a new size sends every
    // dot to the pool).
    void TakeSettings();
    void ResetChain();
    DotRef& At(Cell cell);
    korv::Random& Draws() const;
    // A draw from the bag with the board's generator already looked up: the index of the colour's
    // entry in `dotsData`, -1 when there is none.
    std::int32_t DrawColour(korv::Random& draws);
    // The entry of a drawn index (an empty one for -1).
    const PartyMinigameDot::Data& ColourEntry(std::int32_t entry) const;
    // The sounds of the chain and the release (each only when authored).
    void PlayConnectSound();
    void PlayDisconnectSound();
    void PlayRegularMoveSound();
    void PlaySquareMoveSound();

    // The best result reported in this game (the module's own record changes only once a report
    // is answered).
    configs::PartyCompleteResult reportedResult_ = configs::PartyCompleteResult::None;
    korv::Task<void> endGame_;
    korv::Task<void> leaving_;
    // Counts the games this object has started: a flow that awaited across the end of its game
    // (the screen closed, a new game began) finds another number and stops.
    std::uint32_t game_ = 0;
    // The board's colour model, indexed as `dots`: the colour of the dot the board put in each cell
    // (-1 for an empty cell), kept by every change the board makes to a cell or a dot's colour; the
    // rules (removal, refill, possible-move check) read and write it, never the dots. A dot set
    // from outside the board (`modelStale_`) has the model read anew from the dots first.
    std::vector<std::int32_t> cellColours_;
    bool modelStale_ = false;
    // What the next view pass writes for each cell's dot (indexed as `dots`): `flags` (below), the
    // entry of a new colour, the height it drops in from, and `fall`, the refill that last moved
    // it (the fall routine of that refill moves it to its cell).
    struct CellView {
        std::uint32_t fall = 0;
        float dropY = 0;
        std::int16_t entry = -1;
        std::uint8_t flags = 0;
    };
    // The dot takes its cell (x, y, scale 1, movable); takes the colour `entry`; is put at `dropY`
    // above its column first; starts its removal first (removed and placed again before a pass).
    static constexpr std::uint8_t kViewCell = 1, kViewColour = 2, kViewDrop = 4, kViewRemove = 8;
    std::vector<CellView> cellViews_;
    // The pool's entries from this index on were removed and have not started their removal.
    std::size_t poolRemovalFrom_ = 0;
    // Something awaits the view pass, and the columns whose cells may (bit x for column x; boards
    // wider than 64 columns walk every column).
    bool viewsPending_ = false;
    std::uint64_t viewColumns_ = 0;
    // The frame's work the view pass does for the rules: the release's sound (0 none, else the
    // kReleaseSound* below) and the hint's restart after a possible-move check.
    static constexpr std::uint8_t kReleaseSoundRegular = 1, kReleaseSoundSquare = 2;
    std::uint8_t releaseSound_ = 0;
    bool hintRestartPending_ = false;
    // The frame loop of the GUI context this screen lives in, found on first use.
    engine::loop::FrameLoop* partyLoop_ = nullptr;
    engine::loop::FrameLoop& PartyLoop();
    // The view pass, then the model read anew from the dots.
    void RefreshModel();
    // The model must be read anew before its next use: a dot was set from outside, or the grid was
    // sized anew (the colour model and the view records are always sized together).
    bool ModelOutOfStep() const { return modelStale_ || cellColours_.size() != dots.size(); }
    // The columns that may hold an empty cell (bit x for column x; boards wider than 64 columns
    // count every column): the refill compacts and fills those alone.
    std::uint64_t openColumns_ = ~std::uint64_t{0};
    // Sizes the model to the grid, every cell empty, nothing awaiting the view pass and every column
    // open (the view pass has run).
    void ResetCellColours();
    // Reads the model anew from the dots (a dead dot counts as an empty cell).
    void ReadCellColours();
    void OpenColumn(std::int32_t x);
    // The count of refills made.
    std::uint32_t fills_ = 0;
};

}  // namespace tamrows::client
