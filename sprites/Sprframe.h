#pragma once

// Frames and frame lists: one include for all of them.
#include "sprites/Frame.h"
#include "sprites/FrameList.h"
#include "sprites/IOBitmap.h"
#include "sprites/Name.h"
#include "sprites/PersistentList.h"
#include "sprites/PlotMode.h"
