// The browser build's frame rate on one scene, for scripts/measure-web-fps.sh: a page of WIDTH ×
// HEIGHT CSS pixels at device pixel ratio RATIO (1: the drawing buffer is exactly WIDTH × HEIGHT),
// Chromium's frame-rate cap lifted, frames counted by the game's hook over SECONDS of wall time
// after a warm-up. A measurement, not a test.
//
//   node measure-fps.mjs [--width 540] [--height 960] [--ratio 1] [--seconds 8] [--query "sandbox=render&units=2000"]
//   node measure-fps.mjs --width 390 --height 844 --ratio 3 --query "maxpixelratio=3"   # the game, uncapped
import { parseArgs } from "node:util";
import { state, waitForFirstFrame, withBrowser } from "./harness.mjs";

const { values } = parseArgs({
  options: {
    width: { type: "string", default: "540" },
    height: { type: "string", default: "960" },
    seconds: { type: "string", default: "8" },
    query: { type: "string", default: "sandbox=render&units=2000" },
    ratio: { type: "string", default: "1" },
  },
});
const width = Number(values.width);
const height = Number(values.height);
// Without the cap, requestAnimationFrame runs as fast as frames are drawn.
await withBrowser(["--disable-gpu-vsync", "--disable-frame-rate-limit"], async ({ server, browser }) => {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: Number(values.ratio), hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("console", (m) => m.type() === "error" && console.error(`page: ${m.text()}`));
  page.on("pageerror", (e) => console.error(`page: ${e.message}`));
  await page.goto(`${server.url}?test&${values.query}`);
  await waitForFirstFrame(page, 60000);
  await page.waitForTimeout(1500); // shaders compiled, caches warm
  const t0 = await page.evaluate(() => [performance.now(), Module.varnockTest.state().frames]);
  // The game's own share of a frame (its update and its GL calls, in the page's thread), sampled.
  const cpu = [];
  const end = Date.now() + Number(values.seconds) * 1000;
  while (Date.now() < end) {
    cpu.push((await state(page)).lastFrameCpuMs);
    await page.waitForTimeout(100);
  }
  const t1 = await page.evaluate(() => [performance.now(), Module.varnockTest.state().frames]);
  const s = await state(page);
  const fps = ((t1[1] - t0[1]) * 1000) / (t1[0] - t0[0]);
  console.log(`web fps ${fps.toFixed(1)} over ${t1[1] - t0[1]} frames, ${s.canvas[0]} × ${s.canvas[1]} pixels, ${s.samplesPerPixel}× multisampling, ${(cpu.reduce((a, b) => a + b, 0) / cpu.length).toFixed(1)} ms of game code per frame`);
});
