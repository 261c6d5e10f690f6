// SPDX-License-Identifier: MIT
#include "core/ui/scene_helpers.h"

#include "host/scene/animator.h"
#include "host/scene/scene.h"

namespace vornix {

// Null-tolerant shortcuts for UI objects: switching them on and off, firing animations, swapping
// text and sprites, and walking or clearing children. The overloads for components and rectangles
// pass on to the ones for objects, so the pending-destroy rule for children is kept in one place.
void SceneHelpers::Hide(host::Button* btn) {
  if (btn && btn->Owner()) btn->Owner()->SetActive(false);
}

void SceneHelpers::Show(host::Button* btn) {
  if (btn && btn->Owner()) btn->Owner()->SetActive(true);
}

void SceneHelpers::Ani(host::GameObject* element, std::string_view aniTriggerName) {
  if (!element) return;
  if (auto* animator = element->GetComponent<host::Animator>()) animator->SetTrigger(aniTriggerName);
}

void SceneHelpers::Ani(host::Component* element, std::string_view aniTriggerName) {
  if (element) Ani(element->Owner(), aniTriggerName);
}

// Appends a new entry on each call, so adding the same event type twice keeps both callbacks.
void SceneHelpers::AddTrigger(EventTrigger* eventTrigger, EventTriggerType eventTriggerType,
                                  std::function<void()> call) {
  if (!eventTrigger) return;
  EventTrigger::Entry entry;
  entry.eventID = eventTriggerType;
  entry.callback->Subscribe(std::move(call));
  eventTrigger->triggers.push_back(std::move(entry));
}

host::Vector2 SceneHelpers::AsTopLeft(host::Vector2 position, host::GameObject* obj) {
  if (!obj) return position;
  // With a rectangle at x -50, y -30, position (10, 5) becomes (60, -25).
  return AsTopLeft(position, obj->Transform().GetRect());
}

std::vector<host::RectTransform*> SceneHelpers::Children(host::RectTransform* transform) {
  std::vector<host::RectTransform*> out;
  if (!transform) return out;
  for (auto* child : Children(transform->Owner())) out.push_back(&child->Transform());
  return out;
}

std::vector<host::GameObject*> SceneHelpers::Children(host::GameObject* obj) {
  std::vector<host::GameObject*> out;
  if (!obj) return out;
  // A child destroyed earlier in this frame is gone already for whoever walks the children.
  for (auto* child : obj->Children())
    if (!child->IsDestroyPending()) out.push_back(child);
  return out;
}

host::GameObject* SceneHelpers::ClearChildren(host::GameObject* obj) {
  // Destruction is deferred, but Children skips what is pending, so a caller can refill the object
  // in the same frame and not meet the old children again.
  for (auto* child : Children(obj)) host::Destroy(child);
  return obj;
}

void SceneHelpers::HideScale(host::GameObject* obj, bool visible) {
  // Scaling to zero makes the object invisible while it stays active, unlike SetActive(false).
  if (obj) obj->Transform().localScale = visible ? host::Vector3{1, 1, 0} : host::Vector3{0, 0, 0};
}

void SceneHelpers::SetText(host::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void SceneHelpers::SetSprite(host::Image* image, std::shared_ptr<host::Sprite> sprite) {
  // A null sprite is assigned too and clears the image; SetSpriteIgnoreNullSprite keeps the old
  // one instead.
  if (image) image->sprite = std::move(sprite);
}

void SceneHelpers::SetSpriteIgnoreNullSprite(host::Image* image, std::shared_ptr<host::Sprite> sprite) {
  if (image && sprite) image->sprite = std::move(sprite);
}

bool SceneHelpers::IsTemplate(const host::GameObject* obj) {
  if (!obj) return false;
  const host::Scene* scene = obj->GetScene();
  // No scene at all counts as a template, while a null object above does not.
  return !scene || scene->Name().empty();
}

}  // namespace vornix
