/*
 * Registers the forms model's component classes with a class registry, so that form files can
 * create them by name.
 */
#include "platform/ui/UiClasses.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/Timer.h"

void RegisterUiClasses(TClassRegistry& registry)
{
    // Each Register returns something that accepts the next call, so the whole registration is one
    // chained expression.
    registry.Register<TTimer>()
        .Register<TImage>()
        .Register<TLabel>()
        .Register<TEdit>()
        .Register<TButton>()
        .Register<TRadioButton>()
        .Register<TGroupBox>()
        .Register<TOpenDialog>();
}
