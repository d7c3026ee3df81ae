// Emscripten starts its process with umask 0777: every file the game made (the store, its log,
// the promotion cache) would then be unreadable to the game itself.
#include <sys/stat.h>

namespace {
const mode_t kStartUmask = umask(022);
} // namespace
