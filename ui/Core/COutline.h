#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Console.h"
#include "engine/ui/Shadow.h"

// The engine's outline repeated `pxNum` passes over the mesh the pass before left, so a thin
// outline thickens: each pass multiplies the vertex count by five.
class COutline : public engine::Outline {
public:
    // Passes run at most this many times: five times the vertices per pass grows fast (4 passes
    // already make 625 times the mesh), and the count comes from scripts.
    static constexpr int32_t MAX_PASSES = 4;

    // A stack of spare instances of T, made by T's default constructor when none is spare. The pool
    // owns every instance it made; Release takes only instances it handed out.
    template <class T>
    class OPool {
    public:
        using Action = std::function<void(T&)>;

        explicit OPool(Action actionOnGet = nullptr, Action actionOnRelease = nullptr)
            : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

        int32_t countAll() const { return static_cast<int32_t>(_made.size()); }
        int32_t countInactive() const { return static_cast<int32_t>(m_Stack.size()); }
        int32_t countActive() const { return countAll() - countInactive(); }

        T* Get() {
            T* element;
            if (m_Stack.empty()) {
                element = _made.emplace_back(std::make_unique<T>()).get();
            } else {
                element = m_Stack.back();
                m_Stack.pop_back();
            }
            if (m_ActionOnGet) m_ActionOnGet(*element);
            return element;
        }

        // An element already spare (anywhere in the stack) is refused with an error: pushed
        // twice, it would go out to two users.
        void Release(T* element) {
            if (!element) return;
            if (std::find(m_Stack.begin(), m_Stack.end(), element) != m_Stack.end()) {
                engine::Console::Error("Internal error. Trying to destroy object that is already released to pool.");
                return;
            }
            if (m_ActionOnRelease) m_ActionOnRelease(*element);
            m_Stack.push_back(element);
        }

    private:
        std::vector<T*> m_Stack;
        Action m_ActionOnGet;
        Action m_ActionOnRelease;
        std::vector<std::unique_ptr<T>> _made;
    };

    // One process-wide pool of lists, each emptied (its capacity kept) when it comes back.
    template <class T>
    class LPool {
    public:
        static std::vector<T>* Get() { return s_ListPool.Get(); }
        static void Release(std::vector<T>* list) { s_ListPool.Release(list); }
        static OPool<std::vector<T>>& Pool() { return s_ListPool; }

    private:
        static inline OPool<std::vector<T>> s_ListPool{nullptr, [](std::vector<T>& list) { list.clear(); }};
    };

    // The number of passes: 0 leaves the mesh, a negative count is 0, more than MAX_PASSES is
    // MAX_PASSES with one warning naming the object.
    int32_t pxNum = 1;

    void ModifyMesh(engine::VertexHelper& vh) override;

private:
    int32_t Passes();

    // The count last warned about, so a steady over-large count warns once.
    int32_t _warnedPxNum = 0;
};
