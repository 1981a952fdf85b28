#pragma once

#include <functional>
#include <string>
#include <vector>

class TStream;

// A property that an object stores as a block of bytes of its own format
// (a frame list's "Data"), declared in DefineProperties.
struct TBinaryProperty {
    std::string Name;
    std::function<void(TStream&)> Reader;
    std::function<void(TStream&)> Writer;
    // Whether there is anything to write; a block without data is not stored.
    bool HasData = false;
};

// Collects the binary properties an object declares in DefineProperties, for
// the form reader and writer.
class TFiler {
public:
    void DefineBinaryProperty(std::string name, std::function<void(TStream&)> reader,
                              std::function<void(TStream&)> writer, bool hasData);

    const std::vector<TBinaryProperty>& Properties() const { return properties_; }
    // The declared property of that name (ASCII case ignored), or nullptr.
    const TBinaryProperty* Find(const std::string& name) const;

private:
    std::vector<TBinaryProperty> properties_;
};
