/*
 * Supplies the run-time class information that tells CStaffMPmsg from CMPmsg.
 */
#include "core/access/CStaffMPmsg.h"

IMPLEMENT_DYNAMIC(CStaffMPmsg, CMPmsg)
