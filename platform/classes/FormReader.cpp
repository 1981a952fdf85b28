/*
 * Applies a parsed form tree to a live root component. The parser builds the whole tree first;
 * Read then checks the root's class, names the root, sets its properties and creates each nested
 * object through the class registry. SetValue and OrdinalValue convert values by property kind,
 * and names that are not published fall back to what the target's DefineProperties offers.
 * Component references wait in fixups_ until every object exists, so a reference may name a
 * component that appears later. created_ records each component made, so a failed read can free
 * them and a successful one can call Loaded on each.
 */
#include "platform/classes/FormReader.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/Filer.h"
#include "platform/classes/FormParser.h"
#include "platform/classes/HandlerTable.h"
#include "platform/classes/PropertyList.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TextUtil.h"

namespace {
// Joins the first count parts with dots. For example, {"Font","Name","X"} with count 2 gives
// "Font.Name", so an error names only the prefix that failed.
std::string JoinPath(const std::vector<std::string>& path, std::size_t count)
{
    std::string s;
    for (std::size_t i = 0; i < count; ++i)
        s += (i ? "." : "") + path[i];
    return s;
}

// The value as an error message quotes it.
std::string Word(const TFormValue& v)
{
    switch (v.Type) {
    case TFormValue::Kind::Integer: return v.Text;
    case TFormValue::Kind::String: return "'" + v.Text + "'";
    case TFormValue::Kind::Identifier: return v.Text;
    case TFormValue::Kind::Set: return "[";
    case TFormValue::Kind::Binary: return "{";
    }
    return {};
}
} // namespace

void TFormReader::Read(std::string_view text, TComponent& root, const std::string& formName)
{
    // The parser is local, and lexer_ points into it, so Fail only works while Read runs.
    TFormParser parser(text, formName.empty() ? root.ClassName() : formName);
    lexer_ = &parser.Lexer();
    const auto tree = parser.ParseForm();
    // The class is checked before the root is touched, so a form for another class leaves the root
    // unchanged.
    if (!SameText(tree->ClassName, root.ClassName()))
        Fail(tree->ClassPos, std::string("form class is not ") + root.ClassName() + ":", tree->ClassName);

    root_ = &root;
    // Clears what a previous Read may have left behind.
    created_.clear();
    fixups_.clear();
    root.BeginLoading();
    try {
        SetName(root, *tree);
        for (const auto& prop : tree->Properties)
            ApplyProperty(root, prop);
        for (const auto& child : tree->Children)
            ReadChild(*child, root);
        ResolveFixups();
    } catch (...) {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            delete *it;
        created_.clear();
        root.EndLoading();
        throw;
    }
    // The root's Loaded runs first, then each created component's in creation order, which is
    // depth-first file order.
    root.Loaded();
    for (TComponent* c : created_)
        c->Loaded();
    created_.clear();
}

void TFormReader::Fail(const TFormPos& pos, const std::string& what, const std::string& word) const
{
    lexer_->Fail(pos, what, word);
}

void TFormReader::SetName(TComponent& component, const TFormObject& node)
{
    try {
        // Converts a name clash into a parser error at the name's position. An unnamed object
        // passes an empty name.
        component.SetName(node.Name);
    } catch (const EComponentError&) {
        Fail(node.NamePos, "duplicate component name", node.Name);
    }
}

void TFormReader::ReadChild(const TFormObject& node, TComponent& parent)
{
    const TClassRegistry::Factory* factory = classes_.Find(node.ClassName);
    if (!factory)
        Fail(node.ClassPos, "unknown class", node.ClassName);
    // Each component is made by its factory with root_, so all nested objects are given the root
    // whatever their parent.
    TComponent* component = (*factory)(root_);
    // Recorded right after creation and before anything that can throw, so a bad name, parent or
    // property still frees it.
    created_.push_back(component);
    component->BeginLoading();
    SetName(*component, node);
    component->SetParentComponent(&parent);
    for (const auto& prop : node.Properties)
        ApplyProperty(*component, prop);
    for (const auto& child : node.Children)
        ReadChild(*child, *component);
}

void TFormReader::ApplyProperty(TComponent& component, const TFormProperty& prop)
{
    TPersistent* target = &component;
    // The parser always stores at least one part, so last is never out of range.
    const std::size_t last = prop.Path.size() - 1;
    // Walks every part except the last through Object-kind properties. For example, Font.Size
    // reaches the Font sub-object and then sets Size on it.
    for (std::size_t i = 0; i < last; ++i) {
        const TPropInfo* info = target->Published().Find(prop.Path[i]);
        if (!info || info->Kind != TPropKind::Object)
            Fail(prop.Pos, "unknown sub-object", JoinPath(prop.Path, i + 1));
        target = info->GetObject(*target);
        if (!target)
            Fail(prop.Pos, "sub-object not present", JoinPath(prop.Path, i + 1));
    }
    if (const TPropInfo* info = target->Published().Find(prop.Path[last])) {
        SetValue(*target, *info, prop.Value);
        return;
    }
    // A name that is not published is looked up among defined properties: integer ones first, then
    // binary ones.
    TFiler filer;
    target->DefineProperties(filer);
    if (const TIntegerProperty* integer = filer.FindInteger(prop.Path[last])) {
        const TFormValue& value = prop.Value;
        if (value.Type != TFormValue::Kind::Integer)
            Fail(value.Pos, "expected a number for " + integer->Name + " but found", Word(value));
        // The range is checked before the cast, so the 32-bit Reader never sees a truncated value.
        if (value.Integer < INT32_MIN || value.Integer > INT32_MAX)
            Fail(value.Pos, "value out of range for " + integer->Name + ":", value.Text);
        integer->Reader(static_cast<std::int32_t>(value.Integer));
        return;
    }
    const TBinaryProperty* binary = filer.Find(prop.Path[last]);
    if (!binary)
        Fail(prop.Pos, "unknown property", JoinPath(prop.Path, prop.Path.size()));
    if (prop.Value.Type != TFormValue::Kind::Binary)
        Fail(prop.Value.Pos, "expected a binary block for " + binary->Name + " but found", Word(prop.Value));
    TFixedBlockStream stream(prop.Value.Bytes.data(), static_cast<std::int64_t>(prop.Value.Bytes.size()));
    binary->Reader(stream);
}

std::int64_t TFormReader::OrdinalValue(const TPropInfo& info, const TFormValue& value) const
{
    // Enumerations and booleans must be written as identifiers. A color may be an identifier or a
    // number, and a number falls through to the integer check below.
    const bool named = info.Kind == TPropKind::Enumeration || info.Kind == TPropKind::Boolean ||
                       (info.Kind == TPropKind::Color && value.Type == TFormValue::Kind::Identifier);
    if (named) {
        if (value.Type != TFormValue::Kind::Identifier)
            Fail(value.Pos, "expected an identifier for " + info.Name + " but found", Word(value));
        const auto v = info.Idents ? info.Idents->ValueOf(value.Text) : std::nullopt;
        if (!v)
            Fail(value.Pos, "unknown value for " + info.Name + ":", value.Text);
        return *v;
    }
    if (info.Kind == TPropKind::Set) {
        if (value.Type != TFormValue::Kind::Set)
            Fail(value.Pos, "expected a set for " + info.Name + " but found", Word(value));
        std::int64_t bits = 0;
        for (const auto& e : value.Elements) {
            const auto v = info.Idents ? info.Idents->ValueOf(e) : std::nullopt;
            // Element values are limited to 0–62 so the shift stays inside a positive int64. For
            // example, elements valued 0 and 3 give bits 9.
            if (!v || *v < 0 || *v > 62)
                Fail(value.Pos, "unknown set element for " + info.Name + ":", e);
            bits |= std::int64_t{1} << *v;
        }
        return bits;
    }
    if (value.Type != TFormValue::Kind::Integer)
        Fail(value.Pos, "expected a number for " + info.Name + " but found", Word(value));
    if (value.Integer < info.Min || value.Integer > info.Max)
        Fail(value.Pos, "value out of range for " + info.Name + ":", value.Text);
    return value.Integer;
}

void TFormReader::SetValue(TPersistent& target, const TPropInfo& info, const TFormValue& value)
{
    switch (info.Kind) {
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Boolean:
    case TPropKind::Color:
    case TPropKind::Set:
        info.SetOrdinal(target, OrdinalValue(info, value));
        return;
    case TPropKind::String:
        if (value.Type != TFormValue::Kind::String)
            Fail(value.Pos, "expected a string for " + info.Name + " but found", Word(value));
        info.SetString(target, value.Text);
        return;
    case TPropKind::Component:
        if (value.Type != TFormValue::Kind::Identifier)
            Fail(value.Pos, "expected a component name for " + info.Name + " but found", Word(value));
        // References are only queued here. The target and info pointers must stay valid until
        // ResolveFixups runs at the end of Read.
        fixups_.push_back({&target, &info, value.Text, value.Pos});
        return;
    case TPropKind::Method: {
        if (value.Type != TFormValue::Kind::Identifier)
            Fail(value.Pos, "expected a handler name for " + info.Name + " but found", Word(value));
        // With handlers left unbound, the identifier is checked but nothing is set.
        if (!bindHandlers_)
            return;
        // Bind gives an empty value both for an unknown name and for a root of the wrong class.
        // Both are reported as an unknown handler.
        const std::any bound = root_->Handlers().Bind(value.Text, *root_);
        if (!bound.has_value())
            Fail(value.Pos, "unknown handler", value.Text);
        if (!info.SetHandler(target, bound, value.Text))
            Fail(value.Pos, "handler does not fit " + info.Name + ":", value.Text);
        return;
    }
    case TPropKind::Object:
        // A sub-object takes no value of its own; only its dotted properties can be set.
        Fail(value.Pos, "cannot assign a value to sub-object " + info.Name + ":", Word(value));
    }
}

void TFormReader::ResolveFixups()
{
    for (const Fixup& f : fixups_) {
        // A name equal to the root's own name refers to the root; any other name is looked up
        // among the root's components. The first unresolved name stops the read.
        TComponent* c = SameText(root_->Name(), f.Name) ? root_ : root_->FindComponent(f.Name);
        if (!c)
            Fail(f.Pos, "unknown component", f.Name);
        if (!f.Prop->SetComponent(*f.Target, c))
            Fail(f.Pos, "component does not fit " + f.Prop->Name + ":", f.Name);
    }
    fixups_.clear();
}
