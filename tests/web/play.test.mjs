// The game as a phone player meets it: the main menu drawn with its play button, a tap on it
// starting the level, a hold-drag-release firing a burst, a portrait column in landscape.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import {
  collectErrors,
  holdDragRelease,
  phone,
  playPath,
  readPixels,
  root,
  tapRect,
  toCanvasCss,
  touch,
  useBrowser,
  waitForFirstFrame,
  waitForMainMenu,
  waitForState,
} from "./harness.mjs";

const web = useBrowser();

async function openPlay(options = phone) {
  const opened = await web.open(playPath, { options });
  return { ...opened, s: await waitForMainMenu(opened.page) };
}

// The play button's layout as the game authors it (a bottom-centre anchor): size, pivot and
// position in reference units, whatever the canvas's scale. It stands in the game scene itself or
// in a screen prefab the scene places (a full-screen root, so its anchors are the screen's).
function authoredPlayButton() {
  const find = (node) => {
    if (node.components?.some((c) => c.type === "PlayButton")) return node;
    for (const child of node.children || []) {
      const found = find(child);
      if (found) return found;
    }
    return null;
  };
  const scene = JSON.parse(readFileSync(path.join(root, "content/scenes/Game.json"), "utf8"));
  const places = [];
  const collect = (node) => {
    if (node.prefab) places.push(node.prefab);
    for (const child of node.children || []) collect(child);
  };
  for (const object of scene.objects) {
    const node = find(object);
    if (node) return node.components.find((c) => c.type === "RectTransform");
    collect(object);
  }
  for (const name of places) {
    const file = path.join(root, "content/prefabs/ui", `${name}.json`);
    let prefab;
    try {
      prefab = JSON.parse(readFileSync(file, "utf8"));
    } catch {
      continue;
    }
    const node = find(prefab.root);
    if (node) return node.components.find((c) => c.type === "RectTransform");
  }
  throw new Error("no PlayButton in content/scenes/Game.json or the screen prefabs it places");
}

const difference = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

test("the main menu shows its play button, and a tap on it starts the level", async () => {
  const { context, page, errors, logs, s } = await openPlay();
  // The game's info lines are the console's ordinary log, not errors; the sample count is the
  // renderer's real one (none on this software rasteriser).
  const info = logs.filter(([type]) => type === "log").map(([, text]) => text);
  assert.ok(info.some((t) => t.includes(`${s.canvas[0]} × ${s.canvas[1]} pixels`)), JSON.stringify(logs));
  assert.ok(info.includes(`${s.samplesPerPixel}× multisampling`), JSON.stringify(logs));
  assert.equal(s.samplesPerPixel, 1, "SwiftShader draws without multisampling");
  const [x, y, w, h] = s.game.playButton.rect;
  assert.ok(s.game.playButton.routed, "a press at the button's centre reaches the button");
  // Where the menu's layout puts it: centred, in the lower part of the portrait screen.
  assert.ok(Math.abs(x + w / 2 - s.canvas[0] / 2) < 2, `centred: ${s.game.playButton.rect}`);
  assert.ok(y > 0 && y + h < s.canvas[1] / 2, `in the lower half: ${s.game.playButton.rect}`);
  assert.ok(w > s.canvas[0] * 0.4, `wide enough for a thumb: ${w} of ${s.canvas[0]}`);
  // Where its prefab says, at the canvas's scale: its shape, and its centre's height in button
  // heights above the bottom edge.
  const authored = authoredPlayButton();
  if (authored.anchorMin[1] === 0 && authored.anchorMax[1] === 0) {
    const [aw, ah] = authored.sizeDelta;
    assert.ok(Math.abs(w / h - aw / ah) < 0.02, `shape ${w} × ${h}, authored ${aw} × ${ah}`);
    // The menu's play button pulses (a scale of up to 1.06 about its pivot), which moves its
    // centre by up to that share of its height; its shape stays.
    const pivot = authored.pivot ? authored.pivot[1] : 0.5;
    const centre = authored.anchoredPosition[1] + (0.5 - pivot) * ah;
    assert.ok(Math.abs((y + h / 2) / h - centre / ah) < 0.02 + 0.06 * centre / ah, `height above the bottom: ${y + h / 2} for ${h}`);
  }

  // Drawn: the button's face (beside its label) differs from the scene just outside it.
  const inside = [x + w * 0.08, y + h / 2];
  const outside = [x - w * 0.08, y + h / 2];
  const below = [x + w * 0.08, y - h * 0.15];
  const pixels = await readPixels(page, [inside, outside, below]);
  const [pin, pout, pbelow] = pixels.probes;
  assert.ok(difference(pin, pout) > 60 && difference(pin, pbelow) > 60, `the button is drawn: ${JSON.stringify(pixels.probes)}`);

  // A finger's tap on it, through the browser's touch events.
  await tapRect(page, s.game.playButton.rect);
  const playing = await waitForState(page, (s) => s.game.phase === "GAME");
  assert.equal(playing.game.allies, 0, "no unit before the first burst");
  assert.deepEqual(errors, []);
  await context.close();
});

test("in the level, a hold, a drag sideways and a release slide the shooter and fire a burst", async () => {
  const { context, page, errors, s } = await openPlay();
  const [x, y, w, h] = s.game.playButton.rect;
  const centre = await toCanvasCss(page, [x + w / 2, y + h / 2]);
  const fingers = await touch(page);
  await fingers.down(0, centre.x, centre.y);
  await fingers.up(0);
  const playing = await waitForState(page, (s) => s.game.phase === "GAME");

  // Hold in the middle of the screen (charging), drag to the right, lift.
  const held = await holdDragRelease(page, fingers, { holdFrames: 40, steps: 8, stepCss: 12, settleFrames: 10 });
  const fired = await waitForState(page, (s, before) => s.game.allies > before, held.game.allies);
  assert.ok(fired.game.allies > playing.game.allies, `units ran out: ${fired.game.allies}`);
  assert.ok(held.game.shooterX > playing.game.shooterX + 0.1, `the shooter slid right: ${playing.game.shooterX} → ${held.game.shooterX}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a landscape window keeps a portrait column, and the menu is laid out in it", async () => {
  const landscape = { ...phone, viewport: { width: 844, height: 390 } };
  const { context, page, errors, s } = await openPlay(landscape);
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.height - 390) < 1, `full height: ${box.height}`);
  assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `portrait 9:16: ${box.width} × ${box.height}`);
  assert.ok(Math.abs(box.x + box.width / 2 - 422) < 1, `centred: ${box.x}`);
  assert.ok(Math.abs(s.canvas[0] / s.canvas[1] - 9 / 16) < 0.01, `drawing buffer portrait: ${s.canvas}`);
  const [x, , w] = s.game.playButton.rect;
  assert.ok(x >= 0 && x + w <= s.canvas[0], `the play button inside the column: ${s.game.playButton.rect}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the page has no test hook unless its address asks for one", async () => {
  const context = await web.browser.newContext(phone);
  const page = await context.newPage();
  const errors = collectErrors(page);
  await page.goto(web.server.url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
  assert.equal(await page.evaluate(() => typeof Module.varnockTest), "undefined");
  assert.equal(await page.evaluate(() => Module._varnock_test_state && UTF8ToString(Module._varnock_test_state())), "null");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the analytics log is saved as events come, and the next visit appends to it", async () => {
  const { context, page, errors } = await openPlay();
  await page.evaluate(() => Module.varnockTest.analyticsEvent("FirstVisit"));
  const log = await page.evaluate(() => Module.varnockTest.readDataFile("analytics.jsonl"));
  assert.ok(log && log.includes('"name":"FirstVisit"'), `the event is in the log: ${log}`);
  // The save the event started, done: no wait for the periodic one or for leaving the page.
  await waitForState(page, (s) => !s.storage.busy && s.storage.completedSyncs > 0 && s.storage.failedSyncs === 0, null, 4000);
  await page.reload();
  await waitForFirstFrame(page);
  await page.evaluate(() => Module.varnockTest.analyticsEvent("SecondVisit"));
  const kept = await page.evaluate(() => Module.varnockTest.readDataFile("analytics.jsonl"));
  assert.ok(kept && kept.startsWith(log) && kept.includes('"name":"SecondVisit"'), `the log survives the reload: ${kept}`);
  assert.deepEqual(errors, []);
  await context.close();
});
