// Shared set-up of the browser tests: the static server on a free 127.0.0.1 port, Debian's
// chromium (headless, software WebGL 2) and a phone-like page with touch.
import { spawn, execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = process.env.VARNOCK_WEB_SITE || path.join(root, "build/web/site");

// A phone in portrait: 390 × 844 CSS pixels at 3 device pixels per CSS pixel (the game caps its
// drawing buffer at 2 pixels per CSS pixel).
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const maxPixelRatio = 2;

// ?test turns the page's test hook on. The game, as `varnock play` starts it.
export const playPath = "?test";
// The render sandbox with a smaller crowd than the window's default, for the raw input tests:
// SwiftShader draws every pixel on the CPU, and the tests need frames, not a full crowd.
export const gamePath = "?test&sandbox=render&units=300";

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(url, child, deadlineMs) {
  const end = Date.now() + deadlineMs;
  while (Date.now() < end) {
    if (child.exitCode !== null) throw new Error(`serve-web.sh exited with ${child.exitCode}`);
    try {
      const response = await fetch(url);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`the static server did not answer at ${url}`);
}

export async function startServer() {
  if (!existsSync(path.join(site, "varnock.wasm")))
    throw new Error(`no web build in ${site}: run cmake --preset web && cmake --build --preset web`);
  const port = await freePort();
  const child = spawn("bash", [path.join(root, "scripts/serve-web.sh"), "--port", String(port), "--dir", site], {
    stdio: ["ignore", "ignore", "pipe"],
  });
  let log = "";
  child.stderr.on("data", (d) => (log += d));
  const url = `http://127.0.0.1:${port}/`;
  try {
    await waitForServer(url, child, 10000);
  } catch (e) {
    child.kill();
    throw new Error(`${e.message}\n${log}`);
  }
  return { url, stop: () => child.kill() };
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error("no chromium on PATH (scripts/setup.sh installs Debian's)");
}

export async function launch(args = []) {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A fresh browser context (its own storage) and page at `url`, the page's errors and console lines
// collected, once the game has drawn its first frame. `init` runs in the page before its scripts.
export async function openPage(browser, url, { options = phone, init = null, firstFrameTimeout } = {}) {
  const context = await browser.newContext(options);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = collectErrors(page);
  const logs = [];
  page.on("console", (m) => logs.push([m.type(), m.text()]));
  await page.goto(url);
  const first = await waitForFirstFrame(page, firstFrameTimeout);
  return { context, page, errors, logs, first };
}

// One static server and one browser for all the tests of a file: registers the file's before and
// after hooks, and answers where they are once started. `open(query)` opens the build's page with
// that query (see openPage).
export function useBrowser(args = []) {
  const env = {
    server: null,
    browser: null,
    open: (query = "", options = {}) => openPage(env.browser, env.server.url + query, options),
  };
  before(async () => {
    env.server = await startServer();
    env.browser = await launch(args);
  });
  after(async () => {
    await env.browser?.close();
    env.server?.stop();
  });
  return env;
}

// The same for a script (a screenshot, a measurement): the server and the browser for as long as
// `run({ server, browser })` takes, stopped whatever happens.
export async function withBrowser(args, run) {
  const server = await startServer();
  let browser;
  try {
    browser = await launch(args);
    return await run({ server, browser });
  } finally {
    await browser?.close();
    server.stop();
  }
}

// The game's test hook, once the first frame is drawn.
export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(
    () => window.Module && Module.calledRun && Module.varnockTest && Module.varnockTest.state().frames > 0,
    null,
    { timeout, polling: 20 },
  );
  return state(page);
}

export function state(page) {
  return page.evaluate(() => Module.varnockTest.state());
}

// Waits until the game has drawn `count` more frames.
export async function waitFrames(page, count) {
  const start = (await state(page)).frames;
  await page.waitForFunction((target) => Module.varnockTest.state().frames >= target, start + count, { polling: 10 });
}

// Pixels of the frame drawn after the request (a 5 × 5 grid of RGBA).
export async function samples(page) {
  return (await readPixels(page, [])).samples;
}

// The grid and the pixels at `points` (screen pixels, origin bottom-left) of the next frame.
export async function readPixels(page, points) {
  const before = (await state(page)).frames;
  await page.evaluate((p) => Module.varnockTest.requestSamples(p), points);
  await page.waitForFunction((f) => Module.varnockTest.state().samplesFrame > f, before, { polling: 10 });
  return state(page);
}

// Until the hook's state satisfies `predicate` (a function of the state, run in the page).
export async function waitForState(page, predicate, arg, timeout = 20000) {
  await page.waitForFunction(
    ([source, a]) => new Function("s", "a", `return (${source})(s, a);`)(Module.varnockTest.state(), a),
    [predicate.toString(), arg],
    { timeout, polling: 20 },
  );
  return state(page);
}

// The main menu, laid out: the first frame broadcasts it, and its layout settles on the next.
export function waitForMainMenu(page, timeout) {
  return waitForState(page, (s) => s.game && s.game.phase === "MAIN_MENU" && s.game.playButton !== null, null, timeout);
}

// A finger's tap at the centre of `rect` (screen pixels [x, y, width, height], origin bottom-left,
// as the hook reports a button), through the browser's touch events.
export async function tapRect(page, [x, y, w, h]) {
  const centre = await toCanvasCss(page, [x + w / 2, y + h / 2]);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + centre.x, box.y + centre.y);
}

// A point in screen pixels (drawing buffer, origin bottom-left) as CSS pixels from the canvas's
// top-left corner, where a finger touches it.
export async function toCanvasCss(page, [x, y]) {
  const s = await state(page);
  const box = await page.locator("#canvas").boundingBox();
  return { x: (x * box.width) / s.canvas[0], y: ((s.canvas[1] - y) * box.height) / s.canvas[1] };
}

// Everything the page logs as an error, and every uncaught exception.
export function collectErrors(page) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(`pageerror: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(`console.error: ${m.text()}`);
  });
  return errors;
}

// A thumb held on the arena until the launcher has charged `share` of a full burst (the HUD's
// pips), or `holdMs` have passed (nothing charges while the shooter is carried to the next arena),
// then lifted: the burst runs out. `fingers` is a touch(page). Answers the state after the lift.
export async function fireBurst(page, fingers, share = 1, holdMs = 5000) {
  // The lower part of the screen, clear of every button.
  await fingers.down(1, fingers.box.width / 2, fingers.box.height * 0.7);
  try {
    await waitForState(page, (s, share) => s.game.phase !== "GAME" || s.game.charge >= share, share, holdMs);
  } catch (e) {
    if (e.name !== "TimeoutError") throw e;
  } finally {
    await fingers.up(1);
  }
  return state(page);
}

// A thumb held in the middle of the screen's lower half for `holdFrames` frames (charging), slid
// right by `steps` steps of `stepCss` CSS pixels a frame, held `settleFrames` more, then lifted.
// Answers the state just before the lift.
export async function holdDragRelease(page, fingers, { holdFrames, steps, stepCss, settleFrames = 0 }) {
  const x = fingers.box.width / 2;
  const y = fingers.box.height * 0.6;
  await fingers.down(1, x, y);
  await waitFrames(page, holdFrames);
  for (let step = 1; step <= steps; ++step) {
    await fingers.move(1, x + step * stepCss, y);
    await waitFrames(page, 1);
  }
  if (settleFrames > 0) await waitFrames(page, settleFrames);
  const held = await state(page);
  await fingers.up(1);
  return held;
}

// Raw touch events through the DevTools protocol: playwright's touchscreen only taps, and a
// hold needs the finger to stay down across frames.
export async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator("#canvas").boundingBox();
  const fingers = new Map();
  const send = (type) =>
    cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: [...fingers.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y })),
    });
  return {
    box,
    async down(id, x, y) {
      fingers.set(id, { x: box.x + x, y: box.y + y });
      await send("touchStart");
    },
    async move(id, x, y) {
      fingers.set(id, { x: box.x + x, y: box.y + y });
      await send("touchMove");
    },
    async up(id) {
      // touchEnd lists the fingers that stay down
      fingers.delete(id);
      await send("touchEnd");
    },
  };
}
