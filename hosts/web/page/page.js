// The page around the game: hands the game the options in the page's
// address, turns the browser's back button into the game's back key, lets
// sound start at the first touch, click or key (browsers keep it silent
// until then), and says what is happening while the game loads or when it
// cannot run. The game's trace reaches the console one JSON line at a time.
'use strict';

// index.html?start=MarketScene&seed=7&verbose -> --start MarketScene --seed 7 --verbose
function choresArguments(search) {
  var args = [];
  new URLSearchParams(search).forEach(function(value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  return args;
}

var choresStatus = document.getElementById('status');
var canvas = document.getElementById('canvas');
canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

var Module = {
  canvas: canvas,
  arguments: choresArguments(location.search),
  print: function(line) { console.log(line); },
  printErr: function(line) { console.warn(line); },
  setStatus: function(text) {
    // Emscripten reports the download as "Downloading data... (n/m)".
    var m = /\((\d+)\/(\d+)\)/.exec(text);
    choresStatus.textContent = m ? 'Loading the game\u2026 ' + Math.round(100 * m[1] / m[2]) + '%' : text;
  },
  onAbort: function(what) {
    choresStatus.textContent = 'The game stopped: ' + what;
  }
};

// Sound may start only after the page has been touched.
['pointerdown', 'touchstart', 'keydown'].forEach(function(type) {
  window.addEventListener(type, function() {
    if (Module.choresAudio) Module.choresAudio.resume();
  }, {capture: true, passive: true});
});

// The back button: one entry of our own on the history, given back each
// time the browser takes it, so every press reaches the game as its back key
// instead of leaving the page.
history.pushState({chores: true}, '');
window.addEventListener('popstate', function() {
  history.pushState({chores: true}, '');
  if (Module._chores_web_back) Module._chores_web_back();
});
