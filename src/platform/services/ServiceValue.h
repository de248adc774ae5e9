#pragma once
// ServiceValue: one field of a recorded service call or one parameter of an analytics event: nothing,
// a bool, an integer, a number, a text, or an ordered list of named fields. It keeps the service
// interfaces free of any JSON library, so game code builds parameters as plain braced lists:
//   ServiceFields{{"ad_platform", "max"}, {"value", 0.002}}
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct ServiceField;
// Named values in the order they were given (the order reaches the record unchanged).
using ServiceFields = std::vector<ServiceField>;

class ServiceValue {
 public:
  enum class Kind { Null, Bool, Int, Number, Text, Fields };

  ServiceValue();
  ServiceValue(bool value);           // NOLINT: implicit, so parameter lists read as literals
  ServiceValue(int value);            // NOLINT
  ServiceValue(long value);           // NOLINT
  ServiceValue(long long value);      // NOLINT
  ServiceValue(float value);          // NOLINT
  ServiceValue(double value);         // NOLINT
  ServiceValue(const char* value);    // NOLINT
  ServiceValue(std::string value);    // NOLINT
  ServiceValue(ServiceFields value);  // NOLINT
  ServiceValue(const ServiceValue&);
  ServiceValue(ServiceValue&&) noexcept;
  ServiceValue& operator=(const ServiceValue&);
  ServiceValue& operator=(ServiceValue&&) noexcept;
  ~ServiceValue();

  Kind kind() const;
  bool IsNull() const { return kind() == Kind::Null; }
  // Each accessor gives the value of its kind, or the kind's zero for a value of another kind;
  // AsNumber also reads integers.
  bool AsBool() const;
  std::int64_t AsInt() const;
  double AsNumber() const;
  const std::string& AsText() const;
  const ServiceFields& AsFields() const;
  // The named field of a Fields value; null when there is none.
  const ServiceValue* Find(std::string_view name) const;

  friend bool operator==(const ServiceValue& a, const ServiceValue& b);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, ServiceFields> value_;
};

struct ServiceField {
  std::string name;
  ServiceValue value;
  friend bool operator==(const ServiceField&, const ServiceField&) = default;
};

// The named field of a list; null when there is none.
const ServiceValue* FindField(const ServiceFields& fields, std::string_view name);

}  // namespace engine
