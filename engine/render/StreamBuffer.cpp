#include "engine/render/StreamBuffer.h"

#include <algorithm>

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
        capacity = std::max(bytes, 2 * capacity);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
