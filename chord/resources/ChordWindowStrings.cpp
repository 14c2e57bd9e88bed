/*
 * Pairs the chord window's string ids with their texts in a constant table, handed out as a span.
 */
#include "chord/resources/ChordWindowStrings.h"

namespace strumline {
namespace {

constexpr lyra::StringResource kStrings[] = {
    {IDS_INSERT_EVENTS, "イベント挿入"},
    {IDS_WRONG_EXTENSION, "ファイル拡張子が違います。"},
};

} // namespace

std::span<const lyra::StringResource> ChordWindowStrings() { return kStrings; }

} // namespace strumline
