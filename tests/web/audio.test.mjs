// Sound in the browser: the page's audio context waits for the first tap (browsers allow sound
// only after a gesture, and the game takes touches itself, so no mouse event follows), and a page
// in the background is silent until it comes back.
import assert from "node:assert/strict";
import { test } from "node:test";
import { playPath, useBrowser } from "./harness.mjs";

const web = useBrowser();

// Records every audio context the page makes and the first gain node of each (OpenAL's master
// gain, which the listener's gain sets).
function recordAudio() {
  const Original = window.AudioContext || window.webkitAudioContext;
  window.__audio = [];
  const Recording = function (...args) {
    const ctx = new Original(...args);
    const createGain = ctx.createGain.bind(ctx);
    const createBufferSource = ctx.createBufferSource.bind(ctx);
    const entry = { ctx, gains: [], sources: 0 };
    ctx.createGain = () => {
      const g = createGain();
      entry.gains.push(g);
      return g;
    };
    // OpenAL schedules what its sources play as buffer sources.
    ctx.createBufferSource = () => {
      ++entry.sources;
      return createBufferSource();
    };
    window.__audio.push(entry);
    return ctx;
  };
  Recording.prototype = Original.prototype;
  window.AudioContext = Recording;
  window.webkitAudioContext = Recording;
}

const audioState = (page) =>
  page.evaluate(() =>
    window.__audio.map((a) => ({
      state: a.ctx.state,
      master: a.gains.length ? a.gains[0].gain.value : null,
      sources: a.sources,
    })),
  );

test("sound starts with the first tap and is silent while the page is hidden", async () => {
  const { context, page } = await web.open(playPath, { init: recordAudio });

  let audio = await audioState(page);
  assert.equal(audio.length, 1, "one audio context, made by OpenAL when the game starts");
  // Headless Chromium starts every context running whatever its autoplay policy; a phone's browser
  // keeps it suspended until a gesture. Suspend it as the phone would.
  await page.evaluate(() => window.__audio[0].ctx.suspend());
  assert.equal((await audioState(page))[0].state, "suspended");

  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => window.__audio[0].ctx.state === "running", null, { timeout: 5000 });
  audio = await audioState(page);
  assert.equal(audio[0].master, 1);
  // The menu's music reaches WebAudio.
  await page.waitForFunction(() => window.__audio[0].sources > 0, null, { timeout: 5000 });

  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  audio = await audioState(page);
  assert.equal(audio[0].master, 0, "a page in the background is silent");
  await setHidden(false);
  audio = await audioState(page);
  assert.equal(audio[0].master, 1, "and heard again when it comes back");
  await context.close();
});
