#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Platform::Gfx {

// Base of the device's objects. An object starts with one reference, owned by whoever made it;
// AddRef takes another and Release drops one, deleting the object with the last. Everything
// that hands out an object (Get... calls) and everything that keeps one (a texture set on the
// device) takes its own reference.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    uint32_t AddRef() { return ++m_References; }
    uint32_t Release()
    {
        const uint32_t left = --m_References;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    uint32_t ReferenceCount() const { return m_References; }

protected:
    virtual ~RefCounted() = default;

private:
    uint32_t m_References = 1;
};

// Holds one reference to an object for its lifetime.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes over a reference the caller already owns (what a Create... or Get... call gave).
    static Ref Adopt(T* object)
    {
        Ref ref;
        ref.m_Object = object;
        return ref;
    }
    // Takes a reference of its own.
    static Ref Share(T* object)
    {
        if (object) {
            object->AddRef();
        }
        return Adopt(object);
    }
    Ref(const Ref& other) : m_Object(other.m_Object)
    {
        if (m_Object) {
            m_Object->AddRef();
        }
    }
    Ref(Ref&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }
    ~Ref()
    {
        if (m_Object) {
            m_Object->Release();
        }
    }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    // For Create... and Get... calls that write a new reference: releases the held one first.
    T** Receive()
    {
        *this = nullptr;
        return &m_Object;
    }
    // Gives the held reference to the caller.
    T* Detach() { return std::exchange(m_Object, nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_Object == b.m_Object; }
    friend bool operator==(const Ref& a, const T* b) { return a.m_Object == b; }

private:
    T* m_Object = nullptr;
};

} // namespace Platform::Gfx
