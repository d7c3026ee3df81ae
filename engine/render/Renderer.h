#pragma once
// Draws a scene at the end of each frame through its main camera: sky and fog, opaque meshes
// (instanced per mesh), transparent meshes back to front, particles, 3D text, debug lines, then
// the screen layers (the UI) and the debug overlay (F3). Without a window it is headless: it
// makes no GL calls and costs nothing, while components keep their state.
#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Window;
class Camera;

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Color color{0.0f, 1.0f, 0.0f, 1.0f};
};

// A vertex of 2D drawing: screen pixels with the origin at the bottom-left, y up.
struct ScreenVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};  // v = 0 at the top row of the texture
    Color color{1.0f};
};

// 2D drawing into the current frame, in painter's order.
class ScreenPainter {
public:
    virtual ~ScreenPainter() = default;
    // A triangle list; a null texture draws plain colour.
    virtual void triangles(const Texture* texture, const ScreenVertex* vertices, size_t count) = 0;
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& color);
    void rect(const Vec2& min, const Vec2& max, const Color& color, const Texture* texture = nullptr);
    int screenWidth = 0;
    int screenHeight = 0;
};

// The system that draws on top of the 3D view (the UI toolkit's).
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual void drawScreen(Scene& scene, ScreenPainter& painter) = 0;
};

struct Environment {
    Vec3 lightDirection = glm::normalize(Vec3(-0.4f, -1.0f, 0.55f));  // the way the light travels
    Color lightColor = rgb(0xFFF1D6);
    float lightIntensity = 0.85f;
    Color skyAmbient = rgb(0x9FB8C8);     // light from above
    Color groundAmbient = rgb(0x5A5A3E);  // light bounced from the forest floor
    float ambientIntensity = 0.55f;
    Color skyTop = rgb(0x6C9CC4);
    Color skyHorizon = rgb(0xC9D9C8);     // also the fog colour: far trees fade into the haze
    Color skyGround = rgb(0x56684A);
    bool fog = true;
    float fogStart = 35.0f;
    float fogEnd = 140.0f;
};

struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int particles = 0;
    int textMeshes = 0;
    double renderMilliseconds = 0.0;  // CPU time of the last draw
    double frameMilliseconds = 0.0;   // wall time between the last two frames
};

class Renderer : public SceneSystem {
public:
    // A null window makes a headless renderer.
    explicit Renderer(Window* window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool headless() const { return window_ == nullptr; }
    Window* window() const { return window_; }
    // The window of a renderer made before it (the scene was built while the window opened):
    // drawn into from the next frame on. Once; nothing was drawn before.
    void attachWindow(Window& window);

    void onFrameEnd(Scene& scene) override;
    // Draws the scene into the back buffer now (no swap). No-op when headless.
    void render(Scene& scene);

    // Writes a PNG of the last rendered frame (drawn again from the unchanged scene and read
    // back). False with `error` set when headless, before the first frame, or on a write error.
    bool screenshot(const std::filesystem::path& file, std::string* error = nullptr);
    // The last rendered frame as a picture (empty when headless or nothing was drawn yet).
    Image capture();

    Environment environment;
    Color clearColor() const { return environment.skyHorizon; }

    // The debug overlay: frame time, object count, draw statistics, debug lines. F3 toggles it.
    void setDebugOverlay(bool on) { debugOverlay_ = on; }
    void toggleDebugOverlay() { debugOverlay_ = !debugOverlay_; }
    bool debugOverlay() const { return debugOverlay_; }
    // Sources of debug lines (physics shapes, navigation paths), asked only while the overlay is on.
    int addDebugLines(std::function<void(std::vector<DebugLine>&)> source);
    void removeDebugLines(int id);
    // Extra 2D passes drawn after the screen layer, in ascending order.
    int addScreenPass(std::function<void(Scene&, ScreenPainter&)> pass, int passOrder = 0);
    void removeScreenPass(int id);

    const RenderStats& stats() const { return stats_; }

    struct Gpu;  // GL objects (defined in Renderer.cpp)

private:
    struct View;
    void drawScene(Scene& scene, Camera* camera);
    void gatherMeshes(Scene& scene, const View& view);
    void sortMeshes();
    void submitMeshes(const View& view);
    void drawBillboards(Scene& scene, const View& view);
    void drawDebugLines();
    void drawScreen(Scene& scene);
    void drawOverlay(Scene& scene);

    Window* window_;
    std::unique_ptr<Gpu> gpu_;
    Scene* lastScene_ = nullptr;
    bool rendered_ = false;
    bool debugOverlay_ = false;
    RenderStats stats_;
    std::chrono::steady_clock::time_point lastFrame_{};
    struct LineSource {
        int id;
        std::function<void(std::vector<DebugLine>&)> fn;
    };
    std::vector<LineSource> lineSources_;
    struct Pass {
        int id;
        int order;
        std::function<void(Scene&, ScreenPainter&)> fn;
    };
    std::vector<Pass> passes_;
    int nextId_ = 1;
    std::vector<DebugLine> lines_;
    std::shared_ptr<Texture> overlayText_;
    double overlayRefreshAt_ = 0.0;
};

} // namespace eng
