#pragma once
// ContentSample: a component with a configuration field of every kind the content loader reads, used
// by the sample scene and prefab in content/ and by the content tests. It records what it saw when it
// woke, so that tests can tell that the loader set every field before the engine woke the scene.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/ContentSampleAsset.h"
#include "platform/content/ContentSampleRecord.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace engine::content {

class ContentSample : public Component {
 public:
  bool _flag = false;
  int _count = 0;
  std::int64_t _bigCount = 0;
  float _speed = 0.f;
  double _precise = 0.0;
  std::string _label;
  ContentSampleKind _kind = ContentSampleKind::Small;
  Vector2 _offset{0, 0};
  Vector3 _direction{0, 0, 0};
  Vector4 _weights{0, 0, 0, 0};
  Quaternion _turn = Identity();       // written as Euler degrees in the sample
  Quaternion _exactTurn = Identity();  // written as x, y, z, w in the sample
  Color _tint;
  Color _hexTint;
  std::vector<int> _steps;
  std::array<float, 3> _limits{};
  std::vector<std::string> _words;
  std::vector<ContentSampleKind> _kinds;
  std::vector<Vector3> _points;
  std::vector<std::vector<int>> _grid;
  Ref<GameObject> _target;
  Ref<Transform> _child;
  Ref<ContentSample> _partner;
  Ref<Object> _anything;
  Ref<ContentSampleAsset> _settings;
  Ref<GameObject> _template;
  Ref<ContentSample> _templateSample;
  std::vector<Ref<GameObject>> _group;
  ContentSampleRecord _record;
  std::vector<ContentSampleRecord> _records;
  SceneEvent _onDone;

  void Awake() override;

  // Scene-event targets.
  void Ping() { ++pings_; }
  void SetCount(int value) { _count = value; }
  void SetSpeed(float value) { _speed = value; }
  void SetLabel(const std::string& value) { _label = value; }
  void SetFlag(bool value) { _flag = value; }

  int pings() const { return pings_; }
  // What Awake saw: the count and whether the partner reference was already filled.
  int countAtAwake() const { return countAtAwake_; }
  bool partnerAtAwake() const { return partnerAtAwake_; }

 private:
  int pings_ = 0;
  int countAtAwake_ = 0;
  bool partnerAtAwake_ = false;
};

}  // namespace engine::content
