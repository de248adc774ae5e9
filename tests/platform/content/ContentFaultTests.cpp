// Every kind of fault in a content file stops the load with the file, the JSON pointer and the reason,
// and leaves nothing of the failed file behind.
#include <gtest/gtest.h>

#include <map>

#include "ContentTestFolder.h"
#include "EngineTest.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/core/Core.h"

using namespace engine;
using namespace engine::content;
using content_test::ContentFolder;

namespace {

// One row of the table: the files to write, what to load from them, and the start of the error
// expected. The test makes a new folder and a new database for each row, so rows cannot affect one
// another, and a row has to list each file its load needs. BuildListDuplicateName, for instance,
// also writes an empty scenes/s.json so that its scene entries point at a file that exists.
struct FaultCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made only of
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // May be empty, as in NoSuchSceneFile, where the absence of the file is the fault. Text holding
  // a NUL byte needs std::string's constructor with an explicit length, because a plain literal
  // would end at the first NUL. TextAfterANul passes 31: 15 characters of scene, a newline, the
  // NUL and 14 characters after it. A wrong length there would silently test different text, so
  // recount it whenever the text changes.
  std::map<std::string, std::string> files;  // relative path -> text
  // The prefix picks the loader and the rest is the name handed to it, without ".json". Text with
  // none of the three prefixes is taken as the build list, so a misspelt prefix reads the build
  // list instead of reporting the slip.
  std::string load;                          // "scene:scenes/s", "prefab:prefabs/p", "asset:a", "build_list"
  // Only the beginning is compared, so a row may stop before a long tail such as the list of known
  // fields. The usual form is file, line:column, JSON pointer and reason. Line and column count
  // from 1, and for a bad member they mark its key, not its value. Faults of a whole file can lack
  // the later parts: EmptyScene has neither position nor pointer, and NotAScene has 1:1 but no
  // pointer.
  std::string message;                       // what() starts so, with "{dir}" for the folder
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as FaultCase. Without it a failing case would be printed as the raw bytes of the
// struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// A scene of one object with one ContentSample whose members are `fields`.
std::string OneSample(const std::string& fields) {
  // The fixed text before the fields is 79 characters long, so the first field's key sits at
  // column 80, which is why so many rows expect 1:80. Changing anything in this prefix, even a
  // space, moves the columns of all rows built with it. The object has id "a" and name "A", which
  // rows rely on for references such as "@a" and for messages such as "object 'A' has no method".
  // The fields must not be empty, because the prefix ends in a comma.
  return R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "ContentSample", )" + fields + "}]}]}";
}

// Later columns follow from the 80 of the first field. In _steps [1, 200] the key, colon, space,
// bracket and first item with its comma and space take 14 characters, so the bad item is at 94.
// With "_label" set to three Cyrillic letters the next key is at 97; counting bytes would give
// 100. When a fault lies in a file that another one needs, the outer file and the place of the
// reference come first, and the inner file's whole message follows as the reason.
const FaultCase kCases[] = {
    {"BadJson",
     {{"scenes/s.json", "{\n  \"objects\": [\n    {\"name\": \"a\",, }\n  ]\n}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 3:18: /objects/0: two ',' in a row: remove one"},
    // The usual slips are named in plain words, at the place to fix.
    {"MissingComma",
     {{"scenes/s.json", "{\"objects\": [{\"name\": \"a\"\n  \"id\": \"b\"}]}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 2:3: /objects/0: a ',' is missing before this member (or a '}' before it)"},
    {"MissingCommaInAList",
     {{"scenes/s.json", "{\"objects\": [{} {}]}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:17: /objects: a ',' is missing before this element (or a ']' before it)"},
    {"TrailingCommaInAnObject",
     {{"scenes/s.json", "{\"objects\": [{\"name\": \"a\", }]}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:26: /objects/0: a ',' before '}' ends nothing: remove it"},
    {"TrailingCommaInAList",
     {{"scenes/s.json", "{\"objects\": [{},\n]}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:16: /objects: a ',' before ']' ends nothing: remove it"},
    {"EmptyScene",
     {{"scenes/s.json", "  // nothing yet\n"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: the file is empty: a scene is {\"objects\": [...]}"},
    {"EmptyAsset",
     {{"assets/a.json", ""}},
     "asset:a",
     "{dir}/assets/a.json: the file is empty: a data asset is {\"type\": "},
    {"EmptyBuildList",
     {{"build_list.json", "\n"}},
     "build_list",
     "{dir}/build_list.json: the file is empty: the build list is {\"scenes\": [{\"name\": ..., \"scene\": ...}]}"},
    {"Utf16",
     {{"scenes/s.json", std::string("\xFF\xFE{\0}\0", 6)}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: the file is UTF-16 text (it starts with a UTF-16 byte-order mark): save it as UTF-8"},
    {"Utf16WithoutAMark",
     {{"scenes/s.json", std::string("{\0}\0", 4)}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: the file looks like UTF-16 text (every other byte is 0): save it as UTF-8"},
    // The JSON library stops at a NUL as at the end of the text: what follows would go unread.
    {"TextAfterANul",
     {{"scenes/s.json", std::string("{\"objects\": []}\n\0{\"objects\": 1}", 31)}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 2:1: a NUL byte: a content file is UTF-8 text, and nothing after it would be read"},
    {"KeyWrittenTwice",
     {{"scenes/s.json", OneSample(R"("_count": 1, "_count": 2)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:93: /objects/0/components/0/_count: the key \"_count\" is written twice in one object "
     "(first at 1:80)"},
    {"KeyWrittenTwiceInTheFallback",
     {{"scenes/s.json", "\xEF\xBB\xBF{\"objects\": [], \"objects\": []}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:17: /objects: the key \"objects\" is written twice in one object (first at 1:2)"},
    // Columns count characters: after Cyrillic text the column is where an editor shows it.
    {"ColumnInCharacters",
     {{"scenes/s.json", OneSample("\"_label\": \"\xD0\x9F\xD1\x80\xD0\xB8\", \"_count\": \"x\"")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:97: /objects/0/components/0/_count: expected an integer, got \"x\""},
    {"ControlCharacterAfterCyrillic",
     {{"scenes/s.json", "{\"objects\": [{\"name\": \"\xD0\x9F\xD1\x80\x01\"}]}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:26: /objects/0/name: bad JSON: syntax error while parsing value - invalid string: "
     "control character U+0001 (SOH) must be escaped to \\u0001; last read: '\"\xD0\x9F\xD1\x80<U+0001>'"},
    {"NotAScene",
     {{"scenes/s.json", "[]"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:1: expected a scene {\"objects\": [...]}, got an empty list"},
    {"NoSuchSceneFile", {}, "scene:scenes/none", "{dir}/scenes/none.json: no such file"},
    {"UnknownComponentType",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Mover"}]}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:31: /objects/0/components/0/type: unknown component type 'Mover'"},
    {"UnknownComponentTypeNearARealOne",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "ContentSampel"}]}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:31: /objects/0/components/0/type: unknown component type 'ContentSampel' "
     "(did you mean 'ContentSample'?)"},
    {"ComponentWithoutType",
     {{"scenes/s.json", R"({"objects": [{"components": [{"_speed": 1}]}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:30: /objects/0/components/0: a component needs a \"type\""},
    {"AssetTypeAsComponent",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "ContentSampleAsset"}]}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:31: /objects/0/components/0/type: ContentSampleAsset is an asset type, not a component type"},
    {"UnknownField",
     {{"scenes/s.json", OneSample(R"("_sped": 1)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_sped: unknown field '_sped' of ContentSample (did you mean '_speed'?) (fields: _flag, "},
    // A key's '/' and '~' are escaped in the pointer (RFC 6901).
    {"UnknownFieldWithSlashAndTilde",
     {{"scenes/s.json", OneSample(R"("a/b~c": 1)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/a~1b~0c: unknown field 'a/b~c' of ContentSample"},
    {"UnknownObjectKey",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "colour": "red"}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:28: /objects/0/colour: unknown key 'colour' of an object (keys: id, name, "},
    {"WrongValueType",
     {{"scenes/s.json", OneSample(R"("_speed": "fast")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_speed: expected a number, got \"fast\""},
    {"FloatForInt",
     {{"scenes/s.json", OneSample(R"("_count": 1.5)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_count: expected an integer, got 1.5"},
    {"IntOutOfRange",
     {{"scenes/s.json", OneSample(R"("_count": 3000000000)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_count: integer 3000000000 is out of range for int"},
    {"BigIntegerAsWritten",
     {{"scenes/s.json", OneSample(R"("_count": 99999999999999999999)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_count: integer 99999999999999999999 is out of range for int"},
    {"NegativeCount",
     {{"scenes/s.json", OneSample(R"("_count": -2)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_count: _count must be 0 or more, got -2"},
    {"NumberPastItsRangeInAList",
     {{"scenes/s.json", OneSample(R"("_steps": [1, 200])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:94: /objects/0/components/0/_steps/1: _steps must be from 1 to 100, got 200"},
    {"NegativeFloat",
     {{"scenes/s.json", OneSample(R"("_speed": -0.5)")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_speed: _speed must be 0 or more, got -0.5"},
    {"StringForBool",
     {{"scenes/s.json", OneSample(R"("_flag": "yes")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_flag: expected true or false, got \"yes\""},
    {"UnknownEnumName",
     {{"scenes/s.json", OneSample(R"("_kind": "Huge")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_kind: ContentSampleKind has no value \"Huge\" "
     "(values: Small, Medium, Large)"},
    {"EnumInAList",
     {{"scenes/s.json", OneSample(R"("_kinds": ["Small", 2])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:100: /objects/0/components/0/_kinds/1: expected a name of ContentSampleKind"},
    {"ShortVector",
     {{"scenes/s.json", OneSample(R"("_direction": [1, 2])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_direction: expected a list of 3 numbers [x, y, z], got a list of 2"},
    {"TextInAVector",
     {{"scenes/s.json", OneSample(R"("_points": [[0, 0, 0], [1, "y", 1]])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:107: /objects/0/components/0/_points/1/1: expected a number, got \"y\""},
    {"BadHexColour",
     {{"scenes/s.json", OneSample(R"("_tint": "#12345")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_tint: expected a colour"},
    {"FixedArrayCount",
     {{"scenes/s.json", OneSample(R"("_limits": [1])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_limits: expected exactly 3 items, got 1"},
    {"UnknownRecordField",
     {{"scenes/s.json", OneSample(R"("_record": {"_titel": "x"})")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:92: /objects/0/components/0/_record/_titel: unknown field '_titel' of ContentSampleRecord (did you mean '_title'?)"},
    {"RecordInListWrongType",
     {{"scenes/s.json", OneSample(R"("_records": [{}, {"_value": true}])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:98: /objects/0/components/0/_records/1/_value: expected an integer, got true"},
    {"ReferenceToNothing",
     {{"scenes/s.json", OneSample(R"("_target": "@nobody")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_target: no object with id 'nobody' in this file"},
    {"ReferenceToAMissingChild",
     {{"scenes/s.json", OneSample(R"("_child": "@a/Model/Hat")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_child: object 'a' has no child 'Model/Hat'"},
    {"ReferenceToAMissingComponent",
     {{"scenes/s.json", R"({"objects": [{"id": "a", "components": [{"type": "ContentSample", "_partner": "@b"}]},
                                        {"id": "b", "name": "B"}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:67: /objects/0/components/0/_partner: \"@b\": object 'B' has no ContentSample"},
    {"ReferenceInAListToNothing",
     {{"scenes/s.json", OneSample(R"("_group": ["@a", "@b"])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:97: /objects/0/components/0/_group/1: no object with id 'b' in this file"},
    {"NotAReference",
     {{"scenes/s.json", OneSample(R"("_target": "a")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_target: expected a reference (\"@id\""},
    {"ComponentOfTheWrongType",
     {{"scenes/s.json", OneSample(R"("_child": "@a:ContentSample")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_child: \"@a:ContentSample\" is a ContentSample, not a Transform"},
    {"AssetOfTheWrongType",
     {{"scenes/s.json", OneSample(R"("_target": "asset:x")")}, {"assets/x.json", R"({"type": "ContentSampleAsset"})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_target: \"asset:x\" is a ContentSampleAsset, not a GameObject"},
    {"ObjectForAnAssetField",
     {{"scenes/s.json", OneSample(R"("_settings": "@a")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_settings: expected an asset (\"asset:path\")"},
    {"AssetNotFound",
     {{"scenes/s.json", OneSample(R"("_settings": "asset:nope")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_settings: asset 'nope' not found (no file {dir}/assets/nope.json)"},
    {"FaultInAReferencedAsset",
     {{"scenes/s.json", OneSample(R"("_settings": "asset:x")")},
      {"assets/x.json", R"({"type": "ContentSampleAsset", "_scale": "big"})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_settings: asset 'x' failed to load: "
     "{dir}/assets/x.json: 1:32: /_scale: expected a number, got \"big\""},
    {"PrefabNotFound",
     {{"scenes/s.json", R"({"objects": [{"prefab": "prefabs/nope"}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:15: /objects/0/prefab: prefab 'prefabs/nope' not found (no file {dir}/prefabs/nope.json)"},
    {"PrefabReferenceNotFound",
     {{"scenes/s.json", OneSample(R"("_template": "prefab:prefabs/nope")")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:80: /objects/0/components/0/_template: prefab 'prefabs/nope' not found"},
    {"PrefabOutsideTheFolder",
     {{"scenes/s.json", R"({"objects": [{"prefab": "../nope"}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:15: /objects/0/prefab: content path '../nope' must be relative and stay inside the folder"},
    {"FaultInAPrefab",
     {{"scenes/s.json", R"({"objects": [{"prefab": "prefabs/p"}]})"},
      {"prefabs/p.json", R"({"components": [{"type": "ContentSample", "_count": "x"}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:15: /objects/0/prefab: prefab 'prefabs/p' failed to load: "
     "{dir}/prefabs/p.json: 1:43: /components/0/_count: expected an integer, got \"x\""},
    {"PrefabHoldingItself",
     {{"prefabs/p.json", R"({"children": [{"prefab": "prefabs/p"}]})"}},
     "prefab:prefabs/p",
     "{dir}/prefabs/p.json: 1:16: /children/0/prefab: prefab 'prefabs/p' failed to load: "
     "{dir}/prefabs/p.json: the file needs itself: prefab:prefabs/p -> prefab:prefabs/p"},
    {"UnknownPrefabInstanceKey",
     {{"scenes/s.json", R"({"objects": [{"prefab": "prefabs/p", "shape": {}}]})"}, {"prefabs/p.json", "{}"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:38: /objects/0/shape: unknown key 'shape' of a prefab instance"},
    {"TwoObjectsWithOneId",
     {{"scenes/s.json", R"({"objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:42: /objects/1/children/0/id: two objects with id 'a' (the other at /objects/0)"},
    {"TransformAsComponent",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Transform"}]}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:31: /objects/0/components/0/type: every object has a Transform already"},
    {"BadRotation",
     {{"scenes/s.json", R"({"objects": [{"transform": {"rotation": [1, 2]}}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:29: /objects/0/transform/rotation: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
    {"LayerOutOfRange",
     {{"scenes/s.json", R"({"objects": [{"layer": 40}]})"}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:15: /objects/0/layer: expected a layer number 0 to 31, got 40"},
    {"UnknownMethod",
     {{"scenes/s.json", OneSample(R"("_onDone": [{"target": "@a", "method": "Jump"}])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:109: /objects/0/components/0/_onDone/0/method: object 'A' has no method 'Jump' "
     "(nor any of its components)"},
    {"WrongEventArgument",
     {{"scenes/s.json",
       OneSample(R"("_onDone": [{"target": "@a:ContentSample", "method": "SetCount", "arg": "five"}])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:145: /objects/0/components/0/_onDone/0/arg: ContentSample.SetCount takes an integer, got \"five\""},
    {"MissingEventArgument",
     {{"scenes/s.json", OneSample(R"("_onDone": [{"target": "@a", "method": "SetFlag"}])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:92: /objects/0/components/0/_onDone/0: ContentSample.SetFlag needs \"arg\": a bool"},
    {"EventTargetToNothing",
     {{"scenes/s.json", OneSample(R"("_onDone": [{"target": "@b", "method": "Ping"}])")}},
     "scene:scenes/s",
     "{dir}/scenes/s.json: 1:93: /objects/0/components/0/_onDone/0/target: no object with id 'b' in this file"},
    {"UnknownAssetType",
     {{"assets/a.json", R"({"type": "Nope"})"}},
     "asset:a",
     "{dir}/assets/a.json: 1:2: /type: unknown asset type 'Nope'"},
    {"ComponentTypeAsAsset",
     {{"assets/a.json", R"({"type": "ContentSample"})"}},
     "asset:a",
     "{dir}/assets/a.json: 1:2: /type: ContentSample is a component type, not an asset type"},
    {"AssetWithoutType",
     {{"assets/a.json", R"({"_title": "x"})"}},
     "asset:a",
     "{dir}/assets/a.json: 1:1: a data asset needs a \"type\""},
    {"AssetReferringToAnObject",
     {{"assets/a.json", R"({"type": "ContentSampleAsset", "_next": "@x"})"}},
     "asset:a",
     "{dir}/assets/a.json: 1:32: /_next: a data asset can't refer to scene objects (\"@x\")"},
    {"AssetsReferringToEachOther",
     {{"assets/a.json", R"({"type": "ContentSampleAsset", "_next": "asset:b"})"},
      {"assets/b.json", R"({"type": "ContentSampleAsset", "_next": "asset:a"})"}},
     "asset:a",
     "{dir}/assets/a.json: 1:32: /_next: asset 'b' failed to load: {dir}/assets/b.json: 1:32: /_next: asset 'a' failed to load: "
     "{dir}/assets/a.json: the file needs itself: asset:a -> asset:b -> asset:a"},
    {"BuildListDuplicateName",
     {{"build_list.json", R"({"scenes": [{"name": "x", "scene": "scenes/s"}, {"name": "x", "scene": "scenes/s"}]})"},
      {"scenes/s.json", "{}"}},
     "build_list",
     "{dir}/build_list.json: 1:50: /scenes/1/name: two scenes named 'x'"},
    {"BuildListMissingScene",
     {{"build_list.json", R"({"scenes": [{"name": "x", "scene": "scenes/none"}]})"}},
     "build_list",
     "{dir}/build_list.json: 1:27: /scenes/0/scene: scene file {dir}/scenes/none.json not found"},
    {"BuildListIndexGoingBack",
     {{"build_list.json",
       R"({"scenes": [{"index": 1, "name": "x", "scene": "scenes/s"}, {"index": 1, "name": "y", "scene": "scenes/s"}]})"},
      {"scenes/s.json", "{}"}},
     "build_list",
     "{dir}/build_list.json: 1:14: /scenes/0/index: entry 0 is written as build index 1 (skipping 0) and "
     "entry 1 after it as 1: indices only go up, so one of them is wrong; entry 0 would be build index 0"},
    // Without a skip before it, the entry that goes back is the one named.
    {"BuildListIndexGoingBackAfterNoSkip",
     {{"build_list.json",
       R"({"scenes": [{"name": "x", "scene": "scenes/s"}, {"name": "y", "scene": "scenes/s"}, {"index": 1, "name": "z", "scene": "scenes/s"}]})"},
      {"scenes/s.json", "{}"}},
     "build_list",
     "{dir}/build_list.json: 1:86: /scenes/2/index: entry 2 of the list needs a build index from 2 to 1023, got 1"},
    {"BuildListIndexNotAnInteger",
     {{"build_list.json", R"({"scenes": [{"index": "0", "name": "x", "scene": "scenes/s"}]})"},
      {"scenes/s.json", "{}"}},
     "build_list",
     "{dir}/build_list.json: 1:14: /scenes/0/index: entry 0 of the list needs a build index from 0 to 1023, got \"0\""},
};

// Puts the folder's real path in place of each "{dir}", since the path is known only while the
// test runs. Some messages hold it more than once: FaultInAReferencedAsset names both the scene
// and the asset file.
std::string Expand(std::string text, const std::string& dir) {
  // The search resumes after the inserted path, not at its start, so a path that itself contained
  // "{dir}" could not make the loop run forever. With the path "/tmp/x", a match at 0 is replaced
  // and the next search starts at 6.
  for (auto p = text.find("{dir}"); p != std::string::npos; p = text.find("{dir}", p + dir.size()))
    text.replace(p, 5, dir);
  return text;
}

// Joins the engine fixture, which supplies engine() for making a scene, with GoogleTest's
// parameter interface, which supplies the row through GetParam().
class ContentFault : public testsupport::EngineTest, public ::testing::WithParamInterface<FaultCase> {};

// Runs one row in three stages: write its files, attempt the load and catch the error, then check
// both the message and what the failed load left behind. The last stage matters because a fault
// can come late in a file, after earlier parts were read without trouble.
TEST_P(ContentFault, StopsTheLoadNamingFilePointerAndReason) {
  const FaultCase& c = GetParam();
  ContentFolder folder;
  for (auto& [path, text] : c.files) folder.Write(path, text);
  // Starts with nothing loaded, so the counts at the end can come only from this row's load. It is
  // declared after the folder and is therefore destroyed before it.
  AssetDatabase db(folder.dir());
  // A scene made for this row alone, so the roots found in it later can only be those the failed
  // load added. Prefab, asset and build list rows never pass it to a loader, and for them it
  // simply stays empty.
  SceneData* scene = engine().CreateDetachedScene("under test");

  // Declared outside the try block because the comparison with the expected text comes after the
  // catch.
  std::string message;
  try {
    // rfind with a start position of 0 can match only at the very beginning, so this is a prefix
    // test. The number given to substr is the prefix's length: 6 for "scene:", 7 for "prefab:" and
    // 6 for "asset:". "prefab:prefabs/p" therefore loads "prefabs/p".
    if (c.load.rfind("scene:", 0) == 0) {
      db.BuildScene(c.load.substr(6), scene);
    } else if (c.load.rfind("prefab:", 0) == 0) {
      db.LoadPrefab(c.load.substr(7));
    } else if (c.load.rfind("asset:", 0) == 0) {
      db.LoadAsset(c.load.substr(6));
    } else {
      // Takes the folder and not the database, so the database's counts say nothing about this
      // load.
      BuildList::Read(folder.dir());
    }
    // FAIL records the failure and returns from the test, so the checks below run only after a
    // ContentError. An exception of another type is not caught here and fails the test as well, so
    // throwing is not enough: the type must be right.
    FAIL() << "the load went through";
  } catch (const ContentError& e) {
    message = e.what();
    // Rebuilds the message from the error's separate parts, so that what() and the accessors
    // cannot drift apart. An unknown position or an empty pointer must leave out its ": " too:
    // EmptyScene gives just the file and the reason. The brackets around each conditional are
    // needed, because + binds tighter than ?: and would otherwise join the text before the
    // condition is tested.
    EXPECT_EQ(message, e.file() + ": " + (e.position().known() ? e.position().str() + ": " : "") +
                           (e.pointer().empty() ? "" : e.pointer() + ": ") + e.reason());
  }
  // The rebuilt text above shows only that the parts agree with each other; this ties them to the
  // row's expected wording.
  EXPECT_THAT(message, ::testing::StartsWith(Expand(c.message, folder.dir())));
  // Nothing of the failed file stays: no object in the scene, no template, no asset.
  EXPECT_TRUE(scene->roots.empty());
  // Holds for all rows, including UnknownPrefabInstanceKey, whose prefab file is itself valid: the
  // bad instance in the scene must not leave that prefab loaded either.
  EXPECT_EQ(db.loadedPrefabCount(), 0u);
  // Checked only when the asset itself was asked for. A scene row may name a perfectly good asset,
  // as AssetOfTheWrongType does, and the test makes no claim about whether that one stays. For
  // AssetsReferringToEachOther the zero covers both files of the cycle.
  if (c.load.rfind("asset:", 0) == 0) {
    EXPECT_EQ(db.loadedAssetCount(), 0u);
  }
}

// Makes one test per row and names it after the row, as in
// Table/ContentFault.StopsTheLoadNamingFilePointerAndReason/BadJson. A new row in the table is
// picked up without any change here, and a single one can be run by filtering on its name.
INSTANTIATE_TEST_SUITE_P(Table, ContentFault, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
