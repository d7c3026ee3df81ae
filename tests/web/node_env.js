// Under node the tests see the environment ctest gives them (SYLVARK_CONTENT, TMPDIR...), as
// they do on the desktop; Emscripten's own environment is otherwise a fixed one.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
