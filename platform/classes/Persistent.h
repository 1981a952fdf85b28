#pragma once

#include <string>

class TFiler;
class TPropertyList;

// The root of every class that has a name at run time.
class TObject {
public:
    virtual ~TObject() = default;
    static constexpr const char* StaticClassName() { return "TObject"; }
    virtual const char* ClassName() const { return "TObject"; }
};

// Declares the class name of a TObject descendant; place in the public part.
#define KV_CLASS_NAME(Name)                                            \
    static constexpr const char* StaticClassName() { return #Name; }   \
    const char* ClassName() const override { return #Name; }

// Declares that a class publishes properties of its own: define
// `const TPropertyList& Class::PublishedList()` in its source, usually as a
// static list extending the base class's list. Place in the public part.
#define KV_PUBLISHED                                     \
    static const TPropertyList& PublishedList();         \
    const TPropertyList& Published() const override { return PublishedList(); }

// An object that can copy itself from another and take part in form streaming.
class TPersistent : public TObject {
public:
    KV_CLASS_NAME(TPersistent)

    // The published properties, inherited ones first, in the order a form
    // file stores them. The default publishes none.
    static const TPropertyList& PublishedList();
    virtual const TPropertyList& Published() const { return PublishedList(); }

    // Copies Source into this object. The default asks Source to copy itself
    // into this one (AssignTo); when no class knows how, EConvertError
    // "Cannot assign a <source class> to a <this class>".
    virtual void Assign(const TPersistent& source);

    // Declares properties that are not in the published table, such as binary
    // blocks, with a reader and a writer. The default declares none.
    virtual void DefineProperties(TFiler& filer);

protected:
    virtual void AssignTo(TPersistent& dest) const;
    void AssignError(const TPersistent* source) const;
};
