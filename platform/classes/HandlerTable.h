#pragma once

#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TComponent;

// The methods a form class offers to its form file, by name. The form reader
// binds a handler name such as "FormCreate" to the form being read; the bound
// value is a std::function of the method's own signature, which the event
// property then takes if its signature matches.
class THandlerTable {
public:
    // Adds Method under Name; the root a form file is read into must be a Form.
    template <class Form, class R, class... Args>
    THandlerTable& Add(std::string name, R (Form::*method)(Args...))
    {
        entries_.push_back({std::move(name), [method](TComponent& root) -> std::any {
                                auto* form = dynamic_cast<Form*>(&root);
                                if (!form)
                                    return {};
                                return std::function<R(Args...)>(
                                    [form, method](Args... args) -> R { return (form->*method)(std::forward<Args>(args)...); });
                            }});
        return *this;
    }

    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    // The named method bound to Root, or an empty value when the table has no
    // such name or Root is not of the method's class.
    std::any Bind(const std::string& name, TComponent& root) const;

private:
    struct Entry {
        std::string Name;
        std::function<std::any(TComponent&)> Binder;
    };
    const Entry* Find(const std::string& name) const;

    std::vector<Entry> entries_;
};
