/*
 * Turns fret charts written as text into a table of MIDI notes while compiling, and answers
 * lookups of notes and tunings from constant data. The charts pass through one decoder that checks
 * the order, length and separators of every line, turns each character into a note and writes it
 * at the offset that BuiltInNote later reads. Both sides use BuiltInOffset, so the layout is
 * defined in one place. Tunings are separate: choosing one yields open-string notes and leaves the
 * voicing table alone. Nothing here changes at run time.
 */
#include "chord/voicing/VoicingTables.h"

#include <cstddef>

namespace strumline {
namespace {

// The voicings as a guitarist reads them: one line per position and root,
// the chord types 0 to 34 in index order, each voicing six characters for
// strings 1 to 6: the fret in standard tuning (0-9, a-f for 10-15) or x for
// a muted string. The stored note is the standard open note plus the fret.
struct VoicingLine {
    // Compared with the expected position and root while decoding, so a line put in the wrong
    // place stops the build.
    std::string_view label;
    std::string_view frets;
};

// clang-format off
constexpr VoicingLine kVoicingLines[] = {
    {"Hi C", "35553x 55553x 35453x 35443x x575x8 75555x 55555x x556x8 34553x 5455xx 34353x x788x8 x3556x 6475xx x688x8 34453x 33453x 878xx8 x787x8 35353x 36353x x798x8 88787x x798x8 55353x 9898x8 45353x 88887x 454x3x 453x3x xdxaxx xxcaxx 36553x x3553x xxxxxx"},
    {"Hi C#", "46664x 66664x 46564x 46554x x686x9 86666x 66666x x667x9 45664x 6566xx 45464x x899x9 x4667x 7586xx x799x9 45564x 44564x 989xx9 x898x9 46464x 47464x x8a9x9 99898x x8a9x9 66464x a9a9x9 56464x 99998x 565x4x 564x4x xexbxx xxdbxx 47664x x4664x xxxxxx"},
    {"Hi D", "57775x 77775x 57675x 57665x x797xa x5645x 77777x x3345x 56775x 7677xx 56575x 465x5x x5235x x5535x 58575x 56675x x5635x 4313xx 46465x 57575x 58575x 8776xx x5545x 8776xx 77575x 54545x x3343x x6545x 676x5x 675x5x xfxcxx xa7xxx 58775x x5775x xxxxxx"},
    {"Hi D#", "68886x 88886x 68786x 68776x x8a8xb 33336x 88888x x4456x 67886x 675x6x 67686x 5464xx 66886x x6646x 67666x 67786x 66789x x7876x 57576x 68686x 69686x 9887xx 6665xx 9887xx 88686x 65656x x4454x x7656x x8796x x4454x xx8x6x xxx86x 69886x 66886x xxxxxx"},
    {"Hi E", "45467x 42422x 44467x 79887x 47467x x7867x 77667x 4556xx 78997x 3242xx 3342xx 6575xx x799ax x7757x 5342xx x4457x x789ax x8987x 9b9bax 79797x 53422x a998xx x7767x x9787x x5665x 76767x 89797x x8767x x4567x 89797x xx9x7x xx42xx 5542xx 77997x xxxxxx"},
    {"Hi F", "56578x 5353xx 55578x 7557xx 58578x x8978x 88778x x6678x 4653xx 4353xx 4453xx 4443xx 3656xx 311131 698x8x x5568x 3556xx 4646xx x676x7 5453xx 8b8a8x 5443xx x8878x 5443xx x6776x 87878x 9a8a8x 4457xx x5678x 5463xx x6x3xx xxxa8x 6653xx 88aa8x xxxxxx"},
    {"Hi F#", "67689x 6464xx 66689x 1134xx 69689x x9a89x 99889x x7789x 5764xx 5464xx 5564xx 5554xx 4767xx 422242 7a9x9x x6679x 4667xx 5757xx x787x8 6564xx 9c9b9x 6554xx x9989x 6554xx x7887x 98989x ab9b9x 5568xx x6789x 6574xx x7x4xx xxxb9x 7764xx 99bb9x xxxxxx"},
    {"Hi G", "33455x 7575xx 7779ax 2245xx 7a79ax xab9ax aa99ax x889ax 6875xx 6575xx 6675xx 6665xx 5878xx 533353 8baxax x778ax 5778xx 6868xx x898x9 334353 adacax 7665xx xaa9ax 7665xx x8998x 4343x3 x8898x 6679xx x789ax 7685xx x8x5xx xxxcax 8875xx 5300xx xxxxxx"},
    {"Hi G#", "44566x 4656x4 44556x 3355x4 6456x4 6455x4 4433x4 4556x4 7986xx 46466x 444464 7776xx 6989xx 644464 7766xx x889bx 6889xx 434xx4 464654 8786xx 446464 8776xx 645464 8776xx x9aa9x 5756xx x99a9x 778axx x89abx 8796xx x9x6xx xxxdbx 9986xx 6986xx xxxxxx"},
    {"Hi A", "55677x 5767x5 55667x 4466x5 7567x5 7566x5 5544x5 5667x5 55577x 57577x 555575 x455x5 755775 755575 3355x5 555675 755675 545xx5 575765 556575 557575 x465x5 756575 x465x5 576575 6565x5 566575 856575 5666x5 5665x5 xax7xx xx97xx 557775 554xx5 xxxxxx"},
    {"Hi A#", "66788x 33331x 66778x 5577x6 8678x6 8677x6 33333x 6778x6 66688x 68688x 666686 x566x6 866886 866686 4466x6 666786 866786 656xx6 686876 667686 668686 x576x6 867686 x576x6 687686 7676x6 677686 967686 5778xx 6776x6 xbx8xx xxa8xx 668886 665xx6 xxxxxx"},
    {"Hi B", "77899x 44442x 6444xx 6688x7 9789x7 6464xx 44444x 7889x7 77799x 79799x 23242x x677x7 977997 977797 5577x7 777897 977897 767xx7 797987 24242x 25242x x687x7 5464xx x687x7 798797 5454xx 788797 a78797 7888x7 7887x7 xcx9xx xxb9xx 779997 776xx7 xxxxxx"},
    {"Lo C", "01023x 01223x 00023x 20023x 03023x x3423x x3223x x1123x x1013x 31213x 31313x x4343x x3013x x3313x 36353x 30013x x3413x x4543x x4243x x1323x x1333x 01343x x3323x x5343x x1221x x2323x x1121x x4323x x0123x x1121x xx5x3x xxx53x x1033x x3003x xxxxxx"},
    {"Lo C#", "12134x x2334x 11134x 31134x 14134x x4534x x4334x x2234x 021x4x 42324x 42424x x5454x x4124x x4424x 47464x x1124x x4524x x5654x x5354x x2434x x2444x x6454x x4434x x6454x x2332x x3434x x2232x x5434x x1234x x2232x xx6x4x xxx64x x2144x x4114x xxxxxx"},
    {"Lo D", "2320xx 2020xx 2220xx 2210xx 0320xx 22225x 00245x 2330xx 1320xx 1020xx 1120xx 1110xx 0320xx 0120xx 1100xx 1220xx 0223xx 1310xx 1010xx 2120xx 3120xx 2110xx 0120xx 2110xx x3443x 2121xx 2130xx 1124xx 2230xx 2130xx xx7x5x xxx75x 3320xx 5520xx xxxxxx"},
    {"Lo D#", "34356x 3131xx 3331xx 3321xx 34336x 1301xx 1131xx 3441xx 2431xx 2131xx 2231xx 2221xx 1434xx 1231xx 22111x 2331xx x6346x 2424xx 2121xx 3231xx 4231xx 3221xx 1201xx 3221xx x4554x 3232xx x241xx 2235xx x3456x x2012x x4x1xx xx31xx 4431xx 14311x xxxxxx"},
    {"Lo E", "001220 021220 001120 0031x0 201220 201120 2212xx 0112xx 000220 020220 000020 3332xx 200220 200020 002020 000120 200120 3x321x 3232xx 001020 002020 4332xx 201020 x3121x 021020 101020 011020 301020 0111x0 011020 xxx2x0 xxxx20 002220 254220 xxxxxx"},
    {"Lo F", "112331 x120x1 0123xx 0022x1 3123x1 010201 1100x1 1223x1 111331 131331 111131 x011x1 311331 x101x1 113131 111231 311231 1013xx 131321 112131 113131 x021x1 312131 x021x1 132131 2121x1 122131 412131 x222x1 1221x1 xxx3x1 xxxx31 113331 3103xx xxxxxx"},
    {"Lo F#", "223442 x231x2 1234xx x133x2 4234x2 4233x2 2211x2 2334x2 222442 242442 222242 x122x2 422442 x212x2 0022x2 222342 422342 212xx2 242432 223242 224242 x132x2 423242 x132x2 243242 3232x2 233242 523242 x333x2 2332x2 xxx4x2 xxxx42 224442 221xx2 xxxxxx"},
    {"Lo G", "300023 0340x3 200023 x244x3 5345x3 5344x3 3322x3 3445x3 333553 353553 333353 x233x3 533553 x323x3 1133x3 333453 533453 323xx3 353543 100023 335353 x243x3 534353 x243x3 354353 x013x3 344353 634353 x444x3 3443x3 xxx5x3 xxxx53 335553 330003 xxxxxx"},
    {"Lo G#", "x11134 1111x4 3111xx x100x4 x131x4 3131xx 1131x4 0112xx 444664 1011xx 2011xx x344x4 644664 2034x4 2244x4 444564 644564 x010x4 1010xx 445464 2211xx x354x4 2131xx x354x4 465464 5454x4 455464 745464 x555x4 4554x4 xxx6x4 xxxx64 446664 443xx4 xxxxxx"},
    {"Lo A", "02220x 22220x 02120x x4120x 02420x 42420x 22420x 12230x 01220x 21220x 01020x x1010x 01420x 000235 x1000x 01120x 41420x x1210x 21210x 02020x 03020x x2010x 02450x x2010x 22020x 02350x 12020x 55554x 12130x 12030x xxx7x5 xxx20x 03220x 00220x xxxxxx"},
    {"Lo A#", "13331x x3031x 13231x 03231x x353x6 x1201x 11001x 233x1x 12331x 120x1x 12131x x2121x 11331x 11131x x2111x 12231x x2233x 02321x 02021x 13131x 14131x x3121x x1101x x3121x 33131x 10101x 23131x x2101x 232x1x 23101x xxx8x6 xxxx86 14331x 11331x xxxxxx"},
    {"Lo B", "24442x x0112x 24342x 14312x x464x7 x2312x 22112x 344x2x 23442x 23102x 20202x x3232x 22442x x2202x 03242x 23342x 22302x x3432x 13132x x0212x 00242x x4232x x2212x 24232x 44242x 21212x 34242x x3212x 343x2x 34252x xx4x2x xxx42x 25442x 22442x xxxxxx"},
};
// clang-format on

constexpr std::string_view kRootLabels[kRootCount] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Decoding runs at compile time; a malformed line is a compile error.
consteval int FretValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Frets above nine use one letter so that every voicing stays six characters wide: 'a' is 10
    // and 'f' is 15.
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // -1 marks a muted string because 0 is already the open string.
    if (c == 'x') {
        return -1;
    }
    // Reaching a throw during constant evaluation makes the expression invalid, which is how the
    // checks below stop the build too.
    throw "a voicing holds a character that is neither a fret nor x";
}

// Splits the label after its three-character prefix: "Lo D#" becomes "Lo " and "D#". The rest must
// match in full, so "Hi C#" does not pass for root C.
consteval bool LabelMatches(std::string_view label, BYTE position, BYTE root) {
    const std::string_view prefix = position == 0 ? "Hi " : "Lo ";
    return label.substr(0, 3) == prefix && label.substr(3) == kRootLabels[root];
}

// Walks position, root, type and string, and writes each of the 5040 table bytes once. For "Hi C"
// type 0, "35553x" becomes 67, 64, 60, 55, 48 and 128 at offsets 0 to 5.
consteval BuiltInTable DecodeVoicingLines() {
    // Two positions of twelve roots need 24 lines; a missing one would make the index below run
    // past the array.
    static_assert(std::size(kVoicingLines) == size_t{kBuiltInPositions} * kRootCount);
    BuiltInTable table{};
    for (BYTE position = 0; position < kBuiltInPositions; ++position) {
        for (BYTE root = 0; root < kRootCount; ++root) {
            const VoicingLine& line = kVoicingLines[position * kRootCount + root];
            if (!LabelMatches(line.label, position, root)) {
                throw "the voicing lines are not in position and root order";
            }
            // 35 voicings of six characters, separated by single blanks.
            if (line.frets.size() != size_t{kTypeCount} * (kStringCount + 1) - 1) {
                throw "a voicing line does not hold 35 voicings";
            }
            for (BYTE type = 0; type < kTypeCount; ++type) {
                // Each voicing takes seven characters with its blank, so type 8 starts at 56 and
                // its blank is at 62.
                const size_t at = size_t{type} * (kStringCount + 1);
                // The last voicing ends the line: its blank would be at 238 + 6 = 244, one past
                // the end, so the type is tested before the character is read.
                if (type + 1 < kTypeCount && line.frets[at + kStringCount] != ' ') {
                    throw "voicings are separated by one blank";
                }
                for (BYTE string = 0; string < kStringCount; ++string) {
                    const int fret = FretValue(line.frets[at + string]);
                    // Frets 0 to 15 on open notes 40 to 64 give 40 to 79, so a played note cannot
                    // collide with the muted value 128. "Lo D" type 8 starts at ((1 * 12 + 2) * 35
                    // + 8) * 6 = 2988.
                    table[BuiltInOffset(position, root, type) + string] =
                        fret < 0 ? kMutedNote : static_cast<BYTE>(kStandardTuning[string] + fret);
                }
            }
        }
    }
    return table;
}

// As a constexpr variable it forces the decoding into the build; the program only reads the
// finished bytes.
constexpr BuiltInTable kBuiltIn = DecodeVoicingLines();

// The row index is the variation number, and "User Setting" has to stay at kTuningUser. Notes run
// from string 1 to string 6: "Drop D" differs from standard only in the last, 38 for 40.
constexpr std::array<TuningVariation, kTuningCount> kTunings = {{
    {"Standard", {64, 59, 55, 50, 45, 40}},
    {"Open D", {62, 57, 54, 50, 45, 38}},
    {"Open E", {64, 59, 56, 52, 47, 40}},
    {"Open G", {62, 59, 55, 50, 43, 38}},
    {"Open A", {64, 61, 57, 52, 45, 40}},
    {"Open B", {63, 59, 54, 51, 47, 42}},
    {"Drop D", {64, 59, 55, 50, 45, 38}},
    {"DADGAD", {62, 57, 55, 50, 45, 38}},
    {"User Setting", {64, 59, 55, 50, 45, 40}},
}};

} // namespace

// The reference stays valid for the life of the program.
const BuiltInTable& BuiltInVoicings() { return kBuiltIn; }

// Checks each index on its own, since a string of 6 would otherwise land silently in the next
// type's voicing. Position 2, "Custom", has no built-in notes and gives 128 as well.
BYTE BuiltInNote(BYTE position, BYTE root, BYTE type, BYTE string) {
    if (position >= kBuiltInPositions || root >= kRootCount || type >= kTypeCount || string >= kStringCount) {
        return kMutedNote;
    }
    return kBuiltIn[BuiltInOffset(position, root, type) + string];
}

const std::array<TuningVariation, kTuningCount>& TuningVariations() { return kTunings; }

// Returns a copy, so the caller can change the notes without touching the table.
Voicing OpenNotesFor(int variation, const Voicing& userNotes) {
    // The user row of the table is not used here: variation 8 takes the caller's notes, whatever
    // they hold.
    if (variation == kTuningUser) {
        return userNotes;
    }
    // -1 and 9 both fall back to row 0, which also keeps the cast below in range.
    if (variation < 0 || variation >= kTuningCount) {
        variation = 0;
    }
    return kTunings[static_cast<size_t>(variation)].openNotes;
}

} // namespace strumline
