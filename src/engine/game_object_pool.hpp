#pragma once
// A pool of short-lived scene objects: made in batches, handed out last in, first out.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hs::engine {

// The owner creates the pool once with a batch size and a factory (which makes one
// inactive object), takes objects with pop() and returns them with push() after
// deactivating them. The pool never shrinks and keeps no list of what it handed out;
// pushing an object twice is the owner's mistake and is not checked.
template <class T> class GameObjectPool {
public:
    GameObjectPool(std::int16_t count, std::function<T()> fn) : count(count), create_fn(std::move(fn)) {
        objects.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
        makeBatch(count > 0 ? count : 0);
    }

    T pop() {
        // A batch of at least one, so that pop() always has something to hand out.
        if (objects.empty())
            makeBatch(count > 0 ? count : 1);
        T top = std::move(objects.back());
        objects.pop_back();
        return top;
    }

    void push(T obj) { objects.push_back(std::move(obj)); }

    std::size_t idleCount() const { return objects.size(); }

    // Batch size: made at construction and each time pop() finds the pool empty.
    std::int16_t count;
    std::function<T()> create_fn;
    // Idle objects; the back is the top of the stack.
    std::vector<T> objects;

private:
    void makeBatch(int n) {
        for (int i = 0; i < n; ++i)
            objects.push_back(create_fn());
    }
};

} // namespace hs::engine
