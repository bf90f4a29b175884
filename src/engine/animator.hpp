#pragma once
// Animation state machines declared as data per model kind, and the component that runs one.

#include "engine/component.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hs::engine {

enum class AnimatorParameterType { Bool, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int defaultValue = 0;
};

// An event placed in a clip: at normalizedTime (0..1 of the clip) the animator calls the
// handler registered under function with floatParameter.
struct AnimationEventDef {
    float normalizedTime = 0.0f;
    std::string function;
    float floatParameter = 0.0f;
};

struct AnimatorStateDef {
    std::string name;
    float clipLength = 1.0f; // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEventDef> events;
};

enum class ConditionMode {
    If,       // bool parameter is true
    IfNot,    // bool parameter is false
    Equals,   // int parameter == threshold
    NotEqual, // int parameter != threshold
    Greater,  // int parameter > threshold
    Less,     // int parameter < threshold
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
};

// A transition from a state (empty: from any state) when all conditions hold, and, with an
// exit time, only once the state's normalized time has reached it (in a looping state: at the
// exit time and then once a loop after it, so 0.5 means the middle of any loop and 2.5 the
// middle of the third). Transitions switch at once; there is no blending.
struct AnimatorTransitionDef {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

// The graph of one model kind ("hero", "monster", "pet", "diver"). Transitions are tried in
// declaration order; the first that applies wins.
class AnimatorGraph {
public:
    std::string kind;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    std::string defaultState; // empty: the first state

    const AnimatorStateDef* findState(std::string_view name) const;
    const AnimatorParameter* findParameter(std::string_view name) const;
    // Throws std::invalid_argument naming the graph and what is wrong: no states, a duplicate
    // state or parameter, a transition or condition naming an unknown state or parameter, a
    // condition mode that does not fit the parameter's type, a clip length not above 0, a
    // state speed below 0, an event outside 0..1 of the clip, an exit time below 0.
    void validate() const;
};

// Runs a graph on a model. Updated after the tweens of a frame; events fire during that
// update, in time order. Layer 0 is the only layer.
//
// Parameters and states have small integer ids (their place in the graph's lists). The
// animator resolves every name of the graph to ids when it is made, so a frame compares
// integers only; controllers resolve the names they use once at set-up (parameterId,
// stateId) and use the id overloads per frame.
class Animator : public Component {
public:
    explicit Animator(std::shared_ptr<const AnimatorGraph> graph);

    UpdatePass updatePass() const override { return UpdatePass::Animator; }
    void OnUpdate(float dt) override;

    const AnimatorGraph& graph() const { return *m_graph; }

    // Ids of a parameter or a state of the graph, -1 for a name it does not have.
    int parameterId(std::string_view name) const;
    int stateId(std::string_view name) const;

    // Parameters: unknown names (and ids) are ignored on write and read as false / 0
    // (logged once).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(int id, bool value) {
        if (isParameter(id, AnimatorParameterType::Bool))
            setValue(id, value ? 1 : 0);
        else
            warnUnknownId("bool parameter", id);
    }
    bool getBool(int id) const {
        if (isParameter(id, AnimatorParameterType::Bool))
            return m_params[static_cast<std::size_t>(id)].value != 0;
        warnUnknownId("bool parameter", id);
        return false;
    }
    void setInteger(int id, int value) {
        if (isParameter(id, AnimatorParameterType::Int))
            setValue(id, value);
        else
            warnUnknownId("int parameter", id);
    }
    int getInteger(int id) const {
        if (isParameter(id, AnimatorParameterType::Int))
            return m_params[static_cast<std::size_t>(id)].value;
        warnUnknownId("int parameter", id);
        return 0;
    }

    // Playback speed multiplier (1 = as authored). Clips do not play backwards: a speed
    // below 0 (or not a number) holds the clip where it is.
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }

    // Enters the state from normalizedTime (default its beginning) at once; events at or
    // after that time fire as the clip plays. layer is accepted for -1 ("any") and 0.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateId, int layer = -1, float normalizedTime = 0.0f);

    // Current state on layer 0 and its normalized time: time in the state / clip length,
    // counting on past 1 (a looping clip in its third loop reads 2.x).
    const std::string& currentStateName(int layer = 0) const;
    int currentStateId() const { return m_stateId; }
    bool isInState(std::string_view name, int layer = 0) const { return currentStateName(layer) == name; }
    bool isInState(int stateId) const { return m_stateId == stateId; }
    float normalizedTime(int layer = 0) const;

    // The handler of the clip events naming function (the receiving component registers it).
    void onEvent(std::string function, std::function<void(float)> handler);

    // Back to the default state at time 0 with every parameter at its default.
    void rebind();

    // Advances by dt seconds of model time (speed applied), firing events and taking
    // transitions; what OnUpdate does each frame.
    void advance(float dt);

private:
    struct Param {
        AnimatorParameterType type;
        int value;
    };
    // The graph with names turned into ids, made once per animator.
    struct Condition {
        int parameter;
        ConditionMode mode;
        int threshold;
    };
    struct Transition {
        int to;
        std::optional<double> exitTime;
        std::vector<Condition> conditions;
    };
    struct Event {
        double normalizedTime;
        int handler; // index into m_handlers
        float floatParameter;
    };
    struct State {
        // The transitions that may leave this state, in declaration order: those on
        // parameters alone, and those with an exit time.
        std::vector<int> onParameters;
        std::vector<int> onExitTime;
        std::vector<Event> events;
        // Normalized time per second of model time.
        double perSecond = 0.0;
    };
    void compile();
    void enter(int state, double normalizedTime);
    // Loops of one state whose events fire in a single update, at most.
    static constexpr double kMaxLoopsPerUpdate = 1000.0;
    bool conditionsHold(const Transition& t) const;
    // Takes parameter-only transitions; true when the state changed.
    bool takeParameterTransition();
    // Fires the events of the current state in (from, to] ([from, to] on a fresh entry);
    // false when a handler changed the state meanwhile.
    bool fireEvents(double from, double to);
    // advance past its common case: the state may change on the way.
    [[gnu::noinline]] void advanceThroughTransitions(double modelSeconds);
    // The part of fireEvents past its quick checks: gathers what is due and calls the handlers.
    // In a looping state the cursor holds each event's loop at `to` (floor(to - t)); its loop at
    // `from` is the cursor's previous or current one, or not known.
    enum class LoopsAtFrom { Unknown, Previous, Current };
    [[gnu::noinline]] bool fireDue(double from, double to, bool inclusiveStart, LoopsAtFrom loopsAtFrom);
    // Works out, for a looping state at clip time to, the latest loop time its events have
    // reached (m_latestDue) and the first clip time at which one of them starts a new loop
    // (m_quietUntil); between to and that time the first stays as it is.
    [[gnu::noinline]] void placeEventCursor(double to);
    void warnUnknown(std::string_view what, std::string_view name) const;
    bool isParameter(int id, AnimatorParameterType type) const {
        return id >= 0 && static_cast<std::size_t>(id) < m_params.size() &&
               m_params[static_cast<std::size_t>(id)].type == type;
    }
    void warnUnknownId(std::string_view what, int id) const;
    void setValue(int id, int value) {
        m_params[static_cast<std::size_t>(id)].value = value;
        m_parametersSettled = false;
        m_plainClip = false;
    }

    std::shared_ptr<const AnimatorGraph> m_graph;
    std::vector<Transition> m_transitions;
    std::vector<State> m_states;
    std::vector<Param> m_params;
    // Handlers by the event function names of the graph (m_handlerNames), then any
    // registered for names no event uses.
    std::vector<std::string> m_handlerNames;
    // A deque: a handler may register another while it runs, which must not move it.
    std::deque<std::function<void(float)>> m_handlers;
    const AnimatorStateDef* m_state = nullptr;
    const State* m_current = nullptr; // m_states[m_stateId]
    int m_stateId = 0;
    // Kept in double: an idle loop left running for days counts into the hundred thousands,
    // where a float step of one frame would round to nothing and freeze the model.
    double m_normalized = 0.0;
    bool m_freshEntry = true; // events exactly at the entry time still fire once
    // No parameter transition of the current state holds, and neither the state nor any
    // parameter has changed since that was found: the next look would find none again.
    bool m_parametersSettled = false;
    // Settled, and the state has neither events nor exit times: an update only moves the clock.
    bool m_plainClip = false;
    float m_speed = 1.0f;
    std::uint64_t m_entrySerial = 0;
    // What placeEventCursor found, good for clip times in [m_cursorFrom, m_quietUntil) of the
    // current state: an update fires an event of a looping state only when m_latestDue lies
    // after its start, so most updates need not look at the events at all.
    double m_cursorFrom = 0.0;
    double m_quietUntil = 0.0;
    double m_latestDue = 0.0;
    // Per event of the current state: its loop (floor(time - t)) over the cursor's range, the
    // one over the range before, and the least clip time at which it moves on (or the time it
    // was worked out, when that could not be found). Moving the cursor works out again only
    // the events whose loop moved on; the update that moves it fires with both loops at hand.
    struct EventCursor {
        double loop;
        double previousLoop;
        double next;
    };
    std::vector<EventCursor> m_eventCursors;
    bool m_cursorPlaced = false; // in the current state
    // Events due in one update, kept between updates so that a frame allocates nothing.
    struct Due {
        double at;
        const Event* e;
    };
    std::vector<Due> m_due;
    mutable std::map<std::string, bool, std::less<>> m_warned;
};

} // namespace hs::engine
