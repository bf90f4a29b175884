#include "engine/animator.hpp"

#include "platform/log.hpp"

#include <algorithm>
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
    rebind();
}

void Animator::rebind() {
    m_params.clear();
    for (const auto& p : m_graph->parameters)
        m_params.insert_or_assign(p.name, Param{p.type, p.defaultValue});
    const AnimatorStateDef* s =
        m_graph->defaultState.empty() ? &m_graph->states.front() : m_graph->findState(m_graph->defaultState);
    enter(s, 0.0f);
}

void Animator::warnUnknown(std::string_view what, std::string_view name) const {
    const std::string key = std::string(what) + ":" + std::string(name);
    if (m_warned.insert_or_assign(key, true).second)
        platform::log::warning("animator \"" + m_graph->kind + "\": unknown " + std::string(what) + " \"" +
                               std::string(name) + "\"");
}

void Animator::setBool(std::string_view name, bool value) {
    auto it = m_params.find(name);
    if (it == m_params.end() || it->second.type != AnimatorParameterType::Bool)
        return warnUnknown("bool parameter", name);
    it->second.value = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
    auto it = m_params.find(name);
    if (it == m_params.end() || it->second.type != AnimatorParameterType::Bool) {
        warnUnknown("bool parameter", name);
        return false;
    }
    return it->second.value != 0;
}

void Animator::setInteger(std::string_view name, int value) {
    auto it = m_params.find(name);
    if (it == m_params.end() || it->second.type != AnimatorParameterType::Int)
        return warnUnknown("int parameter", name);
    it->second.value = value;
}

int Animator::getInteger(std::string_view name) const {
    auto it = m_params.find(name);
    if (it == m_params.end() || it->second.type != AnimatorParameterType::Int) {
        warnUnknown("int parameter", name);
        return 0;
    }
    return it->second.value;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer > 0)
        return warnUnknown("layer", std::to_string(layer));
    const AnimatorStateDef* s = m_graph->findState(state);
    if (!s)
        return warnUnknown("state", state);
    enter(s, std::isfinite(normalizedTime) ? std::max(0.0, static_cast<double>(normalizedTime)) : 0.0);
}

const std::string& Animator::currentStateName(int) const {
    return m_state->name;
}

float Animator::normalizedTime(int) const {
    return static_cast<float>(m_normalized);
}

void Animator::onEvent(std::string function, std::function<void(float)> handler) {
    m_handlers.insert_or_assign(std::move(function), std::move(handler));
}

void Animator::enter(const AnimatorStateDef* state, double normalizedTime) {
    m_state = state;
    m_normalized = normalizedTime;
    m_freshEntry = true;
    ++m_entrySerial;
}

bool Animator::conditionsHold(const AnimatorTransitionDef& t) const {
    for (const auto& c : t.conditions) {
        auto it = m_params.find(c.parameter);
        const int v = it == m_params.end() ? 0 : it->second.value;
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

bool Animator::appliesToCurrent(const AnimatorTransitionDef& t) const {
    if (t.from.empty())
        return t.to != m_state->name; // "any state" never re-enters the current one
    return t.from == m_state->name;
}

bool Animator::takeParameterTransition() {
    for (const auto& t : m_graph->transitions) {
        if (t.exitTime || !appliesToCurrent(t) || t.to == m_state->name)
            continue;
        if (conditionsHold(t)) {
            enter(m_graph->findState(t.to), 0.0f);
            return true;
        }
    }
    return false;
}

bool Animator::fireEvents(double from, double to) {
    if (m_state->events.empty() || !(to >= from))
        return true;
    const bool inclusiveStart = m_freshEntry;
    m_freshEntry = false;
    const std::uint64_t serial = m_entrySerial;
    struct Due {
        double at;
        const AnimationEventDef* e;
    };
    std::vector<Due> due;
    for (const auto& e : m_state->events) {
        const double t = e.normalizedTime;
        if (m_state->loop) {
            // Loop k places the event at k + t. The loops are counted with integers so that
            // a very long update cannot spin on a step that no longer changes a large time;
            // past kMaxLoopsPerUpdate loops only the latest ones fire.
            double first = std::floor(from - t);
            const double last = std::floor(to - t);
            if (last < first)
                continue;
            if (last - first >= kMaxLoopsPerUpdate)
                first = last - (kMaxLoopsPerUpdate - 1);
            const auto loops = static_cast<long long>(last - first) + 1;
            for (long long i = 0; i < loops; ++i) {
                const double at = first + static_cast<double>(i) + t;
                if (at > from || (inclusiveStart && at == from))
                    due.push_back({at, &e});
            }
        } else if ((t > from || (inclusiveStart && t == from)) && t <= to) {
            due.push_back({t, &e});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (const Due& d : due) {
        auto h = m_handlers.find(d.e->function);
        if (h != m_handlers.end() && h->second)
            h->second(d.e->floatParameter);
        if (m_entrySerial != serial)
            return false;
    }
    return true;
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
        const AnimatorTransitionDef* exitT = nullptr;
        double exitAt = std::numeric_limits<double>::infinity();
        for (const auto& t : m_graph->transitions) {
            if (!t.exitTime || !appliesToCurrent(t) || !conditionsHold(t))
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
        enter(m_graph->findState(exitT->to), 0.0);
    }
}

} // namespace hs::engine
