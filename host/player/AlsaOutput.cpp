/*
 * Opens an ALSA sequencer client with one readable port and turns each MIDI message into a
 * sequencer event for that port's subscribers. open() either returns a complete object or closes
 * what it had opened and returns null, so send() and the destructor can rely on a valid handle.
 */
#include "host/player/AlsaOutput.h"

#include <alsa/asoundlib.h>

namespace lyra::host {

namespace {
void silentErrors(const char*, int, const char*, int, const char*, ...) {}
} // namespace

std::unique_ptr<AlsaOutput> AlsaOutput::open(const std::string& destination, std::string* error) {
    // The handler applies to the whole process. It keeps ALSA from printing to stderr; failures
    // are reported through error instead.
    snd_lib_error_set_handler(silentErrors);
    snd_seq_t* seq = nullptr;
    if (int r = snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0); r < 0) {
        if (error)
            *error = std::string("no ALSA sequencer: ") + snd_strerror(r);
        return nullptr;
    }
    snd_seq_set_client_name(seq, "LYRA");
    const int port = snd_seq_create_simple_port(seq, "LYRA out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        if (error)
            *error = std::string("ALSA sequencer port: ") + snd_strerror(port);
        snd_seq_close(seq);
        return nullptr;
    }
    if (!destination.empty()) {
        snd_seq_addr_t addr;
        if (snd_seq_parse_address(seq, &addr, destination.c_str()) < 0 ||
            snd_seq_connect_to(seq, port, addr.client, addr.port) < 0) {
            if (error)
                *error = destination + ": no such ALSA sequencer port";
            snd_seq_close(seq);
            return nullptr;
        }
    }
    // The constructor is private, so std::make_unique can't be used here.
    return std::unique_ptr<AlsaOutput>(new AlsaOutput(seq, port));
}

AlsaOutput::~AlsaOutput() { snd_seq_close(static_cast<snd_seq_t*>(seq_)); }

void AlsaOutput::send(const MidiMessage& m) {
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_source(&ev, port_);
    snd_seq_ev_set_subs(&ev);
    // Direct events bypass the sequencer's queues, so a message goes out when send() is called.
    snd_seq_ev_set_direct(&ev);
    const int ch = m.channel();
    switch (m.type()) {
    case 0x80:
        snd_seq_ev_set_noteoff(&ev, ch, m.data1, m.data2);
        break;
    case 0x90:
        snd_seq_ev_set_noteon(&ev, ch, m.data1, m.data2);
        break;
    case 0xA0:
        snd_seq_ev_set_keypress(&ev, ch, m.data1, m.data2);
        break;
    case 0xB0:
        snd_seq_ev_set_controller(&ev, ch, m.data1, m.data2);
        break;
    case 0xC0:
        snd_seq_ev_set_pgmchange(&ev, ch, m.data1);
        break;
    case 0xD0:
        snd_seq_ev_set_chanpress(&ev, ch, m.data1);
        break;
    case 0xE0:
        // Joins two 7-bit halves, low one first, and moves the centre to 0: data 0 and 64 give
        // 8192 - 8192 = 0, and the range is -8192 to 8191.
        snd_seq_ev_set_pitchbend(&ev, ch, (m.data1 | m.data2 << 7) - 8192);
        break;
    default:
        // Types outside the seven channel messages are dropped.
        return;
    }
    auto* seq = static_cast<snd_seq_t*>(seq_);
    snd_seq_event_output_direct(seq, &ev);
}

} // namespace lyra::host
