#pragma once

#include <string>

#include "platform/classes/Persistent.h"

class TStream;
class TCanvas;

// A picture that can load and save itself and draw onto a canvas.
class TGraphic : public TPersistent {
public:
    KV_CLASS_NAME(TGraphic)

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;

    // The graphic's file format, from and to the stream's position.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    // The graphic's data form inside a form file's binary property. The default
    // is the file format; a bitmap prefixes it with its size.
    virtual void ReadData(TStream& stream);
    virtual void WriteData(TStream& stream) const;

    // Copies the graphic with its top-left corner at (X, Y) of Canvas.
    virtual void Draw(TCanvas& canvas, int x, int y) const = 0;
};
