#pragma once

#include <vector>

#include "platform/classes/Persistent.h"

// A list of untyped pointers that it does not own. Every index outside
// 0 .. Count - 1 (0 .. Count for Insert) raises EListError
// "List index out of bounds" and leaves the list unchanged.
class TList : public TObject {
public:
    KV_CLASS_NAME(TList)

    int Count() const { return static_cast<int>(items_.size()); }
    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    // The index of the first occurrence of Item, or -1.
    int IndexOf(const void* item) const;
    // Deletes the first occurrence of Item and returns its former index, or -1.
    int Remove(const void* item);
    void Clear() { items_.clear(); }

private:
    void Check(int index, int limit) const;

    std::vector<void*> items_;
};
