# The engine's unit tests in the browser build, run under node (ctest --test-dir build/web):
# the same sources, compiled by Emscripten, reading and writing the real file system.
# Only the engine's folders come here; the game's tests need the desktop's whole world.
# (Some engine libraries link the browser's fetch, hence FETCH.)
# (The renderer links WebGL 2 entry points; its tests here never make a context.)
add_link_options(-sENVIRONMENT=node -sNODERAWFS=1 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node_env.js")

# Tests that cannot make sense under node, per binary (a gtest negative filter), and why:
#   prefs  - another process (the prefs helper: fork/exec) cannot be started by a
#            single-threaded build, and node's file system has no locks for another
#            connection to hold, no fifos and no file size limit (setrlimit);
#          - the browser build folds the store's log into its file at every commit, so the
#            desktop's long log, its restart and the disk it fills do not arise
set(SYLVARK_NODE_SKIP_prefs_tests
  "PrefsTest.ValuesSurviveAProcessRestart:PrefsTest.NothingCommittedIsLostWhenTheWriterIsKilled"
  ":Cases/PrefsUnwritable.*:PrefsTest.WriteBlockedByAnotherProcessIsRetriedOnTheNextCommit"
  ":PrefsTest.NonRegularFileWhereTheStoreShouldBeFailsAtOnceAndStaysPut:PrefsTest.FailedWriteIsReportedAndRetried"
  ":PrefsTest.LogStartsOverDuringALongSession:Quotas/PrefsSmallDisk.*")
#   audio  the device: node has no audio device for SDL to open
set(SYLVARK_NODE_SKIP_audio_device_tests "AudioDevice.*")
#   input  SDL's browser backend starts only in a page (navigator, the canvas); the page test
#          drives it there
set(SYLVARK_NODE_SKIP_input_tests "PlatformInput.*")
#   render the font: the page's font is packed into the page's data, which node does not load
set(SYLVARK_NODE_SKIP_render_tests "Fonts.*")
string(REPLACE ";" "" SYLVARK_NODE_SKIP_prefs_tests "${SYLVARK_NODE_SKIP_prefs_tests}")

set(node_test_dirs core prefs physics nav anim audio input media render runtime ui)
# Folders left out, and why:
#   net     its tests talk to the promotion server and an HTTP server in other processes;
#           the page's HTTP is the browser's fetch, checked by tests/web/page_test.py
#   (render comes without its window and screenshot tests: they need an X display and
#   desktop OpenGL)
foreach(dir IN LISTS node_test_dirs)
  add_subdirectory(${dir})
endforeach()
