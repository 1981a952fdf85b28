/*
 * Implements ownership between components. Each owner keeps its components in a list, in a name
 * map keyed by the ASCII upper-cased name, and in a list of listeners. InsertComponent and
 * RemoveComponent, which the constructor and destructor call, keep all three in step. Free
 * notifications are recorded on both partners, so whichever is destroyed first tells the other.
 * Destruction runs in a set order: mark csDestroying, notify partners, free owned components last
 * first, then leave the owner.
 */
#include "platform/classes/Component.h"

#include <algorithm>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Filer.h"
#include "platform/classes/HandlerTable.h"
#include "platform/classes/PropertyList.h"

namespace {
// A name must start with an ASCII letter or underscore and go on with letters, digits or
// underscores: "Timer1" passes, while "1Timer", "a-b" and any non-ASCII byte fail.
bool IsValidIdent(const std::string& name)
{
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !alpha(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return alpha(c) || digit(c); });
}
} // namespace

// The list is built once, on the first call, on top of the base's list. Name's StoredWhen answers
// false for every component.
const TPropertyList& TComponent::PublishedList()
{
    // The name is stored in the object line of a form file, not as a property.
    static const TPropertyList list(TPersistent::PublishedList(), {
        TPropInfo::String<TComponent>("Name", &TComponent::Name, &TComponent::SetName).StoredWhen(
            [](const TComponent&) { return false; }),
        TPropInfo::Integer<TComponent>("Tag", &TComponent::Tag, &TComponent::SetTag).WithDefault(0),
    });
    return list;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Set first, so that code run by the notifications below can see that this component is going.
    SetState(TComponentStateFlag::csDestroying, true);
    // Each partner is popped and has this taken out of its own list before it is told, so its
    // Notification finds nothing to erase and each partner is told once.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        std::erase(other->freeNotifies_, this);
        other->Notification(this, TOperation::opRemove);
    }
    // Owned components go while this is still whole and owned; leaving the owner then tells the
    // owner's listeners.
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError();
    return components_[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    const auto& siblings = owner_->components_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // rend() - it - 1 turns the reverse iterator into a forward index: with three siblings and
    // this last, it is rbegin, and 3 - 0 - 1 gives 2.
    return it == siblings.rend() ? -1 : static_cast<int>(siblings.rend() - it - 1);
}

std::string TComponent::NameKey(const std::string& name)
{
    // Only a-z is upper-cased, so "btn" and "BTN" share a key while other bytes must match
    // exactly.
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    const auto it = names_.find(NameKey(name));
    return it == names_.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& name)
{
    // Renaming to the same name returns before any check and never throws.
    if (name == name_)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError(FormatMessage("'%s' is not a valid component name", {name}));
    // A change of case only, say "btn" to "Btn", finds this component itself and passes. The old
    // key is erased before the new one is set, so here the same key ends up pointing at this.
    if (owner_) {
        const TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError(FormatMessage("A component named %s already exists", {name}));
        if (!name_.empty())
            owner_->names_.erase(NameKey(name_));
        if (!name.empty())
            owner_->names_[NameKey(name)] = this;
    }
    name_ = name;
}

void TComponent::SetDesigning(bool value)
{
    SetState(TComponentStateFlag::csDesigning, value);
    // Recurses through the whole ownership tree.
    for (TComponent* c : components_)
        c->SetDesigning(value);
}

void TComponent::Loaded()
{
    EndLoading();
}

void TComponent::InsertComponent(TComponent* component)
{
    // A name clash throws before anything moves, so the component stays with its old owner.
    if (!component || component->owner_ == this)
        return;
    if (!component->name_.empty() && FindComponent(component->name_))
        throw EComponentError(FormatMessage("A component named %s already exists", {component->name_}));
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    if (!component->name_.empty())
        names_[NameKey(component->name_)] = component;
    if (component->listening_)
        listeners_.push_back(component);
    component->owner_ = this;
    // Components inserted into a designing owner take on its designing state.
    if (Designing())
        component->SetDesigning(true);
    // Listeners are told only after the component is fully in place.
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->owner_ != this)
        return;
    // Listeners are told while the component is still listed and owned by this.
    Notification(component, TOperation::opRemove);
    // Components mostly leave last first (an owner frees them so), so the
    // search starts at the end.
    const auto it = std::find(components_.rbegin(), components_.rend(), component);
    if (it != components_.rend())
        components_.erase(std::next(it).base());
    if (!component->name_.empty())
        names_.erase(NameKey(component->name_));
    if (component->listening_)
        std::erase(listeners_, component);
    // The component itself is not freed; ownership passes to whoever removed it.
    component->owner_ = nullptr;
}

void TComponent::ListenToSiblings()
{
    if (listening_)
        return;
    // The flag also makes a later InsertComponent into another owner add this to that owner's
    // listeners.
    listening_ = true;
    if (owner_)
        owner_->listeners_.push_back(this);
}

void TComponent::DestroyComponents()
{
    // Each destructor takes its component out of the list.
    while (!components_.empty()) {
        // If the hook freed last, the back has changed and the loop moves on to the new back;
        // otherwise delete runs its destructor, whose RemoveComponent pops it from the list.
        TComponent* last = components_.back();
        last->BeforeDestruction();
        // The hook may have freed it, or others, already.
        if (!components_.empty() && components_.back() == last)
            delete last;
    }
}

void TComponent::FreeNotification(TComponent* other)
{
    if (!other || other == this)
        return;
    // Both sides are recorded with no duplicates, so calling this twice has no further effect.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
    if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this) == other->freeNotifies_.end())
        other->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other)
{
    if (!other)
        return;
    std::erase(freeNotifies_, other);
    std::erase(other->freeNotifies_, this);
}

const THandlerTable& TComponent::Handlers() const
{
    // One shared empty table serves every component that does not override this.
    static const THandlerTable none;
    return none;
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // A freed partner is dropped here, so that this component's destructor does not notify it
    // later.
    if (operation == TOperation::opRemove)
        std::erase(freeNotifies_, component);
    if (listeners_.empty())
        return;
    // Copy: a component told of a removal may free others it owns.
    const std::vector<TComponent*> listeners = listeners_;
    // Skips the component being reported, and any listener that left the live list during an
    // earlier call in this loop.
    for (TComponent* c : listeners)
        if (c != component && std::find(listeners_.begin(), listeners_.end(), c) != listeners_.end())
            c->Notification(component, operation);
}

void TComponent::SetState(TComponentStateFlag flag, bool on)
{
    const auto bit = static_cast<std::uint8_t>(flag);
    // For example, with state 3 (loading and designing), clearing csLoading gives 3 & ~1 = 2.
    state_ = on ? static_cast<std::uint8_t>(state_ | bit) : static_cast<std::uint8_t>(state_ & ~bit);
}

void TComponent::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // Left and Top are flagged as having data only when not zero; the lambdas capture this, so
    // they read and write this component's fields.
    filer.DefineIntegerProperty(
        "Left", [this](std::int32_t v) { designLeft_ = v; }, [this] { return designLeft_; }, designLeft_ != 0);
    filer.DefineIntegerProperty(
        "Top", [this](std::int32_t v) { designTop_ = v; }, [this] { return designTop_; }, designTop_ != 0);
}
