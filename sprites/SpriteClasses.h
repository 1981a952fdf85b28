#pragma once

class TClassRegistry;

// Registers the kit's component classes (TSpriteBox, TSprite) so that form
// files can create them.
void RegisterSpriteClasses(TClassRegistry& registry);
