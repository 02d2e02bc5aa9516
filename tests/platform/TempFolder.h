#pragma once
// The shared temporary-folder helpers of the tests.
#include "support/TempFolder.h"
