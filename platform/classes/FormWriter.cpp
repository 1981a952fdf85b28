/*
 * Produces form text from a live root by walking its components. WriteObject writes a header, the
 * properties, the children and `end`, indenting two spaces per level. Children are found by
 * scanning every component the root owns and taking those whose parent is the current one; owned
 * components with no parent go under the root. WriteProperties goes through published properties
 * in table order, then the integer and binary properties from DefineProperties, with dotted
 * prefixes for sub-objects. Text builds up in out_ and is moved out at the end.
 */
#include "platform/classes/FormWriter.h"

#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PropertyList.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TextUtil.h"

namespace {
std::string OrdinalText(const TPropInfo& info, std::int64_t v)
{
    switch (info.Kind) {
    case TPropKind::Enumeration:
    case TPropKind::Boolean:
    case TPropKind::Color:
        // Uses the name Idents gives, or falls back to the decimal number.
        if (const char* name = info.Idents ? info.Idents->NameOf(v) : nullptr)
            return name;
        return std::to_string(v);
    case TPropKind::Set: {
        std::string s = "[";
        // Bits 0–62 match the reader's limit. Bits without a name are dropped; for example, 9 with
        // names for 0 and 3 gives "[A, B]".
        for (int bit = 0; bit < 63; ++bit) {
            if (!(v & (std::int64_t{1} << bit)))
                continue;
            const char* name = info.Idents ? info.Idents->NameOf(bit) : nullptr;
            if (!name)
                continue;
            if (s.size() > 1)
                s += ", ";
            s += name;
        }
        return s + "]";
    }
    default: return std::to_string(v);
    }
}
} // namespace

std::string TFormWriter::Write(TComponent& root)
{
    root_ = &root;
    out_.clear();
    WriteObject(root, 0);
    // Moving empties out_ for the caller; the next Write clears it anyway.
    return std::move(out_);
}

void TFormWriter::Line(int indent, const std::string& text)
{
    out_.append(static_cast<std::size_t>(indent), ' ');
    out_ += text;
    out_ += '\n';
}

void TFormWriter::WriteObject(TComponent& component, int indent)
{
    // An unnamed component is written as `object Class`, which the parser reads back with an empty
    // name.
    const std::string name = component.Name().empty() ? "" : component.Name() + ": ";
    Line(indent, "object " + name + component.ClassName());
    WriteProperties(component, "", indent + 2);
    // Children come out in the root's component order, since each level scans the root's full
    // list.
    for (int i = 0; i < root_->ComponentCount(); ++i) {
        TComponent* child = root_->Components(i);
        TComponent* parent = child->GetParentComponent();
        if (parent == &component || (&component == root_ && !parent))
            WriteObject(*child, indent + 2);
    }
    Line(indent, "end");
}

void TFormWriter::WriteProperties(TPersistent& object, const std::string& prefix, int indent)
{
    for (const TPropInfo& info : object.Published()) {
        // A property without a Stored predicate is always considered.
        if (info.Stored && !info.Stored(object))
            continue;
        const std::string name = prefix + info.Name;
        switch (info.Kind) {
        case TPropKind::Integer:
        case TPropKind::Enumeration:
        case TPropKind::Boolean:
        case TPropKind::Color:
        case TPropKind::Set: {
            const std::int64_t v = info.GetOrdinal(object);
            // Without a DefaultValue, the value is always written.
            if (!info.DefaultValue || v != *info.DefaultValue)
                Line(indent, name + " = " + OrdinalText(info, v));
            break;
        }
        case TPropKind::String: {
            const std::string v = info.GetString(object);
            if (!v.empty())
                Line(indent, name + " = " + QuotedFormText(v));
            break;
        }
        case TPropKind::Component: {
            const TComponent* c = info.GetComponent(object);
            // Only named components are written, because the reader resolves references by name.
            if (c && !c->Name().empty())
                Line(indent, name + " = " + c->Name());
            break;
        }
        case TPropKind::Method: {
            const std::string handler = info.GetHandlerName(object);
            if (!handler.empty())
                Line(indent, name + " = " + handler);
            break;
        }
        case TPropKind::Object:
            if (TPersistent* sub = info.GetObject(object))
                WriteProperties(*sub, name + ".", indent);
            break;
        }
    }

    TFiler filer;
    object.DefineProperties(filer);
    for (const TIntegerProperty& integer : filer.IntegerProperties()) {
        if (integer.HasData)
            Line(indent, prefix + integer.Name + " = " + std::to_string(integer.Writer()));
    }
    for (const TBinaryProperty& binary : filer.Properties()) {
        if (!binary.HasData)
            continue;
        TMemoryStream stream;
        binary.Writer(stream);
        const auto& bytes = stream.Bytes();
        // Empty data is written as `{}` on one line.
        if (bytes.empty()) {
            Line(indent, prefix + binary.Name + " = {}");
            continue;
        }
        Line(indent, prefix + binary.Name + " = {");
        static const char hex[] = "0123456789ABCDEF";
        // Each row holds 32 bytes as 64 uppercase hex digits, and the last row carries the closing
        // brace. For example, 40 bytes give a row of 64 digits, then a row of 16 digits followed
        // by `}`.
        for (std::size_t at = 0; at < bytes.size(); at += BytesPerLine) {
            std::string row;
            const std::size_t end = std::min(bytes.size(), at + BytesPerLine);
            for (std::size_t i = at; i < end; ++i) {
                row += hex[bytes[i] >> 4];
                row += hex[bytes[i] & 15];
            }
            if (end == bytes.size())
                row += '}';
            Line(indent + 2, row);
        }
    }
}
