#pragma once

namespace KavellEngine {

// One object of a manager class, published in a global pointer by its constructor and cleared
// by its destructor. The engine manager creates and deletes the managers in its fixed orders.
template <typename T>
class Singleton {
public:
    // The cast waits until the object is asked for, when it is fully constructed.
    static T* Get() { return s_Instance ? static_cast<T*>(s_Instance) : nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() { s_Instance = this; }
    ~Singleton()
    {
        if (s_Instance == this) {
            s_Instance = nullptr;
        }
    }

private:
    static inline Singleton* s_Instance = nullptr;
};

} // namespace KavellEngine
