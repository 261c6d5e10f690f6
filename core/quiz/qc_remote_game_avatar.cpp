/*
 * Shows one player's progress through a game. SetState drives the mark of the current question,
 * while AddQuestionProgressIndicator adds a point to a trail that stays until
 * ClearQuestionProgressIndicators. Awake empties both, so an avatar fresh from its template starts
 * with no mark and no points.
 */
#include "core/quiz/qc_remote_game_avatar.h"

#include "core/ui/extension_methods.h"
#include "host/base/text.h"

namespace vornix {

std::string QC_RemoteGameAvatar::ShortName(const std::string& name) {
  std::vector<std::string> words = host::text::Split(name, ' ');
  // Each word is cut on its own: one of 10 units becomes its first 8 and the ellipsis, while one
  // of 9 stays whole.
  for (auto& word : words)
    if (host::text::Length(word) > static_cast<std::size_t>(kNameUnits))
      word = host::text::Substring(word, 0, kNameUnits - 1) + "…";
  return host::text::Join(words, " ");
}

void QC_RemoteGameAvatar::Awake() {
  Component::Awake();
  SetState(EQuizRemoteGameAvaterState::None);
  ClearQuestionProgressIndicators();
}

void QC_RemoteGameAvatar::SetState(EQuizRemoteGameAvaterState state) {
  _state = state;
  auto* icon = stateIcon.get();
  if (!icon) return;
  // None hides the icon's whole object, so its sprite and colour need no change.
  icon->Owner()->SetActive(state != EQuizRemoteGameAvaterState::None);
  if (state == EQuizRemoteGameAvaterState::None) return;
  bool positive = state == EQuizRemoteGameAvaterState::Positive;
  icon->sprite = positive ? positiveIcon : negativeIcon;
  icon->color = positive ? positiveColor : negativeColor;
}

void QC_RemoteGameAvatar::SetName(const std::string& name) {
  if (auto* text = username.get()) text->SetText(ShortName(name));
}

void QC_RemoteGameAvatar::AddQuestionProgressIndicator(bool positive) {
  auto* panel = questionsIndicatorPanel.get();
  // Without a panel or a template nothing is recorded either, so points_ keeps matching what the
  // panel shows.
  if (!panel || !questionIndicatorTemplate.build) return;
  host::GameObject* point = host::Instantiate(questionIndicatorTemplate, panel);
  if (auto* image = point->GetComponent<host::Image>()) {
    // Without a sprite the template's own picture stays and just takes the colour.
    if (auto& sprite = positive ? qp_positiveSprite : qp_negativeSprite) image->sprite = sprite;
    image->color = positive ? qp_positiveSpriteColor : qp_negativeeSpriteColor;
  }
  points_.push_back(positive);
}

void QC_RemoteGameAvatar::ClearQuestionProgressIndicators() {
  ExtensionMethods::ClearChilds(questionsIndicatorPanel.get());
  points_.clear();
}

void QC_RemoteGameAvatar::Show_QuestionProgressIndicatorPanel() {
  if (auto* panel = questionsIndicatorPanel.get()) panel->Transform().localScale = {1, 1, 1};
}

void QC_RemoteGameAvatar::Hide_QuestionProgressIndicatorPanel() {
  if (auto* panel = questionsIndicatorPanel.get()) panel->Transform().localScale = {0, 0, 0};
}

void QC_RemoteGameAvatar::SetHighlight(bool highlight) {
  if (auto* image = playerHighlight.get()) image->Owner()->SetActive(highlight);
}

}  // namespace vornix
