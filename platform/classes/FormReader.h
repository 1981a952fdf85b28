#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/FormTree.h"

class TClassRegistry;
class TComponent;
class TPersistent;
class TFormLexer;
struct TPropInfo;

// Reads a form file into an existing root component (the form), creating the
// objects it nests from a class registry, all owned by the root.
//
// Properties are set in the order in which they stand; handler names are
// bound to the root's own handlers at once; component references are set
// only after the whole form has been read; then Loaded runs for the root and
// for each created component in file order. Any unknown class, property,
// value, handler or component is an EParserError naming the form, line,
// column and word; a failed read frees the components it created. Errors that
// a property setter raises pass through unchanged.
class TFormReader {
public:
    explicit TFormReader(const TClassRegistry& classes) : classes_(classes) {}

    // For tools that load a form without its program: handler properties are
    // still checked to be identifiers but are left unbound, since the root
    // has none of the form's own methods.
    TFormReader& LeaveHandlersUnbound()
    {
        bindHandlers_ = false;
        return *this;
    }

    // FormName names the form in messages; empty means the root's class name.
    void Read(std::string_view text, TComponent& root, const std::string& formName = {});

private:
    struct Fixup {
        TPersistent* Target;
        const TPropInfo* Prop;
        std::string Name;
        TFormPos Pos;
    };

    void ReadChild(const TFormObject& node, TComponent& parent);
    void SetName(TComponent& component, const TFormObject& node);
    void ApplyProperty(TComponent& component, const TFormProperty& prop);
    void SetValue(TPersistent& target, const TPropInfo& info, const TFormValue& value);
    std::int64_t OrdinalValue(const TPropInfo& info, const TFormValue& value) const;
    void ResolveFixups();
    [[noreturn]] void Fail(const TFormPos& pos, const std::string& what, const std::string& word) const;

    const TClassRegistry& classes_;
    TComponent* root_ = nullptr;
    const TFormLexer* lexer_ = nullptr;
    std::vector<TComponent*> created_;
    std::vector<Fixup> fixups_;
    bool bindHandlers_ = true;
};
