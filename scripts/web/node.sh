#!/bin/sh
# Node as Emscripten's output needs it: Node 20's own fetch cannot load a local .wasm file.
exec node --no-experimental-fetch "$@"
