/*
 * Creates an EventTag whose first reference passes to the returned EventObject.
 */
#include "host/HostComObject.h"

namespace lyra::host {

EventObject EventTag::make(ReferenceCounter counter) { return EventObject::adopt(new EventTag(std::move(counter))); }

} // namespace lyra::host
