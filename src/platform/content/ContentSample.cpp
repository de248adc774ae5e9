/*
 * Describes an enum, a record and a component to the reflection system by tying names to their
 * values, members and methods. The loader and the schema work from these names, so a renamed entry
 * no longer fits files that use the old one. The component also notes part of its state when it
 * wakes.
 */
#include "platform/content/ContentSample.h"

namespace engine::content {

// Copies, because scene events may change the fields later: if _count is 5 here, countAtAwake()
// still gives 5 after SetCount(9).
void ContentSample::Awake() {
  countAtAwake_ = _count;
  partnerAtAwake_ = static_cast<bool>(_partner);
}

ENGINE_ENUM(ContentSampleKind) {
  Value("Small", ContentSampleKind::Small);
  Value("Medium", ContentSampleKind::Medium);
  Value("Large", ContentSampleKind::Large);
}

ENGINE_RECORD(ContentSampleRecord) {
  Field("_title", &ContentSampleRecord::_title);
  Field("_value", &ContentSampleRecord::_value);
  Field("_color", &ContentSampleRecord::_color);
  Field("_values", &ContentSampleRecord::_values);
  Field("_asset", &ContentSampleRecord::_asset);
}

ENGINE_COMPONENT(ContentSample) {
  Field("_flag", &ContentSample::_flag);
  Field("_count", &ContentSample::_count).Min(0);  // a count: never below 0
  Field("_bigCount", &ContentSample::_bigCount);
  Field("_speed", &ContentSample::_speed).Min(0);
  Field("_precise", &ContentSample::_precise);
  Field("_label", &ContentSample::_label);
  Field("_kind", &ContentSample::_kind);
  Field("_offset", &ContentSample::_offset);
  Field("_direction", &ContentSample::_direction);
  Field("_weights", &ContentSample::_weights);
  Field("_turn", &ContentSample::_turn);
  Field("_exactTurn", &ContentSample::_exactTurn);
  Field("_tint", &ContentSample::_tint);
  Field("_hexTint", &ContentSample::_hexTint);
  // The range holds for each element, not for the length: the schema gives the items a minimum of
  // 1 and a maximum of 100.
  Field("_steps", &ContentSample::_steps).Range(1, 100);
  Field("_limits", &ContentSample::_limits);
  Field("_words", &ContentSample::_words);
  Field("_kinds", &ContentSample::_kinds);
  Field("_points", &ContentSample::_points);
  Field("_grid", &ContentSample::_grid);
  Field("_target", &ContentSample::_target);
  Field("_child", &ContentSample::_child);
  Field("_partner", &ContentSample::_partner);
  Field("_anything", &ContentSample::_anything);
  Field("_settings", &ContentSample::_settings);
  Field("_template", &ContentSample::_template);
  Field("_templateSample", &ContentSample::_templateSample);
  Field("_group", &ContentSample::_group);
  Field("_record", &ContentSample::_record);
  Field("_records", &ContentSample::_records);
  Field("_onDone", &ContentSample::_onDone);
  // The targets differ in what they take: nothing, int, float, string and bool.
  Method("Ping", &ContentSample::Ping);
  Method("SetCount", &ContentSample::SetCount);
  Method("SetSpeed", &ContentSample::SetSpeed);
  Method("SetLabel", &ContentSample::SetLabel);
  Method("SetFlag", &ContentSample::SetFlag);
}

}  // namespace engine::content
