// Module.varnockTest: what the game received and drew, read by the browser tests (tests/web).
// Appended to varnock.js (--post-js); every call goes to the C++ side (WebTestHook.cpp), which
// answers only on a page opened with ?test in its address — a player's page has no hook.
if (new URLSearchParams(location.search).has("test")) {
  Module["varnockTest"] = {
    // Frames, presses, releases, moves, last press/release positions (engine screen pixels, origin
    // bottom-left), performance.now() of the first frame, the drawing buffer, the game's phase
    // and crowds, the screens shown and what they read, their play, home and retry buttons, and
    // the last pixel readback.
    state: function () {
      return JSON.parse(UTF8ToString(Module["_varnock_test_state"]()));
    },
    // The next frame reads a grid of pixels back, and the given points (screen pixels, origin
    // bottom-left) into state().probes; state().samplesFrame tells when it has.
    requestSamples: function (points) {
      points = points || [];
      var bytes = Math.max(1, points.length) * 8;
      var ptr = _malloc(bytes);
      for (var i = 0; i < points.length; ++i) {
        HEAPF32[(ptr >> 2) + 2 * i] = points[i][0];
        HEAPF32[(ptr >> 2) + 2 * i + 1] = points[i][1];
      }
      Module["_varnock_test_set_probes"](ptr, points.length);
      _free(ptr);
      Module["_varnock_test_request_samples"]();
    },
    // Haptics through engine::Haptics (the global switch applies); kinds by name.
    playHaptic: function (kind) {
      var kinds = ["Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact", "None"];
      var index = kinds.indexOf(kind);
      if (index < 0) throw new Error("no haptic kind " + kind);
      Module["_varnock_test_play_haptic"](index);
    },
    setHapticsAllowed: function (allowed) {
      Module["_varnock_test_set_haptics_allowed"](allowed ? 1 : 0);
    },
    // A custom event through the game's analytics client (written to the data folder's log).
    analyticsEvent: function (name) {
      ccall("varnock_test_analytics_event", null, ["string"], [name]);
    },
    // A file of the data folder (the analytics log, the preferences) as text, or null.
    readDataFile: function (name) {
      try {
        return FS.readFile("/varnock-data/" + name, { encoding: "utf8" });
      } catch (e) {
        return null;
      }
    },
    // Preferences through the game's PlayerPrefs (each write is durable when it returns).
    setPref: function (key, value) {
      ccall("varnock_test_set_pref", null, ["string", "number"], [key, value]);
    },
    // The stored value, or null when the key is absent.
    getPref: function (key) {
      if (!ccall("varnock_test_has_pref", "number", ["string"], [key])) return null;
      return ccall("varnock_test_get_pref", "number", ["string"], [key]);
    },
  };
}
