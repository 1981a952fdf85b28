#pragma once

#include <string>

class TComponent;
class TPersistent;

// Writes a root component and the components it owns as form-file text:
// stored properties in table order (defaults, empty strings, unset references
// and unnamed handlers left out), sub-objects as Name.Sub, binary blocks as
// hex lines, nested objects by parent. Reading the result back and writing
// it again gives the same text.
class TFormWriter {
public:
    static constexpr int BytesPerLine = 32;

    std::string Write(TComponent& root);

private:
    void WriteObject(TComponent& component, int indent);
    void WriteProperties(TPersistent& object, const std::string& prefix, int indent);
    void Line(int indent, const std::string& text);

    TComponent* root_ = nullptr;
    std::string out_;
};
