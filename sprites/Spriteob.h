#pragma once

// The sprite and its events and hit tests: one include for all of them.
#include "sprites/PixelHitTest.h"
#include "sprites/Sprite.h"
#include "sprites/VSprite.h"
