#pragma once
// The menu sounds of the user's sound scheme.

namespace lyra {

inline constexpr const char* kMenuPopupSound = "MenuPopup";     // a drop-down opens
inline constexpr const char* kMenuCommandSound = "MenuCommand"; // a command is carried out

// Plays the file the scheme names for the event (the default value of
// HKEY_CURRENT_USER "AppEvents\Schemes\Apps\.Default\<event>\.Current")
// without waiting. An absent key or an empty value plays nothing; a sound
// that is still playing is stopped for the new one.
void PlayMenuSound(const char* event);

} // namespace lyra
