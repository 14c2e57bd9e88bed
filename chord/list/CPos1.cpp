/*
 * Gives CPos1 its runtime class, so it can be created dynamically.
 */
#include "chord/list/CPos1.h"

namespace strumline {

IMPLEMENT_DYNCREATE(CPos1, CObject)

} // namespace strumline
