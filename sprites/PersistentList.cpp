/*
 * Frees owned items by deleting each through TObject, then empties FList.
 */
#include "sprites/PersistentList.h"

TPersistentList::~TPersistentList()
{
    TPersistentList::Clear();
}

void TPersistentList::Clear()
{
    for (int i = 0; i < FList.Count(); ++i)
        delete Item(i);
    FList.Clear();
}
