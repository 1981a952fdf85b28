#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/classes/Event.h"
#include "platform/classes/IdentMap.h"
#include "platform/classes/Persistent.h"

class TComponent;

enum class TPropKind {
    Integer,     // 123, -4
    Enumeration, // an identifier of its TIdentMap
    Boolean,     // False, True
    Color,       // an identifier of its TIdentMap, or an integer
    String,      // 'text'
    Set,         // [a, b]: bit n of the value is the element whose value is n
    Component,   // the name of a component of the form, set after the whole form is read
    Method,      // the name of a handler of the form
    Object,      // a sub-object whose own properties are written Name.Sub
};

namespace kv_prop_detail {
template <class S>
struct SetterArg;
template <class T, class A>
struct SetterArg<void (T::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class T, class M>
struct SetterArg<M T::*> {
    using type = M;
};

template <class T, class S, class V>
void Store(T& obj, S setter, V&& value)
{
    if constexpr (std::is_member_object_pointer_v<S>)
        obj.*setter = std::forward<V>(value);
    else
        (obj.*setter)(std::forward<V>(value));
}
} // namespace kv_prop_detail

// One published property: how to read and write it on an instance, and when
// a form file stores it. Build one with the static helpers, which take a
// getter (a const method or a field) and a setter (a method or a field) of
// the class T that publishes it:
//
//     TPropInfo::Boolean<TTimer>("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).WithDefault(true)
//
// Ordinal kinds (integer, enumeration, boolean, colour, set) pass values as
// 64-bit integers; a property without a default is always stored, one with a
// default only when its value differs. A string is stored when not empty, a
// reference when set, a handler when it has a name. StoredWhen adds a rule
// that can keep any property out.
struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::Integer;
    const TIdentMap* Idents = nullptr;
    std::optional<std::int64_t> DefaultValue;
    std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    std::function<bool(const TPersistent&)> Stored;

    std::function<std::int64_t(const TPersistent&)> GetOrdinal;
    std::function<void(TPersistent&, std::int64_t)> SetOrdinal;
    std::function<std::string(const TPersistent&)> GetString;
    std::function<void(TPersistent&, const std::string&)> SetString;
    std::function<TComponent*(const TPersistent&)> GetComponent;
    // False when the component is not of the property's class.
    std::function<bool(TPersistent&, TComponent*)> SetComponent;
    std::function<TPersistent*(TPersistent&)> GetObject;
    std::function<std::string(const TPersistent&)> GetHandlerName;
    // Takes a handler bound by THandlerTable; false when its signature differs.
    std::function<bool(TPersistent&, const std::any&, const std::string&)> SetHandler;

    TPropInfo&& WithDefault(std::int64_t value) &&
    {
        DefaultValue = value;
        return std::move(*this);
    }
    template <class T, class F>
    TPropInfo&& StoredWhen(F rule) &&
    {
        Stored = [rule](const TPersistent& o) { return rule(static_cast<const T&>(o)); };
        return std::move(*this);
    }
    template <class F>
    TPropInfo&& StoredWhen(F rule) &&
    {
        return std::move(*this).StoredWhen<FirstArgClass<F>>(std::move(rule));
    }
    TPropInfo&& WithRange(std::int64_t min, std::int64_t max) &&
    {
        Min = min;
        Max = max;
        return std::move(*this);
    }

    // Any ordinal kind through plain functions of the value as an integer.
    template <class T>
    static TPropInfo Ordinal(std::string name, TPropKind kind, std::function<std::int64_t(const T&)> get,
                             std::function<void(T&, std::int64_t)> set, const TIdentMap* idents = nullptr)
    {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = kind;
        p.Idents = idents;
        p.GetOrdinal = [get](const TPersistent& o) { return get(static_cast<const T&>(o)); };
        p.SetOrdinal = [set](TPersistent& o, std::int64_t v) { set(static_cast<T&>(o), v); };
        return p;
    }

    template <class T, class G, class S>
    static TPropInfo Integer(std::string name, G get, S set)
    {
        return Ordinal<T>(std::move(name), TPropKind::Integer, OrdinalGetter<T>(get), OrdinalSetter<T>(set));
    }
    template <class T, class G, class S>
    static TPropInfo Enumeration(std::string name, const TIdentMap& names, G get, S set)
    {
        return Ordinal<T>(std::move(name), TPropKind::Enumeration, OrdinalGetter<T>(get), OrdinalSetter<T>(set), &names);
    }
    template <class T, class G, class S>
    static TPropInfo Boolean(std::string name, G get, S set)
    {
        return Ordinal<T>(std::move(name), TPropKind::Boolean, OrdinalGetter<T>(get), OrdinalSetter<T>(set),
                          &TIdentMap::Booleans());
    }
    // A colour takes the identifiers of Names, or any 32-bit value.
    template <class T, class G, class S>
    static TPropInfo Color(std::string name, const TIdentMap& names, G get, S set)
    {
        TPropInfo p = Ordinal<T>(std::move(name), TPropKind::Color, OrdinalGetter<T>(get), OrdinalSetter<T>(set), &names);
        p.Min = std::numeric_limits<std::int32_t>::min();
        p.Max = std::numeric_limits<std::uint32_t>::max();
        return p;
    }
    // A set held as a bit mask; Elements names the bit numbers.
    template <class T, class G, class S>
    static TPropInfo Set(std::string name, const TIdentMap& elements, G get, S set)
    {
        return Ordinal<T>(std::move(name), TPropKind::Set, OrdinalGetter<T>(get), OrdinalSetter<T>(set), &elements);
    }

    template <class T, class G, class S>
    static TPropInfo String(std::string name, G get, S set)
    {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::String;
        p.GetString = [get](const TPersistent& o) { return std::string(std::invoke(get, static_cast<const T&>(o))); };
        p.SetString = [set](TPersistent& o, const std::string& v) { kv_prop_detail::Store(static_cast<T&>(o), set, v); };
        return p;
    }

    // A reference to another component of the form, of class C or derived.
    template <class T, class G, class S>
    static TPropInfo Reference(std::string name, G get, S set)
    {
        using C = std::remove_pointer_t<typename kv_prop_detail::SetterArg<S>::type>;
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Component;
        p.GetComponent = [get](const TPersistent& o) -> TComponent* {
            return std::invoke(get, static_cast<const T&>(o));
        };
        p.SetComponent = [set](TPersistent& o, TComponent* c) {
            C* typed = nullptr;
            if (c && !(typed = dynamic_cast<C*>(c)))
                return false;
            kv_prop_detail::Store(static_cast<T&>(o), set, typed);
            return true;
        };
        return p;
    }

    // An event of type TEvent<Signature>, read by Get and written by Set.
    template <class T, class G, class S>
    static TPropInfo Event(std::string name, G get, S set)
    {
        using E = typename kv_prop_detail::SetterArg<S>::type;
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Method;
        p.GetHandlerName = [get](const TPersistent& o) { return std::invoke(get, static_cast<const T&>(o)).Name(); };
        p.SetHandler = [set](TPersistent& o, const std::any& bound, const std::string& handlerName) {
            const auto* fn = std::any_cast<typename E::Function>(&bound);
            if (!fn)
                return false;
            kv_prop_detail::Store(static_cast<T&>(o), set, E(*fn, handlerName));
            return true;
        };
        return p;
    }
    // An event field of type TEvent<Signature>, of T or of a base class.
    template <class T, class C, class Signature>
    static TPropInfo Event(std::string name, TEvent<Signature> C::*field)
    {
        static_assert(std::is_base_of_v<C, T>);
        return Event<T>(std::move(name), field, field);
    }

    // A sub-object owned by the instance (Getter returns a pointer to it).
    template <class T, class G>
    static TPropInfo Object(std::string name, G get)
    {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Object;
        p.GetObject = [get](TPersistent& o) -> TPersistent* { return std::invoke(get, static_cast<T&>(o)); };
        return p;
    }

private:
    template <class F>
    struct FirstArgOf;
    template <class C, class R, class A>
    struct FirstArgOf<R (C::*)(A) const> {
        using type = std::remove_cvref_t<A>;
    };
    template <class F>
    using FirstArgClass = typename FirstArgOf<decltype(&F::operator())>::type;

    template <class T, class G>
    static std::function<std::int64_t(const T&)> OrdinalGetter(G get)
    {
        return [get](const T& o) { return static_cast<std::int64_t>(std::invoke(get, o)); };
    }
    template <class T, class S>
    static std::function<void(T&, std::int64_t)> OrdinalSetter(S set)
    {
        using V = typename kv_prop_detail::SetterArg<S>::type;
        return [set](T& o, std::int64_t v) { kv_prop_detail::Store(o, set, static_cast<V>(v)); };
    }
};
