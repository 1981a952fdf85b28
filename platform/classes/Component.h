#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/classes/Persistent.h"

class THandlerTable;

enum class TComponentStateFlag : std::uint8_t { csLoading = 1, csDesigning = 2, csDestroying = 4 };

enum class TOperation { opInsert, opRemove };

// A persistent object with an owner, a name and a tag. An owner frees the
// components it owns when it is destroyed, last created first; a component
// freed earlier leaves its owner's list. Components that hold references to
// others they do not own ask for FreeNotification (or, for components of
// their own owner, ListenToSiblings) and drop the reference in
// Notification(opRemove), so no reference outlives its target. Insertion,
// lookup by name and removal of the last component take constant time, so
// a form of many components loads and frees in time linear in their number.
class TComponent : public TPersistent {
public:
    KV_CLASS_NAME(TComponent)
    KV_PUBLISHED

    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // The owned component at Index; EListError outside 0 .. ComponentCount - 1.
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name (ASCII case ignored), or nullptr.
    TComponent* FindComponent(const std::string& name) const;

    const std::string& Name() const { return name_; }
    // Empty, or an identifier unique among the owner's components; otherwise
    // EComponentError.
    virtual void SetName(const std::string& name);
    std::int32_t Tag() const { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }

    bool HasState(TComponentStateFlag flag) const { return (state_ & static_cast<std::uint8_t>(flag)) != 0; }
    bool Loading() const { return HasState(TComponentStateFlag::csLoading); }
    bool Designing() const { return HasState(TComponentStateFlag::csDesigning); }
    // Marks this component, and every component it owns, as edited by a form
    // designer. Components inserted later into a designing owner design too.
    void SetDesigning(bool value);
    // Called by the form reader around reading this component.
    void BeginLoading() { SetState(TComponentStateFlag::csLoading, true); }
    void EndLoading() { SetState(TComponentStateFlag::csLoading, false); }
    // Runs after a form has been read completely, references included. The
    // default ends the loading state; overrides call it first.
    virtual void Loaded();

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last first, each after its
    // BeforeDestruction. A derived class whose owned components depend on its
    // own parts calls this in its destructor, before those parts are gone.
    void DestroyComponents();
    // Runs just before the component is freed by its owner, while it is still
    // whole (a destructor runs when the derived parts are already gone). The
    // default does nothing.
    virtual void BeforeDestruction() {}

    // Asks for a Notification(this, opRemove) to Other when this component is
    // freed, and the reverse.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    // The component a form file nests this one in (a control's parent);
    // nullptr means the form itself. Used by the form reader and writer.
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}

    // The handlers this component offers to the form files it is the root of.
    virtual const THandlerTable& Handlers() const;

    // Where a form designer shows a non-visual component's icon. It is stored
    // with the form as "Left" and "Top" when not zero and means nothing at run
    // time; controls publish their own Left and Top, which take precedence.
    std::int32_t DesignLeft() const { return designLeft_; }
    std::int32_t DesignTop() const { return designTop_; }
    void SetDesignPosition(std::int32_t left, std::int32_t top)
    {
        designLeft_ = left;
        designTop_ = top;
    }
    void DefineProperties(TFiler& filer) override;

protected:
    // Told when Component is inserted into or removed from this component's
    // owner, or freed after a FreeNotification. Overrides call the base.
    virtual void Notification(TComponent* component, TOperation operation);
    // From now on this component is told of every insertion into and removal
    // from its owner (and passes that on to its own listeners). Only
    // components that ask are told, so that an owner of many components does
    // not call each of them for every change.
    void ListenToSiblings();
    void SetState(TComponentStateFlag flag, bool on);

private:
    TComponent* owner_ = nullptr;
    static std::string NameKey(const std::string& name);

    std::vector<TComponent*> components_;
    // The owned components by name, upper-cased in ASCII as names compare.
    std::unordered_map<std::string, TComponent*> names_;
    // The owned components that listen to their siblings, in insertion order.
    std::vector<TComponent*> listeners_;
    bool listening_ = false;
    std::vector<TComponent*> freeNotifies_;
    std::string name_;
    std::int32_t tag_ = 0;
    std::int32_t designLeft_ = 0;
    std::int32_t designTop_ = 0;
    std::uint8_t state_ = 0;
};
