/*
 * Supplies the runtime class information for the queue's entry type.
 */
#include "core/access/CNotifyObjScr.h"

IMPLEMENT_DYNAMIC(CNotifyObjScr, CObject)
