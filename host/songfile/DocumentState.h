#pragma once
// Taking a plug-in document's state for the song file and handing it back,
// through the document's IPersistStream. Both go through a stream on global
// memory, the kind of stream a document saves into (it stores a compound
// file in the stream's memory).

#include "host/songfile/SongFileFormat.h"
#include "platform/com/Persist.h"

namespace lyra::host {

// A document connected to the song, to be stored with it: the class it was
// created from and its persistence.
struct DocumentToStore {
    CLSID clsid{};
    IPersistStream* document = nullptr;
};

// Save(stream, TRUE) into a new stream; *state gets the class and the bytes.
// The document's own failure is answered as it gave it.
HRESULT saveDocumentState(const DocumentToStore& source, DocumentState* state);
// Load(stream) from a stream holding exactly the stored bytes.
HRESULT loadDocumentState(const DocumentState& state, IPersistStream* document);

} // namespace lyra::host
