// Module.varnockTest: what the game received and drew, read by the browser tests (tests/web).
// Appended to varnock.js (--post-js); every call goes to the C++ side (WebTestHook.cpp).
Module["varnockTest"] = {
  // Frames, presses, releases, moves, last press/release positions (engine screen pixels, origin
  // bottom-left), performance.now() of the first frame, and the last pixel readback.
  state: function () {
    return JSON.parse(UTF8ToString(Module["_varnock_test_state"]()));
  },
  // The next frame reads a grid of pixels back; state().samplesFrame tells when it has.
  requestSamples: function () {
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
  // Preferences through the game's PlayerPrefs (each write syncs the data folder to IndexedDB).
  setPref: function (key, value) {
    ccall("varnock_test_set_pref", null, ["string", "number"], [key, value]);
  },
  // The stored value, or null when the key is absent.
  getPref: function (key) {
    if (!ccall("varnock_test_has_pref", "number", ["string"], [key])) return null;
    return ccall("varnock_test_get_pref", "number", ["string"], [key]);
  },
};
