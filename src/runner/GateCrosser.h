#pragma once
// GateCrosser: on the runner character; hears the gates as they fire and shows each choice at once on
// the preview character (BabyPreview). It also holds the crowd colour that the Friends gates choose
// (read by the crowd, CrowdMaker).
//
// Item_OnCrossGate is virtual so that the life-choice scenes can answer their own gate types.
#include <vector>

#include "common/GateTypes.h"
#include "platform/core/Core.h"

class BabyPreview;
class CrowdMaker;
class Gate;

class GateCrosser : public engine::Component {
 public:
  // The crowd colour currently chosen.
  ::ColorType ColorType() const { return _colorType; }

  // Configuration.
  bool _allGatesInUse = true;  // false: listen only to the gate nearest when it becomes active
  std::vector<engine::Ref<BabyPreview>> _characterToUpdate;  // candidate previews
  engine::Ref<BabyPreview> _mainPreview;  // the one that shows the choices; a single candidate becomes it
  bool _needToMovePreview = true;         // slide the preview sideways at each gate

  BabyPreview* MainPreview() const;
  const std::vector<engine::Ref<Gate>>& Gates() const { return gates; }

  virtual void Item_OnCrossGate(GATE_TYPE gateType, GATE_SIDE gateSide);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Ref<Gate>> gates;
  std::vector<engine::Ref<Gate>> _listened;  // the gates whose event leads here
  ::ColorType _colorType = ::ColorType::Green;
  engine::Ref<CrowdMaker> crowdMaker;
};
