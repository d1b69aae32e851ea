// The README's picture of the browser build: the game in a phone-shaped Chromium (390 × 844 CSS
// pixels at device pixel ratio 3, touch), PLAY tapped, a burst fired by a hold, a drag and a
// release, the crowd running into the arena.
//
//   node screenshot.mjs [OUT.png]      (default docs/web-phone.png; needs the web build)
import path from "node:path";
import { launch, phone, playPath, root, startServer, state, toCanvasCss, touch, waitForFirstFrame, waitForState, waitFrames } from "./harness.mjs";

const out = process.argv[2] || path.join(root, "docs/web-phone.png");
const server = await startServer();
const browser = await launch();
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(server.url + playPath);
  await waitForFirstFrame(page);
  const menu = await waitForState(page, (s) => s.game && s.game.phase === "MAIN_MENU" && s.game.playButton !== null);
  const [x, y, w, h] = menu.game.playButton.rect;
  const play = await toCanvasCss(page, [x + w / 2, y + h / 2]);
  const fingers = await touch(page);
  await fingers.down(0, play.x, play.y);
  await fingers.up(0);
  await waitForState(page, (s) => s.game.phase === "GAME");
  const vw = phone.viewport.width;
  const vh = phone.viewport.height;
  await fingers.down(1, vw / 2, vh * 0.6);
  await waitFrames(page, 60);
  for (let step = 1; step <= 6; ++step) {
    await fingers.move(1, vw / 2 + step * 6, vh * 0.6);
    await waitFrames(page, 1);
  }
  await fingers.up(1);
  await waitForState(page, (s) => s.game.allies > 0);
  await waitFrames(page, 45);
  await page.screenshot({ path: out, scale: "css" });
  const s = await state(page);
  console.log(`screenshot: wrote ${out} (${vw} × ${vh} CSS pixels; drawn at ${s.canvas[0]} × ${s.canvas[1]}), phase ${s.game.phase}, ${s.game.allies} allied units`);
} finally {
  await browser.close();
  server.stop();
}
