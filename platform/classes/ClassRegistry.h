#pragma once

#include <functional>
#include <string>
#include <vector>

class TComponent;

// Component classes by name, for creating the objects a form file names.
// Each program builds the registry of the classes its forms use:
//
//     registry.Register<TTimer>();
class TClassRegistry {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    // T needs a constructor taking the owner and its own KV_CLASS_NAME.
    template <class T>
    TClassRegistry& Register()
    {
        Register(T::StaticClassName(), [](TComponent* owner) -> TComponent* { return new T(owner); });
        return *this;
    }
    // A later registration of the same name replaces the earlier one.
    void Register(const std::string& className, Factory factory);

    // The factory for that class name (ASCII case ignored), or nullptr.
    const Factory* Find(const std::string& className) const;

private:
    std::vector<std::pair<std::string, Factory>> classes_;
};
