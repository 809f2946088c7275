#pragma once
// A stand-in VMX codec built as a loadable library with libvmx's exported
// operations, so the adapter's rules run over the real loading path. Its
// "frames" are plain: a 16-byte head (magic, width, height, alpha), the
// preview picture (every eighth pixel of every eighth row, the width made
// even), 4 bytes a pixel, and the full picture, 4 bytes a pixel with alpha
// and 3 (blue, green, red) without. FakeVmx_State lets a test count
// instances, make operations fail and reach the last instance.

#include <cstdint>

// The codec's size record, passed by value as libvmx takes it.
struct FakeVmxSize {
    int width = 0;
    int height = 0;
};

struct FakeVmxState {
    int creates = 0;
    int destroys = 0;
    FakeVmxSize lastSize;
    int lastProfile = -1;
    int lastColorSpace = -1;
    void* lastInstance = nullptr;
    int defaultThreads = 3;
    int startQuality = 50;
    bool failCreate = false;
    int encodeError = 0;
    bool failSave = false;
    int loadError = 0;
    int decodeError = 0;
    int lumaStride = 0;
    int chromaStride = 0;
    int lastSaveLimit = 0;
};

using FakeVmxStateFunction = FakeVmxState* (*)();
