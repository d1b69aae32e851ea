// The README's pictures of the browser build: the game in a phone-shaped Chromium (390 × 844 CSS
// pixels at device pixel ratio 3, touch), the first level of a fresh save played by touch.
//   arena    PLAY tapped, a burst fired by a hold, a drag and a release, the crowd running into
//            the arena (docs/web-phone.png)
//   success  bursts until the level is won, the reveal done and CONTINUE shown (docs/web-success.png)
//   failure  PLAY tapped and nothing more: the enemy walks through (docs/web-failure.png)
//
//   node screenshot.mjs [--screen arena|success|failure] [OUT.png]      (needs the web build)
import path from "node:path";
import { parseArgs } from "node:util";
import {
  fireBurst,
  holdDragRelease,
  openPage,
  phone,
  playPath,
  root,
  state,
  tapRect,
  touch,
  waitForMainMenu,
  waitForState,
  waitFrames,
  withBrowser,
} from "./harness.mjs";

const { values, positionals } = parseArgs({ options: { screen: { type: "string", default: "arena" } }, allowPositionals: true });
const screen = values.screen;
const outputs = { arena: "docs/web-phone.png", success: "docs/web-success.png", failure: "docs/web-failure.png" };
if (!outputs[screen]) throw new Error(`no screen ${screen} (arena, success or failure)`);
const out = positionals[0] || path.join(root, outputs[screen]);

await withBrowser([], async ({ server, browser }) => {
  const { page } = await openPage(browser, server.url + playPath);
  const menu = await waitForMainMenu(page);
  await tapRect(page, menu.game.playButton.rect);
  await waitForState(page, (s) => s.game.phase === "GAME");
  const fingers = await touch(page);
  if (screen === "arena") {
    await holdDragRelease(page, fingers, { holdFrames: 60, steps: 6, stepCss: 6 });
    await waitForState(page, (s) => s.game.allies > 0);
    await waitFrames(page, 45);
  } else {
    if (screen === "success") {
      const end = Date.now() + 150000;
      for (let s = await state(page); s.game.phase === "GAME"; s = await fireBurst(page, fingers))
        if (Date.now() > end) throw new Error("the level was not won in 150 s");
    }
    // The screen settled: its way out shown (after the success reveal), and its pop-ins done.
    const phase = screen === "success" ? "SUCCESS" : "FAILURE";
    await waitForState(page, (s, phase) => s.game.phase === phase && s.game.homeButton !== null, phase, 150000);
    await waitFrames(page, 60);
  }
  await page.screenshot({ path: out, scale: "css" });
  const s = await state(page);
  console.log(`screenshot: wrote ${out} (${phone.viewport.width} × ${phone.viewport.height} CSS pixels; drawn at ${s.canvas[0]} × ${s.canvas[1]}), phase ${s.game.phase}, ${s.game.allies} allied units`);
});
