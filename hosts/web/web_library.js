// The browser side of the web host: sound through Web Audio, the settings
// file in the page's local storage. Linked into chores.js with --js-library;
// WebAudioDevice.cpp and WebStorage.cpp call these functions.
//
// Sound: every file is decoded by the browser (decodeAudioData) from the
// bytes of the preloaded pack, once, and kept. A play asked for before its
// decode is done starts when it is; a file the browser cannot decode plays
// silence and is reported once to the game's log. The context starts
// suspended until the page's first touch, click or key (the browser's rule
// for sound); plays meanwhile are kept and heard from then on.
//
// Times are seconds of the audio context's clock.

var ChoresWebLibrary = {
  $choresWeb: {
    ctx: null,
    master: null,   // GainNode: everything, into the analyser and out
    music: null,    // GainNode: the background track
    effects: null,  // GainNode: every effect
    analyser: null, // for the page's own check that sound comes out
    clips: {},      // path -> {state: 'loading'|'ready'|'failed', buffer, waiting: [voice]}
    voices: {},     // effect id -> voice
    order: [],      // effect ids, oldest first (the voice limit retires the oldest)
    track: null,    // the music voice
    started: 0,     // sources started (a count the page reports)
    decoded: 0,     // files decoded
    failed: 0,      // files the browser could not decode
    maxVoices: 32,  // effects sounding at once, as on the desktop
    storageKey: 'chores-settings', // the settings file's text in local storage

    init: function() {
      if (choresWeb.ctx) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return; // a browser without Web Audio plays silently
      try {
        choresWeb.ctx = new Context();
      } catch (e) {
        return;
      }
      var ctx = choresWeb.ctx;
      choresWeb.master = ctx.createGain();
      choresWeb.music = ctx.createGain();
      choresWeb.effects = ctx.createGain();
      choresWeb.analyser = ctx.createAnalyser();
      choresWeb.analyser.fftSize = 2048;
      choresWeb.music.connect(choresWeb.master);
      choresWeb.effects.connect(choresWeb.master);
      choresWeb.master.connect(choresWeb.analyser);
      choresWeb.master.connect(ctx.destination);
      // The peak of what came out since it was last read, for the page.
      choresWeb.peak = 0;
      var samples = new Float32Array(choresWeb.analyser.fftSize);
      setInterval(function() {
        if (ctx.state !== 'running') return;
        choresWeb.analyser.getFloatTimeDomainData(samples);
        for (var i = 0; i < samples.length; ++i) {
          var a = Math.abs(samples[i]);
          if (a > choresWeb.peak) choresWeb.peak = a;
        }
      }, 20);
      Module['choresAudio'] = {
        resume: function() {
          if (ctx.state === 'suspended') ctx.resume().catch(function() {});
        },
        stats: function() {
          var peak = choresWeb.peak;
          choresWeb.peak = 0;
          return {state: ctx.state, decoded: choresWeb.decoded, failed: choresWeb.failed,
                  started: choresWeb.started, peak: peak};
        }
      };
    },

    failedOnce: function(path) {
      ++choresWeb.failed;
      var text = 'sound does not decode: ' + path;
      var size = lengthBytesUTF8(text) + 1;
      var line = _malloc(size);
      if (!line) return;
      stringToUTF8(text, line, size);
      _chores_web_log(line);
      _free(line);
    },

    // The clip of `path`, its decode started on first ask.
    clip: function(path) {
      var clip = choresWeb.clips[path];
      if (clip) return clip;
      clip = {state: 'loading', buffer: null, waiting: []};
      choresWeb.clips[path] = clip;
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        bytes = null;
      }
      var fail = function() {
        clip.state = 'failed';
        clip.waiting.forEach(function(v) { v.ended = true; });
        clip.waiting = [];
        choresWeb.failedOnce(path);
      };
      if (!bytes || !bytes.length || !choresWeb.ctx) {
        fail();
        return clip;
      }
      // decodeAudioData takes the buffer over: hand it a copy of its own.
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      var done = function(buffer) {
        clip.state = 'ready';
        clip.buffer = buffer;
        ++choresWeb.decoded;
        var waiting = clip.waiting;
        clip.waiting = [];
        waiting.forEach(function(v) {
          if (!v.stopped && !v.paused) choresWeb.start(v);
        });
      };
      try {
        var promise = choresWeb.ctx.decodeAudioData(copy, done, fail);
        if (promise && promise.catch) promise.catch(function() {});
      } catch (e) {
        fail();
      }
      return clip;
    },

    // Starts a voice's source from where it stood.
    start: function(v) {
      var clip = v.clip;
      if (clip.state === 'failed') {
        v.ended = true; // silence, over at once: its voice is freed
        return;
      }
      if (clip.state !== 'ready') {
        if (clip.waiting.indexOf(v) < 0) clip.waiting.push(v);
        return;
      }
      var ctx = choresWeb.ctx;
      var source = ctx.createBufferSource();
      source.buffer = clip.buffer;
      source.loop = v.loop;
      source.connect(v.out);
      var duration = clip.buffer.duration;
      var offset = v.offset;
      if (offset >= duration) offset = v.loop ? offset % duration : duration;
      source.onended = function() {
        if (v.source === source && !v.loop) v.ended = true;
      };
      source.start(0, offset);
      v.source = source;
      v.startedAt = ctx.currentTime - offset;
      ++choresWeb.started;
    },

    // Stops a voice's source, keeping where it stood for a resume.
    halt: function(v) {
      if (!v.source) return;
      v.offset = choresWeb.ctx.currentTime - v.startedAt;
      var source = v.source;
      v.source = null;
      try {
        source.stop();
      } catch (e) {
      }
      source.disconnect();
    },

    voice: function(path, loop, out) {
      return {clip: choresWeb.clip(path), loop: loop, out: out, offset: 0, startedAt: 0, source: null,
              paused: false, stopped: false, ended: false};
    },

    drop: function(id) {
      var v = choresWeb.voices[id];
      if (!v) return;
      v.stopped = true;
      choresWeb.halt(v);
      delete choresWeb.voices[id];
      var at = choresWeb.order.indexOf(id);
      if (at >= 0) choresWeb.order.splice(at, 1);
    }
  },

  chores_web_audio_init__deps: ['$choresWeb'],
  chores_web_audio_init: function() {
    choresWeb.init();
  },

  chores_web_audio_preload__deps: ['$choresWeb'],
  chores_web_audio_preload: function(path) {
    if (choresWeb.ctx) choresWeb.clip(UTF8ToString(path));
  },

  chores_web_audio_play_effect__deps: ['$choresWeb'],
  chores_web_audio_play_effect: function(id, path, loop) {
    if (!choresWeb.ctx) return;
    // Effects that have ended are forgotten; past the limit the oldest stops.
    choresWeb.order.slice().forEach(function(old) {
      if (choresWeb.voices[old].ended) choresWeb.drop(old);
    });
    while (choresWeb.order.length >= choresWeb.maxVoices) choresWeb.drop(choresWeb.order[0]);
    var v = choresWeb.voice(UTF8ToString(path), !!loop, choresWeb.effects);
    choresWeb.voices[id] = v;
    choresWeb.order.push(id);
    choresWeb.start(v);
  },

  chores_web_audio_stop_effect__deps: ['$choresWeb'],
  chores_web_audio_stop_effect: function(id) {
    if (choresWeb.ctx) choresWeb.drop(id);
  },

  chores_web_audio_stop_all__deps: ['$choresWeb'],
  chores_web_audio_stop_all: function() {
    if (choresWeb.ctx) choresWeb.order.slice().forEach(choresWeb.drop);
  },

  chores_web_audio_pause_all__deps: ['$choresWeb'],
  chores_web_audio_pause_all: function() {
    choresWeb.order.forEach(function(id) {
      var v = choresWeb.voices[id];
      if (v.paused) return;
      v.paused = true;
      choresWeb.halt(v);
    });
  },

  chores_web_audio_resume_all__deps: ['$choresWeb'],
  chores_web_audio_resume_all: function() {
    choresWeb.order.forEach(function(id) {
      var v = choresWeb.voices[id];
      if (!v.paused) return;
      v.paused = false;
      if (!v.ended) choresWeb.start(v);
    });
  },

  chores_web_audio_effects_volume__deps: ['$choresWeb'],
  chores_web_audio_effects_volume: function(v) {
    if (choresWeb.ctx) choresWeb.effects.gain.value = v;
  },

  chores_web_audio_play_music__deps: ['$choresWeb'],
  chores_web_audio_play_music: function(path, loop) {
    if (!choresWeb.ctx) return;
    if (choresWeb.track) {
      choresWeb.track.stopped = true;
      choresWeb.halt(choresWeb.track);
    }
    choresWeb.track = choresWeb.voice(UTF8ToString(path), !!loop, choresWeb.music);
    choresWeb.start(choresWeb.track);
  },

  chores_web_audio_pause_music__deps: ['$choresWeb'],
  chores_web_audio_pause_music: function() {
    var t = choresWeb.track;
    if (!t || t.paused) return;
    t.paused = true;
    choresWeb.halt(t);
  },

  chores_web_audio_resume_music__deps: ['$choresWeb'],
  chores_web_audio_resume_music: function() {
    var t = choresWeb.track;
    if (!t || !t.paused) return;
    t.paused = false;
    if (!t.ended) choresWeb.start(t);
  },

  chores_web_audio_stop_music__deps: ['$choresWeb'],
  chores_web_audio_stop_music: function() {
    var t = choresWeb.track;
    if (!t) return;
    t.stopped = true;
    choresWeb.halt(t);
    choresWeb.track = null;
  },

  chores_web_audio_music_volume__deps: ['$choresWeb'],
  chores_web_audio_music_volume: function(v) {
    if (choresWeb.ctx) choresWeb.music.gain.value = v;
  },

  // The line the page shows over the canvas ("" hides it).
  chores_web_status: function(text) {
    if (Module['setStatus']) Module['setStatus'](UTF8ToString(text));
  },

  // Settings: the file's text under one key of the page's local storage.
  // Storage that is refused (a browser set to keep no site data) or full
  // throws; the game keeps its settings in memory and goes on.
  // Copies the stored text into `path` before the game reads it; false
  // when the storage is refused (nothing stored is not a failure).
  chores_web_storage_load__deps: ['$choresWeb'],
  chores_web_storage_load: function(path) {
    var text;
    try {
      text = window.localStorage.getItem(choresWeb.storageKey);
    } catch (e) {
      return 0;
    }
    if (text === null) return 1;
    try {
      FS.writeFile(UTF8ToString(path), text);
    } catch (e) {
    }
    return 1;
  },

  // Stores the text of `path`; returns 0 when stored, else a message the
  // caller logs (allocated with malloc: the caller frees it).
  chores_web_storage_save__deps: ['$choresWeb'],
  chores_web_storage_save: function(path) {
    var why;
    try {
      var text = FS.readFile(UTF8ToString(path), {encoding: 'utf8'});
      window.localStorage.setItem(choresWeb.storageKey, text);
      return 0;
    } catch (e) {
      why = (e && e.name ? e.name + ': ' : '') + (e && e.message ? e.message : String(e));
    }
    var size = lengthBytesUTF8(why) + 1;
    var out = _malloc(size);
    if (out) stringToUTF8(why, out, size);
    return out;
  }
};

mergeInto(LibraryManager.library, ChoresWebLibrary);
