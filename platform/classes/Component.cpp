#include "platform/classes/Component.h"

#include <algorithm>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Filer.h"
#include "platform/classes/HandlerTable.h"
#include "platform/classes/PropertyList.h"
#include "platform/classes/TextUtil.h"

namespace {
bool IsValidIdent(const std::string& name)
{
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !alpha(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return alpha(c) || digit(c); });
}
} // namespace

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
    SetState(TComponentStateFlag::csDestroying, true);
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        std::erase(other->freeNotifies_, this);
        other->Notification(this, TOperation::opRemove);
    }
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
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name))
            return c;
    return nullptr;
}

void TComponent::SetName(const std::string& name)
{
    if (name == name_)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError(FormatMessage("'%s' is not a valid component name", {name}));
    if (owner_) {
        const TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError(FormatMessage("A component named %s already exists", {name}));
    }
    name_ = name;
}

void TComponent::SetDesigning(bool value)
{
    SetState(TComponentStateFlag::csDesigning, value);
    for (TComponent* c : components_)
        c->SetDesigning(value);
}

void TComponent::Loaded()
{
    EndLoading();
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->owner_ == this)
        return;
    if (!component->name_.empty() && FindComponent(component->name_))
        throw EComponentError(FormatMessage("A component named %s already exists", {component->name_}));
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    if (Designing())
        component->SetDesigning(true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->owner_ != this)
        return;
    Notification(component, TOperation::opRemove);
    std::erase(components_, component);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    // Each destructor takes its component out of the list.
    while (!components_.empty()) {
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
    static const THandlerTable none;
    return none;
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove)
        std::erase(freeNotifies_, component);
    // Copy: a component told of a removal may free others it owns.
    const std::vector<TComponent*> owned = components_;
    for (TComponent* c : owned)
        if (c != component && std::find(components_.begin(), components_.end(), c) != components_.end())
            c->Notification(component, operation);
}

void TComponent::SetState(TComponentStateFlag flag, bool on)
{
    const auto bit = static_cast<std::uint8_t>(flag);
    state_ = on ? static_cast<std::uint8_t>(state_ | bit) : static_cast<std::uint8_t>(state_ & ~bit);
}

void TComponent::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    filer.DefineIntegerProperty(
        "Left", [this](std::int32_t v) { designLeft_ = v; }, [this] { return designLeft_; }, designLeft_ != 0);
    filer.DefineIntegerProperty(
        "Top", [this](std::int32_t v) { designTop_ = v; }, [this] { return designTop_; }, designTop_ != 0);
}
