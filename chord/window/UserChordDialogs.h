#pragma once
// The standard file dialogs of the user chord file commands and the
// refusal of a name without the extension "CHD".

#include <optional>
#include <string>

namespace strumline {

// The path chosen in the open or save dialog (extension "CHD", initial
// name "*.CHD", the read-only box hidden, overwriting asked first, no
// owner); none when the user cancelled.
std::optional<std::string> ChooseUserChordFile(bool open);

// String 57669 in a message box with the plug-in's title as caption and
// the exclamation icon.
void ShowWrongExtension();

} // namespace strumline
