// The shared-object decoder on arbitrary bytes: the name read alone is the decoded name, the event
// cap holds, and a decode under a smaller cap is the start of the full decode.
#include "fuzz_common.h"
#include "platform/rtmp/protocol.h"

#include <cstddef>
#include <cstdint>

using namespace lt::rtmp;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietTraces();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks a small cap; the rest is the message.
    const int cap = 1 + data[0] % 32;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto name = peekSharedObjectName(bytes);
    const auto full = decodeSharedObject(bytes);
    const auto small = decodeSharedObject(bytes, nullptr, cap);
    if (full) {
        if (!name || *name != full->name) __builtin_trap();
        if (full->events.size() > MaxSharedObjectEvents) __builtin_trap();
    }
    if (small) {
        if (small->events.size() > cap || !name || *name != small->name) __builtin_trap();
        if (full) {
            if (small->events.size() > full->events.size()) __builtin_trap();
            for (qsizetype i = 0; i < small->events.size(); ++i)
                if (small->events[i].type != full->events[i].type ||
                    small->events[i].name != full->events[i].name)
                    __builtin_trap();
        }
    }
    return 0;
}
