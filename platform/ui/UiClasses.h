#pragma once

class TClassRegistry;

// Registers the forms model's component classes that form files name:
// timers, images, labels, edits, buttons, radio buttons, group boxes and
// file-open dialogs.
void RegisterUiClasses(TClassRegistry& registry);
