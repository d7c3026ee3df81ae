// Saved progress in the browser: the data folder is an IndexedDB file system (IDBFS). Before
// the game starts it is filled from IndexedDB; after every commit of the store the game calls
// Module.sylvarkStore.persist(), which copies the changed files back. IDBFS writes all changed
// files in one IndexedDB transaction, so a tab closed or a browser killed mid-copy keeps the
// previous copy whole. The growing log and analytics files stay out of the copies.
var SYLVARK_DATA_DIR = '/home/web_user/.local/share/sylvark';
var SYLVARK_UNSYNCED = /\/(sylvark\.log|analytics\.jsonl|prefs\.sqlite-shm)$/;

Module.sylvarkStore = {
  busy: false,
  again: false,
  copies: 0,
  failures: 0,
  lastMs: 0,
  maxMs: 0,
  persist: function () {
    var s = Module.sylvarkStore;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    var t0 = performance.now();
    FS.syncfs(false, function (err) {
      var ms = performance.now() - t0;
      s.busy = false;
      s.copies++;
      s.lastMs = ms;
      s.maxMs = Math.max(s.maxMs, ms);
      if (err) s.failures++;
      var text = err ? String((err && (err.name || err.message)) || err) : '';
      Module.ccall('sylvark_store_persisted', null, ['number', 'string'], [err ? 0 : 1, text]);
      if (Module.onStoreResult) Module.onStoreResult(!err, text);
      if (s.again) { s.again = false; s.persist(); }
    });
  }
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var localSet = IDBFS.getLocalSet;
  IDBFS.getLocalSet = function (mount, callback) {
    localSet(mount, function (err, set) {
      if (!err) for (var path in set.entries) if (SYLVARK_UNSYNCED.test(path)) delete set.entries[path];
      callback(err, set);
    });
  };
  FS.mkdirTree(SYLVARK_DATA_DIR);
  FS.mount(IDBFS, {}, SYLVARK_DATA_DIR);
  addRunDependency('sylvark-store');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (a private window may refuse it) the game still runs and says that
    // nothing will be kept.
    if (err) console.error('sylvark: saved progress cannot be read from IndexedDB: ' + err);
    removeRunDependency('sylvark-store');
  });
});
