/*
 * Builds widget tweens from a getter, a setter, an end value and a duration passed to To or
 * ToAlpha. ColorTo and AlphaTo serve types with color() and SetColor, FloatTo serves single
 * floats, and the two Vector2 tweens call To directly. The accessors test their Ref on every call,
 * so with the object gone the getter yields a fallback value and the setter does nothing.
 * SetTarget fixes which object a kill by target must name: the Transform for anchored positions,
 * the animated object itself for the others.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Text.h"

namespace engine::tween {
namespace {
// A colour tween of any object with color() and SetColor(Color). The lambdas hold a Ref, so a tween
// that outlives its target (before the library notices) touches nothing.
template <class T>
Tween ColorTo(T& obj, Color end, float duration) {
  Ref<T> ref(&obj);
  return To([ref] { return ref ? ref->color() : Color{}; },
            [ref](Color c) {
              if (ref) ref->SetColor(c);
            },
            end, duration)
      .SetTarget(&obj);
}

template <class T>
Tween AlphaTo(T& obj, float endAlpha, float duration) {
  Ref<T> ref(&obj);
  // Getter and setter pass whole colours although only the alpha has an end value, so the template
  // needs nothing beyond color() and SetColor, and images, texts and sprite renderers can share
  // it.
  return ToAlpha([ref] { return ref ? ref->color() : Color{}; },
                 [ref](Color c) {
                   if (ref) ref->SetColor(c);
                 },
                 endAlpha, duration)
      .SetTarget(&obj);
}

// One float of an object through a getter and a setter member.
template <class T, class Get, class SetFn>
Tween FloatTo(T& obj, Object* target, Get get, SetFn set, float end, float duration) {
  // The target is a separate parameter because the one-axis position tweens animate a
  // RectTransform but are registered on its Transform. get and set are captured by value, since
  // the tween calls them after this function has returned.
  Ref<T> ref(&obj);
  return To([ref, get] { return ref ? get(*ref) : 0.f; },
            [ref, set](float v) {
              if (ref) set(*ref, v);
            },
            end, duration)
      .SetTarget(target);
}
}  // namespace

Tween DOFade(Image& image, float endAlpha, float duration) { return AlphaTo(image, endAlpha, duration); }
Tween DOFade(Text& text, float endAlpha, float duration) { return AlphaTo(text, endAlpha, duration); }
Tween DOFade(SpriteRenderer& renderer, float endAlpha, float duration) { return AlphaTo(renderer, endAlpha, duration); }
Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
  // A group has no colour, so its fade takes the float path through its clamped alpha.
  return FloatTo(
      group, &group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); }, endAlpha,
      duration);
}

Tween DOColor(Image& image, Color endValue, float duration) { return ColorTo(image, endValue, duration); }
Tween DOColor(Text& text, Color endValue, float duration) { return ColorTo(text, endValue, duration); }
Tween DOColor(SpriteRenderer& renderer, Color endValue, float duration) {
  return ColorTo(renderer, endValue, duration);
}
Tween DOColor(Material& material, Color endValue, float duration) { return ColorTo(material, endValue, duration); }

Tween DOFillAmount(Image& image, float endValue, float duration) {
  // SetFillAmount clamps every step, so an end value above 1 fills the image early: a linear tween
  // from 0.95 to 1.05 shows it full from the halfway point on.
  return FloatTo(
      image, &image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, endValue,
      duration);
}

Tween DOAnchorPos(RectTransform& rect, Vector2 endValue, float duration) {
  // Each step writes both axes, so this tween competes with a one-axis tween running on the same
  // element.
  Ref<RectTransform> ref(&rect);
  return To(
             [ref] {
               return ref ? ref->anchoredPosition() : Vector2{0, 0};
             },
             [ref](Vector2 p) {
               if (ref) ref->SetAnchoredPosition(p);
             },
             endValue, duration)
      .SetTarget(&rect.transform());
}

// The one-axis forms leave the other axis free, so a tween of x and one of y can run together.
Tween DOAnchorPosX(RectTransform& rect, float endValue, float duration) {
  return FloatTo(
      rect, &rect.transform(), [](RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) {
        // y is read afresh at every step and written back. If another tween has just moved y to
        // 12, the step that brings x to 20 writes (20, 12).
        r.SetAnchoredPosition({v, r.anchoredPosition().y});
      },
      endValue, duration);
}

Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration) {
  return FloatTo(
      rect, &rect.transform(), [](RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) {
        // The mirror case: x is taken as it stands at this step, not as it was when the tween
        // began.
        r.SetAnchoredPosition({r.anchoredPosition().x, v});
      },
      endValue, duration);
}

Tween DOSizeDelta(RectTransform& rect, Vector2 endValue, float duration) {
  // The size is stored in the RectTransform itself, so that is the target, and killing the
  // Transform's tweens leaves a resize running.
  Ref<RectTransform> ref(&rect);
  return To(
             [ref] {
               return ref ? ref->sizeDelta() : Vector2{0, 0};
             },
             [ref](Vector2 s) {
               if (ref) ref->SetSizeDelta(s);
             },
             endValue, duration)
      .SetTarget(&rect);
}

Tween DOShineLocation(ShineEffect& shine, float endValue, float duration) {
  // Both accessors clamp, so a scene value of 1.4 is read as 1 and the sweep starts from there.
  return FloatTo(
      shine, &shine, [](ShineEffect& s) { return s.location(); }, [](ShineEffect& s, float v) { s.SetLocation(v); },
      endValue, duration);
}

}  // namespace engine::tween
