#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/classes/Persistent.h"

class TBitmap;
class TGraphic;
class TStream;

// Holds one graphic, or none: a bitmap, or a graphic of another kind. A form
// file stores it as the binary property "Data": the graphic's class name as
// a length byte and characters, then the graphic's own data.
class TPicture : public TPersistent {
public:
    KV_CLASS_NAME(TPicture)

    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes Graphic over (nullptr empties the picture).
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // The graphic as a bitmap; a picture without one, or with a graphic of
    // another kind, first gets a new empty bitmap instead.
    TBitmap& Bitmap();
    int Width() const;
    int Height() const;

    // A BMP file; on failure the picture keeps what it had.
    void LoadFromFile(const std::string& fileName);

    // From another picture or a bitmap (copied); nothing else.
    void Assign(const TPersistent& source) override;
    void DefineProperties(TFiler& filer) override;

    // Called after the graphic was replaced.
    std::function<void()> OnChange;

private:
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;
    void Changed();

    std::unique_ptr<TGraphic> graphic_;
};
