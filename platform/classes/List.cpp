/*
 * Implements the bounds-checked pointer list over a vector. Every indexed operation calls Check
 * first, so a bad index throws before anything changes. IndexOf and Remove compare pointers only.
 */
#include "platform/classes/List.h"

#include <algorithm>

#include "platform/classes/Exceptions.h"

void TList::Check(int index, int limit) const
{
    // Limit is exclusive. Insert passes Count + 1 so that index Count, which appends, is accepted.
    if (index < 0 || index >= limit)
        throw EListError();
}

void* TList::Items(int index) const
{
    Check(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

void TList::SetItems(int index, void* item)
{
    Check(index, Count());
    items_[static_cast<std::size_t>(index)] = item;
}

int TList::Add(void* item)
{
    items_.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    Check(index, Count() + 1);
    items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index)
{
    Check(index, Count());
    items_.erase(items_.begin() + index);
}

void TList::Exchange(int index1, int index2)
{
    Check(index1, Count());
    Check(index2, Count());
    std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex)
{
    Check(curIndex, Count());
    // newIndex is checked against the count before the erase, and the insert then happens on a
    // list one shorter, so Count - 1 is still a valid place. Example: Move(0, 2) on [a, b, c]
    // erases to [b, c] and inserts at 2, giving [b, c, a].
    Check(newIndex, Count());
    void* item = items_[static_cast<std::size_t>(curIndex)];
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, item);
}

int TList::IndexOf(const void* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TList::Remove(const void* item)
{
    // A pointer held more than once loses only its first occurrence.
    const int index = IndexOf(item);
    if (index >= 0)
        items_.erase(items_.begin() + index);
    return index;
}
