/*
 * Draws a scene through OpenGL and keeps the GL objects that needs. After each frame onFrameEnd
 * calls render, which creates Gpu on first use, draws the 3D view if the scene has a main camera,
 * then the 2D layer and the optional debug overlay, and finally swaps the window. In the 3D view
 * meshes are gathered, sorted and submitted in that order, and the later steps lean on the GL
 * state and instance order the earlier ones leave behind. 2D drawing goes through ScreenPainter,
 * which only queues triangles until flushScreen sends them. Meshes and textures are uploaded when
 * first needed and again when their version changes.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"

#include "GlApi.h"

#include <SDL2/SDL_video.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>

namespace eng {

// --- 2D helpers ---------------------------------------------------------------------------

void ScreenPainter::quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& color) {
    // The quad is cut along the diagonal from corner 0 to corner 2, so corners must be given in
    // order around the outline; a crossed order would fold the two triangles over each other.
    ScreenVertex v[6] = {
        {corners[0], uvs[0], color}, {corners[1], uvs[1], color}, {corners[2], uvs[2], color},
        {corners[0], uvs[0], color}, {corners[2], uvs[2], color}, {corners[3], uvs[3], color},
    };
    triangles(texture, v, 6);
}

// Screen y grows upward while v = 0 is the first image row, so the v coordinates are reversed
// against y: the corner at max.y gets v = 0 and the image stands upright.
void ScreenPainter::rect(const Vec2& min, const Vec2& max, const Color& color, const Texture* texture) {
    const Vec2 c[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    quad(texture, c, uv, color);
}

// --- GL resources -------------------------------------------------------------------------

namespace {

// Flat shading without per-face vertices: the face normal comes from the screen-space
// derivatives of the world position, so corners shared by faces are transformed once.
const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iUnlit;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
flat out float vUnlit;
void main() {
    vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
    vColor = aColor * iColor;
    vWorld = w.xyz;
    vUnlit = iUnlit;
    gl_Position = uViewProj * w;
}
)";

// Ambient blends by the normal's height: n.y = 1 takes the sky colour, -1 the ground colour and 0
// an even mix. Fog is a smoothstep over distance: with start 50 and end 150, a point 75 away gives
// f = 0.25 and a fog share of about 0.16. The 0.001 floor keeps the division defined when start
// and end coincide.
const char* kMeshFs = R"(in vec4 vColor;
in vec3 vWorld;
flat in float vUnlit;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 frag;
void main() {
    // Screen x and y map to world right and up through a left-handed view: this cross
    // product points back at the camera, i.e. out of the (front) face being drawn.
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    vec3 c = vColor.rgb;
    if (vUnlit < 0.5) {
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        c *= ambient + uLight * diffuse;
    }
    if (uFog.z > 0.5) {
        float f = clamp((length(vWorld - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        c = mix(c, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    frag = vec4(c, vColor.w);
}
)";

// Needs no vertex buffer: vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle
// large enough to cover the whole -1 to 1 clip square.
const char* kSkyVs = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// Rebuilds each pixel's view direction by unprojecting its near and far points and subtracting
// them, which is why the inverse matrix is needed. Below the horizon the ground colour is reached
// in full once d.y falls to -1/6, roughly ten degrees down.
const char* kSkyFs = R"(in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 frag;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uGround, min(1.0, -d.y * 6.0));
    frag = vec4(c, 1.0);
}
)";

// Textured, vertex-coloured triangles: UI (orthographic), 3D text, particles, lines.
const char* kSpriteVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Mode 1 shapes the dot from the uv alone and ignores the texture, so particles can be drawn
// without binding one. Nearly invisible fragments are discarded in both modes.
const char* kSpriteFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 texture, 1 soft round dot
out vec4 frag;
void main() {
    if (uMode == 1) {
        float r = length(vUv * 2.0 - 1.0);
        float a = 1.0 - smoothstep(0.55, 1.0, r);
        frag = vec4(vColor.rgb, vColor.a * a);
    } else {
        frag = texture(uTex, vUv) * vColor;
    }
    if (frag.a <= 0.002) discard;
}
)";

// The shared header goes in as the first of two source strings, so the shader texts above must not
// repeat what it declares. A compile failure is logged and the shader is still returned; the link
// step in program then reports its own failure too.
GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {gl::kShaderHeader, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error("shader compile failed: {}", log);
    }
    return s;
}

// Like compile, this logs a failure and returns the id anyway, so callers get no error value to
// test.
GLuint program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error("shader link failed: {}", log);
    }
    // Deleting a shader that is still attached only marks it; GL frees it together with the
    // program, so the linked program keeps working.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// One record of the instance buffer, read by kMeshVs through attributes 3 to 8: four matrix
// columns, then colour, then the unlit flag as a float.
struct Instance {
    Mat4 model;
    Color color;
    float unlit;
};
// 64 bytes of matrix, 16 of colour and 4 of flag. Padding or a new field would change the stride,
// so the attribute setup in submitMeshes has to change along with it.
static_assert(sizeof(Instance) == 84);

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// GL copy of one mesh. The version tells whether the buffers still match the mesh, and the weak
// pointer lets the cache notice that the mesh is gone without keeping it alive.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = ~0ull;
    std::weak_ptr<const Mesh> source;
};

// Opaque instances that share a mesh and a winding, drawn with one instanced call. The record
// stays from frame to frame and only its lists are emptied, so their memory is reused.
struct Batch {
    const Mesh* mesh = nullptr;
    std::vector<Instance> instances;
    // Sorting these small pairs and then copying each instance once into sorted avoids swapping
    // 84-byte records around during the sort.
    std::vector<std::pair<float, std::uint32_t>> order;  // (depth, instance) front to back
    std::vector<Instance> sorted;
    float nearest = 0.0f;
    bool mirrored = false;  // negative scale: the winding flips
};

// Transparent objects carry their own instance because they are ordered by depth across all
// meshes, which a per-mesh batch could not express.
struct TransparentItem {
    float depth;
    const Mesh* mesh;
    bool mirrored;
    Instance instance;
};

// Doubling the pointer hash frees the lowest bit for the mirrored flag, so the two windings of one
// mesh get different hashes.
struct PairHash {
    size_t operator()(const std::pair<const Mesh*, bool>& k) const {
        return std::hash<const void*>{}(k.first) * 2u + (k.second ? 1u : 0u);
    }
};

// A run of consecutive queued vertices with one texture; first counts vertices from the start of
// the screen list. The texture is held as a plain pointer, so it must stay alive until flushScreen
// has run.
struct DrawCmd {
    const Texture* texture;
    GLint first;
    GLsizei count;
};

} // namespace

// Owns the GL objects and the per-frame scratch lists, and doubles as the painter handed to screen
// passes. The lists are members so that their capacity survives between frames. Everything here
// needs a current GL context, apart from queueing triangles.
struct Renderer::Gpu final : ScreenPainter {
    GLuint meshProgram = 0, skyProgram = 0, spriteProgram = 0;
    GLint uViewProj = -1, uLightDir = -1, uLight = -1, uSkyAmbient = -1, uGroundAmbient = -1, uCamPos = -1,
          uFogColor = -1, uFog = -1;
    GLint uInvViewProj = -1, uTop = -1, uHorizon = -1, uGround = -1;
    GLint uMvp = -1, uTex = -1, uMode = -1;
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    size_t spriteCapacity = 0;
    std::shared_ptr<Texture> white;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;  // by mesh id
    // Maps to a position in batches rather than to a pointer, since batches may reallocate while
    // it grows.
    std::unordered_map<std::pair<const Mesh*, bool>, size_t, PairHash> batchIndex;
    std::vector<Batch> batches;
    std::vector<Batch*> batchOrder;  // the batches with instances, nearest first
    std::vector<TransparentItem> transparent;
    std::vector<Instance> upload;
    std::vector<SpriteVertex> sprites;
    std::vector<ScreenVertex> screen;
    std::vector<DrawCmd> screenCmds;
    int frames = 0;

    // Runs once, right after construction, with the context current. Uniform locations are looked
    // up here so that drawing needs no name lookups; one that is not found stays -1, which GL
    // ignores when it is set.
    void init() {
        meshProgram = program(kMeshVs, kMeshFs);
        uViewProj = glGetUniformLocation(meshProgram, "uViewProj");
        uLightDir = glGetUniformLocation(meshProgram, "uLightDir");
        uLight = glGetUniformLocation(meshProgram, "uLight");
        uSkyAmbient = glGetUniformLocation(meshProgram, "uSkyAmbient");
        uGroundAmbient = glGetUniformLocation(meshProgram, "uGroundAmbient");
        uCamPos = glGetUniformLocation(meshProgram, "uCamPos");
        uFogColor = glGetUniformLocation(meshProgram, "uFogColor");
        uFog = glGetUniformLocation(meshProgram, "uFog");
        skyProgram = program(kSkyVs, kSkyFs);
        uInvViewProj = glGetUniformLocation(skyProgram, "uInvViewProj");
        uTop = glGetUniformLocation(skyProgram, "uTop");
        uHorizon = glGetUniformLocation(skyProgram, "uHorizon");
        uGround = glGetUniformLocation(skyProgram, "uGround");
        spriteProgram = program(kSpriteVs, kSpriteFs);
        uMvp = glGetUniformLocation(spriteProgram, "uMvp");
        uTex = glGetUniformLocation(spriteProgram, "uTex");
        uMode = glGetUniformLocation(spriteProgram, "uMode");
        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        // The vertex array remembers this layout together with the buffer name. uploadSprites
        // later replaces the storage of the same buffer, so the attribute pointers need no second
        // setup.
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
        glBindVertexArray(0);
        // A single white pixel leaves the vertex colour unchanged when multiplied, which lets
        // untextured shapes and lines share the sprite shader with textured ones.
        white = std::make_shared<Texture>(Image(1, 1, Rgba{255, 255, 255, 255}), false);
    }

    bool contextGone = false;  // the window went first: nothing left to delete

    // With the context gone, GL calls are no longer possible, so the records are only reset and
    // the pending texture names forgotten. Otherwise the objects are deleted one by one.
    ~Gpu() override {
        if (contextGone) {
            for (auto& [id, t] : meshes) t = GpuMesh{};
            pendingTextureDeletes().clear();
            return;
        }
        for (auto& [id, m] : meshes) release(m);
        glDeleteProgram(meshProgram);
        glDeleteProgram(skyProgram);
        glDeleteProgram(spriteProgram);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteBuffers(1, &spriteVbo);
        // Dropped before the pending list is flushed, so that anything its destruction adds to
        // that list is still deleted here.
        white.reset();
        deletePendingTextures();
    }

    static void release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        m = GpuMesh{};
    }

    static void deletePendingTextures() {
        auto& pending = pendingTextureDeletes();
        if (!pending.empty()) glDeleteTextures(static_cast<GLsizei>(pending.size()), pending.data());
        pending.clear();
    }

    // Meshes made at run time are uploaded once and freed when their last owner lets go.
    GpuMesh& gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
        // Looking up an unknown id creates an empty record whose vao is 0, which sends it down the
        // setup path below. The returned reference stays valid when further meshes are added,
        // since unordered_map does not move its elements.
        GpuMesh& g = meshes[mesh->id()];
        if (g.vao && g.version == mesh->version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
            // The element buffer binding is stored in the vertex array, so it must be made while
            // that array is bound. The update path relies on this: it binds only the array and
            // gets the right element buffer with it.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            // Divisor 1 makes these attributes advance once per instance instead of once per
            // vertex. Their pointers are left out here because they depend on where a run starts
            // in the shared buffer; submitMeshes sets them for each draw.
            for (GLuint a = 3; a <= 8; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
        } else {
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        g.indexCount = static_cast<GLsizei>(mesh->indices.size());
        g.version = mesh->version();
        g.source = mesh;
        return g;
    }

    // Frees the buffers of meshes whose last owner is gone. The record must be released before
    // erase, as GpuMesh has no destructor that would delete its GL names.
    void collectUnusedMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Binds to the active texture unit, so callers that may have changed it select unit 0 first,
    // the one uTex reads. Null stands for the white pixel. The GL name and uploaded version live
    // in the Texture itself, hence the const_cast on what is otherwise a read-only argument.
    void bindTexture(const Texture* tex) {
        const Texture* t = tex ? tex : white.get();
        auto* mut = const_cast<Texture*>(t);
        if (!mut->glId) glGenTextures(1, &mut->glId);
        glBindTexture(GL_TEXTURE_2D, mut->glId);
        if (mut->uploadedVersion != mut->version()) {
            const Image& img = t->image();
            GLint filter = t->smooth() ? GL_LINEAR : GL_NEAREST;
            // Only level 0 is ever uploaded. GL's default minifying filter expects mipmaps and
            // would treat such a texture as incomplete, so both filters are set explicitly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // An empty image becomes one transparent pixel, so the texture remains valid to sample
            // and the sprite shader discards its fragments.
            if (img.empty()) {
                const std::uint8_t clearPixel[4] = {0, 0, 0, 0};
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clearPixel);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
            }
            mut->uploadedVersion = mut->version();
        }
    }

    // Sends the whole sprites list to the start of the buffer, replacing the previous contents, so
    // each list must be drawn before the next upload. Capacity is in bytes and at least doubles
    // when it grows: from 1000, a need of 1200 gives 2000 and a need of 5000 gives 5000.
    void uploadSprites() {
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        size_t bytes = sprites.size() * sizeof(SpriteVertex);
        if (bytes > spriteCapacity) {
            spriteCapacity = std::max(bytes, spriteCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Asking for fresh storage of the same size lets the driver keep the old one for draws
            // still in progress, instead of waiting for them before the write.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity), nullptr, GL_STREAM_DRAW);  // orphan
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites.data());
    }

    // ScreenPainter
    void triangles(const Texture* texture, const ScreenVertex* v, size_t count) override {
        // Only neighbouring calls with the same texture are merged, because later shapes must
        // cover earlier ones. Textures A, A, B, A therefore make three commands. An empty call
        // returns first, so it cannot open a command with no vertices.
        if (count == 0) return;
        if (screenCmds.empty() || screenCmds.back().texture != texture)
            screenCmds.push_back({texture, static_cast<GLint>(screen.size()), 0});
        screen.insert(screen.end(), v, v + count);
        screenCmds.back().count += static_cast<GLsizei>(count);
    }

    // Draws the queued triangles in the order they were added, empties the queue and returns the
    // number of draw calls. Each screen vertex becomes exactly one sprite vertex, so the first and
    // count values of the commands remain correct. The caller sets blending and depth state.
    int flushScreen() {
        if (screen.empty()) return 0;
        sprites.clear();
        sprites.reserve(screen.size());
        for (const ScreenVertex& s : screen) sprites.push_back({Vec3(s.position, 0.0f), s.uv, s.color});
        glUseProgram(spriteProgram);
        // Maps pixels straight to clip space with the origin at the bottom left. screenWidth and
        // screenHeight must be set before this, which drawScreen does.
        Mat4 ortho = glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight), -1.0f, 1.0f);
        glUniformMatrix4fv(uMvp, 1, GL_FALSE, &ortho[0][0]);
        glUniform1i(uTex, 0);
        glUniform1i(uMode, 0);
        glBindVertexArray(spriteVao);
        uploadSprites();
        glActiveTexture(GL_TEXTURE0);
        for (const DrawCmd& c : screenCmds) {
            bindTexture(c.texture);
            glDrawArrays(GL_TRIANGLES, c.first, c.count);
        }
        int calls = static_cast<int>(screenCmds.size());
        screen.clear();
        screenCmds.clear();
        return calls;
    }
};

// --- Renderer -----------------------------------------------------------------------------

Renderer::Renderer(Window* window) : window_(window) { order = 1000; }

// The window is kept as a plain pointer and is used on every frame, so it must outlive the
// rendering. A second window is refused with an exception.
void Renderer::attachWindow(Window& window) {
    if (window_) throw std::logic_error("the renderer already has a window");
    window_ = &window;
}

Renderer::~Renderer() {
    // If the window was destroyed first, no context is current any more. The flag must be set
    // before the reset, because the Gpu destructor reads it to decide whether it may call GL.
    if (gpu_ && !SDL_GL_GetCurrentContext()) gpu_->contextGone = true;
    gpu_.reset();
}

// The source is called on each frame the overlay draws the 3D view and appends its lines to a
// shared list. The returned id comes from the same counter as screen pass ids, so the two kinds
// never share a number.
int Renderer::addDebugLines(std::function<void(std::vector<DebugLine>&)> source) {
    int id = nextId_++;
    lineSources_.push_back({id, std::move(source)});
    return id;
}

void Renderer::removeDebugLines(int id) {
    std::erase_if(lineSources_, [id](const LineSource& s) { return s.id == id; });
}

int Renderer::addScreenPass(std::function<void(Scene&, ScreenPainter&)> pass, int passOrder) {
    int id = nextId_++;
    passes_.push_back({id, passOrder, std::move(pass)});
    // The stable sort keeps passes of equal order in the sequence they were added: with orders 0
    // and 10 present, another pass of order 0 lands between them.
    std::stable_sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
    return id;
}

// An id that matches no pass removes nothing, so removing the same pass twice does no harm.
void Renderer::removeScreenPass(int id) {
    std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

// The overlay key is read before the headless check, so it toggles the overlay even when nothing
// is drawn. The swap comes last, once the whole frame is in the back buffer.
void Renderer::onFrameEnd(Scene& scene) {
    if (Input::instance().keyPressed(Key::F3)) toggleDebugOverlay();
    if (headless()) return;
    auto now = std::chrono::steady_clock::now();
    // A zero time point means there was no earlier frame, so the first one leaves the frame time
    // untouched instead of measuring from the clock's epoch.
    if (lastFrame_.time_since_epoch().count() != 0)
        stats_.frameMilliseconds = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
    lastFrame_ = now;
    render(scene);
    window_->swap();
}

// Draws one frame into the back buffer without showing it, which lets capture call it as well. GL
// objects are made on the first call rather than in the constructor, because the window may be
// attached later.
void Renderer::render(Scene& scene) {
    if (headless()) return;
    auto start = std::chrono::steady_clock::now();
    if (!gpu_) {
        gpu_ = std::make_unique<Gpu>();
        gpu_->init();
    }
    Gpu& g = *gpu_;
    // Deletions are queued elsewhere and carried out here, where the context is in use anyway. It
    // also happens before anything is bound for this frame.
    Gpu::deletePendingTextures();
    // The counter is raised first, so the first sweep comes on the 300th render. Running it before
    // gathering means no mesh record is removed between its upload and its draw.
    if (++g.frames % 300 == 0) g.collectUnusedMeshes();
    // Kept as a plain pointer for capture, so the scene must still exist when a capture is taken.
    lastScene_ = &scene;
    stats_.drawCalls = stats_.meshesDrawn = stats_.meshesCulled = stats_.particles = stats_.textMeshes = 0;

    glViewport(0, 0, window_->width(), window_->height());
    // Clearing the depth buffer obeys the depth mask, so writes must be on before glClear or the
    // old depth values would remain.
    glDepthMask(GL_TRUE);
    Color clear = environment.skyHorizon;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* camera = Camera::mainOf(scene);
    if (camera) drawScene(scene, camera);
    drawScreen(scene);
    if (debugOverlay_) drawOverlay(scene);
    rendered_ = true;
    // Measures the time spent issuing the commands, not the time the GPU needs to finish them. It
    // is stored after the overlay is drawn, so the overlay shows the value of an earlier render.
    stats_.renderMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// What the camera sees this frame, shared by the passes.
struct Renderer::View {
    Mat4 viewProj;
    Vec3 position, forward, right, up;
    std::array<Vec4, 6> planes;  // frustum planes (Gribb-Hartmann) for sphere culling

    // Each plane's normal points into the view and has length 1, so the dot product is the signed
    // distance in world units. A sphere is rejected only when it lies wholly outside one plane;
    // one near a corner may pass although it is not visible, which costs a draw but hides nothing.
    bool sees(const Vec3& center, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
        return true;
    }
    // Distance along the view axis, not from the eye: points behind the camera come out negative,
    // and points side by side on a plane facing the camera get equal depth.
    float depthOf(const Vec3& point) const { return glm::dot(point - position, forward); }
};

// The 3D view in named passes: gather what is visible into batches, sort them, submit the
// meshes (opaque, sky, transparent), then billboards and the overlay's lines.
void Renderer::drawScene(Scene& scene, Camera* camera) {
    // The camera sees the drawable, which may differ from the reported screen for one frame.
    int w = window_->width(), h = window_->height();
    // A window of zero height would divide by zero, so the aspect falls back to 1.
    float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    View v;
    Mat4 proj = glm::perspectiveLH_NO(camera->fieldOfView * kDeg2Rad, aspect, camera->nearClipPlane, camera->farClipPlane);
    v.viewProj = proj * camera->viewMatrix();
    v.position = camera->transform().position();
    Quat rot = camera->transform().rotation();
    v.forward = rot * Vec3(0, 0, 1);
    v.right = rot * Vec3(1, 0, 0);
    v.up = rot * Vec3(0, 1, 0);
    const Mat4& m = v.viewProj;
    // glm stores columns first, so a row is collected by fixing the second index. A point is
    // inside when each clip coordinate lies between -w and w; -w <= x becomes (r3 + r0) · p >= 0,
    // and likewise for the other five. This fits the -1 to 1 depth range of the _NO projection.
    Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    v.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing all four components by the normal's length turns the plane equation into a true
    // distance, which sees compares with a radius.
    for (Vec4& p : v.planes) p /= glm::length(Vec3(p));

    gatherMeshes(scene, v);
    sortMeshes();
    submitMeshes(v);
    drawBillboards(scene, v);
    if (debugOverlay_) drawDebugLines();
    // submitMeshes leaves depth writes off for the blended drawing that follows it; they are
    // turned back on here.
    glDepthMask(GL_TRUE);
}

// Visible renderers into per-mesh batches (opaque) and the transparent list.
void Renderer::gatherMeshes(Scene& scene, const View& v) {
    Gpu& g = *gpu_;
    for (Batch& b : g.batches) {
        b.instances.clear();
        b.order.clear();
    }
    g.transparent.clear();
    for (MeshRenderer* r : Registry<MeshRenderer>::of(scene).items()) {
        if (!r->mesh() || r->mesh()->indices.empty()) continue;
        const Mat4& m = r->transform().localToWorld();
        Vec3 center(m[3]);
        // The largest axis scale gives a sphere that holds the mesh however unevenly it is
        // stretched: scales 1, 2 and 3 with a radius of 0.5 give 1.5. The sphere sits at the
        // object's origin, so boundingRadius has to be measured from there.
        float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        float radius = r->mesh()->boundingRadius() * scale;
        if (!v.sees(center, radius)) {
            ++stats_.meshesCulled;
            continue;
        }
        const Material& mat = r->material();
        Instance inst{m, mat.color, mat.unlit ? 1.0f : 0.0f};
        const Mesh* mesh = r->mesh().get();
        // A negative determinant means an odd number of flipped axes, which reverses the winding.
        // Scale (-1, 1, 1) counts as mirrored, while (-1, -1, 1) is only a rotation and does not.
        bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        g.gpuMesh(r->mesh());
        if (mat.transparent()) {
            // A fully faded object would add nothing to the picture, so it is skipped and counted
            // neither as drawn nor as culled.
            if (mat.color.w <= 0.001f) continue;
            g.transparent.push_back({v.depthOf(center), mesh, mirrored, inst});
        } else {
            // The winding is part of the key because one batch is drawn under a single glFrontFace
            // setting.
            auto it = g.batchIndex.find({mesh, mirrored});
            if (it == g.batchIndex.end()) {
                it = g.batchIndex.emplace(std::make_pair(mesh, mirrored), g.batches.size()).first;
                Batch fresh;
                fresh.mesh = mesh;
                fresh.mirrored = mirrored;
                g.batches.push_back(std::move(fresh));
            }
            Batch& b = g.batches[it->second];
            // The pair must be stored before the instance is pushed, since the current size is the
            // index the instance is about to take.
            b.order.push_back({v.depthOf(center), static_cast<std::uint32_t>(b.instances.size())});
            b.instances.push_back(inst);
        }
        ++stats_.meshesDrawn;
    }
}

// Opaque front to back, so the depth test rejects hidden pixels before shading them: each
// batch's instances by distance, the batches by their nearest instance. Transparent back to
// front.
void Renderer::sortMeshes() {
    Gpu& g = *gpu_;
    std::sort(g.transparent.begin(), g.transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });

    auto& batchOrder = g.batchOrder;
    batchOrder.clear();
    for (Batch& b : g.batches) {
        if (b.instances.empty()) continue;
        // Pairs compare by depth first and then by index, so instances at equal depth keep the
        // order in which they were gathered.
        std::sort(b.order.begin(), b.order.end());
        b.sorted.clear();
        for (auto& [d, i] : b.order) b.sorted.push_back(b.instances[i]);
        b.nearest = b.order.front().first;
        // These pointers into batches hold until gatherMeshes next adds a batch, and batchOrder is
        // rebuilt after each gathering.
        batchOrder.push_back(&b);
    }
    std::sort(batchOrder.begin(), batchOrder.end(), [](Batch* a, Batch* b) { return a->nearest < b->nearest; });
}

// One upload for every instance, then the opaque batches, the sky and the transparent items.
void Renderer::submitMeshes(const View& v) {
    Gpu& g = *gpu_;
    const auto& batchOrder = g.batchOrder;
    const Mat4& viewProj = v.viewProj;
    const Vec3& camPos = v.position;
    g.upload.clear();
    // The upload order must match the draw order below, because runs are found only by counting.
    // With opaque batches of 3 and 2 instances, the second starts at 3 and the transparent items
    // at 5.
    for (Batch* b : batchOrder) g.upload.insert(g.upload.end(), b->sorted.begin(), b->sorted.end());
    for (TransparentItem& t : g.transparent) g.upload.push_back(t.instance);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    size_t bytes = g.upload.size() * sizeof(Instance);
    if (bytes > g.instanceCapacity) g.instanceCapacity = std::max(bytes, g.instanceCapacity * 2);
    // New storage is requested on every frame, so data still being drawn is not overwritten. The
    // minimum of 1 byte avoids a zero-sized buffer when nothing is visible.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(g.instanceCapacity, 1)), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), g.upload.data());

    glUseProgram(g.meshProgram);
    glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
    Vec3 light = Vec3(environment.lightColor) * environment.lightIntensity;
    Vec3 sky = Vec3(environment.skyAmbient) * environment.ambientIntensity;
    Vec3 ground = Vec3(environment.groundAmbient) * environment.ambientIntensity;
    Vec3 lightDir = normalizeSafe(environment.lightDirection);
    glUniform3fv(g.uLightDir, 1, &lightDir[0]);
    glUniform3fv(g.uLight, 1, &light[0]);
    glUniform3fv(g.uSkyAmbient, 1, &sky[0]);
    glUniform3fv(g.uGroundAmbient, 1, &ground[0]);
    glUniform3fv(g.uCamPos, 1, &camPos[0]);
    glUniform3fv(g.uFogColor, 1, &environment.skyHorizon[0]);
    Vec3 fog(environment.fogStart, environment.fogEnd, environment.fog ? 1.0f : 0.0f);
    glUniform3fv(g.uFog, 1, &fog[0]);

    // Draws count instances starting at record first. The start is expressed by moving the
    // instance attribute pointers: first = 5 begins at byte 420. The pointers are recorded from
    // whichever buffer is bound, so instanceVbo must be bound before they are set.
    auto drawRun = [&](const Mesh* mesh, size_t first, size_t count) {
        auto it = g.meshes.find(mesh->id());
        if (it == g.meshes.end()) return;
        GpuMesh& gm = it->second;
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        auto base = first * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + c * sizeof(Vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, unlit)));
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats_.drawCalls;
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed view: outward faces wind clockwise on screen
    glDepthMask(GL_TRUE);
    size_t offset = 0;
    for (Batch* b : batchOrder) {
        // Mirrored meshes arrive with their triangles wound the other way; without the switch,
        // culling would remove their outward faces and show the inner ones.
        glFrontFace(b->mirrored ? GL_CCW : GL_CW);
        drawRun(b->mesh, offset, b->sorted.size());
        offset += b->sorted.size();
    }
    glFrontFace(GL_CW);

    // Sky where no opaque surface was drawn.
    glDisable(GL_CULL_FACE);
    // The sky lies exactly at depth 1, the value the buffer was cleared to, so a strict less-than
    // test would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(g.skyProgram);
    Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(g.uInvViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(g.uTop, 1, &environment.skyTop[0]);
    glUniform3fv(g.uHorizon, 1, &environment.skyHorizon[0]);
    glUniform3fv(g.uGround, 1, &environment.skyGround[0]);
    // Core profile GL refuses to draw without a vertex array bound, even though the sky shader
    // reads no attributes.
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glUseProgram(g.meshProgram);
    // Transparent: back to front, consecutive items of one mesh in one call.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: over an alpha of 1, a source of
    // 0.5 gives 0.5 + 0.5 * 1 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against opaque depth but do not write their own, so
    // they cannot hide the particles and text drawn afterwards.
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < g.transparent.size();) {
        size_t j = i + 1;
        // Only neighbours are joined, since gathering equal meshes from further along would break
        // the back-to-front order.
        while (j < g.transparent.size() && g.transparent[j].mesh == g.transparent[i].mesh &&
               g.transparent[j].mirrored == g.transparent[i].mirrored)
            ++j;
        glFrontFace(g.transparent[i].mirrored ? GL_CCW : GL_CW);
        drawRun(g.transparent[i].mesh, offset + i, j - i);
        i = j;
    }
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
}

// Particles (soft dots), then 3D text, both facing the camera.
void Renderer::drawBillboards(Scene& scene, const View& v) {
    // Relies on the state submitMeshes leaves: blending on, culling and depth writes off, depth
    // test on. The program, matrix and vertex array set here are used again by drawDebugLines.
    Gpu& g = *gpu_;
    const Vec3& camRight = v.right;
    const Vec3& camUp = v.up;
    glUseProgram(g.spriteProgram);
    glUniformMatrix4fv(g.uMvp, 1, GL_FALSE, &v.viewProj[0][0]);
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.spriteVao);
    // right and up are half extents, so the quad reaches that far to each side of c. It writes the
    // same six-vertex pattern and uv layout as the 2D quads.
    auto pushQuad = [&](const Vec3& c, const Vec3& right, const Vec3& up, const Color& color) {
        SpriteVertex v0{c - right - up, {0, 1}, color}, v1{c - right + up, {0, 0}, color};
        SpriteVertex v2{c + right + up, {1, 0}, color}, v3{c + right - up, {1, 1}, color};
        g.sprites.insert(g.sprites.end(), {v0, v1, v2, v0, v2, v3});
    };
    g.sprites.clear();
    for (ParticleSystem* ps : Registry<ParticleSystem>::of(scene).items()) {
        for (const auto& p : ps->particles()) {
            float s = ps->sizeOf(p) * 0.5f;
            pushQuad(p.position, camRight * s, camUp * s, ps->colorOf(p));
        }
        stats_.particles += ps->particleCount();
    }
    if (!g.sprites.empty()) {
        // Particles from all systems go out in one call in the order they were gathered; they are
        // not sorted by depth.
        glUniform1i(g.uMode, 1);
        g.uploadSprites();
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.sprites.size()));
        ++stats_.drawCalls;
    }

    struct TextItem {
        float depth;
        TextMesh* text;
    };
    std::vector<TextItem> texts;
    for (TextMesh* t : Registry<TextMesh>::of(scene).items())
        if (!t->text().empty())
            texts.push_back({v.depthOf(t->transform().position()), t});
    std::sort(texts.begin(), texts.end(), [](const TextItem& a, const TextItem& b) { return a.depth > b.depth; });
    // Set even when there is no text, because the debug lines drawn next need the texture mode as
    // well.
    glUniform1i(g.uMode, 0);
    for (const TextItem& item : texts) {
        TextMesh& t = *item.text;
        const auto& tex = t.texture();
        // Text whose position is level with or behind the camera is skipped, as is text that has
        // no texture.
        if (!tex || item.depth <= 0.0f) continue;
        Vec2 size = t.worldSize();
        Vec3 scale = t.transform().lossyScale();
        size *= Vec2(std::fabs(scale.x), std::fabs(scale.y));
        Vec3 right = t.faceCamera ? camRight : t.transform().right();
        Vec3 up = t.faceCamera ? camUp : t.transform().up();
        // The anchor factors shift the centre by half the size: at width 4, a horizontal factor of
        // 1 moves the centre 2 to the left, placing the position on the right edge, while 0 keeps
        // it centred.
        Vec3 center = t.transform().position() - right * (static_cast<float>(horizontalOf(t.anchor)) * size.x * 0.5f) -
                      up * (static_cast<float>(verticalOf(t.anchor)) * size.y * 0.5f);
        // Each text has its own texture and depth setting, so it is uploaded and drawn alone; the
        // buffer is replaced for every item.
        g.sprites.clear();
        pushQuad(center, right * (size.x * 0.5f), up * (size.y * 0.5f), t.color);
        g.uploadSprites();
        g.bindTexture(tex.get());
        if (t.alwaysOnTop) glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        if (t.alwaysOnTop) glEnable(GL_DEPTH_TEST);
        ++stats_.drawCalls;
        ++stats_.textMeshes;
    }
}

// The overlay's lines (colliders, navigation), from its sources.
void Renderer::drawDebugLines() {
    Gpu& g = *gpu_;
    if (!lineSources_.empty()) {
        lines_.clear();
        for (auto& s : lineSources_) s.fn(lines_);
        g.sprites.clear();
        for (const DebugLine& l : lines_) {
            g.sprites.push_back({l.from, {0, 0}, l.color});
            g.sprites.push_back({l.to, {0, 0}, l.color});
        }
        if (!g.sprites.empty()) {
            g.uploadSprites();
            // The white pixel leaves each line in its own colour, whatever texture the last text
            // left bound.
            g.bindTexture(nullptr);
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(g.sprites.size()));
            ++stats_.drawCalls;
        }
    }
}

// Depth testing is off, so drawing order alone decides what is on top: the scene's layer first,
// then the passes from low to high order. Both only queue triangles, and one flush at the end
// draws them all.
void Renderer::drawScreen(Scene& scene) {
    Gpu& g = *gpu_;
    g.screenWidth = window_->width();
    g.screenHeight = window_->height();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (auto* layer = scene.system<ScreenLayer>()) layer->drawScreen(scene, g);
    // A pass must not add or remove passes while it runs, as that would change the list being
    // walked here.
    for (auto& p : passes_) p.fn(scene, g);
    stats_.drawCalls += g.flushScreen();
}

void Renderer::drawOverlay(Scene& scene) {
    Gpu& g = *gpu_;
    // The text changes a few times a second: cheap to read and to draw.
    double now = scene.time().unscaledTime;
    // Refreshes four times a second by the scene's clock. The last test covers a clock that jumped
    // back, as with another scene: if the next refresh was due at 100.25 and the time is now 0,
    // waiting for it would freeze the text.
    if (!overlayText_ || now >= overlayRefreshAt_ || now < overlayRefreshAt_ - 1.0) {
        overlayRefreshAt_ = now + 0.25;
        std::string text = fmt::format(
            "frame {:.1f} ms ({:.0f} fps)  draw {:.1f} ms\nobjects {}  components {}\nmeshes {} (culled {})  draw calls {}  particles {}",
            stats_.frameMilliseconds, stats_.frameMilliseconds > 0 ? 1000.0 / stats_.frameMilliseconds : 0.0,
            stats_.renderMilliseconds, scene.objectCount(), scene.componentCount(), stats_.meshesDrawn,
            stats_.meshesCulled, stats_.drawCalls, stats_.particles);
        TextStyle style;
        style.pixelSize = 16;
        // Rich text is off, so the text is drawn literally instead of being searched for markup.
        style.richText = false;
        Image img = Fonts::rasterize(text, style);
        if (!overlayText_) overlayText_ = std::make_shared<Texture>(Image(1, 1), false);
        overlayText_->setImage(std::move(img));
    }
    // Along the left edge, half-way up: the corners belong to the game's own counters, buttons
    // and banner, which must stay readable with the overlay on.
    float w = static_cast<float>(overlayText_->width()), h = static_cast<float>(overlayText_->height());
    // Centres a panel of text height plus 12 pixels: a 720-pixel screen and 48-pixel text give a
    // top of 390 and a bottom of 330. Rounding down keeps the edges on whole pixels, so the text,
    // drawn at its own size, stays sharp.
    float top = std::floor((static_cast<float>(g.screenHeight) + h + 12.0f) * 0.5f);
    g.rect({0, top - h - 12}, {w + 16, top}, Color(0, 0, 0, 0.55f));
    g.rect({8, top - h - 6}, {8 + w, top - 6}, Color(1.0f), overlayText_.get());
    stats_.drawCalls += g.flushScreen();
}

// Renders the last scene again and reads the back buffer before any swap, because its contents are
// undefined after one. Returns an empty image when there is no window or no frame has been
// rendered yet.
Image Renderer::capture() {
    if (headless() || !rendered_ || !lastScene_) return {};
    render(*lastScene_);
    glFinish();
    int w = window_->width(), h = window_->height();
    Image img(w, h);
    // Alignment 1 makes GL write the rows without padding, as the image stores them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // GL returns the bottom row first, while images here start with the top row.
    img.flipVertically();
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // the frame is opaque
    return img;
}

// Checks the window and the first frame itself, although capture does too, so that each cause gets
// its own message instead of just an empty image. The error pointer may be null.
bool Renderer::screenshot(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) {
        // Logged before the message is moved into the caller's string, after which it could no
        // longer be relied on.
        Log::error("screenshot {} failed: {}", file.string(), why);
        if (error) *error = std::move(why);
        return false;
    };
    if (headless()) return fail("no window (headless run)");
    if (!rendered_) return fail("no frame rendered yet");
    Image img = capture();
    if (img.empty()) return fail("could not read the frame");
    std::string why;
    if (!writePng(img, file, &why)) return fail(why);
    Log::info("screenshot written to {}", file.string());
    return true;
}

} // namespace eng
