#include "engine/prefs/StoreMedium.h"

#include "engine/prefs/Prefs.h"

#include <emscripten/emscripten.h>

namespace eng::store {

bool smallLog() { return true; }

// web/store.js copies the synced folder into IndexedDB (one copy at a time, the latest state
// last) and reports each outcome to sylvark_store_persisted.
void committed(const std::filesystem::path&) {
    EM_ASM({
        if (Module.sylvarkStore) Module.sylvarkStore.persist();
    });
}

} // namespace eng::store

extern "C" EMSCRIPTEN_KEEPALIVE void sylvark_store_persisted(int ok, const char* error) {
    eng::Prefs::instance().persisted(ok != 0, error ? error : "");
}
