// The AMF0 decoder on arbitrary bytes. What decodes must encode and decode back to the same values.
// The same bytes also go to the command and shared-object parsers.
#include "fuzz_common.h"
#include "platform/rtmp/amf0.h"
#include "platform/rtmp/protocol.h"

#include <cstddef>
#include <cstdint>

using namespace lt::rtmp;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietTraces();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    AmfList values;
    if (decodeAmf0(bytes, values)) {
        AmfList again;
        if (!decodeAmf0(encodeAmf0(values), again) || !(again == values)) __builtin_trap();
    }
    Amf0Reader reader(bytes);
    AmfValue v;
    while (reader.read(v)) {
        if (reader.position() > bytes.size()) __builtin_trap();
    }
    parseCommand(bytes);
    decodeSharedObject(bytes);
    return 0;
}
