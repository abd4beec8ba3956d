// The chunk-stream decoder on arbitrary bytes, fed in pieces, with every message it returns
// handed to the parser of its kind.
#include "fuzz_common.h"
#include "platform/rtmp/chunk_stream.h"
#include "platform/rtmp/protocol.h"

#include <cstddef>
#include <cstdint>

using namespace lt::rtmp;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietTraces();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets the piece size, so that headers and payloads are cut everywhere.
    const size_t step = size_t(data[0] % 64) + 1;
    ChunkDecoder decoder;
    for (size_t i = 1; i < size; i += step) {
        const size_t n = size - i < step ? size - i : step;
        decoder.feed(QByteArrayView(reinterpret_cast<const char*>(data + i), qsizetype(n)));
        RtmpMessage m;
        ChunkDecoder::Result r;
        while ((r = decoder.next(m)) == ChunkDecoder::Result::Message) {
            if (m.payload.size() > qsizetype(MaxMessageLength)) __builtin_trap();
            switch (m.type) {
            case MessageType::CommandAmf0: parseCommand(m.payload); break;
            case MessageType::DataAmf0: parseData(m.payload); break;
            case MessageType::SharedObjectAmf0: decodeSharedObject(m.payload); break;
            case MessageType::UserControl: parseUserControl(m.payload); break;
            case MessageType::SetPeerBandwidth: parsePeerBandwidth(m.payload); break;
            default: break;
            }
        }
        if (r == ChunkDecoder::Result::Error) return 0;
    }
    return 0;
}
