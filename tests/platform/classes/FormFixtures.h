/*
 * Test components whose setters append "Name.Property" lines to one shared log. TWidget publishes
 * one property of each kind through descriptors built from its getter and setter pointers in
 * TWidget::PublishedList, chained after TComponent's list; TDepth and TBlob are members reached
 * through Object properties, so reading fills the widget's own sub-objects. TTestForm is the root
 * and maps handler names to its member functions in a table built once. The log and
 * TWidget::Destroyed are process-wide statics that persist from one test to the next.
 */
#pragma once

// Test components that publish one property of every kind and log each
// setter call, so tests can see the order in which a form file is applied.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/HandlerTable.h"
#include "platform/classes/PropertyList.h"
#include "platform/classes/Streams.h"

namespace fixtures {

inline std::vector<std::string>& Log()
{
    // A function-local static, built on first use and never cleared here; every Note and every
    // Blob read appends to it.
    static std::vector<std::string> log;
    return log;
}

inline const TIdentMap& ShapeNames()
{
    // Ordinals follow TShape's order, so names and enum values match.
    static const TIdentMap m{{"stCircle", 0}, {"stSquare", 1}, {"stTriangle", 2}};
    return m;
}
inline const TIdentMap& StyleNames()
{
    static const TIdentMap m{{"fsBold", 0}, {"fsItalic", 1}, {"fsUnderline", 2}};
    return m;
}
inline const TIdentMap& ColourNames()
{
    static const TIdentMap m{{"clBlack", 0}, {"clRed", 0xFF}, {"clWhite", 0xFFFFFF}};
    return m;
}

// Stored in one byte; Shape's descriptor maps values 0 to 2 through ShapeNames.
enum class TShape : std::uint8_t { stCircle, stSquare, stTriangle };

// A sub-object, set as ThreeD.Enabled and ThreeD.Dis.
class TDepth : public TPersistent {
public:
    KV_CLASS_NAME(TDepth)
    KV_PUBLISHED
    bool Enabled = false;
    std::int32_t Dis = 0;
};

// A sub-object whose only content is a binary block "Data".
class TBlob : public TPersistent {
public:
    KV_CLASS_NAME(TBlob)
    void DefineProperties(TFiler& filer) override
    {
        // Passes the reader, the writer and whether Bytes is non-empty.
        filer.DefineBinaryProperty(
            "Data",
            [this](TStream& s) {
                // Takes the stream's whole size as the block length, so it expects the stream to
                // hold exactly the block.
                Bytes.resize(static_cast<std::size_t>(s.Size()));
                s.ReadBuffer(Bytes.data(), s.Size());
                Log().push_back("Blob.Data");
            },
            [this](TStream& s) { s.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size())); },
            !Bytes.empty());
    }
    std::vector<std::uint8_t> Bytes;
};

class TWidget : public TComponent {
public:
    KV_CLASS_NAME(TWidget)
    KV_PUBLISHED

    explicit TWidget(TComponent* owner) : TComponent(owner) {}
    ~TWidget() override { ++Destroyed; }

    std::int32_t Count() const { return count_; }
    void SetCount(std::int32_t v) { count_ = v; Note("Count"); }
    TShape Shape() const { return shape_; }
    void SetShape(TShape v) { shape_ = v; Note("Shape"); }
    bool Active() const { return active_; }
    void SetActive(bool v) { active_ = v; Note("Active"); }
    std::uint32_t Colour() const { return colour_; }
    void SetColour(std::uint32_t v) { colour_ = v; Note("Colour"); }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; Note("Caption"); }
    std::uint8_t Style() const { return style_; }
    void SetStyle(std::uint8_t v) { style_ = v; Note("Style"); }
    TWidget* Buddy() const { return buddy_; }
    // Records what the buddy looked like when the reference arrived.
    void SetBuddy(TWidget* v)
    {
        buddy_ = v;
        // Logs, for example, "a.Buddy=b Count 3", or "a.Buddy=nil" for null, showing whether the
        // buddy's Count had been applied before the reference.
        Note("Buddy=" + (v ? v->Name() + " Count " + std::to_string(v->Count()) : std::string("nil")));
    }
    // Returns the member's address, so property writes land in this widget's own ThreeD.
    TDepth* ThreeDObject() { return &ThreeD; }
    TBlob* BlobObject() { return &Blob; }

    TComponent* GetParentComponent() const override { return parent_; }
    // A parent that is not a TWidget becomes nullptr through dynamic_cast.
    void SetParentComponent(TComponent* p) override { parent_ = dynamic_cast<TWidget*>(p); }
    void Loaded() override
    {
        // Base handling first, so the log entry follows the base's loading work.
        TComponent::Loaded();
        Note("Loaded");
    }

    TNotifyEvent OnPing;
    TDepth ThreeD;
    TBlob Blob;
    // Shared by all widgets and never reset here.
    static inline int Destroyed = 0;

private:
    // Prefixes the component's Name, so an unnamed widget logs ".Count".
    void Note(const std::string& what) { Log().push_back(Name() + "." + what); }

    std::int32_t count_ = 0;
    TShape shape_ = TShape::stCircle;
    bool active_ = false;
    std::uint32_t colour_ = 0;
    std::string caption_;
    std::uint8_t style_ = 0;
    TWidget* buddy_ = nullptr;
    TWidget* parent_ = nullptr;
};

// The root of the test form files, with two handlers of different kinds.
class TTestForm : public TComponent {
public:
    // The class name given is TfrmTest, not the C++ type name.
    KV_CLASS_NAME(TfrmTest)
    TTestForm() : TComponent(nullptr) {}

    void Ping(TObject* sender) { Pinged = sender; }
    // Its extra int& argument gives the table a handler of a second signature.
    void Resize(TObject*, int& size) { size = 0; }
    const THandlerTable& Handlers() const override
    {
        static const THandlerTable table =
            THandlerTable().Add("Ping", &TTestForm::Ping).Add("Resize", &TTestForm::Resize);
        return table;
    }

    TObject* Pinged = nullptr;
};

inline const TPropertyList& TDepth::PublishedList()
{
    // Chains TPersistent's list first, then adds both fields as direct member pointers, read and
    // written without setters.
    static const TPropertyList list(TPersistent::PublishedList(), {
        TPropInfo::Boolean<TDepth>("Enabled", &TDepth::Enabled, &TDepth::Enabled),
        TPropInfo::Integer<TDepth>("Dis", &TDepth::Dis, &TDepth::Dis),
    });
    return list;
}

inline const TPropertyList& TWidget::PublishedList()
{
    // Only Shape, Active, Colour and Style get a default of 0; Count, Caption and Buddy declare
    // none.
    static const TPropertyList list(TComponent::PublishedList(), {
        TPropInfo::Integer<TWidget>("Count", &TWidget::Count, &TWidget::SetCount),
        TPropInfo::Enumeration<TWidget>("Shape", ShapeNames(), &TWidget::Shape, &TWidget::SetShape).WithDefault(0),
        TPropInfo::Boolean<TWidget>("Active", &TWidget::Active, &TWidget::SetActive).WithDefault(0),
        TPropInfo::Color<TWidget>("Colour", ColourNames(), &TWidget::Colour, &TWidget::SetColour).WithDefault(0),
        TPropInfo::String<TWidget>("Caption", &TWidget::Caption, &TWidget::SetCaption),
        TPropInfo::Set<TWidget>("Style", StyleNames(), &TWidget::Style, &TWidget::SetStyle).WithDefault(0),
        TPropInfo::Reference<TWidget>("Buddy", &TWidget::Buddy, &TWidget::SetBuddy),
        TPropInfo::Event<TWidget>("OnPing", &TWidget::OnPing),
        TPropInfo::Object<TWidget>("ThreeD", &TWidget::ThreeDObject),
        TPropInfo::Object<TWidget>("Blob", &TWidget::BlobObject),
    });
    return list;
}

} // namespace fixtures
