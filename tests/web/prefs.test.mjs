// Preferences in the browser: written through the game's PlayerPrefs, synced to IndexedDB after
// each write, loaded before the game starts on the next visit.
import assert from "node:assert/strict";
import { test } from "node:test";
import { gamePath, state, useBrowser, waitForFirstFrame } from "./harness.mjs";

const web = useBrowser();

// Until every requested sync has completed (the write is durable then).
async function waitForSaved(page) {
  await page.waitForFunction(
    () => {
      const s = Module.varnockTest.state().storage;
      return !s.busy && s.completedSyncs > 0;
    },
    null,
    { polling: 10 },
  );
}

test("a stored preference survives a reload, and the last of quick writes wins", async () => {
  // a fresh context: its IndexedDB starts empty
  const { context, page, first } = await web.open(gamePath);
  let s = first;
  assert.equal(s.storage.persistent, true, "IndexedDB is available");
  assert.equal(s.prefsAtStart, 0);
  assert.equal(await page.evaluate(() => Module.varnockTest.getPref("PlayerLevel")), null);

  // Writes in one go: syncs queue behind each other and the last one carries the final values.
  await page.evaluate(() => {
    for (let level = 1; level <= 5; ++level) Module.varnockTest.setPref("PlayerLevel", level);
    Module.varnockTest.setPref("Haptic", 0);
  });
  await waitForSaved(page);
  s = await state(page);
  assert.equal(s.storage.failedSyncs, 0);

  await page.reload();
  s = await waitForFirstFrame(page);
  assert.equal(s.prefsAtStart, 2, "the store was loaded before the game started");
  assert.equal(await page.evaluate(() => Module.varnockTest.getPref("PlayerLevel")), 5);
  assert.equal(await page.evaluate(() => Module.varnockTest.getPref("Haptic")), 0);
  await context.close();
});

test("a preference written just before the page is left is there on the next visit", async () => {
  const { context, page } = await web.open(gamePath);
  // No wait for the IndexedDB save: the reload follows the write at once.
  await page.evaluate(() => Module.varnockTest.setPref("Coins", 1234));
  await page.reload();
  await waitForFirstFrame(page);
  assert.equal(await page.evaluate(() => Module.varnockTest.getPref("Coins")), 1234);
  await context.close();
});
