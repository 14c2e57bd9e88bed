/*
 * Keeps the palette's message texts in one constant table per language and finds them there,
 * either as a whole table or as a single text by id.
 */
#include "bend/resources/SlurlineStrings.h"

#include "bend/SlurlineIds.h"

namespace slurline {

namespace {

constexpr lyra::StringResource kEnglish[] = {
    {IDS_PB_TITLE, "Slurline"},
    {IDS_PB_SELECT_NOTE, "Select note event"},
    {IDS_PB_NO_NOTE_TO_CONNECT, "Can't find note to be connected."},
    {IDS_PB_TOO_LARGE_DIFFERENCE, "Too large difference"},
    {IDS_PB_SELECT_FILE, "Select pitch bend file"},
    {IDS_PB_INSERT_STEP, "Insert Pitch Bend"},
    {IDS_PB_AUDITION_TAKEN_BACK, "Slurline"},
};

constexpr lyra::StringResource kJapanese[] = {
    {IDS_PB_TITLE, "Slurline"},
    {IDS_PB_SELECT_NOTE, "ﾉｰﾄを選択してください。"},
    {IDS_PB_NO_NOTE_TO_CONNECT, "結合先のﾉｰﾄがありません。"},
    {IDS_PB_TOO_LARGE_DIFFERENCE, "音程差が大きすぎます。"},
    {IDS_PB_SELECT_FILE, "ﾋﾟｯﾁﾍﾞﾝﾄﾞﾌｧｲﾙを選択してください。"},
    {IDS_PB_INSERT_STEP, "ピッチベンド挿入"},
    {IDS_PB_AUDITION_TAKEN_BACK, "Slurline"},
};

} // namespace

// A language other than Japanese gets the English table. The span points at static data, so it
// stays valid for the life of the process.
std::span<const lyra::StringResource> SlurlineStrings(lyra::Language language) {
    if (language == lyra::Language::Japanese)
        return kJapanese;
    return kEnglish;
}

// A linear search with the user's language asked anew on each call, so nothing is cached here.
const char* SlurlineString(UINT id) {
    for (const lyra::StringResource& s : SlurlineStrings(lyra::userLanguage()))
        if (s.id == id)
            return s.text;
    return "";
}

} // namespace slurline
