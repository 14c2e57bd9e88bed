#pragma once
// PlaySound: WAVE files played through the sound device, as the menu sounds
// of the user's sound scheme are.

#include "platform/win32/WinTypes.h"

constexpr DWORD SND_SYNC = 0x00000000;
constexpr DWORD SND_ASYNC = 0x00000001;
constexpr DWORD SND_NODEFAULT = 0x00000002; // no default sound when the file cannot be played
constexpr DWORD SND_MEMORY = 0x00000004;
constexpr DWORD SND_LOOP = 0x00000008;
constexpr DWORD SND_NOSTOP = 0x00000010; // fail instead of stopping a sound that plays
constexpr DWORD SND_NOWAIT = 0x00002000;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// sound null stops what plays. Only SND_FILENAME (or a plain name) of a PCM
// WAVE file, 8 or 16 bits, is played; anything else fails, and so does a
// file that cannot be read or a device that cannot be opened.
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
