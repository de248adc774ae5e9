/*
 * Swaps one material slot of the lips renderer at start, depending on the stored skin. The partner
 * version changes only the key, through the virtual SkinKey.
 */
#include "wardrobe/LipsAssign.h"

#include "common/PlayerSaver.h"
#include "common/PropertyToChange.h"
#include "platform/core/Reflection.h"

const std::string& LipsAssign::SkinKey() const { return PlayerSaver::SKIN_COLOR; }
const std::string& LipsPartnerAssign::SkinKey() const { return PlayerSaver::PAIR_SKIN_COLOR; }

void LipsAssign::Start() {
  // Any value but 1 leaves the scene's material in place.
  if (PlayerSaver::GetProperty(SkinKey()) == 1)
    SetMaterialSlot(_lipsRend.get(), _lipsMatIndex, _lipsBlackMat, "LipsAssign");
}

ENGINE_COMPONENT(LipsAssign) {
  Field("_lipsRend", &LipsAssign::_lipsRend);
  Field("_lipsBlackMat", &LipsAssign::_lipsBlackMat);
  Field("_lipsMatIndex", &LipsAssign::_lipsMatIndex);
}

ENGINE_COMPONENT(LipsPartnerAssign) { Base<LipsAssign>(); }
