#pragma once
// Interface, property and notification identifiers of the sequencer host.

#include "platform/com/Guid.h"

// ---- interfaces ----------------------------------------------------------------
inline constexpr IID IID_ISeqPlugin = lyra::guid("{0958ECA1-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqTime = lyra::guid("{0958ECA2-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqPluginInfo = lyra::guid("{0958ECA3-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqPositionSink = lyra::guid("{0958ECA6-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqPlayer = lyra::guid("{0958ECA7-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqSong = lyra::guid("{0958ECA8-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqProperties = lyra::guid("{0958ECAA-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqNotifySink = lyra::guid("{0958ECAB-6709-4267-9696-33D56FEC4F6A}");
inline constexpr IID IID_ISeqStaffAccess = lyra::guid("{A60D38A1-5F7E-11D5-A569-00B0D02DD148}");
inline constexpr IID IID_ISeqStaff = lyra::guid("{CFD58581-D05D-11D4-9161-00E0294F81C6}");
inline constexpr IID IID_ISeqStaffSink = lyra::guid("{4FC858A1-12DD-11D5-9C06-00B0D0AC6E44}");
inline constexpr IID IID_IPluginDocAccessChord = lyra::guid("{CF8EF4F1-A022-438C-8F5E-42F97521C8F1}");
inline constexpr IID IID_IPluginDocAccessBend = lyra::guid("{13836CA3-5AE5-457D-AB85-DA4917EF6B49}");

// ---- properties ----------------------------------------------------------------
// SEQTIME in unit 2, read and write.
inline constexpr GUID SEQPROP_SONGPOS = lyra::guid("{9DD48DD6-9F3F-4E80-BCB5-4482A5B5240A}");
// DWORD, bit 0 = playing; writing it starts or stops the transport.
inline constexpr GUID SEQPROP_TRANSPORT = lyra::guid("{9DD48DD7-9F3F-4E80-BCB5-4482A5B5240A}");
// SEQPREVIEW: provisional changes that are kept or discarded as a whole.
// {0, name} begins them (outside any edit group); the changes made from then
// on, in edit groups of their own, are provisional; {1} keeps them as one
// undo step with that name; {2} discards them, restoring the song exactly,
// each change announced. The value is {DWORD mode; name pointer} at its
// natural size (sizeof(SEQPREVIEW)).
inline constexpr GUID SEQPROP_PREVIEW = lyra::guid("{A5427461-B9C5-11D6-92D6-00B0D0D2CEA4}");
// SEQPREVIEW: the older form, one undo step over the changes of an audition:
// every change between {1, name} and {0} (each in its own edit groups) forms
// one undo step with that name, so that one undo takes the audition back.
inline constexpr GUID SEQPROP_PREVIEW_SIMPLE = lyra::guid("{A6AF6AA1-0396-11D6-92D4-00B0D0D2CEA4}");
// Size 0: the host prepares for playing.
inline constexpr GUID SEQPROP_BEFOREPLAY = lyra::guid("{5CF98221-B26E-11D5-BB24-00B0D0D2CEA4}");

// ---- notifications --------------------------------------------------------------
// A track, block or event changed; level and flags say how.
inline constexpr GUID SEQNOTIFY_OBJECT = lyra::guid("{9DD48DE0-9F3F-4E80-BCB5-4482A5B5240A}");
// The whole song was replaced (a new song, an import).
inline constexpr GUID SEQNOTIFY_DE4 = lyra::guid("{9DD48DE4-9F3F-4E80-BCB5-4482A5B5240A}");
// A refresh: after each closed edit group, undo, redo and the end of a preview.
inline constexpr GUID SEQNOTIFY_DEC = lyra::guid("{9DD48DEC-9F3F-4E80-BCB5-4482A5B5240A}");
// Level 3: the event selection was cleared (flags 0), or a selection change
// is about to come (SEQNF_PENDING set).
inline constexpr GUID SEQNOTIFY_DEE = lyra::guid("{9DD48DEE-9F3F-4E80-BCB5-4482A5B5240A}");
// The transport state changed.
inline constexpr GUID SEQNOTIFY_B9F7 = lyra::guid("{B9F7A901-249D-11D7-92D6-00B0D0D2CEA4}");
