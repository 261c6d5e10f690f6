// SPDX-License-Identifier: MIT
#pragma once
// Small helpers on UI elements. Every helper accepts an absent element and then does nothing
// (or returns nothing), so callers need not test scene fields first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/event_trigger.h"
#include "host/scene/controls.h"
#include "host/scene/graphics.h"

namespace vornix {

class SceneHelpers {
 public:
  static void Hide(host::Button* btn);
  static void Show(host::Button* btn);

  // Fires the named trigger when the element's object has an animator; otherwise nothing.
  static void Ani(host::GameObject* element, std::string_view aniTriggerName);
  static void Ani(host::Component* element, std::string_view aniTriggerName);

  static void AddTrigger(EventTrigger* eventTrigger, EventTriggerType eventTriggerType, std::function<void()> call);

  // A position given relative to the rectangle's top-left corner.
  static host::Vector2 AsTopLeft(host::Vector2 position, host::Rect rect) { return position + host::Vector2{-rect.x, rect.y}; }
  static host::Vector2 AsTopLeft(host::Vector2 position, host::GameObject* obj);

  // Children destroyed earlier in the frame (still there until its end) are left out.
  static std::vector<host::RectTransform*> Children(host::RectTransform* transform);
  static std::vector<host::GameObject*> Children(host::GameObject* obj);
  template <class T>
  static std::vector<T*> Children(host::GameObject* obj) {
    std::vector<T*> out;
    for (auto* child : Children(obj))
      if (auto* t = child->GetComponent<T>()) out.push_back(t);
    return out;
  }

  // Destroys the direct children (at the end of the frame); returns the object.
  static host::GameObject* ClearChildren(host::GameObject* obj);
  template <class T>
  static host::GameObject* ClearChildren(host::GameObject* obj) {
    for (auto* child : Children(obj))
      if (child->GetComponent<T>()) host::Destroy(child);
    return obj;
  }

  static void HideScale(host::GameObject* obj, bool visible);
  static void SetText(host::Text* text, std::string value);
  static void SetSprite(host::Image* image, std::shared_ptr<host::Sprite> sprite);
  static void SetSpriteIgnoreNullSprite(host::Image* image, std::shared_ptr<host::Sprite> sprite);
  // A template is an object that belongs to no scene (or to a scene without a name).
  static bool IsTemplate(const host::GameObject* obj);
};

}  // namespace vornix
