#include "engine/animator.hpp"

#include "platform/log.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace hs::engine {

const AnimatorStateDef* AnimatorGraph::findState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name)
            return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorGraph::findParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

void AnimatorGraph::validate() const {
    auto fail = [&](const std::string& what) {
        throw std::invalid_argument("animator graph \"" + kind + "\": " + what);
    };
    if (states.empty())
        fail("has no states");
    std::set<std::string, std::less<>> names;
    for (const auto& s : states) {
        if (!names.insert(s.name).second)
            fail("state \"" + s.name + "\" is declared twice");
        if (!(s.clipLength > 0.0f) || !std::isfinite(s.clipLength))
            fail("state \"" + s.name + "\" has a clip length that is not above 0");
        if (!(s.speed >= 0.0f) || !std::isfinite(s.speed))
            fail("state \"" + s.name + "\" has a speed below 0 (clips do not play backwards)");
        for (const auto& e : s.events)
            if (!(e.normalizedTime >= 0.0f && e.normalizedTime <= 1.0f))
                fail("state \"" + s.name + "\" has an event outside the clip (normalized time " +
                     std::to_string(e.normalizedTime) + ")");
    }
    std::set<std::string, std::less<>> params;
    for (const auto& p : parameters)
        if (!params.insert(p.name).second)
            fail("parameter \"" + p.name + "\" is declared twice");
    if (!defaultState.empty() && !findState(defaultState))
        fail("default state \"" + defaultState + "\" is not a state");
    for (const auto& t : transitions) {
        if (!t.from.empty() && !findState(t.from))
            fail("a transition starts at the unknown state \"" + t.from + "\"");
        if (!findState(t.to))
            fail("a transition leads to the unknown state \"" + t.to + "\"");
        if (t.exitTime && (!(*t.exitTime >= 0.0f) || !std::isfinite(*t.exitTime)))
            fail("the transition " + (t.from.empty() ? std::string("(any)") : t.from) + " -> " + t.to +
                 " has an exit time below 0");
        if (t.conditions.empty() && !t.exitTime)
            fail("the transition " + (t.from.empty() ? std::string("(any)") : t.from) + " -> " + t.to +
                 " has neither conditions nor an exit time");
        for (const auto& c : t.conditions) {
            const AnimatorParameter* p = findParameter(c.parameter);
            if (!p)
                fail("a condition of " + t.from + " -> " + t.to + " names the unknown parameter \"" +
                     c.parameter + "\"");
            const bool boolMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            if (boolMode != (p->type == AnimatorParameterType::Bool))
                fail("the condition on \"" + c.parameter + "\" does not fit the parameter's type");
        }
    }
}

Animator::Animator(std::shared_ptr<const AnimatorGraph> graph) : m_graph(std::move(graph)) {
    if (!m_graph)
        throw std::invalid_argument("an animator needs a graph");
    m_graph->validate();
    compile();
    rebind();
}

int Animator::parameterId(std::string_view name) const {
    const auto& ps = m_graph->parameters;
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int Animator::stateId(std::string_view name) const {
    const auto& ss = m_graph->states;
    for (std::size_t i = 0; i < ss.size(); ++i)
        if (ss[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The graph is validated, so every name below resolves.
void Animator::compile() {
    const AnimatorGraph& g = *m_graph;
    m_states.assign(g.states.size(), State{});
    for (std::size_t i = 0; i < g.states.size(); ++i)
        m_states[i].perSecond = static_cast<double>(g.states[i].speed / g.states[i].clipLength);
    for (const auto& s : g.states)
        for (const auto& e : s.events)
            if (std::find(m_handlerNames.begin(), m_handlerNames.end(), e.function) == m_handlerNames.end())
                m_handlerNames.push_back(e.function);
    m_handlers.assign(m_handlerNames.size(), {});
    for (std::size_t i = 0; i < g.states.size(); ++i)
        for (const auto& e : g.states[i].events) {
            const auto slot = std::find(m_handlerNames.begin(), m_handlerNames.end(), e.function);
            m_states[i].events.push_back(
                {e.normalizedTime, static_cast<int>(slot - m_handlerNames.begin()), e.floatParameter});
        }
    for (const auto& t : g.transitions) {
        Transition c;
        c.to = stateId(t.to);
        if (t.exitTime)
            c.exitTime = static_cast<double>(*t.exitTime);
        for (const auto& cond : t.conditions)
            c.conditions.push_back({parameterId(cond.parameter), cond.mode, cond.threshold});
        const int index = static_cast<int>(m_transitions.size());
        const int from = t.from.empty() ? -1 : stateId(t.from);
        for (int s = 0; s < static_cast<int>(m_states.size()); ++s) {
            // "Any state" never re-enters the current one; a transition from a state to
            // itself does so only at its exit time.
            if (from == -1 ? c.to == s : from != s)
                continue;
            if (c.exitTime)
                m_states[static_cast<std::size_t>(s)].onExitTime.push_back(index);
            else if (c.to != s)
                m_states[static_cast<std::size_t>(s)].onParameters.push_back(index);
        }
        m_transitions.push_back(std::move(c));
    }
}

void Animator::rebind() {
    m_params.clear();
    for (const auto& p : m_graph->parameters)
        m_params.push_back(Param{p.type, p.defaultValue});
    enter(m_graph->defaultState.empty() ? 0 : stateId(m_graph->defaultState), 0.0);
}

void Animator::warnUnknown(std::string_view what, std::string_view name) const {
    const std::string key = std::string(what) + ":" + std::string(name);
    if (m_warned.insert_or_assign(key, true).second)
        platform::log::warning("animator \"" + m_graph->kind + "\": unknown " + std::string(what) + " \"" +
                               std::string(name) + "\"");
}

void Animator::warnUnknownId(std::string_view what, int id) const {
    if (id >= 0 && static_cast<std::size_t>(id) < m_params.size())
        warnUnknown(what, m_graph->parameters[static_cast<std::size_t>(id)].name);
    else
        warnUnknown(what, "#" + std::to_string(id));
}

void Animator::setBool(std::string_view name, bool value) {
    const int id = parameterId(name);
    if (id < 0 || m_params[static_cast<std::size_t>(id)].type != AnimatorParameterType::Bool)
        return warnUnknown("bool parameter", name);
    setValue(id, value ? 1 : 0);
}

bool Animator::getBool(std::string_view name) const {
    const int id = parameterId(name);
    if (id < 0 || m_params[static_cast<std::size_t>(id)].type != AnimatorParameterType::Bool) {
        warnUnknown("bool parameter", name);
        return false;
    }
    return m_params[static_cast<std::size_t>(id)].value != 0;
}

void Animator::setInteger(std::string_view name, int value) {
    const int id = parameterId(name);
    if (id < 0 || m_params[static_cast<std::size_t>(id)].type != AnimatorParameterType::Int)
        return warnUnknown("int parameter", name);
    setValue(id, value);
}

int Animator::getInteger(std::string_view name) const {
    const int id = parameterId(name);
    if (id < 0 || m_params[static_cast<std::size_t>(id)].type != AnimatorParameterType::Int) {
        warnUnknown("int parameter", name);
        return 0;
    }
    return m_params[static_cast<std::size_t>(id)].value;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer > 0)
        return warnUnknown("layer", std::to_string(layer));
    const int id = stateId(state);
    if (id < 0)
        return warnUnknown("state", state);
    enter(id, std::isfinite(normalizedTime) ? std::max(0.0, static_cast<double>(normalizedTime)) : 0.0);
}

void Animator::Play(int id, int layer, float normalizedTime) {
    if (layer > 0)
        return warnUnknown("layer", std::to_string(layer));
    if (id < 0 || static_cast<std::size_t>(id) >= m_states.size())
        return warnUnknown("state", "#" + std::to_string(id));
    enter(id, std::isfinite(normalizedTime) ? std::max(0.0, static_cast<double>(normalizedTime)) : 0.0);
}

const std::string& Animator::currentStateName(int) const {
    return m_state->name;
}

float Animator::normalizedTime(int) const {
    return static_cast<float>(m_normalized);
}

void Animator::onEvent(std::string function, std::function<void(float)> handler) {
    const auto slot = std::find(m_handlerNames.begin(), m_handlerNames.end(), function);
    if (slot == m_handlerNames.end()) {
        m_handlerNames.push_back(std::move(function));
        m_handlers.push_back(std::move(handler));
    } else {
        m_handlers[static_cast<std::size_t>(slot - m_handlerNames.begin())] = std::move(handler);
    }
}

void Animator::enter(int state, double normalizedTime) {
    m_stateId = state;
    m_state = &m_graph->states[static_cast<std::size_t>(state)];
    m_current = &m_states[static_cast<std::size_t>(state)];
    m_normalized = normalizedTime;
    m_freshEntry = true;
    m_parametersSettled = false;
    m_plainClip = false;
    ++m_entrySerial;
    // No clip time is in [0, 0): the next update places the cursor for this state.
    m_cursorFrom = 0.0;
    m_quietUntil = 0.0;
    m_cursorPlaced = false;
}

bool Animator::conditionsHold(const Transition& t) const {
    for (const auto& c : t.conditions) {
        const int v = m_params[static_cast<std::size_t>(c.parameter)].value;
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If:
            ok = v != 0;
            break;
        case ConditionMode::IfNot:
            ok = v == 0;
            break;
        case ConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case ConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        case ConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case ConditionMode::Less:
            ok = v < c.threshold;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::takeParameterTransition() {
    if (m_parametersSettled)
        return false;
    for (const int i : m_states[static_cast<std::size_t>(m_stateId)].onParameters) {
        const Transition& t = m_transitions[static_cast<std::size_t>(i)];
        if (conditionsHold(t)) {
            enter(t.to, 0.0);
            return true;
        }
    }
    m_parametersSettled = true;
    m_plainClip = m_current->onExitTime.empty() && m_current->events.empty();
    return false;
}

bool Animator::fireEvents(double from, double to) {
    if (m_states[static_cast<std::size_t>(m_stateId)].events.empty() || !(to >= from))
        return true;
    const bool inclusiveStart = m_freshEntry;
    m_freshEntry = false;
    // Most updates of a clip fire nothing: find that out before gathering anything. In a
    // looping state an event's latest loop time up to `to` (loop floor(to - t), at that loop
    // plus t) is the last one fireDue tries for it, and the test on it only gets easier for
    // later times; so something is due exactly when the latest of them passes the test.
    if (m_state->loop) {
        // Inside the cursor's range every event's loop stays as it is, so the loops at `from`
        // are known whenever from lies in it, before the cursor moves on or after.
        const bool fromInRange = from >= m_cursorFrom && from < m_quietUntil;
        LoopsAtFrom loopsAtFrom = fromInRange ? LoopsAtFrom::Current : LoopsAtFrom::Unknown;
        if (!(to >= m_cursorFrom && to < m_quietUntil)) {
            placeEventCursor(to);
            if (fromInRange)
                loopsAtFrom = LoopsAtFrom::Previous;
        }
        if (!(m_latestDue > from || (inclusiveStart && m_latestDue == from)))
            return true;
        return fireDue(from, to, inclusiveStart, loopsAtFrom);
    }
    return fireDue(from, to, inclusiveStart, LoopsAtFrom::Unknown);
}

bool Animator::fireDue(double from, double to, bool inclusiveStart, LoopsAtFrom loopsAtFrom) {
    const std::vector<Event>& events = m_states[static_cast<std::size_t>(m_stateId)].events;
    // Calls due(at, event) for every event due in this update. Loop k places the event at
    // k + t. The loops are counted with integers so that a very long update cannot spin on a
    // step that no longer changes a large time; past kMaxLoopsPerUpdate loops only the latest
    // ones fire.
    auto forEachDue = [&](auto&& due) {
        for (std::size_t k = 0; k < events.size(); ++k) {
            const Event& e = events[k];
            const double t = e.normalizedTime;
            if (m_state->loop) {
                const EventCursor& c = m_eventCursors[k];
                double first = loopsAtFrom == LoopsAtFrom::Previous  ? c.previousLoop
                               : loopsAtFrom == LoopsAtFrom::Current ? c.loop
                                                                     : std::floor(from - t);
                const double last = c.loop;
                if (last < first)
                    continue;
                if (last - first >= kMaxLoopsPerUpdate)
                    first = last - (kMaxLoopsPerUpdate - 1);
                const auto loops = static_cast<long long>(last - first) + 1;
                for (long long i = 0; i < loops; ++i) {
                    const double at = first + static_cast<double>(i) + t;
                    if (at > from || (inclusiveStart && at == from))
                        if (!due(at, e))
                            return;
                }
            } else if ((t > from || (inclusiveStart && t == from)) && t <= to) {
                if (!due(t, e))
                    return;
            }
        }
    };
    if (!m_state->loop) {
        bool any = false;
        forEachDue([&](double, const Event&) { return !(any = true); });
        if (!any)
            return true;
    }
    const std::uint64_t serial = m_entrySerial;
    // A handler may advance this animator again; the inner call then finds the list taken
    // and makes its own.
    std::vector<Due> due = std::move(m_due);
    due.clear();
    forEachDue([&](double at, const Event& e) {
        due.push_back({at, &e});
        return true;
    });
    if (due.size() > 1)
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    bool sameState = true;
    for (const Due& d : due) {
        const std::function<void(float)>& h = m_handlers[static_cast<std::size_t>(d.e->handler)];
        if (h)
            h(d.e->floatParameter);
        if (m_entrySerial != serial) {
            sameState = false;
            break;
        }
    }
    m_due = std::move(due);
    return sameState;
}

namespace {

// The least double `at` near next + t with at - t >= next, found by stepping a bit at a time;
// nullopt when 32 steps do not find it (times too large to step through). Seldom needed: out
// of line, so that placing the cursor keeps its registers.
[[gnu::noinline]] std::optional<double> stepToLoopStart(double next, double t) {
    double at = next + t;
    int steps = 0;
    while (at - t >= next && steps < 16) {
        at = std::nextafter(at, -std::numeric_limits<double>::infinity());
        ++steps;
    }
    if (at - t < next) {
        while (steps < 32) {
            at = std::nextafter(at, std::numeric_limits<double>::infinity());
            ++steps;
            if (at - t >= next)
                return at;
        }
    }
    return std::nullopt;
}

// The same answer without the steps in the usual case, where next + t itself is the least
// such time: it reaches next and the double just below it does not.
std::optional<double> loopStart(double next, double t) {
    const double at = next + t;
    if (at > 0.0 && at - t >= next) {
        // The double just below a positive one is its bit pattern minus one.
        const double below = std::bit_cast<double>(std::bit_cast<std::uint64_t>(at) - 1);
        if (below - t < next)
            return at;
    }
    return stepToLoopStart(next, t);
}

} // namespace

void Animator::placeEventCursor(double to) {
    const std::vector<Event>& events = m_states[static_cast<std::size_t>(m_stateId)].events;
    // Clip times only grow within a state, so an event whose loop has not moved on since the
    // last placing keeps it.
    const bool fresh = !m_cursorPlaced || to < m_cursorFrom;
    if (fresh)
        m_eventCursors.resize(events.size());
    m_cursorPlaced = true;
    m_cursorFrom = to;
    m_quietUntil = std::numeric_limits<double>::infinity();
    m_latestDue = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < events.size(); ++k) {
        const double t = events[k].normalizedTime;
        EventCursor& c = m_eventCursors[k];
        c.previousLoop = c.loop;
        if (fresh || !(to < c.next)) {
            c.loop = std::floor(to - t);
            // The least clip time whose (time - t) reaches the next loop, to the last bit of the
            // rounding: a bound one bit too late would let the update that reaches it pass it by.
            const std::optional<double> at = loopStart(c.loop + 1.0, t);
            // Times too large to step through: no shortcut, every update looks again.
            c.next = at && *at > to ? *at : to;
        }
        m_latestDue = std::max(m_latestDue, c.loop + t);
        m_quietUntil = std::min(m_quietUntil, c.next);
    }
}

void Animator::OnUpdate(float dt) {
    advance(dt);
}

void Animator::advance(float dt) {
    // Clips only run forwards, and a frame time that is not a number must not poison the
    // state's time for good: both hold the clip where it is (transitions still apply).
    double modelSeconds = static_cast<double>(dt) * static_cast<double>(m_speed);
    if (!(modelSeconds > 0.0) || !std::isfinite(modelSeconds))
        modelSeconds = 0.0;
    // Most updates: no parameter transition holds since the last look and none waits for an
    // exit time, so the clip just runs on (what the first round below would do); most often
    // a clip without events at that.
    if (m_plainClip) {
        const double target = m_normalized + modelSeconds * m_current->perSecond;
        if (std::isfinite(target))
            m_normalized = target;
        return;
    }
    if (m_parametersSettled && m_current->onExitTime.empty()) {
        double target = m_normalized + modelSeconds * m_current->perSecond;
        if (!std::isfinite(target))
            target = m_normalized;
        const double from = m_normalized;
        m_normalized = target;
        if (m_current->events.empty()) // most clips have none
            return;
        // A loop on its way between two of its events: what fireEvents would find out at once
        // (no fresh entry, the cursor still good, nothing due since from), without the call.
        if (m_state->loop && !m_freshEntry && target >= from && target >= m_cursorFrom &&
            target < m_quietUntil && !(m_latestDue > from))
            return;
        fireEvents(from, target);
        return;
    }
    advanceThroughTransitions(modelSeconds);
}

void Animator::advanceThroughTransitions(double modelSeconds) {
    // A bound on state changes per update, so that a graph that keeps switching on the same
    // instant cannot stall the frame.
    for (int guard = 0; guard < 32; ++guard) {
        if (takeParameterTransition())
            continue;
        const double perSecond = static_cast<double>(m_state->speed / m_state->clipLength);
        double target = m_normalized + modelSeconds * perSecond;
        if (!std::isfinite(target)) // a clip too short for a float to time it
            target = m_normalized;

        // The earliest exit-time transition whose conditions hold.
        const Transition* exitT = nullptr;
        double exitAt = std::numeric_limits<double>::infinity();
        for (const int i : m_states[static_cast<std::size_t>(m_stateId)].onExitTime) {
            const Transition& t = m_transitions[static_cast<std::size_t>(i)];
            if (!conditionsHold(t))
                continue;
            const double exitTime = *t.exitTime;
            double at;
            if (m_state->loop) {
                // The exit time itself, then once a loop after it: an exit time above 1
                // first waits for that many loops.
                at = exitTime + std::max(0.0, std::ceil(m_normalized - exitTime));
            } else {
                at = std::max(m_normalized, exitTime);
            }
            if (at < exitAt) {
                exitAt = at;
                exitT = &t;
            }
        }

        if (!exitT || exitAt > target) {
            const double from = m_normalized;
            m_normalized = target;
            fireEvents(from, target);
            return;
        }
        const double from = m_normalized;
        m_normalized = exitAt;
        if (!fireEvents(from, exitAt))
            return; // a handler chose a state itself
        // The rest of the frame's time runs in the next state ("entered mid-frame").
        modelSeconds = perSecond > 0.0 ? (target - exitAt) / perSecond : 0.0;
        enter(exitT->to, 0.0);
    }
}

} // namespace hs::engine
