#pragma once

#include <cstdint>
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

// A 32-bit integer that an object stores outside its published table (a
// non-visual component's design position), declared in DefineProperties.
struct TIntegerProperty {
    std::string Name;
    std::function<void(std::int32_t)> Reader;
    std::function<std::int32_t()> Writer;
    bool HasData = false;
};

// Collects the properties an object declares in DefineProperties, for the
// form reader and writer. Published properties of the same name win.
class TFiler {
public:
    void DefineBinaryProperty(std::string name, std::function<void(TStream&)> reader,
                              std::function<void(TStream&)> writer, bool hasData);
    void DefineIntegerProperty(std::string name, std::function<void(std::int32_t)> reader,
                               std::function<std::int32_t()> writer, bool hasData);

    const std::vector<TBinaryProperty>& Properties() const { return properties_; }
    const std::vector<TIntegerProperty>& IntegerProperties() const { return integers_; }
    // The declared property of that name (ASCII case ignored), or nullptr.
    const TBinaryProperty* Find(const std::string& name) const;
    const TIntegerProperty* FindInteger(const std::string& name) const;

private:
    std::vector<TBinaryProperty> properties_;
    std::vector<TIntegerProperty> integers_;
};
