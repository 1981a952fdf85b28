#pragma once

#include <string>

class TFiler;

// The root of every class that has a name at run time.
class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

// Declares the class name of a TObject descendant; place in the public part.
#define KV_CLASS_NAME(Name) \
    const char* ClassName() const override { return #Name; }

// An object that can copy itself from another and take part in form streaming.
class TPersistent : public TObject {
public:
    KV_CLASS_NAME(TPersistent)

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
