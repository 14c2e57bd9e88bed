/*
 * Supplies the runtime class information that lets CMPmsg be recognised among hints.
 */
#include "core/access/CMPmsg.h"

IMPLEMENT_DYNAMIC(CMPmsg, CObject)
