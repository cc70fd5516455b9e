/*
 * Checks the ring buffer in its two modes: constructed with a capacity it drops elements at the
 * far end when full, and without one it grows. The contents are read back with ToArray, which
 * gives logical order wherever the elements lie in storage. Further tests cover indexing from both
 * ends, insertion and removal in the middle, range checks and the release of removed elements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/error.h"
#include "toolkit/core/collections/ring_buffer.h"

namespace Zelk::ToolKit {
namespace {

using Items = std::vector<int>;

RingBuffer<int> Of(const Items& items) { return RingBuffer<int>(items); }

TEST(RingBufferTest, AFixedSizeDropsTheFarEnd) {
    RingBuffer<int> buffer(3);
    for (int i = 1; i <= 4; ++i) buffer.AddLast(i);
    EXPECT_EQ(buffer.ToArray(), (Items{2, 3, 4}));
    EXPECT_EQ(buffer.Capacity(), 3);
    // The buffer is full, so adding at the front pushes out the last element, 4.
    buffer.AddFirst(0);
    EXPECT_EQ(buffer.ToArray(), (Items{0, 2, 3}));

    buffer.Clear();
    for (int i = 1; i <= 5; ++i) buffer.AddLast(i);
    EXPECT_EQ(buffer.ToArray(), (Items{3, 4, 5}));

    RingBuffer<int> eight(8);
    for (int i = 0; i < 5; ++i) eight.Add(i);
    // A capacity below the count neither drops elements nor shrinks the storage. The buffer does
    // stop being fixed, though: 5 plus 7 more elements give 12, past the 8 it had.
    eight.SetCapacity(2);
    EXPECT_EQ(eight.Count(), 5);
    EXPECT_EQ(eight.Capacity(), 8);
    for (int i = 5; i < 12; ++i) eight.Add(i);
    EXPECT_EQ(eight.Count(), 12);
}

TEST(RingBufferTest, AGrowableBufferDoublesFromFour) {
    RingBuffer<int> buffer;
    EXPECT_EQ(buffer.Capacity(), 0);
    buffer.AddLast(1);
    EXPECT_EQ(buffer.Capacity(), 4);
    for (int i = 2; i <= 5; ++i) buffer.AddLast(i);
    EXPECT_EQ(buffer.Capacity(), 8);
    // Five elements do not fit into 4, so the capacity stays at 8. Once a single one is left,
    // trimming goes down to 4.
    buffer.TrimExcess();
    EXPECT_EQ(buffer.Capacity(), 8);
    buffer.RemoveFirst(4);
    buffer.TrimExcess();
    EXPECT_EQ(buffer.Capacity(), 4);
    EXPECT_EQ(buffer.ToArray(), (Items{5}));
}

TEST(RingBufferTest, IndicesCountFromEitherEnd) {
    RingBuffer<int> buffer = Of({1, 2, 3});
    EXPECT_EQ(buffer[-1], 3);
    EXPECT_EQ(buffer[-3], 1);
    // The nearest invalid indices on each side: for three elements the valid range is -3 to 2.
    for (int bad : {3, -4}) {
        try {
            (void)buffer[bad];
            FAIL();
        } catch (const RangeError& error) {
            EXPECT_STREQ(error.what(), "Index is out of range");
        }
    }
    RingBuffer<int> empty;
    EXPECT_THROW((void)empty.First(), InvalidOperationError);
    EXPECT_THROW(empty.PopLast(), InvalidOperationError);
}

TEST(RingBufferTest, InsertionAndRemovalMoveTheShorterSide) {
    struct Case {
        Items before;
        int index;
        Items after;
    };
    // Index -1 inserts before the last element, while an index equal to the count appends. In the
    // six-element cases, 2 lies nearer the front and 4 nearer the back, so shifting is tried on
    // both sides.
    for (const Case& c : {Case{{1, 2, 3}, -1, {1, 2, 9, 3}}, Case{{1, 2, 3}, 3, {1, 2, 3, 9}},
                          Case{{1, 2, 3, 4, 5, 6}, 2, {1, 2, 9, 3, 4, 5, 6}},
                          Case{{1, 2, 3, 4, 5, 6}, 4, {1, 2, 3, 4, 9, 5, 6}}, Case{{}, 0, {9}}}) {
        RingBuffer<int> buffer = Of(c.before);
        buffer.Insert(c.index, 9);
        EXPECT_EQ(buffer.ToArray(), c.after) << c.index;
    }
    for (const auto& [index, after] : {std::pair(1, Items{1, 3, 4, 5, 6}),
                                       {4, Items{1, 2, 3, 4, 6}},
                                       {0, Items{2, 3, 4, 5, 6}},
                                       {-1, Items{1, 2, 3, 4, 5}}}) {
        RingBuffer<int> buffer = Of({1, 2, 3, 4, 5, 6});
        buffer.RemoveAt(index);
        EXPECT_EQ(buffer.ToArray(), after) << index;
    }
    RingBuffer<int> buffer = Of({1, 2, 3});
    EXPECT_THROW(buffer.Insert(5, 0), RangeError);
    EXPECT_TRUE(buffer.Remove(2));
    EXPECT_FALSE(buffer.Remove(7));
    EXPECT_EQ(buffer.IndexOf(3), 1);
}

TEST(RingBufferTest, WrappedElementsKeepTheirOrder) {
    RingBuffer<int> buffer;
    for (int i = 0; i < 4; ++i) buffer.AddLast(i);
    buffer.PopFirst();
    buffer.PopFirst();
    // The places freed at the front are reused for 4 and 5, so the elements wrap. Adding a fifth
    // then forces growth, which must keep their logical order.
    buffer.AddLast(4);
    buffer.AddLast(5);
    buffer.AddFirst(1);
    EXPECT_EQ(buffer.ToArray(), (Items{1, 2, 3, 4, 5}));
    std::vector<int> copy(7, 0);
    // The second argument is the offset in the destination; a zero stays untouched on either side.
    buffer.CopyTo(copy, 1);
    EXPECT_EQ(copy, (Items{0, 1, 2, 3, 4, 5, 0}));
}

TEST(RingBufferTest, BulkRemovalIsCheckedFirst) {
    RingBuffer<int> buffer = Of({1, 2, 3});
    buffer.RemoveFirst(0);
    // The count is checked before anything is removed, so a failed call leaves the contents whole.
    // A negative count raises a different error type from one that is too large.
    EXPECT_THROW(buffer.RemoveFirst(4), RangeError);
    EXPECT_THROW(buffer.RemoveLast(-1), InvalidOperationError);
    EXPECT_EQ(buffer.ToArray(), (Items{1, 2, 3}));
    buffer.RemoveLast(2);
    EXPECT_EQ(buffer.ToArray(), (Items{1}));
}

TEST(RingBufferTest, EraseModeLetsGoOfRemovedElements) {
    const auto item = std::make_shared<int>(1);
    RingBuffer<std::shared_ptr<int>> erasing;
    erasing.Add(item);
    erasing.Add(item);
    erasing.PopFirst();
    erasing.RemoveLast();
    // Both stored copies are gone, leaving the local pointer as sole owner.
    EXPECT_EQ(item.use_count(), 1);
    RingBuffer<std::shared_ptr<int>> keeping(false);
    keeping.Add(item);
    keeping.RemoveLast();
    // With erasing off, the vacated slot still holds its copy, so the object stays shared after
    // removal.
    EXPECT_EQ(item.use_count(), 2);
}

}  // namespace
}  // namespace Zelk::ToolKit
