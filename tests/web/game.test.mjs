// The web build in a real browser: first frame, drawing, canvas size, touch.
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { gamePath, maxPixelRatio, phone, samples, site, state, touch, useBrowser, waitFrames } from "./harness.mjs";

const web = useBrowser();
const openGame = () => web.open(gamePath);

describe("web build", () => {
  test("draws its first frame soon after navigation, and the frame is not blank", async () => {
    const { context, page, errors, first } = await openGame();
    // performance.now() counts from the start of navigation
    console.log(`first frame: ${first.firstFrameMs.toFixed(0)} ms after navigation (headless Chromium, SwiftShader)`);
    const kb = (name) => (statSync(path.join(site, name)).size / 1024).toFixed(0);
    console.log(`package: varnock.wasm ${kb("varnock.wasm")} KB, varnock.data ${kb("varnock.data")} KB, varnock.js ${kb("varnock.js")} KB`);
    const pixels = await samples(page);
    assert.ok(pixels.every((p) => p[3] === 255), `the frame is opaque: ${JSON.stringify(pixels)}`);
    const distinct = new Set(pixels.map((p) => p.join(",")));
    assert.ok(distinct.size >= 2, `the frame shows more than one colour: ${JSON.stringify(pixels)}`);
    assert.ok(pixels.some((p) => p[0] + p[1] + p[2] > 0), "the frame is not black");
    assert.deepEqual(errors, []);
    assert.equal(first.fontFaces, 2, "both packaged font faces load");
    const wasm = await fetch(new URL("varnock.wasm", web.server.url));
    assert.equal(wasm.headers.get("content-type"), "application/wasm", "streaming compile needs the wasm MIME type");
    await context.close();
  });

  test("the canvas fills the portrait viewport in device pixels and follows a resize", async () => {
    const { context, page } = await openGame();
    const size = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const ratio = Math.min(phone.deviceScaleFactor, maxPixelRatio);
    assert.deepEqual(await size(), [phone.viewport.width * ratio, phone.viewport.height * ratio]);
    await page.setViewportSize({ width: 360, height: 740 });
    await waitFrames(page, 2);
    assert.deepEqual(await size(), [360 * ratio, 740 * ratio]);
    await context.close();
  });

  test("a held finger is one press until it lifts, then one release at the lift position", async () => {
    const { context, page } = await openGame();
    const finger = await touch(page);
    await finger.down(0, 200, 300);
    await waitFrames(page, 3);
    let s = await state(page);
    assert.equal(s.presses, 1);
    assert.equal(s.releases, 0, "no release while the finger is held");
    // screen pixels: device pixels, origin bottom-left
    const r = s.pixelRatio;
    assert.deepEqual(s.lastPress, [200 * r, (phone.viewport.height - 300) * r]);

    await finger.move(0, 210, 320);
    await waitFrames(page, 2);
    await finger.up(0);
    await waitFrames(page, 2);
    s = await state(page);
    assert.equal(s.presses, 1);
    assert.equal(s.releases, 1);
    assert.ok(s.moves >= 1);
    assert.deepEqual(s.lastRelease, [210 * r, (phone.viewport.height - 320) * r]);
    await context.close();
  });

  test("a second finger is a second press, and the first lift of either ends the press", async () => {
    const { context, page } = await openGame();
    const fingers = await touch(page);
    await fingers.down(0, 100, 300);
    await fingers.down(1, 250, 500);
    await waitFrames(page, 2);
    let s = await state(page);
    assert.equal(s.presses, 2);
    assert.equal(s.releases, 0);

    await fingers.up(1);
    await waitFrames(page, 2);
    s = await state(page);
    assert.equal(s.releases, 1, "the first lift ends the press");

    await fingers.up(0);
    await waitFrames(page, 2);
    s = await state(page);
    assert.equal(s.releases, 1, "the other finger's lift belongs to the press that ended");

    await fingers.down(2, 150, 400);
    await fingers.up(2);
    await waitFrames(page, 2);
    s = await state(page);
    assert.deepEqual([s.presses, s.releases], [3, 2], "a new finger starts a new press");
    await context.close();
  });
});

test("haptics vibrate with a pattern per kind, and the global switch silences them", async () => {
  // Record what the page asks the vibration API for (headless Chromium has no vibrator).
  const { context, page } = await web.open(gamePath, {
    init: () => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => {
        window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
        return true;
      };
    },
  });
  const play = (kind) => page.evaluate((k) => Module.varnockTest.playHaptic(k), kind);
  const vibrations = () => page.evaluate(() => window.vibrations);

  for (const kind of ["Selection", "LightImpact", "MediumImpact", "HeavyImpact", "Success", "Warning", "Failure"]) await play(kind);
  await play("None");
  const patterns = await vibrations();
  assert.equal(patterns.length, 7, "one vibration per kind, none for None");
  assert.equal(new Set(patterns.map((p) => p.join(","))).size, 7, "every kind has its own pattern");
  for (const p of patterns) {
    const total = p.reduce((a, b) => a + b, 0);
    assert.ok(total > 0 && total <= 250, `short: ${p}`);
  }
  const impacts = patterns.slice(1, 4).map((p) => p[0]);
  assert.ok(impacts[0] < impacts[1] && impacts[1] < impacts[2], "heavier impacts vibrate longer");

  await page.evaluate(() => Module.varnockTest.setHapticsAllowed(false));
  await play("HeavyImpact");
  assert.equal((await vibrations()).length, 7, "switched off: nothing vibrates");
  await page.evaluate(() => Module.varnockTest.setHapticsAllowed(true));
  await play("Success");
  assert.equal((await vibrations()).length, 8);
  await context.close();
});
