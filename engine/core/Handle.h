#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

class HandlePool;
class IHandleInstance;

// What a pool slot holds.
enum HandleSlotType : uint32_t {
    kSlotFree = 0,
    kSlotDisplayInstance = 1,
    kSlotSoundChannel = 3,
    kSlotTimer = 4,
    kSlotParticleEffect = 5,
};

// Kind tags of display instances, which the typed handle casts compare.
enum InstanceKind : int32_t {
    kKindMovie = 0,
    kKindImage = 1,
    kKindText = 2,
    kKindEffect = 3,
};

// A reference to an object owned elsewhere: a slot of a pool and the serial the slot had when
// the handle was made. It resolves only while the slot still holds that serial and the pool
// still exists; it never keeps the object alive. The empty handle resolves to nothing.
class WeakHandle {
public:
    WeakHandle() = default;

    bool IsValid() const;
    // The object while the handle is valid, else null.
    void* Get() const;
    template <typename T>
    T* GetAs() const
    {
        return static_cast<T*>(Get());
    }

    // Frees the handle's slot in the pool when the handle is current there; a stale, empty or
    // foreign handle changes nothing.
    void Release(HandlePool& pool) const;

    // Casts of display-instance handles by kind tag. CastToKind sets `out` to this handle when
    // it resolves to an instance of that kind and leaves it alone otherwise; the As... casts
    // give this handle or the empty one.
    bool CastToKind(int32_t kind, WeakHandle& out) const;
    WeakHandle AsMovie() const;
    WeakHandle AsImage() const;
    WeakHandle AsText() const;
    WeakHandle AsEffect() const;

    // The child at the dotted path below the movie this handle names; empty for anything else.
    WeakHandle FindChild(const String& path) const;
    WeakHandle GetChild(const char16_t* path) const;

    uint32_t GetSerial() const { return m_Serial; }
    uint32_t GetSlotIndex() const { return m_SlotIndex; }
    uint32_t GetPoolId() const { return m_PoolId; }

    friend bool operator==(const WeakHandle& a, const WeakHandle& b) = default;

private:
    friend class HandlePool;
    WeakHandle(uint32_t serial, uint32_t slotIndex, uint32_t poolId)
        : m_Serial(serial), m_SlotIndex(slotIndex), m_PoolId(poolId)
    {
    }

    HandlePool* FindPool() const;
    IHandleInstance* GetInstance() const;

    uint32_t m_Serial = 0;
    uint32_t m_SlotIndex = 0;
    // Pools are named by an id that is never reused rather than by their address, so a handle
    // that outlives its pool fails instead of reading freed memory.
    uint32_t m_PoolId = 0;
};

// The slot table behind a family of weak handles. Released slots are reused last in, first out;
// serials are not reused within a pool (a serial that wraps skips 0), so an old handle stays
// invalid after its slot is taken again. Main thread only.
class HandlePool {
public:
    // The first table's size; it doubles when full, so filling it costs linear time.
    static constexpr uint32_t kInitialCapacity = 16;

    HandlePool();
    ~HandlePool();
    HandlePool(const HandlePool&) = delete;
    HandlePool& operator=(const HandlePool&) = delete;

    // Back to an empty table; handles made before fail from now on.
    void Init();

    // A display instance also passes itself as the instance the kind casts and child lookups ask.
    WeakHandle Allocate(void* object, uint32_t slotType, IHandleInstance* instance = nullptr);
    bool IsCurrent(uint32_t slotIndex, uint32_t serial) const;
    // The object behind a handle of this pool while it is current, else null.
    void* Get(const WeakHandle& handle) const;

    // The first used slot, in index order, holding the object; the empty handle when none.
    WeakHandle FindByPointer(const void* object) const;
    // The same among sound-channel slots only.
    WeakHandle FindChannelHandle(const void* object) const;

    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_Slots.size()); }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetId() const { return m_Id; }

private:
    friend class WeakHandle;
    friend struct HandlePoolTestAccess;

    struct Slot {
        uint32_t serial = 0; // 0 = free
        void* object = nullptr;
        uint32_t type = kSlotFree;
        IHandleInstance* instance = nullptr;
    };

    const Slot* FindSlot(const WeakHandle& handle) const;
    void Release(const WeakHandle& handle);
    WeakHandle Find(const void* object, bool channelsOnly) const;

    uint32_t m_Id = 0;
    uint32_t m_Capacity = 0;
    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeIndexes;
    uint32_t m_NextSerial = 1;
};

} // namespace KavellEngine
