/*
 * Swaps materials on the character's meshes as choices come in, and stages its finish pose. The
 * three colour updates read only the sign of their value: negative picks one material, zero or
 * more the other, and all of them write through UpdateMaterial. Eye, hair and sex updates also
 * play the change effect, while the skin update does not. Level finished is heard only while the
 * component is enabled, and its handler uses the animator that Start looked up.
 */
#include "runner/BabyPreview.h"

#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

// A null renderer is ignored, so callers can pass unset scene references straight in.
void BabyPreview::UpdateMaterial(engine::Renderer* renderer, int index, engine::Ref<engine::Material> material) {
  if (!renderer) return;
  std::vector<engine::Ref<engine::Material>> slots = renderer->materials();
  if (index < 0 || index >= static_cast<int>(slots.size())) {
    // A slot the renderer lacks is a scene fault; the preview keeps its look rather than grow a slot.
    engine::Debug::LogWarning("BabyPreview: " + renderer->gameObject().name() + " has no material slot " +
                              std::to_string(index));
    return;
  }
  slots[static_cast<std::size_t>(index)] = material;
  renderer->SetMaterials(std::move(slots));
}

void BabyPreview::Start() { _previewAnimator = GetComponent<engine::Animator>(); }

void BabyPreview::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &BabyPreview::OnLevelFinished); }

void BabyPreview::OnDisable() { GameEventHandler::onLevelFinished.Unsubscribe(this, &BabyPreview::OnLevelFinished); }

void BabyPreview::PlayChangeEffect() const {
  if (_onItemUpdateEffect) _onItemUpdateEffect->Play();
}

// A value of -1 gives the light material, and 0 or +1 the brown one.
void BabyPreview::UpdateSkinColor(int value) {
  const engine::Ref<engine::Material> skin = value < 0 ? _lightMat : _brownMat;
  // _skinMatOrder plays no part for this model: mesh 1 takes the skin in slot 1, mesh 0 in slots 1
  // and 0. The size checks let a list with a single mesh still be painted.
  if (_isBoyFriend) {
    // The partner model's skin is spread over two meshes in fixed slots.
    if (_skinRenderers.size() > 1) UpdateMaterial(_skinRenderers[1].get(), 1, skin);
    if (!_skinRenderers.empty()) {
      UpdateMaterial(_skinRenderers[0].get(), 1, skin);
      UpdateMaterial(_skinRenderers[0].get(), 0, skin);
    }
    return;
  }
  for (const auto& renderer : _skinRenderers) UpdateMaterial(renderer.get(), _skinMatOrder, skin);
}

void BabyPreview::UpdateEyeColor(int value) {
  PlayChangeEffect();
  UpdateMaterial(_eyeRenderer.get(), _eyeMatOrder, value < 0 ? _blueEye : _brownEye);
  for (const auto& blend : _eyeBlend) {
    if (!blend) continue;
    // One blink per mesh: a second eye gate restarts it instead of stacking another endless tween.
    tw::KillTweensOf(*blend);
    // Blend shape 0 runs towards 80 in one second and back in the next, without end (-1 loops).
    // OutBack carries the weight a little past 80 before it settles.
    tw::DOBlendShapeWeight(*blend, 0, 80.f, 1.f).SetLoops(-1, tw::LoopType::Yoyo).SetEase(tw::Ease::OutBack);
  }
}

void BabyPreview::UpdateHairColor(int value) {
  PlayChangeEffect();
  // Switches the hair object on, so a model that starts with its hair hidden shows it from the
  // first choice.
  if (_hairRenderer) _hairRenderer->gameObject().SetActive(true);
  // The sign works the other way round from the skin: negative is the brown material here, zero or
  // more the light one.
  const engine::Ref<engine::Material> hair = value < 0 ? _brownHair : _lightHair;
  if (_browRenderer) UpdateMaterial(_browRenderer.get(), _browMatOrder, hair);
  UpdateMaterial(_hairRenderer.get(), _hairMatOrder, hair);
}

void BabyPreview::UpdateSex() { PlayChangeEffect(); }

void BabyPreview::OnLevelFinished() {
  engine::Transform& t = transform();
  // Detaching comes first: without a parent the local scale is the world scale, so
  // _targetFinishScale comes out the same whatever the old parent's scale was.
  t.SetParent(nullptr, true);
  t.SetEulerAngles({0.f, 180.f, 0.f});
  // Zero scale keeps the character out of sight until the sequence grows it.
  t.SetLocalScale(engine::Vec3::zero);
  // With no finish place set, it grows where it stands.
  if (_babyFinishPos) t.SetPosition(_babyFinishPos->position());
  // The callback captures this copy instead of the component, and tests it because the model may
  // have no animator.
  engine::Ref<engine::Animator> animator = _previewAnimator;
  // One second of waiting and half a second of growth put the "Win" trigger at about 1.5 seconds
  // after the finish.
  tw::Sequence::Create()
      .SetTarget(this)
      .AppendInterval(1.f)
      .Append(tw::DOScale(t, _targetFinishScale, 0.5f).SetEase(tw::Ease::OutBounce))
      .AppendCallback([animator] {
        if (animator) animator->SetTrigger("Win");
      });
}

ENGINE_COMPONENT(BabyPreview) {
  Field("_isBoyFriend", &BabyPreview::_isBoyFriend);
  Field("_skinRenderers", &BabyPreview::_skinRenderers);
  Field("_skinMatOrder", &BabyPreview::_skinMatOrder);
  Field("_brownMat", &BabyPreview::_brownMat);
  Field("_lightMat", &BabyPreview::_lightMat);
  Field("_eyeRenderer", &BabyPreview::_eyeRenderer);
  Field("_eyeMatOrder", &BabyPreview::_eyeMatOrder);
  Field("_blueEye", &BabyPreview::_blueEye);
  Field("_brownEye", &BabyPreview::_brownEye);
  Field("_eyeBlend", &BabyPreview::_eyeBlend);
  Field("_hairRenderer", &BabyPreview::_hairRenderer);
  Field("_hairMatOrder", &BabyPreview::_hairMatOrder);
  Field("_browRenderer", &BabyPreview::_browRenderer);
  Field("_browMatOrder", &BabyPreview::_browMatOrder);
  Field("_brownHair", &BabyPreview::_brownHair);
  Field("_lightHair", &BabyPreview::_lightHair);
  Field("_targetFinishScale", &BabyPreview::_targetFinishScale);
  Field("_onItemUpdateEffect", &BabyPreview::_onItemUpdateEffect);
  Field("_babyFinishPos", &BabyPreview::_babyFinishPos);
  Method("UpdateSex", &BabyPreview::UpdateSex);
}
