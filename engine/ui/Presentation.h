#pragma once
// One call that gives a scene its presentation: the renderer (headless when `window` is null)
// and the UI system, with the window listening to the platform's events.
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

inline Renderer& installPresentation(Scene& scene, Window* window) {
    if (window) window->connectInput();
    UiSystem::ensure(scene);
    return scene.ensureSystem<Renderer>(window);
}

// The window of a presentation installed without one while the window opened: it hears the
// platform's events and the renderer draws into it, as if it had been given at install.
inline void attachWindow(Renderer& renderer, Window& window) {
    window.connectInput();
    renderer.attachWindow(window);
}

} // namespace eng::ui
