#include "tools/spritetool/RenderCommand.h"

#include <cstdint>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Timer.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "sprites/SpriteClasses.h"
#include "sprites/Spritbox.h"
#include "sprites/Spriteob.h"
#include "tools/spritetool/CommandLine.h"
#include "tools/spritetool/FormText.h"
#include "tools/spritetool/ToolError.h"
#include "tools/spritetool/ToolFiles.h"

namespace {
const char* const Help =
    "Usage: spritetool render FORM BOX -o OUT.bmp\n"
    "Loads the form file FORM with its sprite boxes, sprites, images and timers,\n"
    "paints the sprite box BOX with every sprite in it, shown where and as it\n"
    "was loaded, and writes the box's pixels as a 32-bit BMP file. Event\n"
    "handlers named in the form are left unbound.\n";

// The most pixels a form or box may ask render for (4096 x 4096): a form
// file of a few bytes must not make the tool take gigabytes.
constexpr std::int64_t MaxRenderPixels = std::int64_t{1} << 24;

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// The root of a form file whose class is the program's own: a plain form
// that answers to that class name, so the reader takes the file. Its surface
// is refused beyond the cap before it is made.
class TRenderForm : public TForm {
public:
    explicit TRenderForm(std::string className) : TForm(nullptr), className_(std::move(className)) {}
    const char* ClassName() const override { return className_.c_str(); }
    void SetBounds(int left, int top, int width, int height) override
    {
        if (std::int64_t{width} * height > MaxRenderPixels)
            throw Exception("a form of " + SizeText(width, height) + " pixels is larger than render takes (" +
                            std::to_string(MaxRenderPixels) + " pixels)");
        TForm::SetBounds(left, top, width, height);
    }

private:
    std::string className_;
};

TClassRegistry RenderClasses()
{
    TClassRegistry classes;
    RegisterSpriteClasses(classes);
    classes.Register<TImage>().Register<TTimer>();
    return classes;
}
} // namespace

void TRenderCommand::Run(const std::vector<std::string>& args, std::ostream& out)
{
    const TCommandLine line("render", args, {"-o"});
    if (line.Help()) {
        out << Help;
        return;
    }
    line.RequirePositional(2, "FORM BOX");
    const std::string output = line.RequireOption("-o");
    const std::string& path = line.Positional()[0];
    const std::string& boxName = line.Positional()[1];

    const TFormText text(TToolFiles::ReadText(path), path);
    HeadlessBackend backend;
    TApplication application(backend);
    TRenderForm form(text.Root().ClassName);
    // Reader errors name the file, the line and the word; errors that a
    // property's own reader raises (a bad Data block) do not.
    try {
        TFormReader(RenderClasses()).LeaveHandlersUnbound().Read(text.Text(), form, path);
    } catch (const EParserError&) {
        throw;
    } catch (const Exception& e) {
        throw EToolError(path, Problem(e));
    }

    TComponent* component = form.FindComponent(boxName);
    auto* box = dynamic_cast<TSpriteBox*>(component);
    if (!box)
        throw EToolError(path, component ? "'" + boxName + "' is a " + component->ClassName() + ", not a sprite box"
                                         : "no sprite box named '" + boxName + "'");
    if (box->Width() <= 0 || box->Height() <= 0)
        throw EToolError(path, "sprite box '" + boxName + "' has no area");
    if (std::int64_t{box->Width()} * box->Height() > MaxRenderPixels)
        throw EToolError(path, "sprite box '" + boxName + "' of " + SizeText(box->Width(), box->Height()) +
                                   " pixels is larger than render takes (" + std::to_string(MaxRenderPixels) +
                                   " pixels)");

    form.Show();
    for (int i = 0; i < box->SpriteCount(); ++i)
        if (auto* sprite = dynamic_cast<TSprite*>(box->Sprites(i)))
            sprite->Show("");
    form.Update();
    backend.Flush();

    TBitmap picture(box->Width(), box->Height(), pf32bit);
    const TBitmap& surface = form.Surface();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TColor c = surface.Pixel(box->Left() + x, box->Top() + y);
            picture.SetPixel(x, y, c == clInvalid ? clBlack : c);
        }
    TMemoryStream stream;
    picture.SaveToStream(stream);
    TToolFiles::WriteBytes(output, stream.Memory(), stream.Bytes().size());
}
