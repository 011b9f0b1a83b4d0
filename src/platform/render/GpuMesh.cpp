/*
 * Keeps indexed triangles in GPU buffers and draws them once or many times. BindVertexLayout ties
 * shader attribute names to fixed slots, Upload records the per-vertex slots in a vertex array
 * object, and the draw calls supply the per-instance slots. A single draw takes those from
 * constants set through SetInstanceConstants, an instanced draw from a buffer. The two modes share
 * the same slots, so DrawInstanced switches its arrays off again before it returns.
 */
#include "platform/render/GpuMesh.h"

#include <cstddef>
#include <utility>

namespace platform::render {

// Must run before the program is linked, since OpenGL applies these locations at the next link.
// aModel is a matrix and takes four slots in a row, 5 to 8, which is why aTint starts at 9.
void BindVertexLayout(GLuint program) {
    glBindAttribLocation(program, SlotPosition, "aPosition");
    glBindAttribLocation(program, SlotNormal, "aNormal");
    glBindAttribLocation(program, SlotUv, "aUv");
    glBindAttribLocation(program, SlotColor, "aColor");
    glBindAttribLocation(program, SlotPaint, "aPaint");
    glBindAttribLocation(program, SlotModel0, "aModel");
    glBindAttribLocation(program, SlotInstTint, "aTint");
    glBindAttribLocation(program, SlotInstTint2, "aTint2");
    glBindAttribLocation(program, SlotInstParams, "aParams");
}

GpuMesh::GpuMesh(GpuMesh&& o) noexcept { *this = std::move(o); }

// Releases this mesh's own objects first, so the swaps leave the source with zero ids and counts,
// and its destructor then has nothing to delete.
GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
    if (this != &o) {
        Release();
        std::swap(vao_, o.vao_);
        std::swap(vbo_, o.vbo_);
        std::swap(ibo_, o.ibo_);
        std::swap(vertexCapacity_, o.vertexCapacity_);
        std::swap(indexCapacity_, o.indexCapacity_);
        std::swap(indexCount_, o.indexCount_);
        std::swap(vertexCount_, o.vertexCount_);
    }
    return *this;
}

GpuMesh::~GpuMesh() { Release(); }

// Zero ids are skipped, so an empty or moved-from mesh makes no GL calls here; otherwise the GL
// context must be current. Clearing the capacities makes the next Upload allocate storage again.
void GpuMesh::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    vertexCapacity_ = indexCapacity_ = indexCount_ = vertexCount_ = 0;
}

void GpuMesh::Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, bool dynamic) {
    Upload(vertices.data(), vertices.size(), indices.data(), indices.size(), dynamic);
}

void GpuMesh::Upload(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount, bool dynamic) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        // The vertex array must be bound before the index buffer, because it records that binding
        // along with the attribute pointers.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(SlotPosition);
        glVertexAttribPointer(SlotPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, px)));
        glEnableVertexAttribArray(SlotNormal);
        glVertexAttribPointer(SlotNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
        glEnableVertexAttribArray(SlotUv);
        glVertexAttribPointer(SlotUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(SlotColor);
        // GL_TRUE maps bytes 0..255 to 0..1 in the shader, so a colour byte of 255 reads as 1.0.
        glVertexAttribPointer(SlotColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
        glEnableVertexAttribArray(SlotPaint);
        glVertexAttribPointer(SlotPaint, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, tint)));
    } else {
        glBindVertexArray(vao_);
        // The vertex array does not record the GL_ARRAY_BUFFER binding, so it is set again; the
        // index buffer came back with vao_.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    size_t vbytes = vertexCount * sizeof(Vertex);
    // Dynamic data gets spare room: 100 vertices reserve 100 * 3 / 2 + 64 = 214, and later uploads
    // of up to 214 overwrite the same storage. Static data is reallocated to its exact size each
    // time.
    if (vertexCount > vertexCapacity_ || !dynamic) {
        size_t cap = dynamic ? vertexCount * 3 / 2 + 64 : vertexCount;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * sizeof(Vertex)), nullptr, usage);
        vertexCapacity_ = cap;
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices);
    size_t ibytes = indexCount * sizeof(uint32_t);
    if (indexCount > indexCapacity_ || !dynamic) {
        size_t cap = dynamic ? indexCount * 3 / 2 + 96 : indexCount;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * sizeof(uint32_t)), nullptr, usage);
        indexCapacity_ = cap;
    }
    if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices);
    // Unbinding keeps a later index buffer binding elsewhere from changing this mesh's vertex
    // array.
    glBindVertexArray(0);
    vertexCount_ = vertexCount;
    indexCount_ = indexCount;
}

// These values belong to the GL context, not to a vertex array, so they carry over to later single
// draws of other meshes until set again.
void SetInstanceConstants(const Instance& in) {
    // The instance slots are disabled outside DrawInstanced, so these constants apply.
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttrib4f(SlotModel0 + c, in.model[c * 4], in.model[c * 4 + 1], in.model[c * 4 + 2], in.model[c * 4 + 3]);
    }
    glVertexAttrib4f(SlotInstTint, in.tint[0], in.tint[1], in.tint[2], in.tint[3]);
    glVertexAttrib4f(SlotInstTint2, in.tint2[0], in.tint2[1], in.tint2[2], in.tint2[3]);
    glVertexAttrib4f(SlotInstParams, in.params[0], in.params[1], in.params[2], in.params[3]);
}

void GpuMesh::Draw(size_t first, size_t count) const {
    if (!vao_ || indexCount_ == 0) return;
    // A count of 0 means the rest from `first`: with 36 indices and first = 30, 6 are drawn.
    // `first` must not exceed indexCount_, as the subtraction is unsigned.
    if (count == 0) count = indexCount_ - first;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(uint32_t)));
}

void GpuMesh::DrawInstanced(GLuint instanceBuffer, size_t offsetBytes, int instanceCount) const {
    if (!vao_ || indexCount_ == 0 || instanceCount <= 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(SlotModel0 + c);
        // The pointers are set on each call because offsetBytes selects where in the shared buffer
        // the batch starts. Each matrix column is four floats, hence the step of 16 bytes.
        glVertexAttribPointer(SlotModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetBytes + offsetof(Instance, model) + c * 16));
        // A divisor of 1 moves to the next Instance once per copy rather than once per vertex.
        glVertexAttribDivisor(SlotModel0 + c, 1);
    }
    const GLuint slots[3] = {SlotInstTint, SlotInstTint2, SlotInstParams};
    const size_t offsets[3] = {offsetof(Instance, tint), offsetof(Instance, tint2), offsetof(Instance, params)};
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(slots[i]);
        glVertexAttribPointer(slots[i], 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetBytes + offsets[i]));
        glVertexAttribDivisor(slots[i], 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr, instanceCount);
    // While these arrays stay enabled, a later Draw of this mesh would read the instance buffer
    // instead of the constants.
    for (GLuint c = 0; c < 4; ++c) glDisableVertexAttribArray(SlotModel0 + c);
    for (GLuint s : slots) glDisableVertexAttribArray(s);
}

}  // namespace platform::render
