#include "engine/camera.hpp"
#include "engine/layout.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "support/recording_log.hpp"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hs::engine {
namespace {

// A controller with one wire slot of each kind, counting its set-up calls.
class Probe : public Component {
public:
    // Takes the object itself, so a wire to it needs no component on the target; the slots below
    // take a component found on the named object.
    SceneObject* m_Target = nullptr;
    Sprite* m_Icon = nullptr;
    // A slot of a base type. The object's name alone doesn't say which widget is meant, so its
    // wire has to carry a component attribute, as in component="Label".
    Widget* m_Any = nullptr;
    // Wired one element at a time, as m_Labels[0] and m_Labels[1]; index 2 is refused. The braces
    // start both at null, so an element without a wire stays null.
    std::array<Label*, 2> m_Labels{};
    void OnCreate() override { ++created; }
    int created = 0;
};

// The lambda runs once, on the first call, and fills a static registry that later calls share.
// Filling it in a plain function body would register the same types again on each call.
const LayoutRegistry& testTypes() {
    static const LayoutRegistry& types = []() -> const LayoutRegistry& {
        static LayoutRegistry r;
        registerEngineLayoutTypes(r);
        // The quoted names are what a wire's field attribute must match, and they appear again in
        // refusal messages such as "Probe.m_Labels has 2 elements". Renaming one here means
        // changing the XML and the expected texts below.
        r.add<Probe>("Probe")
            .wire("m_Target", &Probe::m_Target)
            .wire("m_Icon", &Probe::m_Icon)
            .wire("m_Any", &Probe::m_Any, "Widget")
            .wire("m_Labels", &Probe::m_Labels);
        return r;
    }();
    return types;
}

std::string wrap(const std::string& body) {
    return "<layout version=\"1\">\n" + body + "</layout>\n";
}

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : scene(services.services(), 1, "layout-test") {}

    // The parsed document is a temporary that is gone once this returns, so tests that use the
    // instance afterwards, as with missingHandlers, rely on it without the document. A test that
    // also needs the document calls the two steps itself.
    LayoutInstance build(const std::string& text) {
        return buildLayout(scene, parseLayout(text, "test.xml", testTypes()), testTypes());
    }
    // The refusal of a text (parsed, then built), or an empty error when it loads.
    LayoutError refusal(const std::string& text) {
        // Only LayoutError counts as a refusal; an exception of another type passes through and
        // fails the test.
        try {
            build(text);
        } catch (const LayoutError& e) {
            return e;
        }
        return LayoutError("", 0, "");
    }

    // Declared before scene because members are constructed in this order and the scene's
    // constructor takes its services from here. It also outlives the scene, since destruction runs
    // the other way.
    HeadlessServices services;
    Scene scene;
};

TEST_F(LayoutTest, EachRefusalNamesTheFileAndLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        // A part of the reason, found anywhere in it, so wording around it may change without
        // breaking the case.
        const char* message;
    } cases[] = {
        {"malformed XML", wrap("<object name=\"a\">\n<Sprite>\n</object>\n"), 4, "malformed XML"},
        {"no version", "<layout>\n</layout>\n", 1, "<layout> needs a version"},
        {"unknown version", "<layout version=\"7\">\n</layout>\n", 1, "layout version 7 is not one"},
        {"unknown element", wrap("<thing/>\n"), 2, "unknown element <thing>"},
        {"stray text", wrap("<object name=\"a\">\n  lblDay\n</object>\n"), 2,
         "text is not allowed in <object>"},
        {"unknown attribute", wrap("<object name=\"a\"\n  colour=\"#FFFFFF\"/>\n"), 3,
         "unknown attribute colour of <object>"},
        {"unknown component type", wrap("<object name=\"a\">\n  <Sprit/>\n</object>\n"), 3,
         "unknown component type \"Sprit\""},
        {"unknown property", wrap("<object name=\"a\">\n  <Sprite sise=\"1 1\"/>\n</object>\n"), 3,
         "Sprite has no property \"sise\""},
        {"junk number", wrap("<object name=\"a\">\n  <Sprite size=\"10 1O\"/>\n</object>\n"), 3,
         "Sprite size: '1O' is not a number"},
        {"too few numbers", wrap("<object name=\"a\" position=\"1 2\"/>\n"), 2, "'1 2' needs 3 numbers"},
        {"not finite", wrap("<object name=\"a\" position=\"0 inf 0\"/>\n"), 2,
         "'inf' is not a finite number"},
        {"float out of range", wrap("<object name=\"a\" scale=\"1e39 1 1\"/>\n"), 2,
         "'1e39' is out of range"},
        {"property range", wrap("<object name=\"a\">\n  <Sprite alpha=\"1.5\"/>\n</object>\n"), 3,
         "Sprite alpha: '1.5' is out of range (0 to 1)"},
        {"integer out of range", wrap("<object name=\"a\">\n  <Label depth=\"99999999999\"/>\n</object>\n"),
         3, "'99999999999' is out of range"},
        {"bad choice", wrap("<object name=\"a\">\n  <Label alignment=\"Middle\"/>\n</object>\n"), 3,
         "'Middle' is not one of Left, Center, Right"},
        {"duplicate name",
         wrap("<object name=\"a\">\n  <object name=\"b\"/>\n</object>\n<object name=\"b\"/>\n"), 5,
         "duplicate object name \"b\" (first at line 3)"},
        {"object without a name", wrap("<object visual=\"hero\"/>\n"), 2, "<object> needs a name"},
        {"wire without an object",
         wrap("<object name=\"a\">\n  <Probe>\n    <wire field=\"m_Icon\"/>\n  </Probe>\n</object>\n"), 4,
         "<wire> needs the object"},
        {"animator without a graph", wrap("<object name=\"a\">\n  <Animator/>\n</object>\n"), 3,
         "Animator needs graph"},
        {"unknown wire slot",
         wrap("<object name=\"a\">\n  <Probe>\n    <wire field=\"m_Icno\" object=\"a\"/>\n  "
              "</Probe>\n</object>\n"),
         4, "Probe has no wire slot \"m_Icno\""},
        {"array index out of range",
         wrap("<object name=\"a\">\n  <Probe>\n    <wire field=\"m_Labels[2]\" object=\"a\"/>\n  "
              "</Probe>\n</object>\n"),
         4, "Probe.m_Labels has 2 elements"},
        {"base-type wire without its component",
         wrap("<object name=\"a\">\n  <Probe>\n    <wire field=\"m_Any\" object=\"a\"/>\n  "
              "</Probe>\n</object>\n"),
         4, "name the component it means"},
        {"text and text id", wrap("<object name=\"a\">\n  <Label text=\"x\" textId=\"3\"/>\n</object>\n"), 3,
         "Label takes text or textId, not both"},
        {"bad handler", wrap("<object name=\"a\">\n  <Button onClick=\"click me\"/>\n</object>\n"), 3,
         "'click' is not an operation name"},
        // Refused while building, once the scene is there to look in.
        {"wire to a missing object",
         wrap("<object name=\"a\">\n  <Probe>\n    <wire field=\"m_Target\" object=\"ghost\"/>\n  "
              "</Probe>\n</object>\n"),
         4, "Probe.m_Target: there is no object \"ghost\""},
        {"wire to an object without the component",
         wrap("<object name=\"a\">\n  <Probe>\n    <wire field=\"m_Icon\" object=\"b\"/>\n  "
              "</Probe>\n</object>\n"
              "<object name=\"b\">\n  <Label/>\n</object>\n"),
         4, "Probe.m_Icon: object \"b\" has no Sprite"},
        {"under a missing object", wrap("<object name=\"a\"/>\n<under object=\"MainUI\">\n</under>\n"), 3,
         "there is no object \"MainUI\" to put objects under"},
        {"unknown animator graph", wrap("<object name=\"a\">\n  <Animator graph=\"dragon\"/>\n</object>\n"),
         3, "no animator graph \"dragon\""},
    };
    // All cases run in the fixture's one scene, and many of them use the name "a", including those
    // refused only while building. They therefore also lean on a refused build taking its objects
    // away again.
    for (const Case& c : cases) {
        const LayoutError e = refusal(c.text);
        EXPECT_EQ(e.file, "test.xml") << c.what;
        EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
        EXPECT_NE(e.reason.find(c.message), std::string::npos) << c.what << ": " << e.what();
        // rfind with position 0 can match only at the very start, so this asks whether what()
        // begins with, say, "test.xml:4: ".
        EXPECT_EQ(std::string(e.what()).rfind("test.xml:" + std::to_string(c.line) + ": ", 0), 0u)
            << e.what();
    }
}

TEST_F(LayoutTest, ARefusedLayoutLeavesNothingBehind) {
    // Everything before the bad wire is built first, then taken away again.
    const std::string text = wrap("<under object=\"UIRoot\">\n"
                                  "  <object name=\"panel\">\n"
                                  "    <Probe/>\n"
                                  "    <object name=\"icon\"><Sprite/></object>\n"
                                  "  </object>\n"
                                  "</under>\n"
                                  "<object name=\"ctl\">\n"
                                  "  <Probe><wire field=\"m_Icon\" object=\"nowhere\"/></Probe>\n"
                                  "</object>\n");
    EXPECT_EQ(refusal(text).line, 9);
    EXPECT_EQ(scene.findObject("panel"), nullptr);
    EXPECT_EQ(scene.findObject("icon"), nullptr);
    EXPECT_EQ(scene.findObject("ctl"), nullptr);
    EXPECT_TRUE(scene.uiRoot().children().empty());
    // Set-up runs on the scene after the refusal, so a component left over from the removed
    // objects would still show up in the pass checked next.
    scene.runSetUp();
    EXPECT_TRUE(scene.componentsOf(UpdatePass::Behaviour).empty());
}

TEST_F(LayoutTest, BuildsTheTreeWithItsValuesWiresAndOrder) {
    SceneObject& mainUI = scene.createObject("MainUI", &scene.uiRoot());
    // Put in the scene before the build so that the file's lblShared, marked reuse, finds an
    // object already there. lblOwn is marked the same way but has no such object, which covers the
    // other outcome.
    SceneObject& existing = scene.createObject("lblShared", &mainUI);
    Label& sharedLabel = existing.addComponent<Label>();

    // Controller comes first and wires to objects written further down, so its wires can be
    // resolved only once those objects exist.
    const LayoutInstance built = build(wrap(R"(<object name="Controller">
  <Probe>
    <wire field="m_Target" object="MainUI"/>
    <wire field="m_Icon" object="sprIcon"/>
    <wire field="m_Any" object="lblTitle" component="Label"/>
    <wire field="m_Labels[0]" object="lblShared"/>
    <wire field="m_Labels[1]" object="lblOwn"/>
  </Probe>
</object>
<under object="MainUI">
  <object name="Panel" position="0 430 0" active="false" layer="2">
    <Panel size="1080 860" colour="#1B2340" depth="5"/>
    <object name="sprIcon" position="-500 0 0" scale="2 2 1">
      <Sprite size="64 64" spriteName="GUI_icon_gold" alpha="0.5"/>
      <TweenPosition from="0 0 0" to="10 0 0" duration="0.6" curve="EaseOut"/>
    </object>
    <object name="lblTitle" rotation="0 0 90">
      <Label text="Hello" fontSize="40" alignment="Right" outline="#2B1D14" wrap="true"/>
    </object>
  </object>
  <object name="lblShared" reuse="true"><Label fontSize="12"/></object>
  <object name="lblOwn" reuse="true"><Label fontSize="12"/></object>
</under>
<object name="Eye" visual="camera" bounds="2 3 4">
  <Camera origin="0 420" axisZ="0 60" depthScale="0" cullingMask="1" enabled="false"/>
</object>
)"));

    SceneObject& panel = built.get("Panel");
    EXPECT_EQ(panel.parent(), &mainUI);
    EXPECT_EQ(panel.localPosition(), (Vec3{0, 430, 0}));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(panel.layer(), 2);
    EXPECT_EQ(built.get("sprIcon").layer(), 2); // children take their parent's layer
    EXPECT_EQ(panel.getComponent<Panel>()->colour, Colour::fromHex(0x1B2340));
    EXPECT_EQ(panel.getComponent<Panel>()->depth, 5);

    const Sprite& icon = *built.get("sprIcon").getComponent<Sprite>();
    EXPECT_EQ(icon.size, (Vec2{64, 64}));
    EXPECT_EQ(icon.spriteName, "GUI_icon_gold");
    EXPECT_EQ(icon.alpha, 0.5f);
    EXPECT_EQ(built.get("sprIcon").localScale(), (Vec3{2, 2, 1}));
    const auto& move = *built.get("sprIcon").getComponent<TweenPosition>();
    EXPECT_EQ(move.to, (Vec3{10, 0, 0}));
    // 0.6 has no exact float value, so this equality needs the text to be read as the very float
    // the literal gives.
    EXPECT_EQ(move.duration, 0.6f);
    EXPECT_EQ(move.curve, TweenCurve::EaseOut);

    const Label& title = *built.get("lblTitle").getComponent<Label>();
    EXPECT_EQ(title.text, "Hello");
    EXPECT_EQ(title.alignment, TextAlignment::Right);
    EXPECT_TRUE(title.wrap);
    EXPECT_EQ(title.outline, Colour::fromHex(0x2B1D14));
    EXPECT_EQ(built.get("lblTitle").localEulerAngles(), (Vec3{0, 0, 90}));

    const Camera& eye = *built.get("Eye").getComponent<Camera>();
    EXPECT_EQ(eye.projection.origin, (Vec2{0, 420}));
    EXPECT_EQ(eye.projection.axisZ, (Vec2{0, 60}));
    // The file sets origin and axisZ but not axisX, which must keep its default.
    EXPECT_EQ(eye.projection.axisX, Projection{}.axisX);
    // The attribute holds layer numbers, not the mask's value: "1" sets bit 1, giving 2.
    EXPECT_EQ(eye.cullingMask, 1u << 1);
    EXPECT_FALSE(eye.enabled());
    EXPECT_EQ(built.get("Eye").visual, "camera");
    EXPECT_EQ(built.get("Eye").bounds, (Vec3{2, 3, 4}));

    // Wires, forward ones included; a reuse object the scene had is the scene's.
    const Probe& probe = *built.get("Controller").getComponent<Probe>();
    EXPECT_EQ(probe.m_Target, &mainUI);
    EXPECT_EQ(probe.m_Icon, &icon);
    EXPECT_EQ(probe.m_Any, &title);
    EXPECT_EQ(probe.m_Labels[0], &sharedLabel);
    EXPECT_EQ(&built.get("lblShared"), &existing);
    // Still the label's own size: the file's fontSize of 12 isn't applied to an object that was
    // already in the scene, whereas the new lblOwn below does get 12.
    EXPECT_EQ(sharedLabel.fontSize, 32);
    ASSERT_NE(probe.m_Labels[1], nullptr);
    EXPECT_EQ(probe.m_Labels[1]->fontSize, 12);
    EXPECT_EQ(&probe.m_Labels[1]->object(), scene.findObject("lblOwn"));

    // Creation order is the written order: objects in the tree, components in the scene.
    std::vector<std::string> children;
    for (SceneObject* c : mainUI.children())
        children.push_back(c->name());
    EXPECT_EQ(children, (std::vector<std::string>{"lblShared", "Panel", "lblOwn"}));
    std::vector<std::string> widgets;
    for (Component* c : scene.componentsOf(UpdatePass::None))
        widgets.push_back(c->object().name());
    // lblShared leads because the test made it before the build. Controller is absent and sprIcon
    // appears once despite its tween, as Probe and TweenPosition belong to other passes. The
    // inactive Panel and the disabled camera are listed all the same.
    EXPECT_EQ(widgets,
              (std::vector<std::string>{"lblShared", "Panel", "sprIcon", "lblTitle", "lblOwn", "Eye"}));
    scene.runSetUp();
    EXPECT_EQ(probe.created, 1);
}

TEST_F(LayoutTest, AButtonRunsTheConsoleOperationItNames) {
    std::vector<int> hits;
    scene.console().operation("Test.Hit", [&](int n) { hits.push_back(n); });
    const LayoutInstance built = build(wrap(R"(<object name="btnGo">
  <Button onClick="Test.Hit 3; Test.Hit 4"/>
</object>
<object name="btnLost">
  <Button
    onClick="Test.Miss"/>
</object>
)"));
    Button& go = *built.get("btnGo").getComponent<Button>();
    go.click();
    EXPECT_EQ(hits, (std::vector<int>{3, 4}));

    // An operation the scene never got is reported where the layout names it.
    EXPECT_EQ(built.missingHandlers(testTypes()),
              std::vector<std::string>{"test.xml:7: btnLost: onClick names Test.Miss, which the scene has no "
                                       "operation for"});
    // The sink is shared by the whole process and log is a local, so the previous sink goes back
    // right after the click, before an assertion can leave the test with a pointer to a dead
    // object.
    test::RecordingSink log;
    platform::LogSink* previous = platform::log::setSink(&log);
    built.get("btnLost").getComponent<Button>()->click();
    platform::log::setSink(previous);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("test.xml:7: btnLost: the handler Test.Miss failed", 0), 0u) << log.lines[0];
}

// One listing is read from the built scene, the other from the parsed document, and they must
// agree to the letter. The text is written untidily on purpose of the comparison: wires run
// against their registered order, the handler has uneven spaces, and a later block puts an object
// under Panel, which the same file creates.
TEST_F(LayoutTest, TheListingOfAFileIsTheListingOfWhatItBuilt) {
    scene.createObject("MainUI", &scene.uiRoot());
    const std::string text = wrap(R"(<object name="Controller">
  <Probe>
    <wire field="m_Labels[1]" object="lblOwn"/>
    <wire field="m_Any" object="lblTitle" component="Label"/>
    <wire field="m_Target" object="MainUI"/>
  </Probe>
</object>
<under object="MainUI">
  <object name="Panel" position="0 430.5 0" active="false" layer="3">
    <Panel size="1080 860" colour="0.2 0.4 0.6 0.8" blocksInput="true" alpha="1"/>
    <object name="Bip01 R Hand" rotation="-90 180 0" scale="0.5 0.5 1" bounds="2.4 4.2 0.8">
      <Sprite spriteName="GUI_fade_black" colour="#00000000" fillAmount="0.25"/>
      <TweenAlpha from="1" to="0" duration="0.3" style="PingPong"/>
      <TweenScale from="1 1 1" to="1.2 1.2 1"/>
    </object>
    <object name="lblTitle">
      <Label text="Two&#10;&quot;lines&quot;" alignment="Left" outline="#2B1D14"/>
    </object>
  </object>
  <object name="lblOwn" reuse="true"><Label textId="7"/></object>
  <object name="btnGo"><Sprite/><Button onClick=" Test.Hit   3 ;Test.Hit 4" interactable="false"/></object>
</under>
<object name="Eye"><Camera cullingMask="0 2" depth="-1"/></object>
<under object="Panel">
  <object name="late"><Sprite depth="3"/></object>
</under>
)");
    const LayoutDocument doc = parseLayout(text, "test.xml", testTypes());
    const LayoutInstance built = buildLayout(scene, doc, testTypes());
    EXPECT_EQ(listLayout(built, testTypes()), listLayout(doc));

    // The text itself, for one small layout: what a designer reads.
    const LayoutDocument small = parseLayout(wrap(R"(<under object="MainUI">
  <object name="sprIcon" position="-500 0 0">
    <Sprite size="64 64" spriteName="GUI_icon_gold" colour="#FFFFFF"/>
  </object>
</under>
<object name="Controller"><Probe><wire field="m_Icon" object="sprIcon"/></Probe></object>
)"),
                                             "small.xml", testTypes());
    // The colour is missing because white is the sprite's default, and values equal to the default
    // are left out. This layout is parsed but never built, so "(Sprite)" comes from the type of
    // the slot, not from a live component.
    EXPECT_EQ(listLayout(small), "layout version 1\n"
                                 "under MainUI\n"
                                 "  sprIcon position=\"-500 0 0\"\n"
                                 "    + Sprite size=\"64 64\" spriteName=\"GUI_icon_gold\"\n"
                                 "Controller\n"
                                 "  + Probe\n"
                                 "      m_Icon -> sprIcon (Sprite)\n");
}

// The label gets the looked-up text and also keeps its id. A source that returns nullopt for an id
// makes the build refuse, while the listing test above builds a textId with no source given.
TEST_F(LayoutTest, TextIdsTakeTheirTextFromTheLoadsTextSource) {
    LayoutOptions options;
    options.text = [](int id) -> std::optional<std::string> {
        if (id == 3)
            return std::string("3 days");
        return std::nullopt;
    };
    const auto doc =
        parseLayout(wrap("<object name=\"lblDay\"><Label textId=\"3\"/></object>\n"), "t.xml", testTypes());
    const LayoutInstance built = buildLayout(scene, doc, testTypes(), options);
    const Label& day = *built.get("lblDay").getComponent<Label>();
    EXPECT_EQ(day.text, "3 days");
    EXPECT_EQ(day.textId, 3);

    // Parsed outside the try, because the text is valid in itself: the refusal has to come from
    // buildLayout, which is where the text source is asked.
    const auto unknown = parseLayout(wrap("<object name=\"lblOther\">\n<Label textId=\"4\"/></object>\n"),
                                     "t.xml", testTypes());
    try {
        buildLayout(scene, unknown, testTypes(), options);
        FAIL() << "an unknown text id was taken";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.line, 3);
        EXPECT_NE(e.reason.find("there is no text 4"), std::string::npos) << e.what();
    }
    EXPECT_EQ(scene.findObject("lblOther"), nullptr);
}

TEST_F(LayoutTest, LayoutsComeFromTheScenesTextAssetsByAPlainName) {
    services.assets.put("layouts/one.xml", wrap("<under object=\"UIRoot\"><object name=\"one\"/></under>\n"));
    loadLayout(scene, "layouts/one.xml", testTypes());
    EXPECT_NE(scene.uiRoot().findChild("one"), nullptr);

    // Returns the reason of the refusal, or an empty string when the layout loads; none of the
    // searched phrases is found in that, so the check fails.
    auto refusedName = [&](const char* name) {
        try {
            loadLayout(scene, name, testTypes());
        } catch (const LayoutError& e) {
            return e.reason;
        }
        // Written as std::string because both returns must have the same type for the lambda's
        // return type to be deduced; a bare "" would not compile.
        return std::string();
    };
    // A step up and an absolute path are turned down for the form of the name. The last name is
    // well formed and gets a different reason: no asset was put under it.
    EXPECT_NE(refusedName("../one.xml").find("plain relative path"), std::string::npos);
    EXPECT_NE(refusedName("/etc/passwd").find("plain relative path"), std::string::npos);
    EXPECT_NE(refusedName("layouts/two.xml").find("there is no such layout"), std::string::npos);
}

} // namespace
} // namespace hs::engine
