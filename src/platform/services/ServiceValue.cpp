/*
 * Stores one value in a variant whose active alternative decides its kind. The constructors fold
 * the built-in types into fewer stored ones: integers become 64-bit, float becomes double, and a C
 * string becomes std::string. Accessors do not throw on a mismatch but return a zero or empty
 * value. Lookups return pointers into the list itself, valid only while that list lives and is not
 * changed.
 */
#include "platform/services/ServiceValue.h"

namespace engine {

// The special members are defaulted here because ServiceField is still incomplete inside the
// class, and destroying or copying a vector of it needs the full type.
ServiceValue::ServiceValue() = default;
ServiceValue::ServiceValue(bool value) : value_(value) {}
ServiceValue::ServiceValue(int value) : value_(static_cast<std::int64_t>(value)) {}
ServiceValue::ServiceValue(long value) : value_(static_cast<std::int64_t>(value)) {}
ServiceValue::ServiceValue(long long value) : value_(static_cast<std::int64_t>(value)) {}
ServiceValue::ServiceValue(float value) : value_(static_cast<double>(value)) {}
ServiceValue::ServiceValue(double value) : value_(value) {}
// A null pointer becomes empty text, since std::string cannot be built from null; the kind is then
// Text, not Null.
ServiceValue::ServiceValue(const char* value) : value_(std::string(value ? value : "")) {}
ServiceValue::ServiceValue(std::string value) : value_(std::move(value)) {}
ServiceValue::ServiceValue(ServiceFields value) : value_(std::move(value)) {}
ServiceValue::ServiceValue(const ServiceValue&) = default;
ServiceValue::ServiceValue(ServiceValue&&) noexcept = default;
ServiceValue& ServiceValue::operator=(const ServiceValue&) = default;
ServiceValue& ServiceValue::operator=(ServiceValue&&) noexcept = default;
ServiceValue::~ServiceValue() = default;

// Relies on Kind listing its members in the order of the variant's alternatives: a double has
// index 3, which is Number. Change both together.
ServiceValue::Kind ServiceValue::kind() const { return static_cast<Kind>(value_.index()); }

bool ServiceValue::AsBool() const {
  const bool* v = std::get_if<bool>(&value_);
  return v ? *v : false;
}

std::int64_t ServiceValue::AsInt() const {
  const std::int64_t* v = std::get_if<std::int64_t>(&value_);
  return v ? *v : 0;
}

double ServiceValue::AsNumber() const {
  if (const double* d = std::get_if<double>(&value_)) return *d;
  // Integers widen, so a stored 3 reads as 3.0; the reverse does not hold, and AsInt on 3.0 gives
  // 0.
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
  return 0.0;
}

const std::string& ServiceValue::AsText() const {
  // A static empty string lets a reference be returned for other kinds too.
  static const std::string kEmpty;
  const std::string* v = std::get_if<std::string>(&value_);
  return v ? *v : kEmpty;
}

const ServiceFields& ServiceValue::AsFields() const {
  static const ServiceFields kEmpty;
  const ServiceFields* v = std::get_if<ServiceFields>(&value_);
  return v ? *v : kEmpty;
}

const ServiceValue* ServiceValue::Find(std::string_view name) const { return FindField(AsFields(), name); }

// The kind counts as well as the content: integer 1 and double 1.0 are not equal.
bool operator==(const ServiceValue& a, const ServiceValue& b) { return a.value_ == b.value_; }

const ServiceValue* FindField(const ServiceFields& fields, std::string_view name) {
  // With duplicate names the first one is found.
  for (const ServiceField& f : fields)
    if (f.name == name) return &f.value;
  return nullptr;
}

}  // namespace engine
