#include "engine/render/StreamBuffer.h"

#include "engine/render/Gl.h"

namespace engine {

StreamBuffer::~StreamBuffer() {
    if (buffer) glDeleteBuffers(1, &buffer);
}

unsigned StreamBuffer::name() {
    if (!buffer) glGenBuffers(1, &buffer);
    return buffer;
}

void StreamBuffer::Upload(unsigned target, const void* data, std::size_t bytes) {
    glBindBuffer(target, name());
    if (bytes > capacity) {
        // An eighth to spare, not twice the room: a software driver keeps the storage in the
        // program's own memory, and the busiest frame comes by a little more each time.
        constexpr std::size_t kPage = 4096;
        capacity = (bytes + bytes / 8 + kPage - 1) / kPage * kPage;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
