#pragma once
// GateEventHandler: the hub of the pet and car gates. The three-lane gate announces the chosen lane,
// the pet's two-sided gates and the car gates their side; the pet and car scenes listen.
#include "common/GateTypes.h"
#include "platform/core/Event.h"

class GateEventHandler {
 public:
  GateEventHandler() = delete;

  static inline engine::Event<int> onTripleGateCross;                 // gate: 0 left, 1 right, 2 middle lane
  static inline engine::Event<GateType, GateSide> onGateCross;        // gateType, gateSide
  static inline engine::Event<CarGateType, GateSide> onCarGateCross;  // gateType, gateSide

  static void RaiseOnGateCross(int gate) { onTripleGateCross.Raise(gate); }
  static void RaiseOnGateCross(GateType gateType, GateSide gateSide) { onGateCross.Raise(gateType, gateSide); }
  static void RaiseOnGateCross(CarGateType gateType, GateSide gateSide) { onCarGateCross.Raise(gateType, gateSide); }
};
