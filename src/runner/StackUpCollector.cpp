/*
 * Keeps the pile in two forms: _totalStackCount sets the height of the models, and the list,
 * bottom bill first, sets the height of each bill. Start seeds the list with the root's first
 * child. Adding copies the front entry; removing detaches entries from the front and lets the rest
 * settle after a delay.
 */
#include "runner/StackUpCollector.h"

#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

void StackUpCollector::Start() {
  UpdatePlayerPosition();
  _stackUpCollectables.clear();
  if (_stackRoot && _stackRoot->childCount() > 0) _stackUpCollectables.emplace_back(_stackRoot->GetChild(0));
}

void StackUpCollector::AddToStack(StackUpCollectable* stackUpCollectable, int count) {
  (void)stackUpCollectable;
  for (int i = 0; i < count; ++i) {
    // The bottom bill is the pattern for new ones, so an empty list or a destroyed front bill ends
    // the adding.
    if (!_stackRoot || _stackUpCollectables.empty() || !_stackUpCollectables.front()) break;
    engine::GameObject* bill = engine::Instantiate(_stackUpCollectables.front()->gameObject(), _stackRoot.get());
    if (!bill) break;
    _stackUpCollectables.emplace_back(&bill->transform());
    // Uses the count before it is raised: with one bill lying at 0, the new one goes to 0.12 and
    // the next to 0.24.
    bill->transform().SetLocalPosition({0.f, static_cast<float>(_totalStackCount) * kBillHeight, 0.f});
    ++_totalStackCount;
  }
  UpdatePlayerPosition();
}

void StackUpCollector::RemoveFromStack(int countToRemove) {
  // The caller keeps countToRemove below the total; WallTrigger compares first, so at least one
  // bill stays counted.
  _totalStackCount -= countToRemove;
  for (int i = 0; i < countToRemove && !_stackUpCollectables.empty(); ++i) {
    engine::Ref<engine::Transform> bottom = _stackUpCollectables.front();
    _stackUpCollectables.erase(_stackUpCollectables.begin());
    if (bottom) bottom->SetParent(nullptr, true);  // stays behind at the wall
  }
  engine::Ref<StackUpCollector> self(this);
  // Until this runs the remaining bills hang at their old heights. Taking 2 of 5 then moves the
  // models from 0.6 to 0.36, while the new bottom bill drops from 0.24 to 0.
  tw::DelayedCall(kLiftSeconds, [self] {
    if (!self) return;
    self->UpdatePlayerPosition();
    self->UpdateMoneyPositions();
  }).SetTarget(this);
}

void StackUpCollector::UpdatePlayerPosition(int _count) {
  (void)_count;
  // Children 0 and 1 are the character's models; whichever is shown stands on the pile.
  engine::Transform& t = transform();
  const engine::Vector3 top{0.f, static_cast<float>(_totalStackCount) * kBillHeight, 0.f};
  for (int i = 0; i < 2 && i < t.childCount(); ++i) tw::DOLocalMove(*t.GetChild(i), top, kLiftSeconds);
}

void StackUpCollector::UpdateMoneyPositions() {
  for (std::size_t i = 0; i < _stackUpCollectables.size(); ++i)
    if (_stackUpCollectables[i])
      _stackUpCollectables[i]->SetLocalPosition({0.f, static_cast<float>(i) * kBillHeight, 0.f});
}

ENGINE_COMPONENT(StackUpCollector) {
  Field("_stackRoot", &StackUpCollector::_stackRoot);
  Field("_totalStackCount", &StackUpCollector::_totalStackCount).Min(0);
}
