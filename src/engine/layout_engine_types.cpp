// The engine's component types as layouts name them, with their properties.

#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/layout_registry.hpp"
#include "engine/recycling_list.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"

namespace hs::engine {

namespace {

// Shared by the widgets' alpha, a sprite's fillAmount and both ends of an alpha tween, so a tween
// cannot be given an end that the alpha property itself would refuse.
constexpr LayoutLimits kUnit{0.0, 1.0};
// The infinite upper bound leaves only the lower one in force: 0 passes, -1 does not.
constexpr LayoutLimits kNotNegative{0.0, std::numeric_limits<double>::infinity()};
// A tween longer than an hour is a typo, not a design.
constexpr LayoutLimits kTweenTime{0.0, 3600.0};

// The builder is for the concrete type T while the member pointers are Widget's, so T has to
// derive from Widget. A property added here reaches every type below that calls this.
template <class T> void widgetProperties(LayoutTypeBuilder<T>& b) {
    b.property("size", &Widget::size, kNotNegative)
        .property("colour", &Widget::colour)
        .property("alpha", &Widget::alpha, kUnit)
        .property("depth", &Widget::depth);
}

// Holds what the tweens have in common. The ends, from and to, are fields of each concrete tween,
// so the caller adds them with the limits that suit them.
template <class T> void tweenProperties(LayoutTypeBuilder<T>& b) {
    b.property("duration", &Tween::duration, kTweenTime)
        .property("delay", &Tween::delay, kTweenTime)
        .property("curve", &Tween::curve,
                  {{"Linear", TweenCurve::Linear},
                   {"EaseIn", TweenCurve::EaseIn},
                   {"EaseOut", TweenCurve::EaseOut},
                   {"EaseInOut", TweenCurve::EaseInOut},
                   {"Overshoot", TweenCurve::Overshoot}})
        .property(
            "style", &Tween::style,
            {{"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"PingPong", TweenStyle::PingPong}});
}

// A label's text id: the text comes from the load's text source when it has one.
LayoutProperty textIdProperty() {
    LayoutProperty p;
    p.name = "textId";
    // Checks the id and writes it back in one form. A negative id is out of range, so a file
    // cannot spell out the "-1" that stands for no id; it leaves the attribute off instead.
    p.canonical = [](std::string_view s) {
        const int id = LayoutValue<int>::parse(s);
        layout_detail::checkLimits(id, s, kNotNegative);
        return LayoutValue<int>::format(id);
    };
    // The cast is unchecked and holds because this property is added to the Label builder alone.
    p.apply = [](Component& c, std::string_view s, const LayoutSite& site) {
        auto& label = static_cast<Label&>(c);
        label.textId = LayoutValue<int>::parse(s);
        // Without a text source the id is kept and the label's text stays as it was. With one,
        // textId="12" stores 12, asks the source for text 12, and refuses the value if there is
        // none.
        if (site.options && site.options->text) {
            auto text = site.options->text(label.textId);
            if (!text)
                throw LayoutValueError("there is no text " + std::to_string(label.textId));
            label.text = std::move(*text);
        }
    };
    // Gives the id and not the text found for it, so a listing does not change with the text
    // source.
    p.read = [](const Component& c) { return LayoutValue<int>::format(static_cast<const Label&>(c).textId); };
    p.defaultText = "-1";
    return p;
}

} // namespace

// The strings here are the names layout files use, so renaming one breaks the files that hold it.
// Widget and Tween are not registered themselves; only their concrete types can be elements.
void registerEngineLayoutTypes(LayoutRegistry& r) {
    auto sprite = r.add<Sprite>("Sprite");
    widgetProperties(sprite);
    sprite.property("spriteName", &Sprite::spriteName).property("fillAmount", &Sprite::fillAmount, kUnit);

    auto label = r.add<Label>("Label");
    widgetProperties(label);
    // A label with a text id shows that text; its own text is not part of the layout then.
    LayoutProperty text;
    text.name = "text";
    text.canonical = [](std::string_view s) { return std::string(s); };
    text.apply = [](Component& c, std::string_view s, const LayoutSite&) { static_cast<Label&>(c).text = s; };
    // Keeps the looked-up text out of listings. After textId="12" has filled in "OK", text reads
    // as empty and textId as "12", which matches the file. Id 0 counts as an id; only negative
    // ones mean none.
    text.read = [](const Component& c) {
        const auto& l = static_cast<const Label&>(c);
        return l.textId >= 0 ? std::string() : l.text;
    };
    // Applying textId can overwrite Label::text, so if one element held both, the result would
    // hang on the order they were applied in. Hence the exclusive pair.
    label.custom(std::move(text))
        .custom(textIdProperty())
        .exclusive("text", "textId")
        .property("fontSize", &Label::fontSize, LayoutLimits{1, 1000})
        .property("alignment", &Label::alignment,
                  {{"Left", TextAlignment::Left},
                   {"Center", TextAlignment::Center},
                   {"Right", TextAlignment::Right}})
        .property("wrap", &Label::wrap)
        .property("outline", &Label::outline);

    auto panel = r.add<Panel>("Panel");
    widgetProperties(panel);
    panel.property("clipChildren", &Panel::clipChildren).property("blocksInput", &Panel::blocksInput);

    auto button = r.add<Button>("Button");
    widgetProperties(button);
    button.property("interactable", &Button::interactable)
        .property("normalSprite", &Button::normalSprite)
        .property("pressedSprite", &Button::pressedSprite)
        .handler("onClick", &Button::onClick)
        .handler("onPress", &Button::onPress)
        .handler("onRelease", &Button::onRelease);

    auto input = r.add<TextInput>("TextInput");
    widgetProperties(input);
    input.property("text", &TextInput::text)
        .property("placeholder", &TextInput::placeholder)
        .property("characterLimit", &TextInput::characterLimit, kNotNegative);

    // Has no properties beyond the common widget ones.
    auto tap = r.add<TapArea>("TapArea");
    widgetProperties(tap);

    // The row template is the scene's, registered in code before the list first shows.
    auto list = r.add<RecyclingList>("RecyclingList");
    widgetProperties(list);
    // The lower limit of 1 keeps zero and negative row heights out of the list.
    list.property("rowTemplate", &RecyclingList::rowTemplate)
        .property("rowHeight", &RecyclingList::rowHeight, LayoutLimits{1.0, 10000.0});

    auto move = r.add<TweenPosition>("TweenPosition");
    tweenProperties(move);
    // The ends of a position or scale tween have no limits, so negative values are accepted,
    // unlike those of the alpha tween.
    move.property("from", &TweenPosition::from).property("to", &TweenPosition::to);

    auto scale = r.add<TweenScale>("TweenScale");
    tweenProperties(scale);
    scale.property("from", &TweenScale::from).property("to", &TweenScale::to);

    auto fade = r.add<TweenAlpha>("TweenAlpha");
    tweenProperties(fade);
    fade.property("from", &TweenAlpha::from, kUnit).property("to", &TweenAlpha::to, kUnit);

    auto camera = r.add<Camera>("Camera");
    // The projection's values sit in a nested struct, which a pointer to a Camera member cannot
    // reach, so each has a getter and a setter. The culling mask names its own converter because
    // it is written as layers: "0 1" means layers 0 and 1, not a number.
    camera
        .property<LayoutValue<Vec2>, Vec2>(
            "origin", [](const Camera& c) { return c.projection.origin; },
            [](Camera& c, const Vec2& v) { c.projection.origin = v; })
        .property<LayoutValue<Vec2>, Vec2>(
            "axisX", [](const Camera& c) { return c.projection.axisX; },
            [](Camera& c, const Vec2& v) { c.projection.axisX = v; })
        .property<LayoutValue<Vec2>, Vec2>(
            "axisY", [](const Camera& c) { return c.projection.axisY; },
            [](Camera& c, const Vec2& v) { c.projection.axisY = v; })
        .property<LayoutValue<Vec2>, Vec2>(
            "axisZ", [](const Camera& c) { return c.projection.axisZ; },
            [](Camera& c, const Vec2& v) { c.projection.axisZ = v; })
        .property<LayoutValue<float>, float>(
            "depthScale", [](const Camera& c) { return c.projection.depthScale; },
            [](Camera& c, const float& v) { c.projection.depthScale = v; })
        .property<LayoutLayerMask, std::uint32_t>(
            "cullingMask", [](const Camera& c) { return c.cullingMask; },
            [](Camera& c, const std::uint32_t& v) { c.cullingMask = v; })
        .property("depth", &Camera::depth);

    // Graphs are the scene's, declared per model kind before any layout names them.
    r.add<Animator>("Animator", [](SceneObject& o, const LayoutArgs& args) -> Component& {
         // An Animator takes its graph when it is constructed, so graph is an argument of creation
         // and not a property set afterwards. It is looked up by kind in the scene of the object
         // being built, and the same kind is read back for listings.
         return o.addComponent<Animator>(o.scene().animatorGraph(layoutArg(args, "graph").value()));
     }).argument("graph", [](const Animator& a) { return a.graph().kind; });
}

} // namespace hs::engine
