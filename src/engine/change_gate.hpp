#pragma once
// Remembers the inputs a derived value (a label's text) was last made from, so that a frame
// makes it again only when they differ: building strings is most of what a HUD label costs.

#include <tuple>

namespace hs::engine {

// Holds the inputs of the last make; the first ask, and any after forget(), is always a change.
template <class... T> class ChangeGate {
public:
    // True (and remembers the inputs) when they differ from the last ones given.
    bool changed(const T&... inputs) {
        if (m_known && m_last == std::tie(inputs...))
            return false;
        m_last = std::tuple<T...>(inputs...);
        m_known = true;
        return true;
    }
    // The next changed() is a change whatever it is given.
    void forget() { m_known = false; }

private:
    std::tuple<T...> m_last{};
    bool m_known = false;
};

} // namespace hs::engine
