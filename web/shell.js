// The page around the game: its arguments and settings from the address (?seed=7&autoplay
// becomes --seed 7 --autoplay), the canvas, pause when the page is hidden, a save when it goes
// away, and the notices the player must see.
(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');

  var args = [];
  var env = {};
  // Settings the desktop reads from its environment come the same way: promo-host=ORIGIN is
  // SYLVARK_PROMO_HOST (the page's own origin, or a server that lets this origin read it).
  var settings = { 'promo-host': 'SYLVARK_PROMO_HOST' };
  var params = new URLSearchParams(location.search);
  params.forEach(function (value, key) {
    if (settings[key]) { env[settings[key]] = value; return; }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  if (!params.has('window')) args.push('--window', window.innerWidth + 'x' + window.innerHeight);

  function show(el, text) {
    el.textContent = text;
    el.style.display = text ? 'block' : 'none';
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () { for (var name in env) ENV[name] = env[name]; }],
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.error(text);
      // The one message a player must see: progress is not being kept.
      if (/will not be saved/.test(text)) show(notice, 'Progress cannot be saved in this browser: ' + text);
    },
    setStatus: function (text) { show(status, text ? text.replace(/\(.*\)/, '') : ''); },
    onStoreResult: function (ok, error) {
      if (ok) { if (/saved/.test(notice.textContent)) show(notice, ''); }
      else show(notice, 'Progress cannot be saved in this browser (' + error + ')');
    },
    onExit: function (code) { show(status, code === 0 ? 'The game has ended.' : 'The game stopped (' + code + ').'); },
    onAbort: function (what) { show(status, 'The game stopped: ' + what); }
  };

  document.addEventListener('visibilitychange', function () {
    if (window.Module._sylvark_page_visible) window.Module._sylvark_page_visible(document.hidden ? 0 : 1);
  });
  window.addEventListener('pagehide', function () {
    if (window.Module._sylvark_page_hide) window.Module._sylvark_page_hide();
  });

  document.getElementById('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else canvas.requestFullscreen();
    canvas.focus();
  });
})();
