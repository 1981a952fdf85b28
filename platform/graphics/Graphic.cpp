/*
 * Sends all graphic file and form-data input and output through the graphic's own stream methods:
 * a file is opened for reading or created, then handed to LoadFromStream or SaveToStream.
 */
#include "platform/graphics/Graphic.h"

#include "platform/classes/Streams.h"

void TGraphic::LoadFromFile(const std::string& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) const
{
    TFileStream stream(fileName, TFileMode::fmCreate);
    SaveToStream(stream);
}

void TGraphic::ReadData(TStream& stream)
{
    LoadFromStream(stream);
}

void TGraphic::WriteData(TStream& stream) const
{
    SaveToStream(stream);
}
