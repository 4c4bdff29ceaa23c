// A GL buffer refilled every frame. Its storage is made again only when the frame's data
// outgrows it (to that size and an eighth more), and otherwise overwritten in place: making
// storage anew each frame would have the driver allocate each frame. Needs a current context.
#pragma once

#include <cstddef>

namespace engine {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the buffer to `target` (GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER) and puts `bytes`
    // of `data` at its start.
    void Upload(unsigned target, const void* data, std::size_t bytes);
    unsigned name();

private:
    unsigned buffer = 0;
    std::size_t capacity = 0;
};

}  // namespace engine
