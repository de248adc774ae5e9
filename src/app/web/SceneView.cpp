#include "app/web/SceneView.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Core.h"
#include "platform/render/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace web {
using engine::GameObject;

namespace {

// A UI element fainter than this is not drawn at all (a faded-out window keeps its objects active).
constexpr float kInvisibleAlpha = 0.01f;

// Numbers are written with three decimals at most: enough for a viewer, and a value that only
// jitters in its last bits does not make the item travel again.
void Num(std::string& out, double v) {
  // JSON has no NaN or infinity, so such an input goes out as 0.
  if (!std::isfinite(v)) v = 0;
  const double rounded = std::round(v * 1000.0) / 1000.0;
  char buf[32];
  // Negative zero would print as "-0" and differ from "0": -0.0004 rounds to -0 and is replaced
  // here. Ten significant digits keep 1234567.891 whole, and their longest text fits the buffer,
  // so the result's error code is not read.
  const auto r = std::to_chars(buf, buf + sizeof buf, rounded == 0 ? 0.0 : rounded, std::chars_format::general, 10);
  out.append(buf, r.ptr);
}

void Str(std::string& out, const std::string& s) {
  // Text from scene files or the save may hold anything: invalid UTF-8 is replaced, never thrown on.
  out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Vec(std::string& out, std::initializer_list<double> values) {
  out += '[';
  bool first = true;
  for (double v : values) {
    if (!first) out += ',';
    first = false;
    Num(out, v);
  }
  out += ']';
}

void Colour(std::string& out, engine::Color c) { Vec(out, {c.r, c.g, c.b, c.a}); }

bool IsUi(const GameObject& go) { return go.GetComponent<engine::RectTransform>() != nullptr; }

// The nearest UI element above an object: a text without a rectangle of its own fills it.
const GameObject* UiAncestor(const GameObject& go) {
  for (const GameObject* up = go.parentObject(); up; up = up->parentObject())
    if (IsUi(*up)) return up;
  return nullptr;
}

// Names that say how an object is built rather than what it is: a hover names the nearest object
// above with a telling name ("Player", not its "Model").
bool TellsNothing(const std::string& name) {
  static const char* const kParts[] = {"Model",    "GameObject", "Body", "Mesh", "Visual",
                                       "Graphics", "View",       "Root", "Shape"};
  for (const char* part : kParts)
    if (name == part) return true;
  return name.empty();
}

std::string WhatItIs(const GameObject& go) {
  for (const GameObject* at = &go; at; at = at->parentObject())
    if (!TellsNothing(at->name())) return at->name();
  return go.name();
}

// The colour a viewer paints an object: its renderer's first material where it has one (the game
// swaps materials to change looks), else the shape's own.
engine::Color PaintOf(const GameObject& go, const engine::Shape& shape) {
  // An object with no renderer, or a renderer with no material, falls through to the shape's own
  // colour.
  if (auto* r = go.GetComponent<engine::Renderer>(); r && r->enabled())
    if (engine::Ref<engine::Material> m = r->material()) return m->color();
  return shape.color();
}

struct Capturer {
  SceneView view;
  int order = 0;

  void World(GameObject& go, const engine::Shape& shape) {
    if (auto* r = go.GetComponent<engine::Renderer>(); r && !r->enabled()) return;  // hidden
    const engine::Transform& t = go.transform();
    const engine::Vector3 p = t.position();
    const engine::Quaternion q = t.rotation();
    const engine::Vector3 s = t.lossyScale();
    const engine::Vector3 size = shape.size();
    std::string& o = view.items[ObjectId(go)];
    o += "{\"id\":";
    Str(o, ObjectId(go));
    o += ",\"k\":\"w\",\"n\":";
    Str(o, go.name());
    if (TellsNothing(go.name())) {
      o += ",\"t\":";
      Str(o, WhatItIs(go));
    }
    o += ",\"s\":";
    Str(o, engine::ShapeKindName(shape.kind()));
    o += ",\"sz\":";
    Vec(o, {size.x, size.y, size.z});
    o += ",\"c\":";
    Colour(o, PaintOf(go, shape));
    o += ",\"p\":";
    Vec(o, {p.x, p.y, p.z});
    o += ",\"q\":";
    Vec(o, {q.x, q.y, q.z, q.w});
    o += ",\"sc\":";
    Vec(o, {s.x, s.y, s.z});
    o += '}';
  }

  static void TextItem(std::string& o, const engine::Text& text) {
    o += ",\"txt\":{\"s\":";
    Str(o, text.text());
    o += ",\"c\":";
    Colour(o, text.color());
    o += ",\"z\":";
    Num(o, text.fontSize());
    o += '}';
  }

  // The start of a UI item: id, kind, name, the UI element it sits in, draw order.
  void UiHead(std::string& o, const GameObject& go) {
    o += "{\"id\":";
    Str(o, ObjectId(go));
    o += ",\"k\":\"u\",\"n\":";
    Str(o, go.name());
    if (const GameObject* up = UiAncestor(go)) {
      o += ",\"pa\":";
      Str(o, ObjectId(*up));
    }
    o += ",\"o\":";
    Num(o, order);
  }

  // A label without a rectangle of its own (a button's "Text" child) is drawn over its element's.
  void UiText(GameObject& go, const engine::Text& text, const GameObject& element) {
    const float alpha = engine::CanvasGroup::EffectiveAlpha(go);
    if (alpha < kInvisibleAlpha) return;
    const auto rect = element.GetComponent<engine::RectTransform>()->GetScreenRect();
    if (rect.empty()) return;
    std::string& o = view.items[ObjectId(go)];
    UiHead(o, go);
    o += ",\"r\":";
    Vec(o, {rect.min.x, rect.min.y, rect.max.x, rect.max.y});
    o += ",\"a\":";
    Num(o, alpha);
    TextItem(o, text);
    o += '}';
  }

  // A text placed in the world (a gate's "+5"): a label at its position that faces the camera.
  void WorldText(GameObject& go, const engine::Text& text) {
    const engine::Vector3 p = go.transform().position();
    std::string& o = view.items[ObjectId(go)];
    o += "{\"id\":";
    Str(o, ObjectId(go));
    o += ",\"k\":\"t\",\"n\":";
    Str(o, go.name());
    o += ",\"p\":";
    Vec(o, {p.x, p.y, p.z});
    TextItem(o, text);
    o += '}';
  }

  // An effect: the page plays a short burst each time its count of plays goes up.
  void Effect(GameObject& go, const engine::ParticleSystem& ps, const GameObject* element) {
    std::string& o = view.items[ObjectId(go) + "/fx"];
    o += "{\"id\":";
    Str(o, ObjectId(go) + "/fx");
    o += ",\"k\":\"fx\",\"n\":";
    Str(o, go.name());
    o += ",\"pc\":";
    Num(o, ps.playCount());
    if (element) {
      const auto rect = element->GetComponent<engine::RectTransform>()->GetScreenRect();
      o += ",\"r\":";
      Vec(o, {rect.min.x, rect.min.y, rect.max.x, rect.max.y});
    } else {
      const engine::Vector3 p = go.transform().position();
      o += ",\"p\":";
      Vec(o, {p.x, p.y, p.z});
    }
    o += '}';
  }

  // A sound: a person without sound still sees a cue (right, wrong, a coin) when one plays.
  void Sound(GameObject& go, const engine::AudioSource& source) {
    const auto& plays = source.plays();
    if (plays.empty() || !plays.back().clip) return;
    std::string& o = view.items[ObjectId(go) + "/snd"];
    o += "{\"id\":";
    Str(o, ObjectId(go) + "/snd");
    o += ",\"k\":\"snd\",\"pc\":";
    Num(o, source.playCount());
    o += ",\"clip\":";
    Str(o, plays.back().clip->GetName());
    o += '}';
  }

  void Ui(GameObject& go, const engine::RectTransform& rt) {
    const float alpha = engine::CanvasGroup::EffectiveAlpha(go);
    if (alpha < kInvisibleAlpha) return;
    const auto rect = rt.GetScreenRect();
    if (rect.empty()) return;
    std::string& o = view.items[ObjectId(go)];
    UiHead(o, go);
    o += ",\"r\":";
    Vec(o, {rect.min.x, rect.min.y, rect.max.x, rect.max.y});
    o += ",\"a\":";
    Num(o, alpha);
    if (auto* img = go.GetComponent<engine::Image>(); img && img->enabled()) {
      // A picture is drawn as its sprite's colour under the image's tint.
      engine::Color c = img->color();
      if (engine::Ref<engine::Sprite> sprite = img->sprite()) {
        const engine::Color t = sprite->color();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
      }
      o += ",\"img\":{\"c\":";
      Colour(o, c);
      if (img->type() == engine::ImageType::Filled) {
        o += ",\"f\":";
        Num(o, img->fillAmount());
      }
      if (engine::Ref<engine::Sprite> sprite = img->sprite()) {
        o += ",\"sp\":";
        Str(o, sprite->GetName());
      }
      o += '}';
    }
    if (auto* text = go.GetComponent<engine::Text>(); text && text->enabled()) TextItem(o, *text);
    if (auto* b = go.GetComponent<engine::Button>(); b && b->enabled()) {
      o += ",\"btn\":";
      o += b->CanBeTapped() ? "1" : "0";
    }
    if (auto* tg = go.GetComponent<engine::Toggle>(); tg && tg->enabled()) {
      o += ",\"tg\":";
      o += tg->isOn() ? "1" : "0";
      o += ",\"btn\":";
      o += tg->CanBeTapped() ? "1" : "0";
    }
    if (auto* in = go.GetComponent<engine::InputField>(); in && in->enabled()) {
      o += ",\"in\":";
      Str(o, in->text());
      o += ",\"btn\":";
      o += in->CanBeTapped() ? "1" : "0";
    }
    o += '}';
  }

  // `element`: the nearest UI element above `go`.
  void Visit(GameObject& go, const GameObject* element = nullptr) {
    if (!go.activeInHierarchy()) return;
    ++order;
    if (auto* rt = go.GetComponent<engine::RectTransform>()) {
      Ui(go, *rt);
    } else if (auto* shape = go.GetComponent<engine::Shape>(); shape && shape->enabled()) {
      World(go, *shape);
    } else if (auto* text = go.GetComponent<engine::Text>(); text && text->enabled()) {
      if (element)
        UiText(go, *text, *element);
      else
        WorldText(go, *text);
    }
    if (auto* ps = go.GetComponent<engine::ParticleSystem>(); ps && ps->enabled() && ps->playCount() > 0)
      Effect(go, *ps, IsUi(go) ? &go : element);
    if (auto* source = go.GetComponent<engine::AudioSource>(); source && source->enabled()) Sound(go, *source);
    const GameObject* below = IsUi(go) ? &go : element;
    for (auto& child : go.children()) Visit(*child, below);
  }
};

// Carries no id and is not diffed: the whole text goes into each frame message.
std::string CameraJson(const engine::Camera& cam) {
  const engine::Transform& t = cam.gameObject().transform();
  const engine::Vector3 p = t.position();
  const engine::Quaternion q = t.rotation();
  std::string o = "{\"p\":";
  Vec(o, {p.x, p.y, p.z});
  o += ",\"q\":";
  Vec(o, {q.x, q.y, q.z, q.w});
  o += ",\"fov\":";
  Num(o, cam.fieldOfView);
  o += ",\"near\":";
  Num(o, cam.nearClipPlane);
  o += ",\"far\":";
  Num(o, cam.farClipPlane);
  o += ",\"ortho\":";
  o += cam.orthographic ? "true" : "false";
  o += ",\"size\":";
  Num(o, cam.orthographicSize);
  o += ",\"w\":";
  Num(o, cam.pixelWidth());
  o += ",\"h\":";
  Num(o, cam.pixelHeight());
  o += '}';
  return o;
}

}  // namespace

std::string ObjectId(const GameObject& go) {
  return std::to_string(go.GetInstanceID()) + "." + std::to_string(go.generation());
}

// Both parts must parse to their last character: "12.3" gives slot 12 and generation 3, while
// "12.3x", ".3" and "12." give null. Two 32-bit numbers and the dot need at most 21 characters,
// within the length limit.
GameObject* FindObjectById(const std::string& id) {
  const std::size_t dot = id.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= id.size() || id.size() > 24) return nullptr;
  std::uint32_t slot = 0, generation = 0;
  const char* b = id.data();
  const char* e = id.data() + id.size();
  auto r1 = std::from_chars(b, b + dot, slot);
  auto r2 = std::from_chars(b + dot + 1, e, generation);
  if (r1.ec != std::errc() || r1.ptr != b + dot || r2.ec != std::errc() || r2.ptr != e) return nullptr;
  engine::Object* obj = engine::Object::Resolve(slot, generation);
  // The id may belong to an engine object of another kind, and the cast turns that into null.
  return dynamic_cast<GameObject*>(obj);
}

SceneView SceneView::Capture() {
  Capturer c;
  for (GameObject* root : engine::detail::LoadedRoots()) c.Visit(*root);
  if (engine::Camera* cam = engine::Camera::main()) c.view.camera = CameraJson(*cam);
  // A link the game opened (the store page from "Rate us"): on a phone the store comes up over the
  // game; the page says so.
  if (const auto& urls = engine::Application::openedURLs(); !urls.empty()) {
    std::string& o = c.view.items["url"];
    o = "{\"id\":\"url\",\"k\":\"url\",\"pc\":";
    Num(o, static_cast<double>(urls.size()));
    o += ",\"url\":";
    Str(o, urls.back());
    o += '}';
  }
  return std::move(c.view);
}

// Walks both sorted maps once, side by side. With a, b, d before and a changed b and a new c
// after, a is gone, b and c are set, and the tail loop reports d as gone. The set pointers are
// valid only as long as the newer view's items live.
SceneDiff Diff(const SceneView& before, const SceneView& after) {
  SceneDiff d;
  auto b = before.items.begin();
  for (const auto& [id, item] : after.items) {
    while (b != before.items.end() && b->first < id) d.gone.push_back((b++)->first);
    if (b != before.items.end() && b->first == id) {
      if (b->second != item) d.set.push_back(&item);
      ++b;
    } else {
      d.set.push_back(&item);
    }
  }
  for (; b != before.items.end(); ++b) d.gone.push_back(b->first);
  return d;
}

}  // namespace web
