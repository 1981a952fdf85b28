#pragma once

// The sprite box and its perspective settings: one include for all of them.
#include "sprites/SpriteBox.h"
#include "sprites/ThreeD.h"
