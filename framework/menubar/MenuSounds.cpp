/*
 * Looks up a sound file in the user's registry and starts it asynchronously, giving up silently
 * when any step fails.
 */
#include "framework/menubar/MenuSounds.h"

#include <string>

#include "platform/registry/Registry.h"
#include "platform/win32/WinSound.h"

namespace lyra {

void PlayMenuSound(const char* event) {
    const std::string key = std::string("AppEvents\\Schemes\\Apps\\.Default\\") + event + "\\.Current";
    HKEY hkey = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
        return;
    char file[1024] = {};
    // One byte less than the zeroed buffer, so the text stays terminated even if the stored value
    // has no terminator.
    DWORD size = sizeof file - 1;
    DWORD type = 0;
    const LONG read = RegQueryValueEx(hkey, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(file), &size);
    RegCloseKey(hkey);
    // Only a plain REG_SZ value is accepted; REG_EXPAND_SZ is ignored, as nothing here expands
    // variables.
    if (read != ERROR_SUCCESS || type != REG_SZ || !file[0])
        return;
    constexpr DWORD kFlags = SND_FILENAME | SND_NOWAIT | SND_NOSTOP | SND_NODEFAULT | SND_ASYNC;
    if (PlaySound(file, nullptr, kFlags))
        return;
    // SND_NOSTOP refuses while another sound plays: stop it and try once more.
    PlaySound(nullptr, nullptr, 0);
    PlaySound(file, nullptr, kFlags);
}

} // namespace lyra
