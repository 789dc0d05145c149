/*
 * Resolves weak handles in two lookups: the pool id indexes a process-wide table of live pools,
 * then the slot index and serial are checked against that pool's own slots. Validity, object
 * access, kind casts and child lookups all rest on this check, so a stale handle yields null,
 * false or the empty handle. Allocate and Release pass slot indexes to each other through a free
 * list, and serial 0 marks a free slot.
 */
#include "engine/core/Handle.h"

#include <cstdlib>

#include "engine/core/HandleInstance.h"

namespace KavellEngine {

namespace {

// Every pool ever made, by id; a pool's entry is cleared when it goes away. Id 0 is no pool.
// Never destroyed, so pools that are static objects may still unregister while the program exits.
std::vector<HandlePool*>& LivePools()
{
    static std::vector<HandlePool*>* pools = new std::vector<HandlePool*>(1, nullptr);
    return *pools;
}

uint32_t RegisterPool(HandlePool* pool)
{
    std::vector<HandlePool*>& pools = LivePools();
    if (pools.size() > UINT32_MAX) {
        std::abort(); // four billion pools: the ids would have to be reused
    }
    // The table never shrinks and index 0 is taken by the initial null entry, so the first pool
    // gets id 1 and the next one id 2, even if the first is gone by then.
    pools.push_back(pool);
    return static_cast<uint32_t>(pools.size() - 1);
}

void UnregisterPool(uint32_t id)
{
    LivePools()[id] = nullptr;
}

} // namespace

HandlePool* WeakHandle::FindPool() const
{
    const std::vector<HandlePool*>& pools = LivePools();
    return m_PoolId < pools.size() ? pools[m_PoolId] : nullptr;
}

bool WeakHandle::IsValid() const
{
    const HandlePool* pool = FindPool();
    return pool && pool->IsCurrent(m_SlotIndex, m_Serial);
}

void* WeakHandle::Get() const
{
    const HandlePool* pool = FindPool();
    return pool ? pool->Get(*this) : nullptr;
}

void WeakHandle::Release(HandlePool& pool) const
{
    pool.Release(*this);
}

IHandleInstance* WeakHandle::GetInstance() const
{
    const HandlePool* pool = FindPool();
    const HandlePool::Slot* slot = pool ? pool->FindSlot(*this) : nullptr;
    // Null also for a current slot that was allocated without an instance, which makes the kind
    // casts and child lookups fail for it.
    return slot ? slot->instance : nullptr;
}

bool WeakHandle::CastToKind(int32_t kind, WeakHandle& out) const
{
    const IHandleInstance* instance = GetInstance();
    if (!instance || instance->GetKind() != kind) {
        return false;
    }
    out = *this;
    return true;
}

WeakHandle WeakHandle::AsMovie() const
{
    WeakHandle out;
    CastToKind(kKindMovie, out);
    return out;
}

WeakHandle WeakHandle::AsImage() const
{
    WeakHandle out;
    CastToKind(kKindImage, out);
    return out;
}

WeakHandle WeakHandle::AsText() const
{
    WeakHandle out;
    CastToKind(kKindText, out);
    return out;
}

WeakHandle WeakHandle::AsEffect() const
{
    WeakHandle out;
    CastToKind(kKindEffect, out);
    return out;
}

WeakHandle WeakHandle::FindChild(const String& path) const
{
    const IHandleInstance* instance = GetInstance();
    if (!instance || instance->GetKind() != kKindMovie) {
        return WeakHandle();
    }
    return instance->FindChildByPath(path);
}

WeakHandle WeakHandle::GetChild(const char16_t* path) const
{
    return FindChild(path ? String(path) : String());
}

HandlePool::HandlePool()
{
    Init();
}

HandlePool::~HandlePool()
{
    UnregisterPool(m_Id);
}

void HandlePool::Init()
{
    if (m_Id != 0) {
        UnregisterPool(m_Id);
    }
    // The fresh id is what makes older handles fail: serials start at 1 again below, so under the
    // old id a handle with slot 0 and serial 1 would match the first new allocation.
    m_Id = RegisterPool(this);
    m_Capacity = 0;
    m_Slots = {};
    m_FreeIndexes = {};
    m_NextSerial = 1;
}

WeakHandle HandlePool::Allocate(void* object, uint32_t slotType, IHandleInstance* instance)
{
    if (m_FreeIndexes.empty()) {
        if (m_Slots.size() == m_Capacity) {
            m_Capacity = m_Capacity == 0 ? kInitialCapacity : m_Capacity * 2;
            m_Slots.reserve(m_Capacity);
        }
        m_Slots.emplace_back();
        // A new slot goes through the free list too, so both cases continue by popping an index.
        m_FreeIndexes.push_back(static_cast<uint32_t>(m_Slots.size() - 1));
    }
    const uint32_t index = m_FreeIndexes.back();
    m_FreeIndexes.pop_back();
    const uint32_t serial = m_NextSerial;
    m_NextSerial = m_NextSerial == UINT32_MAX ? 1 : m_NextSerial + 1;
    m_Slots[index] = {serial, object, slotType, instance};
    return WeakHandle(serial, index, m_Id);
}

bool HandlePool::IsCurrent(uint32_t slotIndex, uint32_t serial) const
{
    // Free slots hold serial 0, so without the first test the numbers of an empty handle would
    // match a free slot 0.
    return serial != 0 && slotIndex < m_Slots.size() && m_Slots[slotIndex].serial == serial;
}

const HandlePool::Slot* HandlePool::FindSlot(const WeakHandle& handle) const
{
    if (handle.m_PoolId != m_Id || !IsCurrent(handle.m_SlotIndex, handle.m_Serial)) {
        return nullptr;
    }
    return &m_Slots[handle.m_SlotIndex];
}

void* HandlePool::Get(const WeakHandle& handle) const
{
    const Slot* slot = FindSlot(handle);
    return slot ? slot->object : nullptr;
}

void HandlePool::Release(const WeakHandle& handle)
{
    if (!FindSlot(handle)) {
        return;
    }
    // Clearing the serial makes a second release of the same handle stop at the test above;
    // otherwise the index would be listed twice and two later objects would share a slot.
    m_Slots[handle.m_SlotIndex] = Slot();
    m_FreeIndexes.push_back(handle.m_SlotIndex);
}

WeakHandle HandlePool::Find(const void* object, bool channelsOnly) const
{
    for (uint32_t index = 0; index < m_Slots.size(); ++index) {
        const Slot& slot = m_Slots[index];
        // A free slot has a null object, so the serial test keeps a search for null from returning
        // one.
        if (slot.serial != 0 && slot.object == object && (!channelsOnly || slot.type == kSlotSoundChannel)) {
            return WeakHandle(slot.serial, index, m_Id);
        }
    }
    return WeakHandle();
}

WeakHandle HandlePool::FindByPointer(const void* object) const
{
    return Find(object, false);
}

WeakHandle HandlePool::FindChannelHandle(const void* object) const
{
    return Find(object, true);
}

} // namespace KavellEngine
