/*
 * Builds forms from files embedded in the program, resolving their classes through one registry of
 * UI and sprite classes made on first use and shared by every read.
 */
#include "saver/StoredForm.h"

#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/UiClasses.h"
#include "saver/EmbeddedFiles.h"
#include "sprites/SpriteClasses.h"

const TClassRegistry& SaverClasses()
{
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        RegisterUiClasses(r);
        RegisterSpriteClasses(r);
        return r;
    }();
    return registry;
}

void ReadStoredForm(TComponent& form, std::string_view fileName)
{
    const std::string_view text = EmbeddedFile(fileName);
    // An empty embedded text counts as a missing form file.
    if (text.empty())
        throw EReadError("No stored form " + std::string(fileName));
    TFormReader(SaverClasses()).Read(text, form, std::string(fileName));
}
