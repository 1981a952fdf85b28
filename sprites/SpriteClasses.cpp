/*
 * Registers the sprite box and sprite component classes with the given registry, chaining both
 * calls.
 */
#include "sprites/SpriteClasses.h"

#include "platform/classes/ClassRegistry.h"
#include "sprites/SpriteBox.h"
#include "sprites/Sprite.h"

void RegisterSpriteClasses(TClassRegistry& registry)
{
    registry.Register<TSpriteBox>().Register<TSprite>();
}
