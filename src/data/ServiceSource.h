// The service registry moved to the framework; this header keeps older includes working.
#pragma once

#include "framework/ServiceSource.h"
