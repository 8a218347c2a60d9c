#pragma once
// The initial placement of the list windows now lives with the placement helper.
#include "core/ui/Placement.h"
