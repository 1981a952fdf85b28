/*
 * Owns the picture's single graphic and calls OnChange whenever that graphic is replaced or
 * emptied. Every load, assign and read ends in SetGraphic, so each one gives exactly one
 * notification. Streaming goes through DefineProperties. WriteData stores the class name with a
 * length byte, then the graphic's own data. ReadData accepts only the bitmap's class name.
 */
#include "platform/ui/Picture.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    Changed();
}

TBitmap& TPicture::Bitmap()
{
    // A graphic of another kind is dropped below and replaced by an empty bitmap, which also calls
    // OnChange.
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get()))
        return *b;
    auto bitmap = std::make_unique<TBitmap>();
    // The reference is taken before the move, because the unique_ptr is null afterwards; the
    // picture owns the object from then on.
    TBitmap& ref = *bitmap;
    SetGraphic(std::move(bitmap));
    return ref;
}

int TPicture::Width() const
{
    return graphic_ ? graphic_->Width() : 0;
}

int TPicture::Height() const
{
    return graphic_ ? graphic_->Height() : 0;
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    // The file is read into a separate bitmap first, so an exception from LoadFromFile leaves
    // graphic_ as it was.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(fileName);
    SetGraphic(std::move(bitmap));
}

void TPicture::Assign(const TPersistent& source)
{
    if (const auto* picture = dynamic_cast<const TPicture*>(&source)) {
        if (!picture->graphic_) {
            SetGraphic(nullptr);
            return;
        }
        // Another picture's graphic goes back through Assign. A bitmap is then copied by the
        // branch below; a graphic of another kind falls through to TPersistent::Assign.
        Assign(*picture->graphic_);
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(*bitmap);
        SetGraphic(std::move(copy));
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::DefineProperties(TFiler& filer)
{
    // The last argument reports whether there is anything to write; an empty picture stores no
    // Data.
    filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, graphic_ != nullptr);
}

void TPicture::ReadData(TStream& stream)
{
    // The name's length is a single byte, so a stored class name holds at most 255 characters.
    const std::uint8_t length = stream.ReadUInt8();
    std::string className(length, '\0');
    stream.ReadBuffer(className.data(), length);
    // An unknown name throws before any bitmap is made, so the picture keeps its graphic.
    if (className != TBitmap::StaticClassName())
        throw EInvalidGraphic(FormatMessage("Unknown picture format %s", {className}));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->ReadData(stream);
    SetGraphic(std::move(bitmap));
}

void TPicture::WriteData(TStream& stream) const
{
    const std::string className = graphic_->ClassName();
    stream.WriteUInt8(static_cast<std::uint8_t>(className.size()));
    stream.WriteBuffer(className.data(), static_cast<std::int64_t>(className.size()));
    graphic_->WriteData(stream);
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}
