#pragma once
// The colour type is shared with the platform's UI.
#include "platform/core/Color.h"
