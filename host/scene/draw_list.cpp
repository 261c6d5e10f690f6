// SPDX-License-Identifier: MIT
#include "host/scene/draw_list.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "host/base/frame_clock.h"
#include "host/scene/animator.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/scene/input.h"
#include "host/scene/layout.h"
#include "host/scene/scene.h"

namespace host {

// Flattens the live scene into an ordered list of images and texts in screen pixels, which drawing
// and hit tests share. RunLayout has to run first, because BuildDrawList reads the sizes and
// positions it leaves in the transforms. BuildDrawList collects the canvases that sort on their
// own, orders them, and walks each with Visit, which hands matrix, fade and raycast blocking down
// by value while one Context carries the tints. ScreenRectOf applies the same world-to-pixel
// mapping to a single object.
bool DrawItem::Contains(Vector2 p) const {
  // A zero scale on either axis gives a determinant of 0 and no inverse, so such an item covers no
  // point.
  if (std::fabs(toScreen.Determinant()) < 1e-9f) return false;
  Vector2 local = toScreen.Inverse().Apply(p);
  return rect.Contains(local);
}

namespace {

// A live, enabled component of the kind.
bool Live(const Component* c, std::uint16_t kind) { return c->Is(kind) && c->Enabled() && !c->IsDestroyPending(); }

// An object's own controllers run before the descent, so a child is laid out against the size its
// parent has just received.
void LayoutVisit(GameObject* o) {
  if (!o->ActiveInHierarchy() || o->IsDestroyPending()) return;
  // Fitters first: the groups place children by the sizes the fitters give.
  for (bool fitters : {true, false})
    for (auto& c : o->Components())
      if (Live(c.get(), kKindLayoutController) && c->Is(kKindAspectRatioFitter) == fitters)
        static_cast<LayoutController*>(c.get())->ApplyLayout();
  for (std::size_t i = 0; i < o->ChildCount(); ++i) LayoutVisit(o->GetChild(i));
}

// A canvas that starts a drawing pass of its own. The world z and the order of discovery are
// stored here to settle ties between equal sorting orders.
struct RootCanvas {
  GameObject* object;
  Canvas* canvas;
  float depth;
  std::size_t sequence;
};

void CollectCanvases(GameObject* o, bool underCanvas, std::vector<RootCanvas>& out, std::size_t& seq) {
  if (!o->ActiveInHierarchy() || o->IsDestroyPending()) return;
  Canvas* c = o->GetComponent<Canvas>();
  // A disabled canvas counts as absent, so a canvas below it can become a root itself.
  if (c && !c->Enabled()) c = nullptr;
  if (c && (!underCanvas || c->overrideSorting)) out.push_back({o, c, o->Transform().WorldPosition().z, seq++});
  for (std::size_t i = 0; i < o->ChildCount(); ++i) CollectCanvases(o->GetChild(i), underCanvas || c, out, seq);
}

struct Context {
  DrawList* list;
  int order;
  std::unordered_map<const Graphic*, Color> tints;
};

// Scales first, then rotates, then moves. The animator's offset and scale are mixed in here and
// not written to the transform, so layout does not see them.
Affine2D LocalMatrix(GameObject* o, const Animator* anim) {
  auto& t = o->Transform();
  Vector2 pos = t.localPosition.xy();
  float sx = t.localScale.x, sy = t.localScale.y;
  if (anim) {
    pos += anim->offset;
    sx *= anim->scale;
    sy *= anim->scale;
  }
  return Affine2D::Translate(pos) * Affine2D::Rotate(t.localRotation) * Affine2D::Scale({sx, sy});
}

// The fade and raycast blocking that canvas groups above an object impose.
void GroupsAbove(GameObject* o, float& alpha, bool& blocks) {
  for (GameObject* p = o; p; p = p->Parent()) {
    for (auto* g : p->GetComponents<CanvasGroup>())
      if (g->Enabled()) {
        // Nested fades multiply: 0.5 inside 0.5 leaves 0.25.
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
      }
    if (p != o)
      if (auto* a = p->GetComponent<Animator>(); a && a->IsActiveAndEnabled()) alpha *= a->alpha;
  }
}

void Visit(GameObject* o, const Affine2D& parent, float alpha, bool blocks, bool isRoot, Context& ctx) {
  if (!o->ActiveInHierarchy() || o->IsDestroyPending()) return;
  // CollectCanvases has already listed a nested canvas that overrides sorting, and going into it
  // here would draw it twice. The root of a walk is exempt, since it may be exactly such a canvas.
  if (!isRoot)
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled() && c->overrideSorting) return;
  const Animator* anim = o->GetComponent<Animator>();
  if (anim && !anim->IsActiveAndEnabled()) anim = nullptr;
  Affine2D m = parent * LocalMatrix(o, anim);
  bool graphics = false;
  // Fades and tints are gathered in a pass of their own before any item is made, so the order of
  // components on the object does not matter.
  for (auto& comp : o->Components()) {
    Component* c = comp.get();
    graphics = graphics || c->Is(kKindGraphic);
    if (Live(c, kKindCanvasGroup)) {
      auto* g = static_cast<CanvasGroup*>(c);
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
    if (Live(c, kKindSelectable)) {
      auto* s = static_cast<Selectable*>(c);
      if (Graphic* g = s->TargetGraphic()) ctx.tints[g] = s->CurrentTint();
    }
  }
  if (anim) alpha *= anim->alpha;

  Rect rect = graphics ? o->Transform().GetRect() : Rect{};
  for (auto& comp : o->Components()) {
    if (!comp->Is(kKindGraphic)) continue;
    auto* g = static_cast<Graphic*>(comp.get());
    if (!g->Enabled() || g->IsDestroyed()) continue;
    DrawItem item;
    item.kind = g->Is(kKindText) ? DrawItem::Kind::Text : DrawItem::Kind::Image;
    item.object = o;
    item.graphic = g;
    item.toScreen = m;
    item.rect = rect;
    Color c = g->color;
    if (auto it = ctx.tints.find(g); it != ctx.tints.end()) c = c * it->second;
    // The flash blends red, green and blue towards the flash colour and keeps alpha. With an
    // amount of 0.25, a red of 0.2 flashing to 1 becomes 0.4.
    if (anim && anim->flashAmount > 0 && item.kind == DrawItem::Kind::Image) {
      float k = std::clamp(anim->flashAmount, 0.f, 1.f);
      c = {c.r + (anim->flashColor.r - c.r) * k, c.g + (anim->flashColor.g - c.g) * k, c.b + (anim->flashColor.b - c.b) * k, c.a};
    }
    c.a *= alpha;
    item.color = c;
    item.sortingOrder = ctx.order;
    item.raycast = g->raycastTarget && blocks;
    // Text keeps its size through uniform scales; a squashed object scales by its mean.
    item.textScale = std::sqrt(std::fabs(m.Determinant()));
    // The parent's item goes in before those of its children, so children are drawn over it.
    ctx.list->items.push_back(item);
  }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Visit(o->GetChild(i), m, alpha, blocks, false, ctx);
}

}  // namespace

void RunLayout(Scene& scene) {
  Vector2 visible = Screen::VisibleSize();
  for (GameObject* root : scene.Roots()) {
    if (!root->ActiveInHierarchy()) continue;
    if (auto* c = root->GetComponent<Canvas>(); c && c->Enabled() && c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
      auto& t = root->Transform();
      // With both anchors on one point the parent's size drops out, and the canvas is exactly
      // sizeDelta large.
      t.anchorMin = t.anchorMax = {0.5f, 0.5f};
      t.sizeDelta = visible;
      // The z survives the reset because it decides the order among canvases with equal
      // sortingOrder.
      t.localPosition = {0, 0, t.localPosition.z};
      t.localScale = {1, 1, 1};
      t.localRotation = 0;
    }
    LayoutVisit(root);
  }
}

Rect ScreenRectOf(const GameObject& object) {
  // The canvas that decides how the object is seen: the nearest one that sorts on its own.
  // (the topmost one, unless one below it overrides the sorting).
  const Canvas* deciding = nullptr;
  for (const GameObject* o = &object; o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) {
      deciding = c;
      if (c->overrideSorting) break;
    }
  bool overlay = deciding && deciding->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
  Camera* cam = Camera::Main();
  Vector2 centre = overlay || !cam ? Vector2{} : cam->Owner()->Transform().WorldPosition().xy();
  float s = Screen::ScaleFactor();
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // Scales world units to pixels, flips y because pixels count downwards, and puts the centre in
  // the middle of the screen. With s = 2, an 800 by 600 screen and centre (10, 5), the world point
  // (20, 15) lands on (420, 280).
  Affine2D m = Affine2D{s, 0, 0, -s, w / 2 - centre.x * s, h / 2 + centre.y * s} * object.Transform().LocalToWorld();
  Rect r = object.Transform().GetRect();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector2 p : {Vector2{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}}) {
    Vector2 q = m.Apply(p);
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

DrawList BuildDrawList(Scene& scene) {
  DrawList list;
  list.width = Screen::Width();
  list.height = Screen::Height();
  list.frame = FrameClock::Main().frameCount;
  Camera* cam = Camera::Main();
  Vector2 camPos = cam ? cam->Owner()->Transform().WorldPosition().xy() : Vector2{};
  list.background = cam ? cam->ClearColor() : Color::Black();

  std::vector<RootCanvas> roots;
  std::size_t seq = 0;
  for (GameObject* r : scene.Roots()) CollectCanvases(r, false, roots, seq);
  // Lower sorting orders are drawn first, then the larger z, then hierarchy order. Canvases with
  // order and z of (0, 2), (1, 9) and (0, 5) are drawn as (0, 5), (0, 2), (1, 9).
  std::stable_sort(roots.begin(), roots.end(), [](const RootCanvas& a, const RootCanvas& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });

  float s = Screen::ScaleFactor();
  float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  Context ctx{&list, 0, {}};
  for (auto& rc : roots) {
    // Overlay canvases ignore the camera; world-space ones are seen around it.
    bool overlay = rc.canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    Vector2 centre = overlay ? Vector2{} : camPos;
    Affine2D screen{s, 0, 0, -s, w / 2 - centre.x * s, h / 2 + centre.y * s};
    GameObject* parent = rc.object->Parent();
    // Visit multiplies in the canvas's own local matrix, so the base stops at its parent.
    Affine2D base = parent ? screen * parent->Transform().LocalToWorld() : screen;
    float alpha = 1;
    bool blocks = true;
    // The walk begins at the canvas itself, so fades and blocking from above a nested one are
    // collected separately.
    if (parent) GroupsAbove(parent, alpha, blocks);
    ctx.order = rc.canvas->sortingOrder;
    Visit(rc.object, base, alpha, blocks, true, ctx);
  }
  return list;
}

}  // namespace host
