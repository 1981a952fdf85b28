/*
 * Exercises TList, a list of untyped pointers: its order under edits, and range checks that throw
 * EListError and leave the contents unchanged.
 */
#include "platform/classes/List.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/classes/Exceptions.h"

namespace {
// Only their addresses are used, as three distinct pointers.
int a, b, c;

std::vector<void*> Contents(const TList& list)
{
    std::vector<void*> v;
    for (int i = 0; i < list.Count(); ++i)
        v.push_back(list.Items(i));
    return v;
}
} // namespace

TEST(ListTest, EditsKeepOrder)
{
    TList list;
    // Add returns the new index; Insert(1) places b between a and c, giving a, b, c, a.
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&c), 1);
    list.Insert(1, &b);
    list.Add(&a);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&a, &b, &c, &a}));
    EXPECT_EQ(list.IndexOf(&a), 0);
    // Remove deletes the first match and returns its index, or -1 when absent. Exchange(0, 2) then
    // turns b, c, a into a, c, b.
    EXPECT_EQ(list.Remove(&a), 0);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&b, &c, &a}));
    EXPECT_EQ(list.Remove(&list), -1);
    list.Exchange(0, 2);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&a, &c, &b}));
    list.Delete(1);
    // Inserting at index Count appends, while Insert(3) on the two-item list below is refused.
    list.Insert(2, &c);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&a, &b, &c}));
    list.Move(0, 2);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&b, &c, &a}));
    EXPECT_EQ(list.IndexOf(nullptr), -1);
}

TEST(ListTest, IndexOutOfRangeRaisesAndChangesNothing)
{
    TList list;
    list.Add(&a);
    list.Add(&b);
    const std::function<void()> bad[] = {
        [&] { list.Items(2); },     [&] { list.Items(-1); },      [&] { list.SetItems(2, &c); },
        [&] { list.Insert(3, &c); }, [&] { list.Insert(-1, &c); }, [&] { list.Delete(2); },
        [&] { list.Exchange(0, 2); }, [&] { list.Exchange(-1, 0); }, [&] { list.Move(0, 5); },
    };
    for (const auto& op : bad) {
        try {
            op();
            ADD_FAILURE() << "expected EListError";
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), "List index out of bounds");
        }
    }
    EXPECT_EQ(Contents(list), (std::vector<void*>{&a, &b}));
    list.Clear();
    EXPECT_THROW(list.First(), EListError);
    EXPECT_THROW(list.Last(), EListError);
}
