/*
 * Describes the diver's moves as states and transitions driven by three int parameters, and
 * registers the result with a scene. Idle is the hub: a jump or a getitem state goes back to it
 * once its own parameter is 0 again, while a rest has a second way back that needs no parameter.
 */
#include "scene/model_graphs.hpp"

#include <string>

namespace hs {

using engine::AnimatorGraph;
using engine::AnimatorParameterType;
using engine::ConditionMode;

namespace {

engine::AnimatorCondition equals(const char* p, int v) {
    return {p, ConditionMode::Equals, v};
}

// "jump_03": built by appending, which keeps GCC 12's -Wrestrict false alarm away at -O3.
std::string numbered(const char* prefix, int i) {
    std::string out(prefix);
    // One digit gets a leading zero to match the state names: 3 gives "03", while 12 would stay
    // "12".
    if (i < 10)
        out += '0';
    out += std::to_string(i);
    return out;
}

} // namespace

std::shared_ptr<AnimatorGraph> diverAnimatorGraph() {
    auto g = std::make_shared<AnimatorGraph>();
    g->kind = "diver";
    // All three start at 0, which no transition into a move tests for, so the diver idles until
    // one is set.
    g->parameters = {{"m_iJump", AnimatorParameterType::Int, 0},
                     {"m_iRest", AnimatorParameterType::Int, 0},
                     {"m_Get", AnimatorParameterType::Int, 0}};
    g->states = {
        {"idle", 2.0f, true, 1.0f, {}}, {"rest01", 2.0f, false, 1.0f, {}}, {"rest02", 2.5f, false, 1.0f, {}}};
    g->defaultState = "idle";
    // The dive: the splash comes at 0.9 of the jump, well before the 3 s the dive lasts.
    for (int k = 1; k <= 7; ++k) {
        const std::string name = numbered("jump_", k);
        g->states.push_back({name, 1.6f, false, 1.0f, {}});
        // The empty source name ties the entry to no named state; it is the only way into a jump.
        g->transitions.push_back({"", name, {equals("m_iJump", k)}, std::nullopt});
        g->transitions.push_back({name, "idle", {equals("m_iJump", 0)}, std::nullopt});
    }
    for (int k = 1; k <= 4; ++k) {
        const std::string name = numbered("getitem_", k);
        g->states.push_back({name, 1.5f, true, 1.0f, {}});
        g->transitions.push_back({"", name, {equals("m_Get", k)}, std::nullopt});
        g->transitions.push_back({name, "idle", {equals("m_Get", 0)}, std::nullopt});
    }
    g->transitions.push_back({"idle", "rest01", {equals("m_iRest", 1)}, std::nullopt});
    g->transitions.push_back({"idle", "rest02", {equals("m_iRest", 2)}, std::nullopt});
    for (const char* rest : {"rest01", "rest02"}) {
        g->transitions.push_back({rest, "idle", {equals("m_iRest", 0)}, std::nullopt});
        // No condition here, so the rest ends even if m_iRest is never reset; while it stays at 1,
        // idle's own transition to rest01 matches again.
        g->transitions.push_back({rest, "idle", {}, 1.0f});
    }
    return g;
}

void registerModelGraphs(engine::Scene& scene) {
    scene.registerAnimatorGraph(diverAnimatorGraph());
}

} // namespace hs
