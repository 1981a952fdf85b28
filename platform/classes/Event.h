#pragma once

#include <functional>
#include <string>
#include <utility>

class TObject;

template <typename Signature>
class TEvent;

// An event handler: a callable, usually a method bound to its form, and the
// name under which the form's file knows it (empty for one set in code,
// which a form file does not store).
template <typename R, typename... Args>
class TEvent<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    TEvent() = default;
    TEvent(Function handler, std::string name = {}) : handler_(std::move(handler)), name_(std::move(name)) {}

    explicit operator bool() const { return static_cast<bool>(handler_); }
    // Calling an unassigned event is a programming error (std::bad_function_call);
    // callers check it first, as the handlers are optional.
    R operator()(Args... args) const { return handler_(std::forward<Args>(args)...); }

    const Function& Handler() const { return handler_; }
    const std::string& Name() const { return name_; }

private:
    Function handler_;
    std::string name_;
};

using TNotifyEvent = TEvent<void(TObject* sender)>;
