#pragma once
// The pitch-bend palette's own texts: message boxes and undo step names, in
// English and Japanese. The plug-in registers these tables as its string
// resources; the logic takes its texts from here so that it runs without a
// loaded module.

#include <span>

#include "platform/win32/resource/Resources.h"

namespace slurline {

std::span<const lyra::StringResource> SlurlineStrings(lyra::Language language);
// The text of id in the user's language, "" when there is none.
const char* SlurlineString(UINT id);

} // namespace slurline
