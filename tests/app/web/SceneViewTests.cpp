/*
 * Builds small scenes out of live game objects, captures them with web::SceneView::Capture and
 * checks the JSON text of the resulting items. The fixture makes the objects, and ByName turns a
 * view's items, which are keyed by id, into parsed JSON keyed by object name, so that tests can
 * speak of "Gate" or "NextBtn". The last two tests take the parts a view rests on: ids that name
 * an object only while it lives, and the difference between two views.
 */
#include "app/web/SceneView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "platform/core/Application.h"
#include "platform/render/AudioClip.h"
#include "platform/render/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
using engine::Color;
using nlohmann::json;

class SceneViewTest : public testsupport::EngineTest {
 protected:
  engine::Shape* AddShape(engine::GameObject* go, Color c) {
    auto* s = Add<engine::Shape>(go);
    s->_color = c;
    return s;
  }
  // A null parent makes the element a root, as the canvases here are; other elements need their
  // parent made first.
  engine::GameObject* Ui(const std::string& name, engine::GameObject* parent, engine::Vector2 size) {
    engine::GameObject* go = Make(name, parent ? &parent->transform() : nullptr);
    Add<engine::RectTransform>(go)->SetSizeDelta(size);
    return go;
  }
  // The view's items by object name.
  static std::map<std::string, json> ByName(const web::SceneView& v) {
    // Objects are looked up by name, so each drawn object in a test needs a name of its own: a
    // second item of the same name would replace the first. The id written inside an item must
    // equal the key it is stored under.
    std::map<std::string, json> out;
    for (const auto& [id, text] : v.items) {
      json j = json::parse(text);
      EXPECT_EQ(j["id"], id);
      if (j.contains("n")) out[j["n"].get<std::string>()] = j;  // a sound has no object name of its own
    }
    return out;
  }
};

TEST_F(SceneViewTest, DrawsShapesInTheirPaintAndOnlyWhatIsShown) {
  engine::GameObject* gate = Make("Gate");
  AddShape(gate, Color(1, 0, 0, 1))->_kind = engine::ShapeKind::Cylinder;
  gate->transform().SetPosition({1, 2, 3});
  gate->transform().SetLocalScale({2, 1, 1});
  // The renderer's material is what the game swaps to change a look: it wins over the shape's colour.
  engine::GameObject* hair = Make("Hair");
  AddShape(hair, Color(1, 1, 1, 1));
  engine::Material green;
  green.SetColor(Color(0, 1, 0, 1));
  // The material is a local handed over by address, so it has to live until the capture has been
  // made.
  Add<engine::Renderer>(hair)->SetMaterial(engine::Ref<engine::Material>(&green));
  engine::GameObject* hidden = Make("Hidden");
  AddShape(hidden, Color(1, 1, 1, 1));
  // From here on come the ways of not being drawn: a renderer switched off, an inactive object,
  // and an object with no shape at all.
  Add<engine::Renderer>(hidden)->SetEnabled(false);
  engine::GameObject* off = Make("Off");
  AddShape(off, Color(1, 1, 1, 1));
  off->SetActive(false);
  Make("NoShape");

  const auto items = ByName(web::SceneView::Capture());
  ASSERT_TRUE(items.count("Gate"));
  const json& g = items.at("Gate");
  EXPECT_EQ(g["k"], "w");
  EXPECT_EQ(g["s"], "Cylinder");
  EXPECT_EQ(g["p"], json::array({1, 2, 3}));
  EXPECT_EQ(g["sc"], json::array({2, 1, 1}));
  EXPECT_EQ(g["c"], json::array({1, 0, 0, 1}));
  EXPECT_EQ(items.at("Hair")["c"], json::array({0, 1, 0, 1}));
  EXPECT_FALSE(items.count("Hidden")) << "a disabled renderer hides its object";
  EXPECT_FALSE(items.count("Off"));
  EXPECT_FALSE(items.count("NoShape"));
}

TEST_F(SceneViewTest, UiElementsCarryTheirRectangleWidgetAndParent) {
  engine::GameObject* canvas = Ui("Canvas", nullptr, {1080, 1920});
  engine::GameObject* button = Ui("NextBtn", canvas, {200, 100});
  button->transform().SetLocalPosition({0, -500, 0});
  Add<engine::Image>(button)->SetColor(Color(0, 0, 1, 1));
  Add<engine::Button>(button);
  engine::GameObject* label = Ui("Text", button, {200, 100});
  // The quotes have to be escaped in the item's text; unescaped, they would make the parse in
  // ByName fail.
  Add<engine::Text>(label)->SetText("Next \"level\"");
  engine::GameObject* bar = Ui("Bar", canvas, {400, 20});
  auto* fill = Add<engine::Image>(bar);
  fill->SetType(engine::ImageType::Filled);
  fill->SetFillAmount(0.25f);
  engine::GameObject* faded = Ui("Faded", canvas, {100, 100});
  Add<engine::CanvasGroup>(faded)->SetAlpha(0.f);
  Ui("Child", faded, {10, 10});
  engine::GameObject* locked = Ui("Locked", canvas, {100, 100});
  Add<engine::Button>(locked)->SetInteractable(false);

  const auto items = ByName(web::SceneView::Capture());
  const json& b = items.at("NextBtn");
  EXPECT_EQ(b["k"], "u");
  // The canvas is 1080 by 1920, so its middle is (540, 960). The button sits 500 below that, at
  // (540, 460), and reaches 100 to each side and 50 up and down: 440 to 640 across and 410 to 510
  // in height.
  EXPECT_EQ(b["r"], json::array({440, 410, 640, 510})) << "screen pixels from the bottom left";
  EXPECT_EQ(b["img"]["c"], json::array({0, 0, 1, 1}));
  EXPECT_EQ(b["btn"], 1);
  EXPECT_EQ(b["pa"], items.at("Canvas")["id"]);
  EXPECT_EQ(items.at("Text")["txt"]["s"], "Next \"level\"");
  EXPECT_EQ(items.at("Text")["pa"], b["id"]);
  EXPECT_LT(items.at("Canvas")["o"], b["o"]) << "drawn in hierarchy order";
  EXPECT_LT(b["o"], items.at("Text")["o"]);
  // 0.25 is exact as a float, so it can be compared without a tolerance.
  EXPECT_EQ(items.at("Bar")["img"]["f"], 0.25);
  EXPECT_EQ(items.at("Locked")["btn"], 0) << "a button that takes no tap is shown as such";
  EXPECT_FALSE(items.count("Faded")) << "a faded-out group is not drawn";
  // The child has no group of its own; it is left out because the group above it has an alpha of
  // 0.
  EXPECT_FALSE(items.count("Child"));
}

TEST_F(SceneViewTest, TextsAreDrawnWhereverTheySitAndEffectsSoundsAndLinksAreCounted) {
  // A button's label without a rectangle of its own fills the button's; one in a faded group is not drawn.
  engine::GameObject* canvas = Ui("Canvas", nullptr, {1080, 1920});
  engine::GameObject* button = Ui("RetryBtn", canvas, {500, 140});
  Add<engine::Button>(button);
  engine::GameObject* label = Make("Label", &button->transform());
  Add<engine::Text>(label)->SetText("Try again");
  engine::GameObject* faded = Ui("Faded", canvas, {100, 100});
  Add<engine::CanvasGroup>(faded)->SetAlpha(0.f);
  Add<engine::Text>(Make("FadedLabel", &faded->transform()))->SetText("hidden");
  // A text in the world (a gate's number) is a label at its position.
  engine::GameObject* gate = Make("Gate");
  // No canvas stands above this text, so it is expected as a "t" item with a position, where a
  // label on a canvas is a "u" item with a rectangle.
  engine::GameObject* number = Make("LeftValue", &gate->transform());
  number->transform().SetPosition({-1.5f, 1.4f, 18});
  auto* numberText = Add<engine::Text>(number);
  numberText->SetText("+5");
  numberText->SetFontSize(60);
  // A character's model is named for what it is.
  engine::GameObject* player = Make("Player");
  AddShape(Make("Model", &player->transform()), Color(0, 0, 1, 1))->_kind = engine::ShapeKind::Capsule;
  // An effect that has played and a sound that has.
  auto* fx = Add<engine::ParticleSystem>(Make("Confetti0"));
  // Switched off before the frame is stepped, so that the effect does not start by itself and just
  // the calls below are counted.
  fx->_playOnAwake = false;
  engine::GameObject* sounds = Make("Sounds");
  auto* source = Add<engine::AudioSource>(sounds);
  source->_playOnAwake = false;
  engine::AudioClip clip;
  clip.SetName("sfx_right_answer");
  Step();
  // Taken after the step, so whatever was counted by then is left out and the two plays must add
  // exactly 2.
  const int before = fx->playCount();
  fx->Play();
  fx->Play();
  source->PlayOneShot(engine::Ref<engine::AudioClip>(&clip));
  // The list of opened links is shared by the whole process and may hold those of earlier tests,
  // so the count is checked against its size from before.
  const std::size_t urls = engine::Application::openedURLs().size();
  engine::Application::OpenURL("market://details?id=game");

  const web::SceneView view = web::SceneView::Capture();
  const auto items = ByName(view);
  const json& l = items.at("Label");
  EXPECT_EQ(l["k"], "u");
  EXPECT_EQ(l["txt"]["s"], "Try again");
  EXPECT_EQ(l["r"], items.at("RetryBtn")["r"]);
  EXPECT_EQ(l["pa"], items.at("RetryBtn")["id"]);
  EXPECT_LT(items.at("RetryBtn")["o"], l["o"]) << "the label is drawn over its button";
  EXPECT_FALSE(items.count("FadedLabel"));
  const json& n = items.at("LeftValue");
  EXPECT_EQ(n["k"], "t");
  EXPECT_EQ(n["txt"]["s"], "+5");
  EXPECT_EQ(n["txt"]["z"], 60);
  // 1.4f is not exactly 1.4, and widened to a double it would compare unequal. The check holds
  // because the view writes the number in short form, as 1.4.
  EXPECT_EQ(n["p"], json::array({-1.5, 1.4, 18}));
  EXPECT_EQ(items.at("Model")["t"], "Player");
  EXPECT_FALSE(items.count("Player")) << "an object without a shape is not drawn";
  // Effects and sounds have items of their own, keyed by the object's id with "/fx" or "/snd"
  // after it, so they can't collide with the item of the object itself. Opened links share the
  // single key "url".
  ASSERT_TRUE(view.items.count(web::ObjectId(fx->gameObject()) + "/fx"));
  const json played = json::parse(view.items.at(web::ObjectId(fx->gameObject()) + "/fx"));
  EXPECT_EQ(played["k"], "fx");
  EXPECT_EQ(played["pc"], before + 2) << "each play counts, so the page bursts once per play";
  const json sound = json::parse(view.items.at(web::ObjectId(*sounds) + "/snd"));
  EXPECT_EQ(sound["clip"], "sfx_right_answer");
  EXPECT_EQ(sound["pc"], 1);
  const json url = json::parse(view.items.at("url"));
  EXPECT_EQ(url["url"], "market://details?id=game") << "a link the game opens is shown";
  EXPECT_EQ(url["pc"], urls + 1);
}

TEST_F(SceneViewTest, IdsNameLiveObjectsOnly) {
  engine::GameObject* go = Make("Gate");
  const std::string id = web::ObjectId(*go);
  EXPECT_EQ(web::FindObjectById(id), go);
  // An id is two whole numbers joined by a dot. These have a part missing, a letter, a third part,
  // a sign or a space, or a number too large for a signed 64-bit integer; 99999999.1 is
  // well-formed but names no object. Each must give null, not the nearest match.
  for (const char* bad :
       {"", ".", "1.", ".1", "x.1", "1.x", "1.1.1", "-1.1", "99999999.1", "1 .1", "12345678901234567890.1"})
    EXPECT_EQ(web::FindObjectById(bad), nullptr) << bad;
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(web::FindObjectById(id), nullptr) << "a destroyed object's id names nothing, even when its slot is reused";
  // The new object may take the place of the destroyed one, but must get another id, or a page
  // that still holds the old id would act on the wrong object.
  engine::GameObject* next = Make("Next");
  EXPECT_NE(web::ObjectId(*next), id);
  EXPECT_EQ(web::FindObjectById(id), nullptr);
}

TEST(SceneDiff, SendsOnlyWhatChangedAndWhatWentAway) {
  web::SceneView before, after;
  // The ids cover each case: 1.1 and 5.1 go away, 2.1 stays the same, 3.1 changes its text, and
  // 4.1 and 6.1 are new, the last of them beyond the end of the old view.
  before.items = {{"1.1", "a"}, {"2.1", "b"}, {"3.1", "c"}, {"5.1", "e"}};
  after.items = {{"2.1", "b"}, {"3.1", "C"}, {"4.1", "d"}, {"6.1", "f"}};
  const web::SceneDiff d = web::Diff(before, after);
  std::vector<std::string> set;
  // `set` holds pointers to the texts, so these are copied out first; comparing the pointers would
  // compare addresses.
  for (const std::string* s : d.set) set.push_back(*s);
  EXPECT_EQ(set, (std::vector<std::string>{"C", "d", "f"}));
  EXPECT_EQ(d.gone, (std::vector<std::string>{"1.1", "5.1"}));
  EXPECT_TRUE(web::Diff(after, after).empty());
  // Against an empty view all four items are sent, which is what a first view needs; the other way
  // round all four are gone.
  EXPECT_EQ(web::Diff({}, after).set.size(), 4u);
  EXPECT_EQ(web::Diff(after, {}).gone.size(), 4u);
}

}  // namespace
