/*
 * Checks the pool that hands out weak handles to objects it does not own. A handle names a pool, a
 * slot and a serial, and it resolves only while the pool still holds that same serial in that
 * slot. Releasing a handle frees the slot for reuse under a new serial, which is how older handles
 * to it go stale. Handles to display instances can also be cast by kind and asked for named
 * children, and a failed request gives an empty handle.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/HandleInstance.h"

namespace KavellEngine {

// Sets the pool's next serial directly, so that the wrap-around test need not allocate four
// billion handles first.
struct HandlePoolTestAccess {
    static void SetNextSerial(HandlePool& pool, uint32_t serial) { pool.m_NextSerial = serial; }
};

} // namespace KavellEngine

using namespace KavellEngine;

namespace {

// A display instance with named children, enough for the casts and the child lookup.
class FakeInstance : public IHandleInstance {
public:
    explicit FakeInstance(int32_t kind) : m_Kind(kind) {}
    int32_t GetKind() const override { return m_Kind; }
    WeakHandle FindChildByPath(const String& path) const override
    {
        // The whole path is one key: a dot in it has no meaning here, and a path that is not in
        // the map gives an empty handle.
        const auto found = children.find(path);
        return found != children.end() ? found->second : WeakHandle();
    }

    std::map<String, WeakHandle> children;

private:
    int32_t m_Kind;
};

} // namespace

TEST(HandlePoolTest, ReleasedSlotIsReusedWithANewSerial)
{
    HandlePool pool;
    int object = 0;
    const WeakHandle first = pool.Allocate(&object, kSlotTimer);
    EXPECT_EQ(first.GetSlotIndex(), 0u);
    EXPECT_EQ(first.GetSerial(), 1u);
    EXPECT_EQ(first.Get(), &object);
    // Release is called on a const handle and leaves its slot index and serial as they were. The
    // handle turns invalid because the pool no longer holds its serial.
    first.Release(pool);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.Get(), nullptr);

    int other = 0;
    // The slot is the same as before, but the serial goes from 1 to 2. That difference alone keeps
    // the first handle from resolving to the new object.
    const WeakHandle second = pool.Allocate(&other, kSlotTimer);
    EXPECT_EQ(second.GetSlotIndex(), 0u);
    EXPECT_EQ(second.GetSerial(), 2u);
    EXPECT_TRUE(second.IsValid());
    EXPECT_FALSE(first.IsValid());
    EXPECT_NE(first, second);
    EXPECT_EQ(second.GetAs<int>(), &other);
}

TEST(HandlePoolTest, ReleasingTwiceOrAStaleHandleChangesNothing)
{
    HandlePool pool;
    int a = 0, b = 0;
    const WeakHandle first = pool.Allocate(&a, kSlotTimer);
    first.Release(pool);
    // The slot is already free. Pushing its index onto the free stack again would later give one
    // slot to two objects.
    first.Release(pool);
    const WeakHandle reused = pool.Allocate(&b, kSlotTimer);
    first.Release(pool); // stale now: must not free the slot that was given again
    EXPECT_TRUE(reused.IsValid());
    // An empty handle has no slot to free, so releasing it is harmless to slot 0, which is in use.
    WeakHandle().Release(pool);
    EXPECT_TRUE(reused.IsValid());

    // The free stack held index 0 once only: the next slot is a new one.
    const WeakHandle next = pool.Allocate(&a, kSlotTimer);
    EXPECT_EQ(next.GetSlotIndex(), 1u);
}

TEST(HandlePoolTest, ReleaseOnlyFreesSlotsOfItsOwnPool)
{
    HandlePool one, two;
    int a = 0, b = 0;
    const WeakHandle inOne = one.Allocate(&a, kSlotTimer);
    const WeakHandle inTwo = two.Allocate(&b, kSlotTimer);
    // Both pools gave slot 0 and serial 1, so only the pool id tells the two handles apart.
    // Without that check, the release below would free the other pool's object.
    ASSERT_EQ(inOne.GetSerial(), inTwo.GetSerial());
    inOne.Release(two);
    EXPECT_TRUE(inOne.IsValid());
    EXPECT_TRUE(inTwo.IsValid());
    EXPECT_EQ(two.Get(inOne), nullptr);
}

TEST(HandlePoolTest, FreedIndexesAreReusedLastInFirstOut)
{
    HandlePool pool;
    int objects[3] = {};
    WeakHandle handles[3];
    for (int i = 0; i < 3; ++i) {
        handles[i] = pool.Allocate(&objects[i], kSlotTimer);
    }
    // Index 0 is freed first and index 2 second, so 2 comes back first and then 0. The slot count
    // stays at 3 because no new slot is needed.
    handles[0].Release(pool);
    handles[2].Release(pool);
    EXPECT_EQ(pool.Allocate(&objects[0], kSlotTimer).GetSlotIndex(), 2u);
    EXPECT_EQ(pool.Allocate(&objects[0], kSlotTimer).GetSlotIndex(), 0u);
    EXPECT_EQ(pool.GetSlotCount(), 3u);
}

TEST(HandlePoolTest, TableStartsAtSixteenSlotsAndDoubles)
{
    HandlePool pool;
    EXPECT_EQ(pool.GetCapacity(), 0u);
    int objects[33] = {};
    WeakHandle handles[33];
    for (int i = 0; i < 16; ++i) {
        handles[i] = pool.Allocate(&objects[i], kSlotTimer);
    }
    EXPECT_EQ(pool.GetCapacity(), 16u);
    // The 17th handle no longer fits in 16 slots and doubles the table to 32; the 33rd doubles it
    // again to 64. The slot count follows the slots handed out, not the capacity.
    handles[16] = pool.Allocate(&objects[16], kSlotTimer);
    EXPECT_EQ(pool.GetCapacity(), 32u);
    EXPECT_EQ(pool.GetSlotCount(), 17u);
    for (int i = 17; i < 33; ++i) {
        handles[i] = pool.Allocate(&objects[i], kSlotTimer);
    }
    EXPECT_EQ(pool.GetCapacity(), 64u);
    // Handles given out before the table grew must still resolve, so they cannot depend on where
    // the slots lie in memory.
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(handles[i].Get(), &objects[i]);
    }
}

TEST(HandlePoolTest, HandleThatOutlivesItsPoolFails)
{
    auto pool = std::make_unique<HandlePool>();
    FakeInstance movie(kKindMovie);
    // The third argument gives the pool the object's instance interface, which the casts and the
    // child lookup need. Plain objects such as timers are allocated without it.
    const WeakHandle handle = pool->Allocate(&movie, kSlotDisplayInstance, &movie);
    // From here on the handle refers to a pool that is gone, so every request on it has to fail
    // without reading the pool's freed memory.
    pool.reset();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(handle.AsMovie(), WeakHandle());
    EXPECT_EQ(handle.FindChild(u"a"), WeakHandle());

    // A new pool, perhaps at the same address, with the same slot and serial, is not the old one.
    auto next = std::make_unique<HandlePool>();
    int object = 0;
    const WeakHandle fresh = next->Allocate(&object, kSlotTimer);
    // Slot and serial are equal on purpose: if they differed, the checks below would pass even if
    // the pool's identity were ignored.
    ASSERT_EQ(fresh.GetSerial(), handle.GetSerial());
    ASSERT_EQ(fresh.GetSlotIndex(), handle.GetSlotIndex());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Get(), nullptr);
    handle.Release(*next);
    EXPECT_TRUE(fresh.IsValid());
}

TEST(HandlePoolTest, InitForgetsEveryHandle)
{
    HandlePool pool;
    int object = 0;
    const WeakHandle before = pool.Allocate(&object, kSlotTimer);
    // Serials start again at 1 after Init, so both handles carry slot 0 and serial 1. The earlier
    // one still has to be refused, which needs a pool identity that changes with Init.
    pool.Init();
    EXPECT_EQ(pool.GetCapacity(), 0u);
    const WeakHandle after = pool.Allocate(&object, kSlotTimer);
    EXPECT_EQ(after.GetSerial(), 1u);
    EXPECT_FALSE(before.IsValid());
    EXPECT_TRUE(after.IsValid());
}

TEST(HandlePoolTest, WrappedSerialSkipsZero)
{
    HandlePool pool;
    HandlePoolTestAccess::SetNextSerial(pool, UINT32_MAX);
    int object = 0;
    const WeakHandle last = pool.Allocate(&object, kSlotTimer);
    // Serial 0 belongs to the empty handle, so the counter goes from 4294967295 straight to 1.
    // Handing out 0 would make a live handle look empty.
    const WeakHandle wrapped = pool.Allocate(&object, kSlotTimer);
    EXPECT_EQ(last.GetSerial(), UINT32_MAX);
    EXPECT_EQ(wrapped.GetSerial(), 1u);
    EXPECT_TRUE(last.IsValid());
    EXPECT_TRUE(wrapped.IsValid());
}

TEST(HandlePoolTest, EmptyHandleNeverResolves)
{
    const WeakHandle empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(empty.GetSerial(), 0u);
    EXPECT_EQ(empty.GetPoolId(), 0u);
    HandlePool pool;
    // Even a pool without slots has to refuse slot 0 with serial 0, the values an empty handle
    // carries.
    EXPECT_FALSE(pool.IsCurrent(0, 0));
    EXPECT_EQ(pool.FindByPointer(nullptr), WeakHandle());
}

TEST(HandlePoolTest, FindByPointerTakesTheFirstUsedSlot)
{
    HandlePool pool;
    int shared = 0, other = 0;
    const WeakHandle a = pool.Allocate(&other, kSlotTimer);
    const WeakHandle b = pool.Allocate(&shared, kSlotTimer);
    // Two slots now hold the same pointer. The general search returns the lower slot, while the
    // channel search passes over slots of other types and so finds this one.
    const WeakHandle c = pool.Allocate(&shared, kSlotSoundChannel);
    EXPECT_EQ(pool.FindByPointer(&shared), b);
    EXPECT_EQ(pool.FindChannelHandle(&shared), c);
    EXPECT_EQ(pool.FindChannelHandle(&other), WeakHandle());
    // Freed slots no longer count in the search, so the next holder of the pointer is found; once
    // that is released too, the result is empty.
    b.Release(pool);
    EXPECT_EQ(pool.FindByPointer(&shared), c);
    c.Release(pool);
    EXPECT_EQ(pool.FindByPointer(&shared), WeakHandle());
    EXPECT_EQ(pool.FindByPointer(&other), a);
}

TEST(HandlePoolTest, KindCastsGiveTheHandleOrEmpty)
{
    HandlePool pool;
    FakeInstance movie(kKindMovie), image(kKindImage), text(kKindText), effect(kKindEffect);
    const WeakHandle movieHandle = pool.Allocate(&movie, kSlotDisplayInstance, &movie);
    const WeakHandle imageHandle = pool.Allocate(&image, kSlotDisplayInstance, &image);
    const WeakHandle textHandle = pool.Allocate(&text, kSlotDisplayInstance, &text);
    const WeakHandle effectHandle = pool.Allocate(&effect, kSlotDisplayInstance, &effect);
    int timer = 0;
    const WeakHandle timerHandle = pool.Allocate(&timer, kSlotTimer);

    EXPECT_EQ(movieHandle.AsImage(), WeakHandle());
    EXPECT_EQ(imageHandle.AsImage(), imageHandle);
    EXPECT_EQ(movieHandle.AsMovie(), movieHandle);
    EXPECT_EQ(textHandle.AsText(), textHandle);
    EXPECT_EQ(textHandle.AsEffect(), WeakHandle());
    EXPECT_EQ(effectHandle.AsEffect(), effectHandle);
    EXPECT_EQ(timerHandle.AsMovie(), WeakHandle()); // not a display instance

    // CastToKind leaves its output alone when the kind differs.
    WeakHandle out = textHandle;
    EXPECT_FALSE(movieHandle.CastToKind(kKindImage, out));
    EXPECT_EQ(out, textHandle);
    EXPECT_TRUE(imageHandle.CastToKind(kKindImage, out));
    EXPECT_EQ(out, imageHandle);

    // A cast checks validity as well as kind: the object still exists and is still an image, but
    // its slot has been given up.
    imageHandle.Release(pool);
    EXPECT_EQ(imageHandle.AsImage(), WeakHandle());
}

TEST(HandlePoolTest, FindChildAsksOnlyMovies)
{
    HandlePool pool;
    FakeInstance movie(kKindMovie), image(kKindImage);
    const WeakHandle movieHandle = pool.Allocate(&movie, kSlotDisplayInstance, &movie);
    const WeakHandle imageHandle = pool.Allocate(&image, kSlotDisplayInstance, &image);
    movie.children[u"panel.okButton"] = imageHandle;
    // The image holds the same path in its own map, so the empty result below can come only from
    // the kind check, not from a missing child.
    image.children[u"panel.okButton"] = movieHandle;

    EXPECT_EQ(movieHandle.FindChild(u"panel.okButton"), imageHandle);
    EXPECT_EQ(movieHandle.GetChild(u"panel.okButton"), imageHandle);
    EXPECT_EQ(movieHandle.FindChild(u"missing"), WeakHandle());
    // A null name counts as no child instead of being read as a string.
    EXPECT_EQ(movieHandle.GetChild(nullptr), WeakHandle());
    EXPECT_EQ(imageHandle.FindChild(u"panel.okButton"), WeakHandle());
}
