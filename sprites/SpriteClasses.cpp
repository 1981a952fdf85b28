#include "sprites/SpriteClasses.h"

#include "platform/classes/ClassRegistry.h"
#include "sprites/Spritbox.h"
#include "sprites/Spriteob.h"

void RegisterSpriteClasses(TClassRegistry& registry)
{
    registry.Register<TSpriteBox>().Register<TSprite>();
}
