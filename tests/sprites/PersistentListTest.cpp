/*
 * Tests that TPersistentList frees the items added through AddItem. Clear frees them in index
 * order and empties the list, and destruction frees items added afterwards. TTracked records its
 * id in a shared vector when destroyed, so the vector shows the order of freeing.
 */
#include "sprites/PersistentList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TTracked : public TObject {
public:
    TTracked(int id, std::vector<int>& freed) : id_(id), freed_(freed) {}
    ~TTracked() override { freed_.push_back(id_); }

private:
    int id_;
    std::vector<int>& freed_;
};

class TTrackedList : public TPersistentList {
public:
    void Add(TObject* item) { AddItem(item); }
};

} // namespace

TEST(PersistentListTest, ClearFreesItemsFromIndexZeroAndTheDestructorFreesTheRest)
{
    std::vector<int> freed;
    {
        TTrackedList list;
        list.Add(new TTracked(1, freed));
        list.Add(new TTracked(2, freed));
        list.Add(new TTracked(3, freed));
        ASSERT_EQ(list.Count(), 3);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));

        list.Add(new TTracked(4, freed));
    }
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3, 4}));
}
