/*
 * Null-tolerant shortcuts for showing, animating, filling and clearing UI elements. The overloads
 * for components and rectangles pass on to the ones for objects, so the rules sit in one place.
 * The child helpers build on Childs, which returns a separate list without children already due
 * for destruction.
 */
#include "core/ui/extension_methods.h"

#include "host/scene/animator.h"
#include "host/scene/scene.h"

namespace vornix {

void ExtensionMethods::Hide(host::Button* btn) {
  // Switches the whole owning object, not just the button component.
  if (btn && btn->Owner()) btn->Owner()->SetActive(false);
}

void ExtensionMethods::Show(host::Button* btn) {
  if (btn && btn->Owner()) btn->Owner()->SetActive(true);
}

void ExtensionMethods::Ani(host::GameObject* element, std::string_view aniTriggerName) {
  if (!element) return;
  if (auto* animator = element->GetComponent<host::Animator>()) animator->SetTrigger(aniTriggerName);
}

void ExtensionMethods::Ani(host::Component* element, std::string_view aniTriggerName) {
  if (element) Ani(element->Owner(), aniTriggerName);
}

void ExtensionMethods::AddTrigger(EventTrigger* eventTrigger, EventTriggerType eventTriggerType,
                                  std::function<void()> call) {
  if (!eventTrigger) return;
  // Each call adds an entry with its own event, so two calls for the same type both run, in the
  // order they were added.
  EventTrigger::Entry entry;
  entry.eventID = eventTriggerType;
  entry.callback->Subscribe(std::move(call));
  eventTrigger->triggers.push_back(std::move(entry));
}

host::Vector2 ExtensionMethods::AsTopLeft(host::Vector2 position, host::GameObject* obj) {
  if (!obj) return position;
  // With a rect of x = -50 and y = -20, the position (10, 5) becomes (60, -15).
  return AsTopLeft(position, obj->Transform().GetRect());
}

std::vector<host::RectTransform*> ExtensionMethods::Childs(host::RectTransform* transform) {
  std::vector<host::RectTransform*> out;
  if (!transform) return out;
  for (auto* child : Childs(transform->Owner())) out.push_back(&child->Transform());
  return out;
}

std::vector<host::GameObject*> ExtensionMethods::Childs(host::GameObject* obj) {
  std::vector<host::GameObject*> out;
  if (!obj) return out;
  // A child destroyed earlier in this frame is gone already for whoever walks the children.
  for (auto* child : obj->Children())
    if (!child->IsDestroyPending()) out.push_back(child);
  return out;
}

host::GameObject* ExtensionMethods::ClearChilds(host::GameObject* obj) {
  // Destruction waits for the end of the frame, but Childs stops listing these children at once.
  for (auto* child : Childs(obj)) host::Destroy(child);
  return obj;
}

void ExtensionMethods::HideScale(host::GameObject* obj, bool visible) {
  // Only the scale changes, so the object stays active while invisible; `visible` true shows it.
  if (obj) obj->Transform().localScale = visible ? host::Vector3{1, 1, 0} : host::Vector3{0, 0, 0};
}

void ExtensionMethods::SetText(host::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void ExtensionMethods::SetSprite(host::Image* image, std::shared_ptr<host::Sprite> sprite) {
  if (image) image->sprite = std::move(sprite);
}

void ExtensionMethods::SetSpriteIgnoreNullSprite(host::Image* image, std::shared_ptr<host::Sprite> sprite) {
  // A null sprite keeps the present picture, whereas SetSprite would clear it.
  if (image && sprite) image->sprite = std::move(sprite);
}

bool ExtensionMethods::IsTemplate(const host::GameObject* obj) {
  if (!obj) return false;
  const host::Scene* scene = obj->GetScene();
  // An object in an unnamed scene counts as a template too; a null object does not.
  return !scene || scene->Name().empty();
}

}  // namespace vornix
