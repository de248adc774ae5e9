#pragma once
// Tween shortcuts of the UI widgets and of sprite renderers and materials, over the tweening library's
// value tween. Each returns a playing tween (default ease and settings of tween::To) whose target is
// the widget, so it stops quietly when the widget goes and KillTweensOf(widget) finds it. The
// anchored-position tweens target the object's Transform, since the anchored position is the
// transform's local x and y: KillTweensOf(transform) stops them with the transform's own tweens.
//
//   tween::DOFade(*canvasGroup, 1.f, 0.5f);
//   tween::DOAnchorPosX(*rect, 50.f, 0.3f).SetUpdate(true);
//   tween::DOFillAmount(*image, image->fillAmount() + 0.1f, 0.2f);   // the image keeps it in 0..1
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
class RectTransform;
class ShineEffect;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace engine::tween {

// Alpha of the colour (or of the group) to `endAlpha`.
Tween DOFade(Image& image, float endAlpha, float duration);
Tween DOFade(Text& text, float endAlpha, float duration);
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
Tween DOFade(SpriteRenderer& renderer, float endAlpha, float duration);

// The whole colour, alpha included.
Tween DOColor(Image& image, Color endValue, float duration);
Tween DOColor(Text& text, Color endValue, float duration);
Tween DOColor(SpriteRenderer& renderer, Color endValue, float duration);
Tween DOColor(Material& material, Color endValue, float duration);

Tween DOFillAmount(Image& image, float endValue, float duration);

Tween DOAnchorPos(RectTransform& rect, Vector2 endValue, float duration);
Tween DOAnchorPosX(RectTransform& rect, float endValue, float duration);
Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration);
Tween DOSizeDelta(RectTransform& rect, Vector2 endValue, float duration);

// The shine's location (kept in 0..1 by the effect).
Tween DOShineLocation(ShineEffect& shine, float endValue, float duration);

}  // namespace engine::tween
