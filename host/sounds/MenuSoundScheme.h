#pragma once
// The host's own sound scheme for the menus of the plug-in pages: two short
// PCM WAVE files and the keys of the user's scheme that name them, so that
// opening a menu and choosing a command are heard on a machine with sound.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lyra {

// The bytes of a WAVE file: 16-bit mono PCM at 22050 Hz. "MenuPopup" is a
// short high click, "MenuCommand" a slightly longer lower one; any other
// event is empty.
std::vector<std::uint8_t> MenuSoundWave(const char* event);

// Writes "MenuPopup.wav" and "MenuCommand.wav" into folder (made when
// missing) and points the default values of HKEY_CURRENT_USER
// "AppEvents\Schemes\Apps\.Default\<event>\.Current" at them. Answers
// whether both files and both keys were written.
bool InstallMenuSoundScheme(const std::filesystem::path& folder);

} // namespace lyra
