#pragma once
// The demonstration song: eight bars at 120 in 4/4 over C, Am, F and G7
// twice, with guitar chords, a bass, a melody and the chord names in the
// conductor track, as the chord palette writes them.

namespace lyra::host {
class SeqHost;
}

namespace lyra::app {

void buildDemoSong(host::SeqHost& host);

} // namespace lyra::app
