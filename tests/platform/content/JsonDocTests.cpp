// JsonDoc against ParseJson: for every text, the same tree (kinds, values and member order) or the
// same fault, and ordinary content read by the quick reader rather than handed on.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/ContentError.h"
#include "platform/content/JsonDoc.h"
#include "platform/content/JsonFile.h"

using namespace engine::content;

namespace {

// Kinds must match too: 1 and 1.0, or 0 and -0, are equal to the JSON library's ==.
::testing::AssertionResult SameTree(const Json& a, const Json& b, const std::string& at = "") {
  // Settled before the branches below, so testing only a for an array or object is enough: b is
  // then of the same kind, and its elements or members can be read without another check.
  if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
    for (std::size_t i = 0; i < a.size(); ++i)
      if (auto r = SameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
    // The sizes are equal by now, so one end test stops both iterators. Walking them in step
    // compares members by position: the same keys in another order fail here, where a lookup by
    // key would let them pass.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key()) return ::testing::AssertionFailure() << at << ": key " << x.key() << " vs " << y.key();
      if (auto r = SameTree(x.value(), y.value(), at + "/" + x.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  // What is left is a single value of the same kind on both sides. Comparing the printed text
  // tells -0.0 from 0.0, which == would call equal.
  if (a.dump() != b.dump()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

// Builds an object of n members with distinct keys: Members(2) is {"k0": 0, "k1": 1} and
// Members(0) is {}. The keys must differ, because a key written twice is a fault to both readers.
std::string Members(int n) {
  std::string s = "{";
  for (int i = 0; i < n; ++i) s += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  return s + "}";
}

struct Case {
  std::string text;
  bool quick;  // read by the quick reader (else handed to ParseJson)
};

// The tree and the reader that produced it are checked apart. A text that slipped from the quick
// reader to ParseJson would still give the right tree, so only the comparison with quick() would
// show it.
TEST(JsonDoc, GivesParseJsonsTreeAndReadsOrdinaryContentItself) {
  const std::string nested128 = std::string(128, '[') + std::string(128, ']');
  // Several cases sit on an edge, with their neighbour just past it. 18446744073709551615 is 2^64
  // - 1 and -9223372036854775808 is -2^63, the ends of the 64-bit integers; one further out is
  // handed on. Objects are read quickly up to 64 members, and 65 are handed on.
  const Case cases[] = {
      {R"({"a": 1, "b": -2, "c": 1.5, "d": "x", "e": [true, false, null], "f": {}, "g": []})", true},
      {"// a scene\n{/* x */\"a\" /**/ : [1,/*y*/2]} // end", true},
      {"{\"a\": 1}\r\n// to the end of the file", true},
      {R"("\u00e9\ud83d\ude00 \" \\ \/ \b\f\n\r\t")", true},
      {"\"h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF\"", true},
      {R"({"a\u0000b": 1, "k\u00e9y": "v"})", true},
      {"-0", true},
      {"0", true},
      {"18446744073709551615", true},
      {"-9223372036854775808", true},
      {"[1e300, 2.5E-3, 123456789012345678e-5, 0.1, -1.0e+2, 5e0]", true},
      {nested128, true},
      {Members(64), true},
      // Handed on, the same tree all the same.
      {"\xEF\xBB\xBF{\"a\": 1}", false},
      {"1e-400", false},
      {"18446744073709551616", false},
      {"-9223372036854775809", false},
      {Members(65), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const Json expected = ParseJson(c.text, "f.json");
    const JsonDoc doc(c.text, "f.json");
    EXPECT_TRUE(SameTree(doc.root().ToJson(), expected));
    EXPECT_EQ(doc.quick(), c.quick);
  }
}

TEST(JsonDoc, FaultsAreParseJsonsWithLineAndColumn) {
  // One level more than the 128 that the test above accepts, so the two tests together pin the
  // limit from both sides.
  const std::string nested129 = std::string(129, '[') + std::string(129, ']');
  const std::string faults[] = {
      "{",
      "",
      "  ",
      "{\"a\": 1,}",
      "[1 2]",
      "tru",
      "01",
      "1.",
      "1e",
      "-",
      "[1]x",
      "{\"a\" 1}",
      "{1: 2}",
      R"("\ud800")",
      R"("\ud800\u0041")",
      R"("\udc00")",
      R"("\x")",
      "\"\xC0\x80\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xE0\x80\x80\"",
      "\"\x80\"",
      "\"a\x01\"",
      "\"open",
      "/* open",
      "/x 1",
      "1 /",
      "// c\n{\n  \"a\": [1, 2,,]\n}",
      "1e400",
      "-1e400",
      "[\"\xFF\"]",
      nested129,
      // Refused by both, though the JSON library alone would take them: a key written twice, a NUL
      // (the library stops there), UTF-16 text.
      R"({"a": 1, "b": 2, "a": 3})",
      std::string("{}\0{", 4),
      std::string("[1, 2]\n// \0 x", 13),
      "\xFF\xFE[\0]\0",
  };
  for (const std::string& text : faults) {
    SCOPED_TRACE(text.substr(0, 80));
    std::string expected;
    try {
      ParseJson(text, "f.json");
      ADD_FAILURE() << "ParseJson took it";
      // Without a fault from ParseJson there is no message to compare with, so the loop goes on to
      // the next text after recording the failure.
      continue;
    } catch (const ContentError& e) {
      expected = e.what();
    }
    try {
      JsonDoc doc(text, "f.json");
      ADD_FAILURE() << "JsonDoc took it";
    } catch (const ContentError& e) {
      // The whole message is compared, so the position and the wording must agree, not just the
      // fact that both refuse the text.
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

TEST(JsonDoc, AnyNodeReadsAsTheLibrarysValue) {
  // The numbers are picked for their conversions: 3000000000 is past the largest 32-bit signed
  // integer, -5 is an integer but not an unsigned one, and 2.75 loses its fraction when read as an
  // int.
  const JsonDoc doc(R"({"u": 3000000000, "i": -5, "f": 2.75, "s": "abc", "l": [1], "o": {"x": null}})", "f.json");
  const JsonNode& r = doc.root();
  EXPECT_TRUE(r["u"].is_number_unsigned());
  EXPECT_EQ(r["u"].get<std::int64_t>(), 3000000000);
  EXPECT_TRUE(r["i"].is_number_integer());
  EXPECT_FALSE(r["i"].is_number_unsigned());
  EXPECT_EQ(r["i"].get<double>(), -5.0);
  EXPECT_EQ(r["f"].get<int>(), 2);
  EXPECT_EQ(r["s"].get<std::string>(), "abc");
  EXPECT_EQ(r["l"].size(), 1u);
  EXPECT_TRUE(r["o"]["x"].is_null());
  // Indexing a missing key gives a null node, just as a member written as null does. Only
  // contains() tells the two apart.
  EXPECT_TRUE(r["missing"].is_null());
  EXPECT_FALSE(r.contains("missing"));
  EXPECT_EQ(Describe(r["s"]), "\"abc\"");
  EXPECT_EQ(Describe(r["f"]), "2.75");
  EXPECT_EQ(Describe(r["l"]), "a list of 1");
}

}  // namespace
