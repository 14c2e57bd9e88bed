/*
 * Supplies the runtime class data that IsKindOf checks on stored objects need.
 */
#include "framework/accel/CSerialObject.h"

IMPLEMENT_DYNAMIC(CSerialObject, CObject)
