#pragma once

// Sequences and the sprite interface: one include for all of them.
#include "sprites/FrameRef.h"
#include "sprites/Sequence.h"
#include "sprites/SequenceList.h"
#include "sprites/VSprite.h"
