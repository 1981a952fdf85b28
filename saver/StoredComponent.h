#pragma once

#include <string>

#include "platform/classes/Component.h"
#include "platform/classes/Exceptions.h"

// The component of that name and class that a stored form must hold; an
// EReadError naming both when the form file lacks it.
template <class T>
T* StoredComponent(TComponent& form, const char* name)
{
    auto* component = dynamic_cast<T*>(form.FindComponent(name));
    if (!component)
        throw EReadError("The stored form " + form.Name() + " lacks " + name);
    return component;
}
