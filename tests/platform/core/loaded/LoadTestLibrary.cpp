// Loaded by name by the core tests, and by nothing else.
#include "platform/core/Export.h"

TAVRIN_EXPORT int TavrinLoadTestAnswer()
{
    return 42;
}
