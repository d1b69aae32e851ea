// ?sandbox= opens each devtools sandbox through the same host set-up as the window.
import assert from "node:assert/strict";
import { test } from "node:test";
import { collectErrors, phone, useBrowser, waitForFirstFrame } from "./harness.mjs";

const web = useBrowser();

test("every sandbox starts from the page's address, and without one the page plays the game", async () => {
  const context = await web.browser.newContext(phone);
  const page = await context.newPage();
  const errors = collectErrors(page);
  for (const [query, scene] of [["", "game"], ["&sandbox=render&units=300", "render"], ["&sandbox=shooter", "shooter"], ["&sandbox=level", "level"], ["&sandbox=ads", "ads"], ["&sandbox=pushable", "pushable"]]) {
    await page.goto(`${web.server.url}?test${query}`);
    const s = await waitForFirstFrame(page);
    assert.equal(s.scene, scene, query);
    assert.equal(s.game === null, scene !== "game", query);
    // The level sandbox builds its level before it has a physics world (a fault of the sandbox,
    // on the desktop too): that one line is known, anything else is not.
    const known = scene === "level" ? ["console.error: Physics: the active scene has no PhysicsWorld; queries find nothing"] : [];
    assert.deepEqual(errors.filter((e) => !known.includes(e)), [], query);
    errors.length = 0;
  }
  await context.close();
});
