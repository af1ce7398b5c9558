// A help library that an information label names: its entry is looked up, and nothing else of it is used.
#include "platform/core/Export.h"

TAVRIN_EXPORT void FAyudaEtiquetas() {}
