// SPDX-License-Identifier: MIT
#pragma once
// Every object name and path that code and tests look up in the game's scene.
namespace brainory::names {

// Screens.
inline constexpr const char* kLoadingPage = "Screen_Loading";
inline constexpr const char* kMainPage = "Screen_Main";
inline constexpr const char* kCategories = "Screen_CatSelect";
inline constexpr const char* kInputChoice = "Screen_InputSelect";
inline constexpr const char* kLevels = "Screen_LevelSelect";
inline constexpr const char* kGame = "Screen_Game";
inline constexpr const char* kSettings = "Screen_Settings";
inline constexpr const char* kStats = "Screen_Stats";
inline constexpr const char* kAbout = "Screen_About";

inline constexpr const char* kManager = "Manager";
inline constexpr const char* kVersionNumber = "VersionNumber";

// The loading page.
inline constexpr const char* kLoadingStep = "Screen_Loading/Step";
inline constexpr const char* kLoadingError = "Screen_Loading/Error";
inline constexpr const char* kLoadingPercent = "Screen_Loading/Progress/Percent";

// The main page.
inline constexpr const char* kPlayButton = "Screen_Main/Menu/Play";
inline constexpr const char* kQuickGameButton = "Screen_Main/Menu/QuickGame";
inline constexpr const char* kRaceButton = "Screen_Main/Menu/Race";
inline constexpr const char* kStatsButton = "Screen_Main/Menu/Stats";
inline constexpr const char* kSettingsButton = "Screen_Main/Menu/Settings";
inline constexpr const char* kExitButton = "Screen_Main/Menu/Exit";
// The row of social buttons under the menu; the Play Games ones show once signed in, the
// share button when there is a link to share.
inline constexpr const char* kSocialRow = "Screen_Main/Social";
inline constexpr const char* kLeaderboardsButton = "Screen_Main/Social/Leaderboards";
inline constexpr const char* kAchievementsButton = "Screen_Main/Social/Achievements";
inline constexpr const char* kShareAppButton = "Screen_Main/Social/Share";
inline constexpr const char* kAboutButton = "Screen_Main/Social/About";

// The search for an opponent, over the main page.
inline constexpr const char* kFindGame = "Screen_Main/FindGame";
inline constexpr const char* kFindGameText = "Screen_Main/FindGame/Panel/Text";
inline constexpr const char* kFindGameCancel = "Screen_Main/FindGame/Panel/Cancel";

// About the game.
inline constexpr const char* kAboutBack = "Screen_About/Header/Back";
inline constexpr const char* kAboutVersion = "Screen_About/Card/Version";
inline constexpr const char* kAboutPictures = "Screen_About/Card/OpenMoji";
inline constexpr const char* kAboutStore = "Screen_About/Card/Store";

// The category list.
inline constexpr const char* kCategoryCells = "Screen_CatSelect/Cells";
inline constexpr const char* kCategoryBack = "Screen_CatSelect/Header/Back";
inline constexpr const char* kCategoryPrev = "Screen_CatSelect/Pager/Prev";
inline constexpr const char* kCategoryNext = "Screen_CatSelect/Pager/Next";
inline constexpr const char* kCategoryPage = "Screen_CatSelect/Pager/Page";

// The choice of input.
inline constexpr const char* kInputTitle = "Screen_InputSelect/Header/Title";
inline constexpr const char* kInputOptions = "Screen_InputSelect/Options";
inline constexpr const char* kInputPictures = "Screen_InputSelect/Options/Pictures";
inline constexpr const char* kInputText = "Screen_InputSelect/Options/Text";
inline constexpr const char* kInputLetters = "Screen_InputSelect/Options/Letters";

// The level list.
inline constexpr const char* kLevelTitle = "Screen_LevelSelect/Header/Title";
inline constexpr const char* kLevelCells = "Screen_LevelSelect/Cells";
inline constexpr const char* kLevelPager = "Screen_LevelSelect/Pager";
inline constexpr const char* kLevelPrev = "Screen_LevelSelect/Pager/Prev";
inline constexpr const char* kLevelNext = "Screen_LevelSelect/Pager/Next";

// The game screen.
inline constexpr const char* kGameBack = "Screen_Game/Header/Back";
inline constexpr const char* kGameHearts = "Screen_Game/Header/Hearts/Value";
inline constexpr const char* kGameQuestionCount = "Screen_Game/Header/Count";
inline constexpr const char* kGameCoins = "Screen_Game/Header/Coins/Value";
inline constexpr const char* kGameTimer = "Screen_Game/Timer";
inline constexpr const char* kGameTimerText = "Screen_Game/Timer/Seconds";
// The answer frames: picture buttons, the letter board, text buttons. An answer button's path
// is its list's followed by its number, 1 to 4 ("Screen_Game/Texts/Answers/Answer 2").
inline constexpr const char* kGamePictures = "Screen_Game/Pictures";
inline constexpr const char* kGamePicturesQuestion = "Screen_Game/Pictures/Question";
inline constexpr const char* kGamePictureAnswers = "Screen_Game/Pictures/Answers";
inline constexpr const char* kGameLetters = "Screen_Game/Letters";
inline constexpr const char* kGameLettersQuestion = "Screen_Game/Letters/Question/Text";
inline constexpr const char* kGameLettersPicture = "Screen_Game/Letters/Question/Picture";
inline constexpr const char* kGameSlots = "Screen_Game/Letters/Slots";
inline constexpr const char* kGamePool = "Screen_Game/Letters/Pool";
inline constexpr const char* kGameWordMark = "Screen_Game/Letters/Mark";
inline constexpr const char* kGameTexts = "Screen_Game/Texts";
inline constexpr const char* kGameTextsQuestion = "Screen_Game/Texts/Question/Text";
inline constexpr const char* kGameTextsPicture = "Screen_Game/Texts/Question/Picture";
inline constexpr const char* kGameTextAnswers = "Screen_Game/Texts/Answers";
inline constexpr const char* kAnswerButton = "Answer ";
// Shown while the player waits for the others at a wait point.
inline constexpr const char* kGameWaiting = "Screen_Game/Waiting";
inline constexpr const char* kGameWaitingText = "Screen_Game/Waiting/Text";
// The row of players of a race or a bot game.
inline constexpr const char* kGamePlayers = "Screen_Game/Players";
// The explanation card.
inline constexpr const char* kGameCard = "Screen_Game/Explanation";
inline constexpr const char* kGameCardTitle = "Screen_Game/Explanation/Card/Texts/Top/Head/Title";
inline constexpr const char* kGameCardAnswer = "Screen_Game/Explanation/Card/Texts/Top/Answer";
inline constexpr const char* kGameCardText = "Screen_Game/Explanation/Card/Texts/Text";
inline constexpr const char* kGameCardNext = "Screen_Game/Explanation/Card/Next";
inline constexpr const char* kGameCardPicture = "Screen_Game/Explanation/Card/Picture";
// Opens the report of the question explained (the game waits meanwhile).
inline constexpr const char* kGameCardReport = "Screen_Game/Explanation/Card/Report";
// The game-over frame.
inline constexpr const char* kGameOver = "Screen_Game/GameOver";
inline constexpr const char* kGameOverTitle = "Screen_Game/GameOver/Panel/Result/Title";
inline constexpr const char* kGameOverScore = "Screen_Game/GameOver/Panel/Result/Score";
inline constexpr const char* kGameOverNext = "Screen_Game/GameOver/Panel/Buttons/Next";
inline constexpr const char* kGameOverRepeat = "Screen_Game/GameOver/Panel/Buttons/Repeat";
inline constexpr const char* kGameOverMenu = "Screen_Game/GameOver/Panel/Links/Menu";
inline constexpr const char* kGameOverReview = "Screen_Game/GameOver/Panel/Links/Review";
// Shares a picture of the result card (the region of "Logo").
inline constexpr const char* kGameOverShare = "Screen_Game/GameOver/Share";
inline constexpr const char* kGameOverLogo = "Screen_Game/GameOver/Panel/Logo";

// The review of the last game, over the game screen: a chip per question ("Chips/Chip", in the
// game's order), the picked question's card, the buttons that turn to the next and previous.
inline constexpr const char* kReview = "Screen_Game/Review";
inline constexpr const char* kReviewBack = "Screen_Game/Review/Header/Back";
inline constexpr const char* kReviewChips = "Screen_Game/Review/Chips";
inline constexpr const char* kReviewHeading = "Screen_Game/Review/Card/Head/Heading";
inline constexpr const char* kReviewQuestion = "Screen_Game/Review/Card/Question/Text";
inline constexpr const char* kReviewGiven = "Screen_Game/Review/Card/Yours/Value";
inline constexpr const char* kReviewGivenPicture = "Screen_Game/Review/Card/Yours/Picture";
inline constexpr const char* kReviewRight = "Screen_Game/Review/Card/Right/Value";
inline constexpr const char* kReviewRightPicture = "Screen_Game/Review/Card/Right/Picture";
inline constexpr const char* kReviewExplanation = "Screen_Game/Review/Card/Explanation";
inline constexpr const char* kReviewReport = "Screen_Game/Review/Card/Report";
inline constexpr const char* kReviewPrev = "Screen_Game/Review/Pager/Prev";
inline constexpr const char* kReviewNext = "Screen_Game/Review/Pager/Next";
inline constexpr const char* kReviewPage = "Screen_Game/Review/Pager/Page";
// The letter about a question, over the game screen and its review.
inline constexpr const char* kGameFeedback = "Screen_Game/Frame_Feedback";

// Settings: each option row is a button with its switch.
inline constexpr const char* kMusicButton = "Screen_Settings/Options/Music";
inline constexpr const char* kSoundsButton = "Screen_Settings/Options/Sounds";
inline constexpr const char* kExplanationButton = "Screen_Settings/Options/ExplanationCard";
inline constexpr const char* kFullScreenButton = "Screen_Settings/Options/FullScreen";
// The interface language: a tap goes on to the next; the row shows the language's name.
inline constexpr const char* kLanguageButton = "Screen_Settings/Options/Language";
inline constexpr const char* kLanguageName = "Screen_Settings/Options/Language/Value";
inline constexpr const char* kFeedbackButton = "Screen_Settings/Actions/Feedback";
inline constexpr const char* kResetProgressButton = "Screen_Settings/Actions/ResetProgress";
inline constexpr const char* kResetModal = "Screen_Settings/Modal_ResetProgress";
inline constexpr const char* kResetConfirm = "Screen_Settings/Modal_ResetProgress/Panel/Buttons/Confirm";
inline constexpr const char* kResetCancel = "Screen_Settings/Modal_ResetProgress/Panel/Buttons/Cancel";
inline constexpr const char* kFeedbackFrame = "Screen_Settings/Frame_Feedback";
inline constexpr const char* kSettingsBack = "Screen_Settings/Header/Back";
// The switch of an option row, under the row.
inline constexpr const char* kSwitch = "Switch";

// Stats.
inline constexpr const char* kStatsBack = "Screen_Stats/Header/Back";
inline constexpr const char* kStatsGames = "Screen_Stats/Tiles/Games/Value";
inline constexpr const char* kStatsRight = "Screen_Stats/Right";
inline constexpr const char* kStatsBars = "Screen_Stats/Bars";

// Every name above that a test or the code finds in the scene.
inline constexpr const char* kLookedUp[] = {
    kLoadingPage,
    kMainPage,
    kCategories,
    kInputChoice,
    kLevels,
    kGame,
    kSettings,
    kAbout,
    kVersionNumber,
    kLoadingStep,
    kLoadingError,
    kLoadingPercent,
    kPlayButton,
    kQuickGameButton,
    kRaceButton,
    kFindGame,
    kFindGameText,
    kFindGameCancel,
    kStatsButton,
    kSettingsButton,
    kExitButton,
    kSocialRow,
    kLeaderboardsButton,
    kAchievementsButton,
    kShareAppButton,
    kAboutButton,
    kAboutBack,
    kAboutVersion,
    kAboutPictures,
    kAboutStore,
    kCategoryCells,
    kCategoryBack,
    kCategoryPrev,
    kCategoryNext,
    kCategoryPage,
    kInputTitle,
    kInputOptions,
    kInputPictures,
    kInputText,
    kInputLetters,
    kLevelTitle,
    kLevelCells,
    kLevelPager,
    kLevelPrev,
    kLevelNext,
    kGameBack,
    kGameHearts,
    kGameQuestionCount,
    kGameCoins,
    kGameTimer,
    kGameTimerText,
    kGamePictures,
    kGamePicturesQuestion,
    kGamePictureAnswers,
    kGameLetters,
    kGameLettersQuestion,
    kGameLettersPicture,
    kGameSlots,
    kGamePool,
    kGameWordMark,
    kGameTexts,
    kGameTextsQuestion,
    kGameTextsPicture,
    kGameTextAnswers,
    kGameWaiting,
    kGameWaitingText,
    kGamePlayers,
    kGameCard,
    kGameCardTitle,
    kGameCardAnswer,
    kGameCardText,
    kGameCardNext,
    kGameCardPicture,
    kGameCardReport,
    kGameOver,
    kGameOverTitle,
    kGameOverScore,
    kGameOverNext,
    kGameOverRepeat,
    kGameOverMenu,
    kGameOverReview,
    kReview,
    kReviewBack,
    kReviewChips,
    kReviewHeading,
    kReviewQuestion,
    kReviewGiven,
    kReviewGivenPicture,
    kReviewRight,
    kReviewRightPicture,
    kReviewExplanation,
    kReviewReport,
    kReviewPrev,
    kReviewNext,
    kReviewPage,
    kGameFeedback,
    kGameOverShare,
    kGameOverLogo,
    kMusicButton,
    kSoundsButton,
    kExplanationButton,
    kFullScreenButton,
    kLanguageButton,
    kLanguageName,
    kFeedbackButton,
    kResetProgressButton,
    kResetModal,
    kResetConfirm,
    kResetCancel,
    kFeedbackFrame,
    kSettingsBack,
    kStats,
    kStatsBack,
    kStatsGames,
    kStatsRight,
    kStatsBars,
    kManager,
};

}  // namespace brainory::names
