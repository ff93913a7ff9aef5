/*
 * Supplies CObjChild's runtime-class definitions, naming CObject as its parent class.
 */
#include "core/CObjChild.h"

IMPLEMENT_RTCLASS(CObjChild, CObject)
