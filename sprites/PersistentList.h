#pragma once

#include "platform/classes/List.h"
#include "platform/classes/Persistent.h"

// The kit's owning list: every object in FList belongs to the list and is
// freed by Clear. A descendant that overrides Clear must call it from its own
// destructor too, since by the time this destructor runs the descendant's
// part is gone and only this Clear can run.
class TPersistentList : public TPersistent {
public:
    KV_CLASS_NAME(TPersistentList)

    TPersistentList() = default;
    ~TPersistentList() override;
    TPersistentList(const TPersistentList&) = delete;
    TPersistentList& operator=(const TPersistentList&) = delete;

    int Count() const { return FList.Count(); }
    // Frees every item, index 0 first, then empties the list.
    virtual void Clear();

protected:
    // Takes ownership of Item and returns its index.
    int AddItem(TObject* item) { return FList.Add(item); }
    // Raises EListError for an index outside 0 .. Count - 1.
    TObject* Item(int index) const { return static_cast<TObject*>(FList.Items(index)); }

    // Holds TObject pointers only: Clear deletes through TObject.
    TList FList;
};
